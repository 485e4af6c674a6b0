/*
 * Checks that the main frame's commands, menus, toolbar, status bar and splitter reflect the
 * document state. ExpectStates compares each command's QAction with its toolbar button, so that
 * both stay in step, and MenuTexts flattens a menu into item texts with "-" for separators. The
 * tests change the document directly or trigger actions, then read enabled and checked states, the
 * menu order and shortcuts, the undo history size, the status bar message and the order of views.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "AppTestSupport.h"
#include "canvas/CVantelView.h"
#include "canvas/CVantelViewBar.h"
#include "pointpane/CCPointView.h"

using namespace lumora;

namespace {

// Expected enabled and checked state for one command id.
struct CommandState {
    int32_t command;
    bool enabled;
    bool checked;
};

// The menu item and the toolbar button of each command show the state.
void ExpectStates(CMainFrame& frame, const std::vector<CommandState>& states)
{
    for (const CommandState& s : states) {
        SCOPED_TRACE(s.command);
        QAction* action = frame.Action(s.command);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isEnabled(), s.enabled);
        EXPECT_EQ(action->isChecked(), s.checked);
        // A command that has no toolbar button fails the ASSERT, which returns from the whole of
        // ExpectStates.
        auto* button = qobject_cast<QToolButton*>(frame.ToolBar()->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), s.enabled);
        EXPECT_EQ(button->isChecked(), s.checked);
    }
}

// Texts of a menu's items; separators as "-".
QStringList MenuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

}  // namespace

TEST_F(AppTest, CommandStatesFollowTheDocument)
{
    ASSERT_TRUE(Start());
    // In a fresh document there is nothing to undo, the default linear type is checked, and the
    // reset commands are off.
    ExpectStates(Frame(), {{.command = ID_EDIT_UNDO, .enabled = false, .checked = false},
                           {.command = ID_EDIT_REDO, .enabled = false, .checked = false},
                           {.command = ID_TYPE_TOP_TO_BOTTOM, .enabled = true, .checked = true},
                           {.command = ID_TYPE_LEFT_TO_RIGHT, .enabled = true, .checked = false},
                           {.command = ID_TYPE_DIAGONAL, .enabled = true, .checked = false},
                           {.command = ID_TYPE_RADIAL, .enabled = true, .checked = false},
                           {.command = ID_RESET_ELLIPSE, .enabled = false, .checked = false},
                           {.command = ID_RESET_CENTER, .enabled = false, .checked = false},
                           {.command = ID_EDIT_COPY, .enabled = true, .checked = false},
                           {.command = ID_FILE_SAVE, .enabled = true, .checked = false}});

    // Changes made by the document itself (as a pane would) show at once.
    Doc().ChangeGradientType(Radial);
    // The radial type enables both reset commands.
    ExpectStates(Frame(), {{.command = ID_EDIT_UNDO, .enabled = true, .checked = false},
                           {.command = ID_EDIT_REDO, .enabled = false, .checked = false},
                           {.command = ID_TYPE_TOP_TO_BOTTOM, .enabled = true, .checked = false},
                           {.command = ID_TYPE_RADIAL, .enabled = true, .checked = true},
                           {.command = ID_RESET_ELLIPSE, .enabled = true, .checked = false},
                           {.command = ID_RESET_CENTER, .enabled = true, .checked = false}});

    // Undo goes back to the top-to-bottom type, which turns the radial check mark and the reset
    // commands off again.
    Frame().OnCommand(ID_EDIT_UNDO);
    ExpectStates(Frame(), {{.command = ID_EDIT_UNDO, .enabled = false, .checked = false},
                           {.command = ID_EDIT_REDO, .enabled = true, .checked = false},
                           {.command = ID_TYPE_TOP_TO_BOTTOM, .enabled = true, .checked = true},
                           {.command = ID_TYPE_RADIAL, .enabled = true, .checked = false},
                           {.command = ID_RESET_ELLIPSE, .enabled = false, .checked = false}});
}

TEST_F(AppTest, CommandStatesFollowAContinuousEditAsItOpens)
{
    ASSERT_TRUE(Start());
    Doc().ChangeGradientType(Radial);
    Doc().BeginContinuousEdit(nullptr);
    Doc().UpdateAllViews(nullptr, HINT_GEOMETRY);
    // While a gesture is open, undo stays disabled even after a geometry update.
    EXPECT_FALSE(Frame().Action(ID_EDIT_UNDO)->isEnabled()) << "undo waits for the gesture's end";
    Frame().OnCommand(ID_EDIT_UNDO);
    // The disabled undo is not run, so the history index is left at 2.
    EXPECT_EQ(Doc().History().CurrentIndex(), 2);
    Doc().EndContinuousEdit(nullptr, HINT_GEOMETRY);
    // Ending the gesture enables undo.
    EXPECT_TRUE(Frame().Action(ID_EDIT_UNDO)->isEnabled());
}

TEST_F(AppTest, DisabledCommandsDoNotRun)
{
    ASSERT_TRUE(Start());
    // Each of these commands is disabled in a fresh document, so OnCommand changes nothing.
    Frame().OnCommand(ID_RESET_ELLIPSE);
    Frame().OnCommand(ID_RESET_CENTER);
    Frame().OnCommand(ID_EDIT_REDO);
    EXPECT_FALSE(Doc().CanUndo());
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(AppTest, ClickingTheCheckedTypeKeepsItsCheckMarkAndCountsAsAnEdit)
{
    ASSERT_TRUE(Start());
    QAction* topToBottom = Frame().Action(ID_TYPE_TOP_TO_BOTTOM);
    // Triggering the checked type again keeps it checked and still records an undo step, which
    // marks the caption with an asterisk.
    topToBottom->trigger();
    EXPECT_TRUE(topToBottom->isChecked());
    EXPECT_TRUE(Doc().CanUndo());
    EXPECT_EQ(Caption(), QStringLiteral("無題 * - Lumora"));
}

TEST_F(AppTest, MenusHoldTheirItemsInOrder)
{
    ASSERT_TRUE(Start());
    const QList<QAction*> menus = Frame().menuBar()->actions();
    // File, Edit, View and Help, in that order.
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("編集(&E)"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("表示(&V)"));
    EXPECT_EQ(menus[3]->text(), QStringLiteral("ヘルプ(&H)"));
    EXPECT_EQ(MenuTexts(menus[0]->menu()),
              QStringList({"新規作成(&N)\tCtrl+N", "プロジェクトを開く(&O)...\tCtrl+O", "上書き保存(&S)\tCtrl+S",
                           "名前を付けて保存(&A)...", "エクスポート(&E)...", "-", "インポート(&I)...",
                           "グラデーションを書き出す…", "-", "アプリケーションの終了(&X)"}));
    EXPECT_EQ(MenuTexts(menus[1]->menu()),
              QStringList({"元に戻す(&U)\tCtrl+Z", "やり直し(&R)\tCtrl+Y", "-", "画像のコピー(&C)", "CSS としてコピー(&S)",
                           "SVG としてコピー(&V)", "CSS を貼り付け(&P)", "-", "上から下(&1)", "左から右(&2)", "斜め(&3)", "放射(&4)", "円錐形(&5)", "菱形(&6)",
                           "四角形(&7)", "らせん(&8)", "フリーフォーム(&9)", "らせんの巻きを反転(&W)", "形の外側(&O)", "補間(&I)", "-",
                           "楕円位置リセット(&E)", "中心リセット(&O)", "-", "均等に配置(&E)", "-",
                           "ライブラリに追加(&A)..."}));
    EXPECT_EQ(MenuTexts(menus[2]->menu()), QStringList({"グラデーション ライブラリ(&L)"}));
    EXPECT_EQ(MenuTexts(menus[3]->menu()), QStringList({"ホームページ(&H)", "バージョン情報(&A)..."}));

    // The key names are captions only: no Qt shortcut is bound, but for
    // the export's and the import's, which no shortcut table holds.
    for (QAction* menu : menus) {
        for (QAction* item : menu->menu()->actions()) {
            QKeySequence expected;
            if (item == Frame().Action(ID_FILE_EXPORT))
                expected = QKeySequence(QStringLiteral("Ctrl+Shift+E"));
            else if (item == Frame().Action(ID_FILE_IMPORT))
                expected = QKeySequence(QStringLiteral("Ctrl+I"));
            EXPECT_EQ(item->shortcut(), expected) << item->text().toStdString();
        }
    }
}

// The Edit menu's submenu and the view bar's box choose the same method, each
// showing the other's choice; a choice is one undo step.
TEST_F(AppTest, InterpolationSubmenuAndViewBarBoxFollowTheDocument)
{
    ASSERT_TRUE(Start());
    QMenu* edit = Frame().menuBar()->actions()[1]->menu();
    const QList<QAction*> items = edit->actions();
    // The interpolation submenu sits two items after the reverse-winding item; the outside submenu
    // sits directly after it.
    const qsizetype at = items.indexOf(Frame().Action(ID_SHAPE_REVERSE_WINDING)) + 2;
    ASSERT_TRUE(items.value(at) && items[at]->menu());
    QMenu* submenu = items[at]->menu();
    EXPECT_EQ(MenuTexts(submenu), QStringList({"標準(&S)", "リニア(&L)", "知覚的 Oklab(&P)", "知覚的 OkLCh(&H)"}));
    QComboBox* box = Frame().GradientView()->Bar().InterpolationCombo();
    EXPECT_EQ(box->count(), 4);

    const struct {
        int32_t command;
        Interpolation method;
    } choices[] = {{ID_INTERPOLATION_STANDARD, Interpolation::Standard},
                   {ID_INTERPOLATION_LINEAR, Interpolation::Linear},
                   {ID_INTERPOLATION_OKLAB, Interpolation::Oklab},
                   {ID_INTERPOLATION_OKLCH, Interpolation::OkLCh}};
    const auto expectShown = [&](Interpolation method) {
        for (const auto& c : choices) {
            EXPECT_EQ(Frame().Action(c.command)->isChecked(), c.method == method) << c.command;
            EXPECT_TRUE(Frame().Action(c.command)->statusTip().size() > 0);
        }
        // The combo index equals the enum value of the method.
        EXPECT_EQ(box->currentIndex(), int(method));
        EXPECT_EQ(Doc().CheckedInterpolation(), method);
    };
    expectShown(Interpolation::Standard);

    Frame().Action(ID_INTERPOLATION_OKLAB)->trigger();
    expectShown(Interpolation::Oklab);
    // Two entries: the starting state plus one choice.
    EXPECT_EQ(Doc().History().Size(), 2);
    EXPECT_EQ(Caption(), QStringLiteral("無題 * - Lumora"));

    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // test emits it itself.
    box->setCurrentIndex(int(Interpolation::OkLCh));
    emit box->activated(int(Interpolation::OkLCh));
    expectShown(Interpolation::OkLCh);
    EXPECT_EQ(Doc().History().Size(), 3);

    Frame().Action(ID_EDIT_UNDO)->trigger();
    expectShown(Interpolation::Oklab);
    Frame().Action(ID_EDIT_UNDO)->trigger();
    expectShown(Interpolation::Standard);
    // Undoing back to the starting state clears the asterisk.
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Lumora"));
}

// The shape commands carry one check mark among the types; the outside is
// chosen in the Edit menu's submenu or the view bar's box, greyed out where
// the shape has none to choose; each choice is one undo step.
TEST_F(AppTest, ShapeCommandsAndTheOutsideFollowTheDocument)
{
    ASSERT_TRUE(Start());
    QMenu* edit = Frame().menuBar()->actions()[1]->menu();
    const QList<QAction*> items = edit->actions();
    const qsizetype at = items.indexOf(Frame().Action(ID_SHAPE_REVERSE_WINDING)) + 1;
    ASSERT_TRUE(items.value(at) && items[at]->menu());
    EXPECT_EQ(MenuTexts(items[at]->menu()), QStringList({"既定(&D)", "延長(&P)", "繰り返し(&R)", "反射(&F)"}));
    QComboBox* box = Frame().GradientView()->Bar().SpreadCombo();
    EXPECT_EQ(box->count(), 4);
    // The default top-to-bottom type is linear, so the outside box and actions are disabled.
    EXPECT_FALSE(box->isEnabled()) << "a linear type has no outside";
    EXPECT_FALSE(Frame().Action(ID_SPREAD_REPEAT)->isEnabled());

    Frame().Action(ID_SHAPE_DIAMOND)->trigger();
    EXPECT_TRUE(Frame().Action(ID_SHAPE_DIAMOND)->isChecked());
    EXPECT_FALSE(Frame().Action(ID_TYPE_RADIAL)->isChecked());
    EXPECT_FALSE(Frame().Action(ID_TYPE_TOP_TO_BOTTOM)->isChecked());
    EXPECT_TRUE(box->isEnabled());
    Frame().Action(ID_SPREAD_REFLECT)->trigger();
    EXPECT_TRUE(Frame().Action(ID_SPREAD_REFLECT)->isChecked());
    EXPECT_EQ(box->currentIndex(), int(Spread::Reflect));
    emit box->activated(int(Spread::Repeat));
    EXPECT_TRUE(Frame().Action(ID_SPREAD_REPEAT)->isChecked());
    Frame().Action(ID_SHAPE_CONIC)->trigger();
    EXPECT_FALSE(Frame().Action(ID_SPREAD_PAD)->isEnabled()) << "the conic has no Pad";
    EXPECT_FALSE(Frame().Action(ID_SHAPE_REVERSE_WINDING)->isEnabled()) << "only the spiral winds";
    Frame().Action(ID_SHAPE_SPIRAL)->trigger();
    EXPECT_FALSE(box->isEnabled()) << "the spiral always repeats";
    // Six entries: the start plus diamond, reflect, repeat, conic and spiral.
    EXPECT_EQ(Doc().History().Size(), 6);
    const float clockwise = Doc().GetCurrent()->GetTurnLength();
    Frame().Action(ID_SHAPE_REVERSE_WINDING)->trigger();
    // Reversing the winding negates the turn length.
    EXPECT_EQ(Doc().GetCurrent()->GetTurnLength(), -clockwise);
    // Undoing the winding leaves the spiral at the top of the history.
    Frame().Action(ID_EDIT_UNDO)->trigger();

    // Radial replaces the spiral's check mark; three undos then remove radial, spiral and conic,
    // landing on the diamond with Repeat.
    Frame().Action(ID_TYPE_RADIAL)->trigger();
    EXPECT_TRUE(Frame().Action(ID_TYPE_RADIAL)->isChecked());
    EXPECT_FALSE(Frame().Action(ID_SHAPE_SPIRAL)->isChecked());
    for (int i = 0; i < 3; ++i)
        Frame().Action(ID_EDIT_UNDO)->trigger();
    EXPECT_TRUE(Frame().Action(ID_SHAPE_DIAMOND)->isChecked());
    EXPECT_EQ(box->currentIndex(), int(Spread::Repeat));
}

TEST_F(AppTest, MenusRefreshTheirStatesBeforeShowing)
{
    ASSERT_TRUE(Start());
    QAction* undo = Frame().Action(ID_EDIT_UNDO);
    undo->setEnabled(true);  // stale, as after a change nobody announced
    // Showing the Edit menu recomputes every state, which overwrites the stale one.
    emit Frame().menuBar()->actions()[1]->menu()->aboutToShow();
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(AppTest, ToolBarHoldsItsNineteenEntriesWithPrompts)
{
    ASSERT_TRUE(Start());
    struct Entry {
        // A command of 0 marks a separator in the expected table.
        int32_t command = 0;  // 0: separator
        const char* tip = "";
        const char* status = "";
    };
    const Entry separator = {};
    const Entry expected[] = {
        {.command = ID_FILE_NEW, .tip = "新規ファイル", .status = "新規にファイルを作成"},
        {.command = ID_FILE_OPEN, .tip = "開く", .status = "保存したプロジェクトファイルを開く"},
        {.command = ID_FILE_SAVE, .tip = "保存", .status = "作業中のファイルを上書きして保存"},
        separator,
        {.command = ID_EDIT_UNDO, .tip = "元に戻す", .status = "直前に行った動作を元に戻す"},
        {.command = ID_EDIT_REDO, .tip = "やり直し", .status = "取り消した操作をやり直す"},
        separator,
        {.command = ID_EDIT_COPY, .tip = "画像のコピー", .status = "画像をコピーしてクリップボードに保存"},
        separator,
        {.command = ID_TYPE_TOP_TO_BOTTOM, .tip = "上から下", .status = "色が上から下に変わるグラデーションを作る"},
        {.command = ID_TYPE_LEFT_TO_RIGHT, .tip = "左から右", .status = "色が左から右に変わるグラデーションを作る"},
        {.command = ID_TYPE_DIAGONAL, .tip = "斜め", .status = "指定した方向に色が変わるグラデーションを作る"},
        {.command = ID_TYPE_RADIAL, .tip = "放射", .status = "色が楕円形の枠に向かって放射状に変わるグラデーションを作る"},
        {.command = ID_SHAPE_CONIC, .tip = "円錐形", .status = "色が中心の周りを一周して変わるグラデーションを作る"},
        {.command = ID_SHAPE_DIAMOND, .tip = "菱形", .status = "色が菱形の枠に向かって変わるグラデーションを作る"},
        {.command = ID_SHAPE_SQUARE, .tip = "四角形", .status = "色が四角形の枠に向かって変わるグラデーションを作る"},
        {.command = ID_SHAPE_SPIRAL, .tip = "らせん", .status = "色が中心からうずを巻いて変わるグラデーションを作る"},
        {.command = ID_SHAPE_FREEFORM, .tip = "フリーフォーム",
         .status = "画像の好きな場所に置いた色の点をなめらかにつなぐグラデーションを作る"},
        {.command = ID_RESET_ELLIPSE, .tip = "楕円位置リセット", .status = "楕円の位置を既定に戻す"},
        {.command = ID_RESET_CENTER, .tip = "中心リセット", .status = "中心の位置を既定に戻す"},
    };
    const QList<QAction*> actions = Frame().ToolBar()->actions();
    // The toolbar must hold exactly the entries of the table, in order.
    ASSERT_EQ(actions.size(), qsizetype(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Entry& e = expected[i];
        if (e.command == 0) {
            EXPECT_TRUE(actions[i]->isSeparator());
            continue;
        }
        EXPECT_EQ(actions[i], Frame().Action(e.command));
        EXPECT_EQ(actions[i]->toolTip(), QString::fromUtf8(e.tip));
        EXPECT_EQ(actions[i]->statusTip(), QString::fromUtf8(e.status));
        const QList<QSize> sizes = actions[i]->icon().availableSizes();
        // Each icon must offer both 24 and 48 pixel sizes.
        EXPECT_TRUE(sizes.contains(QSize(24, 24)) && sizes.contains(QSize(48, 48)));
    }
    EXPECT_EQ(Frame().Action(ID_HOME_PAGE)->statusTip(), QStringLiteral("Lumoraのホームページを表示"));
    EXPECT_EQ(Frame().Action(ID_APP_ABOUT)->statusTip(), QStringLiteral("プログラム情報、バージョン、著作権を表示"));
}

TEST_F(AppTest, PointPaneStatusTextReplacesTheIdleTextUntilCleared)
{
    ASSERT_TRUE(Start());
    // The pane's StatusText signal puts its text into the status bar.
    emit Frame().PointPane()->StatusText(QStringLiteral("25.00%  ARGB=255,1,2,3"));
    EXPECT_EQ(Frame().statusBar()->currentMessage(), QStringLiteral("25.00%  ARGB=255,1,2,3"));
    // An empty text clears the message and shows the idle label again.
    emit Frame().PointPane()->StatusText(QString());
    EXPECT_EQ(Frame().statusBar()->currentMessage(), QString());
    EXPECT_FALSE(Frame().IdleMessage()->isHidden());
}

TEST_F(AppTest, StatusBarShowsPromptsOverTheIdleText)
{
    ASSERT_TRUE(Start());
    // The idle text and the three indicator captions are fixed labels.
    EXPECT_EQ(Frame().IdleMessage()->text(), QStringLiteral("準備完了"));
    EXPECT_EQ(Frame().Indicator(0)->text(), QStringLiteral("CAP"));
    EXPECT_EQ(Frame().Indicator(1)->text(), QStringLiteral("NUM"));
    EXPECT_EQ(Frame().Indicator(2)->text(), QStringLiteral("SCRL"));
    // No keyboard state to read on this platform: the indicators are grey.
    EXPECT_FALSE(Frame().Indicator(0)->isEnabled());

    // Hovering is simulated by showStatusText, which posts the action's status tip; the idle label
    // hides while that message shows.
    Frame().Action(ID_FILE_SAVE)->showStatusText(Frame().ToolBar());
    EXPECT_EQ(Frame().statusBar()->currentMessage(), QStringLiteral("作業中のファイルを上書きして保存"));
    EXPECT_FALSE(Frame().IdleMessage()->isVisible());
    Frame().statusBar()->clearMessage();
    EXPECT_TRUE(Frame().IdleMessage()->isVisible());
}

TEST_F(AppTest, SplitterHoldsThePointPaneThenTheGradientView)
{
    ASSERT_TRUE(Start());
    QSplitter* splitter = Frame().Splitter();
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_EQ(splitter->widget(0), static_cast<QWidget*>(Frame().PointPane()));
    EXPECT_EQ(splitter->widget(1), static_cast<QWidget*>(Frame().GradientView()));
    // The panes first, in splitter order; the frame follows the changes last.
    ASSERT_EQ(Doc().Views().size(), 3u);
    EXPECT_EQ(Doc().Views()[0], static_cast<IDocView*>(Frame().PointPane()));
    EXPECT_EQ(Doc().Views()[1], static_cast<IDocView*>(Frame().GradientView()));
    EXPECT_EQ(Doc().Views()[2], static_cast<IDocView*>(&Frame()));
    // The left column is as wide as the pane's form.
    Frame().show();
    // Showing the window and processing events lays out the splitter, so its sizes become real.
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter->sizes().at(0), Frame().PointPane()->sizeHint().width());
}
