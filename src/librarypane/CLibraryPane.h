#pragma once

// Library pane (src/librarypane/, lumora_librarypane): Qt.

#include <functional>
#include <memory>
#include <optional>

#include <QDockWidget>

#include "CLibraryMailbox.h"

class QComboBox;
class QFileSystemWatcher;
class QLineEdit;
class QListView;
class QTimer;

namespace lumora {

class CLibraryModel;
class CVantelDoc;
struct LibraryEntry;
enum class LibraryGroup;

// The gradient library as a dock: a grid of thumbnails with their names, a
// search box and a group chooser. Double-click or Enter applies a gradient
// to the document; the context menu applies it reversed, and renames and
// deletes the user's own. The folders are read off the user-interface
// thread, and again whenever one of them changes.
class CLibraryPane : public QDockWidget {
    Q_OBJECT
public:
    explicit CLibraryPane(CVantelDoc& doc, QWidget* parent = nullptr);
    ~CLibraryPane() override;

    // Reads the folders again in the background.
    void Reload();
    // Asks for a name and keeps the document's points and curves under it
    // among the user's own gradients.
    void AddCurrentGradient();
    void Apply(const QModelIndex& index, bool reversed);
    void Rename(const QModelIndex& index);
    void Delete(const QModelIndex& index);

    // The questions the pane asks; tests replace them.
    std::function<std::optional<QString>(const QString& label, const QString& initial)> askName;
    std::function<bool(const QString& question)> confirm;
    std::function<void(const QString& text)> warn;

    // Whether the pane was shown when the program last ended; false at first.
    static bool ShownLastTime();

    QListView* List() const { return m_list; }
    QLineEdit* Search() const { return m_search; }
    QComboBox* Groups() const { return m_groups; }
    CLibraryModel* Model() const { return m_model; }

signals:
    // A reading of the folders has reached the list.
    void Loaded();

private:
    static QString GroupTitle(LibraryGroup group);
    void ApplyFilter();
    void ShowContextMenu(const QPoint& at);
    void WatchFolders();
    void SaveState() const;
    void RestoreState();
    // The user's own entry at index, else nullptr.
    const LibraryEntry* UserEntry(const QModelIndex& index) const;

    CVantelDoc& m_doc;
    QLineEdit* m_search = nullptr;
    QComboBox* m_groups = nullptr;
    QListView* m_list = nullptr;
    CLibraryModel* m_model = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_reloadTimer = nullptr;
    CLibraryMailbox m_mailbox;
    int m_readings = 0;  // counts Reload: only the latest reading reaches the list
};

}  // namespace lumora
