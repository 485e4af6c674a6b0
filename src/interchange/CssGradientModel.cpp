#include "CssGradientModel.h"

#include <algorithm>
#include <cmath>

#include "ImportError.h"
#include "render/ColorMixer.h"
#include "render/RampKnots.h"

// Decisions:
// - Linear: "to bottom" and "to right" (180 and 90 degrees) are the
//   top-to-bottom and left-to-right types, as the CSS writer writes them;
//   every other angle is the Diagonal type, whose brush spans the corners
//   along the direction as CSS's gradient line does. Its user line is the
//   gradient line through the centre.
// - Radial: the ending shape's box is the ellipse, `at` its centre. Stops
//   past the ending shape stretch the ellipse so that the last stop lies on
//   it; stops before the centre are cut there. A repeating radial gradient
//   is one period, from the centre, over an ellipse of the period's size,
//   repeated (Spread Repeat).
// - Conic: the conic shape with the start angle and centre. A linear or
//   conic gradient is cut to the box or the turn, each cut taking the exact
//   colour there; a repeating one is laid out period by period.
// - A colour hint is the Curved segment (exactly CSS's curve). A hint at or
//   beyond a stop is a hard edge there, as CSS's curve becomes.
// - CSS mixes premultiplied by alpha; Standard mixes straight. Where both
//   the colour and the transparency change along a segment in Standard,
//   and along a hinted segment whose midpoint lies outside the range the
//   segment curves take, or a hinted segment cut at an edge, the segment is
//   drawn through knots (RampKnots::AddCssStretch) within a level of CSS.
// - A repeating gradient whose stops all lie at one place is the average of
//   its colours everywhere, as CSS draws it.

