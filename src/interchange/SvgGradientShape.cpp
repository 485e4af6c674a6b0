// Interchange library (src/interchange/, lumora_interchange): no Qt.
#include "SvgGradientShape.h"

#include <algorithm>
#include <cmath>

#include "ImportError.h"
#include "render/GradientRenderer.h"

// Decisions:
// - SVG mixes colour and opacity between stops in sRGB with straight alpha
//   (its color-interpolation is sRGB; rsvg and browsers mix unpremultiplied),
//   which is the Standard method: each stop is one point, no points between.
// - A linear gradient's colour is a linear function of the pixel under any
//   invertible map, so every gradientTransform is carried: the lines of equal
//   colour in the image fix the direction, and TopToBottom, LeftToRight or
//   Diagonal (for other directions) draws along its brush line from corner to
//   corner. The stops are placed where their lines cross the brush line; the
//   colours where the brush line begins and ends are worked out (the stops
//   beyond are dropped), and a repeating or reflecting gradient is unrolled
//   into its periods across the image.
// - A radial gradient keeps its circle's map onto an upright ellipse: the
//   ellipse box, the focal point as the off-centre centre (SVG's cone of
//   circles from the focal point measures each pixel along the ray from it,
//   as the renderer does) and the spread.

namespace lumora {

namespace {

struct Knot {
    double t;
    uint32_t color;
};

uint32_t Mix(uint32_t a, uint32_t b, double f)
{
    uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = double((a >> shift) & 0xFFu);
        const double cb = double((b >> shift) & 0xFFu);
        mixed |= uint32_t(std::lround(ca + (cb - ca) * f)) << shift;
    }
    return mixed;
}

// The colour at t of knots in ascending order, padded beyond the ends;
// fromRight: where knots share t, the last one's (else the first one's).
uint32_t ColorAt(const std::vector<Knot>& knots, double t, bool fromRight)
{
    const auto after = fromRight ? std::upper_bound(knots.begin(), knots.end(), t,
                                                    [](double v, const Knot& k) { return v < k.t; })
                                 : std::lower_bound(knots.begin(), knots.end(), t,
                                                    [](const Knot& k, double v) { return k.t < v; });
    if (after == knots.begin())
        return knots.front().color;
    if (after == knots.end())
        return knots.back().color;
    const Knot& lo = *(after - 1);
    const Knot& hi = *after;
    return Mix(lo.color, hi.color, (t - lo.t) / (hi.t - lo.t));
}

// The whole periods of SVG's gradient vector that cover lo..hi: the first
// and one past the last. Throws ImportError when they would unroll into
// more points than the limit.
std::pair<double, double> PeriodRange(const SvgGradientShape::Gradient& g, double lo, double hi)
{
    const double first = std::floor(lo);
    const double last = std::max(first + 1.0, std::ceil(hi));
    if (!((last - first) * double(g.stops.size() + 2) <= SvgGradientShape::kMaxPoints))
        throw ImportError("the gradient repeats too often across the image");
    return {first, last};
}

// The stops along t of SVG's gradient vector from lo to hi, repeated or
// reflected as spread says (padded beyond them otherwise).
std::vector<Knot> Periods(const SvgGradientShape::Gradient& g, double lo, double hi)
{
    using Spread = SvgGradientShape::SpreadMethod;
    std::vector<Knot> knots;
    if (g.spread == Spread::Pad) {
        for (const auto& s : g.stops)
            knots.push_back({s.offset, s.color});
        return knots;
    }
    const auto [first, last] = PeriodRange(g, lo, hi);
    for (double k = first; k < last; k += 1.0) {
        const bool mirrored = g.spread == Spread::Reflect && std::fmod(std::fabs(k), 2.0) == 1.0;
        std::vector<Knot> period = {{0.0, g.stops.front().color}};
        for (const auto& s : g.stops)
            period.push_back({s.offset, s.color});
        period.push_back({1.0, g.stops.back().color});
        if (mirrored) {
            std::reverse(period.begin(), period.end());
            for (Knot& p : period)
                p.t = 1.0 - p.t;
        }
        for (const Knot& p : period)
            knots.push_back({k + p.t, p.color});
    }
    return knots;
}

CVantelData WithPoints(CVantelData data, const std::vector<Knot>& knots)
{
    for (const Knot& k : knots)
        data.m_points.push_back({float(k.t * 100.0), k.color, data.m_points.empty() ? GPF_FOCUSED | GPF_SELECTED : 0u});
    return data;
}

CVantelData Sized(int32_t width, int32_t height)
{
    CVantelData data;
    data.m_width = width;
    data.m_height = height;
    return data;
}

}  // namespace

