#pragma once

#include <cstdint>
#include <map>

#include <QMainWindow>

#include "ShortcutEntry.h"
#include "document/IDocView.h"
#include "model/GradientShape.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolBar;

namespace lumora {

class CBackgroundPatterns;
class CCPointView;
class CVantelApp;
class CVantelDoc;
class CVantelView;
class CLibraryPane;

// The main window: menus, toolbar, status bar, the two panes in a
// splitter, the caption, and the keyboard shortcuts of the panes. It is
// also the document's last view, so that the command states follow every
// change the panes announce.
class CMainFrame : public QMainWindow, public IDocView {
    Q_OBJECT
public:
    CMainFrame(CVantelApp& app, CVantelDoc& doc, CBackgroundPatterns& patterns);
    ~CMainFrame() override;

    // Caption: the document's title, " *" when modified, " - Lumora".
    void OnUpdateFrameTitle();
    // Enabling and check marks of the commands from the document's rules.
    void UpdateCommandUi();
    // The document's title or modified state changed.
    void OnDocumentChanged();
    void OnUpdate(IDocView* sender, UpdateHint hint) override;
    // The views start over after a new or an opened document.
    void OnInitialUpdate();
    // Runs a command unless its update rule disables it.
    void OnCommand(int32_t command);
    // The panes' key test: a key of `table` is consumed and its command is
    // posted to this window. Matches key presses, and claims the key in the
    // shortcut override that precedes them so that no widget takes it.
    bool MatchShortcut(ShortcutTable table, QEvent& event);

    QAction* Action(int32_t command) const;
    QToolBar* ToolBar() const { return m_wndToolBar; }
    QSplitter* Splitter() const { return m_wndSplitter; }
    CCPointView* PointPane() const { return m_pointPane; }
    CVantelView* GradientView() const { return m_gradientView; }
    CLibraryPane* LibraryPane() const { return m_libraryPane; }
    QLabel* IdleMessage() const { return m_idleMessage; }
    // How long ShowDoneText's message stays.
    static constexpr int kDoneTextMilliseconds = 5000;
    // What was just done, in the status bar for kDoneTextMilliseconds.
    void ShowDoneText(const QString& text);
    // CAP, NUM and SCRL.
    QLabel* Indicator(int index) const { return m_indicators[index]; }

    const ShortcutTable m_viewShortcuts;
    const ShortcutTable m_paneShortcuts;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // No menu for hiding the toolbar.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    // The idle text of the status bar for the shape drawn.
    void ShowShapeHint(GradientShape shape);
    void CreateActions();
    QAction* AddAction(int32_t command, const QString& text, const QString& prompt, bool checkable = false);
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateClient();
    void CreateLibraryPane();
    void Execute(int32_t command);
    // The table for a key sent to `widget`; empty outside the panes.
    ShortcutTable TableFor(const QWidget* widget) const;
    void RefreshLockKeys();
    // The point editor pane's status text; empty brings back the idle text.
    void ShowStatusText(const QString& text);

    CVantelApp& m_app;
    CVantelDoc& m_doc;
    CBackgroundPatterns& m_patterns;
    QSplitter* m_wndSplitter = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QStatusBar* m_wndStatusBar = nullptr;
    CCPointView* m_pointPane = nullptr;
    CVantelView* m_gradientView = nullptr;
    CLibraryPane* m_libraryPane = nullptr;
    QLabel* m_idleMessage = nullptr;
    QLabel* m_indicators[3] = {};
    std::map<int32_t, QAction*> m_actions;
};

}  // namespace lumora
