#pragma once

#include <cstdint>

#include "CssGradient.h"
#include "model/CVantelData.h"

namespace lumora {

// A CSS gradient as a project drawn at width x height: its function's
// shape and geometry, and points and segments that draw its colours
// within a level of CSS's. Throws ImportError for a repeating gradient
// that would need too many points.
class CssGradientModel {
public:
    static CVantelData Build(const CssGradient& gradient, int32_t width, int32_t height);

    // Points made at most: a repeating gradient of more periods is refused.
    static constexpr size_t kMaxPoints = 4096;
};

}  // namespace lumora
