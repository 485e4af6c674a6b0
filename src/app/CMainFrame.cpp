/*
 * The main window creates every command as a QAction keyed by its command id, then lays those
 * actions out in the menus and the toolbar. Each trigger goes through OnCommand, which refreshes
 * the enabled and checked states from the document, refuses a disabled command or any command
 * during an export, runs Execute, and refreshes again. The frame adds itself to the document's
 * views after the two panes. An application-wide event filter turns keys sent to the panes into
 * queued commands through the shortcut tables, and lock-key releases refresh the status bar
 * indicators.
 */
#include "CMainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "AppInfo.h"
#include "CIconPainter.h"
#include "CLockKeyState.h"
#include "CQtDocumentUi.h"
#include "CVantelApp.h"
#include "CommandIds.h"
#include "librarypane/CLibraryPane.h"
#include "canvas/CVantelView.h"
#include "canvas/CVantelViewBar.h"
#include "document/CVantelDoc.h"
#include "pointpane/CCPointView.h"

namespace lumora {

namespace {

// The keys of both tables: the gradient view's and that of the point editor
// pane and the view bar hold the same entries.
constexpr ShortcutEntry kShortcuts[] = {
    {ID_EDIT_UNDO, SC_ALT, Qt::Key_Backspace}, {ID_EDIT_UNDO, SC_CTRL, Qt::Key_Z},
    {ID_EDIT_REDO, SC_CTRL, Qt::Key_Y},        {ID_FILE_NEW, SC_CTRL, Qt::Key_N},
    {ID_FILE_OPEN, SC_CTRL, Qt::Key_O},        {ID_FILE_SAVE, SC_CTRL, Qt::Key_S},
};

// Maps each type command to its GradientType. Execute and UpdateCommandUi both scan this table
// linearly.
constexpr struct {
    int32_t command;
    GradientType type;
} kTypeCommands[] = {
    {ID_TYPE_TOP_TO_BOTTOM, TopToBottom},
    {ID_TYPE_LEFT_TO_RIGHT, LeftToRight},
    {ID_TYPE_DIAGONAL, Diagonal},
    {ID_TYPE_RADIAL, Radial},
};

// Maps each shape command to its GradientShape. A type command is shown checked only while the
// shape is OfType, so the two tables' check marks never overlap.
constexpr struct {
    int32_t command;
    GradientShape shape;
} kShapeCommands[] = {
    {ID_SHAPE_CONIC, GradientShape::Conic},
    {ID_SHAPE_DIAMOND, GradientShape::Diamond},
    {ID_SHAPE_SQUARE, GradientShape::Square},
    {ID_SHAPE_SPIRAL, GradientShape::Spiral},
    {ID_SHAPE_FREEFORM, GradientShape::Freeform},
};

// Maps the spread commands to their Spread values. This order also sets the order of the spread
// action group and of the spread submenu.
constexpr struct {
    int32_t command;
    Spread spread;
} kSpreadCommands[] = {
    {ID_SPREAD_DEFAULT, Spread::Default},
    {ID_SPREAD_PAD, Spread::Pad},
    {ID_SPREAD_REPEAT, Spread::Repeat},
    {ID_SPREAD_REFLECT, Spread::Reflect},
};

// Maps the interpolation commands to their Interpolation methods. The same order is used for the
// action group and for the submenu.
constexpr struct {
    int32_t command;
    Interpolation method;
} kInterpolationCommands[] = {
    {ID_INTERPOLATION_STANDARD, Interpolation::Standard},
    {ID_INTERPOLATION_LINEAR, Interpolation::Linear},
    {ID_INTERPOLATION_OKLAB, Interpolation::Oklab},
    {ID_INTERPOLATION_OKLCH, Interpolation::OkLCh},
};

// Toolbar entries in order; 0 is a separator.
constexpr int32_t kToolBarEntries[] = {
    ID_FILE_NEW,   ID_FILE_OPEN, ID_FILE_SAVE,          0,
    ID_EDIT_UNDO,  ID_EDIT_REDO, 0,                     ID_EDIT_COPY,
    0,             ID_TYPE_TOP_TO_BOTTOM, ID_TYPE_LEFT_TO_RIGHT, ID_TYPE_DIAGONAL,
    ID_TYPE_RADIAL, ID_SHAPE_CONIC, ID_SHAPE_DIAMOND, ID_SHAPE_SQUARE, ID_SHAPE_SPIRAL, ID_SHAPE_FREEFORM,
    ID_RESET_ELLIPSE,
    ID_RESET_CENTER,
};

// Order matches m_indicators and the on[] array in RefreshLockKeys: Caps, Num, Scroll.
const char* const kIndicatorTexts[] = {"CAP", "NUM", "SCRL"};

bool IsLockKey(int key)
{
    // A lock key changes its indicator, so eventFilter re-reads the indicators when one of these
    // keys is released.
    return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

}  // namespace

CMainFrame::CMainFrame(CVantelApp& app, CVantelDoc& doc, CBackgroundPatterns& patterns)
    : m_viewShortcuts(kShortcuts), m_paneShortcuts(kShortcuts), m_app(app), m_doc(doc), m_patterns(patterns)
{
    // Maximised from the start; the size restored from there (and the one
    // used where nothing maximises windows) is three quarters of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres three quarters of the available area on the screen. For example, a 1920x1040
        // area gives a 1440x780 rectangle at 240,130.
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, area.size() * 3 / 4, area));
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    // Order matters here. The menus and toolbar look actions up by id, so actions come first. The
    // View menu uses the library pane's toggle action, so the pane comes before the menus.
    // UpdateCommandUi writes into the status bar's idle label, so the status bar exists before the
    // first refresh.
    CreateActions();
    CreateLibraryPane();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateClient();
    // Every widget's key events pass through eventFilter, so the panes' shortcuts work whichever
    // child widget has the focus.
    qApp->installEventFilter(this);
    // Sets the first caption and command states before the window is shown.
    OnDocumentChanged();
}

