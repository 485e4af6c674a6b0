#pragma once

#include <cstdint>

namespace lumora {

// Notification numbers between the windows (WM_APP + 100 ... + 109). The
// notifications themselves are typed calls (IDocView, signals of the
// controls); the numbers are kept as names for reference.
inline constexpr uint32_t UWM_FIRST = 0x8000 + 100;
inline constexpr uint32_t UWM_STORE_FOCUS = UWM_FIRST + 0;         // document -> every view
inline constexpr uint32_t UWM_RESTORE_FOCUS = UWM_FIRST + 1;       // document -> every view
inline constexpr uint32_t UWM_EDIT_BEGIN = UWM_FIRST + 2;          // document -> the view of the edit
inline constexpr uint32_t UWM_EDIT_END = UWM_FIRST + 3;            // document -> the view of the edit
inline constexpr uint32_t UWM_PICKER_NOTIFY = UWM_FIRST + 5;       // colour picker, lightness strip -> pane
inline constexpr uint32_t UWM_SAMPLE_NOTIFY = UWM_FIRST + 6;       // colour sample (never sent)
inline constexpr uint32_t UWM_GRADBAR_NOTIFY = UWM_FIRST + 7;      // gradient bar -> pane
inline constexpr uint32_t UWM_ZOOM_CHANGED = UWM_FIRST + 8;        // view bar -> canvas, queued
inline constexpr uint32_t UWM_BACKGROUND_CHANGED = UWM_FIRST + 9;  // view bar -> every window of the frame

static_assert(UWM_STORE_FOCUS == 32868 && UWM_BACKGROUND_CHANGED == 32877);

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
