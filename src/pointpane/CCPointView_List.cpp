/*
 * Builds the point list, which has a position, a swatch and an ARGB column, and keeps it matched
 * to the current snapshot's points and their focus and selection flags. The list's clicks, keys
 * and context menu, and the gradient bar's signals, become document commands. A bar drag is one
 * continuous edit: its begin copies the points and their segments, and each move rebuilds the
 * snapshot from that copy. RefillPointList and SetItemState run under m_internalUpdate, so the
 * selection signals they raise do not write back into the points.
 */
#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>

#include "CCPointView.h"
#include "CInternalUpdateAnchor.h"
#include "CPointListCtrl.h"
#include "CPointListDelegate.h"
#include "FieldTextReaders.h"
#include "colorctrls/ArgbText.h"
#include "document/CVantelDoc.h"
#include "document/Notifications.h"
#include "pointpane/CGradBarCtrl.h"

// The selection lives in the points' flags: the list's current item is the
// point with GPF_FOCUSED, its selected items those with GPF_SELECTED. The
// pane copies the list's states into the current snapshot as the user
// clicks (no history entry) and the refill copies them back.

namespace lumora {

namespace {

// Position, swatch and ARGB.
constexpr int kColumnCount = 3;

// Two decimals, so 37.5 gives "37.50". "100.00" is the widest text and sets the column width.
QString PositionText(float position)
{
    return QString::asprintf("%.2f", double(position));
}

}  // namespace

// The delegate reports an in-place position edit through OnEndLabelEdit. Both selection and
// current-item changes go to OnListItemChanged.
void CCPointView::SetUpPointList()
{
    m_list = new CPointListCtrl(m_form);
    m_list->setObjectName(QStringLiteral("pointList"));
    m_list->setColumnCount(kColumnCount);
    m_list->setHeaderLabels({tr("位置(%)"), QString(), QStringLiteral("ARGB")});
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSortingEnabled(false);
    m_list->header()->setSectionsClickable(false);
    m_list->header()->setSectionsMovable(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing starts on a click on an already selected row or on the edit key.
    m_list->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    SizeListColumns();
    // Ten and a half text lines high in integer pixels; a font height of 16 gives 168.
    m_list->setFixedHeight(fontMetrics().height() * 21 / 2);
    m_list->setItemDelegate(new CPointListDelegate(
        m_patterns, [this](int row, const QString& text) { OnEndLabelEdit(row, text); }, m_list));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &CCPointView::OnListContextMenu);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CCPointView::OnListItemChanged);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &CCPointView::OnListItemChanged);
}

// The widest texts of the position and colour columns show whole, measured
// in the list's own font (a Japanese font's average character is far wider
// than its figures). The colour column takes the rest of the list's width,
// and the list is wide enough for all three beside a vertical scroll bar:
// it never needs a horizontal one.
void CCPointView::SizeListColumns()
{
    const QFontMetrics metrics = m_list->fontMetrics();
    // An item's text margins, as the style lays out a cell.
    const int margins = 2 * (m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1);
    const auto columnFor = [&](int column, const QString& widest) {
        // The larger of the text plus margins and the header's own hint, so the header label fits
        // as well.
        return std::max(metrics.horizontalAdvance(widest) + margins, m_list->header()->sectionSizeHint(column));
    };
    const int position = columnFor(CPointListDelegate::kPositionColumn, PositionText(100.0f));
    // The swatch column is as wide as four '0' characters.
    const int swatch = metrics.horizontalAdvance(QStringLiteral("0000"));
    const int color = columnFor(CPointListDelegate::kColorColumn, ArgbText(0xFFFFFFFFu));
    m_list->setColumnWidth(CPointListDelegate::kPositionColumn, position);
    m_list->setColumnWidth(CPointListDelegate::kSwatchColumn, swatch);
    // The colour column gets no width of its own; as the last section it stretches over the rest.
    m_list->header()->setStretchLastSection(true);
    const int scrollBar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    m_list->setMinimumWidth(position + swatch + color + scrollBar + 2 * m_list->frameWidth());
}

// ---- Refill ----

