#pragma once

// Gradient library (src/gradlib/, lumora_gradlib): no Qt.

namespace lumora {

class CVantelData;

// Puts a library gradient into a project.
class GradientTransfer {
public:
    // target takes source's points and segment curves and keeps its own
    // type, shape, geometry, size and interpolation method. reversed
    // mirrors them end for end. The first point is focused and selected,
    // as in a new project.
    static void Apply(CVantelData& target, const CVantelData& source, bool reversed);
};

}  // namespace lumora
