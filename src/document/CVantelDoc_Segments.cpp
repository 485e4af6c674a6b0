// Edits of the segments between the points and of the points' spacing.
#include "CVantelDoc.h"

#include <algorithm>

namespace lumora {

void CVantelDoc::SetSegmentShape(IDocView* sender, int32_t index, SegmentShape shape)
{
    const auto current = GetCurrent();
    // Returning when the shape is unchanged keeps an empty edit out of the history and views.
    if (!current || index < 0 || size_t(index) >= current->m_points.size() || current->Segment(size_t(index)) == shape)
        return;
    ApplyEdit(sender, HINT_POINTS, [&](CVantelData& d) { d.SetSegment(size_t(index), shape); });
}

namespace {

// Spaces the chosen points of a sorted list evenly; true when a position changed.
bool Distribute(CVantelData& d)
{
    std::vector<size_t> chosen;
    for (size_t i = 0; i < d.m_points.size(); ++i)
        if (d.m_points[i].flags & GPF_SELECTED)
            chosen.push_back(i);
    // With fewer than two points selected, every point of the list is spaced.
    if (chosen.size() < 2) {
        chosen.resize(d.m_points.size());
        for (size_t i = 0; i < chosen.size(); ++i)
            chosen[i] = i;
    }
    // The first and last chosen points stay fixed, so at least three are needed for anything to
    // move.
    if (chosen.size() < 3)
        return false;
    const double first = d.m_points[chosen.front()].position;
    const double last = d.m_points[chosen.back()].position;
    const size_t steps = chosen.size() - 1;
    bool changed = false;
    for (size_t k = 1; k < steps; ++k) {
        float& position = d.m_points[chosen[k]].position;
        // Example: first 0, last 90 and four chosen points give three steps, so the inner points
        // go to 30 and 60.
        const float even = float(first + (last - first) * double(k) / double(steps));
        changed = changed || even != position;
        position = even;
    }
    // The new positions can pass unchosen points, so the list is sorted again with its segments.
    d.SortPointsWithSegments();
    return changed;
}

}  // namespace

bool CVantelDoc::CanDistributePoints() const
{
    const auto current = GetCurrent();
    return current && current->m_points.size() >= 3;
}

void CVantelDoc::DistributePoints()
{
    const auto current = GetCurrent();
    if (!current)
        return;
    // A sorted copy tries the spacing first, so a list already evenly spaced makes no edit.
    CVantelData trial = *current;
    trial.SortPointsWithSegments();
    if (!Distribute(trial))
        return;
    ApplyEdit(nullptr, HINT_POINTS, [](CVantelData& d) {
        // Distribute needs the points in order, so the edit sorts as the trial did.
        d.SortPointsWithSegments();
        Distribute(d);
    });
}

}  // namespace lumora
