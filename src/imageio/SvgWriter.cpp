// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "SvgWriter.h"

#include <vector>

#include "VectorExport.h"
#include "model/CVantelData.h"

// Decisions:
// - Stops are written in the order the renderer draws them: SVG would raise
//   an offset below its predecessor's instead.
// - The stops are those the renderer draws: an interpolation method other
//   than Standard, which SVG cannot name, comes as the knots that straight
//   sRGB mixing draws within a level of the method's colours; their number
//   follows from that bound, not from a fixed count.
// - What the renderer draws in one colour (an ellipse with no inside, a type
//   outside 0..3) is a plain filled rectangle.
// - Numbers are written in their shortest round-trip form: a reader gets back
//   the same floats, however large or small.

namespace lumora {

namespace {

std::string Attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string Number(double v) { return VectorExport::Shortest(v); }

// A colour as a colour attribute and, unless opaque, an opacity attribute.
std::string Paint(const char* colorName, const char* opacityName, uint32_t color)
{
    std::string s = Attribute(colorName, VectorExport::HexRgb(color));
    if (VectorExport::Alpha(color) != 255)
        s += Attribute(opacityName, Number(VectorExport::Alpha(color) / 255.0));
    return s;
}

std::string StopElements(const CVantelData& data)
{
    std::string s;
    for (const VectorExport::Stop& stop : VectorExport::DrawnStops(data))
        s += "      <stop" + Attribute("offset", Number(stop.offset)) +
             Paint("stop-color", "stop-opacity", stop.color) + "/>\n";
    return s;
}

std::string LinearGradient(const CVantelData& data)
{
    const auto [start, end] = VectorExport::LinearLine(data);
    return "    <linearGradient id=\"gradient\" gradientUnits=\"userSpaceOnUse\"" + Attribute("x1", Number(start.x)) +
           Attribute("y1", Number(start.y)) + Attribute("x2", Number(end.x)) + Attribute("y2", Number(end.y)) +
           " spreadMethod=\"reflect\">\n" + StopElements(data) + "    </linearGradient>\n";
}

// The spreadMethod of a radial gradient whose centre, at (fx, fy) on the unit
// circle, lies inside: the renderer continues past the ellipse only then.
std::string SpreadMethod(const CVantelData& data, double fx, double fy)
{
    if (!(fx * fx + fy * fy < 1.0))
        return "";
    switch (data.DrawnSpread()) {
    case Spread::Repeat: return Attribute("spreadMethod", "repeat");
    case Spread::Reflect: return Attribute("spreadMethod", "reflect");
    default: return "";
    }
}

std::string RadialGradient(const CVantelData& data, const VectorExport::Ellipse& e)
{
    const std::string matrix = "matrix(" + Number(e.rx) + " 0 0 " + Number(e.ry) + " " + Number(e.middle.x) + " " +
                               Number(e.middle.y) + ")";
    const double fx = (e.center.x - e.middle.x) / e.rx;
    const double fy = (e.center.y - e.middle.y) / e.ry;
    return "    <radialGradient id=\"gradient\" gradientUnits=\"userSpaceOnUse\" cx=\"0\" cy=\"0\" r=\"1\"" +
           Attribute("fx", Number(fx)) + Attribute("fy", Number(fy)) + Attribute("gradientTransform", matrix) +
           SpreadMethod(data, fx, fy) + ">\n" +
           StopElements(data) + "    </radialGradient>\n";
}

// The gradient definition, or "" when the picture is one colour, given in solid.
std::string Definition(const CVantelData& data, uint32_t& solid)
{
    switch (data.m_type) {
    case TopToBottom:
    case LeftToRight:
    case Diagonal:
        return LinearGradient(data);
    case Radial: {
        const VectorExport::Ellipse e = VectorExport::RadialEllipse(data);
        if (!e.empty)
            return RadialGradient(data, e);
        solid = VectorExport::DrawnStops(data).back().color;
        return "";
    }
    }
    solid = data.HasTransparency() ? 0u : 0xFF000000u;
    return "";
}

}  // namespace

bool SvgWriter::CanDraw(const CVantelData& data)
{
    return VectorExport::ShapeName(data) == nullptr;
}

std::string SvgWriter::Document(const CVantelData& data)
{
    const std::string w = std::to_string(data.m_width);
    const std::string h = std::to_string(data.m_height);
    uint32_t solid = 0;
    const std::string definition = Definition(data, solid);
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attribute("width", w) + Attribute("height", h) +
         Attribute("viewBox", "0 0 " + w + " " + h) + ">\n";
    if (!definition.empty())
        s += "  <defs>\n" + definition + "  </defs>\n";
    s += "  <rect" + Attribute("width", w) + Attribute("height", h) +
         (definition.empty() ? Paint("fill", "fill-opacity", solid) : Attribute("fill", "url(#gradient)")) + "/>\n";
    s += "</svg>\n";
    return s;
}

}  // namespace lumora
