/*
 * Table tests for the path helpers in FileName and for ImageFormatFromExtension. SplitExtension is
 * expected to split at the last dot after the last '/', keep the dot with the extension, and treat
 * backslashes as ordinary characters. DropExtension must return the same stem for every row. The
 * no-case comparisons fold only ASCII letters. An image extension must be exactly .png, .jpg,
 * .jpeg or .bmp, with its dot, in any letter case.
 */
#include <string>

#include <gtest/gtest.h>

#include "document/FileName.h"
#include "document/ImageFormat.h"

using namespace lumora;

// The ".vantelproj" row shows that a name made only of an extension leaves the folder as the stem,
// and "a\\b.c\\d" splits at its last dot because '\\' is no separator.
TEST(FileName, SplitExtensionTable)
{
    struct Case {
        std::string path, stem, extension;
    };
    const Case cases[] = {
        {"/home/u/sky.png.vantelproj", "/home/u/sky.png", ".vantelproj"},
        {"/home/u/sky.png", "/home/u/sky", ".png"},
        {"sky.JPEG", "sky", ".JPEG"},
        {"/home/u/pic", "/home/u/pic", ""},
        {"/home/u.d/pic", "/home/u.d/pic", ""},      // a dot in a folder name is not an extension
        {"/home/u.d/", "/home/u.d/", ""},
        {"/home/u/.vantelproj", "/home/u/", ".vantelproj"},
        {"/home/u/a.", "/home/u/a", "."},
        {"C:\\img\\sky.png", "C:\\img\\sky", ".png"},  // backslashes are ordinary characters
        {"a\\b.c\\d", "a\\b", ".c\\d"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const FileName::Split s = FileName::SplitExtension(c.path);
        EXPECT_EQ(s.stem, c.stem) << c.path;
        EXPECT_EQ(s.extension, c.extension) << c.path;
        EXPECT_EQ(FileName::DropExtension(c.path), c.stem) << c.path;
    }
}

// A suffix longer than the text never matches, the empty suffix always does, and non-ASCII bytes
// must match exactly.
TEST(FileName, CaseInsensitiveComparisonsCoverAsciiLettersOnly)
{
    EXPECT_TRUE(FileName::EndsWithNoCase("/a/B.VantelProj", ".vantelproj"));
    EXPECT_TRUE(FileName::EndsWithNoCase(".vantelproj", ".VANTELPROJ"));
    EXPECT_FALSE(FileName::EndsWithNoCase("vantelproj", ".vantelproj"));
    EXPECT_FALSE(FileName::EndsWithNoCase("/a/b.vantelproj.png", ".vantelproj"));
    EXPECT_FALSE(FileName::EndsWithNoCase("/a/b.vantelprой", ".vantelproj"));
    EXPECT_TRUE(FileName::EndsWithNoCase("x", ""));
    EXPECT_TRUE(FileName::EqualsNoCase(".PnG", ".png"));
    EXPECT_FALSE(FileName::EqualsNoCase(".png", ".pn"));
    // The two bytes differ by 0x20, as the two cases of a letter do, yet must not be folded.
    EXPECT_FALSE(FileName::EqualsNoCase("[", "{"));  // 0x5B vs 0x7B: not letters
    EXPECT_FALSE(FileName::EqualsNoCase("\xC3\x89", "\xC3\xA9"));  // É / é stay distinct
}

// A leading dot is required, and any extra character, such as a trailing space, gives no format.
TEST(ImageFormat, ExtensionTable)
{
    struct Case {
        const char* extension;
        std::optional<ImageFormat> format;
    };
    const Case cases[] = {
        {".png", ImageFormat::Png},  {".PNG", ImageFormat::Png},   {".jpg", ImageFormat::Jpeg},
        {".JpG", ImageFormat::Jpeg}, {".jpeg", ImageFormat::Jpeg}, {".JPEG", ImageFormat::Jpeg},
        {".bmp", ImageFormat::Bmp},  {".Bmp", ImageFormat::Bmp},   {"png", std::nullopt},
        {".gif", std::nullopt},      {".jpe", std::nullopt},        {".png ", std::nullopt},
        {"", std::nullopt},          {".", std::nullopt},           {".vantelproj", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageFormatFromExtension(c.extension), c.format) << c.extension;
}
