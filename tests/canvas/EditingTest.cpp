/*
 * Drives the canvas through CanvasFixture with mouse, wheel, window and document events, then
 * checks the stored data, the history size, hit codes, cursors, the pane's update hints and
 * grabbed pixels. Most tests set the data with UseType or SetUpData and then call StartAt100,
 * which gives the mapping in the class comment below. The history holds one entry before any edit,
 * so each finished drag that changes something adds one and a click, a lost drag or a new document
 * adds none. Geometry is stored in centred image coordinates, so a client point minus (400.5,
 * 300.5) is what the data holds.
 */
#include "CanvasFixture.h"
#include "render/Bitmap.h"

#include <QTest>

using namespace lumora;

// A 400 x 400 image at 100 % in an 800 x 600 client: image pixel (i, j) on
// client pixel (201 + i, 101 + j); client (x, y) is the centred point
// (x - 400.5, y - 300.5); the frame runs from 200.5 to 600.5 and from 100.5
// to 500.5.
class EditingTest : public CanvasFixture {
protected:
    // Sets type, ellipse and centre in one SetUpData call and restarts at 100 %, so every call
    // resets the view as well as the shapes; the width and height are left as they were.
    void UseType(GradientType type, RectF ellipse = RectF{}, PointF center = PointF{})
    {
        SetUpData([&](CVantelData& d) {
            d.m_type = type;
            d.m_ellipse = ellipse;
            d.m_center = center;
        });
        StartAt100();
    }
    // Checks each field on its own, so a failure names the one that differs.
    static void ExpectRect(const RectF& r, float x, float y, float w, float h)
    {
        EXPECT_FLOAT_EQ(r.x, x);
        EXPECT_FLOAT_EQ(r.y, y);
        EXPECT_FLOAT_EQ(r.width, w);
        EXPECT_FLOAT_EQ(r.height, h);
    }
};

TEST_F(EditingTest, DiagonalDragDrawsANewLineAsOneUndoStep)
{
    UseType(Diagonal);
    const int before = HistorySize();
    // The start is the press minus (400.5, 300.5): (300, 250) gives (-100.5, -50.5). The release
    // at (420, 330) gives the end (19.5, 29.5) for both presses.
    for (QPoint press : {QPoint(300, 250), QPoint(100, 40)}) {  // inside and outside the image
        Drag(press, QPoint(420, 330));
        EXPECT_FLOAT_EQ(Data()->m_lineStart.x, press.x() - 400.5f);
        EXPECT_FLOAT_EQ(Data()->m_lineStart.y, press.y() - 300.5f);
        EXPECT_FLOAT_EQ(Data()->m_lineEnd.x, 19.5f);
        EXPECT_FLOAT_EQ(Data()->m_lineEnd.y, 29.5f);
    }
    // Two drags, two undo steps.
    EXPECT_EQ(HistorySize(), before + 2);
    EXPECT_TRUE(doc.IsModified());
    doc.OnEditUndo();
    // Undo takes back only the second line, so the start is the first press again.
    EXPECT_FLOAT_EQ(Data()->m_lineStart.x, 300 - 400.5f);
}

TEST_F(EditingTest, LineAndItsHandlesShowOnlyDuringTheLineDrag)
{
    UseType(Diagonal);
    // Opaque ARGB values, as QImage::pixel returns them.
    const uint32_t white = 0xFFFFFFFFu;
    const uint32_t black = 0xFF000000u;
    Press(300, 250);
    DragMove(350, 280);
    DragMove(420, 330);
    QImage shot = Grab();
    // The probes 3 pixels up and left of each end land on the marker's border.
    EXPECT_EQ(shot.pixel(300, 250), white);  // start: white square, black border
    EXPECT_EQ(shot.pixel(297, 247), black);
    EXPECT_EQ(shot.pixel(420, 330), black);  // end: black square, white border
    EXPECT_EQ(shot.pixel(423, 333), white);
    Release(420, 330);
    shot = Grab();
    const auto picture = Data()->Render();
    // Client (x, y) shows image pixel (x - 201, y - 101), so client (300, 250) is column 99 of row
    // 149 and the markers are gone after the release.
    EXPECT_EQ(shot.pixel(300, 250), picture->Row(250 - 101)[300 - 201]);
    EXPECT_EQ(shot.pixel(420, 330), picture->Row(330 - 101)[420 - 201]);
}

