#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Geometry.h"
#include "GradientPoint.h"
#include "GradientShape.h"
#include "GradientType.h"
#include "ImageFit.h"
#include "Interpolation.h"
#include "SegmentShape.h"

namespace lumora {

class Bitmap;
class CArchive;

// The whole description of one gradient image. Geometry is in centred
// coordinates: image pixels, x right, y down, origin at the image centre.
class CVantelData {
public:
    CVantelData() = default;
    CVantelData(const CVantelData&) = default;
    CVantelData& operator=(const CVantelData&) = default;
    virtual ~CVantelData() = default;

    // Index of the only selected point, or -1 for none or several.
    int32_t FindSingleSelected() const;
    // Stops for a gradient brush: positions in 0..1 (first 0, last 1) and
    // colours; returns their count (at least 2).
    int32_t BuildStops(std::vector<float>& positions, std::vector<uint32_t>& colors) const;
    // The same with each stop's segment to the next stop in drawing order:
    // the points' own, the default for the stops BuildStops adds and for the
    // last point.
    int32_t BuildStops(std::vector<float>& positions, std::vector<uint32_t>& colors,
                       std::vector<SegmentShape>& segments) const;
    // The stops as the renderer draws them: BuildStops, and for a method
    // other than Standard or a shaped segment the knots of RampKnots between
    // them; returns their count. Defined with Render in render/ (lumora_render).
    int32_t BuildDrawnStops(std::vector<float>& positions, std::vector<uint32_t>& colors) const;
    // Effective direction line (start, end).
    std::pair<PointF, PointF> GetLine() const;
    // Effective ellipse rectangle and centre.
    void GetEllipse(RectF& rect, PointF& center) const;
    // The shape drawn: m_shape for the Radial type, the type's own otherwise.
    GradientShape DrawnShape() const;
    // The spread drawn past the edge of the drawn shape, Default resolved:
    // Pad for the ellipse, diamond and square, Repeat for the conic (which
    // has no Pad) and always for the spiral. The linear types and the
    // freeform shape have no outside and give Default.
    Spread DrawnSpread() const;
    // Effective turn length of the spiral: the stored one, or a quarter of
    // the shorter side, clockwise.
    float GetTurnLength() const;
    // The falloff p of the freeform shape as drawn: m_falloff within
    // kMinFalloff..kMaxFalloff, the default for one that is not a number.
    float DrawnFalloff() const;
    // The place of each point (list order) as the freeform shape draws it:
    // its own, or for a point without a finite place one on the circle of a
    // quarter of the shorter side around the image centre, the k-th of n
    // points at k / n of a turn clockwise from straight up.
    std::vector<PointF> FreeformPlaces() const;
    // Where the points go when a gradient becomes freeform: along the line
    // the current shape draws them on (the linear brush line, or from the
    // centre of the radial shapes to the edge of their box), each at its
    // position, so that the picture changes as little as possible. Defined
    // in render/ (lumora_render).
    std::vector<PointF> PlacesAlongLine() const;
    // True when some point's alpha is not 255.
    bool HasTransparency() const;
    // Line of the linear brush of the Diagonal type: from the corner behind
    // the user's direction across the whole image.
    std::pair<PointF, PointF> GetBrushLine() const;
    // The picture, or nullptr when no bitmap of the model's size can be had.
    // Defined in render/ (lumora_render).
    std::shared_ptr<Bitmap> Render() const;
    // The model at another image size with the picture stretched to it: the
    // placed geometry scaled by the ratios of the sides, unset geometry left
    // to follow the image, the points unchanged. The model's own sides must
    // be positive.
    CVantelData ScaledTo(int32_t width, int32_t height) const;
    // The segment from point i (list order) to the next point in position
    // order, and setting it.
    SegmentShape Segment(size_t i) const;
    void SetSegment(size_t i, SegmentShape shape);
    // The segments between the points in ascending order of position (one
    // fewer than the points), and setting them so: missing ones are the
    // default.
    std::vector<SegmentShape> SortedSegments() const;
    void SetSortedSegments(const std::vector<SegmentShape>& segments);
    // Indices of the points in ascending order of position, as SortPoints
    // orders them.
    std::vector<size_t> SortedOrder() const;
    // True when some segment between two points is not the default.
    bool HasShapedSegments() const;

