#include "CCPointView.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "CEditX.h"
#include "CInternalUpdateAnchor.h"
#include "colorctrls/CColorPickerCtrl.h"
#include "colorctrls/CLightnessPickerCtrl.h"
#include "colorctrls/CXColorSampleCtrl.h"
#include "colorctrls/PressTracking.h"
#include "document/CBackgroundPatterns.h"
#include "document/CVantelDoc.h"
#include "pointpane/CGradBarCtrl.h"

// Layout: Qt layouts at the platform font instead of the dialog template's
// units. Fixed in pixels: the picker 240 x 241, the lightness strip 241 high
// with its right edge at least 307 pixels right of the gradient bar's left
// edge (the bar, the list and the picker row share one column at least 307
// wide). The form keeps the size of its first layout, also while the colour
// editors are hidden; a smaller pane scrolls.
//
// Wheel: a control of the pane takes the wheel only while it or a widget
// around it has the keyboard focus, as on platforms that send the wheel to
// the focus; over any other control the wheel scrolls the pane, so that
// scrolling never edits a point by accident.
//
// Gestures: a document change that reaches the pane during one of its own
// drags (a new or opened document) drops the drag without writing, as the
// canvas does; the rest of that picker, strip or slider gesture is ignored.

namespace lumora {

namespace {

// Smallest distance from the bar's left edge to the strip's right edge.
constexpr int kBarToStripRight = 307;

// The text fields in the order of m_fields.
constexpr CCPointView::ControlId kFieldIds[] = {
    CCPointView::IDC_WIDTH, CCPointView::IDC_HEIGHT,     CCPointView::IDC_ALPHA,     CCPointView::IDC_RED,
    CCPointView::IDC_GREEN, CCPointView::IDC_BLUE,       CCPointView::IDC_HUE,       CCPointView::IDC_SATURATION,
    CCPointView::IDC_LIGHTNESS, CCPointView::IDC_HEX,  CCPointView::IDC_CSS,
};

// Index of a text field in m_fields; the count of fields for another id.
size_t FieldSlot(CCPointView::ControlId id)
{
    return size_t(std::find(std::begin(kFieldIds), std::end(kFieldIds), id) - std::begin(kFieldIds));
}

}  // namespace

CCPointView::CCPointView(CVantelDoc& doc, const CBackgroundPatterns& patterns, QWidget* parent)
    : QScrollArea(parent), m_doc(doc), m_patterns(patterns)
{
    setObjectName(QStringLiteral("pointPane"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    CreateControls();
    m_doc.SetPointAddedHandler([this] { OnPointAdded(); });
    OnInitialUpdate();
}

CCPointView::~CCPointView()
{
    // An open gesture becomes its undo step while the pane is still whole;
    // the controls going away afterwards report nothing more.
    CancelMode();
    if (m_barDrag) {
        m_barDrag = false;
        m_doc.EndContinuousEdit(this, HINT_POINTS);
    }
    if (m_midpointDrag) {
        m_midpointDrag = false;
        m_doc.EndContinuousEdit(this, HINT_POINTS);
    }
    const QObject* controls[] = {m_picker,   m_strip,   m_slider, m_bar, m_list->selectionModel(),
                                 m_curveBox, m_midpointField};
    for (const QObject* control : controls)
        control->disconnect(this);
    for (CEditX* field : m_fields)
        field->disconnect(this);
    for (QWidget* child : m_form->findChildren<QWidget*>())
        child->removeEventFilter(this);
    m_doc.SetPointAddedHandler(nullptr);
}

// ---- Layout ----

void CCPointView::CreateControls()
{
    m_form = new QWidget;
    auto* layout = new QVBoxLayout(m_form);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(CreateSizeRow());
    SetUpPointList();
    layout->addWidget(m_list);
    m_bar = new CGradBarCtrl(m_patterns, m_form);
    m_bar->setMinimumWidth(kBarToStripRight);
    m_bar->setFixedHeight(std::max(32, fontMetrics().height() * 5 / 2));
    layout->addWidget(m_bar);
    layout->addWidget(CreateSegmentRow());
    layout->addWidget(CreatePickerRow());
    layout->addWidget(CreateOpacityRow());
    layout->addWidget(CreateColorRow());
    for (QWidget* control : m_singleSelection) {
        QSizePolicy policy = control->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        control->setSizePolicy(policy);
    }
    // The colour sample is no tab stop; the other self-drawn controls take keys.
    m_sample->setFocusPolicy(Qt::FocusPolicy(m_sample->focusPolicy() & ~Qt::TabFocus));
    SetTabOrder();
    ConnectSegmentEditors();
    // The wheel, the list's keys and its presses pass the pane first.
    for (QWidget* child : m_form->findChildren<QWidget*>())
        child->installEventFilter(this);
    ConnectSizeFields();
    ConnectGradBar();
    ConnectColorEditors();
    setWidget(m_form);
    OnBackgroundChanged();
    m_initialized = true;
}

QWidget* CCPointView::CreateSizeRow()
{
    auto* row = new QWidget(m_form);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CreateLabel(QT_TR_NOOP("画像サイズ")));
    layout->addWidget(CreateField(IDC_WIDTH, 6));
    layout->addWidget(CreateLabel("×"));
    layout->addWidget(CreateField(IDC_HEIGHT, 6));
    layout->addStretch(1);
    return row;
}

QWidget* CCPointView::CreatePickerRow()
{
    auto* row = new QWidget(m_form);
    auto* layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picker = new CColorPickerCtrl(row);
    m_picker->setFixedSize(CColorPickerCtrl::kWidth, CColorPickerCtrl::kHeight);
    // The selection label takes the picker's place while it is hidden.
    m_selectionLabel = new QLabel(row);
    m_selectionLabel->setFixedSize(m_picker->size());
    m_selectionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_strip = new CLightnessPickerCtrl(row);
    m_strip->setFixedSize(fontMetrics().averageCharWidth() * 5, CLightnessPickerCtrl::kHeight);
    layout->addWidget(m_picker, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_selectionLabel, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->setColumnStretch(1, 1);
    layout->addWidget(m_strip, 0, 2, Qt::AlignRight | Qt::AlignTop);
    m_singleSelection = {m_picker, m_strip};
    return row;
}

QWidget* CCPointView::CreateOpacityRow()
{
    auto* row = new QWidget(m_form);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* label = CreateLabel(QT_TR_NOOP("不透明度"));
    m_slider = new QSlider(Qt::Horizontal, row);
    m_slider->setObjectName(QStringLiteral("opacitySlider"));
    m_slider->setRange(0, 255);
    m_slider->setTickPosition(QSlider::NoTicks);
    m_slider->setFocusPolicy(Qt::StrongFocus);
    label->setBuddy(m_slider);
    layout->addWidget(label);
    layout->addWidget(m_slider, 1);
    m_singleSelection.insert(m_singleSelection.end(), {label, m_slider});
    return row;
}

QWidget* CCPointView::CreateColorRow()
{
    auto* row = new QWidget(m_form);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    m_sample = new CXColorSampleCtrl(row);
    m_sample->setMinimumWidth(fontMetrics().averageCharWidth() * 16);
    grid->addWidget(m_sample, 1, 0, 5, 1);
    grid->setColumnStretch(1, 1);
    m_singleSelection.push_back(m_sample);
    // Labels above their fields: A R G B, then H S L and the hex field
    // under R, G and B, then the CSS field under A to B.
    const struct {
        const char* label;
        ControlId id;
        int row;
        int column;
        int span;
    } cells[] = {
        {.label = "A", .id = IDC_ALPHA, .row = 0, .column = 2, .span = 1},
        {.label = "R", .id = IDC_RED, .row = 0, .column = 3, .span = 1},
        {.label = "G", .id = IDC_GREEN, .row = 0, .column = 4, .span = 1},
        {.label = "B", .id = IDC_BLUE, .row = 0, .column = 5, .span = 1},
        {.label = "H", .id = IDC_HUE, .row = 2, .column = 3, .span = 1},
        {.label = "S", .id = IDC_SATURATION, .row = 2, .column = 4, .span = 1},
        {.label = "L", .id = IDC_LIGHTNESS, .row = 2, .column = 5, .span = 1},
        {.label = QT_TR_NOOP("16進"), .id = IDC_HEX, .row = 4, .column = 3, .span = 3},
        {.label = "CSS", .id = IDC_CSS, .row = 6, .column = 2, .span = 4},
    };
    for (const auto& cell : cells) {
        QLabel* label = CreateLabel(cell.label);
        CEditX* field = CreateField(cell.id, cell.span > 1 ? 0 : 4);
        label->setBuddy(field);  // screen readers name the field after its label
        grid->addWidget(label, cell.row, cell.column, 1, cell.span);
        grid->addWidget(field, cell.row + 1, cell.column, 1, cell.span);
        m_singleSelection.insert(m_singleSelection.end(), {label, field});
    }
    return row;
}

CEditX* CCPointView::CreateField(ControlId id, int widthInChars)
{
    auto* field = new CEditX(m_form);
    field->setObjectName(QStringLiteral("field%1").arg(int(id)));
    if (widthInChars > 0) {
        // The field's own size hint is 17 'x' wide plus its frame and margins.
        const QFontMetrics metrics = field->fontMetrics();
        const int chrome = field->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
        field->setFixedWidth(metrics.horizontalAdvance(QString(widthInChars, QLatin1Char('0'))) + chrome);
    }
    m_fields.at(FieldSlot(id)) = field;
    return field;
}

QLabel* CCPointView::CreateLabel(const char* text)
{
    return new QLabel(tr(text), m_form);
}

// Tab order of the template: the size fields, the list, the slider, A R G B,
// H S L, the hex field.
void CCPointView::SetTabOrder()
{
    QWidget* order[] = {Field(IDC_WIDTH), Field(IDC_HEIGHT), m_list,
                        m_bar,            m_picker,          m_strip,
                        m_slider,         Field(IDC_ALPHA),  Field(IDC_RED),
                        Field(IDC_GREEN), Field(IDC_BLUE),   Field(IDC_HUE),
                        Field(IDC_SATURATION), Field(IDC_LIGHTNESS), Field(IDC_HEX)};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Room for a vertical scroll bar too: a window too low for the whole form
// then needs no horizontal one.
QSize CCPointView::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return m_form->sizeHint() + QSize(frame + scrollBar, frame);
}

CEditX* CCPointView::Field(ControlId id) const
{
    const size_t slot = FieldSlot(id);
    return slot < m_fields.size() ? m_fields[slot] : nullptr;
}

// ---- Refresh ----

std::shared_ptr<CVantelData> CCPointView::Current() const
{
    return m_doc.GetCurrent();
}

void CCPointView::OnInitialUpdate()
{
    AbandonGestures();
    OnUpdate(nullptr, HINT_ALL);
}

void CCPointView::OnUpdate(IDocView* /*sender*/, UpdateHint hint)
{
    if (!m_initialized)
        return;
    // The pane is the sender of its own gestures' updates: this one comes
    // from elsewhere.
    AbandonGestures();
    const std::shared_ptr<CVantelData> data = Current();
    if (!data)
        return;
    CInternalUpdateAnchor anchor(m_internalUpdate);
    if (HintHas(hint, HINT_SIZE | HINT_LIVE_SIZE))
        WriteSizeFields(*data);
    if (HintHas(hint, HINT_POINTS)) {
        RefillPointList(*data);
        m_bar->SetData(data);
        UpdateSelectionEditors();
    }
}

void CCPointView::UpdateSelectionEditors()
{
    const int selected = SelectedItemCount();
    if (selected == 1) {
        const auto data = Current();
        const QList<QTreeWidgetItem*> items = m_list->selectedItems();
        const int row = m_list->indexOfTopLevelItem(items.front());
        if (data && row >= 0 && size_t(row) < data->m_points.size()) {
            m_color = data->m_points[size_t(row)].color;
            LoadColor();
        }
    } else {
        m_selectionLabel->setText(tr(selected == 0 ? kNoSelection : kSeveralSelected));
    }
    for (QWidget* control : m_singleSelection) {
        control->setEnabled(selected == 1);
        control->setVisible(selected == 1);
    }
    m_selectionLabel->setEnabled(selected != 1);
    m_selectionLabel->setVisible(selected != 1);
    WriteSegmentEditors();
}

void CCPointView::AbandonGestures()
{
    if (m_barDrag || m_midpointDrag) {
        m_barDrag = false;
        m_midpointDrag = false;
        m_bar->AbandonDrag();
    }
    if (m_dragEdit) {
        m_dragEdit = false;
        m_ignoreGesture = true;
    }
}

// ---- Focus memo ----

void CCPointView::OnStoreFocus()
{
    const auto data = Current();
    QWidget* focus = QApplication::focusWidget();
    if (!data || !focus || !isAncestorOf(focus))
        return;
    data->m_focusWnd = focus;
    if (const auto* edit = qobject_cast<const CEditX*>(focus)) {
        int start = 0;
        int end = 0;
        edit->GetSel(start, end);
        data->m_focusSelStart = start;
        data->m_focusSelEnd = end;
    }
}

void CCPointView::OnRestoreFocus()
{
    const auto data = Current();
    if (!data || !data->m_focusWnd)
        return;
    // The memo is only an identity: find it among the pane's windows.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child != data->m_focusWnd)
            continue;
        child->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<CEditX*>(child)) {
            edit->SetSel(data->m_focusSelStart, data->m_focusSelEnd);
            ensureWidgetVisible(edit);
        }
        return;
    }
}

// ---- Wheel ----

bool CCPointView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && TakesWheelFromPane(watched)) {
        ScrollByWheel(*static_cast<const QWheelEvent*>(event));
        return true;
    }
    if (watched == m_list && event->type() == QEvent::KeyPress && OnListKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress)
        OnListPress(*static_cast<QMouseEvent*>(event));
    return QScrollArea::eventFilter(watched, event);
}

