/*
 * Exercises the point pane's list and gradient bar through PaneFixture: the list rows, clicks,
 * in-place position edits, the point menu and mouse gestures on the bar. Each test drives the
 * widgets with QTest or raw mouse events. It then checks three things side by side: the document's
 * points (Positions, Colors, Flags), what the list shows (ListStates) and the size of the undo
 * history. Most cases compare ListStates with Flags, so the list's current row and selection must
 * mirror the model's focused and selected flags after every step. Table-driven tests call Restart
 * per case, so each starts from the fixture's two-point document with one history entry.
 */
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

#include "PaneFixture.h"

using namespace lumora;

namespace {

// The focus flag on its own, as ListStates reports a current row that is not selected; it is
// combined with kSel to build the expected flag words.
constexpr uint32_t kFoc = GPF_FOCUSED;
// Opaque ARGB colours (alpha in the top byte), used as easily told-apart point colours in the
// tables.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Index of each action in the menu that CreatePointMenu returns; the tests rely on this order and
// on a fourth action following kReverse.
enum MenuItem { kInsert = 0, kDelete = 1, kReverse = 2 };

}  // namespace

// Helpers that act on the pane's list and menu and read state back in the same flag encoding as
// Flags(), so list and model can be compared with one EXPECT_EQ.
class PointListTest : public PaneFixture {
protected:
    // Types `text` in place into row `row`'s position and confirms it.
    void EditPosition(int row, const QString& text, Qt::Key finish = Qt::Key_Return)
    {
        // editItem opens the delegate's editor, which is then found as the application's focus
        // widget; if none appeared, ASSERT_NE returns from this helper only and the calling test
        // carries on.
        List()->editItem(List()->topLevelItem(row), 0);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // Selecting all makes the typed text replace the shown position instead of being inserted
        // into it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // Return commits and Escape cancels; the Escape case below expects no history entry.
        QTest::keyClick(editor, finish);
        // The delegate commits after the key has been handled.
        QCoreApplication::processEvents();
    }
    void ClickRow(int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The click goes to the centre of the row's rect on the viewport, so it passes through the
        // view's own selection handling, modifiers included.
        const QRect rect = List()->visualItemRect(List()->topLevelItem(row));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, mods, rect.center());
    }
    // Each call builds a fresh menu, so the enabled state reflects the points at that moment; the
    // returned unique_ptr is destroyed at the end of the statement, after trigger has already run
    // in Choose.
    bool MenuItemEnabled(MenuItem item) { return pane->CreatePointMenu()->actions().at(item)->isEnabled(); }
    void Choose(MenuItem item) { pane->CreatePointMenu()->actions().at(item)->trigger(); }
    std::vector<uint32_t> Colors()
    {
        // Colours of the model's points in stored order.
        std::vector<uint32_t> colors;
        for (const auto& p : Data()->m_points)
            colors.push_back(p.color);
        return colors;
    }
    // What the list shows of each row: selected and current.
    std::vector<uint32_t> ListStates()
    {
        std::vector<uint32_t> states;
        // A row counts as focused when it is the view's current index and as selected when the
        // selection model has the whole row selected; the two bits are ORed, so a current,
        // selected row matches the model's combined focus-and-selection flag.
        const QModelIndex current = List()->currentIndex();
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            states.push_back((current.isValid() && current.row() == i ? kFoc : 0) |
                             (List()->selectionModel()->isRowSelected(i, QModelIndex()) ? kSel : 0));
        return states;
    }
};

