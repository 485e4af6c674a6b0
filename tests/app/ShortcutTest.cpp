/*
 * Checks how keyboard shortcuts reach document commands in the running application. The fixture
 * activates the main frame and puts the focus in the red field of the point editor pane. Press
 * clicks a key and then drains the event queue, so a command posted by the key has run before the
 * checks. The tests cover undo inside the field against the document history, exactly-once
 * dispatch per key, the save prompt on Ctrl+N, keys in the gradient view or outside the panes,
 * ShortcutOverride handling, and exact modifier matching in FindShortcut.
 */
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "AppTestSupport.h"
#include "app/ShortcutEntry.h"
#include "canvas/CVantelView.h"
#include "pointpane/CCPointView.h"
#include "pointpane/CEditX.h"

using namespace lumora;

// The main frame, active, with the red field of the point editor pane
// holding the keyboard focus.
class ShortcutTest : public AppTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        m_field = Frame().PointPane()->Field(CCPointView::IDC_RED);
        Frame().activateWindow();
        // Focus only lands on the field once its window is active, so the wait comes before
        // setFocus and the hasFocus assertion.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        m_field->setFocus();
        ASSERT_TRUE(m_field->hasFocus());
    }

    // Presses the key in `widget` and lets the posted command run.
    void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(widget, key, modifiers);
        // Without this the checks would see the document before the posted command has run.
        QCoreApplication::processEvents();
    }

    QLineEdit* m_field = nullptr;
};

TEST_F(ShortcutTest, CtrlZInTheRedFieldUndoesTheDocumentNotTheField)
{
    // The first point (opaque white) is selected: its red becomes 12.
    m_field->selectAll();
    // Typed over the selected text, so the red channel of the selected first point becomes 12
    // (0x0C).
    QTest::keyClicks(m_field, QStringLiteral("12"));
    // A separate edit of the document, so undo has a step that is not the field's own.
    Frame().OnCommand(ID_TYPE_RADIAL);
    ASSERT_TRUE(Doc().IsModified());

    // Ctrl+Z undoes only the type change: the type returns to TopToBottom, red stays 0x0C in
    // 0xFF0CFFFF, the field keeps its text and one step remains to undo.
    Press(m_field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().CheckedGradientType(), TopToBottom);
    EXPECT_EQ(Doc().GetCurrent()->m_points[0].color, 0xFF0CFFFFu);
    EXPECT_EQ(m_field->text(), QStringLiteral("12"));
    EXPECT_TRUE(Doc().CanUndo());
    // The asterisk shows the document is still modified after one undo.
    EXPECT_EQ(Caption(), QStringLiteral("無題 * - Lumora"));
}

TEST_F(ShortcutTest, EachKeyRunsItsCommandOnce)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int undoSteps = 0;  // 1: one step back in the history, -1: one forward
        int saveDialogs = 0;
        int openDialogs = 0;
    };
    // Five keys that are shortcuts and four that are not: Ctrl+Shift+S and Ctrl+Alt+Z differ from
    // a table entry only by an extra modifier, plain Backspace and Z only by a missing one.
    const Case cases[] = {
        {.key = Qt::Key_Backspace, .modifiers = Qt::AltModifier, .undoSteps = 1},
        {.key = Qt::Key_Z, .modifiers = Qt::ControlModifier, .undoSteps = 1},
        {.key = Qt::Key_Y, .modifiers = Qt::ControlModifier, .undoSteps = -1},
        {.key = Qt::Key_S, .modifiers = Qt::ControlModifier, .saveDialogs = 1},
        {.key = Qt::Key_O, .modifiers = Qt::ControlModifier, .openDialogs = 1},
        // Not shortcuts: nothing happens.
        {.key = Qt::Key_S, .modifiers = Qt::ControlModifier | Qt::ShiftModifier},
        {.key = Qt::Key_Z, .modifiers = Qt::ControlModifier | Qt::AltModifier},
        {.key = Qt::Key_Backspace, .modifiers = Qt::NoModifier},
        {.key = Qt::Key_Z, .modifiers = Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        // A fresh document with three edits, the last one undone: undo and
        // redo both have room, and a second undo would show.
        Ui().promptAnswers = {IDocumentUi::SaveChangesAnswer::No};
        Frame().OnCommand(ID_FILE_NEW);
        for (int32_t type : {ID_TYPE_RADIAL, ID_TYPE_DIAGONAL, ID_TYPE_LEFT_TO_RIGHT})
            Frame().OnCommand(type);
        // The type is now Diagonal: one undo gives Radial, one redo gives LeftToRight, and no
        // command keeps Diagonal, which is how the expected type is picked from undoSteps below.
        Frame().OnCommand(ID_EDIT_UNDO);
        ASSERT_EQ(Doc().CheckedGradientType(), Diagonal);
        // Cleared after the set-up commands, so only the pressed key is counted.
        Ui().saveDialogs.clear();
        Ui().openDialogs = 0;

        Press(m_field, c.key, c.modifiers);
        const GradientType expected = c.undoSteps > 0 ? Radial : c.undoSteps < 0 ? LeftToRight : Diagonal;
        EXPECT_EQ(Doc().CheckedGradientType(), expected);
        EXPECT_EQ(int(Ui().saveDialogs.size()), c.saveDialogs);
        EXPECT_EQ(Ui().openDialogs, c.openDialogs);
    }
}