void CCPointView::RefillPointList(const CVantelData& data)
{
    // Existing items are reused. Extra rows are deleted from the end, missing ones are appended,
    // and only texts or colours that changed are set again.
    CInternalUpdateAnchor anchor(m_internalUpdate);
    const int count = int(data.m_points.size());
    while (m_list->topLevelItemCount() > count)
        delete m_list->takeTopLevelItem(m_list->topLevelItemCount() - 1);
    for (int i = 0; i < count; ++i) {
        const GradientPoint& point = data.m_points[size_t(i)];
        const QString position = PositionText(point.position);
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (!item) {
            item = new QTreeWidgetItem({position, QString(), ArgbText(point.color)});
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
            // The colour is kept on the swatch column under kColorRole; the delegate reads it
            // there and the refill compares it.
            item->setData(CPointListDelegate::kSwatchColumn, CPointListDelegate::kColorRole, point.color);
            m_list->addTopLevelItem(item);
        } else {
            if (item->text(CPointListDelegate::kPositionColumn) != position)
                item->setText(CPointListDelegate::kPositionColumn, position);
            if (item->data(CPointListDelegate::kSwatchColumn, CPointListDelegate::kColorRole).toUInt() !=
                point.color) {
                item->setData(CPointListDelegate::kSwatchColumn, CPointListDelegate::kColorRole, point.color);
                item->setText(CPointListDelegate::kColorColumn, ArgbText(point.color));
            }
        }
        // Only the focused and selected bits are compared; any other flag bits do not affect the
        // list.
        if (ItemState(i) != (point.flags & (GPF_FOCUSED | GPF_SELECTED)))
            SetItemState(i, point.flags);
    }
}

// Derives the GPF bits of a row from the selection model: the current index gives GPF_FOCUSED and
// a selected row gives GPF_SELECTED.
uint32_t CCPointView::ItemState(int row) const
{
    const QItemSelectionModel* selection = m_list->selectionModel();
    const QModelIndex current = selection->currentIndex();
    uint32_t state = 0;
    if (current.isValid() && current.row() == row)
        state |= GPF_FOCUSED;
    if (selection->isRowSelected(row, QModelIndex()))
        state |= GPF_SELECTED;
    return state;
}

void CCPointView::SetItemState(int row, uint32_t flags)
{
    CInternalUpdateAnchor anchor(m_internalUpdate);
    QItemSelectionModel* selection = m_list->selectionModel();
    const QModelIndex index = m_list->model()->index(row, 0);
    // The current index moves with NoUpdate, so focusing leaves the selection as it is. Focus is
    // cleared only if this row held it.
    const bool focused = (ItemState(row) & GPF_FOCUSED) != 0;
    if ((flags & GPF_FOCUSED) && !focused)
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else if (!(flags & GPF_FOCUSED) && focused)
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    const QItemSelectionModel::SelectionFlags command =
        (flags & GPF_SELECTED) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    // The selection then follows GPF_SELECTED for the whole row.
    selection->select(index, command | QItemSelectionModel::Rows);
}

int CCPointView::SelectedItemCount() const
{
    return int(m_list->selectionModel()->selectedRows().size());
}

// ---- The user's clicks ----

