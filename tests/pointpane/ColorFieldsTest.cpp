/*
 * Checks the colour pane's editors against point 1 of the starting gradient. The editors are the
 * A, R, G, B, H, S, L, hex and CSS fields, the hue/saturation picker, the lightness strip and the
 * opacity slider. Each test edits through one editor, then checks four things: the point's colour,
 * the other editors and the sample that must follow it, and the number of history entries the edit
 * made. Table tests call Restart and SelectOnly(1) before each case so that colours and counts do
 * not carry over. Gestures cut short by lost activation or by a new document must write nothing
 * more.
 */
#include <string>

#include <QSignalSpy>

#include "PaneFixture.h"

using namespace lumora;

// Point 1 of the starting gradient, 0xFF4EC0BB, selected alone.
class ColorFieldsTest : public PaneFixture {
protected:
    // Alpha 255 with red 78, green 192 and blue 187. On the 0 to 240 scale this is the hue,
    // saturation and lightness (118, 114, 127) used in the comments below. For example, lightness
    // (192 + 78) / 2 = 135 of 255, times 240 / 255, gives 127.
    static constexpr uint32_t kStart = 0xFF4EC0BBu;

    void SetUp() override
    {
        SelectOnly(1);
        // ASSERT stops the test, instead of letting every later check fail, when the starting
        // gradient does not give point 1 this colour.
        ASSERT_EQ(ColorOf(1), kStart);
    }
};

