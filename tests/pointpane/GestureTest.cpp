/*
 * Drives the bar through whole mouse and key gestures and checks what it tells its owner. A left
 * press on a marker selects it and arms a drag, which begins after 4 pixels of travel. The drag
 * then reports each move, clamped to 0–100 %, until release or any loss of the grab, and Ctrl
 * swaps between move and copy mid-drag. Presses on the strip add a point in the colour shown
 * there, right-clicks delete the marker under them, and hovering sets the status text and cursor.
 * The last test checks the cursor pictures themselves.
 */
#include <QFocusEvent>
#include <QHideEvent>

#include "GradBarFixture.h"

using lumora::CGradBarCursors;
using lumora::GPF_SELECTED;
using EventKinds = std::vector<std::string>;

namespace {

// Points at 0, 50 and 100 %: marker tips at 3, 153 and 303; black to white.
class GestureTest : public GradBarFixture {
protected:
    // Every test starts from this snapshot with no point selected, so a press at 153 hits marker 1
    // and strip presses interpolate between black and grey.
    GestureTest() { ShowPoints({Pt(0, 0xFF000000), Pt(50, 0xFF808080), Pt(100, 0xFFFFFFFF)}); }
};

TEST_F(GestureTest, PressWithoutMovingFourPixelsOnlySelects)
{
    // Both moves stay 3 pixels from the press, under the 4-pixel start, so no drag begins. The
    // cursor already shows MOVE, and each move posts an empty status.
    Press(153);
    DragTo(156);
    DragTo(150);
    EXPECT_EQ(CursorPicture(), PictureOf(CGradBarCursors::MOVE));
    Release(150);
    EXPECT_EQ(Kinds(), (EventKinds{"select"}));
    EXPECT_EQ(events[0].index, 1);
    EXPECT_EQ(statuses, (std::vector<QString>{"", ""}));
}

TEST_F(GestureTest, DragReportsEveryMoveClampedToTheEnds)
{
    Press(153);
    DragTo(157);   // 4 pixels: the drag begins at once
    DragTo(400);   // past the right end
    DragTo(-50);   // past the left end
    Release(-50);
    ASSERT_EQ(Kinds(), (EventKinds{"select", "begin", "move", "move", "move", "end"}));
    EXPECT_EQ(events[1].index, 1);
    // x 157 is column 154, and 154 / 3 = 51.33 %. The status shows the same value with two
    // decimals.
    EXPECT_NEAR(events[2].position, 51.33f, 0.005f);
    EXPECT_FLOAT_EQ(events[3].position, 100.0f);
    EXPECT_FLOAT_EQ(events[4].position, 0.0f);
    EXPECT_EQ(events[2].copy, 0);
    EXPECT_EQ(statuses, (std::vector<QString>{"51.33%", "100.00%", "0.00%"}));
}

TEST_F(GestureTest, CtrlSwitchesBetweenMovingAndCopyingAtOnce)
{
    Press(153);
    // Moving 7 pixels begins a move drag at 157 / 3 %. Pressing Ctrl then resends that position as
    // a copy, and releasing Ctrl resends it as a move, with no pointer motion in either case.
    DragTo(160);
    Ctrl(true);
    EXPECT_EQ(CursorPicture(), PictureOf(CGradBarCursors::COPY));
    DragTo(163, Qt::ControlModifier);
    Ctrl(false);
    EXPECT_EQ(CursorPicture(), PictureOf(CGradBarCursors::MOVE));
    Release(163);
    ASSERT_EQ(Kinds(), (EventKinds{"select", "begin", "move", "move", "move", "move", "end"}));
    const struct {
        int copy;
        float position;
    } expected[] = {{0, 157.0f / 3}, {1, 157.0f / 3}, {1, 160.0f / 3}, {0, 160.0f / 3}};
    // Events 0 and 1 are select and begin, so the moves start at index 2.
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(events[2 + i].copy, expected[i].copy) << "move " << i;
        EXPECT_FLOAT_EQ(events[2 + i].position, expected[i].position) << "move " << i;
    }
}

TEST_F(GestureTest, CtrlHeldAtThePressCopies)
{
    // Holding Ctrl at the press makes the drag a copy from its first move.
    Press(153, Qt::ControlModifier);
    DragTo(170, Qt::ControlModifier);
    EXPECT_EQ(CursorPicture(), PictureOf(CGradBarCursors::COPY));
    EXPECT_EQ(events.back().copy, 1);
    Ctrl(true);  // no change: nothing sent
    EXPECT_EQ(Kinds(), (EventKinds{"select", "begin", "move"}));
}

