#pragma once

#include <cstdint>

namespace lumora {

// How the colour between two stops is mixed. Standard mixes gamma-encoded
// sRGB with straight alpha; the others mix premultiplied by alpha in their
// space, as CSS gradients do, and clamp each channel back into sRGB.
enum class Interpolation : uint8_t {
    Standard = 0,
    Linear = 1,  // linear-light sRGB
    Oklab = 2,
    OkLCh = 3,   // the shorter hue arc
};

inline constexpr int kInterpolationCount = 4;

// The method of a stored number, or Standard for one this build does not know.
inline Interpolation InterpolationFromValue(uint32_t value)
{
    return value < uint32_t(kInterpolationCount) ? Interpolation(value) : Interpolation::Standard;
}

}  // namespace lumora
