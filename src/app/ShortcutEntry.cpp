/*
 * Matches key events against shortcut tables, masking the event's modifiers down to Shift, Ctrl
 * and Alt before an exact comparison.
 */
#include "ShortcutEntry.h"

namespace lumora {

int32_t ShortcutModifiers(Qt::KeyboardModifiers modifiers)
{
    // Other bits such as Qt::KeypadModifier are dropped, so keypad keys match the same entries.
    return int32_t(modifiers.toInt()) & (SC_SHIFT | SC_CTRL | SC_ALT);
}

int32_t FindShortcut(ShortcutTable table, int key, Qt::KeyboardModifiers modifiers)
{
    const int32_t pressed = ShortcutModifiers(modifiers);
    for (const ShortcutEntry& entry : table) {
        if (entry.key == key && entry.modifiers == pressed)
            return entry.command;
    }
    return 0;
}

}  // namespace lumora