TEST_F(EditingTest, ClickWithoutMovementLeavesTheHistoryAlone)
{
    for (GradientType type : {Diagonal, Radial}) {
        UseType(type);
        const int before = HistorySize();
        const bool modified = doc.IsModified();
        Press(300, 250);
        Release(300, 250);
        // The frame's right edge is at 600.5, so this press is on a resize handle.
        Press(600, 300);  // frame edge
        Release(600, 300);
        EXPECT_EQ(HistorySize(), before);
        EXPECT_EQ(doc.IsModified(), modified);
        EXPECT_EQ(Canvas().CurrentDrag(), DRAG_NONE);
    }
}

TEST_F(EditingTest, SecondPressOfADoubleClickStartsNoDrag)
{
    UseType(Diagonal);
    Press(300, 250);
    Release(300, 250);
    // The double-click event comes right after a full click; a drag must not start from it, so the
    // move and release after it change nothing and the history keeps its single entry.
    SendMouse(QEvent::MouseButtonDblClick, {300, 250}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Canvas().CurrentDrag(), DRAG_NONE);
    DragMove(350, 300);
    Release(350, 300);
    EXPECT_EQ(HistorySize(), 1);
}

TEST_F(EditingTest, PressOnNothingDraggableStartsNoDrag)
{
    // TopToBottom has no line, ellipse or centre to drag, and (300, 250) is well inside the frame.
    UseType(TopToBottom);
    Press(300, 250);
    EXPECT_EQ(Canvas().CurrentDrag(), DRAG_NONE);
    DragMove(350, 300);
    Release(350, 300);
    EXPECT_EQ(HistorySize(), 1);
}

TEST_F(EditingTest, NewEllipseFromAFreePlaceUnsetsTheCentre)
{
    UseType(Radial, RectF{}, PointF{10.0f, 10.0f});
    // The rectangle is taken from the two client points: (250 - 400.5, 200 - 300.5) with size 100
    // x 60.
    Drag({250, 200}, {350, 260});
    ExpectRect(Data()->m_ellipse, -150.5f, -100.5f, 100.0f, 60.0f);
    EXPECT_TRUE(IsUnset(Data()->m_center.x));
    EXPECT_EQ(HistorySize(), 2);
    // Drawn towards the top-left the rectangle still has a positive size.
    Drag({450, 330}, {350, 270});
    // The release point (350, 270) becomes the top-left: (-50.5, -30.5).
    ExpectRect(Data()->m_ellipse, -50.5f, -30.5f, 100.0f, 60.0f);
}

