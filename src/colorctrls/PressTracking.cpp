#include "PressTracking.h"

#include <cmath>

#include <QMouseEvent>

namespace lumora {

QPoint PointerPixel(const QPointF& pos)
{
    return QPoint(int(std::floor(pos.x())), int(std::floor(pos.y())));
}

bool LosesGrab(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseMove:
        return !(static_cast<const QMouseEvent&>(event).buttons() & Qt::LeftButton);
    case QEvent::Hide:
    case QEvent::WindowDeactivate:  // passed down from the window to its children
        return true;
    default:
        return false;
    }
}

}  // namespace lumora
