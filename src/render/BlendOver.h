#pragma once

#include <cstdint>

namespace lumora {

// Rounded x / 255 for x in 0 .. 255 * 255.
inline uint32_t Div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// A straight-ARGB colour drawn over an opaque background, rounded to the
// nearest level; the result is opaque.
inline uint32_t BlendOver(uint32_t src, uint32_t bg)
{
    const uint32_t a = src >> 24;
    if (a == 255)
        return src;
    if (a == 0)
        return bg | 0xFF000000u;
    const uint32_t na = 255 - a;
    const uint32_t r = Div255(((src >> 16) & 0xFF) * a + ((bg >> 16) & 0xFF) * na);
    const uint32_t g = Div255(((src >> 8) & 0xFF) * a + ((bg >> 8) & 0xFF) * na);
    const uint32_t b = Div255((src & 0xFF) * a + (bg & 0xFF) * na);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace lumora
