// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "PngPixelBytes.h"

// Decisions:
// - Byte shuffles within 16-byte blocks, on the widest vectors the processor
//   has for RGBA; RGB takes four pixels a step (16 bytes in, 12 out), its
//   store running 4 bytes into the next step's, so the last steps are left
//   to scalar code that stays within the row. Without vectors, all of it.

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imageio/PngPixelBytes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace lumora {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The bytes of one pixel in memory are B, G, R, A.
HWY_INLINE void PixelToRgb(uint32_t px, uint8_t* out)
{
    out[0] = uint8_t(px >> 16);
    out[1] = uint8_t(px >> 8);
    out[2] = uint8_t(px);
}

void ToRgbBytesImpl(const uint32_t* pixels, size_t count, uint8_t* out)
{
    size_t x = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::FixedTag<uint8_t, 16> d;
    alignas(16) static constexpr uint8_t kShuffle[16] = {2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, 15, 15, 15, 15};
    const auto shuffle = hn::Load(d, kShuffle);
    for (; x + 6 <= count; x += 4) {
        const auto bytes = hn::LoadU(d, reinterpret_cast<const uint8_t*>(pixels + x));
        hn::StoreU(hn::TableLookupBytes(bytes, shuffle), d, out + 3 * x);
    }
#endif
    for (; x < count; ++x)
        PixelToRgb(pixels[x], out + 3 * x);
}

void ToRgbaBytesImpl(const uint32_t* pixels, size_t count, uint8_t* out)
{
    size_t x = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<uint8_t> d;
    const size_t lanes = hn::Lanes(d);
    alignas(16) static constexpr uint8_t kShuffle[16] = {2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15};
    const auto shuffle = hn::LoadDup128(d, kShuffle);
    for (; 4 * x + lanes <= 4 * count; x += lanes / 4) {
        const auto bytes = hn::LoadU(d, reinterpret_cast<const uint8_t*>(pixels + x));
        hn::StoreU(hn::TableLookupBytes(bytes, shuffle), d, out + 4 * x);
    }
#endif
    for (; x < count; ++x) {
        PixelToRgb(pixels[x], out + 4 * x);
        out[4 * x + 3] = uint8_t(pixels[x] >> 24);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace lumora
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace lumora {

HWY_EXPORT(ToRgbBytesImpl);
HWY_EXPORT(ToRgbaBytesImpl);

void ToRgbBytes(const uint32_t* pixels, size_t count, uint8_t* out)
{
    HWY_DYNAMIC_DISPATCH(ToRgbBytesImpl)(pixels, count, out);
}

void ToRgbaBytes(const uint32_t* pixels, size_t count, uint8_t* out)
{
    HWY_DYNAMIC_DISPATCH(ToRgbaBytesImpl)(pixels, count, out);
}

}  // namespace lumora
#endif
