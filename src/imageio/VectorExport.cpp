// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "VectorExport.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/CVantelData.h"
#include "render/GradientRenderer.h"

namespace lumora {

namespace {

// Centred coordinates (origin at the image's centre) in image space.
VectorExport::Point ToImageSpace(const CVantelData& data, double x, double y)
{
    // For an 800 x 600 image, the centred point (0, 0) becomes (400, 300) and (-400, -300) becomes
    // (0, 0).
    return {x + double(data.m_width) * 0.5, y + double(data.m_height) * 0.5};
}

// The shortest digits that read back as v, from the scientific form, written
// in fixed point for exponents -6 to 20 (the digits of an integer padded with
// zeros, not spelled out exactly).
template <class Float>
std::string ShortestOf(Float v)
{
    char text[64];
    // With a format and no precision, to_chars gives the fewest digits that read back as the same
    // Float, so a float gets fewer digits than a double would.
    const char* end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific).ptr;
    const std::string scientific(static_cast<const char*>(text), end);
    const size_t e = scientific.find('e');
    const int exponent = std::stoi(scientific.substr(e + 1));
    if (exponent < -6 || exponent > 20)
        return scientific;
    const bool negative = scientific[0] == '-';
    std::string digits;
    // The mantissa digits, with no sign or point: 1.25e-03 gives "125".
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.')
            digits += scientific[i];
    std::string fixed;
    // 1.25e-03 becomes "0." followed by two zeros and the digits, giving "0.00125".
    if (exponent < 0)
        fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    else if (size_t(exponent) + 1 >= digits.size())
        fixed = digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
    else
        fixed = digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
    // Negative zero prints as "-0e+00", whose digits are "0"; it is written without its sign.
    return negative && fixed != "0" ? "-" + fixed : fixed;
}

// The stops in ascending order of offset, equal offsets in list order.
std::vector<VectorExport::Stop> Sorted(const std::vector<float>& positions, const std::vector<uint32_t>& colors)
{
    std::vector<VectorExport::Stop> stops;
    // colors must have at least as many entries as positions.
    for (size_t i = 0; i < positions.size(); ++i)
        stops.push_back({positions[i], colors[i]});
    std::stable_sort(stops.begin(), stops.end(),
                     [](const VectorExport::Stop& a, const VectorExport::Stop& b) { return a.offset < b.offset; });
    return stops;
}

}  // namespace

std::vector<VectorExport::Stop> VectorExport::Stops(const CVantelData& data)
{
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    data.BuildStops(positions, colors);
    return Sorted(positions, colors);
}

// Like Stops, but from the stops the renderer draws; SvgWriter writes these.
std::vector<VectorExport::Stop> VectorExport::DrawnStops(const CVantelData& data)
{
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    data.BuildDrawnStops(positions, colors);
    return Sorted(positions, colors);
}

std::pair<VectorExport::Point, VectorExport::Point> VectorExport::LinearLine(const CVantelData& data)
{
    // The renderer's line is in centred coordinates, so both ends are shifted into image space.
    const auto [start, end] = GradientRenderer::LinearBrushLine(data);
    return {ToImageSpace(data, start.x, start.y), ToImageSpace(data, end.x, end.y)};
}

VectorExport::Ellipse VectorExport::RadialEllipse(const CVantelData& data)
{
    RectF rect;
    PointF center;
    data.GetEllipse(rect, center);
    Ellipse e{};
    // fabs makes a rect with a negative width or height still give a positive radius.
    e.rx = std::fabs(double(rect.width)) * 0.5;
    e.ry = std::fabs(double(rect.height)) * 0.5;
    e.middle =
        ToImageSpace(data, double(rect.x) + double(rect.width) * 0.5, double(rect.y) + double(rect.height) * 0.5);
    // A zero, NaN or infinite radius or middle marks the ellipse empty; SvgWriter then fills with
    // the last drawn stop's colour.
    e.empty = !(e.rx > 0.0 && e.ry > 0.0 && std::isfinite(e.rx) && std::isfinite(e.ry) &&
                std::isfinite(e.middle.x) && std::isfinite(e.middle.y));
    const bool centerUsable = std::isfinite(center.x) && std::isfinite(center.y);
    // A centre that is not finite falls back to the middle, which puts the focal point at (0, 0)
    // on the unit circle.
    e.center = centerUsable ? ToImageSpace(data, center.x, center.y) : e.middle;
    return e;
}

VectorExport::Point VectorExport::AngleCenter(const CVantelData& data)
{
    const PointF center = GradientRenderer::AngleCenter(data);
    return ToImageSpace(data, center.x, center.y);
}

const char* VectorExport::ShapeName(const CVantelData& data)
{
    switch (data.DrawnShape()) {
    case GradientShape::Conic: return "conic";
    case GradientShape::Diamond: return "diamond";
    case GradientShape::Square: return "square";
    case GradientShape::Spiral: return "spiral";
    case GradientShape::Freeform: return "freeform";
    // Only OfType gives nullptr, and SvgWriter::CanDraw is true only then.
    case GradientShape::OfType: break;
    }
    return nullptr;
}

std::string VectorExport::Decimal(double v, int places)
{
    char text[64];
    // Trailing zeros and a bare point are cut: 2.500 gives "2.5", 3.000 gives "3", and -0.0001 to
    // two places gives "-0", written "0".
    std::snprintf(text, sizeof text, "%.*f", places, v);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

std::string VectorExport::Shortest(double v)
{
    // Magnitudes above FLT_MAX are written from the double; all other values, NaN and infinities
    // included, are written from the float.
    const bool beyondFloat = std::isfinite(v) && std::fabs(v) > double(FLT_MAX);
    return beyondFloat ? ShortestOf(v) : ShortestOf(float(v));
}

std::string VectorExport::HexRgb(uint32_t color)
{
    char text[8];
    // Only the low 24 bits are kept as six lowercase hex digits, so 0x80FF8800 gives "#ff8800";
    // the alpha byte is dropped.
    std::snprintf(text, sizeof text, "#%06x", unsigned(color & 0xFFFFFFu));
    return text;
}

}  // namespace lumora
