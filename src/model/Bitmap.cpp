/*
 * Holds an image as one uint32_t per pixel. Create() refuses sides outside 1..kMaxSide or more
 * than kMaxPixels pixels, and it returns nullptr rather than throwing when memory runs out.
 */
#include "Bitmap.h"

#include <new>
#include <utility>

namespace lumora {

Bitmap::Bitmap(int width, int height, bool hasAlpha, std::unique_ptr<uint32_t[]> pixels)
    : m_width(width), m_height(height), m_hasAlpha(hasAlpha), m_pixels(std::move(pixels)) {}

std::shared_ptr<Bitmap> Bitmap::Create(int width, int height, bool hasAlpha)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    // Multiplied in 64 bits, so two large sides cannot overflow int before the comparison.
    const int64_t count = int64_t{width} * height;
    if (count > kMaxPixels)
        return nullptr;
    // Deliberately uninitialised: the renderer writes every pixel.
    std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[size_t(count)]);
    if (!pixels)
        return nullptr;
    return std::shared_ptr<Bitmap>(new (std::nothrow) Bitmap(width, height, hasAlpha, std::move(pixels)));
}

}  // namespace lumora
