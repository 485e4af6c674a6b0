/*
 * Brings stored segment shapes into range, mirrors them, and maps a position along a segment to
 * its mixing fraction.
 */
#include "SegmentShape.h"

#include <algorithm>
#include <cmath>

namespace lumora {

SegmentShape SegmentShape::Clamped(float midpoint, uint32_t curve)
{
    SegmentShape shape;
    if (!std::isnan(midpoint))
        shape.midpoint = std::clamp(midpoint, kMinMidpoint, kMaxMidpoint);
    // A curve number past the last, such as 9, becomes Step.
    shape.curve = SegmentCurve(std::min(curve, uint32_t(kSegmentCurveCount - 1)));
    return shape;
}

SegmentShape SegmentShape::Mirrored() const
{
    SegmentShape mirrored = *this;
    mirrored.midpoint = std::clamp(1.0f - midpoint, kMinMidpoint, kMaxMidpoint);
    if (curve == SegmentCurve::EaseOut)
        mirrored.curve = SegmentCurve::EaseIn;
    else if (curve == SegmentCurve::EaseIn)
        mirrored.curve = SegmentCurve::EaseOut;
    return mirrored;
}

double SegmentShape::Mix(double x) const
{
    constexpr double pi = 3.14159265358979323846;
    x = std::clamp(x, 0.0, 1.0);
    const double m = midpoint;
    // Straight pieces that reach 0.5 at the midpoint: m=0.25, x=0.5 gives 0.5+0.5*0.25/0.75 ≈
    // 0.667.
    const double l = x < m ? 0.5 * x / m : 0.5 + 0.5 * (x - m) / (1.0 - m);
    switch (curve) {
    case SegmentCurve::Linear: return l;
    // The exponent makes m map to 0.5: m=0.25 gives exponent 0.5, so x=0.25 gives 0.5.
    case SegmentCurve::Curved: return std::pow(x, std::log(0.5) / std::log(m));
    case SegmentCurve::Smooth: return (std::sin(-pi / 2.0 + pi * l) + 1.0) / 2.0;
    case SegmentCurve::EaseOut: return std::sqrt(std::max(0.0, 1.0 - (l - 1.0) * (l - 1.0)));
    case SegmentCurve::EaseIn: return 1.0 - std::sqrt(std::max(0.0, 1.0 - l * l));
    case SegmentCurve::Step: return x < m ? 0.0 : 1.0;
    }
    // Reached only for a curve value outside the enum.
    return l;
}

}  // namespace lumora
