/*
 * Checks how FileName splits a path into stem and extension, using a table, and checks its
 * case-insensitive suffix and equality tests, which fold only the ASCII letters. For each row,
 * SplitExtension and DropExtension must give the same stem.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/FileName.h"

using namespace lumora;

TEST(FileName, SplitExtensionTable)
{
    struct Case {
        std::string path, stem, extension;
    };
    // The rows show the rule. The extension runs from the last dot after the last '/' to the end
    // of the path. A name made only of a dot-suffix leaves the stem ending in '/', and a trailing
    // dot gives the extension ".". Since '\\' is no separator, "a\\b.c\\d" splits at ".c".
    const Case cases[] = {
        {.path = "/home/u/sky.png.vantelproj", .stem = "/home/u/sky.png", .extension = ".vantelproj"},
        {.path = "/home/u/sky.png", .stem = "/home/u/sky", .extension = ".png"},
        {.path = "sky.JPEG", .stem = "sky", .extension = ".JPEG"},
        {.path = "/home/u/pic", .stem = "/home/u/pic", .extension = ""},
        // a dot in a folder name is not an extension
        {.path = "/home/u.d/pic", .stem = "/home/u.d/pic", .extension = ""},
        {.path = "/home/u.d/", .stem = "/home/u.d/", .extension = ""},
        {.path = "/home/u/.vantelproj", .stem = "/home/u/", .extension = ".vantelproj"},
        {.path = "/home/u/a.", .stem = "/home/u/a", .extension = "."},
        // backslashes are ordinary characters
        {.path = "C:\\img\\sky.png", .stem = "C:\\img\\sky", .extension = ".png"},
        {.path = "a\\b.c\\d", .stem = "a\\b", .extension = ".c\\d"},
        {.path = "", .stem = "", .extension = ""},
    };
    // SCOPED_TRACE is not used here, so each expectation streams the path itself to show which row
    // failed.
    for (const Case& c : cases) {
        const FileName::Split s = FileName::SplitExtension(c.path);
        EXPECT_EQ(s.stem, c.stem) << c.path;
        EXPECT_EQ(s.extension, c.extension) << c.path;
        // DropExtension must equal the stem from SplitExtension for every row, the empty path
        // included.
        EXPECT_EQ(FileName::DropExtension(c.path), c.stem) << c.path;
    }
}

TEST(FileName, CaseInsensitiveComparisonsCoverAsciiLettersOnly)
{
    EXPECT_TRUE(FileName::EndsWithNoCase("/a/B.VantelProj", ".vantelproj"));
    EXPECT_TRUE(FileName::EndsWithNoCase(".vantelproj", ".VANTELPROJ"));
    EXPECT_FALSE(FileName::EndsWithNoCase("vantelproj", ".vantelproj"));
    EXPECT_FALSE(FileName::EndsWithNoCase("/a/b.vantelproj.png", ".vantelproj"));
    // The last two characters are non-ASCII lookalikes of "oj", so the suffix does not match even
    // though the text looks alike.
    EXPECT_FALSE(FileName::EndsWithNoCase("/a/b.vantelprой", ".vantelproj"));
    // An empty suffix matches any string.
    EXPECT_TRUE(FileName::EndsWithNoCase("x", ""));
    EXPECT_TRUE(FileName::EqualsNoCase(".PnG", ".png"));
    // Strings of different lengths never compare equal, even when one is a prefix of the other.
    EXPECT_FALSE(FileName::EqualsNoCase(".png", ".pn"));
    EXPECT_FALSE(FileName::EqualsNoCase("[", "{"));  // 0x5B vs 0x7B: not letters
    EXPECT_FALSE(FileName::EqualsNoCase("\xC3\x89", "\xC3\xA9"));  // É / é stay distinct
}
