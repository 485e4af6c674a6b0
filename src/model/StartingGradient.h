#pragma once

#include <vector>

#include "GradientPoint.h"

namespace lumora {

// The two colour points a new project starts with: opaque white at 0 (focused
// and selected) and 0xFF4EC0BB at 100.
class StartingGradient {
public:
    static std::vector<GradientPoint> Points();
};

}  // namespace lumora
