/*
 * Drives the gradient bar with synthetic key events and checks the events it reports, recorded by
 * the fixture, by kind, index, position and colour. Each test starts from points at 0, 40 and 100
 * %, with the middle one selected and focused, and with the bar focused as if by Tab. The tests
 * cover the following. Arrows move the key point as one drag per run of key presses, stopping at
 * the ends. Delete and Insert remove and add points. Keys are ignored during a mouse press. Tab
 * walks the markers before leaving. Only the focused marker gains a frame when painted.
 */
#include <cstdlib>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTest>

#include "GradBarFixture.h"

using namespace lumora;

namespace {

using Names = std::vector<std::string>;

class BarKeysTest : public GradBarFixture {
protected:
    BarKeysTest()
    {
        ShowPoints({Pt(0.0f, 0xFF000000u), Pt(40.0f, 0xFFFF0000u, GPF_SELECTED | GPF_FOCUSED),
                    Pt(100.0f, 0xFFFFFFFFu)});
        // Focus only lands on a widget in an active window, so the constructor waits for the
        // window manager to activate the bar.
        bar.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&bar));
        // As Tab brings it, whatever the window's activation gave.
        bar.clearFocus();
        bar.setFocus(Qt::TabFocusReason);
    }
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false)
    {
        // sendEvent delivers the key straight to the bar and synchronously, so its events are
        // recorded before Key returns.
        QKeyEvent event(type, key, mods, QString(), autoRepeat);
        QApplication::sendEvent(&bar, &event);
    }
    void Click(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A press followed by a release, neither auto-repeated, is one complete key stroke.
        Key(QEvent::KeyPress, key, mods);
        Key(QEvent::KeyRelease, key, mods);
    }
};

TEST_F(BarKeysTest, ArrowsMoveTheSelectedPointAsOneDragPerRun)
{
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        float position;
    } cases[] = {
        {.name = "right", .key = Qt::Key_Right, .mods = Qt::NoModifier, .position = 40.1f},
        {.name = "left", .key = Qt::Key_Left, .mods = Qt::NoModifier, .position = 39.9f},
        {.name = "shift+right", .key = Qt::Key_Right, .mods = Qt::ShiftModifier, .position = 41.0f},
        {.name = "shift+left", .key = Qt::Key_Left, .mods = Qt::ShiftModifier, .position = 39.0f},
    };
    for (const auto& c : cases) {
        events.clear();
        Click(c.key, c.mods);
        // One key stroke is a whole gesture: select the key point, begin a drag, make one move,
        // end the drag.
        EXPECT_EQ(Kinds(), (Names{"select", "begin", "move", "end"})) << c.name;
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events[0].index, 1) << c.name;
        EXPECT_EQ(events[1].index, 1) << c.name;
        EXPECT_FLOAT_EQ(events[2].position, c.position) << c.name;
        EXPECT_EQ(events[2].copy, 0);
    }
    // Held down: the repeats move on within the one drag.
    events.clear();
    Key(QEvent::KeyPress, Qt::Key_Right);
    Key(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, true);
    Key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, true);
    Key(QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(Kinds(), (Names{"select", "begin", "move", "move", "end"}));
}

