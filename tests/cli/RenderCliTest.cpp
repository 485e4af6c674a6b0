/*
 * Runs lumora-render on projects and options, each case in a fresh scratch folder. It checks exit
 * status, standard error, standard output and what the folder holds afterwards. One table covers
 * most inputs. The other tests look at FIFO inputs, a kill mid-write, one-line usage errors with
 * escaped values, help, and --size scaling of placed geometry. They also compare dithering with
 * the library's own renderer, and check --background mixing and --fit. In these cases a usage
 * error exits 2 and a failure to read, render or write exits 1, each message one line starting
 * 'lumora-render: '.
 */
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "cli/CliHarness.h"
#include "imageio/ImageReadBack.h"
#include "model/CVantelData.h"
#include "model/ProjectFile.h"
#include "render/Bitmap.h"
#include "render/GradientRenderer.h"

using namespace cli;

namespace {

// One run in a fresh folder. Besides the listed output, the loop requires that the folder gains no
// other entry. When no output is expected, every file made before the run must also stay
// byte-for-byte unchanged.
struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files = {};  // name, content, made before the run
    std::vector<std::string> args;
    int status;
    std::string err = {};       // the whole of stderr
    std::string output = {};    // file that must hold an image afterwards, if any
    std::string image = {};     // its Describe()
    std::string readOnly = {};  // file made write-protected before the run
    std::string out = {};       // the whole of stdout, or its Describe() when it is an image
};

// The full stderr of a usage error, which these cases pair with exit status 2.
std::string UsageError(const std::string& problem)
{
    return "lumora-render: " + problem + "; see 'lumora-render --help'\n";
}

}  // namespace