CVantelData SvgGradientShape::Solid(uint32_t color, int32_t width, int32_t height)
{
    return WithPoints(Sized(width, height), {{0.0, color}, {1.0, color}});
}

SvgGradientShape::Placement SvgGradientShape::PlaceLinear(const Gradient& g, Point p1, Point p2)
{
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    const double length2 = dx * dx + dy * dy;
    const SvgAffine& m = g.toImage;
    const double det = m.Determinant();
    Placement place{Sized(g.width, g.height), 0.0, 0.0};
    if (!(length2 > 0.0))
        return place;
    // t = grad . (q - q1) in the image.
    const std::pair<double, double> q1 = m.Apply(p1.x, p1.y);
    const double q1x = q1.first;
    const double q1y = q1.second;
    const double gx = (m.d * dx - m.b * dy) / det / length2;
    const double gy = (-m.c * dx + m.a * dy) / det / length2;
    const double g2 = gx * gx + gy * gy;
    CVantelData& data = place.data;
    const double flat = 1e-12 * std::sqrt(g2);
    if (std::fabs(gx) <= flat && gy > 0.0) {
        data.m_type = TopToBottom;
    } else if (std::fabs(gy) <= flat && gx > 0.0) {
        data.m_type = LeftToRight;
    } else {
        data.m_type = Diagonal;
        const double cx = q1x - double(g.width) * 0.5;
        const double cy = q1y - double(g.height) * 0.5;
        data.m_lineStart = {float(cx), float(cy)};
        data.m_lineEnd = {float(cx + gx / g2), float(cy + gy / g2)};
    }
    const auto [start, end] = GradientRenderer::LinearBrushLine(data);
    const auto tAt = [&](PointF p) {
        return gx * (double(p.x) + double(g.width) * 0.5 - q1x) + gy * (double(p.y) + double(g.height) * 0.5 - q1y);
    };
    place.start = tAt(start);
    place.span = tAt(end) - place.start;
    if (!std::isfinite(place.span))
        place.span = 0.0;
    return place;
}

void SvgGradientShape::CheckLinear(const Gradient& g, Point p1, Point p2)
{
    const Placement place = PlaceLinear(g, p1, p2);
    if (place.span != 0.0 && g.spread != SpreadMethod::Pad)
        PeriodRange(g, std::min(place.start, place.start + place.span), std::max(place.start, place.start + place.span));
}

CVantelData SvgGradientShape::Linear(const Gradient& g, Point p1, Point p2)
{
    const auto [data, a, b] = PlaceLinear(g, p1, p2);
    if (b == 0.0)
        return Solid(g.stops.back().color, g.width, g.height);
    std::vector<Knot> knots = Periods(g, std::min(a, a + b), std::max(a, a + b));
    for (Knot& k : knots)
        k.t = (k.t - a) / b;
    if (b < 0.0)
        std::reverse(knots.begin(), knots.end());
    std::vector<Knot> clipped = {{0.0, ColorAt(knots, 0.0, true)}};
    for (const Knot& k : knots)
        if (k.t > 0.0 && k.t < 1.0)
            clipped.push_back(k);
    clipped.push_back({1.0, ColorAt(knots, 1.0, false)});
    return WithPoints(data, clipped);
}

bool SvgGradientShape::KeepsEllipseUpright(const SvgAffine& m)
{
    const double scale = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
    return std::fabs(m.a * m.b + m.c * m.d) <= 1e-9 * scale;
}

CVantelData SvgGradientShape::Radial(const Gradient& g, Point center, double r, Point focus)
{
    const SvgAffine& m = g.toImage;
    const double rx = r * std::sqrt(m.a * m.a + m.c * m.c);
    const double ry = r * std::sqrt(m.b * m.b + m.d * m.d);
    const auto [mx, my] = m.Apply(center.x, center.y);
    const auto [fx, fy] = m.Apply(focus.x, focus.y);
    const double halfW = double(g.width) * 0.5;
    const double halfH = double(g.height) * 0.5;
    CVantelData data = Sized(g.width, g.height);
    data.m_type = GradientType::Radial;
    data.m_ellipse = {float(mx - rx - halfW), float(my - ry - halfH), float(2.0 * rx), float(2.0 * ry)};
    data.m_center = {float(fx - halfW), float(fy - halfH)};
    data.m_spread = g.spread == SpreadMethod::Repeat    ? Spread::Repeat
                    : g.spread == SpreadMethod::Reflect ? Spread::Reflect
                                                        : Spread::Default;
    std::vector<Knot> knots;
    for (const Stop& s : g.stops)
        knots.push_back({s.offset, s.color});
    return WithPoints(data, knots);
}

}  // namespace lumora
