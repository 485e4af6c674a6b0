#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ImportedGradient.h"

namespace lumora {

class GradientFile {
public:
    struct Request {
        int32_t width = 0, height = 0;  // the image size the gradient is read at
        std::string svgId;               // which SVG gradient, empty for the first
    };
    // True for the names of the files Read takes: .css, .svg and .ggr
    // (case-insensitive).
    static bool IsGradientFileName(const std::string& path);
    // Reads a gradient file by its extension, with a cap on its size. Throws
    // ImportError (the message names no file: callers add it).
    static ImportedGradient Read(const std::string& path, const Request& request);
    // The names to choose from in a file that can hold several gradients
    // (an SVG's ids, in document order); empty for the other kinds. Throws
    // ImportError.
    static std::vector<std::string> GradientNames(const std::string& path);

    // The largest CSS or GIMP gradient file read; an SVG may be as large as
    // its reader takes (drawings carry more than their gradients).
    static constexpr int64_t kMaxBytes = 1 << 20;
};

}  // namespace lumora
