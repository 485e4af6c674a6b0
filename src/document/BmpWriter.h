#pragma once

#include <cstdio>

namespace lumora {

class Bitmap;

// Uncompressed 24-bit BMP: file header, BITMAPINFOHEADER, rows bottom-up,
// each padded to a multiple of 4 bytes. Alpha is dropped.
class BmpWriter {
public:
    static bool Write(const Bitmap& bitmap, FILE* out);
};

}  // namespace lumora
