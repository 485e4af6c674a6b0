#include "PressTracking.h"

#include <cmath>

#include <QMouseEvent>
#include <QWidget>

namespace lumora {

QPoint PointerPixel(const QPointF& pos)
{
    return QPoint(int(std::floor(pos.x())), int(std::floor(pos.y())));
}

bool LosesGrab(const QEvent& event, const QWidget& widget)
{
    switch (event.type()) {
    case QEvent::MouseMove:
        return !(static_cast<const QMouseEvent&>(event).buttons() & Qt::LeftButton);
    case QEvent::Hide:
        return true;
    case QEvent::ActivationChange:
        return !widget.isActiveWindow();
    default:
        return false;
    }
}

}  // namespace lumora