// Column 0 shows the position with two decimals, column 1 (the swatch column) holds no text, and
// column 2 shows the colour as decimal A,R,G,B, so 0x80FF0000 reads 128,255,0,0 and 33.3333 shows
// as 33.33.
TEST_F(PointListTest, RowsShowPositionSwatchAndColourText)
{
    SetPoints({{0.0f, 0x80FF0000u, 0}, {33.3333f, 0xFF000000u, kFocSel}, {100.0f, 0x00010203u, kSel}});
    ASSERT_EQ(List()->topLevelItemCount(), 3);
    const char* texts[][2] = {{"0.00", "128,255,0,0"}, {"33.33", "255,0,0,0"}, {"100.00", "0,1,2,3"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(List()->topLevelItem(i)->text(0), QString::fromUtf8(texts[i][0]));
        EXPECT_EQ(List()->topLevelItem(i)->text(1), QString());
        EXPECT_EQ(List()->topLevelItem(i)->text(2), QString::fromUtf8(texts[i][1]));
    }
    // Row states come from the points' flags: the second point's focus and selection make it the
    // current, selected row.
    EXPECT_EQ(ListStates(), (std::vector<uint32_t>{0, kFocSel, kSel}));
    // Fewer points: the surplus rows go.
    SetPoints({{50.0f, kRed, 0}});
    EXPECT_EQ(List()->topLevelItemCount(), 1);
    EXPECT_EQ(ListStates(), (std::vector<uint32_t>{0}));
}

// Clicks change only selection flags. The colour fields follow the clicked point (#4EC0BB is the
// second default point's colour), while neither the history nor the modified flag changes.
TEST_F(PointListTest, ClicksSelectInTheModelWithoutAnEntry)
{
    const int before = HistorySize();
    ClickRow(1);
    EXPECT_EQ(Flags(), (std::vector<uint32_t>{0, kFocSel}));
    EXPECT_EQ(Field(Id::IDC_HEX)->text(), QStringLiteral("#4EC0BB"));
    // Ctrl+click adds row 0 to the selection and moves the focus to it, leaving row 1 selected but
    // unfocused.
    ClickRow(0, Qt::ControlModifier);
    EXPECT_EQ(Flags(), (std::vector<uint32_t>{kFocSel, kSel}));
    // With two points selected, the selection label shows its multi-selection text.
    EXPECT_EQ(pane->SelectionLabel()->text(), QStringLiteral("(複数選択されています)"));
    EXPECT_EQ(HistorySize(), before);
    EXPECT_FALSE(doc.IsModified());
    // A plain click on a row of the selection selects that row alone.
    ClickRow(1);
    EXPECT_EQ(Flags(), (std::vector<uint32_t>{0, kFocSel}));
    ClickRow(0, Qt::ControlModifier);
    // The selection belongs to the snapshot: an undo brings back its own.
    doc.ChangeGradientType(Radial);
    ClickRow(1);
    doc.OnEditUndo();
    EXPECT_EQ(Flags(), (std::vector<uint32_t>{kFocSel, kSel}));
    EXPECT_EQ(ListStates(), Flags());
}

TEST_F(PointListTest, TypedPositionIsReadClampedAndSorted)
{
    // In each case the input is read up to its leading number, unreadable text and "nan" become 0,
    // the value is clamped to 0..100 and shown with two decimals: "12.345xyz" stores 12.345 and
    // shows 12.35, and "150" stores 100.
    const struct {
        const char* typed;
        float stored;
        const char* shown;
    } cases[] = {
        {.typed = "abc", .stored = 0.0f, .shown = "0.00"},
        {.typed = "-5", .stored = 0.0f, .shown = "0.00"},
        {.typed = "150", .stored = 100.0f, .shown = "100.00"},
        {.typed = "12.345xyz", .stored = 12.345f, .shown = "12.35"},
        {.typed = "nan", .stored = 0.0f, .shown = "0.00"},
        {.typed = "100", .stored = 100.0f, .shown = "100.00"},  // unchanged, still an entry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Restarting per case means each edit starts from one history entry, so HistorySize() == 2
        // means the edit added exactly one entry, even for the unchanged 100.
        Restart();
        EditPosition(1, QString::fromUtf8(c.typed));
        EXPECT_EQ(HistorySize(), 2);
        // Equal positions keep their order: the edited point stays second.
        EXPECT_EQ(Data()->m_points[1].position, c.stored);
        // The edit touches only the position; the point keeps its colour.
        EXPECT_EQ(Data()->m_points[1].color, 0xFF4EC0BBu);
        EXPECT_EQ(List()->topLevelItem(1)->text(0), QString::fromUtf8(c.shown));
    }
    Restart();
    // Escape cancels the editor, adding no entry and leaving the position unchanged for the next
    // edit.
    EditPosition(0, QStringLiteral("70"), Qt::Key_Escape);
    EXPECT_EQ(HistorySize(), 1);
    EditPosition(0, QStringLiteral("70"));
    // Moving the first point to 70 keeps it before the point at 100, so the order does not change.
    EXPECT_EQ(Positions(), (std::vector<float>{70.0f, 100.0f}));
}

// Insert needs a selection or an empty list, delete needs a selection, reverse needs two or more
// points, and the fourth action needs three or more.
TEST_F(PointListTest, MenuEnablesItsItemsBySelectionAndCount)
{
    const struct {
        std::vector<GradientPoint> points;
        bool insert, remove, reverse;
    } cases[] = {
        {.points = {}, .insert = true, .remove = false, .reverse = false},
        {.points = {{10.0f, kRed, 0}}, .insert = false, .remove = false, .reverse = false},
        {.points = {{10.0f, kRed, kSel}}, .insert = true, .remove = true, .reverse = false},
        {.points = {{10.0f, kRed, 0}, {20.0f, kRed, 0}}, .insert = false, .remove = false, .reverse = true},
        {.points = {{10.0f, kRed, 0}, {20.0f, kRed, kFocSel}}, .insert = true, .remove = true, .reverse = true},
    };
    for (const auto& c : cases) {
        // Failures are labelled by point count; two cases share size 1 and two share size 2.
        SCOPED_TRACE(c.points.size());
        SetPoints(c.points);
        EXPECT_EQ(MenuItemEnabled(kInsert), c.insert);
        EXPECT_EQ(MenuItemEnabled(kDelete), c.remove);
        EXPECT_EQ(MenuItemEnabled(kReverse), c.reverse);
        const QStringList texts = {QStringLiteral("ポイントを挿入"), QStringLiteral("ポイントを削除"),
                                   QStringLiteral("ポイントリストを反転"), QStringLiteral("均等に配置(&E)")};
        // The menu is held in a local here so that its action pointers stay valid while the texts
        // are compared.
        const std::unique_ptr<QMenu> menu = pane->CreatePointMenu();
        const auto actions = menu->actions();
        ASSERT_EQ(actions.size(), 4);
        EXPECT_EQ(actions[3]->isEnabled(), c.points.size() >= 3);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(actions[i]->text(), texts[i]);
    }
}

TEST_F(PointListTest, MenuCommandsInsertDeleteAndReverse)
{
    // Insert: from red 10 (focused and selected), green 30 and blue 60 (selected), each selected
    // point gets a selected copy just before it at the same place and colour, so five points
    // result and the focus stays on the original red.
    const struct {
        const char* name;
        std::vector<GradientPoint> points;
        MenuItem item;
        std::vector<float> positions;
        std::vector<uint32_t> colors;
        std::vector<uint32_t> flags;
    } cases[] = {
        {.name = "insert copies each selected point before it",
         .points = {{10.0f, kRed, kFocSel}, {30.0f, kGreen, 0}, {60.0f, kBlue, kSel}},
         .item = kInsert,
         .positions = {10.0f, 10.0f, 30.0f, 60.0f, 60.0f},
         .colors = {kRed, kRed, kGreen, kBlue, kBlue},
         .flags = {kSel, kFocSel, 0, kSel, kSel}},
        {.name = "insert into an empty list adds opaque white",
         .points = {},
         .item = kInsert,
         .positions = {0.0f},
         .colors = {0xFFFFFFFFu},
         .flags = {kFocSel}},
        {.name = "delete moves the focus on to the next unselected point, wrapping",
         .points = {{0.0f, kRed, 0}, {50.0f, kGreen, kSel}, {100.0f, kBlue, kFocSel}},
         .item = kDelete,
         .positions = {0.0f},
         .colors = {kRed},
         .flags = {kFoc}},
        {.name = "delete of every point leaves an empty list",
         .points = {{0.0f, kRed, kFocSel}, {100.0f, kBlue, kSel}},
         .item = kDelete,
         .positions = {},
         .colors = {},
         .flags = {}},
        {.name = "reverse mirrors positions and keeps the flags with their points",
         .points = {{0.0f, kRed, kFocSel}, {30.0f, kGreen, 0}, {100.0f, kBlue, 0}},
         .item = kReverse,
         .positions = {0.0f, 70.0f, 100.0f},
         .colors = {kBlue, kGreen, kRed},
         .flags = {0, 0, kFocSel}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetPoints adds no entry here, so the count of 2 below means the command made exactly
        // one.
        Restart();
        SetPoints(c.points);
        // Reverse maps each position p to 100 - p, so 30 becomes 70 and the order flips, with red
        // carrying its focus to the end; delete moves the focus past the deleted points and wraps
        // to the remaining red.
        Choose(c.item);
        EXPECT_EQ(HistorySize(), 2);
        EXPECT_EQ(Positions(), c.positions);
        EXPECT_EQ(Colors(), c.colors);
        EXPECT_EQ(Flags(), c.flags);
        EXPECT_EQ(ListStates(), Flags());
        EXPECT_EQ(List()->topLevelItemCount(), int(c.positions.size()));
    }
}

// Pressing on a marker selects just that point, with the list and colour fields following, and
// adds no history entry.
TEST_F(PointListTest, BarPressSelectsOnlyThatPointWithoutAnEntry)
{
    const int x = MarkerX(1);
    QTest::mouseClick(pane->GradBar(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 2));
    EXPECT_EQ(Flags(), (std::vector<uint32_t>{0, kFocSel}));
    EXPECT_EQ(ListStates(), Flags());
    EXPECT_EQ(Field(Id::IDC_HEX)->text(), QStringLiteral("#4EC0BB"));
    EXPECT_EQ(HistorySize(), 1);
}

// Dragging the middle marker a quarter of the bar's width to the left moves it to PositionAt(to)
// in one entry. With Ctrl, the moved point is a focused, selected copy and the original stays
// unselected at 50.
TEST_F(PointListTest, BarDragMovesTheSelectedPointsAndCtrlLeavesUnselectedCopies)
{
    CGradBarCtrl* bar = pane->GradBar();
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "with Ctrl" : "without Ctrl");
        Restart();
        SetPoints({{0.0f, kRed, 0}, {50.0f, kGreen, 0}, {100.0f, kBlue, 0}});
        const int from = MarkerX(1);
        // The target is computed from the same pixel the drag ends on, so the expected position
        // matches the bar's own mapping exactly.
        const int to = from - bar->width() / 4;
        const float target = bar->PositionAt(to);
        Drag(bar, {{from, 2}, {from - 10, 2}, {to, 2}}, copy ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(HistorySize(), 2);
        if (copy) {
            EXPECT_EQ(Positions(), (std::vector<float>{0.0f, target, 50.0f, 100.0f}));
            EXPECT_EQ(Colors(), (std::vector<uint32_t>{kRed, kGreen, kGreen, kBlue}));
            EXPECT_EQ(Flags(), (std::vector<uint32_t>{0, kFocSel, 0, 0}));
        } else {
            EXPECT_EQ(Positions(), (std::vector<float>{0.0f, target, 100.0f}));
            EXPECT_EQ(Flags(), (std::vector<uint32_t>{0, kFocSel, 0}));
        }
        EXPECT_EQ(ListStates(), Flags());
        // The list row shows the new position with two decimals, as the %.2f formatting here
        // reproduces.
        EXPECT_EQ(List()->topLevelItem(1)->text(0), QString::asprintf("%.2f", double(target)));
        // One undo restores the original three positions, so the whole drag, copy included, was a
        // single entry.
        doc.OnEditUndo();
        EXPECT_EQ(Positions(), (std::vector<float>{0.0f, 50.0f, 100.0f}));
    }
}

// Replacing the document mid-drag ends the gesture: the later move and the release change nothing
// and leave no undo step.
TEST_F(PointListTest, NewDocumentDuringABarDragDropsIt)
{
    CGradBarCtrl* bar = pane->GradBar();
    const int from = MarkerX(1);
    SendMouse(bar, QEvent::MouseButtonPress, {from, 2}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, {from - 40, 2}, Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(doc.OnFileNew());
    // The pane is told of the new document before the rest of the gesture arrives.
    pane->OnInitialUpdate();
    SendMouse(bar, QEvent::MouseMove, {from - 80, 2}, Qt::NoButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseButtonRelease, {from - 80, 2}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(HistorySize(), 1);
    // The new document's two points at 0 and 100 are untouched.
    EXPECT_EQ(Positions(), (std::vector<float>{0.0f, 100.0f}));
    EXPECT_FALSE(doc.CanUndo());
}

// Hiding the pane mid-drag keeps the drag's last move as one entry at once;
// the rest of the gesture, the button still held, moves nothing.
TEST_F(PointListTest, HidingThePaneDuringABarDragClosesItsEdit)
{
    CGradBarCtrl* bar = pane->GradBar();
    const int from = MarkerX(1);
    // Read before the press, so the expected position is the bar's mapping of the first move's x.
    const float moved = bar->PositionAt(from - 40);
    SendMouse(bar, QEvent::MouseButtonPress, {from, 2}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, {from - 40, 2}, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(doc.CanUndo());  // the drag's edit is open
    pane->hide();
    EXPECT_EQ(HistorySize(), 2);
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_EQ(Positions(), (std::vector<float>{0.0f, moved}));
    pane->show();
    SendMouse(bar, QEvent::MouseMove, {from - 80, 2}, Qt::NoButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseButtonRelease, {from - 80, 2}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(HistorySize(), 2);
    EXPECT_EQ(Positions(), (std::vector<float>{0.0f, moved}));
}

// A click on an empty place adds a point at PositionAt(x) in one entry, focused and selected, and
// a single selection keeps the selection label hidden; a right click on a marker deletes that
// point.
TEST_F(PointListTest, BarClickAddsAndRightClickDeletes)
{
    CGradBarCtrl* bar = pane->GradBar();
    const int x = bar->width() / 2;
    // Precondition: no marker lies under the middle of the bar, so the click adds a point rather
    // than selecting one.
    ASSERT_LT(bar->MarkerAt(x), 0);
    const float position = bar->PositionAt(x);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, 2));
    EXPECT_EQ(HistorySize(), 2);
    ASSERT_EQ(Data()->m_points.size(), 3u);
    EXPECT_EQ(Positions(), (std::vector<float>{0.0f, position, 100.0f}));
    EXPECT_EQ(Flags(), (std::vector<uint32_t>{0, kFocSel, 0}));
    EXPECT_EQ(ListStates(), Flags());
    EXPECT_EQ(List()->topLevelItem(1)->text(0), QString::asprintf("%.2f", double(position)));
    EXPECT_FALSE(pane->SelectionLabel()->isVisible());

    // After the insert, the point at 100 is index 2; deleting it wraps the focus to the first
    // point, which is left unselected.
    QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, QPoint(MarkerX(2), 2));
    EXPECT_EQ(HistorySize(), 3);
    EXPECT_EQ(Positions(), (std::vector<float>{0.0f, position}));
    EXPECT_EQ(Flags(), (std::vector<uint32_t>{kFoc, 0}));
    EXPECT_EQ(List()->topLevelItemCount(), 2);
}

TEST_F(PointListTest, BarStatusTextReachesTheFrame)
{
    // Hovering over the bar with no button held emits StatusText with text containing a percentage
    // followed by ARGB=.
    QSignalSpy spy(pane, &CCPointView::StatusText);
    CGradBarCtrl* bar = pane->GradBar();
    SendMouse(bar, QEvent::MouseMove, {bar->width() / 2, 2}, Qt::NoButton, Qt::NoButton);
    ASSERT_FALSE(spy.isEmpty());
    EXPECT_TRUE(spy.back().at(0).toString().contains(QStringLiteral("%  ARGB=")));
}
