#include "CVantelData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <tuple>

#include "CArchive.h"

// Decisions on the optional block after the points:
// - The block begins with the four bytes "LMX1" and holds entries to the end
//   of the file, each a u32 tag, a u32 payload length and the payload. A
//   reader passes over the payload of a tag it does not know. Bytes after the
//   points that do not begin with "LMX1" are ignored, as they always were.
// - Only what differs from a new project is written: a Standard project
//   writes no block, so its file is byte for byte what it always was.
// - A damaged block never costs the points: an entry whose header or payload
//   runs past the end of the file, or whose payload is too short for its tag,
//   ends the reading there. Entries read whole before it keep their values;
//   everything from it on keeps the defaults, so a damaged interpolation
//   entry opens the project as Standard. The file is not refused.
// - A method number this build does not know (a later version's) reads as
//   Standard; payload bytes after the ones a tag defines are passed over.
// - Entry "SHAP" (16 bytes: u32 shape, f32 angle, f32 turn length, u32
//   spread) is written when any of the four differs from a new project's.
//   The type field keeps 3 for the shapes of this entry, so a reader without
//   it opens them as the radial of the same centre and ellipse. A shape or
//   spread number this build does not know reads as the type's own shape or
//   the default spread. The shape applies to the Radial type only.
// - Stretching a model to another size (ScaledTo) moves the end of the angle
//   handle (the centre plus the turn length along the angle) as any placed
//   point: the angle and length follow it, the winding keeps its sign.
// - Entry "FREE" (the freeform shape's places and falloff) is described in
//   CVantelData_Freeform.cpp. Its shape is 5 in "SHAP", with the type field
//   at 3, so a reader without it opens the radial of the same colours.
//
// Decisions on refusing a file:
// - A gradient type outside 0..3 has no picture and no writer produces it:
//   the file is refused as a format error. Random bytes almost never carry a
//   type in 0..3, so this is what tells them from a project.
// - Every other field is taken as stored: sizes of any sign, any float
//   (NaN and unset geometry included), any point count (a negative one is
//   an empty list), any colour or flag bits, and bytes after the points.
//   Each of them has a meaning in some file the rules accept.

namespace lumora {

namespace {

constexpr uint32_t Tag(const char (&name)[5])
{
    return uint32_t(uint8_t(name[0])) | uint32_t(uint8_t(name[1])) << 8 | uint32_t(uint8_t(name[2])) << 16 |
           uint32_t(uint8_t(name[3])) << 24;
}

constexpr uint32_t kBlockMark = Tag("LMX1");
constexpr uint32_t kInterpolationTag = Tag("INTP");
constexpr uint32_t kSegmentsTag = Tag("SEGM");
constexpr uint32_t kShapeTag = Tag("SHAP");
constexpr uint32_t kFreeformTag = Tag("FREE");
constexpr uint32_t kShapeEntrySize = 16;
constexpr int64_t kEntryHeaderSize = 8;

}  // namespace

int32_t CVantelData::FindSingleSelected() const
{
    int32_t found = -1;
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (!(m_points[i].flags & GPF_SELECTED))
            continue;
        if (found >= 0)
            return -1;
        found = int32_t(i);
    }
    return found;
}

int32_t CVantelData::BuildStops(std::vector<float>& positions, std::vector<uint32_t>& colors) const
{
    std::vector<SegmentShape> segments;
    return BuildStops(positions, colors, segments);
}

int32_t CVantelData::BuildStops(std::vector<float>& positions, std::vector<uint32_t>& colors,
                                std::vector<SegmentShape>& segments) const
{
    std::vector<GradientPoint> pts = m_points;
    segments.assign(pts.size(), SegmentShape{});
    if (!m_segments.empty()) {
        const std::vector<size_t> order = SortedOrder();
        for (size_t k = 0; k + 1 < order.size(); ++k)
            segments[order[k]] = Segment(order[k]);
    }
    if (pts.empty()) {
        pts.push_back({0.0f, 0xFFFFFFFFu, 0});
        pts.push_back({100.0f, 0xFFFFFFFFu, 0});
        segments.resize(2);
    }
    if (pts.front().position > 0.0f) {
        pts.insert(pts.begin(), GradientPoint{0.0f, pts.front().color, 0});
        segments.insert(segments.begin(), SegmentShape{});
    }
    // A NaN last position also gets the closing stop, so that the last
    // stop is always at 1 as the renderer requires.
    if (!(pts.back().position >= 100.0f)) {
        pts.push_back({100.0f, pts.back().color, 0});
        segments.push_back({});
    }

    positions.resize(pts.size());
    colors.resize(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        float p = pts[i].position;
        if (!(p > 0.0f))
            p = 0.0f;
        else if (!(p < 100.0f))
            p = 100.0f;
        positions[i] = p / 100.0f;
        colors[i] = pts[i].color;
    }
    return int32_t(pts.size());
}