// Stored ellipse (-100, -100, 200, 200): client rectangle 300.5 .. 500.5 by
// 200.5 .. 400.5; stored centre (10, 20) at client (410.5, 320.5).
TEST_F(EditingTest, EllipseEdgesAndCornersStretchAndKeepTheStoredCentre)
{
    struct Case {
        QPoint press, to;
        HitCode hit;
        RectF ellipse;
    };
    // The dragged edge goes to the mouse's image point, not by the mouse delta: the right edge to
    // 550 - 400.5 = 149.5 gives width 149.5 + 100 = 249.5; the top-right corner to (300, 100) puts
    // right at -100.5 and top at -200.5, and the rectangle is reordered to x -100.5, width 0.5.
    const Case cases[] = {
        {.press = {500, 300}, .to = {550, 300}, .hit = HIT_ELLIPSE_RIGHT,
         .ellipse = {-100.0f, -100.0f, 249.5f, 200.0f}},
        {.press = {300, 250}, .to = {280, 250}, .hit = HIT_ELLIPSE_LEFT, .ellipse = {-120.5f, -100.0f, 220.5f, 200.0f}},
        {.press = {450, 400}, .to = {450, 430}, .hit = HIT_ELLIPSE_BOTTOM,
         .ellipse = {-100.0f, -100.0f, 200.0f, 229.5f}},
        // The top edge dragged below the bottom turns the rectangle over.
        {.press = {380, 200}, .to = {380, 450}, .hit = HIT_ELLIPSE_TOP, .ellipse = {-100.0f, 100.0f, 200.0f, 49.5f}},
        {.press = {300, 200}, .to = {250, 150}, .hit = HIT_ELLIPSE_TOPLEFT,
         .ellipse = {-150.5f, -150.5f, 250.5f, 250.5f}},
        {.press = {501, 401}, .to = {520, 450}, .hit = HIT_ELLIPSE_BOTTOMRIGHT,
         .ellipse = {-100.0f, -100.0f, 219.5f, 249.5f}},
        {.press = {500, 200}, .to = {300, 100}, .hit = HIT_ELLIPSE_TOPRIGHT,
         .ellipse = {-100.5f, -200.5f, 0.5f, 300.5f}},
        {.press = {300, 400}, .to = {320, 380}, .hit = HIT_ELLIPSE_BOTTOMLEFT,
         .ellipse = {-80.5f, -100.0f, 180.5f, 179.5f}},
    };
    for (const Case& c : cases) {
        // The ellipse and centre are reset for each case because the previous drag changed them.
        UseType(Radial, RectF{-100.0f, -100.0f, 200.0f, 200.0f}, PointF{10.0f, 20.0f});
        Hover(c.press.x(), c.press.y());
        // The hit is streamed so a failure shows the code that was expected.
        EXPECT_EQ(Canvas().HitTest(c.press.x(), c.press.y()), c.hit) << c.hit;
        const int before = HistorySize();
        Drag(c.press, c.to);
        SCOPED_TRACE(c.hit);
        ExpectRect(Data()->m_ellipse, c.ellipse.x, c.ellipse.y, c.ellipse.width, c.ellipse.height);
        // Reshaping the ellipse leaves the stored centre where it was.
        EXPECT_FLOAT_EQ(Data()->m_center.x, 10.0f);
        EXPECT_FLOAT_EQ(Data()->m_center.y, 20.0f);
        EXPECT_EQ(HistorySize(), before + 1);
    }
}

TEST_F(EditingTest, CentreDragMovesTheCentre)
{
    UseType(Radial, RectF{-100.0f, -100.0f, 200.0f, 200.0f}, PointF{10.0f, 20.0f});
    // The centre is set from the mouse, not moved by the delta: 450 - 400.5 = 49.5, while the
    // delta would give 10 + 39 = 49.
    Drag({411, 321}, {450, 350});
    EXPECT_FLOAT_EQ(Data()->m_center.x, 49.5f);
    EXPECT_FLOAT_EQ(Data()->m_center.y, 49.5f);
    ExpectRect(Data()->m_ellipse, -100.0f, -100.0f, 200.0f, 200.0f);
    EXPECT_EQ(HistorySize(), 2);
}

TEST_F(EditingTest, CentreMarkerWinsOverEllipseEdgeAndFrame)
{
    // Centre on the ellipse's right edge, which lies on the frame's right edge.
    UseType(Radial, RectF{-100.0f, -100.0f, 300.0f, 200.0f}, PointF{200.0f, 0.0f});
    // The centre (200, 0) is on client (600.5, 300.5), where the ellipse's and the frame's right
    // edges meet; both probes lie 1.5 pixels from it and get the centre.
    EXPECT_EQ(Canvas().HitTest(602, 302), HIT_CENTER);
    EXPECT_EQ(Canvas().HitTest(598, 298), HIT_CENTER);
    // Below the marker but within the ellipse's height (200.5 .. 400.5) the ellipse edge wins over
    // the frame.
    EXPECT_EQ(Canvas().HitTest(600, 305), HIT_ELLIPSE_RIGHT);
    EXPECT_EQ(Canvas().HitTest(600, 450), HIT_FRAME_RIGHT);
}

