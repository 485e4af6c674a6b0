/*
 * Checks the integer RGB/HSL conversions on a hue scale of 0..239 and saturation and lightness
 * scales of 0..240. The tests cover fixed tables in both directions, the HueToComponent step
 * function, a grey round trip that loses one level, and a sampled sweep of the whole input range.
 * The stream operators let gtest print Hsl and Rgb values in failure messages.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "render/ColorConversion.h"

using namespace lumora;

namespace lumora {

// Defined inside namespace lumora so that argument-dependent lookup finds them when gtest prints a
// failing value.
std::ostream& operator<<(std::ostream& os, const Hsl& c) { return os << "H" << c.h << " S" << c.s << " L" << c.l; }
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

}  // namespace lumora

// Greys get hue 160 and saturation 0. Ties for the largest channel resolve red over blue and green
// over blue, and a negative hue difference wraps, so (255,0,6) gives 239.
TEST(ColorConversion, RgbToHslTable)
{
    struct Case {
        Rgb rgb;
        Hsl hsl;
    };
    const Case cases[] = {
        {.rgb = {255, 255, 255}, .hsl = {.h = 160, .s = 0, .l = 240}},
        {.rgb = {0, 0, 0}, .hsl = {.h = 160, .s = 0, .l = 0}},
        {.rgb = {128, 128, 128}, .hsl = {.h = 160, .s = 0, .l = 120}},
        {.rgb = {255, 0, 0}, .hsl = {.h = 0, .s = 240, .l = 120}},
        {.rgb = {0, 255, 0}, .hsl = {.h = 80, .s = 240, .l = 120}},
        {.rgb = {0, 0, 255}, .hsl = {.h = 160, .s = 240, .l = 120}},
        {.rgb = {255, 255, 0}, .hsl = {.h = 40, .s = 240, .l = 120}},
        {.rgb = {0x4E, 0xC0, 0xBB}, .hsl = {.h = 118, .s = 114, .l = 127}},
        {.rgb = {255, 0, 255}, .hsl = {.h = 200, .s = 240, .l = 120}},  // red and blue share the maximum: red wins
        {.rgb = {0, 255, 255}, .hsl = {.h = 120, .s = 240, .l = 120}},  // green and blue share it: green wins
        {.rgb = {255, 0, 6}, .hsl = {.h = 239, .s = 240, .l = 120}},  // a negative hue difference wraps
        {.rgb = {255, 0, 1}, .hsl = {.h = 0, .s = 240, .l = 120}},
        {.rgb = {1, 0, 0}, .hsl = {.h = 0, .s = 240, .l = 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RgbToHsl(c.rgb.r, c.rgb.g, c.rgb.b), c.hsl) << c.rgb;
}

TEST(ColorConversion, HslToRgbTable)
{
    // The fields are ordered h, l, s to match HslToRgb's parameters.
    struct Case {
        int h, l, s;
        Rgb rgb;
    };
    const Case cases[] = {
        {.h = 0, .l = 120, .s = 240, .rgb = {255, 0, 0}},
        {.h = 239, .l = 120, .s = 240, .rgb = {255, 0, 6}},
        {.h = 40, .l = 60, .s = 240, .rgb = {128, 128, 0}},
        {.h = 160, .l = 120, .s = 0, .rgb = {127, 127, 127}},
        {.h = 160, .l = 240, .s = 0, .rgb = {255, 255, 255}},
        {.h = 118, .l = 127, .s = 114, .rgb = {78, 192, 187}},
        {.h = 80, .l = 120, .s = 240, .rgb = {0, 255, 0}},
        {.h = 160, .l = 120, .s = 240, .rgb = {0, 0, 255}},
        {.h = 0, .l = 0, .s = 240, .rgb = {0, 0, 0}},
        {.h = 0, .l = 240, .s = 240, .rgb = {255, 255, 255}},
        {.h = 200, .l = 120, .s = 240, .rgb = {255, 0, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HslToRgb(c.h, c.l, c.s), c.rgb) << "H" << c.h << " L" << c.l << " S" << c.s;
}

TEST(ColorConversion, HueToComponentSteps)
{
    // Over a hue cycle of 240 the component rises from low to high over 0..40, stays high up to
    // 119, falls over 120..160 and is low after that; 20 and 140 give the midway value 120.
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
    // Grey 128 maps to lightness 120, which converts back to 127, one level darker.
    const Hsl hsl = RgbToHsl(128, 128, 128);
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
                // Saturation is zero exactly for greys.
                ASSERT_EQ(c.s == 0, r == g && g == b) << Rgb{r, g, b};
            }
    // Every hue, lightness and saturation in range is converted back and must land within 0..255.
    for (int h = 0; h < 240; ++h)
        for (int l = 0; l <= 240; ++l)
            for (int s = 0; s <= 240; ++s) {
                const Rgb c = HslToRgb(h, l, s);
                ASSERT_TRUE(c.r >= 0 && c.r <= 255 && c.g >= 0 && c.g <= 255 && c.b >= 0 && c.b <= 255)
                    << "H" << h << " L" << l << " S" << s << " -> " << c;
            }
}
