#include "CMainFrame.h"

#include <QAction>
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
#include "CVantelApp.h"
#include "CommandIds.h"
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

constexpr struct {
    int32_t command;
    GradientType type;
} kTypeCommands[] = {
    {ID_TYPE_TOP_TO_BOTTOM, TopToBottom},
    {ID_TYPE_LEFT_TO_RIGHT, LeftToRight},
    {ID_TYPE_DIAGONAL, Diagonal},
    {ID_TYPE_RADIAL, Radial},
};

// Toolbar entries in order; 0 is a separator.
constexpr int32_t kToolBarEntries[] = {
    ID_FILE_NEW,   ID_FILE_OPEN, ID_FILE_SAVE,          0,
    ID_EDIT_UNDO,  ID_EDIT_REDO, 0,                     ID_EDIT_COPY,
    0,             ID_TYPE_TOP_TO_BOTTOM, ID_TYPE_LEFT_TO_RIGHT, ID_TYPE_DIAGONAL,
    ID_TYPE_RADIAL, ID_RESET_ELLIPSE, ID_RESET_CENTER,
};

const char* const kIndicatorTexts[] = {"CAP", "NUM", "SCRL"};

bool IsLockKey(int key)
{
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
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, area.size() * 3 / 4, area));
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateClient();
    qApp->installEventFilter(this);
    OnDocumentChanged();
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
    m_doc.RemoveView(this);
    m_doc.RemoveView(m_gradientView);
    m_doc.RemoveView(m_pointPane);
}

// ---- Creation ----

