#pragma once

#include <cstdio>

namespace lumora {

class Bitmap;

// Baseline JPEG through libjpeg, RGB; alpha is dropped.
class JpegWriter {
public:
    // The library's default quality, which the save routine uses.
    static constexpr int kDefaultQuality = 75;

    // Encodes the whole bitmap to out at a quality of 1..100; false when
    // libjpeg reports an error (a failed write included). Prints nothing.
    static bool Write(const Bitmap& bitmap, FILE* out, int quality);
    static bool Write(const Bitmap& bitmap, FILE* out) { return Write(bitmap, out, kDefaultQuality); }
};

}  // namespace lumora
