#pragma once

#include <cstdint>

namespace lumora {

// Hint of UpdateAllViews, tested as bits; 0 means everything.
using UpdateHint = uint32_t;
inline constexpr UpdateHint HINT_ALL = 0;
inline constexpr UpdateHint HINT_POINTS = 1;
inline constexpr UpdateHint HINT_SIZE = 2;
inline constexpr UpdateHint HINT_GEOMETRY = 4;
// The live size of a canvas resize drag changed (CVantelDoc::GetLiveSize).
inline constexpr UpdateHint HINT_LIVE_SIZE = 8;
// The selection of points changed (their flags in the current snapshot).
inline constexpr UpdateHint HINT_SELECTION = 16;

// True when a view must refresh the group `bit` for `hint`.
inline bool HintHas(UpdateHint hint, UpdateHint bit) { return hint == HINT_ALL || (hint & bit) != 0; }

}  // namespace lumora