TEST_F(EditingTest, FrameHitTestWithinThreePixels)
{
    UseType(TopToBottom);
    struct Case {
        QPoint at;
        HitCode hit;
    };
    // Within 3 pixels: 198 is 2.5 from the left edge at 200.5 and hits, 197 is 3.5 away and
    // misses; likewise 503 and 504 against the bottom edge at 500.5. Near two edges the corner
    // code wins.
    for (const Case& c : {Case{.at = {200, 300}, .hit = HIT_FRAME_LEFT}, Case{.at = {198, 300}, .hit = HIT_FRAME_LEFT},
                          Case{.at = {197, 300}, .hit = HIT_NONE}, Case{.at = {603, 300}, .hit = HIT_FRAME_RIGHT},
                          Case{.at = {400, 98}, .hit = HIT_FRAME_TOP}, Case{.at = {400, 503}, .hit = HIT_FRAME_BOTTOM},
                          Case{.at = {400, 504}, .hit = HIT_NONE}, Case{.at = {200, 100}, .hit = HIT_FRAME_TOPLEFT},
                          Case{.at = {603, 98}, .hit = HIT_FRAME_TOPRIGHT},
                          Case{.at = {603, 503}, .hit = HIT_FRAME_BOTTOMRIGHT},
                          Case{.at = {198, 503}, .hit = HIT_FRAME_BOTTOMLEFT}, Case{.at = {400, 300}, .hit = HIT_NONE}})
        EXPECT_EQ(Canvas().HitTest(c.at.x(), c.at.y()), c.hit) << c.at.x() << "," << c.at.y();
}

TEST_F(EditingTest, TiesInNarrowFramesGoToTheRightAndBottomEdges)
{
    // A width of 5 puts the frame at 397.5 .. 402.5 with its middle on 400.
    SetUpData([](CVantelData& d) { d.m_width = 5; });
    StartAt100();
    // Client 400 is 2.5 from both edges and the tie goes to the right one; 399 is nearer the left.
    EXPECT_EQ(Canvas().HitTest(400, 300), HIT_FRAME_RIGHT);
    EXPECT_EQ(Canvas().HitTest(399, 300), HIT_FRAME_LEFT);
    SetUpData([](CVantelData& d) {
        // The width is put back to 400 because the data kept the 5 from the first setup.
        d.m_width = 400;
        d.m_height = 5;
    });
    StartAt100();
    EXPECT_EQ(Canvas().HitTest(400, 300), HIT_FRAME_BOTTOM);
    EXPECT_EQ(Canvas().HitTest(400, 299), HIT_FRAME_TOP);
}

TEST_F(EditingTest, CursorFollowsWhatLiesUnderTheMouse)
{
    struct Case {
        GradientType type;
        QPoint at;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {.type = TopToBottom, .at = {400, 300}, .shape = Qt::ArrowCursor},
        {.type = LeftToRight, .at = {400, 300}, .shape = Qt::ArrowCursor},
        {.type = Diagonal, .at = {400, 300}, .shape = Qt::BitmapCursor},
        {.type = Radial, .at = {250, 250}, .shape = Qt::BitmapCursor},
        {.type = Radial, .at = {401, 301}, .shape = Qt::SizeAllCursor},
        {.type = TopToBottom, .at = {400, 100}, .shape = Qt::SizeVerCursor},
        {.type = TopToBottom, .at = {600, 100}, .shape = Qt::SizeBDiagCursor},
        {.type = TopToBottom, .at = {200, 300}, .shape = Qt::SizeHorCursor},
        {.type = TopToBottom, .at = {200, 100}, .shape = Qt::SizeFDiagCursor},
    };
    for (const Case& c : cases) {
        UseType(c.type);
        Hover(c.at.x(), c.at.y());
        EXPECT_EQ(Client()->cursor().shape(), c.shape) << c.type << " " << c.at.x() << "," << c.at.y();
    }
    // The cursor of the pressed part stays during the drag.
    UseType(TopToBottom);
    // Pressed on the right edge and moved to where the top-right corner cursor would show; the
    // horizontal cursor of the pressed edge stays.
    Press(600, 300);
    DragMove(700, 100);
    EXPECT_EQ(Client()->cursor().shape(), Qt::SizeHorCursor);
    Release(700, 100);
}