// Each row runs the program once: first successes, then failures to read, render or write, then
// options, then shapes that CSS or SVG cannot express. The size limit works per side and in total.
// 40000 x 2 passes 32768 on one side with only 80000 pixels. 20000x20000 keeps both sides under
// 32768, but its 400000000 pixels pass 268435456. 32769x1 passes the side by one. A number too
// long for any integer type gets the same message, not a parse error.
TEST(RenderCli, TableOfGoodAndBadInputs)
{
    // 400 x 400, type 0, opaque points: the same picture an empty project gets, as
    // RenderMatchesTheStartingGradientForAnEmptyProject checks.
    const std::string starting = Project(400, 400, 0, kOpaque);
    // Shape 1 at -60 degrees; 'conic as CSS' expects it printed as from 300deg, the same turn
    // counted from 0 to 360.
    const std::string conic = Project(40, 20, 3, kOpaque) + ShapeBlock(1, -60.0f, -FLT_MAX, 0);
    // Shape 5, which the expected messages call freeform; it has no CSS or SVG form but renders to
    // PNG.
    const std::string freeform = Project(40, 20, 3, kOpaque) + ShapeBlock(5, 0.0f, -FLT_MAX, 0);
    // Names are escaped in messages: ESC becomes \x1B, BEL \x07, newline \n, tab \t, and a
    // backslash is doubled. The two-byte C1 control and the lone 0xFF byte are written as \x
    // escapes byte by byte, while the other bytes, valid UTF-8, pass unchanged. The hard edge has
    // two points at 50%, so CSS repeats each colour out to 0% and 100%, and the clear red carries
    // alpha 00 as #ff000000.
    const Case cases[] = {
        {.name = "opaque project to PNG",
         .files = {{"a.vantelproj", starting}},
         .args = {"a.vantelproj", "out.png"},
         .status = 0,
         .output = "out.png",
         .image = "png-rgb 400x400"},
        {.name = "zero-byte project renders the starting gradient",
         .files = {{"e.vantelproj", ""}},
         .args = {"e.vantelproj", "e.bmp"},
         .status = 0,
         .output = "e.bmp",
         .image = "bmp 400x400"},
        {.name = "letter case of both extensions is ignored",
         .files = {{"A.VantelProj", Project(33, 17, 1, kOpaque)}},
         .args = {"A.VantelProj", "OUT.JPG"},
         .status = 0,
         .output = "OUT.JPG",
         .image = "jpeg"},
        {.name = ".jpeg output",
         .files = {{"a.vantelproj", starting}},
         .args = {"a.vantelproj", "x.jpeg"},
         .status = 0,
         .output = "x.jpeg",
         .image = "jpeg"},
        {.name = "transparent project keeps alpha in PNG",
         .files = {{"t.vantelproj", Project(64, 32, 3, kTransparent)}},
         .args = {"t.vantelproj", "t.PNG"},
         .status = 0,
         .output = "t.PNG",
         .image = "png-rgba 64x32"},
        {.name = "existing output is replaced",
         .files = {{"a.vantelproj", starting}, {"old.png", "old"}},
         .args = {"a.vantelproj", "old.png"},
         .status = 0,
         .output = "old.png",
         .image = "png-rgb 400x400"},
        {.name = "no points renders white",
         .files = {{"n.vantelproj", Project(5, 6, 2, {})}},
         .args = {"n.vantelproj", "n.bmp"},
         .status = 0,
         .output = "n.bmp",
         .image = "bmp 5x6"},
        {.name = "-- ends the options",
         .files = {{"-a.vantelproj", starting}},
         .args = {"--", "-a.vantelproj", "-o.png"},
         .status = 0,
         .output = "-o.png",
         .image = "png-rgb 400x400"},

        {.name = "missing project",
         .args = {"missing.vantelproj", "out.png"},
         .status = 1,
         .err = "lumora-render: cannot open 'missing.vantelproj': No such file or directory\n"},
        {.name = "project is a folder",
         .files = {{"d.vantelproj/keep", "k"}},
         .args = {"d.vantelproj", "out.png"},
         .status = 1,
         .err = "lumora-render: cannot open 'd.vantelproj': Is a directory\n"},
        {.name = "input not named .vantelproj",
         .files = {{"a.png", starting}},
         .args = {"a.png", "out.png"},
         .status = 1,
         .err = "lumora-render: 'a.png' is not a project or gradient file: its name must end in .vantelproj, .css, .svg or .ggr\n"},
        {.name = "input named .vantelproj.bak",
         .files = {{"a.vantelproj.bak", starting}},
         .args = {"a.vantelproj.bak", "out.png"},
         .status = 1,
         .err = "lumora-render: 'a.vantelproj.bak' is not a project or gradient file: its name must end in .vantelproj, .css, .svg or .ggr\n"},
        {.name = "unknown output extension",
         .files = {{"a.vantelproj", starting}},
         .args = {"a.vantelproj", "out.gif"},
         .status = 1,
         .err = "lumora-render: cannot write 'out.gif': unknown image format '.gif'; use .png, .jpg, .jpeg, .bmp "
                "or .svg\n"},
        {.name = "output without extension",
         .files = {{"a.vantelproj", starting}},
         .args = {"a.vantelproj", "out.d/png"},
         .status = 1,
         .err = "lumora-render: cannot write 'out.d/png': unknown image format (no extension); use .png, .jpg, .jpeg, "
                ".bmp or .svg\n"},
        {.name = "truncated project",
         .files = {{"c.vantelproj", starting.substr(0, 70)}},
         .args = {"c.vantelproj", "out.png"},
         .status = 1,
         .err = "lumora-render: 'c.vantelproj' is not a valid project file (truncated or corrupt)\n"},
        {.name = "header only",
         .files = {{"c.vantelproj", starting.substr(0, 30)}},
         .args = {"c.vantelproj", "out.png"},
         .status = 1,
         .err = "lumora-render: 'c.vantelproj' is not a valid project file (truncated or corrupt)\n"},
        {.name = "point count beyond the file",
         .files = {{"c.vantelproj", Project(400, 400, 0, kOpaque, 0x7FFFFFFF)}},
         .args = {"c.vantelproj", "out.png"},
         .status = 1,
         .err = "lumora-render: 'c.vantelproj' is not a valid project file (truncated or corrupt)\n"},
        {.name = "gradient type without a picture, for CSS",
         .files = {{"c.vantelproj", Project(400, 400, 4, kOpaque)}},
         .args = {"--css", "c.vantelproj"},
         .status = 1,
         .err = "lumora-render: 'c.vantelproj' is not a valid project file (truncated or corrupt)\n"},
        {.name = "negative gradient type, for an image",
         .files = {{"c.vantelproj", Project(400, 400, -1, kOpaque, -1)}},
         .args = {"c.vantelproj", "out.png"},
         .status = 1,
         .err = "lumora-render: 'c.vantelproj' is not a valid project file (truncated or corrupt)\n"},
        {.name = "transparency to JPEG",
         .files = {{"t.vantelproj", Project(64, 32, 0, kTransparent)}},
         .args = {"t.vantelproj", "t.jpg"},
         .status = 1,
         .err = "lumora-render: 't.vantelproj' has transparency, which only PNG and SVG keep; write a .png output or give "
                "--background\n"},
        {.name = "transparency to BMP",
         .files = {{"t.vantelproj", Project(64, 32, 0, kTransparent)}},
         .args = {"t.vantelproj", "t.bmp"},
         .status = 1,
         .err = "lumora-render: 't.vantelproj' has transparency, which only PNG and SVG keep; write a .png output or give "
                "--background\n"},
        {.name = "width 0",
         .files = {{"z.vantelproj", Project(0, 400, 0, kOpaque)}},
         .args = {"z.vantelproj", "z.png"},
         .status = 1,
         .err = "lumora-render: cannot render 'z.vantelproj': an image of 0 x 400 pixels is empty or too large\n"},
        {.name = "negative height",
         .files = {{"z.vantelproj", Project(10, -4, 0, kOpaque)}},
         .args = {"z.vantelproj", "z.png"},
         .status = 1,
         .err = "lumora-render: cannot render 'z.vantelproj': an image of 10 x -4 pixels is empty or too large\n"},
        {.name = "over the size limit",
         .files = {{"z.vantelproj", Project(40000, 2, 1, kOpaque)}},
         .args = {"z.vantelproj", "z.png"},
         .status = 1,
         .err = "lumora-render: cannot render 'z.vantelproj': an image of 40000 x 2 pixels is empty or too large\n"},
        {.name = "output folder missing",
         .files = {{"a.vantelproj", starting}},
         .args = {"a.vantelproj", "no/such/out.png"},
         .status = 1,
         .err = "lumora-render: cannot write 'no/such/out.png': No such file or directory\n"},
        {.name = "output is a folder",
         .files = {{"a.vantelproj", starting}, {"dir.png/keep", "k"}},
         .args = {"a.vantelproj", "dir.png"},
         .status = 1,
         .err = "lumora-render: cannot write 'dir.png': it is a folder\n"},
        {.name = "output is write-protected",
         .files = {{"a.vantelproj", starting}, {"ro.png", "old"}},
         .args = {"a.vantelproj", "ro.png"},
         .status = 1,
         .err = "lumora-render: cannot write 'ro.png': the file is write-protected\n",
         .readOnly = "ro.png"},
        {.name = "terminal controls in a name are escaped",
         .args = {"a\x1b]0;owned\x07\n\t\\.vantelproj", "out.png"},
         .status = 1,
         .err = "lumora-render: cannot open 'a\\x1B]0;owned\\x07\\n\\t\\\\.vantelproj': No such file or directory\n"},
        {.name = "C1 controls and bytes that are no UTF-8 are escaped, other text kept",
         .files = {{"a.vantelproj", starting}},
         .args = {"a.vantelproj", "\xC2\x9B" "2J\xFF\xE6\x97\xA5\xC3\xA9.gif"},
         .status = 1,
         .err = "lumora-render: cannot write '\\xC2\\x9B2J\\xFF\xE6\x97\xA5\xC3\xA9.gif': unknown image format '.gif'; "
                "use .png, .jpg, .jpeg, .bmp or .svg\n"},

        {.name = "--size renders at another size",
         .files = {{"a.vantelproj", starting}},
         .args = {"--size", "64x32", "a.vantelproj", "s.png"},
         .status = 0,
         .output = "s.png",
         .image = "png-rgb 64x32"},
        {.name = "--size= with --dither",
         .files = {{"t.vantelproj", Project(64, 32, 3, kTransparent)}},
         .args = {"--size=20x10", "--dither", "t.vantelproj", "s.png"},
         .status = 0,
         .output = "s.png",
         .image = "png-rgba 20x10"},
        {.name = "--format wins over the name",
         .files = {{"a.vantelproj", starting}},
         .args = {"--format", "BMP", "a.vantelproj", "x.dat"},
         .status = 0,
         .output = "x.dat",
         .image = "bmp 400x400"},
        {.name = "--quality for JPEG",
         .files = {{"a.vantelproj", starting}},
         .args = {"--quality", "90", "a.vantelproj", "q.jpg"},
         .status = 0,
         .output = "q.jpg",
         .image = "jpeg"},
        {.name = "- writes to standard output",
         .files = {{"a.vantelproj", starting}},
         .args = {"--format=png", "a.vantelproj", "-"},
         .status = 0,
         .out = "png-rgb 400x400"},
        {.name = "SVG by the output's name keeps transparency",
         .files = {{"t.vantelproj", Project(64, 32, 3, kTransparent)}},
         .args = {"t.vantelproj", "t.SVG"},
         .status = 0,
         .output = "t.SVG",
         .image = "svg 64x32"},
        {.name = "--svg with --size",
         .files = {{"a.vantelproj", starting}},
         .args = {"--size", "30x20", "--svg", "v.svg", "a.vantelproj"},
         .status = 0,
         .output = "v.svg",
         .image = "svg 30x20"},
        {.name = "SVG to standard output",
         .files = {{"a.vantelproj", starting}},
         .args = {"--format", "svg", "a.vantelproj", "-"},
         .status = 0,
         .out = "svg 400x400"},
        {.name = "--css of a hard edge from clear red to opaque blue",
         .files = {{"h.vantelproj", Project(10, 10, 0, {{50.0f, 0x00FF0000}, {50.0f, 0xFF0000FF}})}},
         .args = {"--css", "h.vantelproj"},
         .status = 0,
         .out = "linear-gradient(to bottom, #ff000000 0%, #ff000000 50%, #0000ff 50%, #0000ff 100%)\n"},
        {.name = "option values in any letter case",
         .files = {{"a.vantelproj", starting}},
         .args = {"--interpolation", "OkLab", "--format=Png", "--size", "40X30", "a.vantelproj", "v.out"},
         .status = 0,
         .output = "v.out",
         .image = "png-rgb 40x30"},
        {.name = "transparency to JPEG over a background",
         .files = {{"t.vantelproj", Project(64, 32, 0, kTransparent)}},
         .args = {"--background", "#000", "t.vantelproj", "t.jpg"},
         .status = 0,
         .output = "t.jpg",
         .image = "jpeg"},
        {.name = "--background for PNG",
         .files = {{"t.vantelproj", Project(64, 32, 0, kTransparent)}},
         .args = {"--background=ffffff", "t.vantelproj", "t.png"},
         .status = 1,
         .err = "lumora-render: cannot write 't.png': --background applies to JPEG and BMP only\n"},
        {.name = "--background malformed",
         .files = {{"t.vantelproj", Project(64, 32, 0, kTransparent)}},
         .args = {"--background", "white", "t.vantelproj", "t.jpg"},
         .status = 2,
         .err = UsageError("--background takes a colour as #RRGGBB or #RGB, not 'white'")},
        {.name = "--fit in capitals",
         .files = {{"a.vantelproj", starting}},
         .args = {"--size", "40x30", "--fit", "CONTAIN", "a.vantelproj", "f.png"},
         .status = 0,
         .output = "f.png",
         .image = "png-rgb 40x30"},
        {.name = "--fit unknown",
         .files = {{"a.vantelproj", starting}},
         .args = {"--size", "40x30", "--fit", "fill", "a.vantelproj", "f.png"},
         .status = 2,
         .err = UsageError("unknown fit 'fill' for --fit; use stretch, cover or contain")},
        {.name = "--fit without --size",
         .files = {{"a.vantelproj", starting}},
         .args = {"--fit", "cover", "a.vantelproj", "f.png"},
         .status = 2,
         .err = UsageError("--fit applies to --size; give both")},
        {.name = "--version", .args = {"--version"}, .status = 0, .out = "lumora-render (Lumora) 1.0.1.1\n"},

        {.name = "SVG of a project without an image",
         .files = {{"z.vantelproj", Project(-5, 10, 3, kOpaque)}},
         .args = {"--svg", "z.svg", "z.vantelproj"},
         .status = 1,
         .err = "lumora-render: cannot render 'z.vantelproj': an image of -5 x 10 pixels is empty\n"},
        {.name = "SVG by the output's name of a project 0 pixels high",
         .files = {{"z.vantelproj", Project(10, 0, 0, kOpaque)}},
         .args = {"z.vantelproj", "z.svg"},
         .status = 1,
         .err = "lumora-render: cannot render 'z.vantelproj': an image of 10 x 0 pixels is empty\n"},
        {.name = "CSS of a project without an image",
         .files = {{"z.vantelproj", Project(0, 0, 1, kOpaque)}},
         .args = {"--css", "z.vantelproj"},
         .status = 1,
         .err = "lumora-render: cannot render 'z.vantelproj': an image of 0 x 0 pixels is empty\n"},
        {.name = "--quality for PNG",
         .files = {{"a.vantelproj", starting}},
         .args = {"--quality", "90", "a.vantelproj", "q.png"},
         .status = 1,
         .err = "lumora-render: cannot write 'q.png': --quality applies to JPEG only\n"},
        {.name = "--size of a project without size",
         .files = {{"z.vantelproj", Project(0, 400, 0, kOpaque)}},
         .args = {"--size", "8x8", "z.vantelproj", "z.png"},
         .status = 1,
         .err = "lumora-render: cannot scale 'z.vantelproj': its size of 0 x 400 pixels is empty\n"},
        {.name = "--size beyond a side",
         .files = {{"a.vantelproj", starting}},
         .args = {"--size", "32769x1", "a.vantelproj", "s.png"},
         .status = 2,
         .err = UsageError(
             "--size 32769x1 is beyond the largest image, 32768 pixels a side and 268435456 pixels in all")},
        {.name = "--size beyond the pixel count",
         .files = {{"a.vantelproj", starting}},
         .args = {"--size", "20000x20000", "a.vantelproj", "s.png"},
         .status = 2,
         .err = UsageError(
             "--size 20000x20000 is beyond the largest image, 32768 pixels a side and 268435456 pixels in all")},
        {.name = "--size too large for any number",
         .files = {{"a.vantelproj", starting}},
         .args = {"--size", "99999999999999999999999x1", "a.vantelproj", "s.png"},
         .status = 2,
         .err = UsageError("--size 99999999999999999999999x1 is beyond the largest image, 32768 pixels a side and "
                           "268435456 pixels in all")},
        {.name = "--size of width 0",
         .files = {{"a.vantelproj", starting}},
         .args = {"--size", "0x5", "a.vantelproj", "s.png"},
         .status = 2,
         .err = UsageError("--size takes WIDTHxHEIGHT in pixels, such as 1920x1080, not '0x5'")},
        {.name = "--size of height 0",
         .files = {{"a.vantelproj", starting}},
         .args = {"--size", "64x0", "a.vantelproj", "s.png"},
         .status = 2,
         .err = UsageError("--size takes WIDTHxHEIGHT in pixels, such as 1920x1080, not '64x0'")},
        {.name = "--size without height",
         .files = {{"a.vantelproj", starting}},
         .args = {"--size=-4x", "a.vantelproj", "s.png"},
         .status = 2,
         .err = UsageError("--size takes WIDTHxHEIGHT in pixels, such as 1920x1080, not '-4x'")},
        {.name = "--quality above 100",
         .files = {{"a.vantelproj", starting}},
         .args = {"--quality", "101", "a.vantelproj", "q.jpg"},
         .status = 2,
         .err = UsageError("--quality takes a whole number from 1 to 100, not '101'")},
        {.name = "--quality 0",
         .files = {{"a.vantelproj", starting}},
         .args = {"--quality", "0", "a.vantelproj", "q.jpg"},
         .status = 2,
         .err = UsageError("--quality takes a whole number from 1 to 100, not '0'")},
        {.name = "--format unknown",
         .files = {{"a.vantelproj", starting}},
         .args = {"--format", "gif", "a.vantelproj", "x.gif"},
         .status = 2,
         .err = UsageError("unknown format 'gif' for --format; use png, jpg, jpeg, bmp or svg")},
        {.name = "--interpolation unknown",
         .files = {{"a.vantelproj", starting}},
         .args = {"--interpolation", "lab", "a.vantelproj", "x.png"},
         .status = 2,
         .err = UsageError("unknown method 'lab' for --interpolation; use standard, linear, oklab or oklch")},
        {.name = "- without --format",
         .files = {{"a.vantelproj", starting}},
         .args = {"a.vantelproj", "-"},
         .status = 2,
         .err = UsageError("writing to standard output ('-') needs --format")},
        {.name = "option without its value",
         .files = {{"a.vantelproj", starting}},
         .args = {"a.vantelproj", "x.png", "--size"},
         .status = 2,
         .err = UsageError("option --size needs a value")},
        {.name = "--svg and --format disagree",
         .files = {{"a.vantelproj", starting}},
         .args = {"--format", "png", "--svg", "v.svg", "a.vantelproj"},
         .status = 2,
         .err = UsageError("--svg writes SVG; it cannot be combined with --format png")},
        {.name = "--css with --out-dir",
         .files = {{"a.vantelproj", starting}},
         .args = {"--css", "--out-dir", "o", "a.vantelproj"},
         .status = 2,
         .err = UsageError("--css, --svg and --out-dir each make their own kind of call; give one of them")},
        {.name = "--css with an output",
         .files = {{"a.vantelproj", starting}},
         .args = {"--css", "a.vantelproj", "x.png"},
         .status = 2,
         .err = UsageError("--css takes one project file, got 2 arguments")},
        {.name = "conic to PNG",
         .files = {{"c.vantelproj", conic}},
         .args = {"c.vantelproj", "c.png"},
         .status = 0,
         .output = "c.png",
         .image = "png-rgb 40x20"},
        {.name = "conic as CSS",
         .files = {{"c.vantelproj", conic}},
         .args = {"--css", "c.vantelproj"},
         .status = 0,
         .out = "conic-gradient(from 300deg at 50% 50%, #ffffff 0%, #4ec0bb 100%)\n"},
        {.name = "conic has no SVG",
         .files = {{"c.vantelproj", conic}},
         .args = {"--svg", "c.svg", "c.vantelproj"},
         .status = 1,
         .err = "lumora-render: cannot write 'c.svg': SVG has no conic gradient\n"},
        {.name = "diamond has no CSS",
         .files = {{"d.vantelproj", Project(40, 20, 3, kOpaque) + ShapeBlock(2, 0.0f, -FLT_MAX, 0)}},
         .args = {"--css", "d.vantelproj"},
         .status = 1,
         .err = "lumora-render: CSS cannot draw 'd.vantelproj': CSS has no diamond gradient\n"},
        {.name = "square has no SVG, named by extension",
         .files = {{"s.vantelproj", Project(40, 20, 3, kOpaque) + ShapeBlock(3, 0.0f, -FLT_MAX, 2)}},
         .args = {"s.vantelproj", "s.svg"},
         .status = 1,
         .err = "lumora-render: cannot write 's.svg': SVG has no square gradient\n"},
        {.name = "spiral has neither CSS",
         .files = {{"p.vantelproj", Project(40, 20, 3, kOpaque) + ShapeBlock(4, 0.0f, 12.0f, 0)}},
         .args = {"--css", "p.vantelproj"},
         .status = 1,
         .err = "lumora-render: CSS cannot draw 'p.vantelproj': CSS has no spiral gradient\n"},
        {.name = "nor SVG, and nothing is written",
         .files = {{"p.vantelproj", Project(40, 20, 3, kOpaque) + ShapeBlock(4, 0.0f, 12.0f, 0)}, {"p.svg", "old"}},
         .args = {"--svg", "p.svg", "p.vantelproj"},
         .status = 1,
         .err = "lumora-render: cannot write 'p.svg': SVG has no spiral gradient\n"},
        {.name = "freeform has no CSS",
         .files = {{"f.vantelproj", freeform}},
         .args = {"--css", "f.vantelproj"},
         .status = 1,
         .err = "lumora-render: CSS cannot draw 'f.vantelproj': CSS has no freeform gradient\n"},
        {.name = "freeform has no SVG either, and nothing is written",
         .files = {{"f.vantelproj", freeform}, {"f.svg", "old"}},
         .args = {"--svg", "f.svg", "f.vantelproj"},
         .status = 1,
         .err = "lumora-render: cannot write 'f.svg': SVG has no freeform gradient\n"},
        {.name = "freeform to PNG at another size",
         .files = {{"f.vantelproj", freeform}},
         .args = {"--size", "80x40", "--dither", "f.vantelproj", "f.png"},
         .status = 0,
         .output = "f.png",
         .image = "png-rgb 80x40"},
        {.name = "--out-dir without projects",
         .args = {"--out-dir", "o"},
         .status = 2,
         .err = UsageError("--out-dir needs at least one project file")},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case keeps the entry and content checks below about this case alone.
        ScratchDir dir;
        for (const auto& [name, content] : c.files) {
            // Parent folders are made first, so a name like d.vantelproj/keep yields a folder
            // named d.vantelproj for the input or output to hit.
            std::filesystem::create_directories(std::filesystem::path(dir.Path(name)).parent_path());
            WriteAll(dir.Path(name), content);
        }
        if (!c.readOnly.empty()) {
            // 0444 leaves the file readable but not writable; the run must refuse it and leave its
            // old bytes.
            ASSERT_EQ(chmod(dir.Path(c.readOnly).c_str(), 0444), 0);
        }
        // The snapshot of names and regular files' contents is taken after all setup, so only the
        // run's own changes count.
        const std::set<std::string> before = dir.Entries();
        std::map<std::string, std::string> contents;
        for (const std::string& name : before)
            if (std::filesystem::is_regular_file(dir.Path(name)))
                contents[name] = ReadAll(dir.Path(name));

        const Outcome o = RunRender(dir, c.args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.err, c.err);
        // Describe gives nothing for text, so CSS and --version lines are compared raw, while
        // image bytes on stdout are compared by their description.
        EXPECT_EQ(Describe(o.out).empty() ? o.out : Describe(o.out), c.out);
        std::set<std::string> expected = before;
        if (!c.output.empty()) {
            // Adding the output is a no-op when it replaces a file already there, such as old.png.
            expected.insert(c.output);
            EXPECT_EQ(Describe(ReadAll(dir.Path(c.output))), c.image);
        } else {
            // Without an expected output, every earlier file must be unchanged, including the
            // read-only one and old targets such as p.svg.
            for (const auto& [name, content] : contents)
                EXPECT_EQ(ReadAll(dir.Path(name)), content) << name << " is untouched";
        }
        // Equal entries mean no output was left half-made and no temporary name remains beside the
        // target.
        EXPECT_EQ(dir.Entries(), expected) << "no partial output or temporary file";
    }
}

