// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
// The stops of vector formats for projects whose segments are shaped.
#include "VectorExport.h"

#include <algorithm>
#include <numeric>

#include "model/CVantelData.h"
#include "render/ColorRamp.h"
#include "render/RampKnots.h"

namespace lumora {

// When no segment is shaped, the result is exactly Stops. Otherwise BuildStops fills parallel
// position, colour and shape lists, and RampKnots::Expand grows those same lists in place with
// extra knots for the shaped segments, so the output holds more stops than the project has.
std::vector<VectorExport::Stop> VectorExport::CssStops(const CVantelData& data)
{
    if (!data.HasShapedSegments())
        return Stops(data);
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    std::vector<SegmentShape> segments;
    data.BuildStops(positions, colors, segments);
    // Standard asks for knots for straight drawing; every other method asks for knots placed in
    // its own space, matching how CSS mixes that method between stops.
    const RampKnots::Drawing drawing = data.m_interpolation == Interpolation::Standard
                                           ? RampKnots::Drawing::Straight
                                           : RampKnots::Drawing::InMethodSpace;
    RampKnots::Expand(data.m_interpolation, segments, drawing, positions, colors);
    // The knots come in drawing order already.
    std::vector<Stop> stops;
    for (size_t i = 0; i < positions.size(); ++i)
        stops.push_back({positions[i], colors[i]});
    return stops;
}

// Walks neighbouring stops in drawing order, using the positions as DrawingOrder clamps them. A
// pair counts only when its segment has the default shape, has nonzero length and its ends differ
// in both the alpha byte and the RGB bits: 0x80FF0000 to 0xFF0000FF counts, but 0x80FF0000 to
// 0xFFFF0000 does not.
bool VectorExport::StraightSegmentMixesAlphaAndColor(const CVantelData& data)
{
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    std::vector<SegmentShape> segments;
    const size_t n = size_t(data.BuildStops(positions, colors, segments));
    std::vector<float> clamped;
    const std::vector<size_t> order = ColorRamp::DrawingOrder(positions, n, clamped);
    // Written as k + 1 < n so that a count of 0 runs no pass instead of wrapping size_t.
    for (size_t k = 0; k + 1 < n; ++k) {
        const size_t i = order[k];
        const uint32_t a = colors[i];
        const uint32_t b = colors[order[k + 1]];
        if (segments[i].IsDefault() && clamped[i] < clamped[order[k + 1]] && (a >> 24) != (b >> 24) &&
            (a & 0xFFFFFFu) != (b & 0xFFFFFFu))
            return true;
    }
    return false;
}

}  // namespace lumora
