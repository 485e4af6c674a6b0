#include <algorithm>

#include <QFocusEvent>
#include <QKeyEvent>

#include "CGradBarCtrl.h"
#include "colorctrls/KeyStepping.h"
#include "model/CVantelData.h"

// Keyboard: the key point is moved, deleted and followed by a new point
// through the same signals as the mouse uses, so that the owner needs no
// second way. Decisions:
// - A run of Left and Right presses is one drag (DragBegin ... DragEnd),
//   ended by the release of the key, a mouse press or the focus leaving: a
//   held key makes one step of the history, not one per repeat.
// - Moving selects the key point alone first, as a press on its marker does.
// - Tab arriving from another control starts at the selected point, else
//   at the first (Shift+Tab: the last); the keys do nothing during a press.
// - The focus frame shows when the focus came by the keyboard or a key was
//   used (IsKeyboardFocus), not after a click or a window's activation.
// - In ListMode Left and Right select the neighbour in the list, and Insert,
//   which adds by position, does nothing.

namespace lumora {

bool CGradBarCtrl::OnEditKey(const QKeyEvent& event)
{
    if (!m_data || m_pressed)
        return false;
    if (!m_keyFocus) {
        m_keyFocus = true;
        update();
    }
    if (ListMode() && (event.key() == Qt::Key_Left || event.key() == Qt::Key_Right)) {
        const int to = KeyPoint() + (event.key() == Qt::Key_Left ? -1 : 1);
        if (to >= 0 && size_t(to) < m_data->m_points.size())
            emit Select(to);
        return true;
    }
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const float step = float(KeyStep(event, 0.1, 1.0));
        MoveKeyPoint(event.key() == Qt::Key_Left ? -step : step);
        return true;
    }
    case Qt::Key_Delete:
        EndKeyMove();
        if (KeyPoint() >= 0)
            emit Delete(KeyPoint());
        return true;
    case Qt::Key_Insert:
        EndKeyMove();
        if (!ListMode())
            InsertAfterKeyPoint();
        return true;
    default:
        return false;
    }
}

void CGradBarCtrl::MoveKeyPoint(float delta)
{
    const int index = KeyPoint();
    if (index < 0)
        return;
    const float from = m_data->m_points[size_t(index)].position;
    const float position = std::clamp(from >= 0.0f ? from + delta : delta, 0.0f, 100.0f);
    if (!m_keyMoving) {
        emit Select(index);
        emit DragBegin(index);
        m_keyMoving = true;
    }
    emit DragMove(GradBarDrag{0, position});
}

void CGradBarCtrl::EndKeyMove()
{
    if (!m_keyMoving)
        return;
    m_keyMoving = false;
    emit DragEnd();
}

void CGradBarCtrl::InsertAfterKeyPoint()
{
    const auto& points = m_data->m_points;
    const int index = KeyPoint();
    const float from = index >= 0 ? points[size_t(index)].position : 0.0f;
    const float to = index >= 0 && size_t(index) + 1 < points.size() ? points[size_t(index) + 1].position : 100.0f;
    float position = (from + to) / 2.0f;
    if (!(position > 0.0f))
        position = 0.0f;
    else if (position > 100.0f)
        position = 100.0f;
    emit Add(GradBarNewPoint{position, StripColorAt(int(MarkerCentre(position)))});
}

void CGradBarCtrl::focusInEvent(QFocusEvent* event)
{
    const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byTab && m_data && !m_data->m_points.empty() && m_data->FindSingleSelected() < 0)
        emit Select(event->reason() == Qt::TabFocusReason ? 0 : int(m_data->m_points.size()) - 1);
    m_keyFocus = IsKeyboardFocus(event->reason());
    update();
    QWidget::focusInEvent(event);
}

bool CGradBarCtrl::focusNextPrevChild(bool next)
{
    const int index = KeyPoint();
    const int to = next ? index + 1 : index - 1;
    if (hasFocus() && !m_pressed && index >= 0 && to >= 0 && size_t(to) < m_data->m_points.size()) {
        EndKeyMove();
        emit Select(to);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

}  // namespace lumora
