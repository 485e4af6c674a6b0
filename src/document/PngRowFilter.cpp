#include "PngRowFilter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/Bitmap.h"

namespace lumora {

namespace {

enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// The loops below read the unfiltered rows only, so that they vectorise.
void Sub(const uint8_t* row, size_t n, size_t bpp, uint8_t* out)
{
    std::memcpy(out, row, bpp);
    for (size_t i = bpp; i < n; ++i)
        out[i] = uint8_t(row[i] - row[i - bpp]);
}

void Up(const uint8_t* row, const uint8_t* above, size_t n, uint8_t* out)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = uint8_t(row[i] - above[i]);
}

void Average(const uint8_t* row, const uint8_t* above, size_t n, size_t bpp, uint8_t* out)
{
    for (size_t i = 0; i < bpp; ++i)
        out[i] = uint8_t(row[i] - (above[i] >> 1));
    for (size_t i = bpp; i < n; ++i)
        out[i] = uint8_t(row[i] - ((unsigned(row[i - bpp]) + above[i]) >> 1));
}

// The predictor of the Paeth filter, without branches.
inline uint8_t PaethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    return uint8_t(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

void Paeth(const uint8_t* row, const uint8_t* above, size_t n, size_t bpp, uint8_t* out)
{
    for (size_t i = 0; i < bpp; ++i)
        out[i] = uint8_t(row[i] - above[i]);
    for (size_t i = bpp; i < n; ++i)
        out[i] = uint8_t(row[i] - PaethPredictor(row[i - bpp], above[i], above[i - bpp]));
}

size_t NonZero(const uint8_t* bytes, size_t n)
{
    size_t count = 0;
    for (size_t i = 0; i < n; ++i)
        count += bytes[i] != 0;
    return count;
}

// Sum of the bytes taken as signed differences.
size_t Magnitude(const uint8_t* bytes, size_t n)
{
    size_t sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += size_t(std::abs(int(int8_t(bytes[i]))));
    return sum;
}

}  // namespace

PngRowFilter::PngRowFilter(const Bitmap& bitmap)
    : m_bitmap(bitmap), m_bpp(bitmap.HasAlpha() ? 4 : 3), m_rowBytes(size_t(bitmap.Width()) * m_bpp),
      m_row(m_rowBytes), m_above(m_rowBytes)
{
    for (auto& trial : m_trial)
        trial.resize(m_rowBytes);
}

void PngRowFilter::Unpack(int y, uint8_t* out) const
{
    const uint32_t* px = m_bitmap.Row(y);
    const size_t width = size_t(m_bitmap.Width());
    if (m_bpp == 4) {
        for (size_t x = 0; x < width; ++x) {
            out[4 * x] = uint8_t(px[x] >> 16);
            out[4 * x + 1] = uint8_t(px[x] >> 8);
            out[4 * x + 2] = uint8_t(px[x]);
            out[4 * x + 3] = uint8_t(px[x] >> 24);
        }
        return;
    }
    for (size_t x = 0; x < width; ++x) {
        out[3 * x] = uint8_t(px[x] >> 16);
        out[3 * x + 1] = uint8_t(px[x] >> 8);
        out[3 * x + 2] = uint8_t(px[x]);
    }
}

void PngRowFilter::FilterRow(const uint8_t* row, const uint8_t* above, uint8_t* out)
{
    const size_t n = m_rowBytes;
    std::memcpy(m_trial[kNone].data(), row, n);
    Sub(row, n, m_bpp, m_trial[kSub].data());
    Up(row, above, n, m_trial[kUp].data());
    Average(row, above, n, m_bpp, m_trial[kAverage].data());
    Paeth(row, above, n, m_bpp, m_trial[kPaeth].data());
    uint8_t best = kNone;
    size_t bestCount = NonZero(m_trial[kNone].data(), n);
    // Ties go to the smaller differences, so that rows alike choose alike.
    for (uint8_t f = kSub; f <= kPaeth; ++f) {
        const size_t count = NonZero(m_trial[f].data(), n);
        if (count < bestCount ||
            (count == bestCount && Magnitude(m_trial[f].data(), n) < Magnitude(m_trial[best].data(), n))) {
            best = f;
            bestCount = count;
        }
    }
    out[0] = best;
    std::memcpy(out + 1, m_trial[best].data(), n);
}

void PngRowFilter::FilterRows(int first, int last, uint8_t* out)
{
    // The row above the first is unpacked again: rows may come in any order.
    if (first > 0)
        Unpack(first - 1, m_above.data());
    else
        std::fill(m_above.begin(), m_above.end(), uint8_t{0});
    const size_t pixelBytes = size_t(m_bitmap.Width()) * sizeof(uint32_t);
    for (int y = first; y < last; ++y, out += ScanlineBytes()) {
        if (y > 0 && std::memcmp(m_bitmap.Row(y), m_bitmap.Row(y - 1), pixelBytes) == 0) {
            out[0] = kUp;
            std::memset(out + 1, 0, m_rowBytes);
            continue;  // the row above stays as it is
        }
        Unpack(y, m_row.data());
        FilterRow(m_row.data(), m_above.data(), out);
        m_row.swap(m_above);
    }
}

void PngRowFilter::CopyRows(int first, int last, uint8_t* out) const
{
    for (int y = first; y < last; ++y, out += ScanlineBytes()) {
        out[0] = kNone;
        Unpack(y, out + 1);
    }
}

}  // namespace lumora
