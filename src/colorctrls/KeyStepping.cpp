/*
 * Implements the keyboard helpers: the arrow-key step size, the test for a focus that came from
 * the keyboard, and the two-pass focus frame.
 */
#include "KeyStepping.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QRect>

namespace lumora {

double KeyStep(const QKeyEvent& event, double small, double large)
{
    return event.modifiers() & Qt::ShiftModifier ? large : small;
}

bool IsKeyboardFocus(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

void DrawFocusFrame(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one on the right and bottom because a rectangle stroked with a 1-pixel pen covers
    // its size plus the pen width.
    const QRect inside = rect.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(inside);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(inside);
    painter.restore();
}

}  // namespace lumora
