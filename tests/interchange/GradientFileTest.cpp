// Gradient files: which names are read, their size cap, and what is not a
// file to read.
#include <gtest/gtest.h>

#include "interchange/GradientFile.h"
#include "interchange/ImportError.h"
#include "platform/ScratchDir.h"

using namespace lumora;

TEST(GradientFile, KnowsItsFilesByExtension)
{
    // Only the last extension counts, in any case, and a dot in a directory name does not make a
    // match.
    EXPECT_TRUE(GradientFile::IsGradientFileName("sky.css"));
    EXPECT_TRUE(GradientFile::IsGradientFileName("dir.d/SKY.CSS"));
    EXPECT_FALSE(GradientFile::IsGradientFileName("sky.css.bak"));
    EXPECT_TRUE(GradientFile::IsGradientFileName("sky.Svg"));
    EXPECT_TRUE(GradientFile::IsGradientFileName("fire.ggr"));
    EXPECT_FALSE(GradientFile::IsGradientFileName("sky.vantelproj"));
    // A bare "css" has no dot and so no extension.
    EXPECT_FALSE(GradientFile::IsGradientFileName("css"));
}

TEST(GradientFile, ReadsCssAtTheRequestedSize)
{
    ScratchDir dir;
    // The upper-case extension still selects the CSS reader.
    WriteAll(dir.Path("a.CSS"), ".sky {\n  background: linear-gradient(45deg, red, blue);\n}\n");
    // A CSS gradient takes the size asked for, and 45deg gives the Diagonal type.
    const ImportedGradient imported = GradientFile::Read(dir.Path("a.CSS"), {.width = 640, .height = 360, .svgId = ""});
    EXPECT_EQ(imported.data.m_width, 640);
    EXPECT_EQ(imported.data.m_height, 360);
    EXPECT_EQ(imported.data.m_type, Diagonal);
}

// Each kind goes to its reader; only an SVG has names to choose from.
TEST(GradientFile, ReadsEachKindWithItsReader)
{
    ScratchDir dir;
    WriteAll(dir.Path("two.svg"),
             "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'><defs>"
             "<linearGradient id='sea'><stop offset='0' stop-color='navy'/><stop offset='1' stop-color='teal'/>"
             "</linearGradient>"
             "<radialGradient id='sun'><stop offset='0' stop-color='yellow'/><stop offset='1' stop-color='red'/>"
             "</radialGradient></defs></svg>");
    WriteAll(dir.Path("fire.ggr"), "GIMP Gradient\nName: Fire\n1\n0 0.5 1 1 0 0 1 1 1 0 1 0 0\n");
    // The SVG's gradient ids are listed in file order. A GIMP file has none.
    EXPECT_EQ(GradientFile::GradientNames(dir.Path("two.svg")), (std::vector<std::string>{"sea", "sun"}));
    EXPECT_TRUE(GradientFile::GradientNames(dir.Path("fire.ggr")).empty());

    const ImportedGradient sun = GradientFile::Read(dir.Path("two.svg"), {.width = 10, .height = 10, .svgId = "sun"});
    EXPECT_EQ(sun.data.m_type, Radial);
    // The width comes from the SVG's own width of 200, not from the 10 that was asked for.
    EXPECT_EQ(sun.data.m_width, 200) << "the SVG's own viewport";
    const ImportedGradient fire = GradientFile::Read(dir.Path("fire.ggr"), {.width = 10, .height = 10, .svgId = ""});
    EXPECT_EQ(fire.name, "Fire");
    ASSERT_EQ(fire.data.m_points.size(), 2u);
    // The right end 1 1 0 is opaque yellow.
    EXPECT_EQ(fire.data.m_points[1].color, 0xFFFFFF00u);
}

TEST(GradientFile, RefusesWhatIsNoGradientFileWithoutNamingIt)
{
    ScratchDir dir;
    // The gradient text plus kMaxBytes spaces is over the cap.
    WriteAll(dir.Path("big.css"), "linear-gradient(red, blue)" + std::string(GradientFile::kMaxBytes, ' '));
    WriteAll(dir.Path("bad.css"), "a {\n  background: linear-gradient(red blue);\n}");
    // A directory with a gradient's extension opens but is refused as not a regular file.
    std::filesystem::create_directory(dir.Path("folder.css"));
    struct RefusedCase {
        std::string path;
        std::string message;
    };
    const RefusedCase cases[] = {
        {.path = dir.Path("big.css"), .message = "the file is larger than 1048576 bytes, more than a gradient needs"},
        {.path = dir.Path("missing.css"), .message = "cannot open: No such file or directory"},
        {.path = dir.Path("folder.css"), .message = "cannot open: not a regular file"},
        {.path = "/dev/zero", .message = "not a gradient file: its name must end in .css, .svg or .ggr"},
        {.path = dir.Path("bad.css"), .message = "line 2, column 35: expected ',' or ')' after a colour stop, found 'blue'"},
    };
    for (const RefusedCase& c : cases) {
        try {
            GradientFile::Read(c.path, {.width = 10, .height = 10, .svgId = ""});
            ADD_FAILURE() << c.path << " was read";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.Located(), c.message) << c.path;
            // No message contains the file's path.
            EXPECT_EQ(e.Located().find(c.path), std::string::npos) << c.path;
        }
    }
}