TEST_F(ShortcutTest, CtrlNAsksToSaveThenStartsANewDocument)
{
    Frame().OnCommand(ID_TYPE_RADIAL);
    // The first prompt is cancelled and the modified document stays; the second answers No, so the
    // new document starts unmodified with an empty history.
    Ui().promptAnswers = {IDocumentUi::SaveChangesAnswer::Cancel, IDocumentUi::SaveChangesAnswer::No};
    Press(m_field, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Ui().prompts, 1);
    EXPECT_TRUE(Doc().IsModified());
    Press(m_field, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Ui().prompts, 2);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Doc().CanUndo());
}

TEST_F(ShortcutTest, UndoKeysDoNothingAtTheStartOfTheHistory)
{
    // With an empty history both undo keys must leave the document unmodified and the caption
    // without its asterisk.
    Press(m_field, Qt::Key_Z, Qt::ControlModifier);
    Press(m_field, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Lumora"));
}

TEST_F(ShortcutTest, KeysInTheGradientViewUseTheViewTable)
{
    Frame().OnCommand(ID_TYPE_RADIAL);
    QWidget* canvas = Frame().GradientView();
    // With the focus in the gradient view, Ctrl+Z is matched through the view's table and undoes
    // the radial change, leaving nothing to undo.
    canvas->setFocus();
    Press(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Doc().CanUndo());
}

TEST_F(ShortcutTest, KeysOutsideThePanesAreNotMatched)
{
    Frame().OnCommand(ID_TYPE_RADIAL);
    // A line edit with no parent is its own window, outside both panes, so Ctrl+Z there is not
    // matched and the change stays undoable.
    QLineEdit elsewhere;
    elsewhere.show();
    Press(&elsewhere, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Doc().CanUndo());
}

TEST_F(ShortcutTest, ShortcutOverrideClaimsTheKeyWithoutRunningTheCommand)
{
    Frame().OnCommand(ID_TYPE_RADIAL);
    QKeyEvent matching(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
    // Starts ignored, so isAccepted afterwards shows whether a handler claimed the key.
    matching.ignore();
    QCoreApplication::sendEvent(m_field, &matching);
    QCoreApplication::processEvents();
    EXPECT_TRUE(matching.isAccepted());
    // The override claims Ctrl+Z, yet the undo has not run.
    EXPECT_TRUE(Doc().CanUndo());

    // A key the tables do not hold stays the field's own (Ctrl+C copies).
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    other.ignore();
    QCoreApplication::sendEvent(m_field, &other);
    EXPECT_TRUE(other.isAccepted());  // accepted by the line edit for itself
    QKeyEvent unknown(QEvent::ShortcutOverride, Qt::Key_F5, Qt::ControlModifier);
    unknown.ignore();
    QCoreApplication::sendEvent(m_field, &unknown);
    // Ctrl+F5 is in neither table and not taken by the line edit, so no handler accepts the
    // override.
    EXPECT_FALSE(unknown.isAccepted());
}

TEST(ShortcutEntryTest, ModifierSetsMustMatchExactly)
{
    // Ctrl+Z and Ctrl+Shift+Z share a key and differ only in modifiers; FindShortcut returns 0
    // when no entry matches.
    const ShortcutEntry table[] = {{1, SC_ALT, Qt::Key_Backspace}, {2, SC_CTRL, Qt::Key_Z}, {3, SC_CTRL | SC_SHIFT, Qt::Key_Z}};
    EXPECT_EQ(FindShortcut(table, Qt::Key_Z, Qt::ControlModifier), 2);
    EXPECT_EQ(FindShortcut(table, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier), 3);
    EXPECT_EQ(FindShortcut(table, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier), 0);
    EXPECT_EQ(FindShortcut(table, Qt::Key_Backspace, Qt::AltModifier), 1);
    // Keypad and Meta are not part of the modifier set.
    EXPECT_EQ(FindShortcut(table, Qt::Key_Backspace, Qt::AltModifier | Qt::KeypadModifier), 1);
    EXPECT_EQ(FindShortcut(table, Qt::Key_Z, Qt::NoModifier), 0);
}

TEST_F(AppTest, RightAfterTheStartKeysReachAPane)
{
    ASSERT_TRUE(Start());
    Frame().OnCommand(ID_TYPE_RADIAL);
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    // No setFocus here: right after the start the focus must already be in the gradient view, so
    // the first Ctrl+Z undoes the change.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QWidget* view = Frame().GradientView();
    EXPECT_TRUE(focus == view || view->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Doc().CanUndo());
}
