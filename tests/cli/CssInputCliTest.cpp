// lumora-render with CSS inputs: .css files beside projects and
// --from-css, at --size or a new project's size, and their errors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/CliHarness.h"
#include "imageio/ImageReadBack.h"

using namespace cli;

namespace {

// One run of lumora-render. Files are written into the scratch folder before it and args are
// passed as given. An empty err or out expects that stream to be empty, and an empty output skips
// the image check.
struct CssCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files = {};
    std::vector<std::string> args;
    // Exit status as the cases expect it: 0 on success, 1 when an input cannot be read or drawn, 2
    // for a usage error.
    int status;
    std::string err = {};     // the whole of stderr
    std::string output = {};  // a file that must hold this image, Describe()d
    std::string image = {};
    std::string out = {};     // the whole of stdout
};

// The whole of stderr for a usage error: the problem between the program's prefix and the pointer
// to --help.
std::string UsageError(const std::string& problem)
{
    return "lumora-render: " + problem + "; see 'lumora-render --help'\n";
}

// A whole CSS rule rather than a bare gradient, so the reader must find the background declaration
// inside a selector's block; the batch case also places it beside a project.
const std::string kSkyCss = ".sky {\n  background: linear-gradient(to right, #ff0000, #0000ff);\n}\n";

}  // namespace

TEST(CssInputCli, TableOfCssInputs)
{
    // Columns in the expected errors count from 1 at the start of the line. In '45deg red' the r
    // of red is character 23 of the argument. In bad.css's second line, after two spaces of
    // indent, blue starts at 35. In the notices case, oklch( starts at 29. With --css and no
    // output, the gradient is printed back normalised: to bottom spelt out, #f00 as #ff0000, and
    // the first stop's 10% repeated at 0%. b.CSS is read as CSS despite its capitals and written
    // as out/b.png.
    const CssCase cases[] = {
        {.name = "the wallpaper of --from-css at --size",
         .args = {"--size", "192x108", "--from-css", "radial-gradient(circle at 30% 40%, #f80, #208 70%)", "w.png"},
         .status = 0,
         .output = "w.png",
         .image = "png-rgb 192x108"},
        {.name = "a .css file at a new project's size",
         .files = {{"sky.css", kSkyCss}},
         .args = {"sky.css", "sky.png"},
         .status = 0,
         .output = "sky.png",
         .image = "png-rgb 400x400"},
        {.name = "transparency as for projects: refused for BMP",
         .args = {"--from-css", "linear-gradient(red, transparent)", "t.bmp"},
         .status = 1,
         .err = "lumora-render: '--from-css' has transparency, which only PNG and SVG keep; write a .png output or "
                "give --background\n"},
        {.name = "a batch of a project and CSS files",
         .files = {{"sky.css", kSkyCss}, {"b.CSS", "conic-gradient(red, blue)"}, {"p.vantelproj", ""}},
         .args = {"--out-dir", "out", "sky.css", "b.CSS", "p.vantelproj"},
         .status = 0,
         .output = "out/b.png",
         .image = "png-rgb 400x400"},
        {.name = "CSS back out",
         .args = {"--size", "30x20", "--css", "--from-css", "background: linear-gradient(#f00 10%, #00f);"},
         .status = 0,
         .out = "linear-gradient(to bottom, #ff0000 0%, #ff0000 10%, #0000ff 100%)\n"},
        {.name = "notices on standard error, and still written",
         .args = {"--from-css", "url(a.png), linear-gradient(oklch(0.9 0.4 140), blue)", "n.png"},
         .status = 0,
         .err = "lumora-render: note: '--from-css': layer 2 of 2 background layers is read, the first gradient; the "
                "others are left out\nlumora-render: note: '--from-css': column 29: the oklch() colour lies outside "
                "sRGB; it is drawn as #62ff31, its nearest sRGB colour\n",
         .output = "n.png",
         .image = "png-rgb 400x400"},
        {.name = "a wrong gradient: one line with its column",
         .args = {"--from-css", "linear-gradient(45deg red, blue)", "x.png"},
         .status = 1,
         .err = "lumora-render: cannot read '--from-css': column 23: expected ',' after the gradient's direction, "
                "found 'red'\n"},
        {.name = "a wrong file: its name, line and column",
         .files = {{"bad.css", "a {\n  background: linear-gradient(red blue);\n}"}},
         .args = {"bad.css", "x.png"},
         .status = 1,
         .err = "lumora-render: cannot read 'bad.css': line 2, column 35: expected ',' or ')' after a colour stop, "
                "found 'blue'\n"},
        {.name = "a missing file",
         .args = {"none.css", "x.png"},
         .status = 1,
         .err = "lumora-render: cannot read 'none.css': cannot open: No such file or directory\n"},
        {.name = "--fit does not apply to CSS",
         .args = {"--size", "20x10", "--fit", "cover", "--from-css", "linear-gradient(red, blue)", "x.png"},
         .status = 1,
         .err = "lumora-render: cannot read '--from-css' with --fit: a CSS gradient is read at the --size given\n"},
        {.name = "--from-css is one input",
         .args = {"--from-css", "linear-gradient(red, blue)", "--out-dir", "out"},
         .status = 2,
         .err = UsageError("--from-css gives one gradient; --out-dir is for many input files")},
    };
    // Each case gets its own scratch folder, so one case's files and outputs never meet the next.
    for (const CssCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        for (const auto& [name, content] : c.files)
            WriteAll(dir.Path(name), content);
        const Outcome o = RunRender(dir, c.args);
        // On a wrong status the program's own stderr is printed beside the failure.
        EXPECT_EQ(o.status, c.status) << o.err;
        // stderr and stdout are compared whole, so the notices case shows notes go to stderr while
        // the image is still written and exit stays 0.
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.out, c.out);
        // Only the described kind and size are checked here; DrawsAtTheElementSize checks pixels.
        if (!c.output.empty()) {
            EXPECT_EQ(Describe(ReadAll(dir.Path(c.output))), c.image);
        }
    }
}

// The CSS read at the element size draws CSS's colours there: a red to
// blue left-to-right gradient across 4 pixels is sampled at their centres.
TEST(CssInputCli, DrawsAtTheElementSize)
{
    ScratchDir dir;
    // Four pixels wide and one high: their centres lie 1/8, 3/8, 5/8 and 7/8 of the way from red
    // to blue.
    ASSERT_EQ(RunRender(dir, {"--size", "4x1", "--from-css", "linear-gradient(90deg, red, blue)", "g.png"}).status, 0);
    const DecodedPng png = ReadPng(dir.Path("g.png"));
    ASSERT_TRUE(png.ok);
    // Alpha, red, green, blue from the top byte down. At 1/8, red is 255 x 7/8 = 223.1, written
    // 0xDF, and blue is 255 x 1/8 = 31.9, written 0x20. At 3/8 the pair is 159.4 and 95.6, so 0x9F
    // and 0x60. The last two mirror the first two.
    const uint32_t expected[] = {0xFFDF0020, 0xFF9F0060, 0xFF60009F, 0xFF2000DF};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(png.pixels[size_t(x)], expected[x]) << x;
}
