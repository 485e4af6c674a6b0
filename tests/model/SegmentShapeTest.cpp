/*
 * Checks SegmentShape's clamping, mirroring and default test, then how CVantelData keeps each
 * segment shape attached to its point while stops are built, points are sorted and erased, and a
 * new point is placed.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/CVantelData.h"

using namespace lumora;

TEST(SegmentShape, ClampedAndMirrored)
{
    // The position is held within 0.01 to 0.99 and a NaN becomes 0.5, while the second argument
    // picks the curve, with 99 ending up as Step.
    EXPECT_EQ(SegmentShape::Clamped(0.0f, 1), (SegmentShape{0.01f, SegmentCurve::Curved}));
    EXPECT_EQ(SegmentShape::Clamped(1.5f, 99), (SegmentShape{0.99f, SegmentCurve::Step}));
    EXPECT_EQ(SegmentShape::Clamped(std::nanf(""), 3), (SegmentShape{0.5f, SegmentCurve::EaseOut}));
    // Mirroring reflects the position about 0.5 (0.25 becomes 0.75) and swaps EaseIn with EaseOut,
    // while Smooth keeps its curve.
    EXPECT_EQ((SegmentShape{0.25f, SegmentCurve::EaseOut}).Mirrored(), (SegmentShape{0.75f, SegmentCurve::EaseIn}));
    EXPECT_EQ((SegmentShape{0.25f, SegmentCurve::EaseIn}).Mirrored(), (SegmentShape{0.75f, SegmentCurve::EaseOut}));
    EXPECT_EQ((SegmentShape{0.75f, SegmentCurve::Smooth}).Mirrored(), (SegmentShape{0.25f, SegmentCurve::Smooth}));
    EXPECT_TRUE(SegmentShape{}.IsDefault());
    EXPECT_FALSE((SegmentShape{0.5f, SegmentCurve::Step}).IsDefault());
}

// Every curve but Curved mirrors exactly: f'(x) = 1 - f(1 - x).
TEST(SegmentShape, MirroredCurvesDrawTheSegmentBackwards)
{
    for (int curve = 0; curve < kSegmentCurveCount; ++curve) {
        if (SegmentCurve(curve) == SegmentCurve::Curved)
            continue;
        const SegmentShape shape{0.25f, SegmentCurve(curve)};
        const SegmentShape mirrored = shape.Mirrored();
        // Both ends 0 and 1 are sampled, so the mirrored curve must also map its endpoints onto
        // each other, and the 1e-12 tolerance leaves room for rounding only.
        for (double x : {0.0, 0.1, 0.3, 0.5, 0.6, 0.9, 1.0}) {
            EXPECT_NEAR(mirrored.Mix(x), 1.0 - shape.Mix(1.0 - x), 1e-12) << curve << " at " << x;
        }
    }
}

TEST(SegmentShape, BuildStopsGivesEachStopItsSegment)
{
    CVantelData d;
    // List order 60, 20, 90: position order 20, 60, 90.
    d.m_points = {{60.0f, 2, 0}, {20.0f, 1, 0}, {90.0f, 3, 0}};
    d.m_segments = {{0.3f, SegmentCurve::Smooth}, {0.7f, SegmentCurve::EaseIn}, {0.4f, SegmentCurve::Step}};
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    std::vector<SegmentShape> segments;
    // Three points plus the stops added at 0 and 1 give five. Positions are the point values over
    // 100 in list order (60 gives 0.6), not sorted.
    ASSERT_EQ(d.BuildStops(positions, colors, segments), 5);
    // The stop added at 0 comes first, the one at 1 last, both straight; the
    // last point (90) draws no segment of its own.
    EXPECT_EQ(positions, (std::vector<float>{0.0f, 0.6f, 0.2f, 0.9f, 1.0f}));
    // The Step shape listed for 90 is not emitted, because 90 is last by position.
    EXPECT_EQ(segments, (std::vector<SegmentShape>{{}, {0.3f, SegmentCurve::Smooth}, {0.7f, SegmentCurve::EaseIn}, {}, {}}));
}

TEST(SegmentShape, SortAndEraseKeepSegmentsWithTheirPoints)
{
    CVantelData d;
    d.m_points = {{60.0f, 2, 0}, {20.0f, 1, 0}, {90.0f, 3, 0}, {40.0f, 4, 0}};
    d.m_segments = {{0.3f, SegmentCurve::Smooth}, {0.7f, SegmentCurve::EaseIn}};  // the rest default
    // Sorting gives 20, 40, 60, 90. Point 20 brings the EaseIn shape it held at list index 1, 40
    // brings none, and 60 brings Smooth from index 0.
    d.SortPointsWithSegments();
    ASSERT_EQ(d.m_points.size(), 4u);
    EXPECT_EQ(d.m_points[0].color, 1u);
    EXPECT_EQ(d.Segment(0), (SegmentShape{0.7f, SegmentCurve::EaseIn}));
    EXPECT_EQ(d.Segment(1), SegmentShape{});
    EXPECT_EQ(d.Segment(2), (SegmentShape{0.3f, SegmentCurve::Smooth}));
    // Removing 40 leaves 20, 60 and 90, so two gaps remain: 20 to 60 is EaseIn and 60 to 90 is
    // Smooth.
    d.ErasePointsIf([](const GradientPoint& p) { return p.color == 4u; });
    EXPECT_EQ(d.SortedSegments(), (std::vector<SegmentShape>{{0.7f, SegmentCurve::EaseIn}, {0.3f, SegmentCurve::Smooth}}));
    EXPECT_TRUE(d.HasShapedSegments());
    // Outside 20 to 90 a new point gets the default shape. Inside, it takes the curve of the gap
    // it splits, with the position reset to 0.5. At 60, exactly on a point, the following gap
    // (Smooth) is used.
    EXPECT_EQ(d.ShapeOfNewPointAt(10.0f), SegmentShape{});
    EXPECT_EQ(d.ShapeOfNewPointAt(30.0f), (SegmentShape{0.5f, SegmentCurve::EaseIn}));
    EXPECT_EQ(d.ShapeOfNewPointAt(60.0f), (SegmentShape{0.5f, SegmentCurve::Smooth}));
    EXPECT_EQ(d.ShapeOfNewPointAt(95.0f), SegmentShape{});
}
