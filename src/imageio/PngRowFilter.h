#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumora {

class Bitmap;

// Turns bitmap rows into PNG scanlines: the row's bytes (R, G, B, and A for
// a bitmap with alpha) behind one filter-type byte, either unfiltered or with
// the filter of the five that leaves the fewest non-zero bytes (of those, the
// smallest sum of differences). A row equal to the one above takes the Up
// filter, all zeros, and a row of one colour below another Sub or Paeth,
// without trials.
class PngRowFilter {
public:
    explicit PngRowFilter(const Bitmap& bitmap);

    // Bytes of one scanline of bitmap, the type byte included.
    static size_t ScanlineBytesOf(const Bitmap& bitmap);
    // The same for this filter's bitmap.
    size_t ScanlineBytes() const { return m_rowBytes + 1; }
    // Writes the filtered scanlines of rows [first, last) to out,
    // ScanlineBytes() each.
    void FilterRows(int first, int last, uint8_t* out);
    // The same with every row unfiltered.
    void CopyRows(int first, int last, uint8_t* out) const;

private:
    // The bytes of row y as stored in the file.
    void Unpack(int y, uint8_t* out) const;
    void FilterRow(const uint8_t* row, const uint8_t* above, uint8_t* out);
    // The filter of a row of one colour below another, without trials.
    void FilterConstantRow(const uint8_t* row, const uint8_t* above, uint8_t* out) const;
    bool IsConstant(int y) const;

    const Bitmap& m_bitmap;
    size_t m_bpp;  // bytes per pixel
    size_t m_rowBytes;
    std::vector<uint8_t> m_row, m_above;  // unpacked rows
    std::vector<uint8_t> m_trials;        // the row under Sub, Up, Average and Paeth
};

}  // namespace lumora