namespace lumora {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A stretch x0..x1 of one CSS segment, from c0 to c1 shaped by shape, laid
// from t0 to t1 (in the gradient's units).
struct Piece {
    double t0, t1;
    uint32_t c0, c1;
    SegmentShape shape;
    double x0, x1;
};

uint32_t Pack(const ColorMixer::Levels& levels)
{
    uint32_t color = 0;
    for (size_t c = 0; c < 4; ++c)
        color |= uint32_t(std::lround(levels[c])) << (8 * c);
    return color;
}

uint32_t ColorOf(const Piece& piece, double x, Interpolation method)
{
    if (x <= 0.0 || piece.c0 == piece.c1)
        return piece.c0;
    if (x >= 1.0)
        return piece.c1;
    const double mix = piece.shape.IsDefault() ? x : piece.shape.Mix(x);
    return Pack(ColorMixer::Premultiplied(piece.c0, piece.c1, method).At(mix));
}

// The CSS segments of the stops, hints made shapes (a hint at a stop a
// hard edge there).
std::vector<Piece> Segments(const CssGradient& gradient)
{
    std::vector<Piece> segments;
    const std::vector<CssGradient::Stop>& stops = gradient.stops;
    for (size_t k = 0; k + 1 < stops.size(); ++k) {
        const double p0 = stops[k].position, p1 = stops[k + 1].position;
        const uint32_t c0 = stops[k].color, c1 = stops[k + 1].color;
        SegmentShape shape;
        if (stops[k].hint && p1 > p0) {
            const double m = (*stops[k].hint - p0) / (p1 - p0);
            if (m <= 0.0) {
                segments.push_back({p0, p0, c0, c1, {}, 0.0, 1.0});
                segments.push_back({p0, p1, c1, c1, {}, 0.0, 1.0});
                continue;
            }
            if (m >= 1.0) {
                segments.push_back({p0, p1, c0, c0, {}, 0.0, 1.0});
                segments.push_back({p1, p1, c0, c1, {}, 0.0, 1.0});
                continue;
            }
            if (m != 0.5)
                shape = SegmentShape{float(m), SegmentCurve::Curved};
        }
        segments.push_back({p0, p1, c0, c1, shape, 0.0, 1.0});
    }
    return segments;
}

// The pieces of the gradient from lo to hi: the segments cut to the
// window, with the first and last colours before and after them, or
// (repeating) the periods laid side by side.
std::vector<Piece> Window(const CssGradient& gradient, double lo, double hi)
{
    const std::vector<Piece> segments = Segments(gradient);
    const double first = gradient.stops.front().position, last = gradient.stops.back().position;
    std::vector<Piece> laid;
    if (gradient.repeating) {
        const double period = last - first;
        if (!std::isfinite(period))
            throw ImportError("the repeating gradient's stops lie too far apart to repeat");
        // A period more on each side: rounding never leaves the window uncovered.
        const double from = std::floor((lo - first) / period) - 1.0, to = std::ceil((hi - first) / period) + 1.0;
        if ((to - from) * double(segments.size()) > double(CssGradientModel::kMaxPoints))
            throw ImportError("the repeating gradient repeats " + std::to_string(std::llround((hi - lo) / period)) +
                              " times across the element; at most " + std::to_string(CssGradientModel::kMaxPoints) +
                              " points are made");
        for (double k = from; k < to; ++k) {
            for (Piece piece : segments) {
                piece.t0 += k * period;
                piece.t1 += k * period;
                laid.push_back(piece);
            }
        }
    } else {
        const uint32_t c0 = gradient.stops.front().color, c1 = gradient.stops.back().color;
        laid.push_back({std::min(lo, first), first, c0, c0, {}, 0.0, 1.0});
        laid.insert(laid.end(), segments.begin(), segments.end());
        laid.push_back({last, std::max(hi, last), c1, c1, {}, 0.0, 1.0});
    }
    std::vector<Piece> cut;
    for (Piece piece : laid) {
        if (piece.t1 < lo || piece.t0 > hi || (piece.t0 == piece.t1 && (piece.t0 <= lo || piece.t0 >= hi)))
            continue;
        const double span = piece.t1 - piece.t0, part = piece.x1 - piece.x0;
        if (piece.t0 < lo) {
            piece.x0 += (lo - piece.t0) / span * part;
            piece.t0 = lo;
        }
        if (piece.t1 > hi) {
            piece.x1 -= (piece.t1 - hi) / span * part;
            piece.t1 = hi;
        }
        if (piece.t1 > piece.t0 || piece.c0 != piece.c1)
            cut.push_back(piece);
    }
    return cut;
}

// True when the model's segment draws the piece as CSS does.
bool DrawnExactly(const Piece& piece, Interpolation method)
{
    if (piece.c0 == piece.c1)
        return true;
    const bool whole = piece.x0 <= 0.0 && piece.x1 >= 1.0;
    if (!piece.shape.IsDefault() &&
        (!whole || piece.shape.midpoint < SegmentShape::kMinMidpoint || piece.shape.midpoint > SegmentShape::kMaxMidpoint))
        return false;
    const uint32_t a = piece.c0, b = piece.c1;
    const bool mixesAlphaAndColor = (a >> 24) != (b >> 24) && (a & 0xFFFFFFu) != (b & 0xFFFFFFu);
    return method != Interpolation::Standard || !mixesAlphaAndColor;
}

// Points and segments of the pieces, laid over lo..hi as 0..100 %.
void SetPoints(CVantelData& data, const std::vector<Piece>& pieces, double lo, double hi)
{
    const Interpolation method = data.m_interpolation;
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    std::vector<SegmentShape> shapes;
    const auto add = [&](float position, uint32_t color, SegmentShape shape) {
        // Periods of stops far beyond the element lose their places to
        // rounding: never a point before the last.
        if (!positions.empty())
            position = std::max(position, positions.back());
        if (!positions.empty() && positions.back() == position && colors.back() == color) {
            shapes.back() = shape;
            return;
        }
        positions.push_back(position);
        colors.push_back(color);
        shapes.push_back(shape);
    };
    const auto at = [&](double t) { return float(std::clamp((t - lo) / (hi - lo), 0.0, 1.0)); };
    // Checked as they come too, so that hostile input costs no more work.
    const auto checkCount = [&] {
        if (positions.size() > CssGradientModel::kMaxPoints)
            throw ImportError("the gradient needs more than " + std::to_string(CssGradientModel::kMaxPoints) +
                              " points to be drawn as CSS draws it");
    };
    for (const Piece& piece : pieces) {
        checkCount();
        const uint32_t start = ColorOf(piece, piece.x0, method), end = ColorOf(piece, piece.x1, method);
        if (piece.t1 <= piece.t0 || DrawnExactly(piece, method)) {
            add(at(piece.t0), start, piece.x0 <= 0.0 && piece.x1 >= 1.0 ? piece.shape : SegmentShape{});
            add(at(piece.t1), end, {});
            continue;
        }
        std::vector<float> knotPositions;
        std::vector<uint32_t> knotColors;
        RampKnots::AddCssStretch(method, piece.shape, piece.c0, piece.c1, piece.x0, piece.x1, at(piece.t0),
                                 at(piece.t1), knotPositions, knotColors);
        for (size_t k = 0; k < knotPositions.size(); ++k)
            add(knotPositions[k], knotColors[k], {});
    }
    checkCount();
    data.m_points.clear();
    for (size_t i = 0; i < positions.size(); ++i)
        data.m_points.push_back({positions[i] * 100.0f, colors[i], 0});
    data.m_segments = shapes;
}

// The average of the stops' colours, each channel premultiplied.
uint32_t Average(const CssGradient& gradient)
{
    double sum[4] = {};
    for (const CssGradient::Stop& stop : gradient.stops) {
        const double alpha = double(stop.color >> 24);
        sum[3] += alpha;
        for (int c = 0; c < 3; ++c)
            sum[c] += double((stop.color >> (8 * c)) & 0xFFu) * alpha;
    }
    uint32_t color = uint32_t(std::lround(sum[3] / double(gradient.stops.size()))) << 24;
    for (int c = 0; c < 3 && sum[3] > 0.0; ++c)
        color |= uint32_t(std::lround(sum[c] / sum[3])) << (8 * c);
    return color;
}

void SetLinear(CVantelData& data, const CssGradient& gradient)
{
    const double angle = std::fmod(std::fmod(gradient.angle, 360.0) + 360.0, 360.0);
    data.m_type = angle == 180.0 ? TopToBottom : angle == 90.0 ? LeftToRight : Diagonal;
    if (data.m_type == Diagonal) {
        const double a = angle * kPi / 180.0;
        const double half = (std::fabs(data.m_width * std::sin(a)) + std::fabs(data.m_height * std::cos(a))) * 0.5;
        const double dx = std::sin(a) * half, dy = -std::cos(a) * half;
        data.m_lineStart = PointF{float(-dx), float(-dy)};
        data.m_lineEnd = PointF{float(dx), float(dy)};
    }
    SetPoints(data, Window(gradient, 0.0, 1.0), 0.0, 1.0);
}

void SetRadial(CVantelData& data, const CssGradient& gradient)
{
    data.m_type = Radial;
    const float cx = float(gradient.centerX - data.m_width * 0.5), cy = float(gradient.centerY - data.m_height * 0.5);
    data.m_center = PointF{cx, cy};
    double scale = 1.0;
    if (gradient.repeating) {
        scale = gradient.stops.back().position - gradient.stops.front().position;
        data.m_spread = Spread::Repeat;
        SetPoints(data, Window(gradient, 0.0, scale), 0.0, scale);
    } else {
        scale = std::max(1.0, gradient.stops.back().position);
        SetPoints(data, Window(gradient, 0.0, scale), 0.0, scale);
    }
    const float rx = float(gradient.radiusX * scale), ry = float(gradient.radiusY * scale);
    data.m_ellipse = RectF{cx - rx, cy - ry, rx * 2.0f, ry * 2.0f};
}

void SetConic(CVantelData& data, const CssGradient& gradient)
{
    data.m_type = Radial;
    data.m_shape = GradientShape::Conic;
    data.m_angle = float(std::fmod(gradient.angle, 360.0));
    data.m_center = PointF{float(gradient.centerX - data.m_width * 0.5), float(gradient.centerY - data.m_height * 0.5)};
    SetPoints(data, Window(gradient, 0.0, 1.0), 0.0, 1.0);
}

}  // namespace

CVantelData CssGradientModel::Build(const CssGradient& gradient, int32_t width, int32_t height)
{
    CVantelData data;
    data.m_width = width;
    data.m_height = height;
    data.m_interpolation = gradient.method;
    const double period = gradient.stops.back().position - gradient.stops.front().position;
    if (gradient.stops.size() == 1 || (gradient.repeating && !(period > 1e-9))) {
        const uint32_t color = gradient.stops.size() == 1 ? gradient.stops[0].color : Average(gradient);
        data.m_points = {{0.0f, color, 0}, {100.0f, color, 0}};
        return data;
    }
    switch (gradient.function) {
    case CssGradient::Function::Linear: SetLinear(data, gradient); break;
    case CssGradient::Function::Radial: SetRadial(data, gradient); break;
    case CssGradient::Function::Conic: SetConic(data, gradient); break;
    }
    return data;
}

}  // namespace lumora