// A plain left press on a row of a larger selection selects that row alone
// at once, as list views do; the view would otherwise keep the selection
// and only start editing the row.
void CCPointView::OnListPress(const QMouseEvent& mouse)
{
    const QModelIndex index = m_list->indexAt(mouse.position().toPoint());
    // Applies only to an unmodified left press on a row that is already selected while more than
    // one row is selected.
    if (mouse.button() == Qt::LeftButton && mouse.modifiers() == Qt::NoModifier && index.isValid() &&
        SelectedItemCount() > 1 && (ItemState(index.row()) & GPF_SELECTED))
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Insert and Delete run the context menu's commands, refused by the same
// rules; true when the key was one of them.
bool CCPointView::OnListKey(const QKeyEvent& key)
{
    // Any modifier other than the keypad's leaves the key unhandled, so Shift+Delete and similar
    // keys pass on.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (key.key() == Qt::Key_Insert)
        OnInsertPoints();
    else if (key.key() == Qt::Key_Delete)
        OnDeletePoints();
    else
        return false;
    return true;
}

void CCPointView::OnListItemChanged()
{
    // Nothing is copied before set-up ends or while the pane is making its own changes.
    if (!m_initialized || m_internalUpdate > 0)
        return;
    const auto data = Current();
    if (!data)
        return;
    // The smaller count guards against the list and the snapshot differing in length during a
    // change.
    const int count = std::min(m_list->topLevelItemCount(), int(data->m_points.size()));
    for (int i = 0; i < count; ++i)
        data->m_points[size_t(i)].flags = ItemState(i);
    UpdateSelectionEditors();
    m_bar->SetData(data);
    m_doc.UpdateAllViews(this, HINT_SELECTION);
}

void CCPointView::OnEndLabelEdit(int row, const QString& text)
{
    // The edited text is clamped to 0 to 100 before the document sets it; "150" gives 100 and "-3"
    // gives 0.
    float position = ReadFloatField(text.toStdString());
    // NaN is not greater than 0 either.
    if (!(position > 0.0f))
        position = 0.0f;
    else if (!(position < 100.0f))
        position = 100.0f;
    m_doc.SetPointPosition(row, position);
}

// ---- Context menu ----

std::unique_ptr<QMenu> CCPointView::CreatePointMenu()
{
    // Owned by the unique_ptr, so the menu is deleted when OnListContextMenu returns.
    auto menu = std::make_unique<QMenu>(this);
    // Each entry's enabled state is read once, when the menu is built.
    const struct {
        const char* text;
        bool enabled;
        void (CCPointView::*command)();
    } items[] = {
        {QT_TR_NOOP("ポイントを挿入"), CanInsertPoints(), &CCPointView::OnInsertPoints},
        {QT_TR_NOOP("ポイントを削除"), CanDeletePoints(), &CCPointView::OnDeletePoints},
        {QT_TR_NOOP("ポイントリストを反転"), CanReversePoints(), &CCPointView::OnReversePoints},
        {QT_TR_NOOP("均等に配置(&E)"), m_doc.CanDistributePoints(), &CCPointView::OnDistributePoints},
    };
    for (const auto& item : items) {
        QAction* action = menu->addAction(tr(item.text));
        action->setEnabled(item.enabled);
        // Each command checks its own rule again before acting.
        connect(action, &QAction::triggered, this, item.command);
    }
    return menu;
}

void CCPointView::OnListContextMenu(const QPoint& pos)
{
    const std::unique_ptr<QMenu> menu = CreatePointMenu();
    // exec blocks until the menu closes; pos is in viewport coordinates.
    menu->exec(m_list->viewport()->mapToGlobal(pos));
}

bool CCPointView::CanInsertPoints() const
{
    // With no points at all, insert is allowed without a selection, so a first point can be added.
    return SelectedItemCount() > 0 || m_list->topLevelItemCount() == 0;
}

bool CCPointView::CanDeletePoints() const
{
    return SelectedItemCount() > 0;
}

bool CCPointView::CanReversePoints() const
{
    return m_list->topLevelItemCount() > 1;
}

void CCPointView::OnInsertPoints()
{
    // The document receives the selected count and the total count of rows.
    if (CanInsertPoints())
        m_doc.InsertPoints(SelectedItemCount(), m_list->topLevelItemCount());
}

void CCPointView::OnDeletePoints()
{
    if (CanDeletePoints())
        m_doc.DeleteSelectedPoints();
}

void CCPointView::OnReversePoints()
{
    if (CanReversePoints())
        m_doc.ReversePoints(m_list->topLevelItemCount());
}

// ---- Gradient bar ----

void CCPointView::ConnectGradBar()
{
    connect(m_bar, &CGradBarCtrl::Select, this, &CCPointView::OnBarSelect);
    connect(m_bar, &CGradBarCtrl::DragBegin, this, &CCPointView::OnBarDragBegin);
    connect(m_bar, &CGradBarCtrl::DragMove, this, &CCPointView::OnBarDragMove);
    connect(m_bar, &CGradBarCtrl::DragEnd, this, &CCPointView::OnBarDragEnd);
    connect(m_bar, &CGradBarCtrl::Add, this, &CCPointView::OnBarAdd);
    connect(m_bar, &CGradBarCtrl::Delete, this, &CCPointView::OnBarDelete);
    connect(m_bar, &CGradBarCtrl::Status, this, &CCPointView::StatusText);
    connect(m_bar, &CGradBarCtrl::MidpointDragBegin, this, &CCPointView::OnBarMidpointDragBegin);
    connect(m_bar, &CGradBarCtrl::MidpointDragMove, this, &CCPointView::OnBarMidpointDragMove);
    connect(m_bar, &CGradBarCtrl::MidpointDragEnd, this, &CCPointView::OnBarMidpointDragEnd);
    connect(m_bar, &CGradBarCtrl::MidpointReset, this, &CCPointView::OnBarMidpointReset);
}

// The point at index alone becomes focused and selected, and every other point is cleared; an
// index outside the list clears all. The anchor stops OnListItemChanged from handling the list's
// own signals meanwhile.
void CCPointView::OnBarSelect(int index)
{
    const auto data = Current();
    if (!data)
        return;
    {
        CInternalUpdateAnchor anchor(m_internalUpdate);
        for (size_t i = 0; i < data->m_points.size(); ++i) {
            const uint32_t flags = int(i) == index ? GPF_FOCUSED | GPF_SELECTED : 0;
            data->m_points[i].flags = flags;
            SetItemState(int(i), flags);
        }
    }
    UpdateSelectionEditors();
    m_bar->SetData(data);
}

// A second begin while dragging is ignored. The points and each point's segment are copied as they
// stand at the start, so each move is measured from the start and moves do not add up.
void CCPointView::OnBarDragBegin()
{
    if (m_barDrag)
        return;
    m_doc.BeginContinuousEdit(this);
    m_barDrag = true;
    m_dragPoints = Current()->m_points;
    m_dragSegments.clear();
    for (size_t i = 0; i < m_dragPoints.size(); ++i)
        m_dragSegments.push_back(Current()->Segment(i));
}

void CCPointView::OnBarDragMove(const GradBarDrag& drag)
{
    const auto data = Current();
    if (!m_barDrag || !data)
        return;
    // Each point keeps its segment; a copy left behind keeps it too.
    data->m_points.clear();
    data->m_segments.clear();
    for (size_t i = 0; i < m_dragPoints.size(); ++i) {
        const GradientPoint& point = m_dragPoints[i];
        // Unselected points go back unchanged. With copy set, each selected point also leaves an
        // unselected copy with flags 0 at its old position.
        if (!(point.flags & GPF_SELECTED))
            data->InsertPoint(data->m_points.size(), point, m_dragSegments[i]);
        else if (drag.copy != 0)
            data->InsertPoint(data->m_points.size(), {point.position, point.color, 0}, m_dragSegments[i]);
    }
    // Selected points are placed at the drag position with their flags. With points at 0, 50 and
    // 100, the one at 50 selected and copied to 70, the sort gives 0, 50 as the copy, 70 selected,
    // and 100.
    for (size_t i = 0; i < m_dragPoints.size(); ++i) {
        const GradientPoint& point = m_dragPoints[i];
        if (point.flags & GPF_SELECTED)
            data->InsertPoint(data->m_points.size(), {drag.position, point.color, point.flags}, m_dragSegments[i]);
    }
    data->SortPointsWithSegments();
    RefillPointList(*data);
    m_bar->SetData(data);
    m_doc.UpdateAllViews(this, HINT_POINTS);
}

// Ends the edit that OnBarDragBegin began; an end without a begin is ignored.
void CCPointView::OnBarDragEnd()
{
    if (!m_barDrag)
        return;
    m_barDrag = false;
    m_doc.EndContinuousEdit(this, HINT_POINTS);
}

// The bar's add and delete requests go straight to the document, which makes them edits.
void CCPointView::OnBarAdd(const GradBarNewPoint& point)
{
    m_doc.AddPoint(point.position, point.color);
}

void CCPointView::OnBarDelete(int index)
{
    m_doc.DeletePoint(index);
}

// Inside AddPoint, before the views are told: the list and the bar show the
// new point at once.
void CCPointView::OnPointAdded()
{
    const auto data = Current();
    // Nothing is refreshed before set-up ends or without a snapshot.
    if (!m_initialized || !data)
        return;
    RefillPointList(*data);
    m_bar->SetData(data);
}

}  // namespace lumora