void CMainFrame::CreateActions()
{
    AddAction(ID_FILE_NEW, "新規作成(&N)\tCtrl+N", "新規にファイルを作成\n新規ファイル");
    AddAction(ID_FILE_OPEN, "プロジェクトを開く(&O)...\tCtrl+O", "保存したプロジェクトファイルを開く\n開く");
    AddAction(ID_FILE_SAVE, "上書き保存(&S)\tCtrl+S", "作業中のファイルを上書きして保存\n保存");
    AddAction(ID_FILE_SAVE_AS, "名前を付けて保存(&A)...", "作業中のファイルを新しい名前で保存\n名前をつけて保存");
    AddAction(ID_FILE_EXPORT, tr("エクスポート(&E)..."), tr("大きさと形式を選んで画像を書き出す\nエクスポート"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    AddAction(ID_APP_EXIT, "アプリケーションの終了(&X)", "アプリケーションを終了し、ファイルの保存を指示\n終了");
    AddAction(ID_EDIT_UNDO, "元に戻す(&U)\tCtrl+Z", "直前に行った動作を元に戻す\n元に戻す");
    AddAction(ID_EDIT_REDO, "やり直し(&R)\tCtrl+Y", "取り消した操作をやり直す\nやり直し");
    AddAction(ID_EDIT_COPY, "画像のコピー(&C)", "画像をコピーしてクリップボードに保存\n画像のコピー");
    AddAction(ID_EDIT_COPY_CSS, tr("CSS としてコピー(&S)"),
              tr("グラデーションを CSS の背景の値としてクリップボードにコピー\nCSS としてコピー"));
    AddAction(ID_EDIT_COPY_SVG, tr("SVG としてコピー(&V)"),
              tr("グラデーションを SVG 画像としてクリップボードにコピー\nSVG としてコピー"));
    AddAction(ID_TYPE_TOP_TO_BOTTOM, "上から下(&1)", "色が上から下に変わるグラデーションを作る\n上から下", true);
    AddAction(ID_TYPE_LEFT_TO_RIGHT, "左から右(&2)", "色が左から右に変わるグラデーションを作る\n左から右", true);
    AddAction(ID_TYPE_DIAGONAL, "斜め(&3)", "指定した方向に色が変わるグラデーションを作る\n斜め", true);
    AddAction(ID_TYPE_RADIAL, "放射(&4)", "色が楕円形の枠に向かって放射状に変わるグラデーションを作る\n放射", true);
    AddAction(ID_RESET_ELLIPSE, "楕円位置リセット(&E)", "楕円の位置を既定に戻す\n楕円位置リセット");
    AddAction(ID_RESET_CENTER, "中心リセット(&O)", "中心の位置を既定に戻す\n中心リセット");
    AddAction(ID_HOME_PAGE, "ホームページ(&H)", "Lumoraのホームページを表示\nホームページ");
    AddAction(ID_APP_ABOUT, "バージョン情報(&A)...", "プログラム情報、バージョン、著作権を表示\nバージョン情報");
}

QAction* CMainFrame::AddAction(int32_t command, const QString& text, const QString& prompt, bool checkable)
{
    auto* action = new QAction(text, this);
    const qsizetype split = prompt.indexOf(QLatin1Char('\n'));
    action->setStatusTip(prompt.left(split));
    action->setToolTip(prompt.mid(split + 1));
    action->setCheckable(checkable);
    action->setIcon(CIconPainter::CommandIcon(command));
    action->setIconVisibleInMenu(false);
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    m_actions[command] = action;
    return action;
}

void CMainFrame::CreateMenus()
{
    const auto addMenu = [this](const QString& title, std::initializer_list<int32_t> commands) {
        QMenu* menu = menuBar()->addMenu(title);
        for (int32_t command : commands) {
            if (command == 0)
                menu->addSeparator();
            else
                menu->addAction(Action(command));
        }
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
    };
    addMenu("ファイル(&F)", {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXPORT, 0, ID_APP_EXIT});
    addMenu("編集(&E)", {ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_COPY, ID_EDIT_COPY_CSS, ID_EDIT_COPY_SVG, 0,
                         ID_TYPE_TOP_TO_BOTTOM, ID_TYPE_LEFT_TO_RIGHT, ID_TYPE_DIAGONAL, ID_TYPE_RADIAL, 0,
                         ID_RESET_ELLIPSE, ID_RESET_CENTER});
    addMenu("ヘルプ(&H)", {ID_HOME_PAGE, ID_APP_ABOUT});
}

void CMainFrame::CreateToolBar()
{
    m_wndToolBar = new QToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("toolBar"));
    m_wndToolBar->setMovable(false);
    m_wndToolBar->setFloatable(false);
    m_wndToolBar->setIconSize(QSize(24, 24));
    m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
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
    m_idleMessage = new QLabel(QStringLiteral("準備完了"), m_wndStatusBar);
    m_wndStatusBar->addWidget(m_idleMessage, 1);
    for (int i = 0; i < 3; ++i) {
        QLabel* indicator = new QLabel(QString::fromLatin1(kIndicatorTexts[i]), m_wndStatusBar);
        indicator->setAlignment(Qt::AlignCenter);
        indicator->setFrameShape(QFrame::Panel);
        indicator->setFrameShadow(QFrame::Sunken);
        indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        indicator->setEnabled(false);
        m_wndStatusBar->addPermanentWidget(indicator);
        m_indicators[i] = indicator;
    }
    RefreshLockKeys();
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
    connect(&m_gradientView->Bar(), &CVantelViewBar::BackgroundChanged, m_pointPane,
            &CCPointView::OnBackgroundChanged);
    m_wndSplitter->addWidget(m_pointPane);
    m_wndSplitter->addWidget(m_gradientView);
    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 1);
    // The left column as wide as the pane's form; the canvas takes the rest.
    m_wndSplitter->setSizes({m_pointPane->sizeHint().width(), 1});
    setCentralWidget(m_wndSplitter);
    m_doc.AddView(this);
}

// ---- Caption and command state ----

