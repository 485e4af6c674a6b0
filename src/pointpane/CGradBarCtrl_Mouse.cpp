#include <cstdlib>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "CGradBarCtrl.h"
#include "colorctrls/ArgbText.h"
#include "colorctrls/PressTracking.h"
#include "model/CVantelData.h"

// Mouse and keyboard: pressing, dragging, adding and deleting points, the
// status text and the cursors. Qt's implicit grab holds the mouse during a
// press; a lost grab (the button came up elsewhere, the bar was hidden, the
// window deactivated, a popup took the focus) ends the press like a release.
// A right click while a marker is pressed deletes nothing: the owner rebuilds
// the points from its copy on the next drag move, so the point would return.
// In ListMode a press selects the band's or marker's point and starts no drag.

namespace lumora {

namespace {

constexpr int kDragThreshold = 4;

bool CtrlHeld(const QInputEvent* event) { return (event->modifiers() & Qt::ControlModifier) != 0; }

QString StatusText(float position, uint32_t argb)
{
    return QString::asprintf("%.2f%%  ARGB=", double(position)) + ArgbText(argb);
}

}  // namespace

bool CGradBarCtrl::event(QEvent* event)
{
    if ((m_pressed || m_midpointIndex >= 0) && LosesGrab(*event))
        CancelMode();
    return QWidget::event(event);
}

void CGradBarCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = PointerPixel(event->position());
    m_lastMouse = point;
    if (event->button() == Qt::LeftButton)
        OnLeftButtonDown(point, CtrlHeld(event));
    else if (event->button() == Qt::RightButton)
        OnRightButtonDown(point);
    event->accept();
}

void CGradBarCtrl::mouseMoveEvent(QMouseEvent* event)
{
    m_lastMouse = PointerPixel(event->position());
    UpdateMouse(CtrlHeld(event), m_lastMouse.x());
    event->accept();
}

void CGradBarCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    m_lastMouse = PointerPixel(event->position());
    if (event->button() == Qt::LeftButton)
        OnLeftButtonUp();
    event->accept();
}

// The second press of a double click does nothing, but on a midpoint
// diamond, which it puts back to the middle of its segment.
void CGradBarCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int midpoint = event->button() == Qt::LeftButton ? MidpointAt(PointerPixel(event->position())) : -1;
    if (midpoint >= 0)
        emit MidpointReset(midpoint);
    event->accept();
}

void CGradBarCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control) {
        OnCtrlKey(true);
    } else if (OnEditKey(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CGradBarCtrl::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        OnCtrlKey(false);
    else if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && !event->isAutoRepeat())
        EndKeyMove();
    QWidget::keyReleaseEvent(event);
}

void CGradBarCtrl::leaveEvent(QEvent* event)
{
    emit Status(QString());
    QWidget::leaveEvent(event);
}

void CGradBarCtrl::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::PopupFocusReason)
        CancelMode();
    EndKeyMove();
    update();
    QWidget::focusOutEvent(event);
}

void CGradBarCtrl::OnLeftButtonDown(QPoint point, bool ctrl)
{
    EndKeyMove();
    m_keyFocus = false;
    m_pressIndex = MarkerAt(point.x());
    if (ListMode()) {
        const int index = m_pressIndex >= 0 ? m_pressIndex : BandAt(point.x());
        if (index >= 0)
            emit Select(index);
    } else if (m_pressIndex >= 0) {
        emit Select(m_pressIndex);
        m_downPoint = point;
        m_pressed = true;
        m_dragging = false;
        m_copy = ctrl;
    } else if (OnMidpointPress(point)) {
    } else if (CanHit() && PositionAt(point.x()) >= 0.0f) {
        emit Add(GradBarNewPoint{PositionAt(point.x()), StripColorAt(point.x())});
    }
    setFocus(Qt::MouseFocusReason);
}

void CGradBarCtrl::OnRightButtonDown(QPoint point)
{
    if (!m_pressed) {
        const int index = MarkerAt(point.x());
        if (index >= 0)
            emit Delete(index);
    }
    setFocus(Qt::MouseFocusReason);
}

// The cursor and the status text for the pointer at column x; during a press
// also the start of the drag and its moves.
void CGradBarCtrl::UpdateMouse(bool ctrl, int x)
{
    if (OnMidpointMove(x))
        return;
    QString text;
    CGradBarCursors::Kind cursor = CGradBarCursors::ARROW;
    const int midpoint = MidpointAt(QPoint(x, m_lastMouse.y()));
    if (ListMode()) {
        const int marker = MarkerAt(x);
        const int index = marker >= 0 ? marker : BandAt(x);
        if (index >= 0)
            text = tr("%1 番目  ARGB=").arg(index + 1) + ArgbText(m_data->m_points[size_t(index)].color);
    } else if (!m_pressed) {
        if (MarkerAt(x) >= 0) {
            cursor = CGradBarCursors::MOVE;
        } else if (midpoint >= 0) {
            cursor = CGradBarCursors::MOVE;
            text = MidpointText(m_data->Segment(size_t(midpoint)).midpoint);
        } else if (PositionAt(x) >= 0.0f) {
            cursor = CGradBarCursors::ADD;
            if (!m_strip.isNull())
                text = StatusText(PositionAt(x), StripColorAt(x));
        }
    } else {
        if (!m_dragging && std::abs(x - m_downPoint.x()) >= kDragThreshold) {
            m_dragging = true;
            emit DragBegin(m_pressIndex);
        }
        cursor = CGradBarCursors::MOVE;
        if (m_dragging) {
            const float position = XToPosition(x);
            emit DragMove(GradBarDrag{ctrl ? 1 : 0, position});
            text = QString::asprintf("%.2f%%", double(position));
            if (m_copy)
                cursor = CGradBarCursors::COPY;
        }
    }
    setCursor(m_cursors.For(cursor, devicePixelRatioF()));
    emit Status(text);
}

// Ctrl pressed or released during a press switches between moving and
// copying at once, without waiting for the mouse to move.
void CGradBarCtrl::OnCtrlKey(bool down)
{
    if (!m_pressed || down == m_copy)
        return;
    m_copy = down;
    UpdateMouse(down, m_lastMouse.x());
}

void CGradBarCtrl::OnLeftButtonUp()
{
    if (OnMidpointRelease() || !m_pressed)
        return;
    // Cleared before the signal: its receiver may end the press again.
    const bool dragged = m_dragging;
    m_pressed = false;
    m_dragging = false;
    if (dragged)
        emit DragEnd();
}

void CGradBarCtrl::CancelMode()
{
    OnLeftButtonUp();
}

void CGradBarCtrl::AbandonDrag()
{
    m_pressed = false;
    m_dragging = false;
    m_midpointIndex = -1;
    m_midpointDragging = false;
}

}  // namespace lumora
