// The segments between the points: their place beside the points and their
// entry in the optional block of the project file.
#include "CVantelData.h"

#include <algorithm>
#include <numeric>

#include "CArchive.h"

// Decisions:
// - A segment belongs to the point at its start, so that it travels with
//   that point whatever the edit does to the list. The segment of the last
//   point in position order is kept for when that point moves inward again,
//   but it draws nothing and is not stored.
// - The file holds the segments in position order (the points of a file may
//   be in any order): a u32 count, one fewer than the points, then for each
//   an f32 midpoint and a u8 curve. A count that does not fit the points
//   leaves every segment at the default; values out of range are clamped.

namespace lumora {

namespace {

constexpr int64_t kCountSize = 4;
constexpr int64_t kSegmentSize = 5;

}  // namespace

SegmentShape CVantelData::Segment(size_t i) const
{
    return i < m_segments.size() ? m_segments[i] : SegmentShape{};
}

void CVantelData::SetSegment(size_t i, SegmentShape shape)
{
    if (i >= m_segments.size())
        m_segments.resize(i + 1);
    m_segments[i] = shape;
}

std::vector<size_t> CVantelData::SortedOrder() const
{
    std::vector<size_t> order(m_points.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return PositionLess(m_points[a], m_points[b]); });
    return order;
}

std::vector<SegmentShape> CVantelData::SortedSegments() const
{
    const std::vector<size_t> order = SortedOrder();
    std::vector<SegmentShape> segments;
    for (size_t k = 0; k + 1 < order.size(); ++k)
        segments.push_back(Segment(order[k]));
    return segments;
}

void CVantelData::SetSortedSegments(const std::vector<SegmentShape>& segments)
{
    const std::vector<size_t> order = SortedOrder();
    m_segments.assign(m_points.size(), SegmentShape{});
    for (size_t k = 0; k + 1 < order.size() && k < segments.size(); ++k)
        m_segments[order[k]] = segments[k];
}

bool CVantelData::HasShapedSegments() const
{
    const std::vector<SegmentShape> segments = SortedSegments();
    return std::any_of(segments.begin(), segments.end(), [](const SegmentShape& s) { return !s.IsDefault(); });
}

void CVantelData::MatchSegmentsToPoints()
{
    m_segments.resize(m_points.size());
}

void CVantelData::SortPointsWithSegments()
{
    MatchSegmentsToPoints();
    const std::vector<size_t> order = SortedOrder();
    std::vector<GradientPoint> points;
    std::vector<SegmentShape> segments;
    for (size_t i : order) {
        points.push_back(m_points[i]);
        segments.push_back(m_segments[i]);
    }
    m_points = std::move(points);
    m_segments = std::move(segments);
}

void CVantelData::InsertPoint(size_t index, const GradientPoint& point, SegmentShape shape)
{
    MatchSegmentsToPoints();
    index = std::min(index, m_points.size());
    m_points.insert(m_points.begin() + ptrdiff_t(index), point);
    m_segments.insert(m_segments.begin() + ptrdiff_t(index), shape);
}

std::vector<SegmentShape> CVantelData::ReversedSegments() const
{
    std::vector<SegmentShape> segments = SortedSegments();
    std::reverse(segments.begin(), segments.end());
    for (SegmentShape& s : segments)
        s = s.Mirrored();
    return segments;
}

SegmentShape CVantelData::ShapeOfNewPointAt(float position) const
{
    // A new point sorts after the points at its own position: it starts the
    // part of the segment from the last point at or before it.
    const std::vector<size_t> order = SortedOrder();
    const GradientPoint added{position, 0u, 0u};
    const auto after = std::upper_bound(order.begin(), order.end(), added, [this](const GradientPoint& p, size_t i) {
        return PositionLess(p, m_points[i]);
    });
    if (after == order.begin() || after == order.end())
        return {};
    return {SegmentShape::kDefaultMidpoint, Segment(*(after - 1)).curve};
}

void CVantelData::StoreSegments(CArchive& ar) const
{
    const std::vector<SegmentShape> segments = SortedSegments();
    ar << uint32_t(kCountSize + kSegmentSize * int64_t(segments.size())) << uint32_t(segments.size());
    for (const SegmentShape& s : segments)
        ar << s.midpoint << uint8_t(s.curve);
}

int64_t CVantelData::LoadSegments(CArchive& ar, int64_t length)
{
    if (length < kCountSize)
        return -1;
    uint32_t count;
    ar >> count;
    if (int64_t{count} > (length - kCountSize) / kSegmentSize)
        return -1;
    std::vector<SegmentShape> segments(count);
    for (SegmentShape& s : segments) {
        float midpoint;
        uint8_t curve;
        ar >> midpoint >> curve;
        s = SegmentShape::Clamped(midpoint, curve);
    }
    if (size_t{count} + 1 == m_points.size())
        SetSortedSegments(segments);
    return kCountSize + kSegmentSize * int64_t{count};
}

}  // namespace lumora
