#include "FreeformField.h"

#include <algorithm>
#include <cmath>

#include "ColorMixer.h"
#include "model/CVantelData.h"

// Decisions:
// - OkLCh has no weighted mean of many hues: it is mixed as Oklab.
// - Premultiplied mixing needs some alpha to weigh by: a project whose
//   points are all fully transparent mixes straight. Where every weighted
//   point is transparent (at such a point's own place) the colour is the
//   straight mean, which cannot be seen.
// - Coincident points share their place: there the colour is their mean,
//   the limit of the rule from every side.
// - A gradient without points is the white of the other shapes.
// - Levels finds the weights relative to the nearest point, (d_min / d_k)^p,
//   so that none overflows however near a point lies or underflows however
//   far all of them are.

namespace lumora {

FreeformField::FreeformField(const CVantelData& data)
    : m_space(data.m_interpolation == Interpolation::OkLCh ? Interpolation::Oklab : data.m_interpolation),
      m_falloff(data.DrawnFalloff())
{
    std::vector<PointF> places = data.FreeformPlaces();
    std::vector<uint32_t> colors;
    for (const GradientPoint& p : data.m_points)
        colors.push_back(p.color);
    if (places.empty()) {
        places.push_back(PointF{0.0f, 0.0f});
        colors.push_back(0xFFFFFFFFu);
    }
    m_premultiplied = m_space != Interpolation::Standard &&
                      std::any_of(colors.begin(), colors.end(), [](uint32_t c) { return (c >> 24) != 0; });
    m_scale = float(std::max({1, data.m_width, data.m_height}));
    for (size_t k = 0; k < places.size(); ++k) {
        const ColorMixer::Coords c = ColorMixer::ToSpace(colors[k], m_space);
        const double weight = m_premultiplied ? c[3] : 1.0;
        m_coords.push_back(c);
        m_x.push_back(places[k].x);
        m_y.push_back(places[k].y);
        for (size_t i = 0; i < 3; ++i)
            m_c[i].push_back(float(c[i] * weight));
        m_a.push_back(float(c[3]));
    }
}

void FreeformField::Levels(double x, double y, double levels[4]) const
{
    const size_t n = m_x.size();
    std::vector<double> d2(n);
    double nearest = INFINITY;
    for (size_t k = 0; k < n; ++k) {
        d2[k] = (x - m_x[k]) * (x - m_x[k]) + (y - m_y[k]) * (y - m_y[k]);
        nearest = std::min(nearest, d2[k]);
    }
    // Sums of the weights, of the weights times alpha, and of the straight
    // and the alpha-weighted coordinates.
    double w = 0.0, wa = 0.0, straight[3] = {}, weighted[3] = {};
    for (size_t k = 0; k < n; ++k) {
        double weight;
        if (nearest == 0.0)
            weight = d2[k] == 0.0 ? 1.0 : 0.0;
        else
            weight = std::pow(nearest / d2[k], 0.5 * double(m_falloff));
        if (!(weight > 0.0))
            continue;
        const ColorMixer::Coords& c = m_coords[k];
        w += weight;
        wa += weight * c[3];
        for (size_t i = 0; i < 3; ++i) {
            straight[i] += weight * c[i];
            weighted[i] += weight * c[3] * c[i];
        }
    }
    ColorMixer::Coords mixed{};
    const bool premultiplied = m_premultiplied && wa > 0.0;
    for (size_t i = 0; i < 3; ++i)
        mixed[i] = premultiplied ? weighted[i] / wa : straight[i] / w;
    mixed[3] = wa / w;
    const ColorMixer::Levels out = ColorMixer::FromSpace(mixed, m_space);
    std::copy(out.begin(), out.end(), levels);
}

}  // namespace lumora
