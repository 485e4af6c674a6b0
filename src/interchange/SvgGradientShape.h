#pragma once

// Interchange library (src/interchange/, lumora_interchange): no Qt.

#include <cstdint>
#include <vector>

#include "SvgValues.h"
#include "model/CVantelData.h"

namespace lumora {

// An SVG gradient, its geometry mapped into the image, as a project of the
// image's size.
class SvgGradientShape {
public:
    struct Stop {
        double offset;   // 0..1, never below the one before
        uint32_t color;  // straight ARGB
    };
    enum class SpreadMethod { Pad, Reflect, Repeat };
    struct Gradient {
        std::vector<Stop> stops;  // at least one
        SpreadMethod spread = SpreadMethod::Pad;
        SvgAffine toImage;        // gradient space to image pixels, invertible
        int32_t width = 0;
        int32_t height = 0;
    };
    struct Point {
        double x, y;
    };

    // The linear gradient from p1 to p2 (gradient space).
    static CVantelData Linear(const Gradient& g, Point p1, Point p2);
    // Throws the ImportError Linear would throw, without its work.
    static void CheckLinear(const Gradient& g, Point p1, Point p2);
    // True when the map turns a circle into an ellipse with its axes along
    // the image's: the only ellipses a project holds.
    static bool KeepsEllipseUpright(const SvgAffine& toImage);
    // The radial gradient of the circle (centre, r > 0) with its focal point
    // inside or on it; toImage keeps ellipses upright.
    static CVantelData Radial(const Gradient& g, Point center, double r, Point focus);
    // The whole image in one colour.
    static CVantelData Solid(uint32_t color, int32_t width, int32_t height);
    // The most points a repeating or reflecting linear gradient unrolls
    // into across the image.
    static constexpr double kMaxPoints = 20000.0;

private:
    // A linear gradient's project without points, and where its brush line
    // starts and how far it runs in t of SVG's gradient vector (span 0: one
    // colour).
    struct Placement {
        CVantelData data;
        double start;
        double span;
    };
    static Placement PlaceLinear(const Gradient& g, Point p1, Point p2);
};

}  // namespace lumora
