/*
 * Builds the bar of groups above the canvas and passes each choice on. The zoom box and its
 * up-down call the canvas's zoom methods, the pattern box stores its index in the patterns and
 * signals, and the interpolation, spread and falloff boxes call the document, whose changes come
 * back through the view's OnUpdate into the Show methods. Each label and its boxes form one group
 * widget, placed by hand in ArrangeGroups: sizeHint, heightForWidth and resizeEvent all run that
 * same arrangement, with place false to measure and true to move widgets. m_updating is raised
 * around writes made by code, so that the change handlers ignore them.
 */
#include "CVantelViewBar.h"

#include <algorithm>
#include <cstdlib>
#include <locale.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>

#include "CUpDownCtrl.h"
#include "CVantelCtrl.h"
#include "CVantelView.h"
#include "document/CBackgroundPatterns.h"
#include "document/CVantelDoc.h"
#include "document/DocText.h"
#include "model/CVantelData.h"

namespace lumora {

namespace {

// Indices of the zoom box's two fixed items in the order the constructor adds them;
// OnZoomItemChosen compares the activated index with these, so that order must stay.
constexpr int kZoomActual = 0;  // "等倍"
constexpr int kZoomFit = 1;     // "自動"

// Around and between the lines of groups.
constexpr int kMarginX = 6;
constexpr int kMarginY = 3;
constexpr int kLineSpacing = 3;

// Fixed horizontally, so the label takes exactly the width of its text within its group.
QLabel* MakeLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

}  // namespace

CVantelViewBar::CVantelViewBar(CVantelView& view, QWidget* parent)
    : QWidget(parent),
      m_view(view),
      m_zoomCombo(new QComboBox(this)),
      m_zoomSpin(new CUpDownCtrl(this)),
      m_patternCombo(new QComboBox(this)),
      m_interpolationCombo(new QComboBox(this)),
      m_spreadCombo(new QComboBox(this)),
      m_falloffSpin(new QDoubleSpinBox(this))
{
    // Editable so that a percent can be typed; NoInsert keeps typed text out of the item list, and
    // with no completer typed digits are never completed into an item's text.
    m_zoomCombo->setEditable(true);
    m_zoomCombo->setInsertPolicy(QComboBox::NoInsert);
    m_zoomCombo->setCompleter(nullptr);
    m_zoomCombo->addItem(tr("等倍"));
    m_zoomCombo->addItem(tr("自動"));
    m_zoomCombo->setMinimumContentsLength(10);
    // The filter lets a focus loss rewrite the box with the canvas's actual zoom.
    m_zoomCombo->installEventFilter(this);

    // One item per pattern in the patterns' own order, so an item's index is the index SetIndex
    // takes.
    for (const auto& pattern : view.Patterns().Patterns())
        m_patternCombo->addItem(QCoreApplication::translate(kDocTextContext, pattern->name.c_str()));
    m_patternCombo->setCurrentIndex(view.Patterns().Index());

    // Items in the order of Interpolation's values.
    m_interpolationCombo->addItem(tr("標準"));
    m_interpolationCombo->addItem(tr("リニア"));
    m_interpolationCombo->addItem(tr("知覚的 Oklab"));
    m_interpolationCombo->addItem(tr("知覚的 OkLCh"));
    m_interpolationCombo->setToolTip(tr("色の間の補間方法"));
    // The boxes are filled before any signal is connected, so these first writes reach no handler.
    ShowInterpolation();

    // Items in the order of Spread's values.
    m_spreadCombo->addItem(tr("既定"));
    m_spreadCombo->addItem(tr("延長"));
    m_spreadCombo->addItem(tr("繰り返し"));
    m_spreadCombo->addItem(tr("反射"));
    m_spreadCombo->setToolTip(tr("形の外側の塗り方"));
    ShowSpread();

    // The gap is used only when a group follows another on its line; a group that starts a line
    // sits at the margin.
    AddGroup({MakeLabel(tr("表示"), this), m_zoomCombo, m_zoomSpin, MakeLabel(QStringLiteral("%"), this)}, 0);
    AddGroup({MakeLabel(tr("背景模様"), this), m_patternCombo}, 40);
    AddGroup({MakeLabel(tr("補間"), this), m_interpolationCombo}, 16);
    AddGroup({MakeLabel(tr("形の外側"), this), m_spreadCombo}, 16);
    m_falloffSpin->setRange(CVantelData::kMinFalloff, CVantelData::kMaxFalloff);
    m_falloffSpin->setDecimals(1);
    m_falloffSpin->setSingleStep(0.5);
    // Without keyboard tracking, valueChanged fires when an edit ends or an arrow steps, not at
    // each keystroke, so the document gets one SetFalloff per edit.
    m_falloffSpin->setKeyboardTracking(false);
    m_falloffSpin->setToolTip(tr("フリーフォームの減衰: 大きいほど各点の色が広く保たれます (1〜8)"));
    AddGroup({MakeLabel(tr("減衰"), this), m_falloffSpin}, 16);
    // The falloff group was added last, so back() is its group widget, the one ShowFalloff hides
    // and shows.
    m_falloffGroup = m_groups.back().widget;
    ShowFalloff();
    // The boxes do not widen the pane: in a narrow window they take more
    // lines instead of taking room from the point editor pane.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Ignored width lets the layout give any width; with height-for-width, the Fixed height is the
    // one heightForWidth returns for that width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    connect(m_zoomCombo, &QComboBox::editTextChanged, this, &CVantelViewBar::OnZoomTextChanged);
    connect(m_zoomCombo, &QComboBox::activated, this, &CVantelViewBar::OnZoomItemChosen);
    connect(m_zoomSpin, &CUpDownCtrl::Step, this, &CVantelViewBar::OnZoomStep);
    connect(m_patternCombo, &QComboBox::activated, this, &CVantelViewBar::OnPatternChosen);
    connect(m_interpolationCombo, &QComboBox::activated, this, &CVantelViewBar::OnInterpolationChosen);
    connect(m_spreadCombo, &QComboBox::activated, this, &CVantelViewBar::OnSpreadChosen);
    connect(m_falloffSpin, &QDoubleSpinBox::valueChanged, this, &CVantelViewBar::OnFalloffChanged);
}

void CVantelViewBar::AddGroup(std::initializer_list<QWidget*> widgets, int gap)
{
    auto* group = new QWidget(this);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    m_groups.push_back({group, gap});
}

// Example with width 300 and visible groups 120 and 150 wide, the second with gap 40: the first
// goes at x 6 and ends at 126; the second would start at 166 and end at 322, which with the margin
// exceeds 300, so it moves to a new line at y 3 + first height + 3. Hidden groups take no room.
int CVantelViewBar::ArrangeGroups(int width, bool place) const
{
    int x = kMarginX, y = kMarginY, lineHeight = 0;
    for (const Group& group : m_groups) {
        if (group.widget->isHidden())
            continue;
        const QSize size = group.widget->sizeHint();
        // The wrap check is skipped for the first group of a line, so a group wider than width
        // stays alone on its line and overflows instead of wrapping again.
        int left = x == kMarginX ? x : x + group.gap;
        if (x != kMarginX && left + size.width() + kMarginX > width) {
            y += lineHeight + kLineSpacing;
            left = kMarginX;
            lineHeight = 0;
        }
        if (place)
            group.widget->setGeometry(left, y, size.width(), size.height());
        x = left + size.width();
        lineHeight = std::max(lineHeight, size.height());
    }
    return y + lineHeight + kMarginY;
}

QSize CVantelViewBar::sizeHint() const
{
    // While hidden, the bar has no width of its own yet, so its height is that of a single line.
    const int oneLine = ArrangeGroups(QWIDGETSIZE_MAX, false);
    int width = 0;
    for (const Group& group : m_groups)
        width += group.widget->isHidden() ? 0 : group.gap + group.widget->sizeHint().width();
    // The width is every visible group side by side with its gap; the height follows the current
    // width once the bar is shown.
    return QSize(width + 2 * kMarginX, isVisible() ? ArrangeGroups(this->width(), false) : oneLine);
}

bool CVantelViewBar::hasHeightForWidth() const
{
    return true;
}

int CVantelViewBar::heightForWidth(int width) const
{
    return ArrangeGroups(width, false);
}

QSize CVantelViewBar::minimumSizeHint() const
{
    // Zero minimum width lets the window narrow the bar, which then wraps instead of holding the
    // pane wide.
    return QSize(0, sizeHint().height());
}

void CVantelViewBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A height change after the groups wrap differently makes the layout ask heightForWidth again.
    if (ArrangeGroups(width(), true) != height())
        updateGeometry();
}

