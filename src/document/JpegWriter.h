#pragma once

#include <cstdio>

namespace lumora {

class Bitmap;

// Baseline JPEG through libjpeg at the library's default quality (75),
// RGB; alpha is dropped.
class JpegWriter {
public:
    // Encodes the whole bitmap to out; false when libjpeg reports an error
    // (a failed write included). Prints nothing.
    static bool Write(const Bitmap& bitmap, FILE* out);
};

}  // namespace lumora
