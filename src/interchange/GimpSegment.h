#pragma once

// Interchange library (src/interchange/, lumora_interchange): no Qt.

#include <array>

namespace lumora {

// One segment of a GIMP gradient as the file holds it: positions 0..1 and
// colours as red, green, blue, alpha in 0..1.
struct GimpSegment {
    enum Blending { Linear = 0, Curved = 1, Sine = 2, SphereIncreasing = 3, SphereDecreasing = 4, Step = 5 };
    enum Coloring { Rgb = 0, HsvCounterClockwise = 1, HsvClockwise = 2 };
    using Color = std::array<double, 4>;

    double left = 0.0;
    double middle = 0.5;
    double right = 1.0;
    Color leftColor{};
    Color rightColor{};
    int blending = Linear;
    int coloring = Rgb;

    // The colour at x (0..1 of the whole gradient, within the segment) by the
    // format's formulas: the blending curve's factor through the midpoint,
    // then the colouring (the hue the short or long way as it says).
    Color At(double x) const;
};

}  // namespace lumora
