#include "CPointListDelegate.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

#include "document/CBackgroundPatterns.h"

namespace lumora {

namespace {

// Row background between the cell's edges and the swatch's frame.
constexpr int kSwatchMargin = 2;

}  // namespace

CPointListDelegate::CPointListDelegate(const CBackgroundPatterns& patterns, EndEdit endEdit, QObject* parent)
    : QStyledItemDelegate(parent), m_patterns(patterns), m_endEdit(std::move(endEdit))
{
}

void CPointListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    if (index.column() != kSwatchColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The row's background, its selection highlight included; the list
    // draws the swatch over it once the whole row is drawn.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, view);
}

QRect CPointListDelegate::SwatchFrame(const QRect& cell)
{
    return cell.adjusted(kSwatchMargin, kSwatchMargin, -kSwatchMargin, -kSwatchMargin);
}

// The frame in the text colour shows the swatch against the list's base
// and against the selection highlight alike, a white swatch on a white row
// too; inside it the swatch has exactly the point's colour.
void CPointListDelegate::PaintSwatchCell(QPainter& painter, const QRect& cell, const QModelIndex& index,
                                         const QPalette& palette) const
{
    const QRect frame = SwatchFrame(cell);
    painter.fillRect(frame, palette.color(QPalette::Active, QPalette::Text));
    const BackgroundPattern& pattern = m_patterns.Current();
    PaintSwatch(painter, frame.adjusted(1, 1, -1, -1), index.data(kColorRole).toUInt(),
                PatternColorToArgb(pattern.color1), PatternColorToArgb(pattern.color2));
}

void CPointListDelegate::PaintSwatch(QPainter& painter, const QRect& rect, uint32_t argb, uint32_t firstArgb,
                                     uint32_t secondArgb)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if ((argb >> 24) != 0xFF) {
        const int w = rect.width();
        const int h = rect.height();
        const int s = h / 2;
        painter.fillRect(rect, QColor::fromRgba(firstArgb));
        // Below two pixels of height there are no squares to draw.
        if (s > 0) {
            const QColor second = QColor::fromRgba(secondArgb);
            for (int x = s; x < w; x += 2 * s)
                painter.fillRect(QRect(rect.left() + x, rect.top(), std::min(s, w - x), s), second);
            for (int x = 0; x < w; x += 2 * s)
                painter.fillRect(QRect(rect.left() + x, rect.top() + s, std::min(s, w - x), h - s), second);
        }
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(rect, QColor::fromRgba(argb));
    painter.restore();
}

QWidget* CPointListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    if (index.column() != kPositionColumn)
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void CPointListDelegate::setModelData(QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const
{
    const auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && m_endEdit)
        m_endEdit(index.row(), line->text());
}

}  // namespace lumora