TEST_F(GestureTest, CtrlOutsideAPressDoesNothing)
{
    Ctrl(true);
    Ctrl(false);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(statuses.empty());
}

TEST_F(GestureTest, RightClickDeletesOnlyOnAMarker)
{
    RightClick(155);  // within 4 pixels of 153
    RightClick(100);  // the strip away from the markers
    RightClick(1);    // left of the strip, 2 pixels from the marker at 3
    ASSERT_EQ(Kinds(), (EventKinds{"delete", "delete"}));
    EXPECT_EQ(events[0].index, 1);
    EXPECT_EQ(events[1].index, 0);
}

TEST_F(GestureTest, RightClickDuringAPressDeletesNothing)
{
    Press(153);
    DragTo(170);
    // The right press arrives while the left button is held, so even on marker 2's tip it deletes
    // nothing.
    RightClick(303, Qt::LeftButton);
    Release(170);
    EXPECT_EQ(Kinds(), (EventKinds{"select", "begin", "move", "end"}));
}

TEST_F(GestureTest, PressOnTheStripAddsThePixelShown)
{
    // x 78 is 25 %, a quarter of the way from black to grey: 255 × 0.25 = 63.75, which shows as
    // 64.
    Press(78);
    Release(78);
    Press(309);  // right of the strip and of every marker: nothing
    Release(309);
    ASSERT_EQ(Kinds(), (EventKinds{"add"}));
    EXPECT_FLOAT_EQ(events[0].position, 25.0f);
    EXPECT_EQ(events[0].color, 0xFF404040u);  // 255 / 4 = 63.75
    EXPECT_EQ(events[0].color, PixelAt(Grab(), 78, 10));
}

TEST_F(GestureTest, StatusAndCursorFollowThePointer)
{
    // Over the strip the status gives position and colour: x 298 is column 295, 98.33 %, colour
    // 251. Markers hit within 4 pixels, so x 151 and x 0 (3 pixels from tip 3) show MOVE with an
    // empty status. x 309 is past both the strip and every marker.
    const struct {
        const char* name;
        int x;
        QString status;
        CGradBarCursors::Kind cursor;
    } cases[] = {
        {.name = "strip", .x = 78, .status = "25.00%  ARGB=255,64,64,64", .cursor = CGradBarCursors::ADD},
        {.name = "last column", .x = 298, .status = "98.33%  ARGB=255,251,251,251",
         .cursor = CGradBarCursors::ADD},
        {.name = "marker", .x = 151, .status = "", .cursor = CGradBarCursors::MOVE},
        {.name = "marker left of the strip", .x = 0, .status = "", .cursor = CGradBarCursors::MOVE},
        {.name = "right of everything", .x = 309, .status = "", .cursor = CGradBarCursors::ARROW},
    };
    for (const auto& c : cases) {
        statuses.clear();
        Hover(c.x);
        EXPECT_EQ(statuses, std::vector<QString>{c.status}) << c.name;
        // The arrow case is checked by cursor shape; the others compare the shown picture with the
        // bar's own cursor pictures.
        if (c.cursor == CGradBarCursors::ARROW)
            EXPECT_EQ(bar.cursor().shape(), Qt::ArrowCursor) << c.name;
        else
            EXPECT_EQ(CursorPicture(), PictureOf(c.cursor)) << c.name;
    }
    statuses.clear();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    // Leaving the bar clears the status with a single null string.
    EXPECT_EQ(statuses, std::vector<QString>{QString()});
    EXPECT_TRUE(events.empty());
}