std::pair<PointF, PointF> CVantelData::GetLine() const
{
    if (!IsUnset(m_lineStart.x))
        return {m_lineStart, m_lineEnd};
    const float w = float(m_width);
    const float h = float(m_height);
    return {PointF{-(w * 0.5f - 0.5f), 0.5f - h * 0.5f}, PointF{w * 0.5f + 0.5f, h * 0.5f - 0.5f}};
}

void CVantelData::GetEllipse(RectF& rect, PointF& center) const
{
    if (!IsUnset(m_ellipse.x)) {
        rect = m_ellipse;
    } else {
        const double a = double(m_width) * 0.5;
        const double halfH = double(m_height) * 0.5;
        double rx = std::sqrt(a * 2.0 * a);
        // A zero width has no aspect ratio: keep the corner ellipse's height.
        double ry = a != 0.0 ? (rx / a) * halfH : std::sqrt(halfH * 2.0 * halfH);
        const float frx = float(rx);
        const float fry = float(ry);
        rect = RectF{-frx, -fry, frx * 2.0f, fry * 2.0f};
    }
    if (!IsUnset(m_center.x))
        center = m_center;
    else
        center = PointF{((rect.x + rect.width) + rect.x) * 0.5f, ((rect.y + rect.height) + rect.y) * 0.5f};
}

GradientShape CVantelData::DrawnShape() const
{
    return m_type == Radial ? m_shape : GradientShape::OfType;
}

Spread CVantelData::DrawnSpread() const
{
    if (m_type != Radial)
        return Spread::Default;
    switch (m_shape) {
    case GradientShape::Conic:
        return m_spread == Spread::Reflect ? Spread::Reflect : Spread::Repeat;
    case GradientShape::Spiral:
        return Spread::Repeat;
    case GradientShape::Freeform:
        return Spread::Default;
    default:
        return m_spread == Spread::Default ? Spread::Pad : m_spread;
    }
}

float CVantelData::GetTurnLength() const
{
    if (!IsUnset(m_turnLength))
        return m_turnLength;
    return float(std::min(m_width, m_height)) * 0.25f;
}

bool CVantelData::HasTransparency() const
{
    return std::any_of(m_points.begin(), m_points.end(),
                       [](const GradientPoint& p) { return (p.color >> 24) != 0xFFu; });
}

std::pair<PointF, PointF> CVantelData::GetBrushLine() const
{
    constexpr double pi = 3.14159265358979323846;
    const auto [p1, p2] = GetLine();
    const double w = m_width;
    const double h = m_height;
    const double e = std::atan2(double(p1.y) - double(p2.y), double(p2.x) - double(p1.x));
    const double a = std::atan2(h, w);
    const double diag = std::sqrt(h * h + w * w);

    double u, sx, sy, dx, dy;  // dx, dy: signs of the end's offset from the start
    if (e >= 0.0 && e < pi / 2) {
        u = e;          sx = -w / 2; sy = h / 2;  dx = 1;  dy = -1;
    } else if (e >= pi / 2 && e <= pi) {
        u = pi - e;     sx = w / 2;  sy = h / 2;  dx = -1; dy = -1;
    } else if (e >= -pi && e < -pi / 2) {
        u = e + pi;     sx = w / 2;  sy = -h / 2; dx = -1; dy = 1;
    } else {
        u = -e;         sx = -w / 2; sy = -h / 2; dx = 1;  dy = 1;
    }
    const double t = diag * std::cos(a - u);
    const PointF start{float(sx), float(sy)};
    const PointF end{float(sx + dx * t * std::cos(u)), float(sy + dy * t * std::sin(u))};
    return {start, end};
}

