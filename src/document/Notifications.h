#pragma once

#include <cstdint>

namespace lumora {

// Codes of PickerNotify.
enum PickerCode : int32_t {
    PN_BEGIN = 0,   // button pressed in the control: a drag begins
    PN_CHANGE = 1,  // the value under the mouse changed
    PN_END = 2,     // button released or capture lost
};

// What a colour picker (hue, saturation) or a lightness strip (lightness)
// reports. value1: hue 0..239 from the picker, lightness 0..240 from the
// strip; value2: saturation 0..240 from the picker. Both only with PN_CHANGE.
struct PickerNotify {
    int32_t code = PN_BEGIN;
    int32_t value1 = 0;
    int32_t value2 = 0;
};

// What the gradient bar reports to its pane.
enum GradBarCode : int32_t {
    GBN_SELECT = 0,      // index of the point whose marker was pressed
    GBN_DRAG_BEGIN = 1,  // index of the dragged point; after more than 3 px of horizontal movement
    GBN_DRAG_MOVE = 2,   // GradBarDrag
    GBN_DRAG_END = 3,    // nothing
    GBN_ADD = 4,         // GradBarNewPoint
    GBN_DELETE = 5,      // index of the point whose marker was right-clicked
    GBN_STATUS = 6,      // status bar text, empty to clear
};

// A move during a marker drag.
struct GradBarDrag {
    int32_t copy = 0;         // 1 while Ctrl is held: the dragged points leave a copy behind
    float position = 0.0f;    // percent, 0..100
};

// A click on a free place of the bar.
struct GradBarNewPoint {
    float position = 0.0f;    // percent, 0..100
    uint32_t color = 0;       // ARGB of the bar's own gradient at the clicked column
};

}  // namespace lumora