TEST_F(GestureTest, LostGrabEndsTheDragOnce)
{
    using lumora::CGradBarCtrl;
    // Each case loses the grab a different way mid-drag; the release that follows must not send a
    // second end.
    const struct {
        const char* name;
        void (*lose)(CGradBarCtrl&);
    } cases[] = {
        {.name = "button came up elsewhere",
         .lose =
             [](CGradBarCtrl& bar) {
                 // A move with no button held tells the bar the button came up outside it.
                 QMouseEvent move(QEvent::MouseMove, QPointF(180, 5), bar.mapToGlobal(QPointF(180, 5)),
                                  Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                 QApplication::sendEvent(&bar, &move);
             }},
        {.name = "hidden", .lose = [](CGradBarCtrl& bar) { bar.hide(); }},
        {.name = "window deactivated",
         .lose =
             [](CGradBarCtrl& bar) {
                 QEvent deactivate(QEvent::WindowDeactivate);
                 QApplication::sendEvent(&bar, &deactivate);
             }},
        {.name = "a popup took the focus",
         .lose =
             [](CGradBarCtrl& bar) {
                 QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
                 QApplication::sendEvent(&bar, &out);
             }},
    };
    for (const auto& c : cases) {
        // The hidden case leaves the bar hidden, so each pass shows it again and clears the log.
        bar.show();
        events.clear();
        Press(153);
        DragTo(170);
        c.lose(bar);
        Release(170);
        EXPECT_EQ(Kinds(), (EventKinds{"select", "begin", "move", "end"})) << c.name;
    }
}

TEST_F(GestureTest, LostGrabBeforeTheDragSendsNoEnd)
{
    Press(153);
    // The press only selected. Hiding the bar before 4 pixels of travel ends the press with no
    // begin to close.
    bar.hide();
    EXPECT_EQ(Kinds(), (EventKinds{"select"}));
}

TEST_F(GestureTest, AbandonedDragEndsWithoutNotice)
{
    Press(153);
    DragTo(170);
    // AbandonDrag drops the press without sending end. Later moves count as hovers that report the
    // strip under the pointer, and the release adds nothing.
    bar.AbandonDrag();
    statuses.clear();
    DragTo(78);  // the button is still down, but the press is gone
    Release(78);
    EXPECT_EQ(Kinds(), (EventKinds{"select", "begin", "move"}));
    EXPECT_EQ(statuses, (std::vector<QString>{"25.00%  ARGB=255,64,64,64"}));
}

TEST_F(GestureTest, SecondPressOfADoubleClickDoesNothing)
{
    Press(78);
    Release(78);
    // The double-click event takes the place of the second press and is ignored, so only the first
    // click's add remains.
    SendMouse(QEvent::MouseButtonDblClick, 78, Qt::LeftButton, Qt::LeftButton);
    Release(78);
    EXPECT_EQ(Kinds(), (EventKinds{"add"}));
}

TEST_F(GestureTest, SelectedMarkerIsPressedOverANearerOne)
{
    // The tips are at 153 and 156. x 155 is nearer the second, but the selected first one wins.
    ShowPoints({Pt(50, 0xFF000000, GPF_SELECTED), Pt(51, 0xFF000000)});  // tips 153 and 156
    Press(155);
    Release(155);
    ASSERT_EQ(Kinds(), (EventKinds{"select"}));
    EXPECT_EQ(events[0].index, 0);
}

TEST(GradBarCursorTest, DoubleSizePicturesArePixelDoubled)
{
    // Each picture at scale 2 must equal the scale-1 picture enlarged by nearest neighbour, pixel
    // for pixel.
    for (auto kind : {CGradBarCursors::ADD, CGradBarCursors::MOVE, CGradBarCursors::COPY}) {
        const QImage one = CGradBarCursors::Picture(kind, 1).toImage();
        const QImage two = CGradBarCursors::Picture(kind, 2).toImage();
        ASSERT_EQ(one.size(), QSize(32, 32));
        ASSERT_EQ(two.size(), QSize(64, 64));
        EXPECT_EQ(one.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation), two) << kind;
    }
    const CGradBarCursors cursors;
    // At ratio 2 the COPY hot spot still reads (9, 8), and the MOVE pixmap carries device pixel
    // ratio 2.
    EXPECT_EQ(cursors.For(CGradBarCursors::ADD, 1.0).hotSpot(), QPoint(10, 5));
    EXPECT_EQ(cursors.For(CGradBarCursors::COPY, 2.0).hotSpot(), QPoint(9, 8));
    EXPECT_EQ(cursors.For(CGradBarCursors::MOVE, 2.0).pixmap().devicePixelRatio(), 2.0);
    // The add cursor's hot spot is the tip of its arrow.
    const QImage add = CGradBarCursors::Picture(CGradBarCursors::ADD, 1).toImage();
    // Opaque black at the hot spot, and a transparent pixel two rows above it.
    EXPECT_EQ(add.pixel(10, 5), 0xFF000000u);
    EXPECT_EQ(qAlpha(add.pixel(10, 3)), 0);
}

}  // namespace
