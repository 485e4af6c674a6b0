/*
 * Edits the shape of the segment that starts at the single selected point: its midpoint, shown in
 * percent, and its curve. EditedSegment chooses the segment or -1, and WriteSegmentEditors shows
 * it or empties and disables both editors. Changes to the field and the combo box go through
 * SetSegmentShape. A midpoint drag on the bar writes straight into the snapshot inside one
 * continuous edit, and a midpoint reset is one edit through SetSegmentShape.
 */
#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QTreeWidget>
#include <QHBoxLayout>
#include <QLabel>

#include "CCPointView.h"
#include "CEditX.h"
#include "CGradBarCtrl.h"
#include "CInternalUpdateAnchor.h"
#include "FieldTextReaders.h"
#include "document/CVantelDoc.h"
#include "model/GradientShape.h"

// The selected point's segment: its midpoint in percent of the segment and
// its curve. Every change of the field's text is one edit with the pane as
// sender, as with the size fields; a midpoint drag on the bar is one edit
// from press to release.

namespace lumora {

namespace {

// Turns a midpoint fraction into percent with one decimal, so 0.5 gives "50.0".
QString MidpointPercent(float midpoint)
{
    return QString::number(double(midpoint) * 100.0, 'f', 1);
}

}  // namespace

QWidget* CCPointView::CreateSegmentRow()
{
    auto* row = new QWidget(m_form);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* midpointLabel = CreateLabel(QT_TR_NOOP("中間点(&M)"));
    layout->addWidget(midpointLabel);
    m_midpointField = new CEditX(row);
    m_midpointField->setObjectName(QStringLiteral("midpointField"));
    // QLineEdit's size hint is 17 'x' widths plus frame and margins; taking those widths off
    // leaves room for "000.00" inside the frame.
    m_midpointField->setFixedWidth(m_midpointField->fontMetrics().horizontalAdvance(QStringLiteral("000.00")) +
                                   m_midpointField->sizeHint().width() -
                                   17 * m_midpointField->fontMetrics().horizontalAdvance(QLatin1Char('x')));
    midpointLabel->setBuddy(m_midpointField);
    layout->addWidget(m_midpointField);
    layout->addWidget(CreateLabel("%"));
    layout->addSpacing(fontMetrics().averageCharWidth() * 2);
    auto* curveLabel = CreateLabel(QT_TR_NOOP("カーブ(&C)"));
    layout->addWidget(curveLabel);
    m_curveBox = new QComboBox(row);
    m_curveBox->setObjectName(QStringLiteral("curveBox"));
    // In the order of SegmentCurve.
    const char* const curveNames[kSegmentCurveCount] = {
        QT_TR_NOOP("直線"),         QT_TR_NOOP("曲線"),       QT_TR_NOOP("なめらか"),
        QT_TR_NOOP("イーズアウト"), QT_TR_NOOP("イーズイン"), QT_TR_NOOP("ステップ"),
    };
    for (const char* name : curveNames)
        m_curveBox->addItem(tr(name));
    curveLabel->setBuddy(m_curveBox);
    layout->addWidget(m_curveBox);
    layout->addStretch(1);
    return row;
}

void CCPointView::ConnectSegmentEditors()
{
    // At the end of the pane's tab order, which stays as it was before them;
    // the CSS field after them.
    QWidget::setTabOrder(Field(IDC_HEX), m_midpointField);
    QWidget::setTabOrder(m_midpointField, m_curveBox);
    QWidget::setTabOrder(m_curveBox, Field(IDC_CSS));
    connect(m_midpointField, &QLineEdit::textChanged, this, &CCPointView::OnMidpointFieldChanged);
    // Leaving the field shows the shape in force again.
    connect(m_midpointField, &CEditX::FocusLost, this, &CCPointView::WriteSegmentEditors);
    // activated fires only on the user's choice, not on setCurrentIndex from code.
    connect(m_curveBox, &QComboBox::activated, this, &CCPointView::OnCurveChosen);
}

// The segment shares its index with the point it starts at. With points at 0, 50 and 100 and the
// one at 100 selected, it is last in sorted order, has no segment after it and gives -1.
int32_t CCPointView::EditedSegment() const
{
    const auto data = Current();
    // The freeform shape draws no segments.
    const bool segments = data && data->DrawnShape() != GradientShape::Freeform;
    const int32_t index = segments ? data->FindSingleSelected() : -1;
    if (index < 0)
        return -1;
    const std::vector<size_t> order = data->SortedOrder();
    return order.back() == size_t(index) ? -1 : index;
}

void CCPointView::WriteSegmentEditors()
{
    // The segment row is built later than the first calls that reach this.
    if (!m_midpointField)
        return;  // not made yet
    CInternalUpdateAnchor anchor(m_internalUpdate);
    const int32_t index = EditedSegment();
    m_midpointField->setEnabled(index >= 0);
    m_curveBox->setEnabled(index >= 0);
    if (index < 0) {
        m_midpointField->SetWindowTextInternal(QString());
        // Index -1 leaves the combo box blank.
        m_curveBox->setCurrentIndex(-1);
        return;
    }
    const SegmentShape shape = Current()->Segment(size_t(index));
    m_midpointField->SetWindowTextInternal(MidpointPercent(shape.midpoint));
    m_curveBox->setCurrentIndex(int(shape.curve));
}

void CCPointView::OnMidpointFieldChanged()
{
    const int32_t index = EditedSegment();
    if (m_internalUpdate > 0 || index < 0)
        return;
    const float percent = ReadFloatField(m_midpointField->text().toStdString());
    SegmentShape shape = Current()->Segment(size_t(index));
    // Unreadable text gives the default midpoint. Otherwise percent becomes a fraction clamped to
    // the allowed range, so "25" gives 0.25 if that lies within it.
    shape.midpoint = std::isnan(percent) ? SegmentShape::kDefaultMidpoint
                                         : std::clamp(percent / 100.0f, SegmentShape::kMinMidpoint,
                                                      SegmentShape::kMaxMidpoint);
    m_doc.SetSegmentShape(this, index, shape);
    m_bar->SetData(Current());
}

void CCPointView::OnCurveChosen(int curve)
{
    const int32_t index = EditedSegment();
    // Only the curves listed in the combo box are accepted.
    if (m_internalUpdate > 0 || index < 0 || curve < 0 || curve >= kSegmentCurveCount)
        return;
    SegmentShape shape = Current()->Segment(size_t(index));
    shape.curve = SegmentCurve(curve);
    m_doc.SetSegmentShape(this, index, shape);
    m_bar->SetData(Current());
}

// A begin while a midpoint drag is already open is ignored.
void CCPointView::OnBarMidpointDragBegin(int /*index*/)
{
    if (m_midpointDrag)
        return;
    m_doc.BeginContinuousEdit(this);
    m_midpointDrag = true;
}

void CCPointView::OnBarMidpointDragMove(int index, float midpoint)
{
    const auto data = Current();
    // The index is checked against the point count before use.
    if (!m_midpointDrag || !data || index < 0 || size_t(index) >= data->m_points.size())
        return;
    SegmentShape shape = data->Segment(size_t(index));
    shape.midpoint = midpoint;
    // Written straight into the open edit's snapshot; the editors then show the dragged value.
    data->SetSegment(size_t(index), shape);
    m_bar->SetData(data);
    WriteSegmentEditors();
    m_doc.UpdateAllViews(this, HINT_POINTS);
}

void CCPointView::OnBarMidpointDragEnd()
{
    if (!m_midpointDrag)
        return;
    m_midpointDrag = false;
    // Ends the edit that OnBarMidpointDragBegin began; an end without a begin is ignored.
    m_doc.EndContinuousEdit(this, HINT_POINTS);
}

void CCPointView::OnBarMidpointReset(int index)
{
    const auto data = Current();
    if (!data || index < 0 || size_t(index) >= data->m_points.size())
        return;
    SegmentShape shape = data->Segment(size_t(index));
    shape.midpoint = SegmentShape::kDefaultMidpoint;
    // The reset is one edit of its own, outside any drag.
    m_doc.SetSegmentShape(this, index, shape);
    m_bar->SetData(Current());
    WriteSegmentEditors();
}

void CCPointView::OnDistributePoints()
{
    // The rule is checked again here, since the menu's enabled state was read when it was built.
    if (m_doc.CanDistributePoints())
        m_doc.DistributePoints();
}

}  // namespace lumora
