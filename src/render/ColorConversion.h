#pragma once

#include <cstdint>

namespace lumora {

// Hue 0..239 (0 red, 40 yellow, 80 green, 120 cyan, 160 blue, 200 magenta),
// saturation and lightness 0..240.
struct Hsl {
    int h;
    int s;
    int l;
};

// Red, green and blue 0..255.
struct Rgb {
    int r;
    int g;
    int b;
};

inline bool operator==(const Hsl& a, const Hsl& b) { return a.h == b.h && a.s == b.s && a.l == b.l; }
inline bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Integer conversions between the two forms; inputs must lie in the ranges
// above and are not clamped. A grey has hue 160 and saturation 0.
Hsl RgbToHsl(int r, int g, int b);
// Lightness comes before saturation.
Rgb HslToRgb(int h, int l, int s);
// One channel on the 0..240 scale for hue t between the levels low and high;
// t is taken as an unsigned 16-bit number, so a negative hue wraps far
// above 240 and yields low.
int HueToComponent(int low, int high, uint16_t t);

}  // namespace lumora
