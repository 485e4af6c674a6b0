#pragma once

#include <cstdint>

namespace lumora {

// What lies under a client point of the canvas: an edge or corner of the
// image frame (1..8), of the ellipse's bounding rectangle (9..16), or the
// radial centre.
enum HitCode : int32_t {
    HIT_NONE = 0,
    HIT_FRAME_TOP = 1,
    HIT_FRAME_TOPRIGHT = 2,
    HIT_FRAME_RIGHT = 3,
    HIT_FRAME_BOTTOMRIGHT = 4,
    HIT_FRAME_BOTTOM = 5,
    HIT_FRAME_BOTTOMLEFT = 6,
    HIT_FRAME_LEFT = 7,
    HIT_FRAME_TOPLEFT = 8,
    HIT_ELLIPSE_TOP = 9,
    HIT_ELLIPSE_TOPRIGHT = 10,
    HIT_ELLIPSE_RIGHT = 11,
    HIT_ELLIPSE_BOTTOMRIGHT = 12,
    HIT_ELLIPSE_BOTTOM = 13,
    HIT_ELLIPSE_BOTTOMLEFT = 14,
    HIT_ELLIPSE_LEFT = 15,
    HIT_ELLIPSE_TOPLEFT = 16,
    HIT_CENTER = 17,
    HIT_ANGLE = 18,  // the end of the angle handle of the conic and spiral
    HIT_POINT = 19,  // a colour point's handle of the freeform shape
};

// Offsets of the eight edge and corner codes from the first code of a group
// (HIT_FRAME_TOP or HIT_ELLIPSE_TOP).
enum HitSide : int32_t {
    SIDE_TOP = 0,
    SIDE_TOPRIGHT = 1,
    SIDE_RIGHT = 2,
    SIDE_BOTTOMRIGHT = 3,
    SIDE_BOTTOM = 4,
    SIDE_BOTTOMLEFT = 5,
    SIDE_LEFT = 6,
    SIDE_TOPLEFT = 7,
};

}  // namespace lumora
