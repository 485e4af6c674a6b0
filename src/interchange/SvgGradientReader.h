#pragma once

// Interchange library (src/interchange/, lumora_interchange): no Qt.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ImportedGradient.h"

namespace lumora {

class SvgGradientReader {
public:
    struct Entry {
        std::string id;
        bool radial = false;
    };
    // The gradients of an SVG document that can be drawn, in document order.
    // Throws ImportError.
    static std::vector<Entry> List(std::string_view xml);
    // One gradient (id empty: the first) as a project. The image is the SVG's
    // viewport (its root's width/height/viewBox) when it has one, else width
    // x height; user space maps onto it. Throws ImportError.
    static ImportedGradient Read(std::string_view xml, const std::string& id, int32_t width, int32_t height);
};

}  // namespace lumora
