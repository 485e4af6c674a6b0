#pragma once

#include <cstdint>
#include <functional>

#include <QStyledItemDelegate>

namespace lumora {

class CBackgroundPatterns;

// Drawing and in-place editing of the point list's cells: column 1 is the
// colour swatch, column 0 the only one the user edits. A finished edit is
// handed to the owner as text; the list's own text stays as it was until
// the owner refills it from the model.
class CPointListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kPositionColumn = 0;
    static constexpr int kSwatchColumn = 1;
    static constexpr int kColorColumn = 2;
    // Item data of the swatch column holding the point's ARGB colour.
    static constexpr int kColorRole = Qt::UserRole;

    using EndEdit = std::function<void(int row, const QString& text)>;

    CPointListDelegate(const CBackgroundPatterns& patterns, EndEdit endEdit, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // A swatch of `argb` filling `rect`: over the pattern's checkerboard in
    // squares of half the height when the colour is not opaque.
    static void PaintSwatch(QPainter& painter, const QRect& rect, uint32_t argb, uint32_t firstArgb,
                            uint32_t secondArgb);
    // Where the swatch with its frame lies in a cell of the swatch column;
    // the row's background shows around it.
    static QRect SwatchFrame(const QRect& cell);
    // The framed swatch of index's colour in its cell, over whatever the
    // row drew there.
    void PaintSwatchCell(QPainter& painter, const QRect& cell, const QModelIndex& index,
                         const QPalette& palette) const;

private:
    const CBackgroundPatterns& m_patterns;
    EndEdit m_endEdit;
};

}  // namespace lumora
