/*
 * Decides, before Qt starts, whether a display can be chosen, from environment variables read
 * through the caller's lookup and from a platform switch among the arguments. A message comes back
 * only when none of them is present.
 */
#include "DisplayCheck.h"

namespace lumora {

namespace {

bool IsSet(const EnvLookup& getEnv, const char* name)
{
    const char* value = getEnv(name);
    return value && *value;
}

bool NamesPlatform(const std::vector<std::string>& arguments)
{
    // Stops one short of the end because the switch needs a value after it: {"lumora",
    // "-platform"} gives false, and a "--" ends the search.
    for (size_t i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "--")
            return false;
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> NoDisplayMessage(const std::vector<std::string>& arguments, const EnvLookup& getEnv)
{
    if (IsSet(getEnv, "DISPLAY") || IsSet(getEnv, "WAYLAND_DISPLAY") || IsSet(getEnv, "QT_QPA_PLATFORM") ||
        NamesPlatform(arguments))
        return std::nullopt;
    return std::string("lumora: no display to open (DISPLAY and WAYLAND_DISPLAY are not set); "
                       "use lumora-render PROJECT.vantelproj OUTPUT.png to render without a display");
}

}  // namespace lumora
