/*
 * Drives CanvasDrag on its own, without widgets, against a viewport centred at a chosen zoom by
 * CentredAt and a snapshot with a known ellipse and centre. The tests check hit tests, the
 * snapshot fields each drag mode writes, and the whole-pixel resize with its centre shift. They
 * also cover applying or abandoning a resize and the angle handle of the conic and spiral. A drag
 * runs Press, then MoveTo with the flag StartMoving returns, then Release or Abandon. For a
 * resize, PendingResize reports the result and ApplyResize writes it into the snapshot. Expected
 * numbers are worked from the client coordinates given above each test.
 */
#include <gtest/gtest.h>

#include "CentredViewport.h"
#include "canvas/CanvasDrag.h"
#include "model/CVantelData.h"

using namespace lumora;

namespace {

// Image coordinates have their origin at the image centre: a 200 x 200 rectangle from -100 to 100
// on both axes.
const RectF kEllipse{-100.0f, -100.0f, 200.0f, 200.0f};
const PointF kCentre{10.0f, 20.0f};
// A default PointF; drags that do not touch the line must leave both ends at this value.
const PointF kNoLine{};

// A 400 x 400 snapshot with the ellipse kEllipse and the centre kCentre
// placed, and no line.
CVantelData Snapshot(GradientType type)
{
    CVantelData data;
    data.m_type = type;
    data.m_ellipse = kEllipse;
    data.m_center = kCentre;
    return data;
}

// Compared per axis within a few ULPs, so a failure names the coordinate that is off.
void ExpectPoint(const PointF& actual, const PointF& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

void ExpectRect(const RectF& actual, const RectF& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

}  // namespace

// At 50 %: the frame runs from 300.5 to 500.5 and from 200.5 to 400.5; the
// ellipse's rectangle from 350.5 to 450.5 and from 250.5 to 350.5; the centre
// lies at (405.5, 310.5). Nothing has been painted: the geometry comes from
// the viewport and the snapshot alone.
TEST(CanvasDragTest, HitTestReachesThreeClientPixelsFromEachMark)
{
    struct Case {
        const char* name;
        GradientType type;
        PointF at;
        HitCode hit;
    };
    // The frame's left edge is at 300.5, so 297.5 is exactly 3 pixels out and hits, while 297.4 is
    // 3.1 out and misses; 196.0 lies 4.5 above the top at 200.5, past the edge's end.
    const Case cases[] = {
        {.name = "3 pixels left of the frame", .type = TopToBottom, .at = {297.5f, 300.0f}, .hit = HIT_FRAME_LEFT},
        {.name = "just beyond", .type = TopToBottom, .at = {297.4f, 300.0f}, .hit = HIT_NONE},
        {.name = "3 pixels below the frame", .type = TopToBottom, .at = {400.0f, 403.5f}, .hit = HIT_FRAME_BOTTOM},
        {.name = "a frame corner from outside", .type = TopToBottom, .at = {503.5f, 197.5f},
         .hit = HIT_FRAME_TOPRIGHT},
        {.name = "beyond the end of the left edge", .type = TopToBottom, .at = {297.5f, 196.0f}, .hit = HIT_NONE},
        {.name = "the ellipse's left edge", .type = Radial, .at = {348.0f, 300.0f}, .hit = HIT_ELLIPSE_LEFT},
        {.name = "the ellipse's corner", .type = Radial, .at = {450.5f, 350.5f}, .hit = HIT_ELLIPSE_BOTTOMRIGHT},
        {.name = "3 pixels off the centre on both axes", .type = Radial, .at = {408.5f, 307.5f},
         .hit = HIT_CENTER},
        {.name = "inside the ellipse, off the centre", .type = Radial, .at = {409.0f, 310.5f}, .hit = HIT_NONE},
        {.name = "the frame around the ellipse", .type = Radial, .at = {500.0f, 300.0f}, .hit = HIT_FRAME_RIGHT},
        {.name = "the ellipse belongs to Radial only", .type = Diagonal, .at = {348.0f, 300.0f}, .hit = HIT_NONE},
    };
    // At 50 % one image unit is half a client pixel: the image spans 200 pixels around (400.5,
    // 300.5), and the centre (10, 20) lands 5 and 10 pixels from there.
    const CanvasViewport v = CentredAt(50.0f);
    const CanvasDrag drag;
    // The centre case is 3 pixels off on each axis, about 4.24 on the diagonal, and still hits, so
    // the reach is measured per axis; 409.0 is 3.5 off on x and misses.
    for (const Case& c : cases)
        EXPECT_EQ(drag.HitTest(v, Snapshot(c.type), c.at.x, c.at.y), c.hit) << c.name;
}

// At 100 %: the ellipse's rectangle runs from 300.5 to 500.5 and from 200.5
// to 400.5, the centre lies at (410.5, 320.5), the frame's right edge at 600.5.
TEST(CanvasDragTest, EachDragModeWritesItsPartOfTheSnapshot)
{
    struct Case {
        const char* name;
        GradientType type;
        PointF press, to;
        DragMode mode;
        PointF lineStart, lineEnd;
        RectF ellipse;
        PointF center;
    };
    // Edge and centre drags set the pointer's image position, not the old value plus the motion:
    // the right edge pressed at 500 and moved to 550 ends at 149.5, not 150.5, giving width 249.5.
    // The centre pressed at 410 ends at (29.5, 39.5), not (30, 40).
    const Case cases[] = {
        {.name = "Diagonal, a free place: a new line", .type = Diagonal, .press = {300, 250}, .to = {420, 330},
         .mode = DRAG_LINE, .lineStart = {-100.5f, -50.5f}, .lineEnd = {19.5f, 29.5f}, .ellipse = kEllipse,
         .center = kCentre},
        {.name = "Radial, a free place: a new ellipse and the centre unset", .type = Radial, .press = {250, 150},
         .to = {350, 260}, .mode = DRAG_ELLIPSE_CORNER, .lineStart = kNoLine, .lineEnd = kNoLine,
         .ellipse = {-150.5f, -150.5f, 100.0f, 110.0f}, .center = {UNSET_COORD, UNSET_COORD}},
        {.name = "the ellipse's right edge: only the width", .type = Radial, .press = {500, 300}, .to = {550, 330},
         .mode = DRAG_ELLIPSE_X, .lineStart = kNoLine, .lineEnd = kNoLine,
         .ellipse = {-100.0f, -100.0f, 249.5f, 200.0f}, .center = kCentre},
        {.name = "the ellipse's top edge: only the height", .type = Radial, .press = {380, 200}, .to = {390, 150},
         .mode = DRAG_ELLIPSE_Y, .lineStart = kNoLine, .lineEnd = kNoLine,
         .ellipse = {-100.0f, -150.5f, 200.0f, 250.5f}, .center = kCentre},
        {.name = "the ellipse's bottom-left corner: the top-right one stays", .type = Radial, .press = {300, 400},
         .to = {280, 420}, .mode = DRAG_ELLIPSE_CORNER, .lineStart = kNoLine, .lineEnd = kNoLine,
         .ellipse = {-120.5f, -100.0f, 220.5f, 219.5f}, .center = kCentre},
        {.name = "the centre marker: the centre", .type = Radial, .press = {410, 320}, .to = {430, 340},
         .mode = DRAG_CENTER, .lineStart = kNoLine, .lineEnd = kNoLine, .ellipse = kEllipse,
         .center = {29.5f, 39.5f}},
        {.name = "a frame edge: a resize, the snapshot untouched until applied", .type = TopToBottom,
         .press = {600, 300}, .to = {650, 300}, .mode = DRAG_RESIZE, .lineStart = kNoLine, .lineEnd = kNoLine,
         .ellipse = kEllipse, .center = kCentre},
        {.name = "TopToBottom, a free place: no drag", .type = TopToBottom, .press = {400, 300}, .to = {450, 350},
         .mode = DRAG_NONE, .lineStart = kNoLine, .lineEnd = kNoLine, .ellipse = kEllipse, .center = kCentre},
    };
    // At 100 % a client point is the image point plus (400.5, 300.5), so each expected line end or
    // ellipse corner is its client point minus that offset.
    const CanvasViewport v = CentredAt(100.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVantelData data = Snapshot(c.type);
        CanvasDrag drag;
        drag.Press(v, data, c.press.x, c.press.y);
        EXPECT_EQ(drag.Mode(), c.mode);
        // Every case expects StartMoving to report the first move after Press; the flag is handed
        // to MoveTo.
        const bool first = drag.StartMoving();
        EXPECT_TRUE(first);
        drag.MoveTo(data, v.ClientToImage(c.to.x, c.to.y), first);
        drag.Release();
        EXPECT_EQ(drag.Mode(), DRAG_NONE);
        ExpectPoint(data.m_lineStart, c.lineStart);
        ExpectPoint(data.m_lineEnd, c.lineEnd);
        ExpectRect(data.m_ellipse, c.ellipse);
        ExpectPoint(data.m_center, c.center);
        // No mode changes the image size here; a resize reaches the snapshot only through
        // ApplyResize.
        EXPECT_EQ(data.m_width, 400);
        EXPECT_EQ(data.m_height, 400);
    }
}

// At 100 %: the frame runs from 200.5 to 600.5 and from 100.5 to 500.5. A
// side moves by whole pixels, the distance rounded half away from zero; the
// image centre moves by half of it; at least 8 pixels stay.
TEST(CanvasDragTest, ResizeGivesWholePixelSidesAndTheCentreShift)
{
    struct Case {
        const char* name;
        PointF press, to;
        int32_t width, height;
        PointF shift;
    };
    // Distances run from the frame edge, not the press point half a pixel inside it. Left edge at
    // -200, pointer at -250.5: 50.5 rounds to 51, so 451 wide, shift -25.5. Top edge 19.5 in
    // rounds to 20, so 380 high, shift +10. The right edge pushed to -300.5 would give a negative
    // width, so 8 stays and the shift is (8 - 400) / 2 = -196.
    const Case cases[] = {
        {.name = "left edge 50.5 out", .press = {200, 300}, .to = {150, 300}, .width = 451, .height = 400,
         .shift = {-25.5f, 0.0f}},
        {.name = "top edge 19.5 in", .press = {400, 100}, .to = {400, 120}, .width = 400, .height = 380,
         .shift = {0.0f, 10.0f}},
        {.name = "bottom-right corner: both sides", .press = {600, 500}, .to = {610, 520}, .width = 410,
         .height = 420, .shift = {5.0f, 10.0f}},
        {.name = "right edge pushed past the left one", .press = {600, 300}, .to = {100, 300}, .width = 8,
         .height = 400, .shift = {-196.0f, 0.0f}},
    };
    const CanvasViewport v = CentredAt(100.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVantelData data = Snapshot(TopToBottom);
        CanvasDrag drag;
        drag.Press(v, data, c.press.x, c.press.y);
        ASSERT_EQ(drag.Mode(), DRAG_RESIZE);
        drag.MoveTo(data, v.ClientToImage(c.to.x, c.to.y), drag.StartMoving());
        const ResizeResult r = drag.PendingResize(data);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
        ExpectPoint(r.shift, c.shift);
    }
}

TEST(CanvasDragTest, AppliedResizeMovesThePlacedGeometryWithTheImageCentre)
{
    const CanvasViewport v = CentredAt(100.0f);
    CVantelData data = Snapshot(Radial);
    data.m_center = PointF{};  // unset: it follows the ellipse
    CanvasDrag drag;
    drag.Press(v, data, 200.0f, 300.0f);
    // Client x 200 lies half a pixel inside the left edge at 200.5 and still hits it.
    ASSERT_EQ(drag.PressHit(), HIT_FRAME_LEFT);
    drag.MoveTo(data, v.ClientToImage(150.0f, 300.0f), drag.StartMoving());
    drag.Release();
    const ResizeResult r = drag.ApplyResize(data);
    ExpectPoint(r.shift, PointF{-25.5f, 0.0f});
    EXPECT_EQ(data.m_width, 451);
    EXPECT_EQ(data.m_height, 400);
    // The centre shift of -25.5 moves placed geometry by +25.5 in image coordinates: -100 becomes
    // -74.5, so the ellipse keeps its pixels.
    ExpectRect(data.m_ellipse, RectF{-74.5f, -100.0f, 200.0f, 200.0f});
    EXPECT_TRUE(IsUnset(data.m_center.x));
    // Nothing is pending any more: the frame lies on the new image.
    EXPECT_EQ(drag.PendingResize(data).width, 451);
    // Half of 451 is 225.5, measured from the viewport centre at 400.5.
    EXPECT_FLOAT_EQ(drag.ClientFrame(v, data).left, 400.5f - 225.5f);
}

TEST(CanvasDragTest, AbandonedResizePutsTheFrameBackWhereItBegan)
{
    const CanvasViewport v = CentredAt(100.0f);
    CVantelData data = Snapshot(TopToBottom);
    CanvasDrag drag;
    drag.Press(v, data, 600.0f, 300.0f);
    drag.MoveTo(data, v.ClientToImage(650.0f, 300.0f), drag.StartMoving());
    EXPECT_FLOAT_EQ(drag.ClientFrame(v, data).right, 650.0f);  // 600.5 moved by 49.5
    // 49.5 rounds half away from zero to 50, so 400 + 50.
    EXPECT_EQ(drag.PendingResize(data).width, 450);

    // Abandon drops the pending resize, so the frame and PendingResize go back to the snapshot's
    // own 400 x 400.
    drag.Abandon();
    EXPECT_EQ(drag.Mode(), DRAG_NONE);
    const Edges frame = drag.ClientFrame(v, data);
    EXPECT_FLOAT_EQ(frame.left, 200.5f);
    EXPECT_FLOAT_EQ(frame.right, 600.5f);
    EXPECT_EQ(drag.PendingResize(data).width, 400);
    EXPECT_EQ(data.m_width, 400);
}

// At 100 %: the centre lies at (410.5, 320.5). The conic and spiral are
// placed by the centre and the angle handle, which ends the turn length
// (for the spiral 50, counter-clockwise) from the centre along the angle; the
// diamond and square keep the ellipse's box handles.
TEST(CanvasDragTest, AngleHandleTurnsTheConicAndSpiral)
{
    const auto shaped = [](GradientShape shape) {
        CVantelData data = Snapshot(Radial);
        data.m_shape = shape;
        data.m_angle = 90.0f;
        data.m_turnLength = -50.0f;
        return data;
    };
    const CanvasViewport v = CentredAt(100.0f);
    const CanvasDrag idle;
    // The angle-90 handle of length 50 sits at (460.5, 320.5), 50 pixels right of the centre, so
    // angle 0 points up and 90 right; (462, 322) is 1.5 off on each axis. The square has no angle
    // handle there.
    EXPECT_EQ(idle.HitTest(v, shaped(GradientShape::Spiral), 462.0f, 322.0f), HIT_ANGLE);
    EXPECT_EQ(idle.HitTest(v, shaped(GradientShape::Conic), 410.5f, 320.5f), HIT_CENTER);
    EXPECT_EQ(idle.HitTest(v, shaped(GradientShape::Conic), 300.5f, 300.0f), HIT_NONE) << "no box for the conic";
    EXPECT_EQ(idle.HitTest(v, shaped(GradientShape::Diamond), 300.5f, 300.0f), HIT_ELLIPSE_LEFT);
    EXPECT_EQ(idle.HitTest(v, shaped(GradientShape::Square), 462.0f, 322.0f), HIT_NONE);

    struct Case {
        const char* name;
        GradientShape shape;
        PointF press, to;
        float angle, turnLength;
    };
    // Straight up by 100 gives angle 0 and length 100, keeping the negative sign. (310.5, 420.5)
    // is 100 left and 100 below the centre, halfway between 180 (down) and -90 (left), so -135. A
    // pointer on the centre gives no direction and changes nothing.
    const Case cases[] = {
        {.name = "the spiral's handle straight up: the length, the winding kept", .shape = GradientShape::Spiral,
         .press = {460.5f, 320.5f}, .to = {410.5f, 220.5f}, .angle = 0.0f, .turnLength = -100.0f},
        {.name = "the conic from a free place: only the angle", .shape = GradientShape::Conic,
         .press = {500.0f, 450.0f}, .to = {310.5f, 420.5f}, .angle = -135.0f, .turnLength = -50.0f},
        {.name = "onto the centre: nothing", .shape = GradientShape::Spiral, .press = {460.5f, 320.5f},
         .to = {410.5f, 320.5f}, .angle = 90.0f, .turnLength = -50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVantelData data = shaped(c.shape);
        CanvasDrag drag;
        drag.Press(v, data, c.press.x, c.press.y);
        EXPECT_EQ(drag.Mode(), DRAG_ANGLE);
        drag.MoveTo(data, v.ClientToImage(c.to.x, c.to.y), drag.StartMoving());
        EXPECT_FLOAT_EQ(data.m_angle, c.angle);
        EXPECT_FLOAT_EQ(data.m_turnLength, c.turnLength);
        // Only the angle and turn length change; the centre and ellipse keep what Snapshot set.
        ExpectPoint(data.m_center, kCentre);
        ExpectRect(data.m_ellipse, kEllipse);
    }
}
