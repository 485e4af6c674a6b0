// Decisions:
// - The pane's state (shown or not, the search text, the group) is kept
//   with the program's other settings, in ~/.config/Lumora/Lumora.conf,
//   group "LibraryPane". The pane starts hidden the first time.
// - A change in a watched folder reloads after a short pause, so that a
//   program writing many files causes one reading, not one per file.
// - Rename and delete are offered for the user's own gradients only; the
//   built-in, GIMP's and Krita's are read-only.
#include "CLibraryPane.h"

#include <memory>

#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include "CLibraryMailbox.h"
#include "CLibraryModel.h"
#include "document/CVantelDoc.h"
#include "gradlib/UserGradients.h"

namespace lumora {

namespace {

// A burst of folder changes keeps restarting the single-shot timer, so the reading starts 300 ms
// after the last change.
constexpr int kReloadDelayMilliseconds = 300;
// Data of the "all groups" item of the group box; the other items carry a LibraryGroup as an int.
constexpr int kNoGroup = -1;

const QString kSettingsGroup = QStringLiteral("LibraryPane");

// The program's settings file, opened at the pane's group.
std::unique_ptr<QSettings> Settings()
{
    // A new QSettings for each call, opened at the pane's group, so the keys used below are
    // relative to it.
    auto settings = std::make_unique<QSettings>(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Lumora/Lumora.conf"),
        QSettings::IniFormat);
    settings->beginGroup(kSettingsGroup);
    return settings;
}

}  // namespace

CLibraryPane::CLibraryPane(CVantelDoc& doc, QWidget* parent)
    : QDockWidget(tr("グラデーション ライブラリ"), parent), m_doc(doc)
{
    setObjectName(QStringLiteral("LibraryPane"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    m_search = new QLineEdit(body);
    m_search->setPlaceholderText(tr("名前で検索"));
    m_search->setClearButtonEnabled(true);
    m_groups = new QComboBox(body);
    m_list = new QListView(body);
    m_model = new CLibraryModel(this);
    m_list->setModel(m_model);
    m_list->setViewMode(QListView::IconMode);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setUniformItemSizes(true);
    m_list->setWordWrap(true);
    m_list->setIconSize(QSize(CLibraryModel::kThumbnailWidth, CLibraryModel::kThumbnailHeight));
    // Each grid cell is 16 pixels wider and 40 taller than the thumbnail, 112 x 80, which leaves
    // room for the wrapped name below it.
    m_list->setGridSize(QSize(CLibraryModel::kThumbnailWidth + 16, CLibraryModel::kThumbnailHeight + 40));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_search);
    layout->addWidget(m_groups);
    layout->addWidget(m_list, 1);
    setWidget(body);

    // Dialogs are reached only through askName, confirm and warn, so the actions below use
    // whatever these members hold when they are called.
    askName = [this](const QString& label, const QString& initial) -> std::optional<QString> {
        bool ok = false;
        const QString name = QInputDialog::getText(this, QStringLiteral("Lumora"), label, QLineEdit::Normal, initial, &ok);
        return ok ? std::optional<QString>(name) : std::nullopt;
    };
    confirm = [this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Lumora"), question) == QMessageBox::Yes;
    };
    warn = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Lumora"), text); };

    m_watcher = new QFileSystemWatcher(this);
    m_reloadTimer = new QTimer(this);
    m_reloadTimer->setSingleShot(true);
    m_reloadTimer->setInterval(kReloadDelayMilliseconds);
    connect(m_reloadTimer, &QTimer::timeout, this, &CLibraryPane::Reload);
    // start with no arguments restarts a running timer, which is what merges a burst of changes
    // into one reading.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_reloadTimer, qOverload<>(&QTimer::start));
    connect(m_search, &QLineEdit::textChanged, this, &CLibraryPane::ApplyFilter);
    connect(m_groups, &QComboBox::currentIndexChanged, this, &CLibraryPane::ApplyFilter);
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { Apply(index, false); });
    connect(m_list, &QListView::customContextMenuRequested, this, &CLibraryPane::ShowContextMenu);
    // Only the user's own changes are kept: a pane never touched writes nothing.
    connect(toggleViewAction(), &QAction::triggered, this, &CLibraryPane::SaveState);
    // textEdited and activated come only from user input, not from setText in RestoreState or from
    // the group list refilled in Reload.
    connect(m_search, &QLineEdit::textEdited, this, &CLibraryPane::SaveState);
    connect(m_groups, &QComboBox::activated, this, &CLibraryPane::SaveState);
    // RestoreState runs before Reload so that the first reading finds the saved group as the box's
    // current data.
    RestoreState();
    Reload();
}

// Readings still on the pool finish, but their results, which hold this, are dropped.
CLibraryPane::~CLibraryPane() { m_mailbox.Close(); }

QString CLibraryPane::GroupTitle(LibraryGroup group)
{
    switch (group) {
    case LibraryGroup::Lumora:
        return QStringLiteral("Lumora");
    case LibraryGroup::Mine:
        return tr("マイ グラデーション");
    case LibraryGroup::Gimp:
        return QStringLiteral("GIMP");
    case LibraryGroup::Krita:
        return QStringLiteral("Krita");
    }
    return {};
}

void CLibraryPane::Reload()
{
    const std::vector<LibraryFolder> folders = LibraryFolders::All();
    // Each reading is numbered, and only the latest one's result is applied, so reloads started in
    // quick succession never land out of order.
    const int reading = ++m_readings;
    QThreadPool::globalInstance()->start([box = m_mailbox, folders, reading, this] {
        // The library is loaded off the user-interface thread and held by a shared pointer, so the
        // posted function carries a pointer rather than the library.
        auto library = std::make_shared<GradientLibrary>(GradientLibrary::Load(folders));
        box.Post([this, folders, library, reading] {
            if (reading != m_readings)
                return;  // a later reading is under way
            const QVariant chosen = m_groups->currentData();
            // Blocking signals keeps clear and addItem from refiltering against a library not yet
            // set; ApplyFilter runs once below instead.
            const QSignalBlocker blocker(m_groups);
            m_groups->clear();
            m_groups->addItem(tr("すべて"), kNoGroup);
            for (const LibraryFolder& folder : folders)
                m_groups->addItem(GroupTitle(folder.group), int(folder.group));
            // findData gives -1 when no listed folder has the chosen group any more, and the max
            // turns that into 0, the all-groups item.
            m_groups->setCurrentIndex(std::max(0, m_groups->findData(chosen)));
            // SetLibrary shows every entry; ApplyFilter then narrows the rows to the search and
            // the group.
            m_model->SetLibrary(std::move(*library));
            ApplyFilter();
            WatchFolders();
            emit Loaded();
        });
    });
}

void CLibraryPane::WatchFolders()
{
    // All earlier paths are dropped first, since the set of folders can change between readings.
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    const QString user = QString::fromStdString(LibraryFolders::User());
    // The user folder's parent is watched too, so the user folder appearing or going also starts a
    // reading.
    QStringList paths = {user, QFileInfo(user).path()};
    for (const LibraryFolder& folder : LibraryFolders::All())
        paths.append(QString::fromStdString(folder.path));
    for (const QString& path : paths)
        if (QFileInfo(path).isDir() && !m_watcher->directories().contains(path))
            m_watcher->addPath(path);
}

void CLibraryPane::ApplyFilter()
{
    const int group = m_groups->currentData().isValid() ? m_groups->currentData().toInt() : kNoGroup;
    m_model->SetFilter(m_search->text(),
                       group == kNoGroup ? std::nullopt : std::optional<LibraryGroup>(LibraryGroup(group)));
}

void CLibraryPane::Apply(const QModelIndex& index, bool reversed)
{
    const LibraryEntry* entry = m_model->EntryAt(index);
    // Broken entries, and an index outside any row, do nothing.
    if (entry && !entry->Broken())
        m_doc.ApplyLibraryGradient(*entry->gradient, reversed);
}

void CLibraryPane::AddCurrentGradient()
{
    const auto current = m_doc.GetCurrent();
    if (!current)
        return;
    const std::optional<QString> name = askName(tr("ライブラリに追加するグラデーションの名前:"), QString());
    if (!name)
        return;
    const UserGradients mine(LibraryFolders::User());
    // Adds first without overwriting; only when the name exists and the user agrees is the
    // gradient added again with overwrite on.
    UserGradients::Outcome outcome = mine.Add(*current, name->toStdString(), false);
    if (outcome.status == UserGradients::Status::Exists) {
        if (!confirm(tr("「%1」はすでにあります。置き換えますか?").arg(*name)))
            return;
        outcome = mine.Add(*current, name->toStdString(), true);
    }
    if (outcome.status == UserGradients::Status::Failed)
        warn(tr("グラデーションをライブラリに追加できませんでした。\n%1").arg(QString::fromStdString(outcome.problem)));
    // Reloads after success or failure, so the list shows what the folder holds.
    Reload();
}

const LibraryEntry* CLibraryPane::UserEntry(const QModelIndex& index) const
{
    const LibraryEntry* entry = m_model->EntryAt(index);
    // Only readable entries of the user's own group qualify, and this gates Rename, Delete and
    // their menu items.
    return entry && !entry->Broken() && entry->group == LibraryGroup::Mine ? entry : nullptr;
}

void CLibraryPane::Rename(const QModelIndex& index)
{
    // A copy: the list may be read anew while the dialog is open.
    const LibraryEntry* found = UserEntry(index);
    if (!found)
        return;
    const LibraryEntry entry = *found;
    const std::optional<QString> name = askName(tr("新しい名前:"), QString::fromStdString(entry.name));
    if (!name)
        return;
    // Rename is given the old file's path, the gradient and the new name; an existing name is
    // reported, not overwritten.
    const UserGradients::Outcome outcome =
        UserGradients(LibraryFolders::User()).Rename(entry.path, *entry.gradient, name->toStdString());
    if (outcome.status == UserGradients::Status::Exists)
        warn(tr("「%1」はすでにあります。").arg(*name));
    else if (outcome.status == UserGradients::Status::Failed)
        warn(tr("名前を変更できませんでした。\n%1").arg(QString::fromStdString(outcome.problem)));
    Reload();
}

void CLibraryPane::Delete(const QModelIndex& index)
{
    const LibraryEntry* found = UserEntry(index);
    if (!found)
        return;
    // The path is copied before confirm opens its dialog, during which a reading may replace the
    // entry that found points to.
    const std::string path = found->path;
    if (!confirm(tr("「%1」を削除しますか?").arg(QString::fromStdString(found->name))))
        return;
    const UserGradients::Outcome outcome = UserGradients(LibraryFolders::User()).Remove(path);
    if (outcome.status == UserGradients::Status::Failed)
        warn(tr("削除できませんでした。\n%1").arg(QString::fromStdString(outcome.problem)));
    Reload();
}

void CLibraryPane::ShowContextMenu(const QPoint& at)
{
    // Persistent: a reading of the folders while the menu is open voids it.
    const QPersistentModelIndex index = m_list->indexAt(at);
    const LibraryEntry* entry = m_model->EntryAt(index);
    const bool usable = entry && !entry->Broken();
    // usable enables applying, and mine also enables rename and delete; adding is always enabled,
    // since it reads the document, not the row.
    const bool mine = UserEntry(index) != nullptr;
    QMenu menu(this);
    menu.addAction(tr("適用(&P)"), this, [this, index] { Apply(index, false); })->setEnabled(usable);
    menu.addAction(tr("反転して適用(&V)"), this, [this, index] { Apply(index, true); })->setEnabled(usable);
    menu.addSeparator();
    menu.addAction(tr("名前の変更(&N)..."), this, [this, index] { Rename(index); })->setEnabled(mine);
    menu.addAction(tr("削除(&D)..."), this, [this, index] { Delete(index); })->setEnabled(mine);
    menu.addSeparator();
    menu.addAction(tr("ライブラリに追加(&A)..."), this, &CLibraryPane::AddCurrentGradient);
    // exec runs its own event loop, so readings can land while the menu is open.
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

bool CLibraryPane::ShownLastTime()
{
    // Without the key the value is false, so the pane starts hidden until the user has shown it.
    return Settings()->value(QStringLiteral("visible"), false).toBool();
}

void CLibraryPane::SaveState() const
{
    const auto settings = Settings();
    settings->setValue(QStringLiteral("visible"), toggleViewAction()->isChecked());
    settings->setValue(QStringLiteral("search"), m_search->text());
    // The group is stored as its item data, an int or kNoGroup, which findData in Reload matches
    // later.
    settings->setValue(QStringLiteral("group"), m_groups->currentData());
}

void CLibraryPane::RestoreState()
{
    const auto settings = Settings();
    // setText emits textChanged, which filters a still empty model; nothing is saved, because
    // textEdited is not emitted.
    m_search->setText(settings->value(QStringLiteral("search")).toString());
    // Until the first reading lists the groups, the one chosen last time.
    m_groups->addItem(QString(), settings->value(QStringLiteral("group"), kNoGroup));
}

}  // namespace lumora
