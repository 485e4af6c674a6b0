#pragma once

#include <optional>

namespace lumora {

// The Caps Lock, Num Lock and Scroll Lock indicators of the keyboard.
class CLockKeyState {
public:
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;

    // Reads the indicators from the display server; nullopt when the
    // platform offers no way to read them.
    static std::optional<CLockKeyState> Query();
};

}  // namespace lumora
