#pragma once

#include <cstdint>
#include <span>

#include <Qt>

namespace lumora {

// Modifier bits of a shortcut: Qt's bits for Shift, Ctrl and Alt.
inline constexpr int32_t SC_SHIFT = int32_t(Qt::ShiftModifier);
inline constexpr int32_t SC_CTRL = int32_t(Qt::ControlModifier);
inline constexpr int32_t SC_ALT = int32_t(Qt::AltModifier);

// One keyboard shortcut of the main frame's tables.
struct ShortcutEntry {
    int32_t command;    // CommandId
    int32_t modifiers;  // sum of SC_SHIFT, SC_CTRL and SC_ALT
    int32_t key;        // Qt::Key
};

using ShortcutTable = std::span<const ShortcutEntry>;

// The modifier set of a key event: Shift, Ctrl and Alt only.
int32_t ShortcutModifiers(Qt::KeyboardModifiers modifiers);
// The command of the first entry, in table order, whose key is `key` and
// whose modifier set equals that of `modifiers` exactly; 0 for none.
int32_t FindShortcut(ShortcutTable table, int key, Qt::KeyboardModifiers modifiers);

}  // namespace lumora
