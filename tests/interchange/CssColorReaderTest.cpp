// Every colour syntax of CSS Color 4 against colours worked out by hand
// from its rules, the errors with their columns, and gamut mapping.
#include <gtest/gtest.h>

#include "interchange/CssColorReader.h"
#include "interchange/ImportError.h"

using namespace lumora;

namespace {

// One colour text and the packed value it must read as, alpha in the top byte and blue in the
// lowest, as the literals show: #2a4c doubles each digit to 22, aa, 44, cc and puts the last in
// front as alpha, giving 0xCC22AA44.
struct ColorCase {
    const char* text;
    uint32_t argb;
};

// Channels within one level (conversions through other spaces round).
void ExpectNear(uint32_t actual, uint32_t expected, const std::string& what)
{
    // Shifts 0, 8, 16 and 24 reach blue, green, red and alpha. Each channel may differ by one
    // level, so 0xFFFF7F00 passes against 0xFFFF8000 but 0xFFFF7E00 fails.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        // Both whole values are printed in hex on failure, so the channel that strayed can be
        // picked out.
        EXPECT_LE(std::abs(a - e), 1) << what << ": " << std::hex << actual << " vs " << expected;
    }
}

}  // namespace

// Every text must come back within a level per channel and add no notice. Out-of-range rgb()
// values, such as 300, -20 and alpha 2, are clamped without a word.
TEST(CssColorReader, ReadsEverySyntax)
{
    // A worked clamp: rgb(300 -20 50% / 2) becomes red 255, green 0, blue 50% of 255 rounded to
    // 128 (0x80), and alpha 1, so 0xFFFF0080. Likewise hwb(90 60% 60%) has whiteness and blackness
    // summing past 1, so the hue drops out and an even grey 0x808080 remains.
    const ColorCase cases[] = {
        {.text = "red", .argb = 0xFFFF0000},
        {.text = "RebeccaPurple", .argb = 0xFF663399},
        {.text = "transparent", .argb = 0x00000000},
        {.text = "#f80", .argb = 0xFFFF8800},
        {.text = "#2a4c", .argb = 0xCC22AA44},
        {.text = "#0A8F3C", .argb = 0xFF0A8F3C},
        {.text = "#ff00ff80", .argb = 0x80FF00FF},
        {.text = "rgb(255, 136, 0)", .argb = 0xFFFF8800},
        {.text = "rgba(255, 0, 0, .5)", .argb = 0x80FF0000},
        {.text = "rgb(100%, 50%, 0%)", .argb = 0xFFFF8000},
        {.text = "rgb(255 0 0 / 50%)", .argb = 0x80FF0000},
        {.text = "rgb(300 -20 50% / 2)", .argb = 0xFFFF0080},  // clamped
        {.text = "rgb(none 255 none)", .argb = 0xFF00FF00},
        {.text = "hsl(120, 100%, 50%)", .argb = 0xFF00FF00},
        {.text = "hsla(240deg 100 50 / 0.25)", .argb = 0x400000FF},
        {.text = "hsl(0.5turn 100% 25%)", .argb = 0xFF008080},
        {.text = "hwb(0 0% 0%)", .argb = 0xFFFF0000},
        {.text = "hwb(90 60% 60%)", .argb = 0xFF808080},  // whiteness + blackness past 1: grey
        {.text = "lab(100 0 0)", .argb = 0xFFFFFFFF},
        {.text = "lab(0% 0 0)", .argb = 0xFF000000},
        {.text = "lch(54.2917 106.8390 40.8526)", .argb = 0xFFFF0000},
        {.text = "oklab(0.627955 0.224863 0.125846)", .argb = 0xFFFF0000},
        {.text = "oklch(45.2% 0.313214 264.052 / 40%)", .argb = 0x660000FF},
        {.text = "color(srgb 1 0.5 0)", .argb = 0xFFFF8000},
        {.text = "color(srgb-linear 1 0.214041 0)", .argb = 0xFFFF8000},
        {.text = "color(display-p3 1 1 1 / 0.5)", .argb = 0x80FFFFFF},
        {.text = "color(xyz-d65 0.412391 0.212639 0.019331)", .argb = 0xFFFF0000},
        {.text = "color(rec2020 0 0 0)", .argb = 0xFF000000},
        {.text = "/* a comment */ Blue ", .argb = 0xFF0000FF},
    };
    for (const ColorCase& c : cases) {
        // A fresh list for each case, so a notice from one text cannot pass for the next text's.
        std::vector<std::string> notices;
        ExpectNear(CssColorReader::Read(c.text, notices), c.argb, c.text);
        EXPECT_TRUE(notices.empty()) << c.text;
    }
}