// A FIFO as the project: opening it to read would wait for a writer, so the program must refuse it
// by its kind, or this test would hang.
TEST(RenderCli, ProjectThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    ScratchDir dir;
    ASSERT_EQ(mkfifo(dir.Path("f.vantelproj").c_str(), 0600), 0);
    const Outcome o = RunRender(dir, {"f.vantelproj", "out.png"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "lumora-render: cannot open 'f.vantelproj': not a regular file\n");
    // No output is made either: the FIFO stays the only entry.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"f.vantelproj"});
}

// True once the process has a file of folder open for writing. Waits up to
// two minutes: a sanitizer build on a busy machine takes well over ten
// seconds to render the picture before it opens the file.
bool WaitForWrite(pid_t pid, const std::filesystem::path& folder)
{
    // Each entry of /proc/PID/fd is a symlink to what that descriptor has open; the target's
    // parent folder is compared with the given folder.
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    // 12000 tries with a 10 ms sleep between them give the two minutes above.
    for (int attempt = 0; attempt < 12000; ++attempt) {
        std::error_code ec;
        // The error_code overloads keep a vanished process or descriptor from throwing; a failed
        // iteration yields no entries and the loop tries again.
        for (const auto& entry : std::filesystem::directory_iterator(fds, ec)) {
            const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), ec);
            // Any descriptor open into the folder counts, and the first one found ends the wait.
            if (!ec && target.parent_path() == folder)
                return true;
        }
        usleep(10000);
    }
    // False after the last try; the caller records the failure but still sends the signal.
    return false;
}

