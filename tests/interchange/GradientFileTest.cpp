// Gradient files: which names are read, their size cap, and what is not a
// file to read.
#include <gtest/gtest.h>

#include "interchange/GradientFile.h"
#include "interchange/ImportError.h"
#include "platform/ScratchDir.h"

using namespace lumora;

TEST(GradientFile, KnowsItsFilesByExtension)
{
    EXPECT_TRUE(GradientFile::IsGradientFileName("sky.css"));
    EXPECT_TRUE(GradientFile::IsGradientFileName("dir.d/SKY.CSS"));
    EXPECT_FALSE(GradientFile::IsGradientFileName("sky.css.bak"));
    EXPECT_FALSE(GradientFile::IsGradientFileName("sky.vantelproj"));
    EXPECT_FALSE(GradientFile::IsGradientFileName("css"));
}

TEST(GradientFile, ReadsCssAtTheRequestedSize)
{
    ScratchDir dir;
    WriteAll(dir.Path("a.CSS"), ".sky {\n  background: linear-gradient(45deg, red, blue);\n}\n");
    const ImportedGradient imported = GradientFile::Read(dir.Path("a.CSS"), {.width = 640, .height = 360, .svgId = ""});
    EXPECT_EQ(imported.data.m_width, 640);
    EXPECT_EQ(imported.data.m_height, 360);
    EXPECT_EQ(imported.data.m_type, Diagonal);
}

TEST(GradientFile, RefusesWhatIsNoGradientFileWithoutNamingIt)
{
    ScratchDir dir;
    WriteAll(dir.Path("big.css"), "linear-gradient(red, blue)" + std::string(GradientFile::kMaxBytes, ' '));
    WriteAll(dir.Path("bad.css"), "a {\n  background: linear-gradient(red blue);\n}");
    std::filesystem::create_directory(dir.Path("folder.css"));
    struct RefusedCase {
        std::string path;
        std::string message;
    };
    const RefusedCase cases[] = {
        {.path = dir.Path("big.css"), .message = "the file is larger than 1048576 bytes, more than a gradient needs"},
        {.path = dir.Path("missing.css"), .message = "cannot open: No such file or directory"},
        {.path = dir.Path("folder.css"), .message = "cannot open: not a regular file"},
        {.path = "/dev/zero", .message = "not a gradient file: its name must end in .css"},
        {.path = dir.Path("bad.css"), .message = "line 2, column 35: expected ',' or ')' after a colour stop, found 'blue'"},
    };
    for (const RefusedCase& c : cases) {
        try {
            GradientFile::Read(c.path, {.width = 10, .height = 10, .svgId = ""});
            ADD_FAILURE() << c.path << " was read";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.Located(), c.message) << c.path;
            EXPECT_EQ(e.Located().find(c.path), std::string::npos) << c.path;
        }
    }
}
