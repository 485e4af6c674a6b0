#include "PngRowFilter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "PngPixelBytes.h"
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

// What each filter leaves of a row, in one pass that writes nothing: the
// non-zero bytes, and the sum of the bytes taken as signed differences.
struct Residuals {
    std::array<uint32_t, 5> nonZero{};
    std::array<uint32_t, 5> magnitude{};

    void Add(int filter, uint8_t residual)
    {
        nonZero[size_t(filter)] += residual != 0;
        magnitude[size_t(filter)] += uint32_t(std::abs(int(int8_t(residual))));
    }
};

Residuals Measure(const uint8_t* row, const uint8_t* above, size_t n, size_t bpp)
{
    Residuals r;
    // The first pixel has no left neighbour: Sub and Paeth see zeros there.
    for (size_t i = 0; i < bpp; ++i) {
        r.Add(kNone, row[i]);
        r.Add(kSub, row[i]);
        r.Add(kUp, uint8_t(row[i] - above[i]));
        r.Add(kAverage, uint8_t(row[i] - (above[i] >> 1)));
        r.Add(kPaeth, uint8_t(row[i] - above[i]));
    }
    for (size_t i = bpp; i < n; ++i) {
        const int x = row[i], a = row[i - bpp], b = above[i], c = above[i - bpp];
        r.Add(kNone, uint8_t(x));
        r.Add(kSub, uint8_t(x - a));
        r.Add(kUp, uint8_t(x - b));
        r.Add(kAverage, uint8_t(x - ((a + b) >> 1)));
        r.Add(kPaeth, uint8_t(x - PaethPredictor(a, b, c)));
    }
    return r;
}

}  // namespace

PngRowFilter::PngRowFilter(const Bitmap& bitmap)
    : m_bitmap(bitmap), m_bpp(bitmap.HasAlpha() ? 4 : 3), m_rowBytes(size_t(bitmap.Width()) * m_bpp),
      m_row(m_rowBytes), m_above(m_rowBytes)
{
}

void PngRowFilter::Unpack(int y, uint8_t* out) const
{
    if (m_bpp == 4)
        ToRgbaBytes(m_bitmap.Row(y), size_t(m_bitmap.Width()), out);
    else
        ToRgbBytes(m_bitmap.Row(y), size_t(m_bitmap.Width()), out);
}

void PngRowFilter::Apply(uint8_t filter, const uint8_t* row, const uint8_t* above, uint8_t* out) const
{
    const size_t n = m_rowBytes;
    switch (filter) {
    case kSub:
        return Sub(row, n, m_bpp, out);
    case kUp:
        return Up(row, above, n, out);
    case kAverage:
        return Average(row, above, n, m_bpp, out);
    case kPaeth:
        return Paeth(row, above, n, m_bpp, out);
    default:
        std::memcpy(out, row, n);
    }
}

void PngRowFilter::FilterRow(const uint8_t* row, const uint8_t* above, uint8_t* out)
{
    const Residuals r = Measure(row, above, m_rowBytes, m_bpp);
    uint8_t best = kNone;
    // Ties go to the smaller differences, so that rows alike choose alike.
    for (uint8_t f = kSub; f <= kPaeth; ++f)
        if (r.nonZero[f] < r.nonZero[best] ||
            (r.nonZero[f] == r.nonZero[best] && r.magnitude[f] < r.magnitude[best]))
            best = f;
    out[0] = best;
    Apply(best, row, above, out + 1);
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
    Residuals r;
    for (size_t i = 0; i < m_bpp; ++i) {
        r.Add(kSub, row[i]);
        r.Add(kPaeth, uint8_t(row[i] - above[i]));
    }
    const bool sub = r.nonZero[kSub] < r.nonZero[kPaeth] ||
                     (r.nonZero[kSub] == r.nonZero[kPaeth] && r.magnitude[kSub] <= r.magnitude[kPaeth]);
    out[0] = sub ? kSub : kPaeth;
    for (size_t i = 0; i < m_bpp; ++i)
        out[1 + i] = sub ? row[i] : uint8_t(row[i] - above[i]);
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
