#pragma once

#include <array>
#include <cstdint>

namespace lumora {

// The colour spaces of CSS Color 4 brought into sRGB: conversions to linear
// sRGB and the gamut mapping for sRGB output.
class CssColorSpace {
public:
    using Triple = std::array<double, 3>;

    // The predefined spaces of color(), and the CSS functions' own spaces.
    enum class Space { Srgb, SrgbLinear, DisplayP3, A98Rgb, ProPhotoRgb, Rec2020, XyzD50, XyzD65, Lab, Oklab };

    // Coordinates of a space (Lab's and Oklab's as a, b; a Lab's L 0..100)
    // as linear-light sRGB, unclamped.
    static Triple ToLinearSrgb(Space space, const Triple& coords);
    // Gamma-encoded sRGB 0..1 of linear-light sRGB, unclamped.
    static Triple Encode(const Triple& linear);
    // True when encoded sRGB lies in 0..1, or within half a level of it.
    static bool InGamut(const Triple& srgb);
    // Encoded sRGB brought into the gamut as CSS Color 4 maps colours for
    // sRGB output: chroma reduced in OkLCh until clipping moves the colour
    // less than a just noticeable difference.
    static Triple GamutMap(const Triple& srgb);
    // ARGB of encoded sRGB in 0..1 and alpha in 0..1, each rounded to a level.
    static uint32_t Pack(const Triple& srgb, double alpha);
    // sRGB 0..1 of a hue (degrees), saturation and lightness (0..1).
    static Triple Hsl(double hue, double saturation, double lightness);
    // sRGB 0..1 of a hue (degrees), whiteness and blackness (0..1).
    static Triple Hwb(double hue, double whiteness, double blackness);
};

}  // namespace lumora
