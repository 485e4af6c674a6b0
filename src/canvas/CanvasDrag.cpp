/*
 * Finds what lies under a client point on the canvas and turns a mouse drag into changes of a
 * snapshot's data. Press maps the press into image coordinates, whose origin is the image centre,
 * hit-tests it in client pixels and chooses a drag mode with the anchors that mode needs. Each
 * later move goes through MoveTo, which writes into the data at once, except for a frame resize:
 * that only gathers per-edge deltas in m_frameDelta, which ClientFrame draws until ApplyResize
 * turns them into a new width and height and moves the placed geometry. Abandon drops a pending
 * resize.
 */
#include "CanvasDrag.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CanvasViewport.h"
#include "model/CVantelData.h"

namespace lumora {

namespace {

// A client-pixel distance, so handles are equally easy to hit at any zoom.
constexpr float kTolerance = 3.0f;  // hit distance in client pixels
constexpr int kMinImageSide = 8;    // smallest size a resize drag leaves

// Clamps instead of wrapping when a size plus a delta leaves the int32 range.
int32_t SaturatingInt32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Normalises two opposite corners, so that dragging past the anchor flips the rectangle instead of
// giving it a negative width or height.
RectF RectFromPoints(PointF a, PointF b)
{
    return RectF{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
}

// Which edge or corner of the rectangle lies within the tolerance of (x, y),
// as a HitSide, or -1. Ties go to the right and bottom.
int HitRect(const Edges& e, float x, float y)
{
    // Left and right are tested only within the rectangle's height widened by the tolerance.
    // Example for a narrow rectangle with left 10 and right 14 and x at 12: both distances are 2,
    // dl < dr is false, so the right side is taken.
    bool left = false;
    bool right = false;
    const float dl = std::fabs(e.left - x);
    const float dr = std::fabs(e.right - x);
    if (e.top - kTolerance <= y && y <= e.bottom + kTolerance) {
        left = dl <= kTolerance;
        right = dr <= kTolerance;
        if (left && right) {
            left = dl < dr;
            right = !left;
        }
    }
    // Top and bottom are tested within the widened width; combined with the left or right found
    // above, they make a corner.
    if (e.left - kTolerance <= x && x <= e.right + kTolerance) {
        const float dt = std::fabs(e.top - y);
        const float db = std::fabs(e.bottom - y);
        const bool top = dt <= kTolerance;
        const bool bottom = db <= kTolerance;
        if (top && (!bottom || db > dt))
            return left ? SIDE_TOPLEFT : right ? SIDE_TOPRIGHT : SIDE_TOP;
        if (bottom)
            return left ? SIDE_BOTTOMLEFT : right ? SIDE_BOTTOMRIGHT : SIDE_BOTTOM;
    }
    if (left)
        return SIDE_LEFT;
    if (right)
        return SIDE_RIGHT;
    return -1;
}

// One side of a resize: the new size and the shift of the image centre for
// a side dragged by d image pixels. sign is -1 for the left and top sides,
// +1 for the right and bottom sides.
void ResizeSide(float d, int32_t size, int sign, int32_t& newSize, float& shift)
{
    // A zero or non-finite delta leaves the outputs alone; each drag moves at most one horizontal
    // and one vertical edge, so a side that did not move never overwrites its partner's result.
    if (d == 0.0f || !std::isfinite(d))
        return;
    // Example: the left side dragged out by d = -10.4 with sign -1 gives n 10 and s -1, so the
    // size grows by 10 and the shift is -5, the centre moving 5 pixels left; the right side
    // dragged out by +10.4 grows it by 10 with shift +5.
    const int64_t n = std::llround(std::fabs(double(d)));
    const int64_t s = d < 0.0f ? -1 : 1;
    newSize = SaturatingInt32(int64_t(size) + sign * s * n);
    shift = float(s * n) / 2.0f;
}

bool HasSide(int side, HitSide a, HitSide b, HitSide c)
{
    return side == a || side == b || side == c;
}

}  // namespace

// ---- Geometry on the client ----

// Each edge is the image's edge on the client moved by its zoomed drag
// distance.
Edges CanvasDrag::ClientFrame(const CanvasViewport& viewport, const CVantelData& data) const
{
    // Deltas are in image pixels and scaled by the zoom; outside a resize they are all zero and
    // this is the image's own frame.
    const float hw = float(data.m_width) * 0.5f;
    const float hh = float(data.m_height) * 0.5f;
    const PointF topLeft = viewport.ImageToClient(-hw, -hh);
    const PointF bottomRight = viewport.ImageToClient(hw, hh);
    return Edges{topLeft.x + viewport.ZoomedLength(m_frameDelta.left),
                 topLeft.y + viewport.ZoomedLength(m_frameDelta.top),
                 bottomRight.x + viewport.ZoomedLength(m_frameDelta.right),
                 bottomRight.y + viewport.ZoomedLength(m_frameDelta.bottom)};
}

// The ellipse's box and centre come from the data and are mapped corner by corner, so the box
// stays axis-aligned on the client.
ClientEllipse CanvasDrag::ClientEllipseOf(const CanvasViewport& viewport, const CVantelData& data)
{
    RectF rect;
    PointF center;
    data.GetEllipse(rect, center);
    const PointF topLeft = viewport.ImageToClient(rect.x, rect.y);
    const PointF bottomRight = viewport.ImageToClient(rect.x + rect.width, rect.y + rect.height);
    return ClientEllipse{Edges{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y},
                         viewport.ImageToClient(center.x, center.y)};
}

bool CanvasDrag::HasAngleHandle(const CVantelData& data)
{
    return data.DrawnShape() == GradientShape::Conic || data.DrawnShape() == GradientShape::Spiral;
}

// Angle 0 points up, towards smaller y, and 90 to the right: with the centre at (0, 0), angle 90
// and length 50 the end is at (50, 0). The absolute length keeps the handle on the angle's side
// whatever the turn length's sign.
PointF CanvasDrag::AngleHandleEnd(const CVantelData& data)
{
    constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
    RectF rect;
    PointF center;
    data.GetEllipse(rect, center);
    const double a = double(data.m_angle) * kRadiansPerDegree;
    const double length = std::fabs(double(data.GetTurnLength()));
    return PointF{float(center.x + length * std::sin(a)), float(center.y - length * std::cos(a))};
}

// Tests run from the most specific target to the frame: freeform points first, so a point over the
// frame's edge wins; then the centre before the angle handle or ellipse box; then the frame, which
// every shape can resize. Diagonal shapes reach only the frame.
HitCode CanvasDrag::HitTest(const CanvasViewport& viewport, const CVantelData& data, float x, float y) const
{
    const auto near = [x, y](PointF p) { return std::fabs(p.x - x) <= kTolerance && std::fabs(p.y - y) <= kTolerance; };
    if (PointAt(viewport, data, x, y) >= 0)
        return HIT_POINT;
    if (data.DrawnShape() == GradientShape::Freeform) {
        // Only the points and the frame.
    } else if (HasAngleHandle(data)) {
        if (near(ClientEllipseOf(viewport, data).centre))
            return HIT_CENTER;
        const PointF end = AngleHandleEnd(data);
        if (near(viewport.ImageToClient(end.x, end.y)))
            return HIT_ANGLE;
    } else if (data.m_type == Radial) {
        const ClientEllipse e = ClientEllipseOf(viewport, data);
        if (std::fabs(e.centre.x - x) <= kTolerance && std::fabs(e.centre.y - y) <= kTolerance)
            return HIT_CENTER;
        const int side = HitRect(e.box, x, y);
        // Relies on the HIT_ELLIPSE_ codes being in the order of HitSide.
        if (side >= 0)
            return HitCode(HIT_ELLIPSE_TOP + side);
    }
    const int side = HitRect(ClientFrame(viewport, data), x, y);
    // Relies on the HIT_FRAME_ codes being in the order of HitSide.
    return side >= 0 ? HitCode(HIT_FRAME_TOP + side) : HIT_NONE;
}

int CanvasDrag::PointAt(const CanvasViewport& viewport, const CVantelData& data, float x, float y)
{
    if (data.DrawnShape() != GradientShape::Freeform)
        return -1;
    const std::vector<PointF> places = data.FreeformPlaces();
    // Scanned from the last point back, so where handles overlap the one drawn last, and so on
    // top, is found; the handle is a circle of kPointRadius, not the square tolerance used
    // elsewhere.
    for (size_t k = places.size(); k-- > 0;) {
        const PointF c = viewport.ImageToClient(places[k].x, places[k].y);
        if (std::hypot(c.x - x, c.y - y) <= kPointRadius)
            return int(k);
    }
    return -1;
}

// ---- Drag ----


void CanvasDrag::Press(const CanvasViewport& viewport, const CVantelData& data, float x, float y)
{
    // Kept in image coordinates as the line's start or the new ellipse's corner.
    m_pressPoint = viewport.ClientToImage(x, y);
    // Cleared so that StartMoving reports the next move as the first.
    m_moved = false;
    m_pressHit = HitTest(viewport, data, x, y);
    m_point = PointAt(viewport, data, x, y);
    ChooseMode(data);
}

// Each anchor is the side or corner of the ellipse box opposite the one pressed, so that only the
// pressed part follows the pointer; an edge drag keeps the box's extent along that edge, a corner
// drag keeps the opposite corner.
void CanvasDrag::ChooseMode(const CVantelData& data)
{
    RectF ellipse;
    PointF center;
    data.GetEllipse(ellipse, center);
    const float l = ellipse.x;
    const float t = ellipse.y;
    const float r = l + ellipse.width;
    const float b = t + ellipse.height;
    switch (m_pressHit) {
    case HIT_NONE:
        if (data.DrawnShape() == GradientShape::Freeform) {
            // A click there adds a point (the canvas's own); nothing to drag.
        } else if (HasAngleHandle(data)) {
            // An empty place sets the angle towards the pointer for the shapes with an angle
            // handle, starts a new line for diagonal ones and draws a new ellipse from the press
            // for radial ones.
            m_mode = DRAG_ANGLE;  // the handle turned towards the pointer
        } else if (data.m_type == Diagonal) {
            m_mode = DRAG_LINE;
        } else if (data.m_type == Radial) {
            m_mode = DRAG_ELLIPSE_CORNER;
            m_anchor = m_pressPoint;
        }
        break;
    case HIT_ELLIPSE_TOP:
        m_mode = DRAG_ELLIPSE_Y;
        m_edgeA = {l, b};
        m_edgeB = {r, b};
        break;
    case HIT_ELLIPSE_TOPRIGHT:
        m_mode = DRAG_ELLIPSE_CORNER;
        m_anchor = {l, b};
        break;
    case HIT_ELLIPSE_RIGHT:
        m_mode = DRAG_ELLIPSE_X;
        m_edgeA = {l, t};
        m_edgeB = {l, b};
        break;
    case HIT_ELLIPSE_BOTTOMRIGHT:
        m_mode = DRAG_ELLIPSE_CORNER;
        m_anchor = {l, t};
        break;
    case HIT_ELLIPSE_BOTTOM:
        m_mode = DRAG_ELLIPSE_Y;
        m_edgeA = {l, t};
        m_edgeB = {r, t};
        break;
    case HIT_ELLIPSE_BOTTOMLEFT:
        m_mode = DRAG_ELLIPSE_CORNER;
        m_anchor = {r, t};
        break;
    case HIT_ELLIPSE_LEFT:
        m_mode = DRAG_ELLIPSE_X;
        m_edgeA = {r, t};
        m_edgeB = {r, b};
        break;
    case HIT_ELLIPSE_TOPLEFT:
        m_mode = DRAG_ELLIPSE_CORNER;
        m_anchor = {r, b};
        break;
    case HIT_CENTER:
        m_mode = DRAG_CENTER;
        break;
    case HIT_ANGLE:
        m_mode = DRAG_ANGLE;
        break;
    case HIT_POINT:
        m_mode = DRAG_POINT;
        break;
    default:  // the frame's edges and corners
        m_mode = DRAG_RESIZE;
        break;
    }
}

bool CanvasDrag::StartMoving()
{
    // True only on the first move after Press, so MoveTo's first-move work happens once per drag.
    const bool first = !m_moved;
    m_moved = true;
    return first;
}

void CanvasDrag::MoveTo(CVantelData& data, PointF p, bool first)
{
    switch (m_mode) {
    case DRAG_LINE:
        // Set on the first move, so a press that never moves leaves the line as it was.
        if (first)
            data.m_lineStart = m_pressPoint;
        data.m_lineEnd = p;
        break;
    case DRAG_ELLIPSE_CORNER:
        // Marks the centre unset, so a centre placed earlier is not kept with the newly drawn
        // ellipse.
        if (first && m_pressHit == HIT_NONE)
            data.m_center = PointF{UNSET_COORD, UNSET_COORD};
        data.m_ellipse = RectFromPoints(m_anchor, p);
        break;
    case DRAG_ELLIPSE_X:
        data.m_ellipse = RectFromPoints(PointF{p.x, m_edgeA.y}, m_edgeB);
        break;
    case DRAG_ELLIPSE_Y:
        data.m_ellipse = RectFromPoints(PointF{m_edgeA.x, p.y}, m_edgeB);
        break;
    case DRAG_CENTER:
        data.m_center = p;
        break;
    case DRAG_RESIZE:
        ResizeTo(data, p);
        break;
    case DRAG_ANGLE:
        TurnAngleHandle(data, p);
        break;
    case DRAG_POINT:
        // Checked against the list as it is now, since the points can change between the press and
        // a move.
        if (m_point >= 0 && size_t(m_point) < data.m_points.size())
            data.m_points[size_t(m_point)].place = p;
        break;
    case DRAG_NONE:
        break;
    }
}

// The angle points from the centre to p; the spiral's turn length becomes the
// distance, its winding kept.
void CanvasDrag::TurnAngleHandle(CVantelData& data, PointF p)
{
    constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
    RectF rect;
    PointF center;
    data.GetEllipse(rect, center);
    const double dx = double(p.x) - center.x;
    const double dy = double(p.y) - center.y;
    const double length = std::hypot(dx, dy);
    // A pointer on the centre gives no direction, so the angle is left as it was.
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    // atan2(dx, -dy) turns AngleHandleEnd back into an angle: a pointer straight above the centre
    // gives 0, one to its right gives 90.
    data.m_angle = float(std::atan2(dx, -dy) * kDegreesPerRadian);
    if (data.DrawnShape() == GradientShape::Spiral)
        data.m_turnLength = float(std::copysign(length, double(data.GetTurnLength())));
}

void CanvasDrag::Abandon()
{
    m_mode = DRAG_NONE;
    // Clearing the deltas draws the frame at its stored size again, and nothing is applied.
    m_frameDelta = Edges{};
}

// ---- Resize ----

void CanvasDrag::ResizeTo(const CVantelData& data, PointF p)
{
    const float w = float(data.m_width);
    const float h = float(data.m_height);
    const float hw = w * 0.5f;
    const float hh = h * 0.5f;
    // The frame side as a HitSide, which depends on the HIT_FRAME_ codes keeping that order.
    const int side = m_pressHit - HIT_FRAME_TOP;
    if (HasSide(side, SIDE_TOP, SIDE_TOPLEFT, SIDE_TOPRIGHT))
        m_frameDelta.top = std::min(p.y + hh, h - kMinImageSide);
    if (HasSide(side, SIDE_BOTTOM, SIDE_BOTTOMLEFT, SIDE_BOTTOMRIGHT))
        m_frameDelta.bottom = std::max(p.y - hh, -(h - kMinImageSide));
    if (HasSide(side, SIDE_RIGHT, SIDE_TOPRIGHT, SIDE_BOTTOMRIGHT))
        m_frameDelta.right = std::max(p.x - hw, -(w - kMinImageSide));
    if (HasSide(side, SIDE_LEFT, SIDE_TOPLEFT, SIDE_BOTTOMLEFT))
        m_frameDelta.left = std::min(p.x + hw, w - kMinImageSide);
}

// Gives the size a resize would make without touching the data; ApplyResize uses the same result.
ResizeResult CanvasDrag::PendingResize(const CVantelData& data) const
{
    ResizeResult r;
    r.width = data.m_width;
    r.height = data.m_height;
    ResizeSide(m_frameDelta.left, data.m_width, -1, r.width, r.shift.x);
    ResizeSide(m_frameDelta.right, data.m_width, 1, r.width, r.shift.x);
    ResizeSide(m_frameDelta.top, data.m_height, -1, r.height, r.shift.y);
    ResizeSide(m_frameDelta.bottom, data.m_height, 1, r.height, r.shift.y);
    return r;
}

ResizeResult CanvasDrag::ApplyResize(CVantelData& data)
{
    const ResizeResult r = PendingResize(data);
    data.m_width = r.width;
    data.m_height = r.height;
    // Unset coordinates are left unset; x alone decides for both coordinates. Subtracting the
    // centre's shift keeps placed geometry where it was against the sides that did not move.
    if (!IsUnset(data.m_ellipse.x)) {
        data.m_ellipse.x -= r.shift.x;
        data.m_ellipse.y -= r.shift.y;
    }
    if (!IsUnset(data.m_center.x)) {
        data.m_center.x -= r.shift.x;
        data.m_center.y -= r.shift.y;
    }
    for (GradientPoint& point : data.m_points) {
        if (!IsUnset(point.place.x)) {
            point.place.x -= r.shift.x;
            point.place.y -= r.shift.y;
        }
    }
    // Cleared, so the frame drawn from now on matches the new size.
    m_frameDelta = Edges{};
    return r;
}

}  // namespace lumora