// Each case interrupts a render of a large project to out.png, which holds 'old image' beforehand.
// The process must die of a signal, the folder must keep its entries, and out.png must keep its
// bytes.
TEST(RenderCli, KilledWhileWritingLeavesTheFolderAsItWas)
{
    // Large enough that encoding takes a while.
    const std::string project = Project(8192, 8192, 3, kTransparent);
    struct Case {
        const char* name;
        int signal;             // sent once the output is being written; 0: none
        rlim_t fileSizeLimit;   // RLIM_INFINITY: none
    };
    // The SIGXFSZ case sends nothing: the 4096-byte file size limit raises that signal in the
    // child once a write would pass that size, and its default action ends the process. SIGKILL
    // cannot be caught, so that case checks the folder with no handler run.
    for (const Case& c : {Case{.name = "SIGINT", .signal = SIGINT, .fileSizeLimit = RLIM_INFINITY},
                          Case{.name = "SIGTERM", .signal = SIGTERM, .fileSizeLimit = RLIM_INFINITY},
                          Case{.name = "SIGKILL", .signal = SIGKILL, .fileSizeLimit = RLIM_INFINITY},
                          Case{.name = "SIGXFSZ", .signal = 0, .fileSizeLimit = 4096}}) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteAll(dir.Path("p.vantelproj"), project);
        WriteAll(dir.Path("out.png"), "old image");
        const std::set<std::string> before = dir.Entries();
        const std::string output = dir.Path("out.png");
        const pid_t pid = fork();
        if (pid == 0) {
            // Set in the child before exec, so the limit binds lumora-render and not the test
            // process.
            const struct rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            execl(kBinary.c_str(), kBinary.c_str(), dir.Path("p.vantelproj").c_str(), output.c_str(), nullptr);
            // Reached only if execl fails; _exit ends the child without running the parent's exit
            // handlers or flushing its buffers.
            _exit(127);
        }
        // fork returns -1 on failure, and no child exists then.
        ASSERT_GT(pid, 0);
        if (c.signal != 0) {
            // Waiting until the output is being written makes the signal land mid-write rather
            // than before any writing starts.
            EXPECT_TRUE(WaitForWrite(pid, dir.Root())) << "the output was never opened";
            kill(pid, c.signal);
        }
        int status = 0;
        // Blocks until the child ends; status carries how it ended.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child that exited normally fails this, including exec failure's 127.
        EXPECT_TRUE(WIFSIGNALED(status)) << "killed, not finished";
        EXPECT_EQ(dir.Entries(), before);
        // The old bytes must survive: no partial image took out.png's place.
        EXPECT_EQ(ReadAll(output), "old image");
    }
}