TEST_F(EditingTest, CursorTableCoversEveryCode)
{
    const CCanvasCursors& cursors = Canvas().Cursors();
    const Qt::CursorShape bySide[] = {Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                      Qt::SizeFDiagCursor};
    // The codes from HIT_FRAME_TOP to HIT_ELLIPSE_TOPLEFT repeat the four shapes in turn, so (hit
    // - 1) % 4 picks the expected one for frame and ellipse alike.
    for (int hit = HIT_FRAME_TOP; hit <= HIT_ELLIPSE_TOPLEFT; ++hit)
        EXPECT_EQ(cursors.ForHit(hit, Radial).shape(), bySide[(hit - 1) % 4]) << hit;
    // The move cursor for the centre does not depend on the type.
    EXPECT_EQ(cursors.ForHit(HIT_CENTER, TopToBottom).shape(), Qt::SizeAllCursor);
    EXPECT_EQ(cursors.ForHit(HIT_ANGLE, Radial).shape(), Qt::SizeAllCursor);
    EXPECT_EQ(cursors.ForHit(HIT_POINT, Radial).shape(), Qt::SizeAllCursor);
    // Codes outside the table, above and below it, fall back to the arrow.
    EXPECT_EQ(cursors.ForHit(20, Radial).shape(), Qt::ArrowCursor);
    EXPECT_EQ(cursors.ForHit(-1, Radial).shape(), Qt::ArrowCursor);
    // The hot spot (9, 9) is the centre dot; the arm reaches row 0, 9 pixels above it, and row 20
    // below is clear.
    EXPECT_EQ(cursors.CrossHair().hotSpot(), QPoint(9, 9));
    const QImage cross = CCanvasCursors::CrossHairPixmap().toImage();
    EXPECT_EQ(cross.pixel(9, 9), 0xFF000000u);   // black centre dot
    EXPECT_EQ(cross.pixel(9, 0), 0xFF000000u);   // arm ends at 9 pixels
    EXPECT_EQ(qAlpha(cross.pixel(9, 20)), 0);
}

TEST_F(EditingTest, RightEdgeResizeGrowsAndKeepsShapesFixedToTheLeftEdge)
{
    UseType(TopToBottom, RectF{-100.0f, -100.0f, 200.0f, 200.0f}, PointF{5.0f, 6.0f});
    pane.updates.clear();
    Press(600, 300);
    DragMove(620, 300);
    // 651 - 600.5 is 50.5 image pixels, rounded away to 51: width 451.
    DragMove(651, 300);  // 50.5 image pixels right of the edge
    ASSERT_FALSE(pane.updates.empty());
    EXPECT_EQ(pane.updates.back().hint, HINT_LIVE_SIZE);
    EXPECT_EQ(pane.updates.back().liveWidth, 451);
    EXPECT_EQ(pane.updates.back().liveHeight, 400);
    // During the drag only the live size reaches the pane; the data changes on the release.
    EXPECT_EQ(Data()->m_width, 400);  // unchanged until the release
    Release(651, 300);
    EXPECT_EQ(Data()->m_width, 451);
    EXPECT_EQ(Data()->m_height, 400);
    // The image grew 51 pixels on the right, so its centre moved 25.5 right and the stored shapes
    // move 25.5 left in centred coordinates: -100 - 25.5 and 5 - 25.5.
    EXPECT_FLOAT_EQ(Data()->m_ellipse.x, -125.5f);
    EXPECT_FLOAT_EQ(Data()->m_ellipse.y, -100.0f);
    EXPECT_FLOAT_EQ(Data()->m_center.x, 5.0f - 25.5f);
    // The live size goes back to 0 once the drag is done.
    EXPECT_EQ(doc.GetLiveSize().width, 0);
    EXPECT_EQ(doc.GetLiveSize().height, 0);
    EXPECT_EQ(HistorySize(), 2);  // the start and the drag
    // The pane saw the live size, then the snapshot's size, then the geometry.
    ASSERT_GE(pane.updates.size(), 3u);
    const auto& u = pane.updates;
    EXPECT_EQ(u[u.size() - 2].hint, HINT_SIZE);
    EXPECT_EQ(u[u.size() - 2].liveWidth, 0);
    EXPECT_EQ(u.back().hint, HINT_GEOMETRY);
    // The left edge stays where it was on the screen.
    EXPECT_FLOAT_EQ(Canvas().Viewport().ImageToClient(-225.5f, 0.0f).x, 200.5f);
    const auto picture = Data()->Render();
    // Client (210, 110) is image pixel (9, 9) because the left edge stayed.
    EXPECT_EQ(Grab().pixel(210, 110), picture->Row(9)[9]);
    doc.OnEditUndo();
    EXPECT_EQ(Data()->m_width, 400);
    EXPECT_FLOAT_EQ(Data()->m_ellipse.x, -100.0f);
}

