#include "Bitmap.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "platform/HugePages.h"

namespace lumora {

namespace {

// Below this the allocator recycles freed buffers, which are already mapped.
constexpr size_t kHugePageThreshold = size_t{32} << 20;

}  // namespace

void Bitmap::FreePixels::operator()(uint32_t* pixels) const
{
    if (!owner)
        std::free(pixels);
}

Bitmap::Bitmap(int width, int height, bool hasAlpha, PixelBuffer pixels)
    : m_width(width), m_height(height), m_hasAlpha(hasAlpha), m_pixels(std::move(pixels)) {}

// Deliberately uninitialised: the renderer writes every pixel. Buffers too
// large for the allocator to recycle are aligned to huge pages and ask for
// them, so that first touching a big image costs a few page faults instead
// of one per 4 KiB.
Bitmap::PixelBuffer Bitmap::AllocatePixels(size_t count)
{
    const size_t bytes = count * sizeof(uint32_t);
    if (bytes < kHugePageThreshold)
        return PixelBuffer(static_cast<uint32_t*>(std::malloc(bytes)));
    return PixelBuffer(static_cast<uint32_t*>(AllocateInHugePages(bytes)));
}

bool Bitmap::FitsLimits(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           int64_t{width} * height <= kMaxPixels;
}

std::shared_ptr<const Bitmap> Bitmap::WithAlphaChannel(std::shared_ptr<const Bitmap> source)
{
    if (!source || source->HasAlpha())
        return source;
    // The view is only handed out as const: the shared pixels are never written through it.
    uint32_t* pixels = const_cast<uint32_t*>(source->Pixels());
    const int width = source->Width();
    const int height = source->Height();
    return std::shared_ptr<const Bitmap>(
        new (std::nothrow) Bitmap(width, height, true, PixelBuffer(pixels, FreePixels{std::move(source)})));
}

std::shared_ptr<Bitmap> Bitmap::Create(int width, int height, bool hasAlpha)
{
    if (!FitsLimits(width, height))
        return nullptr;
    PixelBuffer pixels = AllocatePixels(size_t(width) * size_t(height));
    if (!pixels)
        return nullptr;
    return std::shared_ptr<Bitmap>(new (std::nothrow) Bitmap(width, height, hasAlpha, std::move(pixels)));
}

}  // namespace lumora
