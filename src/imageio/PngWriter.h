#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <cstdio>

namespace lumora {

class Bitmap;
class TaskProgress;

// PNG of our own: 8-bit RGB for an opaque bitmap, RGBA (straight alpha) for
// one with alpha; the chunks IHDR, IDAT and IEND only. Large images are
// compressed on two threads.
class PngWriter {
public:
    // Encodes the whole bitmap to out; false when compression or a write
    // fails, or progress asked to stop. Prints nothing.
    static bool Write(const Bitmap& bitmap, FILE* out, TaskProgress* progress = nullptr);
};

}  // namespace lumora
