#pragma once

class QEvent;
class QPoint;
class QPointF;

namespace lumora {

// Helpers shared by the widgets that track a left-button press with the
// mouse grabbed until the release or until the grab is lost: the self-drawn
// pickers, the gradient bar, and the point editor pane for the drags of its
// controls.

// The pixel under a pointer position in widget coordinates.
QPoint PointerPixel(const QPointF& pos);

// Whether event tells a widget that it lost its window for now: the widget
// is hidden, or its window was deactivated (another window became active).
// Child widgets learn of the deactivation only from WindowDeactivate, which
// Qt passes down from the window; ActivationChange reaches the window alone.
bool LosesWindow(const QEvent& event);

// Whether event tells a widget that tracks a press that its grab is gone: it
// loses its window, or a move arrives without the left button held (it came
// up where Qt did not see it; the widget needs mouse tracking to get such
// moves).
bool LosesGrab(const QEvent& event);

}  // namespace lumora
