#pragma once

#include <cstdint>

namespace lumora {

// Flag bits of GradientPoint::flags.
inline constexpr uint32_t GPF_FOCUSED = 1;
inline constexpr uint32_t GPF_SELECTED = 2;

// One colour point: a place along the gradient in percent and an ARGB colour.
struct GradientPoint {
    float position = 0.0f;
    uint32_t color = 0;  // alpha 24..31, red 16..23, green 8..15, blue 0..7
    uint32_t flags = 0;
};

static_assert(sizeof(GradientPoint) == 12);

}  // namespace lumora
