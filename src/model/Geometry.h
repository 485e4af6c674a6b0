#pragma once

#include <cfloat>

namespace lumora {

// Geometry that the user never placed holds this value.
inline constexpr float UNSET_COORD = -FLT_MAX;

struct PointF {
    float x = UNSET_COORD;
    float y = UNSET_COORD;
};

struct RectF {
    float x = UNSET_COORD;
    float y = UNSET_COORD;
    float width = UNSET_COORD;
    float height = UNSET_COORD;
};

inline bool IsUnset(float v) { return v == UNSET_COORD; }

}  // namespace lumora
