/*
 * Tests how the point pane handles input that does not come from typing into its fields: wheel
 * notches over its controls, the Delete and Insert keys in the point list, Delete inside the
 * list's in-place position editor, and another window taking activation in the middle of a mouse
 * drag. PaneInputTest adds three things to PaneFixture: a wheel delivered through the window
 * handle so Qt itself picks the widget under the pointer, a helper that takes activation away with
 * a second window, and a reader for every point's colour. Each case records the history size,
 * positions, colours and flags of the current snapshot before and after the input, so the undo
 * history shows what was edited.
 */
#include <functional>

#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "PaneFixture.h"

using namespace lumora;

// Gtest builds a fresh fixture for every TEST_F, so each test starts with a new window, document
// and pane.
class PaneInputTest : public PaneFixture {
protected:
    // One notch of the wheel over the centre of `target`, delivered to the
    // window as the platform delivers it: the window finds the widget under
    // the pointer, and an unaccepted wheel goes on to its parents.
    void WheelOver(QWidget* target, int delta)
    {
        // The target's centre in host coordinates; childAt then gives the deepest visible widget
        // at that spot, which is some other widget if the target is scrolled out of sight or
        // covered.
        const QPoint inWindow = target->mapTo(&host, target->rect().center());
        QWidget* under = host.childAt(inWindow);
        ASSERT_TRUE(under == target || target->isAncestorOf(under)) << "not visible";
        // The angle delta carries the notch vertically, and the pixel delta stays empty; callers
        // pass 120 or -120, the size of one standard notch.
        QWheelEvent wheel(QPointF(inWindow), QPointF(host.mapToGlobal(inWindow)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Marked spontaneous, as a platform wheel would be, so the event takes the same delivery
        // path through the window that a real wheel takes.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        // Sent to the QWindow rather than the widget, so Qt's window code picks the receiver and
        // passes an ignored wheel on to the parents.
        QApplication::sendEvent(host.windowHandle(), &wheel);
    }
    // Another window becomes the active one, as when the user clicks it.
    void ActivateAnotherWindow(QWidget& other)
    {
        // Shown before it is activated, so the window system has a visible window to activate.
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        // Both checks must hold before a case goes on: the drag test depends on host having really
        // lost activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        ASSERT_FALSE(host.isActiveWindow());
    }
    // The colours of all points of the current snapshot, in list order, to compare alongside the
    // fixture's Positions and Flags.
    std::vector<uint32_t> Colors()
    {
        std::vector<uint32_t> colors;
        for (const auto& p : Data()->m_points)
            colors.push_back(p.color);
        return colors;
    }
};

// A window low enough that the pane scrolls. Over a control without the
// focus the wheel scrolls the pane and edits nothing; the focused control
// takes it.
TEST_F(PaneInputTest, WheelGoesToTheFocusedControlElseScrollsThePane)
{
    // At 420 pixels the pane's form is taller than its viewport, so the pane's own scroll bar gets
    // a range once the event loop has run the layout on the next line.
    host.resize(1200, 420);
    QCoreApplication::processEvents();
    QScrollBar* paneBar = pane->verticalScrollBar();
    ASSERT_GT(paneBar->maximum(), 0);
    // Thirty rows give the point list a scroll range of its own. Only point 0 is focused and
    // selected, so the opacity slider edits point 0's alpha.
    std::vector<GradientPoint> points(30, GradientPoint{50.0f, 0xFF336699u, 0});
    points[0].flags = kFocSel;
    SetPoints(points);
    QScrollBar* listBar = List()->verticalScrollBar();
    ASSERT_GT(listBar->maximum(), 0);
    QWidget* slider = pane->OpacitySlider();
    const struct {
        const char* name;
        QWidget* target;
        QWidget* focus;
        bool paneScrolls;
        bool alphaChanges;
        bool listScrolls;
    } cases[] = {
        {.name = "slider without focus", .target = slider, .focus = Field(Id::IDC_HEX), .paneScrolls = true,
         .alphaChanges = false, .listScrolls = false},
        {.name = "focused slider", .target = slider, .focus = slider, .paneScrolls = false, .alphaChanges = true,
         .listScrolls = false},
        {.name = "list without focus", .target = List()->viewport(), .focus = Field(Id::IDC_RED),
         .paneScrolls = true, .alphaChanges = false, .listScrolls = false},
        {.name = "focused list", .target = List()->viewport(), .focus = List(), .paneScrolls = false,
         .alphaChanges = false, .listScrolls = true},
        {.name = "picker", .target = pane->Picker(), .focus = slider, .paneScrolls = true, .alphaChanges = false,
         .listScrolls = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scrolls the pane until the target is in view; otherwise the hit test in WheelOver fails.
        pane->ensureWidgetVisible(c.target, 0, 0);
        // Midway, so a wheel in either direction would visibly move the list.
        listBar->setValue(listBar->maximum() / 2);
        c.focus->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(c.focus->hasFocus());
        const int paneBefore = paneBar->value();
        const int listBefore = listBar->value();
        const int historyBefore = HistorySize();
        const uint32_t colorBefore = ColorOf(0);
        // Towards whichever end the pane has room to go.
        WheelOver(c.target, paneBefore < paneBar->maximum() ? -120 : 120);
        // The pane scrolls only when the focused control does not take the wheel. An alpha change
        // adds exactly one history step, and the wheel never moves the focus.
        EXPECT_EQ(paneBar->value() != paneBefore, c.paneScrolls);
        EXPECT_EQ(ColorOf(0) != colorBefore, c.alphaChanges);
        EXPECT_EQ(HistorySize(), historyBefore + (c.alphaChanges ? 1 : 0));
        EXPECT_EQ(listBar->value() != listBefore, c.listScrolls);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
    }
}

// Delete and Insert in the list do what the context menu's items do in the
// same state, refused where the menu's item is disabled, one history step
// each.
TEST_F(PaneInputTest, DeleteAndInsertKeysRunTheMenuCommands)
{
    // The places of the two commands in the action list of the menu built below.
    enum MenuItem { kInsert = 0, kDelete = 1 };
    const struct {
        const char* name;
        std::vector<GradientPoint> points;
        Qt::Key key;
        MenuItem item;
        bool enabled;
    } cases[] = {
        {.name = "delete the selected points",
         .points = {{0.0f, 0xFFFF0000u, 0}, {50.0f, 0xFF00FF00u, kSel}, {100.0f, 0xFF0000FFu, kFocSel}},
         .key = Qt::Key_Delete,
         .item = kDelete,
         .enabled = true},
        {.name = "delete with nothing selected",
         .points = {{0.0f, 0xFFFF0000u, 0}, {100.0f, 0xFF0000FFu, 0}},
         .key = Qt::Key_Delete,
         .item = kDelete,
         .enabled = false},
        {.name = "insert copies of the selected points",
         .points = {{10.0f, 0xFFFF0000u, kFocSel}, {30.0f, 0xFF00FF00u, 0}, {60.0f, 0xFF0000FFu, kSel}},
         .key = Qt::Key_Insert,
         .item = kInsert,
         .enabled = true},
        {.name = "insert into an empty list", .points = {}, .key = Qt::Key_Insert, .item = kInsert, .enabled = true},
        {.name = "insert with nothing selected",
         .points = {{0.0f, 0xFFFF0000u, 0}, {100.0f, 0xFF0000FFu, 0}},
         .key = Qt::Key_Insert,
         .item = kInsert,
         .enabled = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restart leaves the history at its single base entry, so a command that runs gives a size
        // of 2 and a refused one keeps 1.
        Restart();
        SetPoints(c.points);
        const std::unique_ptr<QMenu> menu = pane->CreatePointMenu();
        QAction* action = menu->actions().at(c.item);
        EXPECT_EQ(action->isEnabled(), c.enabled);
        // The points after the menu command become the reference for the key press that starts
        // from the same state.
        action->trigger();
        const std::vector<float> menuPositions = Positions();
        const std::vector<uint32_t> menuColors = Colors();
        const std::vector<uint32_t> menuFlags = Flags();
        EXPECT_EQ(HistorySize(), c.enabled ? 2 : 1);

        // The same starting state again, this time with the key sent to the focused list.
        Restart();
        SetPoints(c.points);
        List()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(List(), c.key);
        EXPECT_EQ(HistorySize(), c.enabled ? 2 : 1);
        EXPECT_EQ(Positions(), menuPositions);
        EXPECT_EQ(Colors(), menuColors);
        EXPECT_EQ(Flags(), menuFlags);
        // The list's rows must match the new number of points after the key.
        EXPECT_EQ(List()->topLevelItemCount(), int(menuPositions.size()));
    }
}

// While a position is typed in place, Delete edits the text.
TEST_F(PaneInputTest, DeleteInThePositionEditorEditsTheText)
{
    SetPoints({{25.0f, 0xFFFF0000u, kFocSel}, {75.0f, 0xFF0000FFu, 0}});
    // Opens the in-place editor on point 0's position column, which puts the focus on an editor
    // widget inside the list.
    List()->editItem(List()->topLevelItem(0), 0);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, List());
    ASSERT_TRUE(List()->isAncestorOf(editor));
    // Home and then Delete remove the leading 2 of 25, leaving 5; Return commits the edit.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets any queued commit from the editor run before the points are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Positions(), (std::vector<float>{5.0f, 75.0f}));
    // One step for the typed position: the Delete key did not also delete the row, as it would in
    // the list itself.
    EXPECT_EQ(HistorySize(), 2);
}

// Another window activated in the middle of a drag in the pane: the drag's
// edit closes as one undo step, and the rest of the gesture writes nothing.
TEST_F(PaneInputTest, AnotherWindowActivatedDuringADragClosesItsEdit)
{
    const struct {
        const char* name;
        std::function<QWidget*()> control;
        std::function<QPoint()> from;
        QPoint move;
    } cases[] = {
        {.name = "opacity slider",
         .control = [this] { return pane->OpacitySlider(); },
         .from = [this] { return SliderHandleCentre(); },
         .move = {-60, 0}},
        {.name = "gradient bar",
         .control = [this] { return pane->GradBar(); },
         .from = [this] { return QPoint(MarkerX(1), 5); },
         .move = {-30, 0}},
        {.name = "picker",
         .control = [this] { return pane->Picker(); },
         .from = [] { return QPoint(20, 20); },
         .move = {60, 40}},
        {.name = "lightness strip",
         .control = [this] { return pane->LightnessStrip(); },
         .from = [] { return QPoint(5, 20); },
         .move = {0, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SelectOnly(1);
        // A previous case's second window may still hold activation, so host is activated again
        // before each drag.
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        QWidget* control = c.control();
        const QPoint from = c.from();
        // A press and one move open the gesture's edit. While it is open nothing is undoable yet,
        // which the assertion below checks.
        SendMouse(control, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        SendMouse(control, QEvent::MouseMove, from + c.move, Qt::NoButton, Qt::LeftButton);
        ASSERT_FALSE(doc.CanUndo()) << "the gesture's edit is open";
        // A new top-level window for each case, destroyed at the end of the iteration.
        QWidget other;
        ActivateAnotherWindow(other);
        // Losing activation alone closes the edit: one undoable step above the base entry.
        EXPECT_TRUE(doc.CanUndo());
        EXPECT_EQ(HistorySize(), 2);
        const std::vector<float> positions = Positions();
        const std::vector<uint32_t> colors = Colors();
        // The rest of the gesture goes to the same control, and it must neither change the points
        // nor add a step.
        SendMouse(control, QEvent::MouseMove, from + c.move * 2, Qt::NoButton, Qt::LeftButton);
        SendMouse(control, QEvent::MouseButtonRelease, from + c.move * 2, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(HistorySize(), 2);
        EXPECT_EQ(Positions(), positions);
        EXPECT_EQ(Colors(), colors);
    }
}
