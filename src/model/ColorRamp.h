#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumora {

// The colour of a gradient stop list as a piecewise linear function of t in
// 0..1, in straight ARGB, one channel at a time. Segment k starts at Start(k);
// channel c of a t in segment k is
//   Offset(c)[k] + Slope(c)[k] * (t - Start(k)) - kRoundingOffset,
// the offset carrying kRoundingOffset so that float arithmetic rounds the sum
// to the nearest whole level.
// A t equal to a stop's position takes the colour after it: two stops at one
// position make a hard edge, and t = 1 takes the last colour.
class ColorRamp {
public:
    // positions[i] with colours[i], as BuildStops gives them: in 0..1, the
    // lowest 0 and the highest 1. Out-of-order stops are put in ascending
    // order first, keeping the list order of equal positions.
    ColorRamp(const std::vector<float>& positions, const std::vector<uint32_t>& colors);

    // 2^23: floats from here to 2^24 are exactly the whole numbers.
    static constexpr float kRoundingOffset = 8388608.0f;

    // Number of segments, the last of which is the constant last colour from 1 on.
    size_t Count() const { return m_starts.size(); }
    const float* Starts() const { return m_starts.data(); }
    // Channel 0 is blue (bits 0..7), 1 green, 2 red, 3 alpha (bits 24..31).
    const float* Offset(int channel) const { return m_offset[channel].data(); }
    const float* Slope(int channel) const { return m_slope[channel].data(); }

private:
    std::vector<float> m_starts;
    std::vector<float> m_offset[4];
    std::vector<float> m_slope[4];
};

}  // namespace lumora
