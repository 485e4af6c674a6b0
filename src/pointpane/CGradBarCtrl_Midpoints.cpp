/*
 * Finds, draws and drags the diamonds that set where each segment's midpoint lies.
 * RebuildMidpoints fills m_segmentEnds, which maps a point's index to the index of the next point
 * by position, or -1. Every other method here reads segments only through that table, so it
 * reflects the points as of its last rebuild. A press on a diamond records it. A move past the
 * drag threshold emits MidpointDragBegin, and later moves emit MidpointDragMove with the new
 * fraction. The release emits MidpointDragEnd only when a drag began.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QPainter>
#include <QPolygonF>

#include "CGradBarCtrl.h"
#include "model/CVantelData.h"

// The midpoint diamonds: one in the band below the strip for each segment
// wide enough to tell its diamond from the markers at its ends. Markers keep
// the mouse where both are near: a press there still selects and drags the
// point. ListMode has no segments, and shows none.

namespace lumora {

namespace {

constexpr int kDiamondHalf = 3;             // half the diamond's width and height
constexpr double kDiamondHitDistance = 3.0;
constexpr double kMinSegmentPixels = 12.0;  // narrower segments show no diamond
constexpr int kDragThreshold = 4;

}  // namespace

void CGradBarCtrl::RebuildMidpoints()
{
    m_segmentEnds.clear();
    if (!m_data || ListMode())
        return;
    const std::vector<size_t> order = m_data->SortedOrder();
    // Indexed by the point's own index, not its sorted rank; the last point by position keeps -1,
    // as it starts no segment.
    m_segmentEnds.assign(order.size(), -1);
    for (size_t k = 0; k + 1 < order.size(); ++k) {
        const float start = m_data->m_points[order[k]].position;
        const float end = m_data->m_points[order[k + 1]].position;
        const double pixels = double(PositionToOffset(end)) - double(PositionToOffset(start));
        // A segment 12 pixels wide gets a diamond and one of 11 does not; a non-finite width never
        // does.
        if (std::isfinite(pixels) && pixels >= kMinSegmentPixels)
            m_segmentEnds[order[k]] = int(order[k + 1]);
    }
}

int CGradBarCtrl::SegmentEnd(int index) const
{
    return index >= 0 && size_t(index) < m_segmentEnds.size() ? m_segmentEnds[size_t(index)] : -1;
}

double CGradBarCtrl::MidpointCentre(int index) const
{
    const int end = SegmentEnd(index);
    // NaN marks a point without a diamond: every comparison with it is false, so MidpointAt and
    // DrawMidpoints skip such points without a separate test.
    if (end < 0)
        return NAN;
    const float start = m_data->m_points[size_t(index)].position;
    const float stop = m_data->m_points[size_t(end)].position;
    const float midpoint = m_data->Segment(size_t(index)).midpoint;
    // The midpoint is a fraction of the segment: start 20, stop 60 and midpoint 0.25 put the
    // diamond at position 30.
    return MarkerCentre(start + (stop - start) * midpoint);
}

int CGradBarCtrl::MidpointAt(QPoint point) const
{
    // Only the band at or below the strip's bottom edge counts, and a marker under the column
    // takes the press first.
    if (!CanHit() || point.y() < m_stripRect.top() + m_stripRect.height() || MarkerAt(point.x()) >= 0)
        return -1;
    int found = -1;
    double best = 0.0;
    for (size_t i = 0; i < m_segmentEnds.size(); ++i) {
        const double d = std::fabs(double(point.x()) - MidpointCentre(int(i)));
        // The nearest diamond within 3 pixels wins; on a tie the lower index stays, as only a
        // strictly smaller distance replaces it.
        if (d <= kDiamondHitDistance && (found < 0 || d < best)) {
            found = int(i);
            best = d;
        }
    }
    return found;
}

void CGradBarCtrl::DrawMidpoints(QPainter& painter) const
{
    // The centre lies half the diamond's height below the strip, so the diamond sits just under
    // it; the 0.5 puts the vertices on pixel centres.
    const double middle = double(m_stripRect.top() + m_stripRect.height()) + kDiamondHalf + 0.5;
    const int selected = m_data->FindSingleSelected();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < m_segmentEnds.size(); ++i) {
        const double x = MidpointCentre(int(i)) + 0.5;
        if (!std::isfinite(x) || x < -kDiamondHalf || x > double(width() + kDiamondHalf))
            continue;
        const QPolygonF diamond({QPointF(x, middle - kDiamondHalf), QPointF(x + kDiamondHalf, middle),
                                 QPointF(x, middle + kDiamondHalf), QPointF(x - kDiamondHalf, middle)});
        // Filled in the text colour when its starting point is the only selected one or it is the
        // diamond being pressed.
        const bool highlighted = int(i) == selected || int(i) == m_midpointIndex;
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1.0));
        painter.setBrush(highlighted ? palette().color(QPalette::WindowText) : palette().color(QPalette::Base));
        painter.drawPolygon(diamond);
    }
    painter.restore();
}

QString CGradBarCtrl::MidpointText(float midpoint) const
{
    // A fraction of 0.5 shows as 50.0, with one decimal.
    return tr("中間点 %1%").arg(double(midpoint) * 100.0, 0, 'f', 1);
}

bool CGradBarCtrl::OnMidpointPress(QPoint point)
{
    m_midpointIndex = MidpointAt(point);
    if (m_midpointIndex < 0)
        return false;
    // No drag starts yet: a press that stays within the threshold only highlights the diamond.
    m_downPoint = point;
    m_midpointDragging = false;
    update();
    return true;
}

bool CGradBarCtrl::OnMidpointMove(int x)
{
    if (m_midpointIndex < 0)
        return false;
    const int end = SegmentEnd(m_midpointIndex);
    // MidpointDragBegin is emitted once per press, when the pointer first gets 4 pixels from the
    // press column.
    if (!m_midpointDragging && std::abs(x - m_downPoint.x()) >= kDragThreshold) {
        m_midpointDragging = true;
        emit MidpointDragBegin(m_midpointIndex);
    }
    setCursor(Cursors().For(CGradBarCursors::MOVE, devicePixelRatioF()));
    // A segment that no longer exists emits no moves but keeps the press until the release.
    if (!m_midpointDragging || end < 0)
        return true;
    const float start = m_data->m_points[size_t(m_midpointIndex)].position;
    const float stop = m_data->m_points[size_t(end)].position;
    // With start 20, stop 60 and the pointer at position 30 the fraction is 0.25, then clamped to
    // the segment shape's limits.
    const float fraction = (XToPosition(x) - start) / (stop - start);
    const float midpoint = std::clamp(fraction, SegmentShape::kMinMidpoint, SegmentShape::kMaxMidpoint);
    emit MidpointDragMove(m_midpointIndex, midpoint);
    emit Status(MidpointText(midpoint));
    return true;
}

bool CGradBarCtrl::OnMidpointRelease()
{
    if (m_midpointIndex < 0)
        return false;
    const bool dragged = m_midpointDragging;
    // State is cleared before MidpointDragEnd so its receiver sees no press in progress; true
    // tells the caller the release belonged to a diamond.
    m_midpointIndex = -1;
    m_midpointDragging = false;
    update();
    if (dragged)
        emit MidpointDragEnd();
    return true;
}

}  // namespace lumora
