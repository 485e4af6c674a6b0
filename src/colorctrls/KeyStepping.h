#pragma once

#include <QtCore/qnamespace.h>

class QKeyEvent;
class QPainter;
class QRect;

namespace lumora {

// Helpers shared by the self-drawn controls that are worked with arrow keys
// as well as the mouse: the pickers and the gradient bar.

// The step of an arrow key press: large with Shift held, else small.
double KeyStep(const QKeyEvent& event, double small, double large);

// Whether a focus came from the keyboard (Tab, Shift+Tab, a mnemonic): only
// then, or once a key is used, do the controls show their focus frame, as
// CSS's :focus-visible does.
bool IsKeyboardFocus(Qt::FocusReason reason);

// A frame that shows the keyboard focus on any colour: a dotted black line
// over a white one, along the inside of rect.
void DrawFocusFrame(QPainter& painter, const QRect& rect);

}  // namespace lumora
