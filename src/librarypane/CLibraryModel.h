#pragma once

// Library pane (src/librarypane/, lumora_librarypane): Qt.

#include <memory>
#include <vector>

#include <QAbstractListModel>
#include "CLibraryMailbox.h"
#include <QImage>
#include <QString>

#include "gradlib/GradientLibrary.h"

namespace lumora {


// The library's gradients that the search and the group let through, each
// with its name and a thumbnail drawn by the renderer off the
// user-interface thread when the view first asks for it.
class CLibraryModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kThumbnailWidth = 96;
    static constexpr int kThumbnailHeight = 40;

    explicit CLibraryModel(QObject* parent = nullptr);
    ~CLibraryModel() override;

    void SetLibrary(GradientLibrary library);
    // Names holding every word of query, in group (all groups when nullopt).
    void SetFilter(const QString& query, std::optional<LibraryGroup> group);
    const GradientLibrary& Library() const { return m_library; }
    // The entry shown in row index; nullptr for none.
    const LibraryEntry* EntryAt(const QModelIndex& index) const;
    // The thumbnail of a readable gradient: left to right over a checkerboard.
    static QImage Thumbnail(const CVantelData& gradient);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void RequestThumbnail(size_t entry) const;
    void TakeThumbnail(int generation, size_t entry, const QImage& image);

    GradientLibrary m_library;
    std::vector<size_t> m_shown;  // entries of m_library in row order
    mutable std::vector<QImage> m_thumbnails;
    mutable std::vector<bool> m_requested;
    int m_generation = 0;  // counts SetLibrary: late thumbnails of an older library are dropped
    CLibraryMailbox m_mailbox;
};

}  // namespace lumora
