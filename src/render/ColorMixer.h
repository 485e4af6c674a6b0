#pragma once

#include <array>
#include <cstdint>

#include "model/Interpolation.h"

namespace lumora {

// The colours between two ARGB stops under one interpolation method, in
// double precision. Both stops are converted into the method's space once;
// At(u) mixes them premultiplied by alpha (straight for Standard), converts
// back and clamps each channel to sRGB.
class ColorMixer {
public:
    // Channel levels 0..255, unrounded: 0 blue, 1 green, 2 red, 3 alpha.
    using Levels = std::array<double, 4>;

    ColorMixer(uint32_t from, uint32_t to, Interpolation method);
    // Mixing premultiplied by alpha in every method, Standard's sRGB too (as
    // CSS gradients mix).
    static ColorMixer Premultiplied(uint32_t from, uint32_t to, Interpolation method);

    // The colour a fraction u (0..1) of the way from `from` to `to`. Where the
    // mixed alpha is 0 at an end the colour is the limit from inside, the
    // other stop's colour: it cannot be seen, and the ramp stays continuous.
    Levels At(double u) const;

    // The stop's coordinates in the method's space and its alpha in 0..1.
    // Oklab: L, a, b. OkLCh: L, C, h in degrees, h NaN when powerless (no
    // chroma). Linear: linear-light red, green, blue. Standard: sRGB 0..1.
    using Coords = std::array<double, 4>;
    static Coords ToSpace(uint32_t color, Interpolation method);
    // The colour of At(u) in the method's space, before it is converted
    // back and clamped; an OkLCh hue may lie beyond 0..360.
    Coords CoordsAt(double u) const;
    // Coordinates of the method's space back to sRGB levels, each channel
    // clamped to 0..255; the alpha is taken as given (0..1).
    static Levels FromSpace(const Coords& coords, Interpolation method);

private:
    Interpolation m_method;
    bool m_premultiplied;
    Coords m_from;
    Coords m_to;
};

}  // namespace lumora
