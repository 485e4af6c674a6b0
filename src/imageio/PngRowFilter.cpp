// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "PngRowFilter.h"

#include <algorithm>
#include <cstring>

#include "PngFilterTrials.h"
#include "PngPixelBytes.h"
#include "render/Bitmap.h"

// Decisions:
// - Each row tries the four filters in one vector pass that keeps their
//   scanlines (TryFilters), and the winner's is copied. Before, one scalar
//   loop counted for all five filters and the winner was filtered again.
//   FilterRows over an 8192 x 8192 radial gradient (bench FilterRows/...),
//   RGBA and RGB: 555 and 422 ms before, 41 and 40 ms on AVX-512; with the
//   image's rows in one call, AVX2 took 1/7 of the old time and SSE4 1/4.
//   Rows of 1 and 3 pixels take as long as before, 17 pixels half as long.
// - A row of one colour below another compares Sub and Paeth on its first
//   pixel byte by byte: a vector pass for 3 or 4 bytes made one pixel wide
//   images 15 % slower than before.

namespace lumora {

size_t PngRowFilter::ScanlineBytesOf(const Bitmap& bitmap)
{
    return size_t(bitmap.Width()) * (bitmap.HasAlpha() ? 4 : 3) + 1;
}

PngRowFilter::PngRowFilter(const Bitmap& bitmap)
    : m_bitmap(bitmap), m_bpp(bitmap.HasAlpha() ? 4 : 3), m_rowBytes(ScanlineBytesOf(bitmap) - 1),
      m_row(m_rowBytes), m_above(m_rowBytes), m_trials(4 * m_rowBytes)
{
}

void PngRowFilter::Unpack(int y, uint8_t* out) const
{
    if (m_bpp == 4)
        ToRgbaBytes(m_bitmap.Row(y), size_t(m_bitmap.Width()), out);
    else
        ToRgbBytes(m_bitmap.Row(y), size_t(m_bitmap.Width()), out);
}

void PngRowFilter::FilterRow(const uint8_t* row, const uint8_t* above, uint8_t* out)
{
    const auto residuals = TryFilters(row, above, m_rowBytes, m_bpp, m_trials.data());
    PngFilter best = kNone;
    // Ties go to the smaller differences, so that rows alike choose alike.
    for (PngFilter f : {kSub, kUp, kAverage, kPaeth})
        if (residuals[f] < residuals[best])
            best = f;
    out[0] = best;
    std::memcpy(out + 1, best == kNone ? row : TrialOf(m_trials.data(), best, m_rowBytes), m_rowBytes);
}

void PngRowFilter::FilterRows(int first, int last, uint8_t* out)
{
    // The row above the first is unpacked again: rows may come in any order.
    if (first > 0)
        Unpack(first - 1, m_above.data());
    else
        std::fill(m_above.begin(), m_above.end(), uint8_t{0});
    const size_t pixelBytes = size_t(m_bitmap.Width()) * sizeof(uint32_t);
    bool aboveConstant = first == 0 || IsConstant(first - 1);  // no row above is zeros
    for (int y = first; y < last; ++y, out += ScanlineBytes()) {
        if (y > 0 && std::memcmp(m_bitmap.Row(y), m_bitmap.Row(y - 1), pixelBytes) == 0) {
            out[0] = kUp;
            std::memset(out + 1, 0, m_rowBytes);
            continue;  // the row above stays as it is
        }
        Unpack(y, m_row.data());
        const bool constant = IsConstant(y);
        if (constant && aboveConstant)
            FilterConstantRow(m_row.data(), m_above.data(), out);
        else
            FilterRow(m_row.data(), m_above.data(), out);
        m_row.swap(m_above);
        aboveConstant = constant;
    }
}

bool PngRowFilter::IsConstant(int y) const
{
    const uint32_t* px = m_bitmap.Row(y);
    return std::all_of(px, px + m_bitmap.Width(), [first = px[0]](uint32_t p) { return p == first; });
}

void PngRowFilter::FilterConstantRow(const uint8_t* row, const uint8_t* above, uint8_t* out) const
{
    // Sub and Paeth leave zeros after the first pixel; the other filters
    // leave something in every pixel that differs from the one above.
    // Paeth predicts the first pixel from the one above.
    for (size_t i = 0; i < m_bpp; ++i)
        out[1 + i] = uint8_t(row[i] - above[i]);
    const PngFilter best = FilterResiduals::Of(out + 1, m_bpp) < FilterResiduals::Of(row, m_bpp) ? kPaeth : kSub;
    out[0] = best;
    if (best == kSub)
        std::memcpy(out + 1, row, m_bpp);
    std::memset(out + 1 + m_bpp, 0, m_rowBytes - m_bpp);
}

void PngRowFilter::CopyRows(int first, int last, uint8_t* out) const
{
    for (int y = first; y < last; ++y, out += ScanlineBytes()) {
        out[0] = kNone;
        Unpack(y, out + 1);
    }
}

}  // namespace lumora