// Outside sRGB: brought in with a notice naming the place and the result;
// past the lightness range white or black.
TEST(CssColorReader, MapsColoursOutsideSrgbAndSaysSo)
{
    // This one list is shared by the display-p3 read and, after clearing, by the two reads beyond
    // the lightness range.
    std::vector<std::string> notices;
    // Pure display-p3 green lies outside sRGB. The reader must bring it in and add exactly one
    // notice, naming column 1, the color() function, and the chosen colour in Text()'s own
    // spelling.
    const uint32_t green = CssColorReader::Read("color(display-p3 0 1 0)", notices);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("column 1: the color() colour lies outside sRGB"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find(CssColorReader::Text(green)), std::string::npos) << notices[0];
    // Still a strong green: chroma is lowered, not the hue turned.
    EXPECT_GT(int((green >> 8) & 0xFF), 230);
    EXPECT_LT(int((green >> 16) & 0xFF), 120);
    EXPECT_LT(int(green & 0xFF), 120);

    // Cleared, although the two reads below check only their results.
    notices.clear();
    // Lightness 1.2 is past oklch's top, so the result is plain opaque white rather than a mapped
    // colour. Negative lab lightness gives black, and that black keeps its 0.5 alpha as 0x80.
    EXPECT_EQ(CssColorReader::Read("oklch(1.2 0.3 40)", notices), 0xFFFFFFFFu);
    EXPECT_EQ(CssColorReader::Read("lab(-5 80 80 / 0.5)", notices), 0x80000000u);
}

// Every text must throw ImportError; reaching ADD_FAILURE means it was read. Messages are matched
// as substrings. Columns count from 1 at the text's first character, and the empty text gives 0.
TEST(CssColorReader, RefusesWrongColoursWithThePlace)
{
    struct ErrorCase {
        const char* text;
        const char* message;
        int column;
    };
    // A worked column: in "rgb(1 2 3 4 5 6)" the fifth value '5' stands at column 13. A fourth
    // value is taken as alpha, so the fifth is the first one too many.
    const ErrorCase cases[] = {
        {.text = "", .message = "no colour given", .column = 0},
        {.text = "#12345", .message = "a hex colour has 3, 4, 6 or 8 hex digits", .column = 1},
        {.text = "#ggg", .message = "a hex colour has 3, 4, 6 or 8 hex digits", .column = 1},
        {.text = "rgb(1, 2 3)", .message = "expected ',' or ')' in rgb()", .column = 10},
        {.text = "rgb(1 2, 3)", .message = "separates its values with spaces or commas, not both", .column = 8},
        {.text = "rgb(1, 2%, 3)", .message = "rgb() with commas takes numbers only or percentages only", .column = 8},
        {.text = "rgb(1, none, 3)", .message = "'none' is not taken by rgb() with commas", .column = 8},
        {.text = "hsl(1 2 3 4)", .message = "hsl() takes 3 values and an alpha, got 4", .column = 1},
        {.text = "hsl(10, 20, 30%)", .message = "takes saturation and lightness in percent", .column = 9},
        {.text = "hwb(1, 2%, 3%)", .message = "hwb() separates its values with spaces", .column = 8},
        {.text = "lab(1, 2, 3)", .message = "lab() separates its values with spaces, not commas", .column = 1},
        {.text = "lch(50 30 40%)", .message = "the hue of lch() is a number or an angle", .column = 11},
        {.text = "color(foo 1 2 3)", .message = "expected a colour space of color()", .column = 7},
        {.text = "rgb(1 2 3", .message = "expected ',' or ')' in rgb()", .column = 10},
        {.text = "rgb(1 2 3 4 5 6)", .message = "too many values in rgb()", .column = 13},
        {.text = "rgb(1 2 3 / 1 2)", .message = "expected ')' after the alpha of rgb()", .column = 15},
        {.text = "currentcolor", .message = "currentcolor is the colour of a page's text", .column = 1},
        {.text = "rgb(from red r g b)", .message = "relative colours", .column = 5},
        {.text = "rgb(calc(1) 2 3)", .message = "calc() is not read in colours", .column = 5},
        {.text = "bluish", .message = "expected a CSS colour", .column = 1},
        {.text = "red blue", .message = "expected the end after the colour", .column = 5},
        {.text = "rgb(1e999 0 0)", .message = "the number 1e999 is out of range", .column = 5},
    };
    for (const ErrorCase& c : cases) {
        std::vector<std::string> notices;
        try {
            CssColorReader::Read(c.text, notices);
            ADD_FAILURE() << c.text << " was read";
        } catch (const ImportError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
            EXPECT_EQ(e.Column(), c.column) << c.text << ": " << e.what();
            EXPECT_EQ(e.Line(), 0) << c.text;
        }
    }
}

// Text() drops alpha when it is 0xFF and otherwise appends it as the last pair. So 0x80FF8000
// becomes #ff800080, and fully transparent black keeps all eight digits.
TEST(CssColorReader, WritesSixDigitsWhenOpaqueAndEightOtherwise)
{
    EXPECT_EQ(CssColorReader::Text(0xFFFF8000), "#ff8000");
    EXPECT_EQ(CssColorReader::Text(0x80FF8000), "#ff800080");
    EXPECT_EQ(CssColorReader::Text(0x00000000), "#00000000");
}
