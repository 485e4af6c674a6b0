#pragma once

#include <cstdio>

namespace lumora {

class Bitmap;

// PNG through libpng: 8-bit RGB for an opaque bitmap, RGBA (straight alpha)
// for one with alpha. Default compression.
class PngWriter {
public:
    // Encodes the whole bitmap to out; false when libpng reports an error
    // (a failed write included). Prints nothing.
    static bool Write(const Bitmap& bitmap, FILE* out);
};

}  // namespace lumora
