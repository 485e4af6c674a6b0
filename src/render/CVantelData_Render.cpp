// The model's drawing methods: they belong to CVantelData but need the
// renderer, which builds on the model, so they live here.
#include "model/CVantelData.h"

#include <algorithm>
#include <cmath>
#include <tuple>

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

std::vector<PointF> CVantelData::PlacesAlongLine() const
{
    // The line runs through the image centre: moving it across its own
    // direction changes nothing in a linear picture, and the points then
    // stand where the picture is seen.
    PointF start, end;
    if (m_type == Radial) {
        RectF box;
        PointF center;
        GetEllipse(box, center);
        start = GradientRenderer::AngleCenter(*this);
        float reach = std::fabs(box.width) * 0.5f;
        if (!(std::isfinite(reach) && reach > 0.0f))
            reach = float(std::min(m_width, m_height)) * 0.5f;
        end = PointF{start.x + reach, start.y};
    } else {
        std::tie(start, end) = GradientRenderer::LinearBrushLine(*this);
        const double dx = double(end.x) - start.x, dy = double(end.y) - start.y;
        const double len2 = dx * dx + dy * dy;
        const double foot = len2 > 0.0 ? -(double(start.x) * dx + double(start.y) * dy) / len2 : 0.0;
        const double ox = -(start.x + foot * dx), oy = -(start.y + foot * dy);
        start = PointF{float(start.x + ox), float(start.y + oy)};
        end = PointF{float(end.x + ox), float(end.y + oy)};
    }
    std::vector<PointF> places;
    for (const GradientPoint& p : m_points) {
        const double u = std::isfinite(p.position) ? double(p.position) / 100.0 : 0.0;
        places.push_back(PointF{float(start.x + (double(end.x) - start.x) * u),
                                float(start.y + (double(end.y) - start.y) * u)});
    }
    return places;
}

std::shared_ptr<Bitmap> CVantelData::Render() const
{
    return GradientRenderer(*this).Render();
}

}  // namespace lumora