void CMainFrame::OnUpdateFrameTitle()
{
    QString text = QString::fromStdString(m_doc.GetTitle());
    if (m_doc.IsModified())
        text += QStringLiteral(" *");
    text += QStringLiteral(" - ") + QString::fromUtf8(APP_TITLE);
    // A literal "[*]" would be taken for Qt's modified-mark placeholder.
    text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    if (windowTitle() != text)
        setWindowTitle(text);
}

void CMainFrame::UpdateCommandUi()
{
    Action(ID_EDIT_UNDO)->setEnabled(m_doc.CanUndo());
    Action(ID_EDIT_REDO)->setEnabled(m_doc.CanRedo());
    const int32_t checked = m_doc.CheckedGradientType();
    if (checked >= 0) {
        for (const auto& entry : kTypeCommands)
            Action(entry.command)->setChecked(entry.type == checked);
    }
    const bool canReset = m_doc.CanResetGeometry();
    Action(ID_RESET_ELLIPSE)->setEnabled(canReset);
    Action(ID_RESET_CENTER)->setEnabled(canReset);
}

void CMainFrame::OnDocumentChanged()
{
    OnUpdateFrameTitle();
    UpdateCommandUi();
}

void CMainFrame::OnUpdate(IDocView*, UpdateHint)
{
    UpdateCommandUi();
}

void CMainFrame::OnInitialUpdate()
{
    m_pointPane->OnInitialUpdate();
    m_gradientView->OnInitialUpdate();
    OnDocumentChanged();
}

QAction* CMainFrame::Action(int32_t command) const
{
    const auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

// ---- Commands ----

void CMainFrame::OnCommand(int32_t command)
{
    if (m_app.Ui().ExportRunning())
        return;
    UpdateCommandUi();
    const QAction* action = Action(command);
    if (!action || !action->isEnabled())
        return;
    Execute(command);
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
    case ID_FILE_EXPORT: m_doc.OnFileExport(); break;
    case ID_EDIT_COPY_CSS: m_doc.OnEditCopyCss(); break;
    case ID_EDIT_COPY_SVG: m_doc.OnEditCopySvg(); break;
    case ID_RESET_ELLIPSE: m_doc.ResetEllipse(); break;
    case ID_RESET_CENTER: m_doc.ResetCenter(); break;
    case ID_HOME_PAGE: m_app.OnHomePage(); break;
    case ID_APP_ABOUT: m_app.OnAppAbout(); break;
    default:
        for (const auto& entry : kTypeCommands) {
            if (entry.command == command)
                m_doc.ChangeGradientType(entry.type);
        }
        break;
    }
}

// ---- Keyboard ----

bool CMainFrame::MatchShortcut(ShortcutTable table, QEvent& event)
{
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    const int32_t command = FindShortcut(table, key.key(), key.modifiers());
    if (command == 0)
        return false;
    event.accept();
    if (event.type() == QEvent::KeyPress)
        QMetaObject::invokeMethod(this, [this, command] { OnCommand(command); }, Qt::QueuedConnection);
    return true;
}

ShortcutTable CMainFrame::TableFor(const QWidget* widget) const
{
    if (!widget || widget->window() != this)
        return {};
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
        const ShortcutTable table = TableFor(qobject_cast<QWidget*>(watched));
        if (!table.empty() && MatchShortcut(table, *event))
            return true;
    } else if (type == QEvent::KeyRelease && IsLockKey(static_cast<QKeyEvent*>(event)->key())) {
        RefreshLockKeys();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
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
    const bool on[] = {state && state->capsLock, state && state->numLock, state && state->scrollLock};
    for (int i = 0; i < 3; ++i)
        m_indicators[i]->setEnabled(on[i]);
}

void CMainFrame::ShowStatusText(const QString& text)
{
    if (text.isEmpty())
        m_wndStatusBar->clearMessage();
    else
        m_wndStatusBar->showMessage(text);
}

// ---- Closing ----

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_app.Ui().ExportRunning())
        event->ignore();
    else if (m_doc.SaveModified())
        event->accept();
    else
        event->ignore();
}

}  // namespace lumora
