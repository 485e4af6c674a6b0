#include "ColorRamp.h"

#include <algorithm>
#include <cfloat>
#include <numeric>

namespace lumora {

namespace {

float Channel(uint32_t color, int channel) { return float((color >> (8 * channel)) & 0xFFu); }

}  // namespace

ColorRamp::ColorRamp(const std::vector<float>& positions, const std::vector<uint32_t>& colors)
{
    const size_t n = std::min(positions.size(), colors.size());
    if (n == 0) {
        // Not made by BuildStops; keeps the tables non-empty: transparent black.
        m_starts.push_back(0.0f);
        for (int c = 0; c < 4; ++c) {
            m_offset[c].push_back(kRoundingOffset);
            m_slope[c].push_back(0.0f);
        }
        return;
    }
    // Clamped as BuildStops does, so that a NaN cannot upset the ordering.
    std::vector<float> clamped(n);
    for (size_t i = 0; i < n; ++i)
        clamped[i] = positions[i] > 0.0f ? std::min(positions[i], 1.0f) : 0.0f;
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return clamped[a] < clamped[b]; });

    m_starts.reserve(n);
    for (auto& v : m_offset)
        v.reserve(n);
    for (auto& v : m_slope)
        v.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        const size_t i = order[k];
        const bool last = k + 1 == n;
        const size_t next = last ? i : order[k + 1];
        // The last stop sits at 1 (BuildStops guarantees it); its colour holds from there on.
        const double start = last ? 1.0 : double(clamped[i]);
        const double width = double(clamped[next]) - start;
        m_starts.push_back(float(start));
        for (int c = 0; c < 4; ++c) {
            const double from = Channel(colors[i], c);
            const double to = Channel(colors[next], c);
            m_offset[c].push_back(float(from + kRoundingOffset));
            // A zero-width segment is never used: the next stop starts at the same t.
            const double slope = width > 0.0 ? (to - from) / width : 0.0;
            m_slope[c].push_back(float(std::clamp(slope, -double(FLT_MAX), double(FLT_MAX))));
        }
    }
}

}  // namespace lumora