// No arguments, too few, too many, or an unknown option: each must fail as a usage error before
// touching anything.
TEST(RenderCli, ArgumentErrorsAreOneLineAndExitTwo)
{
    const std::vector<std::vector<std::string>> cases = {
        {}, {"a.vantelproj"}, {"a.vantelproj", "b.png", "c.png"}, {"-x", "a.vantelproj", "b.png"}};
    ScratchDir dir;
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Outcome o = RunRender(dir, args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        // rfind from position 0 can only match at the start, so this tests for the prefix.
        EXPECT_EQ(o.err.rfind("lumora-render: ", 0), 0u) << o.err;
        // The only newline is the last character, so the message is one line.
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
        EXPECT_TRUE(o.err.ends_with("; see 'lumora-render --help'\n")) << o.err;
        // One folder serves all cases and must stay empty; a.vantelproj never exists there, so
        // none of them reaches a file.
        EXPECT_TRUE(dir.Entries().empty());
    }
}

// An option's value is never empty, and appears in messages quoted like a
// file name: every message stays one line.
TEST(RenderCli, EmptyAndUnprintableOptionValues)
{
    // Both --opt= and a separate empty argument count as a missing value. Other values are escaped
    // as names are: newline as \n, tab as \t, ESC as \x1B, carriage return as \x0D and a lone 0xFF
    // byte as \xFF.
    const struct {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        {.args = {"--svg=", "a.vantelproj"}, .problem = "option --svg needs a value"},
        {.args = {"--svg", "", "a.vantelproj"}, .problem = "option --svg needs a value"},
        {.args = {"--out-dir=", "a.vantelproj"}, .problem = "option --out-dir needs a value"},
        {.args = {"--format=", "a.vantelproj", "x.png"}, .problem = "option --format needs a value"},
        {.args = {"--size=", "a.vantelproj", "x.png"}, .problem = "option --size needs a value"},
        {.args = {"--quality", "", "a.vantelproj", "x.jpg"}, .problem = "option --quality needs a value"},
        {.args = {"--format", "pn\ng\x1b[2J", "a.vantelproj", "x.png"},
         .problem = "unknown format 'pn\\ng\\x1B[2J' for --format; use png, jpg, jpeg, bmp or svg"},
        {.args = {"--quality=9\r\n0", "a.vantelproj", "x.jpg"},
         .problem = "--quality takes a whole number from 1 to 100, not '9\\x0D\\n0'"},
        {.args = {"--size", "4x\t4\xff", "a.vantelproj", "x.png"},
         .problem = "--size takes WIDTHxHEIGHT in pixels, such as 1920x1080, not '4x\\t4\\xFF'"},
    };
    ScratchDir dir;
    WriteAll(dir.Path("a.vantelproj"), Project(8, 8, 0, kOpaque));
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome o = RunRender(dir, c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, UsageError(c.problem));
        // a.vantelproj stays the only entry: no case creates x.png or x.jpg.
        EXPECT_EQ(dir.Entries(), std::set<std::string>{"a.vantelproj"});
    }
}

