/*
 * Tests GradientTransfer::Apply, which gives a target gradient the points and segment shapes of a
 * source, optionally reversed. The target keeps its size, type, centre and interpolation. Stops
 * flattens a gradient into position order, pairing each stop with the shape of the segment after
 * it, so whole results compare in one EXPECT_EQ.
 */
#include <vector>

#include <gtest/gtest.h>

#include "gradlib/GradientTransfer.h"
#include "model/CVantelData.h"

using namespace lumora;

namespace {

// A hard edge at 50 (two points there), an eased segment from 0 and a
// point list out of position order.
CVantelData HardEdge()
{
    CVantelData data;
    // The points are stored out of position order, with two at 50. The sorted forward listing puts
    // the green, stored earlier, before the yellow.
    data.m_points = {{100.0f, 0xFF0000FF, 0}, {50.0f, 0xFF00FF00, 0}, {0.0f, 0xFFFF0000, 0}, {50.0f, 0xFFFFFF00, 0}};
    // In sorted order these are: ease-out from 0 to the green, a step across the zero-width gap at
    // 50, and linear from the yellow to 100.
    data.SetSortedSegments({{0.2f, SegmentCurve::EaseOut}, {0.5f, SegmentCurve::Step}, {0.7f, SegmentCurve::Linear}});
    return data;
}

struct Stop {
    float position;
    uint32_t color;
    SegmentShape next;  // the segment to the next stop
    bool operator==(const Stop&) const = default;
};

std::vector<Stop> Stops(const CVantelData& data)
{
    std::vector<Stop> stops;
    const std::vector<SegmentShape> segments = data.SortedSegments();
    const std::vector<size_t> order = data.SortedOrder();
    for (size_t k = 0; k < order.size(); ++k)
        stops.push_back({data.m_points[order[k]].position, data.m_points[order[k]].color,
                         k < segments.size() ? segments[k] : SegmentShape{}});
    return stops;
}

CVantelData Target()
{
    CVantelData target;
    target.m_width = 640;
    target.m_height = 120;
    target.m_type = Radial;
    target.m_center = {10.0f, -5.0f};
    target.m_interpolation = Interpolation::OkLCh;
    // Two selected points and a curved segment, so any leftover from the target's old points would
    // show after a transfer.
    target.m_points = {{0.0f, 0xFFFFFFFF, GPF_SELECTED}, {30.0f, 0xFF000000, GPF_SELECTED}, {100.0f, 0xFF000000, 0}};
    target.SetSegment(1, {0.9f, SegmentCurve::Curved});
    return target;
}

}  // namespace

TEST(GradientTransfer, TakesPointsAndCurvesAndKeepsEverythingElse)
{
    CVantelData target = Target();
    GradientTransfer::Apply(target, HardEdge(), false);
    const std::vector<Stop> expected = {{0.0f, 0xFFFF0000, {0.2f, SegmentCurve::EaseOut}},
                                        {50.0f, 0xFF00FF00, {0.5f, SegmentCurve::Step}},
                                        {50.0f, 0xFFFFFF00, {0.7f, SegmentCurve::Linear}},
                                        {100.0f, 0xFF0000FF, {}}};
    EXPECT_EQ(Stops(target), expected);
    const CVantelData before = Target();
    EXPECT_EQ(target.m_width, before.m_width);
    EXPECT_EQ(target.m_height, before.m_height);
    EXPECT_EQ(target.m_type, before.m_type);
    EXPECT_EQ(target.m_center.x, before.m_center.x);
    EXPECT_EQ(target.m_interpolation, before.m_interpolation);
    EXPECT_EQ(target.m_points.front().flags, GPF_FOCUSED | GPF_SELECTED);
    for (size_t i = 1; i < target.m_points.size(); ++i)
        EXPECT_EQ(target.m_points[i].flags, 0u) << "no selection is taken from the old points";
}

TEST(GradientTransfer, ReversedMirrorsPositionsCurvesAndTheOrderAtAHardEdge)
{
    CVantelData target = Target();
    GradientTransfer::Apply(target, HardEdge(), true);
    // Reversing maps position p to 100 - p and midpoint m to 1 - m. The linear 0.7 becomes 0.3,
    // the ease-out 0.2 becomes an ease-in at 0.8, and the yellow now comes before the green at the
    // hard edge.
    const std::vector<Stop> expected = {{0.0f, 0xFF0000FF, {0.3f, SegmentCurve::Linear}},
                                        {50.0f, 0xFFFFFF00, {0.5f, SegmentCurve::Step}},
                                        {50.0f, 0xFF00FF00, {0.8f, SegmentCurve::EaseIn}},
                                        {100.0f, 0xFFFF0000, {}}};
    EXPECT_EQ(Stops(target), expected);
}
