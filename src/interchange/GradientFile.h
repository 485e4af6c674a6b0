#pragma once

#include <cstdint>
#include <string>

#include "ImportedGradient.h"

namespace lumora {

class GradientFile {
public:
    struct Request {
        int32_t width = 0, height = 0;  // the image size the gradient is read at
        std::string svgId;               // which SVG gradient, empty for the first
    };
    // True for the names of the files Read takes (.css for now; case-insensitive).
    static bool IsGradientFileName(const std::string& path);
    // Reads a gradient file by its extension, with a cap on its size. Throws
    // ImportError (the message names no file: callers add it).
    static ImportedGradient Read(const std::string& path, const Request& request);

    // The largest file read.
    static constexpr int64_t kMaxBytes = 1 << 20;
};

}  // namespace lumora
