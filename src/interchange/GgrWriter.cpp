// Interchange library (src/interchange/, lumora_interchange): no Qt.
#include "GgrWriter.h"

#include <charconv>
#include <vector>

#include "GimpSegment.h"
#include "imageio/VectorExport.h"
#include "model/CVantelData.h"
#include "render/ColorRamp.h"

// Decisions:
// - Segments are written in the classic form of 13 numbers (no endpoint
//   colour types), which every reader of the format knows, in RGB colouring.
// - A Standard project is written exactly: each stretch between two stops in
//   drawing order is a segment with its curve's blending and midpoint; a
//   hard stop is where one segment's right colour differs from the next
//   one's left. A Step segment becomes two flat segments meeting at its
//   midpoint, which readers without the step blending draw the same.
// - Another interpolation method, which the format cannot name, comes as the
//   knots the renderer draws (straight sRGB within a level): linear
//   segments between them.
// - Numbers are written in their shortest round-trip form: positions and
//   levels as floats, so a level reads back as itself and a position as the
//   same float; a middle as a double placed from the positions as they read
//   back, so its segment's midpoint reads back as the same float even in a
//   segment a few floats wide.
// - The name keeps its text with line breaks made spaces.

namespace lumora {

namespace {

GimpSegment::Color ColorOf(uint32_t argb)
{
    return {double((argb >> 16) & 0xFFu) / 255.0, double((argb >> 8) & 0xFFu) / 255.0, double(argb & 0xFFu) / 255.0,
            double(argb >> 24) / 255.0};
}

int BlendingOf(SegmentCurve curve)
{
    switch (curve) {
    case SegmentCurve::Curved: return GimpSegment::Curved;
    case SegmentCurve::Smooth: return GimpSegment::Sine;
    case SegmentCurve::EaseOut: return GimpSegment::SphereIncreasing;
    case SegmentCurve::EaseIn: return GimpSegment::SphereDecreasing;
    default: return GimpSegment::Linear;
    }
}

std::vector<GimpSegment> Segments(const CVantelData& data)
{
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    std::vector<SegmentShape> shapes;
    size_t n;
    if (data.m_interpolation == Interpolation::Standard) {
        n = size_t(data.BuildStops(positions, colors, shapes));
    } else {
        n = size_t(data.BuildDrawnStops(positions, colors));
        shapes.assign(n, SegmentShape{});
    }
    std::vector<float> clamped;
    const std::vector<size_t> order = ColorRamp::DrawingOrder(positions, n, clamped);
    std::vector<GimpSegment> segments;
    const auto add = [&segments](double left, double right, uint32_t a, uint32_t b, SegmentShape shape) {
        segments.push_back({left, left + (right - left) * double(shape.midpoint), right, ColorOf(a), ColorOf(b),
                            BlendingOf(shape.curve), GimpSegment::Rgb});
    };
    for (size_t k = 0; k + 1 < n; ++k) {
        const size_t i = order[k];
        const size_t j = order[k + 1];
        const double left = clamped[i];
        const double right = clamped[j];
        if (!(right > left))
            continue;
        const SegmentShape shape = shapes[i];
        if (shape.curve == SegmentCurve::Step) {
            const double middle = left + (right - left) * double(shape.midpoint);
            add(left, middle, colors[i], colors[i], {});
            add(middle, right, colors[j], colors[j], {});
        } else {
            add(left, right, colors[i], colors[j], shape);
        }
    }
    if (segments.empty()) {
        const uint32_t last = colors[order[n - 1]];
        add(0.0, 1.0, last, last, {});
    }
    return segments;
}

std::string Number(double v) { return VectorExport::Shortest(v); }

double AsRead(const std::string& text)
{
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

std::string ShortestDouble(double v)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// The segment's midpoint as a fraction of it.
double Midpoint(const GimpSegment& s)
{
    return s.right > s.left ? (s.middle - s.left) / (s.right - s.left) : 0.5;
}

}  // namespace

std::string GgrWriter::Write(const CVantelData& data, const std::string& name)
{
    std::string oneLine = name;
    for (char& c : oneLine)
        if (c == '\n' || c == '\r')
            c = ' ';
    const std::vector<GimpSegment> segments = Segments(data);
    std::string s = "GIMP Gradient\nName: " + oneLine + "\n" + std::to_string(segments.size()) + "\n";
    for (const GimpSegment& seg : segments) {
        const std::string left = Number(seg.left);
        const std::string right = Number(seg.right);
        const double readLeft = AsRead(left);
        s += left;
        s += ' ';
        s += ShortestDouble(readLeft + (AsRead(right) - readLeft) * Midpoint(seg));
        s += ' ';
        s += right;
        for (const GimpSegment::Color& color : {seg.leftColor, seg.rightColor}) {
            for (double v : color) {
                s += ' ';
                s += Number(v);
            }
        }
        s += ' ';
        s += std::to_string(seg.blending);
        s += ' ';
        s += std::to_string(seg.coloring);
        s += '\n';
    }
    return s;
}

}  // namespace lumora