// A wheel event that Qt delivers to the control under the pointer would
// find its way back there if handed on as it is: the pane scrolls by a
// copy of it, made here.
void CCPointView::ScrollByWheel(const QWheelEvent& wheel)
{
    QWheelEvent copy(wheel.position(), wheel.globalPosition(), wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(),
                     wheel.modifiers(), wheel.phase(), wheel.inverted(), wheel.source(), wheel.pointingDevice());
    wheelEvent(&copy);
}

// Whether watched is a control of the form (the pane's own scroll bars
// pass this filter too) whose wheel goes to the pane: neither it nor a
// widget around it has the keyboard focus. The list's viewport and scroll
// bars belong to the focused list.
bool CCPointView::TakesWheelFromPane(const QObject* watched) const
{
    if (!watched->isWidgetType() || !m_form->isAncestorOf(static_cast<const QWidget*>(watched)))
        return false;
    const QWidget* focus = QApplication::focusWidget();
    return !focus || !(focus == watched || focus->isAncestorOf(static_cast<const QWidget*>(watched)));
}

// ---- Background pattern and lost mouse ----

void CCPointView::OnBackgroundChanged()
{
    const BackgroundPattern& pattern = m_patterns.Current();
    m_list->viewport()->update();
    m_sample->SetBackground(PatternColorToArgb(pattern.color1), PatternColorToArgb(pattern.color2));
    m_bar->update();
}

bool CCPointView::event(QEvent* event)
{
    if (LosesWindow(*event))
        CancelMode();
    return QScrollArea::event(event);
}

void CCPointView::CancelMode()
{
    if (!m_dragEdit)
        return;
    CloseDragEdit();
    m_ignoreGesture = true;
}

}  // namespace lumora