// Growing the image on its left or top side moves the centre of the image
// that way: stored shapes move the other way in centred coordinates so that
// they stay where they were on the picture.
TEST_F(EditingTest, LeftAndTopEdgeResizesShiftTheStoredShapesTheOtherWay)
{
    struct Case {
        const char* name;
        QPoint press, release;  // press on the frame's left edge (x 200.5) or top edge (y 100.5)
        int width, height;
        RectF ellipse;
        PointF center;
    };
    // The mouse delta is rounded away from zero and the shapes move by half of it the other way:
    // 50.5 out rounds to 51, width 451, shift +25.5 (ellipse -74.5, centre 30.5); 39.5 in rounds
    // to 40, width 360, shift -20 (ellipse -120, centre -15).
    const Case cases[] = {
        {.name = "left edge 50.5 pixels out, rounded away", .press = {200, 300}, .release = {150, 300},
         .width = 451, .height = 400, .ellipse = {-74.5f, -100.0f, 200.0f, 200.0f}, .center = {30.5f, 6.0f}},
        {.name = "left edge 39.5 pixels in", .press = {200, 300}, .release = {240, 300}, .width = 360,
         .height = 400, .ellipse = {-120.0f, -100.0f, 200.0f, 200.0f}, .center = {-15.0f, 6.0f}},
        {.name = "top edge 30.5 pixels out", .press = {400, 100}, .release = {400, 70}, .width = 400,
         .height = 431, .ellipse = {-100.0f, -84.5f, 200.0f, 200.0f}, .center = {5.0f, 21.5f}},
        {.name = "top edge 19.5 pixels in", .press = {400, 100}, .release = {400, 120}, .width = 400,
         .height = 380, .ellipse = {-100.0f, -110.0f, 200.0f, 200.0f}, .center = {5.0f, -4.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is reset each case because UseType leaves the previous case's size.
        SetUpData([](CVantelData& d) {
            d.m_width = 400;
            d.m_height = 400;
        });
        UseType(Radial, RectF{-100.0f, -100.0f, 200.0f, 200.0f}, PointF{5.0f, 6.0f});
        Press(c.press.x(), c.press.y());
        ASSERT_EQ(Canvas().CurrentDrag(), DRAG_RESIZE);
        DragMove(c.release.x(), c.release.y());
        Release(c.release.x(), c.release.y());
        EXPECT_EQ(Data()->m_width, c.width);
        EXPECT_EQ(Data()->m_height, c.height);
        ExpectRect(Data()->m_ellipse, c.ellipse.x, c.ellipse.y, c.ellipse.width, c.ellipse.height);
        EXPECT_FLOAT_EQ(Data()->m_center.x, c.center.x);
        EXPECT_FLOAT_EQ(Data()->m_center.y, c.center.y);
    }
}

TEST_F(EditingTest, DraggedFrameEdgeIsPlacedWithTheZoomedDelta)
{
    // At this zoom the frame's right edge runs 0.3 pixels right of 412 and
    // the drag ends with the edge just past 424: drawn on the column after it.
    UseType(TopToBottom);
    // The view is zoomed around the centred image before the press.
    Canvas().SetZoom(5.90229082f, ZoomAnchor::CentredImage(), true);
    Press(412, 300);
    ASSERT_EQ(Canvas().CurrentDrag(), DRAG_RESIZE);
    DragMove(424, 300);
    // The grab is taken before the release, so it shows the live edge.
    const QImage shot = Grab();
    Release(424, 300);
    const BackgroundPattern& p = patterns.Current();
    int onEdge = 0;
    for (int y = 292; y <= 308; ++y) {
        // The expected background is a 16-pixel checker: (x / 16 + y / 16) odd picks color2, else
        // color1. Column 424 must show only the checker on all 17 rows and column 425 must differ
        // on all of them.
        EXPECT_EQ(shot.pixel(424, y), PatternColorToArgb(((424 / 16 + y / 16) % 2) ? p.color2 : p.color1)) << y;
        onEdge += shot.pixel(425, y) != PatternColorToArgb(((425 / 16 + y / 16) % 2) ? p.color2 : p.color1);
    }
    EXPECT_EQ(onEdge, 17);
}

// Ctrl+N while the button is down on a document that has not been marked
// modified yet replaces the history without a question.
TEST_F(EditingTest, NewDocumentDuringADragEndsItWithoutWritingIntoTheNewOne)
{
    UseType(Radial);
    Press(250, 200);
    DragMove(300, 260);
    // The new document ends the drag, so the later move and release write nothing into it: its
    // ellipse stays unset and its history has one entry.
    ASSERT_TRUE(doc.OnFileNew());
    EXPECT_EQ(Canvas().CurrentDrag(), DRAG_NONE);
    DragMove(320, 280);
    Release(320, 280);
    EXPECT_TRUE(IsUnset(Data()->m_ellipse.x));
    EXPECT_EQ(HistorySize(), 1);
    EXPECT_FALSE(doc.IsModified());

    // A resize drag: the new document keeps its size and the live size goes
    // back to 0 for the other views.
    StartAt100();
    Press(600, 300);
    ASSERT_EQ(Canvas().CurrentDrag(), DRAG_RESIZE);
    DragMove(651, 300);
    ASSERT_TRUE(doc.OnFileNew());
    EXPECT_EQ(doc.GetLiveSize().width, 0);
    // The pane's last update already carries the live width 0 before the mouse comes up.
    EXPECT_EQ(pane.updates.back().liveWidth, 0);
    DragMove(700, 300);
    Release(700, 300);
    EXPECT_EQ(Data()->m_width, 400);
    EXPECT_EQ(HistorySize(), 1);
}

TEST_F(EditingTest, CornerResizeChangesBothSidesRoundingHalvesAway)
{
    UseType(Radial);
    // From the corner (600.5, 500.5) to (620, 530): 19.5 and 29.5 round away to 20 and 30, giving
    // 420 x 430.
    Drag({600, 500}, {620, 530});  // 19.5 and 29.5 image pixels
    EXPECT_EQ(Data()->m_width, 420);
    EXPECT_EQ(Data()->m_height, 430);
    EXPECT_TRUE(IsUnset(Data()->m_ellipse.x));
    // The new top edge is at image -215; its client y is truncated to an int, which stays within
    // the 3-pixel reach of the edge, and the press is in the middle of the client's width.
    Drag({Canvas().Viewport().ClientWidth() / 2, int(Canvas().Viewport().ImageToClient(0.0f, -215.0f).y)}, {400, 0});
    EXPECT_GT(Data()->m_height, 430);
}

TEST_F(EditingTest, ResizeStopsAtEightPixels)
{
    SetUpData([](CVantelData& d) { d.m_width = 20; });
    StartAt100();
    // Frame 390.5 .. 410.5.
    Drag({390, 300}, {790, 300});
    EXPECT_EQ(Data()->m_width, 8);
    SetUpData([](CVantelData& d) { d.m_height = 30; });
    StartAt100();
    // The bottom edge is at image 15 for a height of 30.
    const int bottom = int(Canvas().Viewport().ImageToClient(0.0f, 15.0f).y);
    Drag({400, bottom}, {400, 0});
    EXPECT_EQ(Data()->m_height, 8);
}

TEST_F(EditingTest, LostButtonOrHiddenCanvasEndsTheDragAsARelease)
{
    UseType(Diagonal);
    Press(300, 250);
    DragMove(350, 260);
    // A move with no button down while dragging ends the drag as a release and records one step.
    Hover(360, 270);  // the button came up elsewhere
    EXPECT_EQ(Canvas().CurrentDrag(), DRAG_NONE);
    EXPECT_EQ(HistorySize(), 2);
    Press(300, 250);
    DragMove(330, 260);
    view->hide();
    EXPECT_EQ(Canvas().CurrentDrag(), DRAG_NONE);
    EXPECT_EQ(HistorySize(), 3);
    // The line ends at the last move, (330, 260), not where the canvas was hidden.
    EXPECT_FLOAT_EQ(Data()->m_lineEnd.x, 330 - 400.5f);
}

TEST_F(EditingTest, DeactivatedWindowEndsTheDragAsARelease)
{
    UseType(Diagonal);
    host.activateWindow();
    // The host must be the active window first, or activating the other window would not be a
    // deactivation of it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    Press(300, 250);
    DragMove(340, 260);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(Canvas().CurrentDrag(), DRAG_NONE);
    EXPECT_EQ(HistorySize(), 2);
    // The drag ended at its last move, as a release does.
    EXPECT_FLOAT_EQ(Data()->m_lineEnd.x, 340 - 400.5f);
}

TEST_F(EditingTest, ViewGoingAwayDuringADragClosesTheEdit)
{
    UseType(Radial);
    Press(250, 200);
    DragMove(300, 260);
    // The view is removed from the document before it is deleted; the open edit is still recorded
    // as one step with the ellipse kept.
    doc.RemoveView(view);
    delete view;
    view = nullptr;
    EXPECT_EQ(HistorySize(), 2);
    EXPECT_FALSE(IsUnset(Data()->m_ellipse.x));
}

TEST_F(EditingTest, OverlayShowsWhileTheMouseIsOverTheCanvas)
{
    // Paints once so the plain grab is the picture without the overlay.
    view->OnInitialUpdate();
    const QImage plain = Grab();
    // (50, 50) is outside the image but still over the canvas, which is enough for the overlay.
    Hover(50, 50);
    const QImage overlaid = Grab();
    // The frame's top edge lies between rows 100 and 101.
    EXPECT_TRUE(overlaid.pixel(400, 100) != plain.pixel(400, 100) || overlaid.pixel(400, 101) != plain.pixel(400, 101));
    // The image's centre is the same with and without the overlay.
    EXPECT_EQ(overlaid.pixel(400, 300), plain.pixel(400, 300));
    Leave();
    EXPECT_FALSE(Canvas().IsHovering());
    // After the mouse leaves, the canvas is exactly the plain picture again.
    EXPECT_EQ(Grab(), plain);
}

TEST_F(EditingTest, WheelDuringADragKeepsTheDraggedPointUnderTheMouse)
{
    UseType(Radial, RectF{}, PointF{});
    // The press is on the centre marker at (400.5, 300.5); with an empty ellipse it starts a
    // corner drag of a new ellipse.
    Press(411, 321);
    ASSERT_EQ(Canvas().CurrentDrag(), DRAG_ELLIPSE_CORNER);
    DragMove(450, 350);
    Wheel({450, 350}, -120);
    EXPECT_EQ(Canvas().Viewport().ScrollY(), 724);
    // The wheel scrolled to 724, and the ellipse's bottom is taken again from the same mouse
    // point: client y plus scroll minus the origin 1000.5, 350 + 724 - 1000.5 = 73.5.
    EXPECT_FLOAT_EQ(Data()->m_ellipse.y + Data()->m_ellipse.height, 350 + 724 - 1000.5f);
    Release(450, 350);
    EXPECT_EQ(HistorySize(), 2);
}

// The ellipse changes while the mouse is away, so the overlay is not painted:
// the first movement back over the canvas still finds the new ellipse.
TEST_F(EditingTest, HitTestFollowsAChangeMadeWhileTheOverlayWasHidden)
{
    UseType(Radial, RectF{-100.0f, -100.0f, 200.0f, 200.0f}, PointF{10.0f, 20.0f});
    Leave();
    SetUpData([](CVantelData& d) { d.m_ellipse = RectF{-50.0f, -50.0f, 100.0f, 100.0f}; });
    // HitTest uses the changed data although nothing was painted after it: the new right edge is
    // image 50, client 450.5.
    EXPECT_EQ(Canvas().HitTest(450, 300), HIT_ELLIPSE_RIGHT);  // right edge at 450.5
    EXPECT_EQ(Canvas().HitTest(500, 300), HIT_NONE);           // where it was
    Hover(450, 300);
    // The first hover after coming back shows the cursor for the new edge.
    EXPECT_EQ(Client()->cursor().shape(), Qt::SizeHorCursor);
}
