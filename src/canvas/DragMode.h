#pragma once

#include <cstdint>

namespace lumora {

// The mouse drag under way on the canvas.
enum DragMode : int32_t {
    DRAG_NONE = 0,
    DRAG_LINE = 1,            // the end of a new direction line
    DRAG_ELLIPSE_CORNER = 2,  // a corner of the ellipse rectangle; m_anchor stays
    DRAG_ELLIPSE_X = 3,       // the left or right edge of the ellipse rectangle
    DRAG_ELLIPSE_Y = 4,       // the top or bottom edge of the ellipse rectangle
    DRAG_CENTER = 5,          // the radial centre
    DRAG_RESIZE = 6,          // an edge or corner of the image
    DRAG_ANGLE = 7,           // the end of the angle handle
    DRAG_POINT = 8,           // a colour point of the freeform shape
};

}  // namespace lumora
