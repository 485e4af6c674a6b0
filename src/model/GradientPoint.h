#pragma once

#include <cstdint>

#include "Geometry.h"

namespace lumora {

// Flag bits of GradientPoint::flags.
inline constexpr uint32_t GPF_FOCUSED = 1;
inline constexpr uint32_t GPF_SELECTED = 2;

// One colour point: a place along the gradient in percent and an ARGB colour.
struct GradientPoint {
    GradientPoint() = default;
    constexpr GradientPoint(float position, uint32_t color, uint32_t flags = 0, PointF place = {})
        : position(position), color(color), flags(flags), place(place)
    {
    }

    float position = 0.0f;
    uint32_t color = 0;  // alpha 24..31, red 16..23, green 8..15, blue 0..7
    uint32_t flags = 0;
    // Where the freeform shape puts the point, in centred image coordinates;
    // unset until placed (CVantelData::FreeformPlaces then chooses one).
    PointF place;
};

}  // namespace lumora
