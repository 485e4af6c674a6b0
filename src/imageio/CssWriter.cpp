// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "CssWriter.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "VectorExport.h"
#include "model/CVantelData.h"
#include "render/ColorMixer.h"

// Decisions:
// - Diagonal: a repeating-linear-gradient whose stops run along the brush
//   line and back (the mirrored continuation), its length in pixels. CSS
//   starts an angled gradient where the perpendicular through the corner
//   behind the direction meets it, and spans the image's extent along it, as
//   the brush line does.
// - CSS interpolates premultiplied by alpha, the renderer's Standard method
//   straight: between two stops that differ in both alpha and colour the two
//   disagree, so such a Standard gradient is refused. The other methods name
//   their space (CSS Color 4) and mix premultiplied, as CSS does. So is a centre away from the ellipse's middle, which
//   CSS cannot place.
// - What the renderer draws in one colour is that colour.
// - Shaped segments (midpoints, curves) are drawn through in-between stops,
//   not colour hints, which browsers draw only roughly.
// - Conic: conic-gradient(from A at X Y, ...), its stops in percent of the
//   turn; Reflect runs them there over the first half turn and back over the
//   second. Radial with Repeat is a repeating-radial-gradient of the same
//   ellipse, with Reflect one whose stops run there and back over twice the
//   ellipse. CSS has no diamond, square or spiral: those are refused.
// - Sizes and places are percentages of the box wherever CSS takes them, so
//   that the value drawn in a box of another size is the picture stretched
//   to it: the radial ellipse's radii and middle, every stop. A diagonal's
//   angle is the one of the project's proportions (CSS turns no angle with
//   the box); its stops span the box along it.
// - OkLCh: a grey stop's hue is powerless and takes its neighbour's, but
//   browsers give a grey the hue of its conversion noise, and near-greys
//   fare no better: Chromium takes #fffffe (chroma 0.0013) as having no hue,
//   where the renderer keeps its yellow one, and loses the hue of an oklch()
//   stop of chroma 0.0003 by 5 levels. So next to a stop of less chroma than
//   kGreyChroma, where the gradient leaves it towards one of more, an
//   in-between stop is written in oklch() with the renderer's own mix at the
//   fraction of the segment where the premultiplied chroma reaches
//   kGreyChroma. Up to there any hue a browser picks moves the colour by at
//   most 3 levels (a chroma of 0.002 moves an sRGB channel by at most 1.5 of
//   255 levels), over a sliver of the segment; from there on both ends carry
//   the renderer's hues. Chromium then draws within 2 levels of the PNG.

