#pragma once

// Interchange library (src/interchange/, lumora_interchange): no Qt.

#include <string_view>

#include "ImportedGradient.h"

namespace lumora {

class GgrReader {
public:
    // A GIMP gradient as a project: a new project's type, geometry and size
    // with the gradient's points, segment curves and name. Throws ImportError.
    static ImportedGradient Read(std::string_view text);
};

}  // namespace lumora