TEST_F(BarKeysTest, MovesStopAtTheEnds)
{
    // Shift+Right from 99.5 would reach 100.5; the move is clamped to 100.
    ShowPoints({Pt(99.5f, 0xFF000000u, GPF_SELECTED), Pt(100.0f, 0xFFFFFFFFu)});
    Click(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_FLOAT_EQ(events[2].position, 100.0f);
}

TEST_F(BarKeysTest, DeleteRemovesAndInsertAddsHalfWayAlongTheNextSegment)
{
    // Delete reports point 1. Insert then reports a point half way from 40 % to the next point at
    // 100 %, which is 70.
    Click(Qt::Key_Delete);
    Click(Qt::Key_Insert);
    ASSERT_EQ(Kinds(), (Names{"delete", "add"}));
    EXPECT_EQ(events[0].index, 1);
    EXPECT_FLOAT_EQ(events[1].position, 70.0f);
    // The added colour must equal the colour the strip shows at that column. Strip columns start
    // at 3, the same offset the press and frame tests add.
    EXPECT_EQ(events[1].color, bar.StripColorAt(3 + 210)) << "the colour shown at 70 %: column 0.7 x 300";

    events.clear();
    ShowPoints({Pt(0.0f, 0xFF000000u), Pt(60.0f, 0xFFFFFFFFu, GPF_SELECTED)});
    // With the last point selected, there is no next point, so 100 % serves as the far end: half
    // way from 60 is 80.
    Click(Qt::Key_Insert);
    ASSERT_EQ(Kinds(), (Names{"add"}));
    EXPECT_FLOAT_EQ(events[0].position, 80.0f) << "after the last point the segment runs to 100 %";
}

// Without a single selection the keys work on the focused point, else on
// the first.
TEST_F(BarKeysTest, TheKeyPointIsTheSelectedThenTheFocusedThenTheFirst)
{
    // Two selected points are not a single selection, so the focused point, index 1, is the key
    // point.
    ShowPoints({Pt(0.0f, 0xFF000000u, GPF_SELECTED), Pt(50.0f, 0xFF00FF00u, GPF_SELECTED | GPF_FOCUSED),
                Pt(100.0f, 0xFFFFFFFFu)});
    EXPECT_EQ(bar.KeyPoint(), 1);
    // With nothing selected or focused, the first point is the key point.
    ShowPoints({Pt(0.0f, 0xFF000000u), Pt(50.0f, 0xFF00FF00u), Pt(100.0f, 0xFFFFFFFFu)});
    EXPECT_EQ(bar.KeyPoint(), 0);
    // With no points, KeyPoint is -1, and arrows and Delete then report nothing.
    ShowPoints({});
    EXPECT_EQ(bar.KeyPoint(), -1);
    Click(Qt::Key_Right);
    Click(Qt::Key_Delete);
    EXPECT_TRUE(events.empty());
}

TEST_F(BarKeysTest, KeysDoNothingDuringAPress)
{
    Press(3 + 120);  // on the marker at 40 %
    // Clears the press's own events, so any event left afterwards would come from the keys.
    events.clear();
    Click(Qt::Key_Right);
    Click(Qt::Key_Delete);
    EXPECT_TRUE(events.empty());
    // Releases the mouse, so the test ends with no press still held.
    Release(3 + 120);
}

// Tab walks the markers (the bar selects each), then leaves the bar.
TEST_F(BarKeysTest, TabGoesFromMarkerToMarkerAndThenOn)
{
    // Puts the bar into a window that has a focusable widget after it, so Tab has somewhere to go
    // once it leaves the bar.
    QWidget next;
    bar.setParent(&next);
    // The guard runs before next is destroyed and takes the bar out of it. Otherwise next, as its
    // Qt parent, would delete the bar, which the fixture holds as a member.
    const auto giveBack = qScopeGuard([this] { bar.setParent(nullptr); });
    QWidget after(&next);
    after.setFocusPolicy(Qt::StrongFocus);
    bar.show();
    next.show();
    next.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&next));
    bar.setFocus(Qt::OtherFocusReason);
    // From the selected marker at 40 %, Tab selects the next marker, index 2, and the focus stays
    // on the bar.
    Click(Qt::Key_Tab);
    ASSERT_EQ(Kinds(), (Names{"select"}));
    EXPECT_EQ(events[0].index, 2);
    EXPECT_TRUE(bar.hasFocus());
    // Marks the last marker as selected, as the reported select would have done. The next Tab then
    // has no marker left.
    ShowPoints({Pt(0.0f, 0xFF000000u), Pt(40.0f, 0xFFFF0000u), Pt(100.0f, 0xFFFFFFFFu, GPF_SELECTED)});
    events.clear();
    Click(Qt::Key_Tab);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(after.hasFocus()) << "past the last marker the focus moves on";
}

TEST_F(BarKeysTest, TheFocusedMarkerIsFramed)
{
    // The bar is grabbed with focus and then without it. Only pixels within 6 columns of the
    // marker at column 123 may differ, one more than the frame's reach.
    const QImage focused = Grab();
    bar.clearFocus();
    const QImage unfocused = Grab();
    // The marker at 40 % sits at column 3 + 120; its frame reaches 5 pixels out.
    bool differsNearMarker = false, differsElsewhere = false;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            (std::abs(x - 123) <= 6 ? differsNearMarker : differsElsewhere) |= focused.pixel(x, y) != unfocused.pixel(x, y);
    EXPECT_TRUE(differsNearMarker);
    EXPECT_FALSE(differsElsewhere);
}

}  // namespace
