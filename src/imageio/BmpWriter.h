#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <cstdio>

namespace lumora {

class Bitmap;
class TaskProgress;

// Uncompressed 24-bit BMP: file header, BITMAPINFOHEADER, rows bottom-up,
// each padded to a multiple of 4 bytes. Alpha is dropped.
class BmpWriter {
public:
    // False when a write fails or progress asked to stop.
    static bool Write(const Bitmap& bitmap, FILE* out, TaskProgress* progress = nullptr);
};

}  // namespace lumora
