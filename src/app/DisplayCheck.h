#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumora {

// Reads an environment variable; nullptr when it is unset.
using EnvLookup = std::function<const char*(const char*)>;

// The one-line message shown instead of starting when no display can be
// chosen: no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM and no
// -platform argument (empty variables count as unset). nullopt otherwise.
std::optional<std::string> NoDisplayMessage(const std::vector<std::string>& arguments, const EnvLookup& getEnv);

}  // namespace lumora
