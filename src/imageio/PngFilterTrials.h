#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumora {

// The filter types of PNG scanlines, as their type byte gives them.
enum PngFilter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };
constexpr size_t kPngFilters = 5;

// What a filter leaves of a row: the non-zero bytes, and the sum of the
// bytes taken as signed differences.
struct FilterResiduals {
    uint32_t nonZero = 0;
    uint32_t magnitude = 0;

    // Counted byte by byte: for a few bytes, cheaper than TryFilters.
    static FilterResiduals Of(const uint8_t* bytes, size_t n)
    {
        FilterResiduals r;
        for (size_t i = 0; i < n; ++i) {
            const int d = int8_t(bytes[i]);
            r.nonZero += d != 0;
            r.magnitude += uint32_t(d < 0 ? -d : d);
        }
        return r;
    }

    // Fewer non-zero bytes, or as many and smaller differences.
    bool operator<(const FilterResiduals& other) const
    {
        return nonZero < other.nonZero || (nonZero == other.nonZero && magnitude < other.magnitude);
    }
};

// Filters row (n bytes, bpp of them a pixel, 1 to 8) with Sub, Up, Average
// and Paeth, above being the row before it (zeros for the first row). trials
// takes 4 * n bytes: filter f's scanline from trials + (f - 1) * n. Returns
// what each of the five filters leaves, by type; None's bytes are the row.
std::array<FilterResiduals, kPngFilters> TryFilters(const uint8_t* row, const uint8_t* above, size_t n, size_t bpp,
                                                    uint8_t* trials);

// Filter f's scanline in the trials of a row of n bytes.
inline uint8_t* TrialOf(uint8_t* trials, PngFilter f, size_t n) { return trials + (f - 1) * n; }

}  // namespace lumora
