/*
 * Keeps the pane's colour editors in step with each other and with the selected point's colour:
 * the decimal ARGB and HLS fields, the hex and CSS fields, the alpha slider, the picker and the
 * lightness strip. The components live in member integers. Each input handler reads its editor
 * into them, converts between RGB and HLS, rewrites the other editors and then calls ApplyColor.
 * Text written by the pane itself runs under m_internalUpdate, so the change signals it raises are
 * ignored. A picker, strip or slider drag opens one continuous edit at its start and closes it at
 * release; while m_ignoreGesture is set, a gesture's changes are dropped and its end puts the
 * editors back to the colour in force.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include <QSignalBlocker>
#include <QSlider>

#include "CCPointView.h"
#include "CEditX.h"
#include "CInternalUpdateAnchor.h"
#include "FieldTextReaders.h"
#include "colorctrls/CColorPickerCtrl.h"
#include "colorctrls/CLightnessPickerCtrl.h"
#include "colorctrls/CXColorSampleCtrl.h"
#include "document/CVantelDoc.h"
#include "document/Notifications.h"
#include "interchange/CssColorReader.h"
#include "interchange/ImportError.h"
#include "pointpane/CGradBarCtrl.h"
#include "render/ColorConversion.h"

// ApplyColor is the one path from the colour editors to the model. Outside
// a drag each change that differs from the point's colour is one edit;
// inside a picker, strip or slider drag every change lands in the one
// snapshot that the drag's begin pushed.

namespace lumora {

namespace {

// Returns the text from its first non-whitespace character. An empty or all-blank input gives an
// empty view, because substr(npos) would throw out_of_range.
std::string_view SkipLeadingSpace(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

}  // namespace

// A decimal colour field and the component it edits.
struct CCPointView::ValueField {
    // The control id that the lookup matches on.
    int32_t id;
    // The member this field edits, reached through this->*.
    int32_t CCPointView::*component;
    // Upper bound used to clamp the read value; the lower bound is always 0.
    int32_t max;
};

// The table is built once. An id not in it gives nullptr, and ReadValueField and WriteValueField
// dereference the result unchecked, so only the seven ids listed may be passed.
const CCPointView::ValueField* CCPointView::FindValueField(int32_t id)
{
    static const ValueField fields[] = {
        {.id = IDC_ALPHA, .component = &CCPointView::m_alpha, .max = 255},
        {.id = IDC_RED, .component = &CCPointView::m_red, .max = 255},
        {.id = IDC_GREEN, .component = &CCPointView::m_green, .max = 255},
        {.id = IDC_BLUE, .component = &CCPointView::m_blue, .max = 255},
        {.id = IDC_HUE, .component = &CCPointView::m_hue, .max = 239},  // hue stops short of 240
        {.id = IDC_SATURATION, .component = &CCPointView::m_saturation, .max = 240},
        {.id = IDC_LIGHTNESS, .component = &CCPointView::m_lightness, .max = 240},
    };
    const auto found = std::find_if(std::begin(fields), std::end(fields),
                                    [id](const ValueField& field) { return field.id == id; });
    return found == std::end(fields) ? nullptr : found;
}

// The decimal and hex fields apply on every textChanged, so typing takes effect at once. Losing
// focus rewrites the field with the value in force, so a clamped or partial entry then shows what
// was applied.
void CCPointView::ConnectColorEditors()
{
    for (ControlId id : {IDC_ALPHA, IDC_RED, IDC_GREEN, IDC_BLUE, IDC_HUE, IDC_SATURATION, IDC_LIGHTNESS}) {
        CEditX* field = Field(id);
        connect(field, &QLineEdit::textChanged, this, [this, id] { OnValueFieldChanged(id); });
        connect(field, &CEditX::FocusLost, this, [this, id] { WriteValueField(id); });
    }
    connect(Field(IDC_HEX), &QLineEdit::textChanged, this, &CCPointView::OnHexFieldChanged);
    connect(Field(IDC_HEX), &CEditX::FocusLost, this, &CCPointView::WriteHexField);
    // Leaving the field reads it first (editingFinished), then shows the
    // colour in force.
    connect(Field(IDC_CSS), &QLineEdit::editingFinished, this, &CCPointView::OnCssFieldEdited);
    connect(Field(IDC_CSS), &CEditX::FocusLost, this, &CCPointView::WriteCssField);
    connect(m_slider, &QSlider::valueChanged, this, &CCPointView::OnSliderValue);
    // A new press clears any ignore left from an earlier gesture, so this drag is honoured.
    connect(m_slider, &QSlider::sliderPressed, this, [this] { m_ignoreGesture = false; });
    connect(m_slider, &QSlider::sliderReleased, this, &CCPointView::OnSliderReleased);
    connect(m_picker, &CColorPickerCtrl::Notify, this,
            [this](const PickerNotify& notify) { OnPickerNotify(IDC_PICKER, notify); });
    connect(m_strip, &CLightnessPickerCtrl::Notify, this,
            [this](const PickerNotify& notify) { OnPickerNotify(IDC_LIGHTNESS_STRIP, notify); });
}

// ---- Loading and applying ----

void CCPointView::LoadColor()
{
    // Unpacks m_color as 0xAARRGGBB; for example 0x80FF4020 gives alpha 128, red 255, green 64 and
    // blue 32.
    m_alpha = int32_t(m_color >> 24);
    m_red = int32_t((m_color >> 16) & 0xFFu);
    m_green = int32_t((m_color >> 8) & 0xFFu);
    m_blue = int32_t(m_color & 0xFFu);
    // Only refreshes the display; nothing is written to the model here.
    HlsFromRgb();
    WriteAllFields();
    SetPickerChoice();
    SetSliderPosition(m_alpha);
    m_sample->SetColor(m_color);
}

// Writes to the model only when a single point is selected and its colour differs from the edited
// one. Repeating the same colour therefore makes no edit.
void CCPointView::ApplyColor()
{
    m_color = EditedColor();
    m_sample->SetColor(m_color);
    const auto before = Current();
    const int32_t index = before ? before->FindSingleSelected() : -1;
    if (index < 0 || before->m_points[size_t(index)].color == m_color)
        return;
    // Outside a drag this change is wrapped in its own begin and end, making it one edit. Inside a
    // drag, OpenDragEdit has already begun the edit.
    const bool oneStep = !m_dragEdit;
    if (oneStep)
        m_doc.BeginContinuousEdit(this);
    // Fetched again after the begin, so the write lands in the snapshot that is current after it,
    // and the selection is looked up there.
    const auto data = Current();
    const int32_t selected = data->FindSingleSelected();
    if (selected >= 0) {
        data->m_points[size_t(selected)].color = m_color;
        RefillPointList(*data);
    }
    // The bar and the other views are refreshed while the edit is still open.
    m_bar->SetData(data);
    m_doc.UpdateAllViews(this, HINT_POINTS);
    if (oneStep)
        m_doc.EndContinuousEdit(this, HINT_POINTS);
}

// Masks each component to 8 bits; alpha 255, red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
uint32_t CCPointView::EditedColor() const
{
    return uint32_t(m_alpha & 0xFF) << 24 | uint32_t(m_red & 0xFF) << 16 | uint32_t(m_green & 0xFF) << 8 |
           uint32_t(m_blue & 0xFF);
}

// ---- Conversions between the editors ----

void CCPointView::UpdateFromHls()
{
    // HslToRgb takes hue, lightness and saturation in that order, on the fields' 0 to 240 scale.
    const Rgb rgb = HslToRgb(m_hue, m_lightness, m_saturation);
    m_red = rgb.r;
    m_green = rgb.g;
    m_blue = rgb.b;
    // The HLS fields are left alone, so an HLS field being typed in keeps its text until focus
    // leaves it.
    for (int32_t id : {IDC_ALPHA, IDC_RED, IDC_GREEN, IDC_BLUE})
        WriteValueField(id);
    WriteHexField();
    ApplyColor();
}

void CCPointView::UpdateFromRgb()
{
    // The hex field is not rewritten here. The RGB handler writes it afterwards, and the hex
    // handler keeps the text being typed.
    HlsFromRgb();
    WriteHlsFields();
    SetPickerChoice();
    ApplyColor();
}

void CCPointView::HlsFromRgb()
{
    const Hsl hsl = RgbToHsl(m_red, m_green, m_blue);
    m_hue = hsl.h;
    m_saturation = hsl.s;
    m_lightness = hsl.l;
}

void CCPointView::SetPickerChoice()
{
    m_picker->SetChoice(m_hue, m_saturation);
    m_strip->SetHueSat(m_hue, m_saturation);
    m_strip->SetLight(m_lightness);
}

void CCPointView::SetSliderPosition(int alpha)
{
    // Blocking valueChanged stops a position set from code from re-entering OnSliderValue and
    // applying the colour again.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(alpha);
}

// ---- Field texts ----

void CCPointView::WriteAllFields()
{
    for (int32_t id : {IDC_ALPHA, IDC_RED, IDC_GREEN, IDC_BLUE})
        WriteValueField(id);
    WriteHlsFields();
    WriteHexField();
}

void CCPointView::WriteHlsFields()
{
    for (int32_t id : {IDC_HUE, IDC_LIGHTNESS, IDC_SATURATION})
        WriteValueField(id);
}

void CCPointView::WriteHexField()
{
    // For the anchor's scope, OnHexFieldChanged ignores the textChanged that this write raises.
    // Opaque colours are shown as #RRGGBB, others as #AARRGGBB, so alpha 128 with pure red gives
    // #80FF0000.
    CInternalUpdateAnchor anchor(m_internalUpdate);
    const QString text = m_alpha == 255 ? QString::asprintf("#%02X%02X%02X", m_red, m_green, m_blue)
                                        : QString::asprintf("#%02X%02X%02X%02X", m_alpha, m_red, m_green, m_blue);
    Field(IDC_HEX)->SetWindowTextInternal(text);
    WriteCssField();
}

void CCPointView::WriteCssField()
{
    CInternalUpdateAnchor anchor(m_internalUpdate);
    Field(IDC_CSS)->SetWindowTextInternal(QString::fromStdString(CssColorReader::Text(EditedColor())));
}

// Clamps to the field's range, so "300" in the red field gives 255 and "-5" gives 0.
void CCPointView::ReadValueField(int32_t id)
{
    const ValueField* field = FindValueField(id);
    const int32_t value = ReadDialogInt(Field(ControlId(id))->text().toStdString());
    this->*field->component = std::clamp(value, 0, field->max);
}

void CCPointView::WriteValueField(int32_t id)
{
    CInternalUpdateAnchor anchor(m_internalUpdate);
    Field(ControlId(id))->SetWindowTextInternal(QString::number(this->*FindValueField(id)->component));
}

// ---- The user's input ----

void CCPointView::OnValueFieldChanged(int32_t id)
{
    // Ignores text that the pane itself wrote.
    if (m_internalUpdate > 0)
        return;
    ReadValueField(id);
    switch (id) {
    // Alpha does not enter the HLS conversion, so only the slider and hex text follow it.
    case IDC_ALPHA:
        SetSliderPosition(m_alpha);
        WriteHexField();
        ApplyColor();
        break;
    case IDC_RED:
    case IDC_GREEN:
    case IDC_BLUE:
        UpdateFromRgb();
        WriteHexField();
        break;
    // Hue, saturation or lightness: the RGB fields follow and the picker markers move.
    default:
        UpdateFromHls();
        SetPickerChoice();
        break;
    }
}

void CCPointView::OnHexFieldChanged()
{
    if (m_internalUpdate > 0)
        return;
    // Leading whitespace is stripped, then one optional '#' and any whitespace after it.
    const std::string whole = Field(IDC_HEX)->text().toStdString();
    std::string_view text = SkipLeadingSpace(whole);
    if (!text.empty() && text.front() == '#')
        text = SkipLeadingSpace(text.substr(1));
    const HexFieldValue read = ReadHexField(text);
    // More than six hex digits carry alpha in the top byte; otherwise the colour is opaque. With
    // 0xFF8000 read from six digits, alpha is 255, red 255, green 128 and blue 0.
    m_alpha = read.consumed > 6 ? int32_t(read.value >> 24) : 255;
    m_red = int32_t((read.value >> 16) & 0xFFu);
    m_green = int32_t((read.value >> 8) & 0xFFu);
    m_blue = int32_t(read.value & 0xFFu);
    for (int32_t id : {IDC_ALPHA, IDC_RED, IDC_GREEN, IDC_BLUE})
        WriteValueField(id);
    SetSliderPosition(m_alpha);
    UpdateFromRgb();
}

void CCPointView::OnCssFieldEdited()
{
    CEditX* field = Field(IDC_CSS);
    // Only text the user changed since the last read is parsed, so leaving the field unchanged
    // does nothing.
    if (m_internalUpdate > 0 || !field->isModified())
        return;
    field->setModified(false);
    std::vector<std::string> notices;
    try {
        // A parse failure throws ImportError before m_color is assigned. The colour stays as it
        // was, and FocusLost then rewrites the field with it.
        m_color = CssColorReader::Read(field->text().toStdString(), notices);
    } catch (const ImportError& error) {
        emit StatusText(tr("CSS の色として読めません: %1").arg(QString::fromStdString(error.Located())));
        return;
    }
    // Refreshes every editor from the parsed colour, then writes it to the selected point.
    LoadColor();
    ApplyColor();
    QStringList lines;
    for (const std::string& notice : notices)
        lines << QString::fromStdString(notice);
    // Any reader notices are shown on one line; with no notices the status text is empty.
    emit StatusText(lines.join(QStringLiteral("; ")));
}

void CCPointView::OnSliderValue(int value)
{
    // Only a move with the handle held down opens a drag edit. Key presses and clicks on the
    // groove apply as single edits through ApplyColor.
    const bool dragging = m_slider->isSliderDown();
    if (dragging && m_ignoreGesture)
        return;
    if (dragging && !m_dragEdit)
        OpenDragEdit();
    m_alpha = value;
    WriteValueField(IDC_ALPHA);
    WriteHexField();
    ApplyColor();
}

void CCPointView::OnSliderReleased()
{
    // The released gesture was being ignored, so the handle returns to the alpha in force.
    if (m_ignoreGesture) {
        m_ignoreGesture = false;
        SetSliderPosition(m_alpha);
    } else if (m_dragEdit) {
        CloseDragEdit();
    }
}

// The picker sends hue and saturation in value1 and value2, the strip sends lightness in value1.
// PN_BEGIN opens a drag edit only if none is open yet.
void CCPointView::OnPickerNotify(int32_t id, const PickerNotify& notify)
{
    switch (notify.code) {
    case PN_BEGIN:
        m_ignoreGesture = false;
        if (!m_dragEdit)
            OpenDragEdit();
        break;
    case PN_CHANGE:
        if (m_ignoreGesture)
            break;
        if (id == IDC_PICKER) {
            m_hue = notify.value1;
            m_saturation = notify.value2;
            // The strip draws its ramp for the picked hue and saturation.
            m_strip->SetHueSat(m_hue, m_saturation);
        } else {
            m_lightness = notify.value1;
        }
        // The HLS fields show the picked values; UpdateFromHls then rewrites the RGB and hex texts
        // and applies the colour.
        WriteHlsFields();
        UpdateFromHls();
        break;
    case PN_END:
        if (m_ignoreGesture) {
            // The markers go back to the colour in force.
            m_ignoreGesture = false;
            SetPickerChoice();
        } else if (m_dragEdit) {
            CloseDragEdit();
        }
        break;
    default:
        break;
    }
}

// Sets m_dragEdit, so ApplyColor puts every change into this one edit instead of opening its own.
void CCPointView::OpenDragEdit()
{
    m_doc.BeginContinuousEdit(this);
    m_dragEdit = true;
}

// Must pair with OpenDragEdit; it ends the edit that each drag change has written into.
void CCPointView::CloseDragEdit()
{
    m_dragEdit = false;
    m_doc.EndContinuousEdit(this, HINT_POINTS);
}

}  // namespace lumora
