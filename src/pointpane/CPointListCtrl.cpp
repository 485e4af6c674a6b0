/*
 * Paints each row with the base view, then has the swatch column's delegate paint the framed
 * swatch over it.
 */
#include "CPointListCtrl.h"

#include "CPointListDelegate.h"

namespace lumora {

void CPointListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, options, index);
    const QModelIndex swatch = index.siblingAtColumn(CPointListDelegate::kSwatchColumn);
    // A delegate of any other type leaves the row as the view drew it.
    if (const auto* delegate = qobject_cast<const CPointListDelegate*>(itemDelegateForIndex(swatch)))
        delegate->PaintSwatchCell(*painter, visualRect(swatch), swatch, options.palette);
}

}  // namespace lumora
