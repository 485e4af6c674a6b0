/*
 * Integer conversions between 8-bit RGB and an HSL form whose saturation and lightness run 0..240
 * and hue 0..239. RgbToHsl takes lightness from the sum of the largest and smallest channels,
 * saturation from their spread, and hue from each channel's distance below the largest. HslToRgb
 * derives two levels, m1 and m2, and reads each channel from them through HueToComponent at hue
 * offsets of +80, 0 and −80.
 */
#include "ColorConversion.h"

#include <algorithm>

namespace lumora {

Hsl RgbToHsl(int r, int g, int b)
{
    const int cmax = std::max({r, g, b});
    const int cmin = std::min({r, g, b});
    const int sum = cmax + cmin;
    // This is sum * 240 / 510 rounded to nearest; pure red gives a sum of 255 and l = 61455 / 510
    // = 120.
    const int l = (sum * 240 + 255) / 510;
    if (cmax == cmin)
        return {160, 0, l};

    const int d = cmax - cmin;
    int s;
    if (l <= 120) {
        s = (d * 240 + sum / 2) / sum;
    } else {
        const int t = 510 - sum;
        s = (d * 240 + t / 2) / t;
    }
    // Each channel's distance below cmax is scaled to 0..40, one sixth of the hue circle; for pure
    // red, gd = bd = 40, so h = bd − gd = 0.
    const int rd = ((cmax - r) * 40 + d / 2) / d;
    const int gd = ((cmax - g) * 40 + d / 2) / d;
    const int bd = ((cmax - b) * 40 + d / 2) / d;
    int h;
    if (r == cmax)
        h = bd - gd;
    else if (g == cmax)
        h = 80 + rd - bd;
    else
        h = 160 + gd - rd;
    if (h < 0)
        h += 240;
    // Only values above 240 wrap, so a hue of exactly 240 is returned as is.
    if (h > 240)
        h -= 240;
    return {h, s, l};
}

int HueToComponent(int low, int high, uint16_t t)
{
    if (t > 240)
        t = uint16_t(t - 240);
    if (t < 40)
        return low + ((high - low) * t + 20) / 40;
    if (t < 120)
        return high;
    if (t < 160)
        return low + ((high - low) * (160 - t) + 20) / 40;
    return low;
}

Rgb HslToRgb(int h, int l, int s)
{
    if (s == 0) {
        const int grey = (l * 255) / 240;
        return {grey, grey, grey};
    }
    const int m2 = l <= 120 ? (l * (s + 240) + 120) / 240 : l + s - (l * s + 120) / 240;
    const int m1 = 2 * l - m2;
    // The component on the 0..240 scale is rescaled to 0..255, with +120 rounding the division to
    // nearest.
    auto channel = [&](int hue) { return (HueToComponent(m1, m2, uint16_t(hue)) * 255 + 120) / 240; };
    return {channel(h + 80), channel(h), channel(h - 80)};
}

}  // namespace lumora
