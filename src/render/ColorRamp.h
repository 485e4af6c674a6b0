#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumora {

// The colour of a gradient stop list as a piecewise linear function of t in
// 0..1, in straight ARGB, one channel at a time. Channel c of a t in segment s
// is
//   (channel c of s.color + kRoundingOffset) + s.slope[c] * (t - s.start)
// less kRoundingOffset, the offset making float arithmetic round the sum to
// the nearest whole level.
// A t equal to a stop's position takes the colour after it: two stops at one
// position make a hard edge, and t = 1 takes the last colour.
class ColorRamp {
public:
    // One segment in one cache line: a lookup per pixel touches little memory.
    // The fields come in two groups of four 32-bit values, each loaded whole.
    struct alignas(32) Segment {
        float start;
        uint32_t color;  // the colour at start
        float slope[4];  // channel 0 is blue (bits 0..7), 1 green, 2 red, 3 alpha (bits 24..31)
        float end;       // the start of the next segment; +infinity for the last
    };

    // positions[i] with colours[i], as BuildStops gives them: in 0..1, the
    // lowest 0 and the highest 1. Out-of-order stops are put in ascending
    // order first, keeping the list order of equal positions.
    ColorRamp(const std::vector<float>& positions, const std::vector<uint32_t>& colors);

    // The order in which the first n stops are drawn: indices in ascending
    // order of position, equal positions in list order. clamped receives the
    // positions clamped to 0..1, a NaN as 0.
    static std::vector<size_t> DrawingOrder(const std::vector<float>& positions, size_t n,
                                            std::vector<float>& clamped);

    // 2^23: floats from here to 2^24 are exactly the whole numbers; the float
    // 2^23 + v (v in 0..255) has the bits kRoundingBits | v.
    static constexpr float kRoundingOffset = 8388608.0f;
    static constexpr uint32_t kRoundingBits = 0x4B000000u;

    // Number of segments, the last of which is the constant last colour from 1 on.
    size_t Count() const { return m_segments.size(); }
    const Segment& At(size_t k) const { return m_segments[k]; }
    // Every segment has the alpha of At(0).color, unchanging.
    bool ConstantAlpha() const { return m_constantAlpha; }
    // The segments' starts in order, then kStartsPadding times +infinity, for
    // comparing a value with many neighbouring starts in one load.
    static constexpr size_t kStartsPadding = 16;
    const float* Starts() const { return m_starts.data(); }
    // Columns of the segments' colours and of channel c's slopes, for loading
    // neighbouring segments' fields in one load each; padded like Starts(),
    // with zeros.
    const uint32_t* Colors() const { return m_colors.data(); }
    const float* Slopes(int c) const { return m_slopes[size_t(c)].data(); }
    // The four channels of segment k's colour plus kRoundingOffset, as floats.
    const float* Offsets(size_t k) const { return m_offsets.data() + 4 * k; }

    // The segment of t: the last one whose start is at or below t, where t
    // below 0 or a NaN counts as 0 and t above 1 as 1. Constant time for most
    // t, whatever the count.
    size_t SegmentAt(float t) const
    {
        t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
        const size_t c = size_t(t * CellScale());
        const Cell& cell = m_cells[c];
        if (std::isnan(cell.split)) [[unlikely]]
            return Search(t, c);
        return size_t(cell.first) + size_t(t >= cell.split);
    }

    // The same lookup in steps, for kernels that do the arithmetic of many t
    // at once: with t clamped as above, Candidate(floor(t * CellScale()), bits
    // of t) is the segment of t unless t lies at or beyond the candidate's end
    // (in a cell where several segments start).
    float CellScale() const { return float(m_cellCount); }
    const Segment& Candidate(uint32_t c, uint32_t tBits) const
    {
        // For t in 0..1 the bits order as the values do; a NaN split is above them all.
        const Cell& cell = m_cells[c];
        return m_segments[size_t(cell.first) + size_t(tBits >= std::bit_cast<uint32_t>(cell.split))];
    }

private:
    // Cell c = floor(t * m_cellCount) covers t in [c, c + 1) / m_cellCount
    // (exact, the count being a power of two). first is the segment of the
    // cell's lower bound, so that the segment of any t in cell c lies in
    // m_cells[c].first .. m_cells[c + 1].first. split is where the next
    // segment starts when exactly one starts within the cell, +infinity when
    // none does (always so in the last cell, that of t = 1), NaN when several do.
    struct Cell {
        int32_t first;
        float split;
    };

    // Cells with more than one segment start when there are cells of them.
    size_t CrowdedCells(size_t cells) const;
    // The number of cells for the segments: a power of two.
    size_t CellCount() const;
    // Starts(), Colors(), Slopes() and Offsets() from the segments.
    void BuildColumns();
    // The cell table.
    void BuildCells();
    // The segment of t in cell c by binary search.
    size_t Search(float t, size_t c) const;

    std::vector<Segment> m_segments;
    std::vector<float> m_starts;
    std::vector<uint32_t> m_colors;
    std::vector<float> m_slopes[4];
    std::vector<float> m_offsets;
    bool m_constantAlpha = true;
    int32_t m_cellCount = 0;
    std::vector<Cell> m_cells;  // m_cellCount + 1 cells: the last holds t = 1
};

}  // namespace lumora
