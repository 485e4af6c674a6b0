#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/Interpolation.h"
#include "model/SegmentShape.h"

namespace lumora {

// A method's gradient as stops that straight sRGB interpolation draws within
// a level: between two stops of the model, knots on the method's curve close
// enough that the straight line between neighbours stays near it. The
// renderer draws these knots with its Standard ramp, and SVG, which knows no
// other spaces, gets them as its stops.
class RampKnots {
public:
    // The largest distance, in levels, between the exact colour and the
    // straight line between two knots (whose colours are whole levels), the
    // knots included. Below 1, a rounded pixel lies within one level of the
    // rounded exact colour.
    static constexpr double kTolerance = 0.85;
    // Where alpha changes between two knots, the largest distance, in levels,
    // between mixing them straight and mixing them premultiplied: renderers
    // of SVG do either.
    static constexpr double kPremultipliedTolerance = 0.5;
    // Knots are never closer than this in t, a float step near t = 1. A
    // curve that turns faster (a colour next to an almost transparent stop)
    // is followed no closer.
    static constexpr double kMinSpacing = 1.0 / (1 << 24);

    // positions[i] with colors[i] as BuildStops gives them. Standard leaves
    // them as they are; another method puts them in ascending order of
    // position (list order for equal ones) and adds the knots between. Each
    // thread keeps the result for the last stops it was given.
    static void Expand(Interpolation method, std::vector<float>& positions, std::vector<uint32_t>& colors);
    // The same without the per-thread memo of the last stops: always works
    // them out (for measuring that work).
    static void ExpandAfresh(Interpolation method, std::vector<float>& positions, std::vector<uint32_t>& colors);

    // Stops with their segments, segments[i] running from stop i to the next
    // in drawing order (as BuildStops gives them). Straight: for drawing
    // with straight sRGB mixing, as Expand (a straight Standard segment stays
    // as it is). InMethodSpace: for a renderer that mixes the method's own
    // way between stops (CSS): only shaped segments get knots. Either way a
    // Step segment becomes two stops at its midpoint.
    enum class Drawing { Straight, InMethodSpace };
    static void Expand(Interpolation method, const std::vector<SegmentShape>& segments, Drawing drawing,
                       std::vector<float>& positions, std::vector<uint32_t>& colors);

    // Any colour curve: levels 0..255, straight alpha (0 blue, 1 green, 2 red,
    // 3 alpha) at each fraction 0..1 of the way.
    using Curve = std::function<std::array<double, 4>(double)>;
    // The knots from p0 to p1 (within 0..1, as the renderer's stops: knots
    // come no closer than kMinSpacing, a float step near 1) that straight
    // sRGB mixing draws within a level of the curve, appended: first p0's,
    // last p1's with the curve's colour rounded. p1 not above p0: p0's knot
    // only.
    static void Follow(const Curve& curve, float p0, float p1, std::vector<float>& positions,
                       std::vector<uint32_t>& colors);
};

}  // namespace lumora