void CVantelViewBar::ShowInterpolation()
{
    // The enum value is the item index, which depends on the constructor's item order.
    m_interpolationCombo->setCurrentIndex(int(m_view.Document().CheckedInterpolation()));
}

void CVantelViewBar::ShowSpread()
{
    const CVantelDoc& doc = m_view.Document();
    m_spreadCombo->setCurrentIndex(int(doc.CheckedSpread()));
    m_spreadCombo->setEnabled(doc.CanChangeSpread());
    // Items can be disabled only through the combo's standard item model; the disabled Pad item
    // cannot be picked from the list.
    if (auto* items = qobject_cast<QStandardItemModel*>(m_spreadCombo->model()))
        items->item(int(Spread::Pad))->setEnabled(doc.CheckedShape() != GradientShape::Conic);
}

void CVantelViewBar::ShowZoomText(const QString& text)
{
    // A counter rather than a flag, so that nested writes still leave it above zero until the
    // outermost ends.
    ++m_updating;
    m_zoomCombo->setEditText(text);
    --m_updating;
}

double CVantelViewBar::ParseNumber(const QString& text)
{
    // A C locale, created on the first call and kept, so that the decimal point is always a period
    // whatever the user's locale; "150%" gives 150, "abc" gives 0.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray bytes = text.toUtf8();
    return strtod_l(bytes.constData(), nullptr, cLocale);
}

