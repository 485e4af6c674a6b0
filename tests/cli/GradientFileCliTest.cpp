// lumora-render with SVG and GIMP gradient inputs: read as projects are
// opened, scaled to --size as projects are, and --gradient choosing among
// an SVG's gradients.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/CliHarness.h"
#include "imageio/ImageReadBack.h"

using namespace cli;

namespace {

struct FileCase {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string err = {};     // the whole of stderr
    std::string output = {};  // a file that must hold this image, Describe()d
    std::string image = {};
};

// Two gradients: a linear one without stops of its own (they come through
// href) and a radial one, in a 200 x 100 drawing.
const std::string kTwoSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='200' height='100'>"
    "<defs><linearGradient id='base'><stop offset='0' stop-color='#ff0000'/><stop offset='1' stop-color='#0000ff'/>"
    "</linearGradient><radialGradient id='sun' xlink:href='#base'/></defs></svg>";

// Red at the top to yellow at the bottom.
const std::string kFireGgr = "GIMP Gradient\nName: Fire\n1\n0 0.5 1 1 0 0 1 1 1 0 1 0 0\n";

}  // namespace

TEST(GradientFileCli, TableOfSvgAndGimpInputs)
{
    const FileCase cases[] = {
        {.name = "an SVG's first gradient at the drawing's size",
         .args = {"two.svg", "a.png"}, .status = 0, .output = "a.png", .image = "png-rgb 200x100"},
        {.name = "--gradient chooses one, --size scales it",
         .args = {"--size", "50x50", "--fit", "contain", "--gradient", "sun", "two.svg", "b.png"},
         .status = 0, .output = "b.png", .image = "png-rgb 50x50"},
        {.name = "a GIMP gradient at a new project's size",
         .args = {"fire.ggr", "c.png"}, .status = 0, .output = "c.png", .image = "png-rgb 400x400"},
        {.name = "a batch names its outputs without the extensions",
         .args = {"--out-dir", "out", "fire.ggr", "two.svg"}, .status = 0, .output = "out/fire.png",
         .image = "png-rgb 400x400"},
        {.name = "an id the SVG does not have",
         .args = {"--gradient", "moon", "two.svg", "x.png"}, .status = 1,
         .err = "lumora-render: cannot read 'two.svg': the document has no gradient with the id \"moon\"\n"},
        {.name = "--gradient for another kind of input",
         .args = {"--gradient", "sun", "fire.ggr", "x.png"}, .status = 1,
         .err = "lumora-render: cannot read 'fire.ggr' with --gradient: it chooses among an SVG file's gradients\n"},
        {.name = "a broken GIMP gradient: its line",
         .args = {"broken.ggr", "x.png"}, .status = 1,
         .err = "lumora-render: cannot read 'broken.ggr': line 1: not a GIMP gradient: the first line is not "
                "\"GIMP Gradient\"\n"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteAll(dir.Path("two.svg"), kTwoSvg);
        WriteAll(dir.Path("fire.ggr"), kFireGgr);
        WriteAll(dir.Path("broken.ggr"), "GIMP Gradients\n");
        const Outcome o = RunRender(dir, c.args);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_EQ(o.err, c.err);
        if (!c.output.empty()) {
            EXPECT_EQ(Describe(ReadAll(dir.Path(c.output))), c.image);
        }
    }
}

// A GIMP gradient has no shape: it runs from the top to the bottom.
TEST(GradientFileCli, GimpGradientRunsTopToBottom)
{
    ScratchDir dir;
    WriteAll(dir.Path("fire.ggr"), kFireGgr);
    ASSERT_EQ(RunRender(dir, {"--size", "1x64", "fire.ggr", "f.png"}).status, 0);
    const DecodedPng png = ReadPng(dir.Path("f.png"));
    ASSERT_TRUE(png.ok);
    // Pixel centres half a row from the ends: green 2 levels from them.
    EXPECT_EQ(png.pixels.front(), 0xFFFF0200u) << "red at the top";
    EXPECT_EQ(png.pixels.back(), 0xFFFFFD00u) << "yellow at the bottom";
}