// Hue, saturation and lightness typed start from the point's (118, 114,
// 127): a new hue keeps its largest and smallest levels (192 and 78) and
// picks the channels that take them.
TEST_F(ColorFieldsTest, TypedValuesAreReadClampedAndAppliedWhileTheFieldKeepsTheText)
{
    // The field reads each prefix as it is typed. For "300" into red, red takes 3, then 30, then
    // 300 clamped to 255, which are three different colours, so there are three entries. Leaving
    // the field shows 255. For "-5", only the first keystroke changes the colour.
    const struct {
        Id field;
        const char* typed;
        uint32_t color;
        int entries;  // keystrokes that changed the colour
        const char* afterLeaving;
    } cases[] = {
        {.field = Id::IDC_RED, .typed = "300", .color = 0xFFFFC0BBu, .entries = 3, .afterLeaving = "255"},
        {.field = Id::IDC_GREEN, .typed = "-5", .color = 0xFF4E00BBu, .entries = 1, .afterLeaving = "0"},
        {.field = Id::IDC_BLUE, .typed = "abc", .color = 0xFF4EC000u, .entries = 1, .afterLeaving = "0"},
        // 9, 99, 255 from the third digit on, 0 once the number overflows
        {.field = Id::IDC_RED, .typed = "99999999999", .color = 0xFF00C0BBu, .entries = 4, .afterLeaving = "0"},
        {.field = Id::IDC_RED, .typed = "12xyz", .color = 0xFF0CC0BBu, .entries = 2, .afterLeaving = "12"},
        {.field = Id::IDC_ALPHA, .typed = "128", .color = 0x804EC0BBu, .entries = 3, .afterLeaving = "128"},
        {.field = Id::IDC_ALPHA, .typed = "-1", .color = 0x004EC0BBu, .entries = 1, .afterLeaving = "0"},
        {.field = Id::IDC_LIGHTNESS, .typed = "240", .color = 0xFFFFFFFFu, .entries = 3, .afterLeaving = "240"},
        {.field = Id::IDC_LIGHTNESS, .typed = "0", .color = 0xFF000000u, .entries = 1, .afterLeaving = "0"},
        // Lightness 60: levels 89 and 31 of 240; blue at hue 38 of the way
        // from 31 to 89: 31 + 58 * 38 / 40 = 86; times 255 / 240.
        {.field = Id::IDC_LIGHTNESS, .typed = "60", .color = 0xFF215F5Bu, .entries = 2, .afterLeaving = "60"},
        {.field = Id::IDC_HUE, .typed = "40", .color = 0xFFC0C04Eu, .entries = 2, .afterLeaving = "40"},  // yellow
        // Clamped to 239, just short of red: blue a little above green.
        {.field = Id::IDC_HUE, .typed = "240", .color = 0xFFC04E51u, .entries = 3, .afterLeaving = "239"},
        // Grey: lightness 127 times 255 / 240.
        {.field = Id::IDC_SATURATION, .typed = "0", .color = 0xFF868686u, .entries = 1, .afterLeaving = "0"},
        // Full saturation: levels 240 and 14 of 240; blue at hue 38 of 40
        // from 14 to 240 is 229.
        {.field = Id::IDC_SATURATION, .typed = "999", .color = 0xFF0FFFF3u, .entries = 3, .afterLeaving = "240"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " into field " + std::to_string(int(c.field)));
        // before is taken after the restart and selection, so only this case's keystrokes are
        // counted.
        Restart();
        SelectOnly(1);
        const int before = HistorySize();
        Type(Field(c.field), QString::fromUtf8(c.typed));
        // Until the field loses focus it keeps exactly what was typed, even out-of-range or
        // non-numeric text.
        EXPECT_EQ(Field(c.field)->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(ColorOf(1), c.color);
        EXPECT_EQ(pane->Sample()->Color(), ColorOf(1));
        // Every keystroke that changed the colour made one entry.
        EXPECT_EQ(HistorySize(), before + c.entries);
        // Leaving the field rewrites it with the value actually applied, such as 255 for "300" or
        // 239 for a hue of "240".
        LeaveField();
        EXPECT_EQ(Field(c.field)->text(), QString::fromUtf8(c.afterLeaving));
        // The other editors follow the applied colour.
        const uint32_t color = ColorOf(1);
        // The fields show the ARGB bytes as decimals: alpha from bits 24 to 31, red from 16 to 23,
        // green from 8 to 15, blue from 0 to 7.
        EXPECT_EQ(Field(Id::IDC_ALPHA)->text().toUInt(), color >> 24);
        EXPECT_EQ(Field(Id::IDC_RED)->text().toUInt(), (color >> 16) & 0xFFu);
        EXPECT_EQ(Field(Id::IDC_GREEN)->text().toUInt(), (color >> 8) & 0xFFu);
        EXPECT_EQ(Field(Id::IDC_BLUE)->text().toUInt(), color & 0xFFu);
        // The slider's value is the alpha byte, 0 to 255.
        EXPECT_EQ(pane->OpacitySlider()->value(), int(color >> 24));
    }
}

TEST_F(ColorFieldsTest, HexTextGivesTheColourAndShowsSixOrEightDigits)
{
    // Blanks and '#' before the digits are skipped. Empty or non-hex text gives opaque black. On
    // leaving, the field shows six digits when alpha is FF and eight otherwise, as in "#ABC",
    // which becomes #000ABC, and "#1234567", which becomes #01234567.
    const struct {
        const char* typed;
        uint32_t color;
        const char* afterLeaving;
    } cases[] = {
        {.typed = "FF0000", .color = 0xFFFF0000u, .afterLeaving = "#FF0000"},
        {.typed = "#FF0000", .color = 0xFFFF0000u, .afterLeaving = "#FF0000"},
        {.typed = "  #  ff0000", .color = 0xFFFF0000u, .afterLeaving = "#FF0000"},
        {.typed = "#80FF0000", .color = 0x80FF0000u, .afterLeaving = "#80FF0000"},
        {.typed = "#1234567", .color = 0x01234567u, .afterLeaving = "#01234567"},
        {.typed = "0x123456", .color = 0x00123456u, .afterLeaving = "#00123456"},
        {.typed = "", .color = 0xFF000000u, .afterLeaving = "#000000"},
        {.typed = "nonsense", .color = 0xFF000000u, .afterLeaving = "#000000"},
        {.typed = "#ABC", .color = 0xFF000ABCu, .afterLeaving = "#000ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Restart();
        SelectOnly(1);
        Type(Field(Id::IDC_HEX), QString::fromUtf8(c.typed));
        EXPECT_EQ(ColorOf(1), c.color);
        // As with the number fields, the typed text stays until the field is left.
        EXPECT_EQ(Field(Id::IDC_HEX)->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(Field(Id::IDC_ALPHA)->text().toUInt(), c.color >> 24);
        EXPECT_EQ(pane->OpacitySlider()->value(), int(c.color >> 24));
        // Checking alpha, the slider and blue shows that the whole colour, its alpha included,
        // reached the other editors while the text is still being typed.
        EXPECT_EQ(Field(Id::IDC_BLUE)->text().toUInt(), c.color & 0xFFu);
        LeaveField();
        EXPECT_EQ(Field(Id::IDC_HEX)->text(), QString::fromUtf8(c.afterLeaving));
    }
}

TEST_F(ColorFieldsTest, OtherEditorsRewriteTheHexField)
{
    // Typing 1 in red replaces 78 and gives #01C0BB, still six digits at alpha 255. Alpha 9 then
    // adds the leading pair 09.
    Type(Field(Id::IDC_RED), QStringLiteral("1"));
    EXPECT_EQ(Field(Id::IDC_HEX)->text(), QStringLiteral("#01C0BB"));
    Type(Field(Id::IDC_ALPHA), QStringLiteral("9"));
    EXPECT_EQ(Field(Id::IDC_HEX)->text(), QStringLiteral("#0901C0BB"));
}

TEST_F(ColorFieldsTest, ValueThePointAlreadyHasMakesNoEntry)
{
    // One keystroke each that leaves the value as it is.
    const struct {
        Id field;
        bool atEnd;
        Qt::Key key;
    } cases[] = {
        {.field = Id::IDC_RED, .atEnd = true, .key = Qt::Key_X},        // 78x
        {.field = Id::IDC_ALPHA, .atEnd = false, .key = Qt::Key_0},     // 0255
        {.field = Id::IDC_HEX, .atEnd = true, .key = Qt::Key_Space},    // #4EC0BB followed by a blank
    };
    const int before = HistorySize();
    // Each key goes at the end or the start of the text, so it gives text that reads as the
    // current value. "78x" reads as 78, like "12xyz" above, "0255" reads as 255, and a trailing
    // blank leaves the hex as it was.
    for (const auto& c : cases) {
        CEditX* field = Field(c.field);
        field->setFocus(Qt::OtherFocusReason);
        if (c.atEnd)
            field->end(false);
        else
            field->home(false);
        QTest::keyClick(field, c.key);
    }
    EXPECT_EQ(HistorySize(), before);
    // Reading back the same value must leave both the history and the document's modified state
    // untouched.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ColorOf(1), kStart);
}

TEST_F(ColorFieldsTest, TypedValuesMoveThePickerAndTheStripMarkers)
{
    // Lightness is set on its own first, so the strip marker can be checked before hue and
    // saturation move the picker.
    Type(Field(Id::IDC_LIGHTNESS), QStringLiteral("60"));
    EXPECT_EQ(pane->LightnessStrip()->Light(), 60);
    Type(Field(Id::IDC_HUE), QStringLiteral("80"));
    Type(Field(Id::IDC_SATURATION), QStringLiteral("200"));
    EXPECT_EQ(pane->Picker()->Hue(), 80);
    EXPECT_EQ(pane->Picker()->Sat(), 200);
    // Red, green and blue as the source: the markers show the converted
    // hue and saturation, which the H and S fields show too.
    Type(Field(Id::IDC_HEX), QStringLiteral("#0000FF"));
    // Pure blue is hue 160, two thirds of 240, with saturation 240. Its lightness, (255 + 0) / 2
    // of 255, becomes 120 of 240.
    EXPECT_EQ(pane->Picker()->Hue(), 160);
    EXPECT_EQ(pane->Picker()->Sat(), 240);
    EXPECT_EQ(pane->LightnessStrip()->Light(), 120);
    EXPECT_EQ(Field(Id::IDC_HUE)->text(), QStringLiteral("160"));
}

TEST_F(ColorFieldsTest, PickerDragIsOneEntryAndAPressWithoutChangeStillOne)
{
    CColorPickerCtrl* picker = pane->Picker();
    const int before = HistorySize();
    // Four points in one press, move and release make a single entry, however many colours the
    // drag passed through.
    Drag(picker, {{20, 20}, {60, 40}, {100, 80}, {200, 120}});
    EXPECT_EQ(HistorySize(), before + 1);
    // Magenta, hue 200 and saturation 120 at lightness 127: levels 183
    // and 71 of 240.
    EXPECT_EQ(ColorOf(1), 0xFFC24BC2u);
    EXPECT_EQ(Field(Id::IDC_HUE)->text().toInt(), picker->Hue());
    EXPECT_EQ(Field(Id::IDC_SATURATION)->text().toInt(), picker->Sat());
    const uint32_t dragged = ColorOf(1);
    EXPECT_EQ(pane->Sample()->Color(), dragged);

    // A press and release on the place where the drag ended sets the same colour, yet still makes
    // an entry. That gives two undo steps.
    Drag(picker, {{200, 120}});
    EXPECT_EQ(HistorySize(), before + 2);
    EXPECT_EQ(ColorOf(1), dragged);
    EXPECT_TRUE(doc.CanUndo());
    // One undo per entry: two undos bring back the starting colour.
    doc.OnEditUndo();
    doc.OnEditUndo();
    EXPECT_EQ(ColorOf(1), kStart);
}

TEST_F(ColorFieldsTest, LightnessStripDragSetsTheLightnessAsOneEntry)
{
    CLightnessPickerCtrl* strip = pane->LightnessStrip();
    const int before = HistorySize();
    // Row 1 near the top gives lightness 239, since the strip's row is 240 less the lightness.
    // Three moves still make one entry.
    Drag(strip, {{5, 200}, {5, 120}, {5, 1}});
    EXPECT_EQ(HistorySize(), before + 1);
    EXPECT_EQ(Field(Id::IDC_LIGHTNESS)->text().toInt(), strip->Light());
    EXPECT_EQ(strip->Light(), 239);
    EXPECT_EQ(ColorOf(1), 0xFFFEFEFEu);  // 239 * 255 / 240 in each channel
}

// The picker's column is the hue and its row 240 less the saturation, the
// strip's row 240 less the lightness; the others stay the point's (118,
// 114, 127).
TEST_F(ColorFieldsTest, PressOnThePickerOrTheStripGivesTheColourOfThatPlace)
{
    const struct {
        const char* name;
        bool picker;
        QPoint at;
        uint32_t color;
        const char* hsl;  // the fields afterwards
    } cases[] = {
        // Full saturation at lightness 127: levels 240 and 14 of 240.
        {.name = "pure green", .picker = true, .at = {80, 0}, .color = 0xFF0FFF0Fu, .hsl = "80 240 127"},
        // Half saturation: levels 183 and 71.
        {.name = "greyish blue", .picker = true, .at = {160, 120}, .color = 0xFF4B4BC2u, .hsl = "160 120 127"},
        // Lightness 120: levels 177 and 63; blue 63 + 114 * 38 / 40 = 171.
        {.name = "strip at half", .picker = false, .at = {5, 120}, .color = 0xFF43BCB6u, .hsl = "118 114 120"},
        {.name = "strip at a quarter", .picker = false, .at = {5, 180}, .color = 0xFF215F5Bu, .hsl = "118 114 60"},
    };
    // Each case is a single press and release, so one entry. For example, picker (160, 120) gives
    // hue 160 and saturation 240 - 120 = 120, with lightness staying 127. Strip row 180 gives
    // lightness 60, the same colour as typing 60 into L.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SelectOnly(1);
        const int before = HistorySize();
        // The cast gives the conditional operator a common type, since the picker and the strip
        // are different widget classes.
        QWidget* target = c.picker ? static_cast<QWidget*>(pane->Picker()) : pane->LightnessStrip();
        Drag(target, {c.at});
        EXPECT_EQ(HistorySize(), before + 1);
        EXPECT_EQ(ColorOf(1), c.color);
        EXPECT_EQ(pane->Sample()->Color(), c.color);
        EXPECT_EQ(Field(Id::IDC_HUE)->text() + ' ' + Field(Id::IDC_SATURATION)->text() + ' ' +
                      Field(Id::IDC_LIGHTNESS)->text(),
                  QString::fromUtf8(c.hsl));
    }
}

TEST_F(ColorFieldsTest, SliderThumbDragIsOneEntryAndEachKeyStepItsOwn)
{
    QSlider* slider = pane->OpacitySlider();
    // A press on the handle makes this a thumb drag; a QSlider pressed elsewhere pages instead of
    // dragging.
    const QPoint handle = SliderHandleCentre();
    const int before = HistorySize();
    // The exact alpha depends on the slider's width in pixels, so only a value below 255 is
    // checked.
    Drag(slider, {handle, handle - QPoint(30, 0), handle - QPoint(80, 0), handle - QPoint(120, 0)});
    EXPECT_EQ(HistorySize(), before + 1);
    const int alpha = slider->value();
    EXPECT_LT(alpha, 255);
    // Only the alpha byte changes; the low 24 bits keep the starting red, green and blue.
    EXPECT_EQ(ColorOf(1), (uint32_t(alpha) << 24) | (kStart & 0xFFFFFFu));
    EXPECT_EQ(Field(Id::IDC_ALPHA)->text().toInt(), alpha);

    slider->setFocus();
    // Each arrow key is one step of 1 and its own entry: two keys add two entries and raise alpha
    // by 2.
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(HistorySize(), before + 3);
    EXPECT_EQ(ColorOf(1) >> 24, uint32_t(alpha + 2));
}

TEST_F(ColorFieldsTest, LostActivationDuringASliderDragClosesTheEdit)
{
    QSlider* slider = pane->OpacitySlider();
    const QPoint handle = SliderHandleCentre();
    const int before = HistorySize();
    // A press and a move with no release leave the gesture's edit open, which is why CanUndo is
    // still false.
    SendMouse(slider, QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseMove, handle - QPoint(60, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(doc.CanUndo());  // the gesture's edit is open
    // CancelMode stands in for the lost activation. It must close the open edit as one entry, and
    // undo then becomes available.
    pane->CancelMode();
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_EQ(HistorySize(), before + 1);
    // The rest of that gesture writes nothing.
    const uint32_t color = ColorOf(1);
    // The rest of the same mouse gesture, a move and the release, must change neither the history
    // nor the colour, and the slider must match the colour's alpha.
    SendMouse(slider, QEvent::MouseMove, handle - QPoint(100, 0), Qt::NoButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseButtonRelease, handle - QPoint(100, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(HistorySize(), before + 1);
    EXPECT_EQ(ColorOf(1), color);
    EXPECT_EQ(slider->value(), int(color >> 24));
}

TEST_F(ColorFieldsTest, NewDocumentDuringAPickerDragDropsTheRestOfIt)
{
    CColorPickerCtrl* picker = pane->Picker();
    SendMouse(picker, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(picker, QEvent::MouseMove, {80, 60}, Qt::NoButton, Qt::LeftButton);
    // OnFileNew must succeed. OnInitialUpdate is then called on the pane while the old press is
    // still held.
    ASSERT_TRUE(doc.OnFileNew());
    pane->OnInitialUpdate();
    SendMouse(picker, QEvent::MouseMove, {150, 100}, Qt::NoButton, Qt::LeftButton);
    SendMouse(picker, QEvent::MouseButtonRelease, {150, 100}, Qt::LeftButton, Qt::NoButton);
    // One entry and an unmodified document show that the rest of the old drag wrote nothing. Point
    // 0 white and point 1 at kStart are the new document's starting colours.
    EXPECT_EQ(HistorySize(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ColorOf(0), 0xFFFFFFFFu);
    EXPECT_EQ(ColorOf(1), kStart);
    // The next gesture works as usual.
    Drag(picker, {{20, 20}, {90, 90}});
    EXPECT_EQ(HistorySize(), 2);
}

// The CSS field reads any CSS colour when its editing ends (Enter or
// leaving it), as one entry, and shows the colour in CSS's hex form.
TEST_F(ColorFieldsTest, CssFieldTakesAnyCssColourWhenTheEditingEnds)
{
    EXPECT_EQ(Field(Id::IDC_CSS)->text(), QStringLiteral("#4ec0bb"));
    const struct {
        // "#f008" is the four-digit short form: each digit is doubled into ff, 00, 00, 88, and CSS
        // puts alpha last. It therefore shows as #ff000088, while the hex field puts alpha first.
        // "hsl(... / 0.5)" gives alpha 0x80.
        const char* typed;
        uint32_t color;
        const char* shown;
    } cases[] = {
        {.typed = "rebeccapurple", .color = 0xFF663399u, .shown = "#663399"},
        {.typed = "hsl(120deg 100% 25% / 0.5)", .color = 0x80008000u, .shown = "#00800080"},
        {.typed = "#f008", .color = 0x88FF0000u, .shown = "#ff000088"},
        {.typed = "transparent", .color = 0x00000000u, .shown = "#00000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Restart();
        SelectOnly(1);
        const int before = HistorySize();
        Type(Field(Id::IDC_CSS), QString::fromUtf8(c.typed));
        EXPECT_EQ(ColorOf(1), kStart) << "nothing is read while typing";
        // Return ends the editing: the text is read once and makes one entry.
        QTest::keyClick(Field(Id::IDC_CSS), Qt::Key_Return);
        EXPECT_EQ(ColorOf(1), c.color);
        EXPECT_EQ(HistorySize(), before + 1);
        EXPECT_EQ(Field(Id::IDC_CSS)->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(Field(Id::IDC_ALPHA)->text().toUInt(), c.color >> 24);
        EXPECT_EQ(pane->Sample()->Color(), c.color);
    }
}

TEST_F(ColorFieldsTest, CssFieldRefusesWhatIsNoColourAndSaysWhy)
{
    // The spy records every StatusText emission, so the refusal message can be checked for the
    // text that was refused.
    QSignalSpy status(pane, &CCPointView::StatusText);
    const int before = HistorySize();
    Type(Field(Id::IDC_CSS), QStringLiteral("bleu"));
    QTest::keyClick(Field(Id::IDC_CSS), Qt::Key_Return);
    EXPECT_EQ(ColorOf(1), kStart);
    // The refused text leaves the colour and the history as they were.
    EXPECT_EQ(HistorySize(), before);
    ASSERT_FALSE(status.isEmpty());
    EXPECT_TRUE(status.last().at(0).toString().contains(QStringLiteral("bleu"))) << status.last().at(0).toString().toStdString();
    EXPECT_EQ(Field(Id::IDC_CSS)->text(), QStringLiteral("bleu")) << "kept for mending while the field has focus";
    LeaveField();
    // Once the field is left, it shows the point's colour in CSS form again.
    EXPECT_EQ(Field(Id::IDC_CSS)->text(), QStringLiteral("#4ec0bb"));
}

TEST_F(ColorFieldsTest, OtherEditorsRewriteTheCssField)
{
    Type(Field(Id::IDC_ALPHA), QStringLiteral("9"));
    // In CSS form, alpha 9 goes last as the lower-case pair 09, after the unchanged red, green and
    // blue.
    EXPECT_EQ(Field(Id::IDC_CSS)->text(), QStringLiteral("#4ec0bb09"));
}
