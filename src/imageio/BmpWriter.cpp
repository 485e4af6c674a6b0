// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "BmpWriter.h"

#include <cstdint>
#include <vector>

#include "platform/TaskProgress.h"
#include "render/Bitmap.h"

namespace lumora {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr int32_t kPixelsPerMetre = 3780;  // 96 dpi

// Stores v little-endian, low byte first, and moves the caller's pointer past it.
void Put16(uint8_t*& p, uint16_t v)
{
    *p++ = uint8_t(v);
    *p++ = uint8_t(v >> 8);
}

void Put32(uint8_t*& p, uint32_t v)
{
    Put16(p, uint16_t(v));
    Put16(p, uint16_t(v >> 16));
}

bool WriteHeaders(const Bitmap& bitmap, uint32_t imageSize, FILE* out)
{
    uint8_t header[kFileHeaderSize + kInfoHeaderSize];
    uint8_t* p = header;
    *p++ = 'B';
    *p++ = 'M';
    // The file size is the 54 header bytes plus the pixel bytes; Write has checked that this fits
    // in 32 bits.
    Put32(p, kFileHeaderSize + kInfoHeaderSize + imageSize);
    Put32(p, 0);  // reserved
    Put32(p, kFileHeaderSize + kInfoHeaderSize);
    Put32(p, kInfoHeaderSize);
    Put32(p, uint32_t(bitmap.Width()));
    Put32(p, uint32_t(bitmap.Height()));  // positive: rows bottom-up
    Put16(p, 1);                           // planes
    Put16(p, 24);                          // bits per pixel
    Put32(p, 0);                           // BI_RGB
    Put32(p, imageSize);
    Put32(p, uint32_t(kPixelsPerMetre));
    Put32(p, uint32_t(kPixelsPerMetre));
    Put32(p, 0);  // colours used
    Put32(p, 0);  // important colours
    return std::fwrite(header, 1, sizeof header, out) == sizeof header;
}

}  // namespace

bool BmpWriter::Write(const Bitmap& bitmap, FILE* out, TaskProgress* progress)
{
    // Each row takes 3 bytes a pixel, rounded up to a multiple of 4: width 5 gives 15, then 16.
    const size_t stride = (size_t(bitmap.Width()) * 3 + 3) & ~size_t(3);
    const uint64_t imageSize = uint64_t(stride) * uint64_t(bitmap.Height());
    if (imageSize > UINT32_MAX - kFileHeaderSize - kInfoHeaderSize)
        return false;
    if (!WriteHeaders(bitmap, uint32_t(imageSize), out))
        return false;
    // Zeroed once; the pixel loop never touches the padding past width times 3, so it stays zero
    // in every row.
    std::vector<uint8_t> row(stride, 0);
    for (int y = bitmap.Height() - 1; y >= 0; --y) {
        const uint32_t* src = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            // BMP stores blue, green, red, so the pixel's low byte goes first and its top byte,
            // alpha, is dropped: 0xFF336699 gives 99 66 33.
            row[size_t(x) * 3 + 0] = uint8_t(src[x]);
            row[size_t(x) * 3 + 1] = uint8_t(src[x] >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(src[x] >> 16);
        }
        if (std::fwrite(row.data(), 1, stride, out) != stride)
            return false;
        // Reports the fraction done after each row, 1/H after the bottom row and 1.0 after the
        // top; a false reply stops with the file partly written.
        if (progress && !progress->Report(double(bitmap.Height() - y) / double(bitmap.Height())))
            return false;
    }
    return true;
}

}  // namespace lumora
