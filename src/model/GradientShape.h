#pragma once

#include <cstdint>

namespace lumora {

// The shape drawn for the Radial type: its own ellipse, or one of the shapes
// that share its centre and box. The numbers are those of the project file.
enum class GradientShape : uint32_t {
    OfType = 0,  // the type's own shape
    Conic = 1,
    Diamond = 2,
    Square = 3,
    Spiral = 4,
    Freeform = 5,  // each point at its own place, blended by inverse distance
};

inline constexpr uint32_t kGradientShapeCount = 6;

// The shape of a stored number, or OfType for one this build does not know
// (an older reader's view: the radial type).
inline GradientShape GradientShapeFromValue(uint32_t value)
{
    return value < kGradientShapeCount ? GradientShape(value) : GradientShape::OfType;
}

// How the gradient continues past the shape's edge.
enum class Spread : uint32_t {
    Default = 0,  // the shape's own: Pad, or Repeat for the conic and spiral
    Pad = 1,
    Repeat = 2,
    Reflect = 3,
};

inline constexpr uint32_t kSpreadCount = 4;

inline Spread SpreadFromValue(uint32_t value)
{
    return value < kSpreadCount ? Spread(value) : Spread::Default;
}

}  // namespace lumora
