#include "ColorRamp.h"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <numeric>

namespace lumora {

namespace {

float Channel(uint32_t color, int channel) { return float((color >> (8 * channel)) & 0xFFu); }

// About two cells per segment keep most cells free of a second segment start
// where the starts are spread evenly. Where they crowd together (the knots of
// a tightly bending curve), the cells are halved until no more than one in
// kCrowdedShare segments starts in a cell that holds another start, up to
// kMostCellsPerSegment. The cap bounds the table (8 MiB) for files with a
// million points.
constexpr size_t kCellsPerSegment = 2;
constexpr size_t kMostCellsPerSegment = 32;
constexpr size_t kCrowdedShare = 64;
constexpr size_t kMinCells = 16;
constexpr size_t kMaxCells = size_t{1} << 20;

}  // namespace

ColorRamp::ColorRamp(const std::vector<float>& positions, const std::vector<uint32_t>& colors)
{
    const size_t n = std::min(positions.size(), colors.size());
    if (n == 0) {
        // Not made by BuildStops; keeps the tables non-empty: transparent black.
        m_segments.push_back({0.0f, 0u, {0.0f, 0.0f, 0.0f, 0.0f}, INFINITY});
        BuildColumns();
        BuildCells();
        return;
    }
    std::vector<float> clamped;
    const std::vector<size_t> order = DrawingOrder(positions, n, clamped);

    m_segments.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        const size_t i = order[k];
        const bool last = k + 1 == n;
        const size_t next = last ? i : order[k + 1];
        // The last stop sits at 1 (BuildStops guarantees it); its colour holds from there on.
        const double start = last ? 1.0 : double(clamped[i]);
        const double width = double(clamped[next]) - start;
        Segment segment{float(start), colors[i], {}, INFINITY};
        for (int c = 0; c < 4; ++c) {
            const double from = Channel(colors[i], c);
            const double to = Channel(colors[next], c);
            // A zero-width segment is never used: the next stop starts at the same t.
            const double slope = width > 0.0 ? (to - from) / width : 0.0;
            segment.slope[c] = float(std::clamp(slope, -double(FLT_MAX), double(FLT_MAX)));
        }
        m_constantAlpha = m_constantAlpha && segment.slope[3] == 0.0f && (colors[i] >> 24) == (colors[order[0]] >> 24);
        if (!m_segments.empty())
            m_segments.back().end = segment.start;
        m_segments.push_back(segment);
    }
    BuildColumns();
    BuildCells();
}

std::vector<size_t> ColorRamp::DrawingOrder(const std::vector<float>& positions, size_t n, std::vector<float>& clamped)
{
    // Clamped as BuildStops does, so that a NaN cannot upset the ordering.
    clamped.resize(n);
    for (size_t i = 0; i < n; ++i)
        clamped[i] = positions[i] > 0.0f ? std::min(positions[i], 1.0f) : 0.0f;
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return clamped[a] < clamped[b]; });
    return order;
}

size_t ColorRamp::CrowdedCells(size_t cells) const
{
    size_t crowded = 0;
    size_t previous = SIZE_MAX;
    size_t lastCounted = SIZE_MAX;
    for (size_t k = 1; k < m_segments.size(); ++k) {
        const size_t c = size_t(double(m_segments[k].start) * double(cells));
        if (c == previous && c != lastCounted) {
            ++crowded;
            lastCounted = c;
        }
        previous = c;
    }
    return crowded;
}

size_t ColorRamp::CellCount() const
{
    const size_t count = m_segments.size();
    const size_t most = std::clamp(std::bit_ceil(count * kMostCellsPerSegment), kMinCells, kMaxCells);
    size_t cells = std::clamp(std::bit_ceil(count * kCellsPerSegment), kMinCells, kMaxCells);
    while (cells < most && CrowdedCells(cells) * kCrowdedShare > count)
        cells *= 2;
    return cells;
}

void ColorRamp::BuildColumns()
{
    const size_t count = m_segments.size();
    m_starts.assign(count + kStartsPadding, INFINITY);
    m_colors.assign(count + kStartsPadding, 0u);
    for (auto& slopes : m_slopes)
        slopes.assign(count + kStartsPadding, 0.0f);
    m_offsets.resize(4 * count);
    for (size_t k = 0; k < count; ++k) {
        const Segment& s = m_segments[k];
        m_starts[k] = s.start;
        m_colors[k] = s.color;
        for (int c = 0; c < 4; ++c) {
            m_slopes[c][k] = s.slope[c];
            m_offsets[4 * k + size_t(c)] = Channel(s.color, c) + kRoundingOffset;
        }
    }
}

void ColorRamp::BuildCells()
{
    const size_t count = m_segments.size();
    const size_t cells = CellCount();
    m_cellCount = int32_t(cells);
    // The cell bounds c / cells are exact floats; k follows the last start at
    // or below each.
    std::vector<int32_t> bounds(cells + 1);
    size_t k = 0;
    for (size_t c = 0; c <= cells; ++c) {
        const float bound = float(c) / float(cells);
        while (k + 1 < count && m_segments[k + 1].start <= bound)
            ++k;
        bounds[c] = int32_t(k);
    }
    m_cells.resize(cells + 1);
    for (size_t c = 0; c <= cells; ++c) {
        const int32_t spread = c < cells ? bounds[c + 1] - bounds[c] : 0;
        const float split = spread == 0 ? INFINITY : spread == 1 ? m_segments[size_t(bounds[c + 1])].start : NAN;
        m_cells[c] = {bounds[c], split};
    }
}

size_t ColorRamp::Search(float t, size_t c) const
{
    const auto first = m_segments.begin() + m_cells[c].first;
    const auto last = m_segments.begin() + m_cells[c + 1].first + 1;
    const auto after = std::upper_bound(first + 1, last, t, [](float v, const Segment& s) { return v < s.start; });
    return size_t(after - m_segments.begin()) - 1;
}

}  // namespace lumora
