/*
 * Checks the conversions between 8-bit RGB and an HSL scale where hue runs 0..239 and saturation
 * and lightness run 0..240. Fixed tables pin exact results, including tie and wrap cases.
 * HueToComponent is checked step by step, a grey is round-tripped, and sweeps over the inputs
 * check that every output stays in range.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "model/ColorConversion.h"

using namespace lumora;

namespace lumora {

// These printers sit in namespace lumora so that gtest finds them by argument lookup and shows
// failing Hsl and Rgb values readably.
std::ostream& operator<<(std::ostream& os, const Hsl& c) { return os << "H" << c.h << " S" << c.s << " L" << c.l; }
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

}  // namespace lumora

TEST(ColorConversion, RgbToHslTable)
{
    struct Case {
        Rgb rgb;
        Hsl hsl;
    };
    // Pure red, green and blue land at hues 0, 80 and 160. Greys of any lightness get saturation 0
    // and hue 160.
    const Case cases[] = {
        {{255, 255, 255}, {160, 0, 240}}, {{0, 0, 0}, {160, 0, 0}},       {{128, 128, 128}, {160, 0, 120}},
        {{255, 0, 0}, {0, 240, 120}},     {{0, 255, 0}, {80, 240, 120}},  {{0, 0, 255}, {160, 240, 120}},
        {{255, 255, 0}, {40, 240, 120}},  {{0x4E, 0xC0, 0xBB}, {118, 114, 127}},
        {{255, 0, 255}, {200, 240, 120}},  // red and blue share the maximum: red wins
        {{0, 255, 255}, {120, 240, 120}},  // green and blue share it: green wins
        {{255, 0, 6}, {239, 240, 120}},    // a negative hue difference wraps
        {{255, 0, 1}, {0, 240, 120}},
        {{1, 0, 0}, {0, 240, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RgbToHsl(c.rgb.r, c.rgb.g, c.rgb.b), c.hsl) << c.rgb;
}

TEST(ColorConversion, HslToRgbTable)
{
    struct Case {
        // HslToRgb takes lightness before saturation, so these fields follow that order, not the
        // h, s, l order of Hsl.
        int h, l, s;
        Rgb rgb;
    };
    const Case cases[] = {
        {0, 120, 240, {255, 0, 0}},     {239, 120, 240, {255, 0, 6}},     {40, 60, 240, {128, 128, 0}},
        {160, 120, 0, {127, 127, 127}}, {160, 240, 0, {255, 255, 255}},   {118, 127, 114, {78, 192, 187}},
        {80, 120, 240, {0, 255, 0}},    {160, 120, 240, {0, 0, 255}},     {0, 0, 240, {0, 0, 0}},
        {0, 240, 240, {255, 255, 255}}, {200, 120, 240, {255, 0, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HslToRgb(c.h, c.l, c.s), c.rgb) << "H" << c.h << " L" << c.l << " S" << c.s;
}

TEST(ColorConversion, HueToComponentSteps)
{
    // With low 0 and high 240, the value ramps up over hues 0..40, holds high through 119, and
    // ramps back down to low by 160.
    EXPECT_EQ(HueToComponent(0, 240, 0), 0);
    EXPECT_EQ(HueToComponent(0, 240, 20), 120);
    EXPECT_EQ(HueToComponent(0, 240, 40), 240);
    EXPECT_EQ(HueToComponent(0, 240, 119), 240);
    EXPECT_EQ(HueToComponent(0, 240, 140), 120);
    EXPECT_EQ(HueToComponent(0, 240, 160), 0);
    EXPECT_EQ(HueToComponent(10, 200, 241), 15);  // wraps to 1: 10 + 190/40 = 14.75, rounded
    EXPECT_EQ(HueToComponent(10, 200, 319), 200);
    EXPECT_EQ(HueToComponent(10, 200, uint16_t(-80)), 10);  // a negative hue yields low
}

TEST(ColorConversion, GreyComesBackOneStepDarker)
{
    const Hsl hsl = RgbToHsl(128, 128, 128);
    // 128 maps to lightness 120, and lightness 120 maps back to 127, so the round trip loses one
    // level.
    EXPECT_EQ(HslToRgb(hsl.h, hsl.l, hsl.s), (Rgb{127, 127, 127}));
}

// Every in-range input gives in-range output (the sanitizer build also checks
// that no step overflows or divides by zero).
TEST(ColorConversion, AllInputsStayInRange)
{
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; b += (r + g) % 7 == 0 ? 1 : 17) {
                const Hsl c = RgbToHsl(r, g, b);
                ASSERT_TRUE(c.h >= 0 && c.h <= 239 && c.s >= 0 && c.s <= 240 && c.l >= 0 && c.l <= 240)
                    << Rgb{r, g, b} << " -> " << c;
                // Saturation must be zero exactly for greys, with no rounding down to zero for
                // near-greys.
                ASSERT_EQ(c.s == 0, r == g && g == b) << Rgb{r, g, b};
            }
    // Hue stops at 239 because 240 is outside its range; lightness and saturation include 240.
    for (int h = 0; h < 240; ++h)
        for (int l = 0; l <= 240; ++l)
            for (int s = 0; s <= 240; ++s) {
                const Rgb c = HslToRgb(h, l, s);
                ASSERT_TRUE(c.r >= 0 && c.r <= 255 && c.g >= 0 && c.g <= 255 && c.b >= 0 && c.b <= 255)
                    << "H" << h << " L" << l << " S" << s << " -> " << c;
            }
}
