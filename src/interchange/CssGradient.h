#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/Interpolation.h"

namespace lumora {

// A CSS gradient function as read, its lengths resolved at the element's size.
struct CssGradient {
    enum class Function { Linear, Radial, Conic };
    struct Stop {
        double position;  // a fraction of the gradient line, ray or turn
        uint32_t color;   // ARGB
        // A colour hint between this stop and the next, in the same unit.
        std::optional<double> hint;
    };

    Function function = Function::Linear;
    bool repeating = false;
    Interpolation method = Interpolation::Standard;
    // Linear: the direction in degrees, 0 up and clockwise. Conic: the
    // angle of the start, the same way.
    double angle = 180.0;
    // Radial and conic: the centre in pixels from the element's top-left
    // corner; radial: the ending shape's radii in pixels.
    double centerX = 0.0, centerY = 0.0;
    double radiusX = 0.0, radiusY = 0.0;
    // In ascending order of position.
    std::vector<Stop> stops;
};

}  // namespace lumora
