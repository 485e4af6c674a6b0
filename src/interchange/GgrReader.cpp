// Interchange library (src/interchange/, lumora_interchange): no Qt.
#include "GgrReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "GimpSegment.h"
#include "ImportError.h"
#include "render/RampKnots.h"

// Decisions:
// - The file is "GIMP Gradient", an optional "Name: " line, the segment
//   count and one line per segment: left, middle, right, the left and right
//   colours (red, green, blue, alpha in 0..1), then optionally the blending
//   and colouring types and optionally the two endpoint colour types, which
//   name the foreground or background colour of GIMP's session: their stored
//   colours stand in for them. Numbers are read in the C locale's form.
//   Lines after the last segment are ignored; a line may end in CR LF.
// - Segments follow each other: one that does not begin where the last one
//   ends (within 1e-6), a middle outside its segment or a position outside
//   0..1 is refused. One that begins within 1e-6 begins at the last end, and
//   its middle and right are moved no lower. A first segment after 0 or a
//   last one before 1 pads with its end colour, as any project does.
// - A segment in RGB whose midpoint lies within 1..99 % of it is one point
//   with the segment curve of its blending: exact. A Step segment elsewhere is
//   a hard edge at its midpoint. Any other (an HSV colouring, a midpoint
//   nearer an end) is followed by in-between points that straight sRGB mixing
//   draws within a level of the format's formulas.
// - A segment whose right colour differs from the next one's left colour is
//   a hard stop: two points at one position. Colour values outside 0..1 are
//   clamped as they are read (before an HSV colouring sees them); colours are
//   rounded to levels.
// - In-between points are placed in 0..1 as the renderer's stops are, where
//   floats are finest; two that become one percent are one point.
// - Limits: 8 MiB of text and 10,000 segments.

namespace lumora {

namespace {

constexpr size_t kMaxBytes = size_t{8} << 20;
constexpr long kMaxSegments = 10000;
constexpr double kJoinTolerance = 1e-6;

struct Line {
    std::string_view text;
    int number;
};

std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    int number = 1;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back({line, number++});
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The whitespace-separated fields of a line with their columns (from 1).
struct Field {
    std::string_view text;
    int column;
};

std::vector<Field> Fields(std::string_view line)
{
    std::vector<Field> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsSpace(line[i]))
            ++i;
        if (i > start)
            fields.push_back({line.substr(start, i - start), int(start) + 1});
    }
    return fields;
}

