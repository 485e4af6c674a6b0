// Decisions:
// - Thumbnails are rendered on the global thread pool, one job per
//   gradient, only for rows the view asks to paint; a folder of thousands
//   costs only the rows on screen. Until its thumbnail comes, a row shows a
//   blank one of the same size, so the grid never jumps.
// - Broken files stay in the list, not enabled (greyed), with the reason as
//   their tooltip.
#include "CLibraryModel.h"

#include <QColor>
#include <QPainter>
#include <QThreadPool>

#include "CLibraryMailbox.h"
#include "render/Bitmap.h"

namespace lumora {

namespace {

// Side of the checkerboard squares in pixels: 12 by 5 of them across a 96 x 40 thumbnail.
constexpr int kCheckerCell = 8;

QImage Blank()
{
    QImage image(CLibraryModel::kThumbnailWidth, CLibraryModel::kThumbnailHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

CLibraryModel::CLibraryModel(QObject* parent) : QAbstractListModel(parent) {}

// Closing the mailbox drops thumbnails still being drawn on the pool, whose deliveries hold a raw
// pointer to this model.
CLibraryModel::~CLibraryModel() { m_mailbox.Close(); }

QImage CLibraryModel::Thumbnail(const CVantelData& gradient)
{
    // Works on a copy with the thumbnail's size and a left-to-right type, and reads nothing of the
    // model, so it can run on a pool thread.
    CVantelData data = gradient;
    data.m_width = kThumbnailWidth;
    data.m_height = kThumbnailHeight;
    data.m_type = LeftToRight;
    data.m_lineStart = data.m_lineEnd = {UNSET_COORD, UNSET_COORD};
    const std::shared_ptr<Bitmap> bitmap = data.Render();
    QImage image(kThumbnailWidth, kThumbnailHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    // A square's colour comes from ((x + y) / 8) % 2: the square at 0,0 is white, and those at 8,0
    // and 0,8 are grey.
    for (int y = 0; y < kThumbnailHeight; y += kCheckerCell)
        for (int x = 0; x < kThumbnailWidth; x += kCheckerCell)
            painter.fillRect(x, y, kCheckerCell, kCheckerCell,
                             ((x + y) / kCheckerCell) % 2 ? QColor(0xCC, 0xCC, 0xCC) : QColor(Qt::white));
    // With no bitmap from the renderer, the thumbnail is the checkerboard alone.
    if (bitmap)
        painter.drawImage(0, 0, QImage(reinterpret_cast<const uchar*>(bitmap->Pixels()), kThumbnailWidth,
                                       kThumbnailHeight, QImage::Format_ARGB32));
    return image;
}

void CLibraryModel::SetLibrary(GradientLibrary library)
{
    beginResetModel();
    m_library = std::move(library);
    // Invalidates the jobs in flight for the old library; thumbnails and requests are kept per
    // entry, not per row, and all start over.
    ++m_generation;
    m_thumbnails.assign(m_library.Entries().size(), QImage());
    m_requested.assign(m_library.Entries().size(), false);
    m_shown.clear();
    for (size_t i = 0; i < m_library.Entries().size(); ++i)
        m_shown.push_back(i);
    endResetModel();
}

// Only m_shown changes, so thumbnails already drawn for entries survive a new search.
void CLibraryModel::SetFilter(const QString& query, std::optional<LibraryGroup> group)
{
    beginResetModel();
    m_shown.clear();
    const std::string words = query.toStdString();
    for (size_t i = 0; i < m_library.Entries().size(); ++i) {
        const LibraryEntry& entry = m_library.Entries()[i];
        if ((!group || entry.group == *group) && GradientLibrary::Matches(entry, words))
            m_shown.push_back(i);
    }
    endResetModel();
}

const LibraryEntry* CLibraryModel::EntryAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= int(m_shown.size()))
        return nullptr;
    return &m_library.Entries()[m_shown[size_t(index.row())]];
}

int CLibraryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant CLibraryModel::data(const QModelIndex& index, int role) const
{
    const LibraryEntry* entry = EntryAt(index);
    if (!entry)
        return {};
    // The entry's index in the library, by which thumbnails are kept; the row only picks it
    // through m_shown.
    const size_t i = m_shown[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(entry->name);
    case Qt::ToolTipRole:
        return QString::fromStdString(entry->Broken() ? entry->problem : entry->name);
    case Qt::DecorationRole:
        if (entry->Broken())
            return Blank();
        if (m_thumbnails[i].isNull()) {
            // m_requested keeps later paints of the same row from starting a second job.
            RequestThumbnail(i);
            return Blank();
        }
        return m_thumbnails[i];
    default:
        return {};
    }
}

Qt::ItemFlags CLibraryModel::flags(const QModelIndex& index) const
{
    const LibraryEntry* entry = EntryAt(index);
    if (!entry)
        return Qt::NoItemFlags;
    return entry->Broken() ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void CLibraryModel::RequestThumbnail(size_t entry) const
{
    if (m_requested[entry])
        return;
    m_requested[entry] = true;
    // The job carries the generation at the time of the request and the entry index, so
    // TakeThumbnail can tell whether the result still fits.
    QThreadPool::globalInstance()->start(
        [box = m_mailbox, gradient = m_library.Entries()[entry].gradient, generation = m_generation, entry,
         model = const_cast<CLibraryModel*>(this)] {
            QImage image = Thumbnail(*gradient);
            // Post runs the delivery on the user-interface thread, the only thread that touches
            // the model's vectors.
            box.Post([model, generation, entry, image] { model->TakeThumbnail(generation, entry, image); });
        });
}

void CLibraryModel::TakeThumbnail(int generation, size_t entry, const QImage& image)
{
    if (generation != m_generation)
        return;
    m_thumbnails[entry] = image;
    // The row is searched for because the filter may have changed since the request; an entry
    // filtered out keeps its image without a signal.
    const auto row = std::find(m_shown.begin(), m_shown.end(), entry);
    if (row != m_shown.end()) {
        const QModelIndex changed = index(int(row - m_shown.begin()));
        emit dataChanged(changed, changed, {Qt::DecorationRole});
    }
}

}  // namespace lumora
