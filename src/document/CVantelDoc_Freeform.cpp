// The freeform shape's edits: points added at a place, the selection made
// on the canvas, and the falloff.
#include "CVantelDoc.h"

#include <algorithm>
#include <cmath>

// Decisions:
// - Switching to freeform places the points along the line the shape drew
//   them on (CVantelData::PlacesAlongLine), unless every point already has a
//   place: those of an earlier freeform come back as they were.
// - A point added on the canvas goes to the end of the list at position 100
//   (positions mean nothing to the freeform shape), selected and focused
//   alone, as a point added on the gradient bar is.
// - Selecting on the canvas writes the points' flags into the current
//   snapshot without a history entry, as the point list does.

namespace lumora {

void CVantelDoc::PlaceAlongLineIfUnplaced(CVantelData& data)
{
    const bool placed = std::all_of(data.m_points.begin(), data.m_points.end(),
                                    [](const GradientPoint& p) { return !IsUnset(p.place.x); });
    if (placed || data.DrawnShape() == GradientShape::Freeform)
        return;
    const std::vector<PointF> places = data.PlacesAlongLine();
    for (size_t k = 0; k < places.size(); ++k)
        data.m_points[k].place = places[k];
}

void CVantelDoc::AddPlacedPoint(PointF place, uint32_t color)
{
    ApplyEdit(nullptr, HINT_POINTS, [&](CVantelData& d) {
        for (GradientPoint& p : d.m_points)
            p.flags = 0;
        d.InsertPoint(d.m_points.size(), GradientPoint(100.0f, color, GPF_FOCUSED | GPF_SELECTED, place), {});
        if (m_pointAddedHandler)
            m_pointAddedHandler();
    });
}

void CVantelDoc::SelectPoint(IDocView* sender, int32_t index, bool toggle)
{
    const auto current = GetCurrent();
    if (!current || index < 0 || size_t(index) >= current->m_points.size())
        return;
    for (size_t k = 0; k < current->m_points.size(); ++k) {
        uint32_t& flags = current->m_points[k].flags;
        if (k == size_t(index))
            flags = toggle ? (flags ^ GPF_SELECTED) | GPF_FOCUSED : GPF_FOCUSED | GPF_SELECTED;
        else
            flags = toggle ? flags & ~GPF_FOCUSED : 0;
    }
    UpdateAllViews(sender, HINT_POINTS);
}

void CVantelDoc::SetFalloff(float falloff)
{
    falloff = std::clamp(falloff, CVantelData::kMinFalloff, CVantelData::kMaxFalloff);
    const auto current = GetCurrent();
    if (!current || std::isnan(falloff) || current->m_falloff == falloff)
        return;
    ApplyEdit(nullptr, HINT_GEOMETRY, [&](CVantelData& d) { d.m_falloff = falloff; });
}

}  // namespace lumora