double Number(const Field& field, int line)
{
    double v = 0.0;
    std::string_view t = field.text;
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (error != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        throw ImportError("\"" + std::string(field.text) + "\" is not a number", line, field.column);
    return v;
}

long Integer(const Field& field, int line)
{
    long v = 0;
    const auto [end, error] = std::from_chars(field.text.data(), field.text.data() + field.text.size(), v);
    if (error != std::errc() || end != field.text.data() + field.text.size())
        throw ImportError("\"" + std::string(field.text) + "\" is not a whole number", line, field.column);
    return v;
}

long TypeNumber(const Field& field, int line, long last, const char* what)
{
    const long v = Integer(field, line);
    if (v < 0 || v > last)
        throw ImportError(std::string("unknown ") + what + " " + std::string(field.text), line, field.column);
    return v;
}

GimpSegment ParseSegment(const Line& line)
{
    const std::vector<Field> f = Fields(line.text);
    if (f.size() != 11 && f.size() != 13 && f.size() != 15)
        throw ImportError("a segment has 11, 13 or 15 numbers, not " + std::to_string(f.size()), line.number,
                          f.empty() ? 0 : f.front().column);
    GimpSegment s;
    s.left = Number(f[0], line.number);
    s.middle = Number(f[1], line.number);
    s.right = Number(f[2], line.number);
    for (size_t c = 0; c < 4; ++c) {
        s.leftColor[c] = std::clamp(Number(f[3 + c], line.number), 0.0, 1.0);
        s.rightColor[c] = std::clamp(Number(f[7 + c], line.number), 0.0, 1.0);
    }
    if (f.size() >= 13) {
        s.blending = int(TypeNumber(f[11], line.number, GimpSegment::Step, "blending type"));
        s.coloring = int(TypeNumber(f[12], line.number, GimpSegment::HsvClockwise, "colouring type"));
    }
    if (f.size() == 15) {
        Integer(f[13], line.number);
        Integer(f[14], line.number);
    }
    if (!(s.left >= 0.0 && s.right <= 1.0 && s.left <= s.middle && s.middle <= s.right))
        throw ImportError("a segment runs from left over middle to right within 0..1", line.number, f[0].column);
    return s;
}

uint32_t Level(double v) { return uint32_t(std::lround(v * 255.0)); }

uint32_t Argb(const GimpSegment::Color& c)
{
    return Level(c[3]) << 24 | Level(c[0]) << 16 | Level(c[1]) << 8 | Level(c[2]);
}

// The points and the segments that start at them, built in ascending order.
class PointList {
public:
    // A point at percent that starts a segment of shape: where the last
    // point has the same place and colour, that one starts it.
    void Add(float percent, uint32_t color, SegmentShape shape = {})
    {
        if (!m_data.m_points.empty() && m_data.m_points.back().position == percent &&
            m_data.m_points.back().color == color) {
            m_data.m_segments.back() = shape;
            return;
        }
        m_data.m_points.push_back({percent, color, m_data.m_points.empty() ? GPF_FOCUSED | GPF_SELECTED : 0u});
        m_data.m_segments.push_back(shape);
    }
    CVantelData Take() { return std::move(m_data); }

private:
    CVantelData m_data;
};

float Percent(double position) { return float(position * 100.0); }

SegmentCurve CurveOf(int blending)
{
    switch (blending) {
    case GimpSegment::Curved: return SegmentCurve::Curved;
    case GimpSegment::Sine: return SegmentCurve::Smooth;
    case GimpSegment::SphereIncreasing: return SegmentCurve::EaseOut;
    case GimpSegment::SphereDecreasing: return SegmentCurve::EaseIn;
    case GimpSegment::Step: return SegmentCurve::Step;
    default: return SegmentCurve::Linear;
    }
}

void AddFollowed(const GimpSegment& s, PointList& points)
{
    const RampKnots::Curve curve = [&s](double u) {
        const GimpSegment::Color c = s.At(s.left + (s.right - s.left) * u);
        return std::array<double, 4>{c[2] * 255.0, c[1] * 255.0, c[0] * 255.0, c[3] * 255.0};
    };
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    RampKnots::Follow(curve, float(s.left), float(s.right), positions, colors);
    // The ends where the segment's own ends are; knots closer than a float
    // step in percent: the later one stands for both, the first one stays.
    const float first = Percent(s.left);
    const float last = Percent(s.right);
    std::vector<std::pair<float, uint32_t>> kept;
    for (size_t i = 0; i < positions.size(); ++i) {
        const float percent = i == 0 ? first : i + 1 == positions.size() ? last
                                                                          : std::clamp(Percent(positions[i]), first, last);
        if (kept.size() > 1 && kept.back().first == percent)
            kept.pop_back();
        if (kept.empty() || kept.back().first != percent || i + 1 == positions.size())
            kept.emplace_back(percent, colors[i]);
    }
    for (const auto& [percent, color] : kept)
        points.Add(percent, color);
}

void AddSegment(const GimpSegment& s, PointList& points)
{
    const uint32_t left = Argb(s.leftColor);
    const uint32_t right = Argb(s.rightColor);
    const double width = s.right - s.left;
    const double m = width > 0.0 ? (s.middle - s.left) / width : 0.5;
    // The midpoints we write come back within rounding of the range's ends.
    constexpr double kSlack = 1e-6;
    const bool carried = m >= SegmentShape::kMinMidpoint - kSlack && m <= SegmentShape::kMaxMidpoint + kSlack;
    if (width > 0.0 && s.blending == GimpSegment::Step && !carried) {
        points.Add(Percent(s.left), left);
        points.Add(Percent(s.middle), left);
        points.Add(Percent(s.middle), right);
    } else if (width > 0.0 && (s.coloring != GimpSegment::Rgb || !carried) && s.blending != GimpSegment::Step) {
        AddFollowed(s, points);
    } else {
        const SegmentShape shape = SegmentShape::Clamped(float(m), uint32_t(CurveOf(s.blending)));
        points.Add(Percent(s.left), left, width > 0.0 ? shape : SegmentShape{});
    }
    points.Add(Percent(s.right), right);
}

}  // namespace

ImportedGradient GgrReader::Read(std::string_view text)
{
    if (text.size() > kMaxBytes)
        throw ImportError("the file is larger than 8 MiB");
    const std::vector<Line> lines = SplitLines(text);
    if (lines.empty() || lines[0].text != "GIMP Gradient")
        throw ImportError("not a GIMP gradient: the first line is not \"GIMP Gradient\"", 1);
    ImportedGradient result;
    size_t next = 1;
    constexpr std::string_view kName = "Name:";
    if (next < lines.size() && lines[next].text.substr(0, kName.size()) == kName) {
        std::string_view name = lines[next].text.substr(kName.size());
        while (!name.empty() && IsSpace(name.front()))
            name.remove_prefix(1);
        result.name = std::string(name);
        ++next;
    }
    if (next >= lines.size())
        throw ImportError("the file ends before the number of segments", int(next) + 1);
    const Line& countLine = lines[next++];
    const std::vector<Field> countFields = Fields(countLine.text);
    if (countFields.size() != 1)
        throw ImportError("expected the number of segments", countLine.number, 1);
    const long count = Integer(countFields[0], countLine.number);
    if (count < 1 || count > kMaxSegments)
        throw ImportError("the number of segments must be 1 to 10000, not " + std::to_string(count),
                          countLine.number, countFields[0].column);
    if (lines.size() - next < size_t(count))
        throw ImportError("the file ends after " + std::to_string(lines.size() - next) + " of " +
                              std::to_string(count) + " segments",
                          int(lines.size()) + 1);
    PointList points;
    double end = 0.0;
    for (long i = 0; i < count; ++i) {
        const Line& line = lines[next + size_t(i)];
        GimpSegment s = ParseSegment(line);
        if (i > 0) {
            if (std::fabs(s.left - end) > kJoinTolerance)
                throw ImportError("segment " + std::to_string(i + 1) + " does not begin where segment " +
                                      std::to_string(i) + " ends",
                                  line.number, Fields(line.text)[0].column);
            // Snapped to the last end, a zero-width segment keeps its
            // order: its middle and right move along.
            s.left = end;
            s.middle = std::max(s.middle, s.left);
            s.right = std::max(s.right, s.middle);
        }
        AddSegment(s, points);
        end = s.right;
    }
    result.data = points.Take();
    return result;
}

}  // namespace lumora
