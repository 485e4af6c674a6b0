#pragma once

// Interchange library (src/interchange/, lumora_interchange): no Qt.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumora {

// The colours of SVG's stop-color: CSS colour syntax as SVG renderers read
// it. Throws ImportError (column within the text) for what is not a colour.
class SvgColor {
public:
    // An ARGB colour, or nullopt for "currentColor", which the caller
    // resolves from the color property. A colour keyword, "transparent",
    // #rgb, #rgba, #rrggbb, #rrggbbaa, rgb(), rgba(), hsl() or hsla() in the
    // comma or the space form; an ICC colour after the sRGB one is passed
    // over.
    static std::optional<uint32_t> Parse(std::string_view text);
};

}  // namespace lumora
