#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumora {

// The named colours of CSS Color 4 ("red", "rebeccapurple", "transparent"),
// letter case ignored.
class CssNamedColors {
public:
    // ARGB of the name, or nullopt when it names no colour.
    static std::optional<uint32_t> Find(std::string_view name);
};

}  // namespace lumora