TEST(RenderCli, HelpGoesToStandardOutput)
{
    ScratchDir dir;
    for (const char* flag : {"-h", "--help"}) {
        // The help flag wins over --bogus and over the input before it: exit 0, nothing on stderr.
        const Outcome o = RunRender(dir, {"a.vantelproj", flag, "--bogus"});
        EXPECT_EQ(o.status, 0) << flag;
        EXPECT_EQ(o.err, "") << flag;
        // stdout must begin with the usage line, and each listed option or value name must appear
        // somewhere in it.
        EXPECT_EQ(o.out.rfind("Usage: lumora-render [OPTION]... INPUT OUTPUT\n", 0), 0u) << o.out;
        for (const char* option : {"--size WxH", "--dither", "--format FMT", "--quality N", "--svg FILE", "--css",
                                   "--out-dir DIR", "--interpolation METHOD", "standard", "oklch", "--version",
                                   "--fit HOW", "stretch", "cover", "contain", "--background COLOR",
                                   ".png, .jpg, .jpeg, .bmp or .svg"})
            EXPECT_NE(o.out.find(option), std::string::npos) << option;
    }
}

TEST(RenderCli, SizeScalesPlacedGeometryAndLeavesUnsetGeometryToTheImage)
{
    // Each project rendered at 60 x 20 must equal the same gradient made at
    // that size, with its geometry worked out by hand (x times 3, y times 2).
    const Points points = {{0.0f, 0xFF102030}, {35.0f, 0xFFF0A010}, {100.0f, 0xFF20E0C0}};
    // The line sets the first four values, the ellipse the other six and centre only the last two;
    // -FLT_MAX leaves a value unset, to be worked out from the image.
    const Geometry line = {-4, -1, 5, 3, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    // -4 and 5 times 3 give -12 and 15; -1 and 3 times 2 give -2 and 6.
    const Geometry lineAt60x20 = {-12, -2, 15, 6, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    const Geometry ellipse = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -6, -3, 8, 4, -1, 0.5f};
    // -6, 8 and the centre's -1 times 3 give -18, 24 and -3; -3, 4 and 0.5 times 2 give -6, 8 and
    // 1.
    const Geometry ellipseAt60x20 = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -18, -6, 24, 8, -3, 1};
    const Geometry centreOnly = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, 2, -1};
    // 2 times 3 is 6 and -1 times 2 is -2.
    const Geometry centreOnlyAt60x20 = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX,
                                        -FLT_MAX, -FLT_MAX, -FLT_MAX, 6, -2};
    struct SizeCase {
        const char* name;
        std::string project;
        std::string sameAt60x20;
    };
    // Unset values are not scaled: q's defaults come from its own 60 x 20, and p's, rendered at
    // that size, must come out the same.
    const SizeCase cases[] = {
        {.name = "top to bottom", .project = Project(20, 10, 0, points), .sameAt60x20 = Project(60, 20, 0, points)},
        {.name = "default diagonal", .project = Project(20, 10, 2, points), .sameAt60x20 = Project(60, 20, 2, points)},
        {.name = "placed diagonal line",
         .project = Project(20, 10, 2, points, -2, line),
         .sameAt60x20 = Project(60, 20, 2, points, -2, lineAt60x20)},
        {.name = "default ellipse", .project = Project(20, 10, 3, points), .sameAt60x20 = Project(60, 20, 3, points)},
        {.name = "placed ellipse and centre",
         .project = Project(20, 10, 3, points, -2, ellipse),
         .sameAt60x20 = Project(60, 20, 3, points, -2, ellipseAt60x20)},
        {.name = "placed centre in the default ellipse",
         .project = Project(20, 10, 3, points, -2, centreOnly),
         .sameAt60x20 = Project(60, 20, 3, points, -2, centreOnlyAt60x20)},
        // The angle handle's end moves as a placed point: pointing down, it
        // keeps its angle and doubles its length.
        {.name = "spiral pointing down",
         .project = Project(20, 10, 3, points, -2, centreOnly) + ShapeBlock(4, 180.0f, -4.0f, 0),
         .sameAt60x20 = Project(60, 20, 3, points, -2, centreOnlyAt60x20) + ShapeBlock(4, 180.0f, -8.0f, 0)},
        {.name = "reflected conic pointing right",
         .project = Project(20, 10, 3, points, -2, ellipse) + ShapeBlock(1, 90.0f, -FLT_MAX, 3),
         .sameAt60x20 = Project(60, 20, 3, points, -2, ellipseAt60x20) + ShapeBlock(1, 90.0f, -FLT_MAX, 3)},
        {.name = "repeating diamond",
         .project = Project(20, 10, 3, points, -2, ellipse) + ShapeBlock(2, 0.0f, -FLT_MAX, 2),
         .sameAt60x20 = Project(60, 20, 3, points, -2, ellipseAt60x20) + ShapeBlock(2, 0.0f, -FLT_MAX, 2)},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteAll(dir.Path("p.vantelproj"), c.project);
        WriteAll(dir.Path("q.vantelproj"), c.sameAt60x20);
        // p goes through --size and q is rendered at its own size; equal BMP bytes mean equal
        // pixels.
        ASSERT_EQ(RunRender(dir, {"--size", "60x20", "p.vantelproj", "p.bmp"}).status, 0);
        ASSERT_EQ(RunRender(dir, {"q.vantelproj", "q.bmp"}).status, 0);
        EXPECT_EQ(Describe(ReadAll(dir.Path("p.bmp"))), "bmp 60x20");
        EXPECT_EQ(ReadAll(dir.Path("p.bmp")), ReadAll(dir.Path("q.bmp")));
    }
}