CMainFrame::~CMainFrame()
{
    // The filter goes first so that no event reaches a half-destroyed frame. The frame and both
    // panes then leave the document's view list, so the document holds no pointer to them
    // afterwards.
    qApp->removeEventFilter(this);
    m_doc.RemoveView(this);
    m_doc.RemoveView(m_gradientView);
    m_doc.RemoveView(m_pointPane);
}

// ---- Creation ----

void CMainFrame::CreateActions()
{
    AddAction(ID_FILE_NEW, tr("新規作成(&N)\tCtrl+N"), tr("新規にファイルを作成\n新規ファイル"));
    AddAction(ID_FILE_OPEN, tr("プロジェクトを開く(&O)...\tCtrl+O"), tr("保存したプロジェクトファイルを開く\n開く"));
    AddAction(ID_FILE_SAVE, tr("上書き保存(&S)\tCtrl+S"), tr("作業中のファイルを上書きして保存\n保存"));
    AddAction(ID_FILE_SAVE_AS, tr("名前を付けて保存(&A)..."), tr("作業中のファイルを新しい名前で保存\n名前をつけて保存"));
    AddAction(ID_FILE_EXPORT, tr("エクスポート(&E)..."), tr("大きさと形式を選んで画像を書き出す\nエクスポート"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    AddAction(ID_FILE_IMPORT, tr("インポート(&I)..."),
              tr("CSS、SVG、GIMP のグラデーションを読み込む\nインポート"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    AddAction(ID_FILE_EXPORT_GGR, tr("グラデーションを書き出す…"),
              tr("ポイントとカーブを GIMP のグラデーション ファイルに書き出す\nグラデーションを書き出す"));
    AddAction(ID_APP_EXIT, tr("アプリケーションの終了(&X)"), tr("アプリケーションを終了し、ファイルの保存を指示\n終了"));
    AddAction(ID_EDIT_UNDO, tr("元に戻す(&U)\tCtrl+Z"), tr("直前に行った動作を元に戻す\n元に戻す"));
    AddAction(ID_EDIT_REDO, tr("やり直し(&R)\tCtrl+Y"), tr("取り消した操作をやり直す\nやり直し"));
    AddAction(ID_EDIT_COPY, tr("画像のコピー(&C)"), tr("画像をコピーしてクリップボードに保存\n画像のコピー"));
    AddAction(ID_EDIT_COPY_CSS, tr("CSS としてコピー(&S)"),
              tr("グラデーションを CSS の背景の値としてクリップボードにコピー\nCSS としてコピー"));
    AddAction(ID_EDIT_COPY_SVG, tr("SVG としてコピー(&V)"),
              tr("グラデーションを SVG 画像としてクリップボードにコピー\nSVG としてコピー"));
    AddAction(ID_EDIT_PASTE_CSS, tr("CSS を貼り付け(&P)"),
              tr("クリップボードの CSS のグラデーションまたは色を使う\nCSS を貼り付け"));
    AddAction(ID_TYPE_TOP_TO_BOTTOM, tr("上から下(&1)"), tr("色が上から下に変わるグラデーションを作る\n上から下"), true);
    AddAction(ID_TYPE_LEFT_TO_RIGHT, tr("左から右(&2)"), tr("色が左から右に変わるグラデーションを作る\n左から右"), true);
    AddAction(ID_TYPE_DIAGONAL, tr("斜め(&3)"), tr("指定した方向に色が変わるグラデーションを作る\n斜め"), true);
    AddAction(ID_TYPE_RADIAL, tr("放射(&4)"), tr("色が楕円形の枠に向かって放射状に変わるグラデーションを作る\n放射"), true);
    AddAction(ID_SHAPE_CONIC, tr("円錐形(&5)"), tr("色が中心の周りを一周して変わるグラデーションを作る\n円錐形"), true);
    AddAction(ID_SHAPE_DIAMOND, tr("菱形(&6)"), tr("色が菱形の枠に向かって変わるグラデーションを作る\n菱形"), true);
    AddAction(ID_SHAPE_SQUARE, tr("四角形(&7)"), tr("色が四角形の枠に向かって変わるグラデーションを作る\n四角形"), true);
    AddAction(ID_SHAPE_SPIRAL, tr("らせん(&8)"), tr("色が中心からうずを巻いて変わるグラデーションを作る\nらせん"), true);
    AddAction(ID_SHAPE_FREEFORM, tr("フリーフォーム(&9)"),
              tr("画像の好きな場所に置いた色の点をなめらかにつなぐグラデーションを作る\nフリーフォーム"), true);
    AddAction(ID_SHAPE_REVERSE_WINDING, tr("らせんの巻きを反転(&W)"),
              tr("らせんが中心から巻く向きを逆にする\nらせんの巻きを反転"));
    AddAction(ID_SPREAD_DEFAULT, tr("既定(&D)"), tr("形の外側を形ごとの既定の方法で塗る\n既定"), true);
    AddAction(ID_SPREAD_PAD, tr("延長(&P)"), tr("形の外側を最後の色で塗る\n延長"), true);
    AddAction(ID_SPREAD_REPEAT, tr("繰り返し(&R)"), tr("形の外側でグラデーションを繰り返す\n繰り返し"), true);
    AddAction(ID_SPREAD_REFLECT, tr("反射(&F)"), tr("形の外側でグラデーションを行き来させる\n反射"), true);
    // Only spread and interpolation get exclusive action groups. Type and shape check marks are
    // set one by one in UpdateCommandUi.
    auto* spreadGroup = new QActionGroup(this);
    for (const auto& entry : kSpreadCommands)
        spreadGroup->addAction(Action(entry.command));
    AddAction(ID_RESET_ELLIPSE, tr("楕円位置リセット(&E)"), tr("楕円の位置を既定に戻す\n楕円位置リセット"));
    AddAction(ID_RESET_CENTER, tr("中心リセット(&O)"), tr("中心の位置を既定に戻す\n中心リセット"));
    AddAction(ID_INTERPOLATION_STANDARD, tr("標準(&S)"), tr("色の間を sRGB の値のまま補間する\n標準の補間"), true);
    AddAction(ID_INTERPOLATION_LINEAR, tr("リニア(&L)"), tr("色の間を光の強さに比例する値で補間する\nリニア補間"), true);
    AddAction(ID_INTERPOLATION_OKLAB, tr("知覚的 Oklab(&P)"),
              tr("色の間を見た目に均等な Oklab 色空間で補間する\n知覚的 Oklab 補間"), true);
    AddAction(ID_INTERPOLATION_OKLCH, tr("知覚的 OkLCh(&H)"),
              tr("色の間を Oklab の明度・彩度・色相で補間する（色相は近い側を回る）\n知覚的 OkLCh 補間"), true);
    auto* interpolationGroup = new QActionGroup(this);
    for (const auto& entry : kInterpolationCommands)
        interpolationGroup->addAction(Action(entry.command));
    AddAction(ID_EDIT_DISTRIBUTE, tr("均等に配置(&E)"),
              tr("選択したポイント（選択がなければすべて）を最初と最後の間に等間隔に並べる\n均等に配置"));
    AddAction(ID_EDIT_ADD_TO_LIBRARY, tr("ライブラリに追加(&A)..."),
              tr("今のグラデーションに名前を付けてライブラリに保存\nライブラリに追加"));
    AddAction(ID_HOME_PAGE, tr("ホームページ(&H)"), tr("Lumoraのホームページを表示\nホームページ"));
    AddAction(ID_APP_ABOUT, tr("バージョン情報(&A)..."), tr("プログラム情報、バージョン、著作権を表示\nバージョン情報"));
}

QAction* CMainFrame::AddAction(int32_t command, const QString& text, const QString& prompt, bool checkable)
{
    auto* action = new QAction(text, this);
    // The prompt splits at its first newline: the part before it becomes the status tip and the
    // part after it the tooltip. With no newline, split is -1, so left(-1) and mid(0) both return
    // the whole prompt.
    const qsizetype split = prompt.indexOf(QLatin1Char('\n'));
    action->setStatusTip(prompt.left(split));
    action->setToolTip(prompt.mid(split + 1));
    action->setCheckable(checkable);
    action->setIcon(CIconPainter::CommandIcon(command));
    // Icons appear on the toolbar but not in the menus.
    action->setIconVisibleInMenu(false);
    // All entry points, whether menu, toolbar or a queued shortcut, reach OnCommand with the id
    // captured here.
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    // Registering the same id twice replaces the earlier entry in the map.
    m_actions[command] = action;
    return action;
}

void CMainFrame::CreateMenus()
{
    const auto addMenu = [this](const QString& title, std::initializer_list<int32_t> commands) {
        QMenu* menu = menuBar()->addMenu(title);
        // Each menu refreshes its commands' states just before it opens. A 0 in the list becomes a
        // separator.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
        for (int32_t command : commands) {
            if (command == 0)
                menu->addSeparator();
            else
                menu->addAction(Action(command));
        }
        return menu;
    };
    addMenu(tr("ファイル(&F)"), {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXPORT, 0, ID_FILE_IMPORT,
                                            ID_FILE_EXPORT_GGR, 0, ID_APP_EXIT});
    QMenu* edit = addMenu(tr("編集(&E)"), {ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_COPY, ID_EDIT_COPY_CSS,
                                           ID_EDIT_COPY_SVG, ID_EDIT_PASTE_CSS, 0, ID_TYPE_TOP_TO_BOTTOM, ID_TYPE_LEFT_TO_RIGHT,
                                           ID_TYPE_DIAGONAL, ID_TYPE_RADIAL, ID_SHAPE_CONIC, ID_SHAPE_DIAMOND,
                                           ID_SHAPE_SQUARE, ID_SHAPE_SPIRAL, ID_SHAPE_FREEFORM, ID_SHAPE_REVERSE_WINDING, 0,
                                           ID_RESET_ELLIPSE, ID_RESET_CENTER});
    // After the shape commands: the outside, then the interpolation.
    QMenu* spread = new QMenu(tr("形の外側(&O)"), edit);
    for (const auto& entry : kSpreadCommands)
        spread->addAction(Action(entry.command));
    QMenu* interpolation = new QMenu(tr("補間(&I)"), edit);
    for (const auto& entry : kInterpolationCommands)
        interpolation->addAction(Action(entry.command));
    const QList<QAction*> editActions = edit->actions();
    // The action just after reverse winding is the separator that follows it. Inserting before it
    // places the spread submenu and then the interpolation submenu directly after the shape
    // commands. value() returns null past the end, and insertMenu then appends.
    QAction* afterShapes = editActions.value(editActions.indexOf(Action(ID_SHAPE_REVERSE_WINDING)) + 1);
    edit->insertMenu(afterShapes, spread);
    edit->insertMenu(afterShapes, interpolation);
    edit->addSeparator();
    edit->addAction(Action(ID_EDIT_DISTRIBUTE));
    edit->addSeparator();
    edit->addAction(Action(ID_EDIT_ADD_TO_LIBRARY));
    // The View menu holds only the library dock's show and hide toggle.
    menuBar()->addMenu(tr("表示(&V)"))->addAction(m_libraryPane->toggleViewAction());
    addMenu(tr("ヘルプ(&H)"), {ID_HOME_PAGE, ID_APP_ABOUT});
}

void CMainFrame::CreateToolBar()
{
    m_wndToolBar = new QToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("toolBar"));
    m_wndToolBar->setMovable(false);
    m_wndToolBar->setFloatable(false);
    m_wndToolBar->setIconSize(QSize(24, 24));
    m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // As in the menus, a 0 entry becomes a separator. Checkable actions appear as toggle buttons.
    for (int32_t command : kToolBarEntries) {
        if (command == 0)
            m_wndToolBar->addSeparator();
        else
            m_wndToolBar->addAction(Action(command));
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
}

void CMainFrame::CreateStatusBar()
{
    m_wndStatusBar = statusBar();
    m_idleMessage = new QLabel(tr("準備完了"), m_wndStatusBar);
    // The idle label stretches over all free space, pushing the indicators to the right edge.
    m_wndStatusBar->addWidget(m_idleMessage, 1);
    for (int i = 0; i < 3; ++i) {
        QLabel* indicator = new QLabel(QString::fromLatin1(kIndicatorTexts[i]), m_wndStatusBar);
        indicator->setAlignment(Qt::AlignCenter);
        indicator->setFrameShape(QFrame::Panel);
        indicator->setFrameShadow(QFrame::Sunken);
        // Every indicator gets the width of the widest text, "SCRL", plus 12 pixels, so all three
        // are the same size.
        indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        // A disabled, greyed-out label means the lock is off. RefreshLockKeys enables the labels
        // of locks that are on.
        indicator->setEnabled(false);
        m_wndStatusBar->addPermanentWidget(indicator);
        m_indicators[i] = indicator;
    }
    RefreshLockKeys();
}

void CMainFrame::CreateLibraryPane()
{
    m_libraryPane = new CLibraryPane(m_doc, this);
    m_libraryPane->toggleViewAction()->setText(tr("グラデーション ライブラリ(&L)"));
    addDockWidget(Qt::LeftDockWidgetArea, m_libraryPane);
    // The dock's starting visibility comes from CLibraryPane::ShownLastTime.
    m_libraryPane->setVisible(CLibraryPane::ShownLastTime());
}

void CMainFrame::CreateClient()
{
    m_wndSplitter = new QSplitter(Qt::Horizontal, this);
    m_wndSplitter->setObjectName(QStringLiteral("splitter"));
    // The pane first in the view list: it stores the focus memo first.
    m_pointPane = new CCPointView(m_doc, m_patterns, m_wndSplitter);
    m_doc.AddView(m_pointPane);
    connect(m_pointPane, &CCPointView::StatusText, this, &CMainFrame::ShowStatusText);
    m_gradientView = new CVantelView(m_doc, m_patterns, m_wndSplitter);
    m_doc.AddView(m_gradientView);
    // Background choices made in the gradient view's bar are forwarded to the point pane.
    connect(&m_gradientView->Bar(), &CVantelViewBar::BackgroundChanged, m_pointPane,
            &CCPointView::OnBackgroundChanged);
    m_wndSplitter->addWidget(m_pointPane);
    m_wndSplitter->addWidget(m_gradientView);
    // On a resize, all extra width goes to the canvas and the left column keeps its size.
    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 1);
    // The left column as wide as the pane's form; the canvas takes the rest.
    m_wndSplitter->setSizes({m_pointPane->sizeHint().width(), 1});
    setCentralWidget(m_wndSplitter);
    // The frame is added to the view list last, after both panes.
    m_doc.AddView(this);
}

// ---- Caption and command state ----

void CMainFrame::OnUpdateFrameTitle()
{
    // A file's name as it is; the title without a file translated.
    const std::string& title = m_doc.GetTitle();
    // Only the untitled placeholder is translated. A real file name is shown as it is, so
    // "a.vantelproj" while modified becomes "a.vantelproj * - " followed by APP_TITLE.
    QString text = title == CVantelDoc::kUntitled ? CQtDocumentUi::Translated(title) : QString::fromStdString(title);
    if (m_doc.IsModified())
        text += QStringLiteral(" *");
    text += QStringLiteral(" - ") + QString::fromUtf8(APP_TITLE);
    // A literal "[*]" would be taken for Qt's modified-mark placeholder.
    text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    // Skips the title change when nothing differs.
    if (windowTitle() != text)
        setWindowTitle(text);
}

void CMainFrame::UpdateCommandUi()
{
    Action(ID_EDIT_UNDO)->setEnabled(m_doc.CanUndo());
    Action(ID_EDIT_REDO)->setEnabled(m_doc.CanRedo());
    const int32_t checked = m_doc.CheckedGradientType();
    const GradientShape shape = m_doc.CheckedShape();
    // A negative type from the document leaves the type and shape check marks as they were.
    if (checked >= 0) {
        for (const auto& entry : kTypeCommands)
            Action(entry.command)->setChecked(entry.type == checked && shape == GradientShape::OfType);
        for (const auto& entry : kShapeCommands)
            Action(entry.command)->setChecked(entry.shape == shape);
    }
    const bool canSpread = m_doc.CanChangeSpread();
    for (const auto& entry : kSpreadCommands) {
        // Every spread action is greyed out when the document refuses spread changes.
        Action(entry.command)->setChecked(entry.spread == m_doc.CheckedSpread());
        // The conic has no Pad: its outside is its own turn repeated.
        Action(entry.command)->setEnabled(canSpread &&
                                          !(entry.spread == Spread::Pad && shape == GradientShape::Conic));
    }
    for (const auto& entry : kInterpolationCommands)
        Action(entry.command)->setChecked(entry.method == m_doc.CheckedInterpolation());
    // Both reset commands follow the same document rule.
    const bool canReset = m_doc.CanResetGeometry();
    Action(ID_RESET_ELLIPSE)->setEnabled(canReset);
    Action(ID_RESET_CENTER)->setEnabled(canReset);
    Action(ID_EDIT_DISTRIBUTE)->setEnabled(m_doc.CanDistributePoints());
    Action(ID_SHAPE_REVERSE_WINDING)->setEnabled(m_doc.CanReverseWinding());
    // The idle text follows the shape even when the check marks were left alone.
    ShowShapeHint(shape);
}

void CMainFrame::ShowShapeHint(GradientShape shape)
{
    // The freeform shape draws no positions: the gradient bar lists the
    // points instead, and the list's position column serves the other shapes.
    m_idleMessage->setText(shape == GradientShape::Freeform
                               ? tr("フリーフォーム: 点をドラッグで移動、空いた場所のクリックで追加、Delete で削除。"
                                    "グラデーションバーは点の色を一覧の順に並べます。位置の列はこの形では使われません")
                               : tr("準備完了"));
}

void CMainFrame::OnDocumentChanged()
{
    OnUpdateFrameTitle();
    UpdateCommandUi();
}

// Every document change, whatever its sender or hint, recomputes the command states.
void CMainFrame::OnUpdate(IDocView*, UpdateHint)
{
    UpdateCommandUi();
}

void CMainFrame::OnInitialUpdate()
{
    // The panes restart first, then the caption and command states follow.
    m_pointPane->OnInitialUpdate();
    m_gradientView->OnInitialUpdate();
    OnDocumentChanged();
}

QAction* CMainFrame::Action(int32_t command) const
{
    const auto found = m_actions.find(command);
    // Returns null for an id that AddAction never registered. OnCommand checks for this.
    return found == m_actions.end() ? nullptr : found->second;
}

// ---- Commands ----

void CMainFrame::OnCommand(int32_t command)
{
    // No command runs while an export is running, including queued shortcuts.
    if (m_app.Ui().ExportRunning())
        return;
    // Shortcuts arrive without a menu's aboutToShow, so the states are refreshed here before
    // isEnabled is trusted.
    UpdateCommandUi();
    const QAction* action = Action(command);
    if (!action || !action->isEnabled())
        return;
    Execute(command);
    // Refreshes again so the toolbar reflects the command's effect.
    UpdateCommandUi();
}

void CMainFrame::Execute(int32_t command)
{
    switch (command) {
    case ID_FILE_NEW: m_app.OnFileNew(); break;
    case ID_FILE_OPEN: m_app.OnFileOpen(); break;
    case ID_FILE_SAVE: m_doc.OnFileSave(); break;
    case ID_FILE_SAVE_AS: m_doc.OnFileSaveAs(); break;
    case ID_APP_EXIT: close(); break;
    case ID_EDIT_UNDO: m_doc.OnEditUndo(); break;
    case ID_EDIT_REDO: m_doc.OnEditRedo(); break;
    case ID_EDIT_COPY: m_doc.OnEditCopy(); break;
    case ID_EDIT_ADD_TO_LIBRARY: m_libraryPane->AddCurrentGradient(); break;
    case ID_FILE_EXPORT: m_doc.OnFileExport(); break;
    case ID_FILE_IMPORT: m_app.OnFileImport(); break;
    case ID_FILE_EXPORT_GGR: m_doc.OnFileExportGgr(); break;
    case ID_EDIT_PASTE_CSS: m_doc.OnEditPasteCss(); break;
    case ID_EDIT_COPY_CSS: m_doc.OnEditCopyCss(); break;
    case ID_EDIT_COPY_SVG: m_doc.OnEditCopySvg(); break;
    case ID_RESET_ELLIPSE: m_doc.ResetEllipse(); break;
    case ID_RESET_CENTER: m_doc.ResetCenter(); break;
    case ID_SHAPE_REVERSE_WINDING: m_doc.ReverseSpiralWinding(); break;
    case ID_EDIT_DISTRIBUTE: m_doc.DistributePoints(); break;
    case ID_HOME_PAGE: m_app.OnHomePage(); break;
    case ID_APP_ABOUT: m_app.OnAppAbout(); break;
    // Type, shape, spread and interpolation ids are found by scanning their tables. An id that
    // appears in no table does nothing.
    default:
        for (const auto& entry : kTypeCommands) {
            if (entry.command == command)
                m_doc.ChangeGradientType(entry.type);
        }
        for (const auto& entry : kShapeCommands) {
            if (entry.command == command)
                m_doc.ChangeShape(entry.shape);
        }
        for (const auto& entry : kSpreadCommands) {
            if (entry.command == command)
                m_doc.ChangeSpread(entry.spread);
        }
        for (const auto& entry : kInterpolationCommands) {
            if (entry.command == command)
                m_doc.ChangeInterpolation(entry.method);
        }
        break;
    }
}

// ---- Keyboard ----

bool CMainFrame::MatchShortcut(ShortcutTable table, QEvent& event)
{
    // Only key presses and the shortcut overrides that precede them are matched. Releases never
    // are.
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    // A command of 0 means the key and modifiers appear in no entry of the table.
    const int32_t command = FindShortcut(table, key.key(), key.modifiers());
    if (command == 0)
        return false;
    // Accepting the shortcut override claims the key for this widget, so no QShortcut or action
    // shortcut acts on it. The KeyPress that follows is then matched here.
    event.accept();
    if (event.type() == QEvent::KeyPress)
        QMetaObject::invokeMethod(this, [this, command] { OnCommand(command); }, Qt::QueuedConnection);
    return true;
}

ShortcutTable CMainFrame::TableFor(const QWidget* widget) const
{
    // Widgets in other windows, such as dialogs, get no table, so their keys pass through
    // untouched.
    if (!widget || widget->window() != this)
        return {};
    // The nearest enclosing pane decides. The view bar is recognised by class name and uses the
    // pane table, even though it is met before the gradient view on the way up.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == m_pointPane || w->inherits("lumora::CVantelViewBar"))
            return m_paneShortcuts;
        if (w == m_gradientView)
            return m_viewShortcuts;
    }
    return {};
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        // qobject_cast gives null for an object that is not a widget, and TableFor then returns an
        // empty table.
        const ShortcutTable table = TableFor(qobject_cast<QWidget*>(watched));
        // Returning true stops the key from reaching the watched widget.
        if (!table.empty() && MatchShortcut(table, *event))
            return true;
    } else if (type == QEvent::KeyRelease && IsLockKey(static_cast<QKeyEvent*>(event)->key())) {
        // The release is only observed, never consumed.
        RefreshLockKeys();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        // Locks toggled while another application had the focus never reach this filter, so they
        // are re-read on activation.
        RefreshLockKeys();
        // Keys reach the shortcut tables through the panes: keep the focus
        // in one, as a frame gives it to its active view.
        if (!focusWidget())
            m_gradientView->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QMainWindow::event(event);
}

void CMainFrame::RefreshLockKeys()
{
    const std::optional<CLockKeyState> state = CLockKeyState::Query();
    // With no way to read the indicators, all three show as off.
    const bool on[] = {state && state->capsLock, state && state->numLock, state && state->scrollLock};
    for (int i = 0; i < 3; ++i)
        m_indicators[i]->setEnabled(on[i]);
}

void CMainFrame::ShowDoneText(const QString& text)
{
    // The message covers the idle label until the time runs out.
    m_wndStatusBar->showMessage(text, kDoneTextMilliseconds);
}

void CMainFrame::ShowStatusText(const QString& text)
{
    // Clearing the message shows the idle label again. A non-empty text stays until it is replaced
    // or cleared.
    if (text.isEmpty())
        m_wndStatusBar->clearMessage();
    else
        m_wndStatusBar->showMessage(text);
}

// ---- Closing ----

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // During an export the close is always refused. Otherwise the window closes only when
    // SaveModified returns true.
    if (m_app.Ui().ExportRunning())
        event->ignore();
    else if (m_doc.SaveModified())
        event->accept();
    else
        event->ignore();
}

}  // namespace lumora
