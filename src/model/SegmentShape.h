#pragma once

#include <cstdint>

namespace lumora {

// How the mixing fraction runs across a segment (from one point to the next).
enum class SegmentCurve : uint8_t {
    Linear = 0,  // straight pieces meeting at the midpoint
    Curved = 1,  // a power curve through the midpoint (CSS's colour hint)
    Smooth = 2,  // a sine bend, slow at both ends
    EaseOut = 3, // a quarter circle: fast at the start
    EaseIn = 4,  // a quarter circle: fast at the end
    Step = 5,    // the first colour up to the midpoint, the second from it
};

inline constexpr int kSegmentCurveCount = 6;

// The midpoint and curve of one segment. The midpoint is the fraction of
// the segment where the mixing fraction reaches one half.
struct SegmentShape {
    static constexpr float kMinMidpoint = 0.01f;
    static constexpr float kMaxMidpoint = 0.99f;
    static constexpr float kDefaultMidpoint = 0.5f;

    float midpoint = kDefaultMidpoint;
    SegmentCurve curve = SegmentCurve::Linear;

    bool operator==(const SegmentShape&) const = default;
    // The straight mix of a segment as it always was.
    bool IsDefault() const { return *this == SegmentShape{}; }

    // A stored shape brought into range: the midpoint clamped (NaN is the
    // default), the curve number clamped to the last curve.
    static SegmentShape Clamped(float midpoint, uint32_t curve);
    // The shape of the same segment drawn from its end to its start: the
    // midpoint mirrored, Ease in and Ease out swapped. Linear, Smooth and
    // Step mirror exactly; Curved keeps its kind through the mirrored
    // midpoint (a power curve has no mirror image among power curves).
    SegmentShape Mirrored() const;
    // The mixing fraction at x (0..1) along the segment.
    double Mix(double x) const;
};

}  // namespace lumora