TEST(RenderCli, SizeOfTheProjectGivesTheSameBytesAsNoSize)
{
    // Fractional and negative values: a scale of exactly 1 must reproduce them bit for bit, not
    // merely close.
    const Geometry odd = {-3.3f, 1.7f, 9.1f, 4.4f, -13.7f, -5.2f, 21.9f, 12.3f, 1.1f, -0.7f};
    ScratchDir dir;
    for (int type = 0; type < 4; ++type) {
        SCOPED_TRACE(type);
        // The same two output names are rewritten for each type, so every comparison is of this
        // type's renders.
        WriteAll(dir.Path("p.vantelproj"), Project(37, 23, type, kTransparent, -2, odd));
        ASSERT_EQ(RunRender(dir, {"p.vantelproj", "plain.png"}).status, 0);
        ASSERT_EQ(RunRender(dir, {"--size", "37x23", "p.vantelproj", "sized.png"}).status, 0);
        EXPECT_EQ(ReadAll(dir.Path("plain.png")), ReadAll(dir.Path("sized.png")));
    }
}

// A slow ramp, 12 levels over 400 columns: rounded, bands 33 columns wide;
// dithered, the two levels around each exact value mixed. A pixel a fraction
// f above a level takes the level rounding does not with a chance of
// min(f, 1 - f): a quarter of them on average.
TEST(RenderCli, DitherWritesTheDitheredPicture)
{
    ScratchDir dir;
    // Each channel runs from 0x10 to 0x1C, 12 levels over 400 columns, so rounding makes bands of
    // about 400 / 12 = 33 columns.
    WriteAll(dir.Path("p.vantelproj"), Project(400, 8, 1, {{0.0f, 0xFF101010}, {100.0f, 0xFF1C1C1C}}));
    ASSERT_EQ(RunRender(dir, {"--dither", "p.vantelproj", "d.png"}).status, 0);
    ASSERT_EQ(RunRender(dir, {"p.vantelproj", "r.png"}).status, 0);
    const DecodedPng dithered = ReadPng(dir.Path("d.png"));
    const DecodedPng rounded = ReadPng(dir.Path("r.png"));
    ASSERT_TRUE(dithered.ok && rounded.ok);

    lumora::CVantelData data;
    // The library's own loader and renderer, run in this process, give the dithered picture the
    // program must write, so the dither has to repeat exactly.
    ASSERT_EQ(lumora::ProjectFile::Load(dir.Path("p.vantelproj"), data), lumora::ProjectFile::LoadResult::Ok);
    const std::shared_ptr<lumora::Bitmap> expected =
        lumora::GradientRenderer(data).Render(lumora::GradientRenderer::Quantize::Dither);
    ASSERT_TRUE(expected);
    // Equal counts first, since std::equal reads as many pixels from expected as dithered has.
    ASSERT_EQ(dithered.pixels.size(), expected->PixelCount());
    EXPECT_TRUE(std::equal(dithered.pixels.begin(), dithered.pixels.end(), expected->Pixels()));

    ASSERT_EQ(rounded.pixels.size(), dithered.pixels.size());
    size_t changed = 0;
    for (size_t i = 0; i < dithered.pixels.size(); ++i) {
        changed += dithered.pixels[i] != rounded.pixels[i];
        for (int shift : {0, 8, 16, 24}) {
            // All four bytes of each pixel: dithering may move a channel one level from the
            // rounded value, never more.
            const int d = int(dithered.pixels[i] >> shift & 0xFFu);
            const int r = int(rounded.pixels[i] >> shift & 0xFFu);
            ASSERT_LE(std::abs(d - r), 1) << "pixel " << i << ", bits " << shift;
        }
    }
    // More than an eighth changed, half the quarter expected on average, leaves room for chance.
    EXPECT_GT(changed, dithered.pixels.size() / 8);
}

TEST(RenderCli, RenderMatchesTheStartingGradientForAnEmptyProject)
{
    ScratchDir dir;
    WriteAll(dir.Path("e.vantelproj"), "");
    WriteAll(dir.Path("s.vantelproj"), Project(400, 400, 0, kOpaque));
    ASSERT_EQ(RunRender(dir, {"e.vantelproj", "e.bmp"}).status, 0);
    ASSERT_EQ(RunRender(dir, {"s.vantelproj", "s.bmp"}).status, 0);
    const std::string e = ReadAll(dir.Path("e.bmp"));
    // A 54-byte header, then 400 rows of 400 x 3 = 1200 bytes; 1200 is a multiple of 4, so there
    // is no row padding, 480054 bytes in all.
    EXPECT_EQ(e.size(), 54u + 400u * 400u * 3u);
    EXPECT_EQ(e, ReadAll(dir.Path("s.bmp")));
}

