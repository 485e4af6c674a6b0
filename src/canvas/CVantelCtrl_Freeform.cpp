// The canvas's editing of the freeform shape: a round handle for each
// point, filled with its colour; a press on one selects it (Ctrl: adds it to
// the selection or takes it out) and drags it; a click on an empty place
// adds a point there in the colour the picture has there; Delete removes
// the selected points.
#include <algorithm>
#include <cmath>
#include <vector>

#include <QKeyEvent>
#include <QPainter>

#include "CVantelCtrl.h"
#include "CVantelView.h"
#include "document/CVantelDoc.h"
#include "model/CVantelData.h"
#include "render/GradientRenderer.h"

// Decisions:
// - While a point is dragged the picture is sampled on a coarser grid, so
//   that a repaint stays within a frame (about 16 ms): the step is chosen
//   from the number of samples times the number of points, with a budget
//   measured with lumora-bench-canvas. Once the mouse rests (kRefineDelayMs)
//   and at the release the picture is drawn in full again.
// - A press that moves more than kClickSlop client pixels before its release
//   is no click: it adds nothing.

namespace lumora {

namespace {

constexpr int kClickSlop = 3;
// Point-samples (samples times points) a dragging repaint may take.
constexpr double kDragBudget = 4.0e6;
constexpr int kMaxStep = 6;

bool IsFreeform(const CVantelData& data) { return data.DrawnShape() == GradientShape::Freeform; }

}  // namespace

void CVantelCtrl::DrawFreeformPoints(QPainter& painter, const CVantelData& data)
{
    const std::vector<PointF> places = data.FreeformPlaces();
    for (size_t k = 0; k < places.size(); ++k) {
        const PointF c = m_viewport.ImageToClient(places[k].x, places[k].y);
        const GradientPoint& p = data.m_points[k];
        m_overlay.DrawPointHandle(painter, c.x, c.y, CanvasDrag::kPointRadius, p.color,
                                  (p.flags & GPF_SELECTED) != 0);
    }
}

void CVantelCtrl::PressFreeform(const CVantelData& data, QPoint point)
{
    if (!IsFreeform(data))
        return;
    if (m_drag.Mode() == DRAG_POINT) {
        m_doc.SelectPoint(&m_view, m_drag.DraggedPoint(), (m_pressModifiers & Qt::ControlModifier) != 0);
        RepaintNow();
    } else if (m_drag.PressHit() == HIT_NONE) {
        m_addPending = true;
        m_addPress = point;
    }
}

void CVantelCtrl::AddPointAt(QPoint point)
{
    const auto data = Current();
    if (!data || !IsFreeform(*data) || (point - m_addPress).manhattanLength() > kClickSlop)
        return;
    const PointF place = m_viewport.ClientToImage(float(point.x()), float(point.y()));
    // The colour of the image pixel under the place (outside the image, as
    // the rule continues there).
    const int col = int(std::floor(place.x + float(data->m_width) * 0.5f));
    const int row = int(std::floor(place.y + float(data->m_height) * 0.5f));
    uint32_t color = 0;
    GradientRenderer(*data).RenderSamples(&col, 1, &row, 1, &color, 1);
    m_doc.AddPlacedPoint(place, color);
}

bool CVantelCtrl::DeleteSelectedPoints()
{
    const auto data = Current();
    if (!data || !IsFreeform(*data) || m_drag.Mode() != DRAG_NONE)
        return false;
    const bool any = std::any_of(data->m_points.begin(), data->m_points.end(),
                                 [](const GradientPoint& p) { return (p.flags & GPF_SELECTED) != 0; });
    if (any)
        m_doc.DeleteSelectedPoints();
    return any;
}

void CVantelCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && DeleteSelectedPoints()) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

int CVantelCtrl::SampleStep(const CVantelData& data) const
{
    if (!IsFreeform(data) || m_drag.Mode() != DRAG_POINT || !m_refine.isActive())
        return 1;
    const double work = double(m_viewport.ClientWidth()) * m_viewport.ClientHeight() * double(data.m_points.size() + 4);
    return std::clamp(int(std::ceil(std::sqrt(work / kDragBudget))), 1, kMaxStep);
}

}  // namespace lumora