namespace {

// v times ratio as a float; beyond the float range an infinity.
float ScaledCoord(float v, double ratio)
{
    const double scaled = double(v) * ratio;
    if (std::fabs(scaled) > double(FLT_MAX))
        return float(std::copysign(double(INFINITY), scaled));
    return float(scaled);
}

// The angle handle of d, a vector of the turn length along the angle,
// stretched by sx and sy; an unset length follows the image, so only the
// angle is turned.
void ScaleAngleHandle(CVantelData& d, double sx, double sy)
{
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    const double a = double(d.m_angle) * kDegree;
    if (!std::isfinite(a))
        return;
    const double hx = std::sin(a) * sx;
    const double hy = -std::cos(a) * sy;
    const double turned = std::atan2(hx, -hy) / kDegree;
    // The same turn as before: 359 degrees stays near 359, not near -1.
    d.m_angle = float(turned + 360.0 * std::round((double(d.m_angle) - turned) / 360.0));
    if (!IsUnset(d.m_turnLength))
        d.m_turnLength = ScaledCoord(d.m_turnLength, std::hypot(hx, hy));
}

}  // namespace

CVantelData CVantelData::ScaledTo(int32_t width, int32_t height) const
{
    return ScaledBy(width, height, double(width) / double(m_width), double(height) / double(m_height));
}

CVantelData CVantelData::FittedTo(int32_t width, int32_t height, ImageFit fit) const
{
    if (fit == ImageFit::Stretch)
        return ScaledTo(width, height);
    const double sx = double(width) / double(m_width);
    const double sy = double(height) / double(m_height);
    // Geometry left to follow the image would follow the new one's
    // proportions: it is placed as it is drawn at the model's own size.
    CVantelData placed = *this;
    std::tie(placed.m_lineStart, placed.m_lineEnd) = GetLine();
    GetEllipse(placed.m_ellipse, placed.m_center);
    placed.m_turnLength = GetTurnLength();
    if (DrawnShape() == GradientShape::Freeform) {
        const std::vector<PointF> places = FreeformPlaces();
        for (size_t k = 0; k < places.size(); ++k)
            placed.m_points[k].place = places[k];
    }
    const double s = fit == ImageFit::Cover ? std::max(sx, sy) : std::min(sx, sy);
    return placed.ScaledBy(width, height, s, s);
}

CVantelData CVantelData::ScaledBy(int32_t width, int32_t height, double sx, double sy) const
{
    CVantelData scaled = *this;
    scaled.m_width = width;
    scaled.m_height = height;
    const auto scale = [sx, sy](float& x, float& y) {
        x = ScaledCoord(x, sx);
        y = ScaledCoord(y, sy);
    };
    if (!IsUnset(m_lineStart.x)) {
        scale(scaled.m_lineStart.x, scaled.m_lineStart.y);
        scale(scaled.m_lineEnd.x, scaled.m_lineEnd.y);
    }
    if (!IsUnset(m_ellipse.x)) {
        scale(scaled.m_ellipse.x, scaled.m_ellipse.y);
        scale(scaled.m_ellipse.width, scaled.m_ellipse.height);
    }
    if (!IsUnset(m_center.x))
        scale(scaled.m_center.x, scaled.m_center.y);
    for (GradientPoint& p : scaled.m_points) {
        if (!IsUnset(p.place.x))
            scale(p.place.x, p.place.y);
    }
    if (sx != sy)
        ScaleAngleHandle(scaled, sx, sy);
    else if (!IsUnset(m_turnLength))
        scaled.m_turnLength = ScaledCoord(m_turnLength, sx);
    return scaled;
}

void CVantelData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << uint8_t{0} << m_width << m_height << int32_t(m_type);
        ar << m_lineStart.x << m_lineStart.y << m_lineEnd.x << m_lineEnd.y;
        ar << m_ellipse.x << m_ellipse.y << m_ellipse.width << m_ellipse.height;
        ar << m_center.x << m_center.y;
        ar << int32_t(m_points.size());
        for (const GradientPoint& p : m_points)
            ar << uint8_t{0} << p.position << p.color << p.flags;
        StoreBlock(ar);
        return;
    }
    uint8_t version;
    int32_t type;
    ar >> version >> m_width >> m_height >> type;
    if (type < TopToBottom || type > Radial)
        throw ArchiveException("unknown gradient type");
    m_type = GradientType(type);
    ar >> m_lineStart.x >> m_lineStart.y >> m_lineEnd.x >> m_lineEnd.y;
    ar >> m_ellipse.x >> m_ellipse.y >> m_ellipse.width >> m_ellipse.height;
    ar >> m_center.x >> m_center.y;
    int32_t count;
    ar >> count;
    m_points.clear();
    ResetBlockMembers();
    if (count > 0) {
        // Refuse a count the rest of the file cannot hold before reserving
        // memory; a stream that cannot tell its size is refused too.
        constexpr int64_t kRecordSize = 13;
        const int64_t remaining = ar.Remaining();
        if (remaining < 0 || remaining / kRecordSize < count)
            throw ArchiveException("point count exceeds the file");
        m_points.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            GradientPoint p;
            ar >> version >> p.position >> p.color >> p.flags;
            m_points.push_back(p);
        }
    }
    LoadBlock(ar);
}

