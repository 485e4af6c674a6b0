// The model's drawing methods: they belong to CVantelData but need the
// renderer, which builds on the model, so they live here.
#include "model/CVantelData.h"

#include "GradientRenderer.h"
#include "RampKnots.h"

namespace lumora {

int32_t CVantelData::BuildDrawnStops(std::vector<float>& positions, std::vector<uint32_t>& colors) const
{
    std::vector<SegmentShape> segments;
    BuildStops(positions, colors, segments);
    RampKnots::Expand(m_interpolation, segments, RampKnots::Drawing::Straight, positions, colors);
    return int32_t(positions.size());
}

std::shared_ptr<Bitmap> CVantelData::Render() const
{
    return GradientRenderer(*this).Render();
}

}  // namespace lumora
