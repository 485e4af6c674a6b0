#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

class CssTokens;

class CssColorReader {
public:
    // Any CSS Color 4 colour as ARGB (0xAARRGGBB), mapped into sRGB; notices say
    // when it was mapped. Throws ImportError.
    static uint32_t Read(std::string_view text, std::vector<std::string>& notices);
    // "#rrggbb" for an opaque colour, else "#rrggbbaa" (lower case).
    static std::string Text(uint32_t argb);

    struct Color {
        uint32_t argb;
        // A named colour, hex, rgb(), hsl() or hwb(): the forms for which CSS
        // gradients mix in sRGB unless told otherwise.
        bool legacy;
    };
    // The colour at the tokens' cursor, moved past it; nullopt, not moved,
    // when no colour starts there. Throws ImportError for a colour that
    // starts but is wrong.
    static std::optional<Color> ReadAt(CssTokens& tokens, std::vector<std::string>& notices);
};

}  // namespace lumora
