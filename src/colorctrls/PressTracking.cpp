/*
 * Implements the press-tracking helpers: pointer position to pixel, and the event tests a tracking
 * widget makes before its own handling.
 */
#include "PressTracking.h"

#include <cmath>

#include <QMouseEvent>

namespace lumora {

QPoint PointerPixel(const QPointF& pos)
{
    // Uses floor rather than truncation, so a position of -0.5 maps to pixel -1, not 0.
    return QPoint(int(std::floor(pos.x())), int(std::floor(pos.y())));
}

bool LosesWindow(const QEvent& event)
{
    return event.type() == QEvent::Hide || event.type() == QEvent::WindowDeactivate;
}

bool LosesGrab(const QEvent& event)
{
    if (event.type() == QEvent::MouseMove)
        return !(static_cast<const QMouseEvent&>(event).buttons() & Qt::LeftButton);
    return LosesWindow(event);
}

}  // namespace lumora
