/*
 * Copies a library gradient's points in sorted order, with their flags cleared, and its segment
 * curves into a project, optionally mirrored end for end.
 */
#include "GradientTransfer.h"

#include <algorithm>

#include "model/CVantelData.h"

namespace lumora {

void GradientTransfer::Apply(CVantelData& target, const CVantelData& source, bool reversed)
{
    std::vector<GradientPoint> points;
    for (const size_t i : source.SortedOrder())
        points.push_back({source.m_points[i].position, source.m_points[i].color, 0});
    std::vector<SegmentShape> segments = source.SortedSegments();
    if (reversed) {
        // Points that share a position swap places too: a hard edge stays one.
        std::reverse(points.begin(), points.end());
        // Mirrors each position on the 0..100 scale, so 30 becomes 70, and the reversed list is
        // ascending again.
        for (GradientPoint& p : points)
            p.position = 100.0f - p.position;
        segments = source.ReversedSegments();
    }
    if (!points.empty())
        points.front().flags = GPF_FOCUSED | GPF_SELECTED;
    target.m_points = std::move(points);
    target.SetSortedSegments(segments);
}

}  // namespace lumora
