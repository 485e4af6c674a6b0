#pragma once

#include <cstdint>
#include <string_view>

#include "ImportedGradient.h"

namespace lumora {

class CssGradientReader {
public:
    // A CSS gradient (a bare value or a whole `background: …;` declaration) as a project
    // drawn at width x height, the element's size in CSS pixels. Throws ImportError.
    static ImportedGradient Read(std::string_view text, int32_t width, int32_t height);
    // True when the text holds a gradient function (for paste: gradient or colour?).
    static bool HoldsGradient(std::string_view text);
};

}  // namespace lumora