namespace lumora {

namespace {

constexpr int kPlaces = 4;
// OkLCh chroma below which browsers keep no hue (see the decisions).
constexpr double kGreyChroma = 0.002;
// A centre closer than this to the ellipse's middle (in pixels) changes no level.
constexpr double kCenterTolerance = 1.0 / 1024.0;

std::string Color(uint32_t color)
{
    std::string s = VectorExport::HexRgb(color);
    if (VectorExport::Alpha(color) != 255) {
        char alpha[3];
        std::snprintf(alpha, sizeof alpha, "%02x", unsigned(VectorExport::Alpha(color)));
        s += alpha;
    }
    return s;
}

// A stop as CSS writes it: offset 0..1 (up to 2 for the mirrored
// diagonal), colour text.
struct TextStop {
    double offset;
    std::string color;
};

// The renderer's OkLCh colour u of the way from one stop to another:
// oklch(L C h / alpha).
std::string OklchBetween(uint32_t from, uint32_t to, double u)
{
    const ColorMixer::Coords c = ColorMixer(from, to, Interpolation::OkLCh).CoordsAt(u);
    std::string text = "oklch(" + VectorExport::Decimal(c[0], 6) + " " + VectorExport::Decimal(c[1], 6) + " " +
                       VectorExport::Decimal(std::fmod(c[2] + 360.0, 360.0), kPlaces);
    if (c[3] < 1.0)
        text += " / " + VectorExport::Decimal(c[3], kPlaces);
    return text + ")";
}

// The stops as CSS writes them; for OkLCh with the in-between stops beside
// grey ones.
std::vector<TextStop> TextStops(const std::vector<VectorExport::Stop>& stops, Interpolation method)
{
    // Premultiplied chroma.
    const auto chroma = [](uint32_t color) {
        const ColorMixer::Coords c = ColorMixer::ToSpace(color, Interpolation::OkLCh);
        return c[1] * c[3];
    };
    // The in-between stop from stops[from] towards stops[to], if one is needed.
    const auto between = [&](size_t from, size_t to, std::vector<TextStop>& out) {
        const VectorExport::Stop& a = stops[from];
        const VectorExport::Stop& b = stops[to];
        const double ca = chroma(a.color), cb = chroma(b.color);
        if (method != Interpolation::OkLCh || a.offset == b.offset || ca >= kGreyChroma || cb <= kGreyChroma)
            return;
        const double u = (kGreyChroma - ca) / (cb - ca);
        out.push_back({a.offset + (b.offset - a.offset) * u, OklchBetween(a.color, b.color, u)});
    };
    std::vector<TextStop> out;
    for (size_t k = 0; k < stops.size(); ++k) {
        if (k > 0)
            between(k, k - 1, out);
        out.push_back({stops[k].offset, Color(stops[k].color)});
        if (k + 1 < stops.size())
            between(k, k + 1, out);
    }
    return out;
}

std::string StopList(const std::vector<VectorExport::Stop>& stops, Interpolation method)
{
    std::string s;
    for (const TextStop& stop : TextStops(stops, method))
        s += ", " + stop.color + " " + VectorExport::Decimal(stop.offset * 100.0, kPlaces) + "%";
    return s;
}

// A length or place along the box's width or height, in percent of it.
std::string OfWidth(const CVantelData& data, double v)
{
    return VectorExport::Decimal(v * 100.0 / data.m_width, kPlaces) + "%";
}

std::string OfHeight(const CVantelData& data, double v)
{
    return VectorExport::Decimal(v * 100.0 / data.m_height, kPlaces) + "%";
}

// The colour interpolation method of the gradient functions, with a leading
// blank; none for Standard, which is CSS's own for these colours.
std::string Space(Interpolation method)
{
    switch (method) {
    case Interpolation::Standard: return "";
    case Interpolation::Linear: return " in srgb-linear";
    case Interpolation::Oklab: return " in oklab";
    case Interpolation::OkLCh: return " in oklch";
    }
    return "";
}

std::string DiagonalGradient(const CVantelData& data, const std::vector<VectorExport::Stop>& stops)
{
    constexpr double pi = 3.14159265358979323846;
    const auto [start, end] = VectorExport::LinearLine(data);
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    // CSS angles point up at 0deg and turn clockwise.
    double angle = std::atan2(dx, -dy) * 180.0 / pi;
    if (angle < 0.0)
        angle += 360.0;
    std::vector<VectorExport::Stop> there = stops;
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        there.push_back({2.0f - it->offset, it->color});
    return "repeating-linear-gradient(" + VectorExport::Decimal(angle, kPlaces) + "deg" +
           Space(data.m_interpolation) + StopList(there, data.m_interpolation) + ")";
}

CssWriter::Result RadialGradient(const CVantelData& data, const std::vector<VectorExport::Stop>& stops)
{
    const VectorExport::Ellipse e = VectorExport::RadialEllipse(data);
    if (e.empty)
        return {Color(stops.back().color), ""};
    if (std::fabs(e.center.x - e.middle.x) > kCenterTolerance || std::fabs(e.center.y - e.middle.y) > kCenterTolerance)
        return {"", "its centre is away from the middle of the ellipse", CssWriter::Problem::CenterAway};
    return {"radial-gradient(ellipse " + OfWidth(data, e.rx) + " " + OfHeight(data, e.ry) + " at " +
                OfWidth(data, e.middle.x) + " " + OfHeight(data, e.middle.y) + Space(data.m_interpolation) +
                StopList(stops, data.m_interpolation) + ")",
            ""};
}

// The stops over the first half (offsets halved) and back over the second, in
// 0..1 of a period.
std::vector<VectorExport::Stop> ThereAndBack(const std::vector<VectorExport::Stop>& stops)
{
    std::vector<VectorExport::Stop> both;
    for (const VectorExport::Stop& stop : stops)
        both.push_back({stop.offset * 0.5f, stop.color});
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        both.push_back({1.0f - it->offset * 0.5f, it->color});
    return both;
}

CssWriter::Result ConicGradient(const CVantelData& data, const std::vector<VectorExport::Stop>& stops)
{
    const double angle = std::isfinite(data.m_angle) ? std::fmod(double(data.m_angle), 360.0) : 0.0;
    const VectorExport::Point center = VectorExport::AngleCenter(data);
    const bool reflect = data.DrawnSpread() == Spread::Reflect;
    return {"conic-gradient(from " + VectorExport::Decimal(angle < 0.0 ? angle + 360.0 : angle, kPlaces) + "deg at " +
                OfWidth(data, center.x) + " " + OfHeight(data, center.y) + Space(data.m_interpolation) +
                StopList(reflect ? ThereAndBack(stops) : stops, data.m_interpolation) + ")",
            ""};
}

// Radial past the ellipse: the radial gradient of the stops once (Repeat) or
// there and back over twice the ellipse (Reflect), repeated. An ellipse with
// no inside is its one colour.
CssWriter::Result RepeatingRadialGradient(const CVantelData& data, const std::vector<VectorExport::Stop>& stops)
{
    if (VectorExport::RadialEllipse(data).empty)
        return RadialGradient(data, stops);
    std::vector<VectorExport::Stop> period = stops;
    if (data.DrawnSpread() == Spread::Reflect) {
        period = ThereAndBack(stops);
        for (VectorExport::Stop& stop : period)
            stop.offset *= 2.0f;
    }
    CssWriter::Result result = RadialGradient(data, period);
    if (!result.value.empty())
        result.value = "repeating-" + result.value;
    return result;
}

// The name of a shape CSS has no gradient for, or nullptr.
const char* ShapeCssLacks(const CVantelData& data)
{
    return data.DrawnShape() == GradientShape::Conic ? nullptr : VectorExport::ShapeName(data);
}

// The Radial type's shapes that CSS has.
CssWriter::Result ShapeGradient(const CVantelData& data, const std::vector<VectorExport::Stop>& stops)
{
    if (data.DrawnShape() == GradientShape::Conic)
        return ConicGradient(data, stops);
    if (data.DrawnSpread() == Spread::Repeat || data.DrawnSpread() == Spread::Reflect)
        return RepeatingRadialGradient(data, stops);
    return RadialGradient(data, stops);
}

}  // namespace

CssWriter::Result CssWriter::Background(const CVantelData& data)
{
    if (const char* shape = ShapeCssLacks(data))
        return {"", std::string("CSS has no ") + shape + " gradient", Problem::NoSuchShape};
    const std::vector<VectorExport::Stop> stops = VectorExport::CssStops(data);
    if (data.m_interpolation == Interpolation::Standard && data.m_type >= TopToBottom && data.m_type <= Radial &&
        VectorExport::StraightSegmentMixesAlphaAndColor(data))
        return {"", "it blends colours whose transparency changes too, which CSS mixes differently",
                Problem::AlphaWithColor};
    switch (data.m_type) {
    case TopToBottom:
        return {"linear-gradient(to bottom" + Space(data.m_interpolation) + StopList(stops, data.m_interpolation) + ")",
                ""};
    case LeftToRight:
        return {"linear-gradient(to right" + Space(data.m_interpolation) + StopList(stops, data.m_interpolation) + ")",
                ""};
    case Diagonal:
        return {DiagonalGradient(data, stops), ""};
    case Radial:
        return ShapeGradient(data, stops);
    }
    return {Color(data.HasTransparency() ? 0u : 0xFF000000u), ""};
}

}  // namespace lumora