    // Point edits that keep each segment with the point at its start.
    // Stable sort by position, as SortPoints.
    void SortPointsWithSegments();
    // A point put at index (list order) starting a segment of shape.
    void InsertPoint(size_t index, const GradientPoint& point, SegmentShape shape);
    // Removes the points for which remove is true: the segment before each
    // removed point then reaches the next one that stays.
    template <class Predicate>
    void ErasePointsIf(Predicate remove);
    // SortedSegments from the last to the first, each mirrored: the
    // segments of the points once their order is reversed.
    std::vector<SegmentShape> ReversedSegments() const;
    // The shape of a point added at position: the curve of the segment it
    // falls into with the midpoint at its default, or the default outside
    // every segment.
    SegmentShape ShapeOfNewPointAt(float position) const;

    // The model at another image size as fit says: Stretch is ScaledTo;
    // Cover and Contain scale the effective geometry by one factor about
    // the image centre, so that a circle stays a circle and a diagonal keeps
    // its angle. Linear gradients still run across the whole image. The
    // model's own sides must be positive.
    CVantelData FittedTo(int32_t width, int32_t height, ImageFit fit) const;
    // Writes or reads the project file form.
    void Serialize(CArchive& ar);

    int32_t m_width = 400;
    int32_t m_height = 400;
    GradientType m_type = TopToBottom;
    PointF m_lineStart;
    PointF m_lineEnd;
    RectF m_ellipse;
    PointF m_center;
    std::vector<GradientPoint> m_points;
    // m_segments[i]: the segment from m_points[i] to the next point in
    // position order. Entries past the end are the default. Stored in the
    // optional block of the project file.
    std::vector<SegmentShape> m_segments;
    // Stored after the points, in the optional block of the project file.
    Interpolation m_interpolation = Interpolation::Standard;
    // Stored in the optional block as one entry: the shape drawn for the
    // Radial type, its angle in degrees clockwise from straight up, the
    // spiral's signed turn length in pixels (UNSET_COORD follows the image)
    // and the spread.
    GradientShape m_shape = GradientShape::OfType;
    float m_angle = 0.0f;
    float m_turnLength = UNSET_COORD;
    Spread m_spread = Spread::Default;
    // The freeform shape's falloff p: weights 1 / distance^p. Stored in the
    // optional block with the points' places.
    float m_falloff = kDefaultFalloff;
    static constexpr float kDefaultFalloff = 2.0f;
    static constexpr float kMinFalloff = 1.0f;
    static constexpr float kMaxFalloff = 8.0f;
    // Focus memo of the point editor pane: an opaque window identity and
    // the selection in it. Never stored in the project file.
    const void* m_focusWnd = nullptr;
    int32_t m_focusSelStart = 0;
    int32_t m_focusSelEnd = 0;

private:
    bool UsesShapeEntry() const;
    bool UsesFreeformEntry() const;
    void StoreFreeform(CArchive& ar) const;
    // Reads a freeform entry of length bytes: the bytes read, or -1 when
    // the entry is too short for its count.
    int64_t LoadFreeform(CArchive& ar, int64_t length);
    void ResetBlockMembers();
    // At width x height with placed geometry multiplied by sx and sy.
    CVantelData ScaledBy(int32_t width, int32_t height, double sx, double sy) const;
    void StoreBlock(CArchive& ar) const;
    void LoadBlock(CArchive& ar);
    void StoreSegments(CArchive& ar) const;
    // Reads a segment entry of length bytes: the bytes read, or -1 when
    // the entry is too short for its count.
    int64_t LoadSegments(CArchive& ar, int64_t length);
    void MatchSegmentsToPoints();
};

template <class Predicate>
void CVantelData::ErasePointsIf(Predicate remove)
{
    MatchSegmentsToPoints();
    size_t kept = 0;
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (remove(m_points[i]))
            continue;
        m_points[kept] = m_points[i];
        m_segments[kept] = m_segments[i];
        ++kept;
    }
    m_points.resize(kept);
    m_segments.resize(kept);
}

// Stable ascending sort of the points by position (strict less-than).
void SortPoints(std::vector<GradientPoint>& points);
// The order of SortPoints: a before b.
bool PositionLess(const GradientPoint& a, const GradientPoint& b);

}  // namespace lumora
