/*
 * Tests the keyboard handling of the pane's gradient bar, colour picker and lightness strip. The
 * fixture starts every test from points at 0, 40 and 100 with only the middle one selected and
 * focused. It sends key events straight to a control and then reads positions, colours and the
 * history size back from the document.
 */
#include <QKeyEvent>

#include "PaneFixture.h"

using namespace lumora;

namespace {

class PaneKeysTest : public PaneFixture {
protected:
    PaneKeysTest()
    {
        SetPoints({{0.0f, 0xFF000000u, 0}, {40.0f, 0xFFFF0000u, 0}, {100.0f, 0xFFFFFFFFu, 0}});
        SelectOnly(1);
    }
    // The key event is built by hand so auto-repeat can be set; its text is empty.
    void Key(QWidget* control, QEvent::Type type, int key, Qt::KeyboardModifiers mods, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, mods, QString(), autoRepeat);
        QApplication::sendEvent(control, &event);
    }
    void Click(QWidget* control, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Key(control, QEvent::KeyPress, key, mods);
        Key(control, QEvent::KeyRelease, key, mods);
    }
    std::vector<float> Positions()
    {
        std::vector<float> positions;
        for (const GradientPoint& p : Data()->m_points)
            positions.push_back(p.position);
        return positions;
    }
};

// Each key on the bar is one step of the history, undone as a whole.
TEST_F(PaneKeysTest, BarKeysEditThePointsOneHistoryStepEach)
{
    CGradBarCtrl* bar = pane->GradBar();
    const int before = HistorySize();
    // A press, an auto-repeated press and one release move 40 to 42, which is one unit per press,
    // yet they add a single history step between them.
    Key(bar, QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
    Key(bar, QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier, true);
    Key(bar, QEvent::KeyRelease, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Positions(), (std::vector<float>{0.0f, 42.0f, 100.0f}));
    EXPECT_EQ(HistorySize(), before + 1);

    Click(bar, Qt::Key_Insert);
    // Insert puts a point halfway between the selected point at 42 and the next one at 100: (42 +
    // 100) / 2 = 71.
    EXPECT_EQ(Positions(), (std::vector<float>{0.0f, 42.0f, 71.0f, 100.0f}));
    EXPECT_EQ(Data()->FindSingleSelected(), 2) << "the new point is the key point now";
    Click(bar, Qt::Key_Delete);
    EXPECT_EQ(Positions(), (std::vector<float>{0.0f, 42.0f, 100.0f}));
    // The move, the insert and the delete make three steps, and three undos bring back the
    // starting 40.
    EXPECT_EQ(HistorySize(), before + 3);

    doc.OnEditUndo();
    doc.OnEditUndo();
    doc.OnEditUndo();
    EXPECT_EQ(Positions(), (std::vector<float>{0.0f, 40.0f, 100.0f}));
}

// A point moved past its neighbour stays the key point.
TEST_F(PaneKeysTest, TheMovedPointStaysTheKeyPointPastItsNeighbour)
{
    // The red point at 40 and a neighbour at 40.5: two Shift+Right presses put it at 42, past
    // 40.5, so the order changes.
    SetPoints({{0.0f, 0xFF000000u, 0}, {40.0f, 0xFFFF0000u, 0}, {40.5f, 0xFF00FF00u, 0}, {100.0f, 0xFFFFFFFFu, 0}});
    SelectOnly(1);
    for (int i = 0; i < 2; ++i)
        Click(pane->GradBar(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Positions(), (std::vector<float>{0.0f, 40.5f, 42.0f, 100.0f}));
    // The red colour is now at index 2, so the moved point kept its identity after the re-sort.
    EXPECT_EQ(Data()->m_points[2].color, 0xFFFF0000u);
}

TEST_F(PaneKeysTest, PickerAndStripKeysChangeTheSelectedColour)
{
    const uint32_t before = ColorOf(1);
    const int history = HistorySize();
    // Shift+Right on the picker and Shift+Up on the strip each change point 1's colour as a step
    // of its own.
    Click(pane->Picker(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NE(ColorOf(1), before);
    const uint32_t afterHue = ColorOf(1);
    Click(pane->LightnessStrip(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_NE(ColorOf(1), afterHue);
    EXPECT_EQ(HistorySize(), history + 2);
}

}  // namespace
