// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "CssWriter.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "VectorExport.h"
#include "model/CVantelData.h"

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

namespace lumora {

namespace {

constexpr int kPlaces = 4;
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

std::string StopList(const std::vector<VectorExport::Stop>& stops, double scale, const char* unit)
{
    std::string s;
    for (const VectorExport::Stop& stop : stops)
        s += ", " + Color(stop.color) + " " + VectorExport::Decimal(stop.offset * scale, kPlaces) + unit;
    return s;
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
    const double length = std::hypot(dx, dy);
    // CSS angles point up at 0deg and turn clockwise.
    double angle = std::atan2(dx, -dy) * 180.0 / pi;
    if (angle < 0.0)
        angle += 360.0;
    std::vector<VectorExport::Stop> there = stops;
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        there.push_back({2.0f - it->offset, it->color});
    return "repeating-linear-gradient(" + VectorExport::Decimal(angle, kPlaces) + "deg" +
           Space(data.m_interpolation) + StopList(there, length, "px") + ")";
}

CssWriter::Result RadialGradient(const CVantelData& data, const std::vector<VectorExport::Stop>& stops)
{
    const VectorExport::Ellipse e = VectorExport::RadialEllipse(data);
    if (e.empty)
        return {Color(stops.back().color), ""};
    if (std::fabs(e.center.x - e.middle.x) > kCenterTolerance || std::fabs(e.center.y - e.middle.y) > kCenterTolerance)
        return {"", "its centre is away from the middle of the ellipse", CssWriter::Problem::CenterAway};
    const auto px = [](double v) { return VectorExport::Decimal(v, kPlaces) + "px"; };
    return {"radial-gradient(ellipse " + px(e.rx) + " " + px(e.ry) + " at " + px(e.middle.x) + " " + px(e.middle.y) +
                Space(data.m_interpolation) + StopList(stops, 100.0, "%") + ")",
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
    const auto px = [](double v) { return VectorExport::Decimal(v, kPlaces) + "px"; };
    const bool reflect = data.DrawnSpread() == Spread::Reflect;
    return {"conic-gradient(from " + VectorExport::Decimal(angle < 0.0 ? angle + 360.0 : angle, kPlaces) + "deg at " +
                px(center.x) + " " + px(center.y) + Space(data.m_interpolation) +
                StopList(reflect ? ThereAndBack(stops) : stops, 100.0, "%") + ")",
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
        return {"linear-gradient(to bottom" + Space(data.m_interpolation) + StopList(stops, 100.0, "%") + ")", ""};
    case LeftToRight:
        return {"linear-gradient(to right" + Space(data.m_interpolation) + StopList(stops, 100.0, "%") + ")", ""};
    case Diagonal:
        return {DiagonalGradient(data, stops), ""};
    case Radial:
        return ShapeGradient(data, stops);
    }
    return {Color(data.HasTransparency() ? 0u : 0xFF000000u), ""};
}

}  // namespace lumora
