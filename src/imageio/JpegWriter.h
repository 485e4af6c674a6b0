#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <cstdio>

namespace lumora {

class Bitmap;
class TaskProgress;

// Baseline JPEG through libjpeg, RGB; alpha is dropped.
class JpegWriter {
public:
    // The library's default quality, which the save routine uses.
    static constexpr int kDefaultQuality = 75;
    static constexpr int kMinQuality = 1;
    static constexpr int kMaxQuality = 100;

    // Encodes the whole bitmap to out at a quality of 1..100; false when
    // libjpeg reports an error (a failed write included) or progress asked
    // to stop. Prints nothing.
    static bool Write(const Bitmap& bitmap, FILE* out, int quality, TaskProgress* progress = nullptr);
    static bool Write(const Bitmap& bitmap, FILE* out) { return Write(bitmap, out, kDefaultQuality); }
};

}  // namespace lumora