bool CVantelData::UsesShapeEntry() const
{
    const CVantelData fresh;
    return m_shape != fresh.m_shape || std::memcmp(&m_angle, &fresh.m_angle, sizeof m_angle) != 0 ||
           std::memcmp(&m_turnLength, &fresh.m_turnLength, sizeof m_turnLength) != 0 || m_spread != fresh.m_spread;
}

void CVantelData::StoreBlock(CArchive& ar) const
{
    const bool interpolation = m_interpolation != Interpolation::Standard;
    const bool segments = HasShapedSegments();
    const bool shape = UsesShapeEntry();
    const bool freeform = UsesFreeformEntry();
    if (!interpolation && !segments && !shape && !freeform)
        return;
    ar << kBlockMark;
    if (interpolation)
        ar << kInterpolationTag << uint32_t{1} << uint8_t(m_interpolation);
    if (segments) {
        ar << kSegmentsTag;
        StoreSegments(ar);
    }
    if (shape) {
        ar << kShapeTag << kShapeEntrySize << uint32_t(m_shape) << m_angle << m_turnLength << uint32_t(m_spread);
    }
    if (freeform) {
        ar << kFreeformTag;
        StoreFreeform(ar);
    }
}

void CVantelData::ResetBlockMembers()
{
    const CVantelData fresh;
    m_interpolation = fresh.m_interpolation;
    m_segments.clear();
    m_shape = fresh.m_shape;
    m_angle = fresh.m_angle;
    m_turnLength = fresh.m_turnLength;
    m_spread = fresh.m_spread;
    m_falloff = fresh.m_falloff;
}

void CVantelData::LoadBlock(CArchive& ar)
{
    int64_t remaining = ar.Remaining();
    if (remaining < int64_t(sizeof kBlockMark))
        return;
    uint32_t mark;
    ar >> mark;
    if (mark != kBlockMark)
        return;
    for (remaining = ar.Remaining(); remaining >= kEntryHeaderSize; remaining = ar.Remaining()) {
        uint32_t tag, length;
        ar >> tag >> length;
        if (int64_t{length} > remaining - kEntryHeaderSize)
            return;
        int64_t rest = length;
        if (tag == kInterpolationTag) {
            if (length < 1)
                return;
            uint8_t method;
            ar >> method;
            m_interpolation = InterpolationFromValue(method);
            rest -= 1;
        } else if (tag == kSegmentsTag) {
            const int64_t read = LoadSegments(ar, rest);
            if (read < 0)
                return;
            rest -= read;
        } else if (tag == kShapeTag) {
            if (length < kShapeEntrySize)
                return;
            uint32_t shape, spread;
            float angle, turnLength;
            ar >> shape >> angle >> turnLength >> spread;
            m_shape = GradientShapeFromValue(shape);
            m_angle = angle;
            m_turnLength = turnLength;
            m_spread = SpreadFromValue(spread);
            rest -= kShapeEntrySize;
        } else if (tag == kFreeformTag) {
            const int64_t read = LoadFreeform(ar, rest);
            if (read < 0)
                return;
            rest -= read;
        }
        ar.Skip(rest);
    }
}

void SortPoints(std::vector<GradientPoint>& points)
{
    // Strict less-than on positions; a NaN position sorts after every number
    // so that the ordering stays consistent.
    std::stable_sort(points.begin(), points.end(), PositionLess);
}

bool PositionLess(const GradientPoint& a, const GradientPoint& b)
{
    return a.position < b.position || (std::isnan(b.position) && !std::isnan(a.position));
}

}  // namespace lumora
