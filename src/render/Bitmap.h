#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lumora {

// A rendered image: width x height pixels of straight (not premultiplied)
// ARGB, one uint32_t per pixel (alpha in bits 24..31), rows top to bottom,
// no padding. In memory each pixel is the bytes blue, green, red, alpha.
// An image without alpha has every alpha byte at 0xFF.
class Bitmap {
public:
    // Largest side and largest pixel count Create() accepts.
    static constexpr int kMaxSide = 32768;
    static constexpr int64_t kMaxPixels = int64_t{1} << 28;  // 1 GiB of pixels

    // True when both sides are positive and the size is within the limits.
    static bool FitsLimits(int width, int height);
    // A new bitmap with uninitialised pixels, or nullptr when a side is not
    // positive, the size is above the limits, or the memory cannot be had.
    static std::shared_ptr<Bitmap> Create(int width, int height, bool hasAlpha);
    // The same pixels as a bitmap with alpha, for writers that must write an
    // alpha channel: an opaque bitmap's alpha bytes are all 0xFF already. No
    // copy: it shares the source's memory and keeps the source alive. A
    // source that has alpha comes back itself.
    static std::shared_ptr<const Bitmap> WithAlphaChannel(std::shared_ptr<const Bitmap> source);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool HasAlpha() const { return m_hasAlpha; }
    size_t PixelCount() const { return size_t(m_width) * size_t(m_height); }

    uint32_t* Pixels() { return m_pixels.get(); }
    const uint32_t* Pixels() const { return m_pixels.get(); }
    uint32_t* Row(int y) { return m_pixels.get() + size_t(y) * size_t(m_width); }
    const uint32_t* Row(int y) const { return m_pixels.get() + size_t(y) * size_t(m_width); }

private:
    // Frees pixels of the bitmap's own; pixels shared with owner are left to it.
    struct FreePixels {
        std::shared_ptr<const Bitmap> owner;
        void operator()(uint32_t* pixels) const;
    };
    using PixelBuffer = std::unique_ptr<uint32_t[], FreePixels>;

    Bitmap(int width, int height, bool hasAlpha, PixelBuffer pixels);
    static PixelBuffer AllocatePixels(size_t count);

    int m_width;
    int m_height;
    bool m_hasAlpha;
    PixelBuffer m_pixels;
};

}  // namespace lumora
