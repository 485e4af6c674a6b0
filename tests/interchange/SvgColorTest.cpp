// The colours of stop-color: every syntax SVG renderers read, and what is
// not a colour.
#include <string>

#include <gtest/gtest.h>

#include "interchange/ImportError.h"
#include "interchange/SvgColor.h"

using namespace lumora;

TEST(SvgColor, ReadsEverySyntax)
{
    struct Case {
        const char* text;
        uint32_t argb;
    };
    // Names ignore case and the spaces around them. Alpha is rounded from 255 times its value: 0.5
    // gives 0x80, 25% gives 0x40 and 0.2 gives 0x33. Out-of-range channels are clamped, so 300
    // becomes 255 and −5 becomes 0, while 12.6 rounds to 13. 0.5turn is 180°, which is cyan, and
    // −120deg wraps to 240°, which is blue. An icc-color after a hex colour leaves the hex colour
    // as the result.
    const Case cases[] = {
        {.text = "red", .argb = 0xFFFF0000u},
        {.text = " DarkOliveGreen ", .argb = 0xFF556B2Fu},
        {.text = "rebeccapurple", .argb = 0xFF663399u},
        {.text = "transparent", .argb = 0x00000000u},
        {.text = "#abc", .argb = 0xFFAABBCCu},
        {.text = "#abc8", .argb = 0x88AABBCCu},
        {.text = "#A1B2C3", .argb = 0xFFA1B2C3u},
        {.text = "#a1b2c380", .argb = 0x80A1B2C3u},
        {.text = "rgb(255, 128, 0)", .argb = 0xFFFF8000u},
        {.text = "rgb(100%, 50%, 0%)", .argb = 0xFFFF8000u},
        {.text = "RGBA(10,20,30,0.5)", .argb = 0x800A141Eu},
        {.text = "rgb(10 20 30 / 25%)", .argb = 0x400A141Eu},
        {.text = "rgb(300, -5, 12.6)", .argb = 0xFFFF000Du},
        {.text = "hsl(120, 100%, 25%)", .argb = 0xFF008000u},
        {.text = "hsla(240, 100%, 50%, 0.2)", .argb = 0x330000FFu},
        {.text = "hsl(0.5turn 100% 50%)", .argb = 0xFF00FFFFu},
        {.text = "hsl(-120deg, 100%, 50%)", .argb = 0xFF0000FFu},
        {.text = "#ff0000 icc-color(acmecmyk, 0.11, 0.48, 0.83, 0.00)", .argb = 0xFFFF0000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<uint32_t> color = SvgColor::Parse(c.text);
        ASSERT_TRUE(color.has_value());
        EXPECT_EQ(*color, c.argb);
    }
    // currentColor is not read as a colour: Parse returns an empty optional for it and throws
    // nothing.
    EXPECT_FALSE(SvgColor::Parse("currentColor").has_value()) << "left to the color property";
}

TEST(SvgColor, WhatIsNotAColourIsNamedWithItsColumn)
{
    struct Case {
        const char* text;
        std::string message;
    };
    // Columns are 1-based. A name or a whole hex colour is placed at its first character, and a
    // bad value inside a function is placed at that value. A missing ")" is placed one past the
    // last character, column 12 of an 11-character text.
    const Case cases[] = {
        {.text = "", .message = "column 1: a colour is missing"},
        {.text = "  blurple", .message = "column 3: \"blurple\" is not a colour"},
        {.text = "#12345", .message = "column 1: a hex colour has 3, 4, 6 or 8 digits"},
        {.text = "#0123456789abcdef", .message = "column 1: a hex colour has 3, 4, 6 or 8 digits"},
        {.text = "#12g", .message = "column 1: \"12g\" is not a hex colour"},
        {.text = "rgb(1, 2)", .message = "column 5: rgb() takes 3 or 4 values, not 2"},
        {.text = "rgb(1, x, 3)", .message = "column 8: \"x\" is not a number"},
        {.text = "rgb(1, 2, 3", .message = "column 12: \")\" is missing"},
        {.text = "lab(50 20 30)", .message = "column 1: unknown colour function \"lab\""},
        {.text = "hsl(3foo, 10%, 10%)", .message = "column 5: unknown angle unit \"foo\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Parse must throw here. A normal return is recorded as a failure.
        try {
            SvgColor::Parse(c.text);
            ADD_FAILURE() << "read";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.Located(), c.message);
        }
    }
}