bool CVantelViewBar::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the box, except for its own popup list, replaces half-typed or unusable text with
    // the canvas's actual zoom.
    if (watched == m_zoomCombo && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        m_view.Canvas().UpdateZoomText();
    return QWidget::eventFilter(watched, event);
}

void CVantelViewBar::OnZoomTextChanged(const QString& text)
{
    if (m_updating > 0)
        return;
    // Each keystroke applies at once: typing "125" zooms to 1, 12 and then 125 about the client
    // centre, without rewriting the text being typed; zero or no number leaves the zoom as it was.
    const float zoom = float(ParseNumber(text));
    if (zoom > 0.0f)
        m_view.Canvas().SetZoom(zoom, ZoomAnchor::ClientCentre(), false);
}

void CVantelViewBar::OnZoomItemChosen(int index)
{
    CVantelCtrl& canvas = m_view.Canvas();
    if (index == kZoomActual)
        canvas.SetZoom(100.0f, ZoomAnchor::ClientCentre(), true);
    else if (index == kZoomFit)
        canvas.SetZoom(canvas.FitZoom(), ZoomAnchor::CentredImage(), true);
    else
        return;
    emit ZoomItemChosen();
}

void CVantelViewBar::OnZoomStep(int delta)
{
    m_view.Canvas().ZoomBySteps(delta);
}

void CVantelViewBar::OnPatternChosen(int index)
{
    // An index below 0 means no item.
    if (index < 0)
        return;
    m_view.Patterns().SetIndex(index);
    emit BackgroundChanged();
}

void CVantelViewBar::OnInterpolationChosen(int index)
{
    // Checked before the cast, so an index outside the enum never reaches the document.
    if (index < 0 || index >= kInterpolationCount)
        return;
    // The document tells the views, and the gradient view this bar.
    m_view.Document().ChangeInterpolation(Interpolation(index));
}

void CVantelViewBar::ShowFalloff()
{
    const std::shared_ptr<CVantelData> data = m_view.Document().GetCurrent();
    const bool shown = data && data->DrawnShape() == GradientShape::Freeform;
    if (data) {
        // Written under m_updating, so OnFalloffChanged does not send the shown value back to the
        // document.
        ++m_updating;
        m_falloffSpin->setValue(double(data->DrawnFalloff()));
        --m_updating;
    }
    // Nothing to rearrange when the field is already in the state wanted.
    if (m_falloffGroup->isHidden() != shown)
        return;
    m_falloffGroup->setHidden(!shown);
    // Showing or hiding the group changes where the others wrap, so the groups are placed again
    // and the layout asks for the new height.
    ArrangeGroups(width(), true);
    updateGeometry();
}

void CVantelViewBar::OnFalloffChanged(double value)
{
    if (m_updating > 0)
        return;
    m_view.Document().SetFalloff(float(value));
}

void CVantelViewBar::OnSpreadChosen(int index)
{
    // Same bound check as for interpolation, against the spread count.
    if (index < 0 || index >= int(kSpreadCount))
        return;
    m_view.Document().ChangeSpread(Spread(index));
}

}  // namespace lumora
