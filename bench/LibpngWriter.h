#pragma once

#include <cstdio>

namespace lumora {
class Bitmap;
}

namespace lumora::bench {

// The anchor of the PNG cases: libpng with every default (all five filters
// by its heuristic, zlib level 6), on the same pixels as the product.
bool WriteWithLibpngDefaults(const Bitmap& bitmap, FILE* out);

}  // namespace lumora::bench