namespace {

// The pixel (x, y) of a 24-bit bottom-up BMP as 0xRRGGBB.
uint32_t BmpPixel(const std::string& bmp, int x, int y)
{
    // Reads four bytes at an offset as a little-endian unsigned number, the byte order of BMP
    // headers.
    const auto le32 = [&bmp](size_t at) {
        return uint32_t(uint8_t(bmp[at])) | uint32_t(uint8_t(bmp[at + 1])) << 8 |
               uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 3])) << 24;
    };
    // Width at byte 18 and height at byte 22; the code reads a positive height as rows stored
    // bottom-up.
    const int width = int(le32(18)), height = int(le32(22));
    // Rows are padded to a multiple of 4 bytes: width 4 gives 12 bytes, width 5 gives 15, rounded
    // up to 16.
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    // Pixel data starts at the offset held at byte 10; with height 3, row 0 is the file's last
    // row.
    const size_t at = le32(10) + size_t(height - 1 - y) * stride + size_t(x) * 3;
    // Each pixel is stored blue, green, red and is put back together as 0xRRGGBB.
    return uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 1])) << 8 | uint8_t(bmp[at]);
}

}  // namespace

// A transparent gradient drawn over --background: the transparent row is
// the background, the opaque one the gradient's colour, and the one at
// alpha 0x80 the two mixed 128 : 127.
TEST(RenderCli, BackgroundShowsThroughTransparency)
{
    const struct {
        const char* background;
        uint32_t top, middle, bottom;  // 0xRRGGBB of rows 0, 1 and 2
    } cases[] = {
        {.background = "#102030", .top = 0x102030, .middle = 0x081098, .bottom = 0x0000FF},
        {.background = "FFF", .top = 0xFFFFFF, .middle = 0x7F7FFF, .bottom = 0x0000FF},
    };
    // Three bands of blue, the rows' centres inside them: transparent, alpha
    // 0x80 and opaque.
    const Points points = {{0.0f, 0x000000FF}, {33.3f, 0x000000FF}, {33.4f, 0x800000FF},
                           {66.6f, 0x800000FF}, {66.7f, 0xFF0000FF}, {100.0f, 0xFF0000FF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        ScratchDir dir;
        // Type 0 runs top to bottom, so each row is one colour and any column of it serves.
        WriteAll(dir.Path("t.vantelproj"), Project(4, 3, 0, points));
        // 'FFF' without # is accepted as #RGB, as '#102030' is with it.
        const Outcome o = RunRender(dir, {"--background", c.background, "t.vantelproj", "t.bmp"});
        ASSERT_EQ(o.status, 0) << o.err;
        const std::string bmp = ReadAll(dir.Path("t.bmp"));
        // The size is checked first, since BmpPixel reads fixed offsets.
        ASSERT_EQ(Describe(bmp), "bmp 4x3");
        EXPECT_EQ(BmpPixel(bmp, 0, 0), c.top);
        // Over #102030, red is 0x10 x 127 / 255 = 7.97, written 0x08, and green 0x20 x 127 / 255 =
        // 15.9, written 0x10. Blue is (255 x 128 + 0x30 x 127) / 255 = 151.9, written 0x98. Over
        // FFF, 255 x 127 / 255 = 127 gives 0x7F.
        EXPECT_EQ(BmpPixel(bmp, 3, 1), c.middle);
        EXPECT_EQ(BmpPixel(bmp, 2, 2), c.bottom);
    }
}

namespace {

// The columns x0.. and rows y0.. of a picture, width x height of them.
std::vector<uint32_t> Crop(const DecodedPng& png, int x0, int y0, int width, int height)
{
    std::vector<uint32_t> pixels;
    // Row-major order: pixel (x, y) sits at y x width + x in the decoded list.
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x)
            pixels.push_back(png.pixels[size_t(y) * size_t(png.width) + size_t(x)]);
    return pixels;
}

// The largest difference of one colour channel between two pictures.
int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int largest = 0;
    // Only the shorter length is compared, and all four bytes, alpha included, count.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    return largest;
}

}  // namespace

// A 400 x 400 radial gradient, its circle through the corners, at sizes of
// other proportions: contain draws the same 400 x 400 picture in the middle
// (pixel centres fall on the same places), cover the 800 x 800 picture cut
// to the image, and stretch an ellipse that is neither.
TEST(RenderCli, FitCoverAndContainKeepACircleRound)
{
    ScratchDir dir;
    const Points points = {{0.0f, 0xFF000000}, {100.0f, 0xFFFFFFFF}};
    // Type 3, the ellipse of the size cases, on a square image, so a circle, black at the centre
    // to white.
    WriteAll(dir.Path("r.vantelproj"), Project(400, 400, 3, points));
    // Options come first, then input and output; each status is checked, but the PNG is returned
    // either way.
    const auto render = [&dir](std::vector<std::string> args, const std::string& output) {
        args.push_back("r.vantelproj");
        args.push_back(output);
        const Outcome o = RunRender(dir, args);
        EXPECT_EQ(o.status, 0) << o.err;
        return ReadPng(dir.Path(output));
    };
    const DecodedPng own = render({}, "own.png");
    // The 800 x 800 render is the picture cover must cut from.
    const DecodedPng big = render({"--size", "800x800"}, "big.png");
    const DecodedPng wideContain = render({"--size", "800x400", "--fit", "contain"}, "wc.png");
    const DecodedPng tallContain = render({"--size", "400x800", "--fit", "contain"}, "tc.png");
    const DecodedPng wideCover = render({"--size", "800x400", "--fit", "cover"}, "wv.png");
    const DecodedPng wideStretch = render({"--size", "800x400"}, "ws.png");
    ASSERT_TRUE(own.ok && big.ok && wideContain.ok && tallContain.ok && wideCover.ok && wideStretch.ok);

    // Contain scales 400 x 400 into 800 x 400 by min(2, 1) = 1 and centres it: columns 200 to 599
    // equal the own render exactly.
    EXPECT_EQ(Crop(wideContain, 200, 0, 400, 400), own.pixels);
    // In 400 x 800 the same square lies in rows 200 to 599.
    EXPECT_EQ(Crop(tallContain, 0, 200, 400, 400), own.pixels);
    // Cover scales by max(2, 1) = 2, giving 800 x 800, and keeps its middle rows 200 to 599; a
    // channel may differ by one level.
    EXPECT_LE(LargestDifference(wideCover.pixels, Crop(big, 0, 200, 800, 400)), 1);
    // Stretch scales x by 2 and y by 1, so the middle square no longer matches the round picture;
    // a difference of more than 20 levels shows the ellipse.
    EXPECT_GT(LargestDifference(Crop(wideStretch, 200, 0, 400, 400), own.pixels), 20) << "stretched into an ellipse";
}
