/*
 * Checks what Qt's accessibility layer reports for the colour pane's controls. The self-drawn
 * controls have fixed Japanese names and a non-empty description. The slider and the colour fields
 * are named after their labels. The descriptions of the sample and the gradient bar follow the
 * selection and the edited colour. Each test reads the text through Told, using the pane and view
 * from PaneFixture.
 */
#include <QAccessible>

#include "PaneFixture.h"

using namespace lumora;

namespace {

// What a screen reader is told about widget.
QString Told(QWidget* widget, QAccessible::Text kind)
{
    // queryAccessibleInterface may return null when no interface exists for the widget. Told then
    // returns an empty string, so a missing interface fails the comparison instead of crashing the
    // test.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(kind) : QString();
}

}  // namespace

class AccessibleTextTest : public PaneFixture {};

TEST_F(AccessibleTextTest, SelfDrawnControlsHaveJapaneseNamesAndDescriptions)
{
    // Every case runs with point 1 as the only selection.
    SelectOnly(1);
    const struct {
        const char* name;
        QWidget* control;
    } cases[] = {
        {.name = "色相と彩度", .control = pane->Picker()},
        {.name = "明度", .control = pane->LightnessStrip()},
        {.name = "グラデーションバー", .control = pane->GradBar()},
        {.name = "色見本", .control = pane->Sample()},
        {.name = "キャンバス", .control = &view->Canvas()},
    };
    // SCOPED_TRACE labels any failure with the expected name, since the controls themselves are
    // only pointers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Told(c.control, QAccessible::Name), QString::fromUtf8(c.name));
        // The test checks only that a description exists; its wording is not fixed here.
        EXPECT_FALSE(Told(c.control, QAccessible::Description).isEmpty());
    }
}

// The slider and the colour fields are named after the labels beside them.
TEST_F(AccessibleTextTest, LabelledControlsAreNamedAfterTheirLabels)
{
    SelectOnly(1);
    const struct {
        const char* name;
        QWidget* control;
    } cases[] = {
        {.name = "不透明度", .control = pane->OpacitySlider()}, {.name = "A", .control = Field(Id::IDC_ALPHA)},
        {.name = "R", .control = Field(Id::IDC_RED)},          {.name = "G", .control = Field(Id::IDC_GREEN)},
        {.name = "B", .control = Field(Id::IDC_BLUE)},         {.name = "H", .control = Field(Id::IDC_HUE)},
        {.name = "S", .control = Field(Id::IDC_SATURATION)},   {.name = "L", .control = Field(Id::IDC_LIGHTNESS)},
        {.name = "16進", .control = Field(Id::IDC_HEX)},
    };
    // Each case is matched exactly against the label text, one Latin letter for the channel
    // fields.
    for (const auto& c : cases)
        EXPECT_EQ(Told(c.control, QAccessible::Name), QString::fromUtf8(c.name)) << c.name;
}

// The sample tells the colour being edited, the bar the selected point, as
// the selection and the colour change.
TEST_F(AccessibleTextTest, SampleAndBarDescribeTheCurrentColourAndSelectedPoint)
{
    // Point 1 is focused and selected, at 37.5 % with colour 0xFFFFE0DD. The descriptions list
    // alpha, red, green and blue as decimals, so FF,FF,E0,DD reads 255,255,224,221.
    SetPoints({{0.0f, 0xFF000000u, 0}, {37.5f, 0xFFFFE0DDu, GPF_FOCUSED | GPF_SELECTED}, {100.0f, 0x80FFFFFFu, 0}});
    const QString sample = Told(pane->Sample(), QAccessible::Description);
    const QString bar = Told(pane->GradBar(), QAccessible::Description);
    EXPECT_TRUE(sample.contains(QStringLiteral("255,255,224,221"))) << sample.toStdString();
    // The position appears with two decimals, so 37.5 is written 37.50.
    EXPECT_TRUE(bar.contains(QStringLiteral("37.50"))) << bar.toStdString();
    EXPECT_TRUE(bar.contains(QStringLiteral("255,255,224,221"))) << bar.toStdString();

    // Typing alpha 128 must reach both descriptions. The first channel changes from 255 to 128 and
    // the rest stay.
    Type(Field(Id::IDC_ALPHA), QStringLiteral("128"));
    EXPECT_TRUE(Told(pane->Sample(), QAccessible::Description).contains(QStringLiteral("128,255,224,221")));
    EXPECT_TRUE(Told(pane->GradBar(), QAccessible::Description).contains(QStringLiteral("128,255,224,221")));

    // No point or several: the bar says so and names no colour.
    const struct {
        const char* name;
        // One flag per point, in order, for the three points set above. "none" clears every flag,
        // and "two" selects points 0 and 2.
        std::vector<uint32_t> flags;
        const char* says;
    } cases[] = {
        {.name = "none", .flags = {0, 0, 0}, .says = "選択されていません"},
        {.name = "two", .flags = {GPF_SELECTED, 0, GPF_SELECTED}, .says = "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies the current points so that only the flags change; positions and colours stay as
        // set above.
        auto points = Data()->m_points;
        // c.flags has three entries, so this loop relies on the gradient still having exactly
        // three points.
        for (size_t i = 0; i < points.size(); ++i)
            points[i].flags = c.flags[i];
        SetPoints(points);
        const QString told = Told(pane->GradBar(), QAccessible::Description);
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.says))) << told.toStdString();
        // Without a single selected point, the description must not contain the "ARGB" text used
        // when a colour is given.
        EXPECT_FALSE(told.contains(QStringLiteral("ARGB"))) << told.toStdString();
    }
}
