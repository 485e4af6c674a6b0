#pragma once

#include <QTreeWidget>

namespace lumora {

// The view of the point list. The focus frame that the view draws across
// the current row after its cells would tint the colour swatch: the swatch
// is drawn after the row, on top, so that it always shows its exact colour.
class CPointListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const override;
};

}  // namespace lumora
