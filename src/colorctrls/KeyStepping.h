#pragma once

class QKeyEvent;
class QPainter;
class QRect;

namespace lumora {

// Helpers shared by the self-drawn controls that are worked with arrow keys
// as well as the mouse: the pickers and the gradient bar.

// The step of an arrow key press: large with Shift held, else small.
double KeyStep(const QKeyEvent& event, double small, double large);

// A frame that shows the keyboard focus on any colour: a dotted black line
// over a white one, along the inside of rect.
void DrawFocusFrame(QPainter& painter, const QRect& rect);

}  // namespace lumora
