#pragma once

class QEvent;
class QPoint;
class QPointF;

namespace lumora {

// Helpers shared by the self-drawn pickers, which track a left-button press
// with the mouse grabbed until the release or until the grab is lost.

// The pixel under a pointer position in widget coordinates.
QPoint PointerPixel(const QPointF& pos);

// Whether event tells a widget that tracks a press that its grab is gone: a
// move arrives without the left button held (it came up where Qt did not
// see it; the widget needs mouse tracking to get such moves), the widget is
// hidden, or its window was deactivated.
bool LosesGrab(const QEvent& event);

}  // namespace lumora
