/*
 * Tests how the point pane looks and reacts. It covers which controls show for zero, one or
 * several selected points, the pixel layout and tab order of the form, which view hints refresh
 * which groups of controls, and where undo puts the focus and the text selection back. It also
 * covers how the size fields parse and store typed text, how they follow a canvas resize drag, and
 * how list swatches paint colours over the background pattern. PaneTest adds to PaneFixture the
 * set of controls that only a single selection shows, gathered from the pane's accessors, its
 * colour fields and the form's labels matched by text.
 */
#include <QPainter>
#include <QScrollBar>

#include "PaneFixture.h"
#include "pointpane/CPointListDelegate.h"

using namespace lumora;

class PaneTest : public PaneFixture {
protected:
    // The 21 controls that only one selected point shows.
    std::vector<QWidget*> SingleSelectionControls()
    {
        // Four controls come from accessors, eight from the colour fields and nine labels from the
        // loop below, making 21.
        std::vector<QWidget*> controls = {pane->Picker(), pane->LightnessStrip(), pane->OpacitySlider(),
                                          pane->Sample()};
        for (Id id : {Id::IDC_ALPHA, Id::IDC_RED, Id::IDC_GREEN, Id::IDC_BLUE, Id::IDC_HUE, Id::IDC_SATURATION,
                      Id::IDC_LIGHTNESS, Id::IDC_HEX})
            controls.push_back(Field(id));
        for (const char* text : {"不透明度", "A", "R", "G", "B", "H", "S", "L", "16進"}) {
            // Labels are found by exact text among all the form's QLabel descendants, so a renamed
            // label drops out and the count check fails.
            for (QLabel* label : pane->Form()->findChildren<QLabel*>()) {
                if (label->text() == QString::fromUtf8(text))
                    controls.push_back(label);
            }
        }
        return controls;
    }
};

// Two points whose flags give none, one of either point, or both selected. Only a single selection
// shows the editors; otherwise a label takes the picker's place.
TEST_F(PaneTest, SelectionLabelTakesThePickersPlaceUnlessOnePointIsSelected)
{
    const struct {
        std::vector<uint32_t> flags;
        const char* label;  // null: the editors show
    } cases[] = {
        {.flags = {0, 0}, .label = "(選択されていません)"},
        {.flags = {0, kFocSel}, .label = nullptr},
        {.flags = {kSel, kFocSel}, .label = "(複数選択されています)"},
        {.flags = {kFocSel, 0}, .label = nullptr},
    };
    const std::vector<QWidget*> controls = SingleSelectionControls();
    ASSERT_EQ(controls.size(), 21u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label ? c.label : "one selected");
        // Point 1's colour 0x804EC0BB has alpha 0x80 = 128 and green 0xC0 = 192, which the checks
        // at the end read back.
        SetPoints({{0.0f, 0xFFFFFFFFu, c.flags[0]}, {100.0f, 0x804EC0BBu, c.flags[1]}});
        const bool one = c.label == nullptr;
        for (QWidget* control : controls) {
            EXPECT_EQ(control->isVisible(), one) << control->metaObject()->className();
            EXPECT_EQ(control->isEnabled(), one);
        }
        QLabel* label = pane->SelectionLabel();
        EXPECT_EQ(label->isVisible(), !one);
        EXPECT_EQ(label->isEnabled(), !one);
        // The label takes exactly the picker's rectangle, whether or not it is shown.
        EXPECT_EQ(label->geometry(), pane->Picker()->geometry());
        if (!one) {
            EXPECT_EQ(label->text(), QString::fromUtf8(c.label));
        }
    }
    // The last case selected point 0: its colour is loaded.
    EXPECT_EQ(Field(Id::IDC_HEX)->text(), QStringLiteral("#FFFFFF"));
    // Selecting point 1 loads its colour into every editor: eight hex digits, since alpha is not
    // 255, and both alpha and the slider at 128.
    SelectOnly(1);
    EXPECT_EQ(Field(Id::IDC_HEX)->text(), QStringLiteral("#804EC0BB"));
    EXPECT_EQ(Field(Id::IDC_ALPHA)->text(), QStringLiteral("128"));
    EXPECT_EQ(Field(Id::IDC_GREEN)->text(), QStringLiteral("192"));
    EXPECT_EQ(pane->OpacitySlider()->value(), 128);
    EXPECT_EQ(pane->Sample()->Color(), 0x804EC0BBu);
}

TEST_F(PaneTest, LayoutKeepsThePixelSizesAndTheStripFarEnoughRight)
{
    QWidget* form = pane->Form();
    const auto rectIn = [form](QWidget* w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
    // Fixed pixel sizes: the picker is 240 by 241 and the strip matches its height.
    EXPECT_EQ(pane->Picker()->size(), QSize(240, 241));
    EXPECT_EQ(pane->LightnessStrip()->height(), 241);
    const QRect bar = rectIn(pane->GradBar());
    const QRect strip = rectIn(pane->LightnessStrip());
    const QRect picker = rectIn(pane->Picker());
    // The strip's right edge must reach at least 307 pixels right of the bar's left edge, and the
    // strip must start right of the picker.
    EXPECT_GE(strip.right() + 1, bar.left() + 307);
    EXPECT_GE(strip.left(), picker.right() + 1);
    // Top to bottom: size fields, list, bar, picker, slider, fields.
    EXPECT_LT(rectIn(Field(Id::IDC_WIDTH)).bottom(), rectIn(List()).top());
    EXPECT_LT(rectIn(List()).bottom(), bar.top());
    EXPECT_LT(bar.bottom(), picker.top());
    EXPECT_LT(picker.bottom(), rectIn(pane->OpacitySlider()).top());
    EXPECT_LT(rectIn(pane->OpacitySlider()).bottom(), rectIn(Field(Id::IDC_RED)).top());
    // Every control lies inside the form; a narrower pane scrolls.
    for (QWidget* child : form->findChildren<QWidget*>()) {
        if (child->isVisible()) {
            EXPECT_TRUE(form->rect().contains(rectIn(child))) << child->metaObject()->className();
        }
    }
    EXPECT_GE(pane->sizeHint().width(), form->width());
    // At 150 by 200 the pane is smaller than its form in both directions, so both scroll bars get
    // a range.
    pane->resize(150, 200);
    EXPECT_TRUE(pane->horizontalScrollBar()->maximum() > 0);
    EXPECT_TRUE(pane->verticalScrollBar()->maximum() > 0);
}

TEST_F(PaneTest, TabVisitsTheFieldsInTemplateOrder)
{
    SelectOnly(1);
    const std::vector<QWidget*> order = {Field(Id::IDC_WIDTH),  Field(Id::IDC_HEIGHT), List(),
                                         pane->GradBar(),       pane->Picker(),        pane->LightnessStrip(),
                                         pane->OpacitySlider(), Field(Id::IDC_ALPHA),  Field(Id::IDC_RED),
                                         Field(Id::IDC_GREEN),  Field(Id::IDC_BLUE),   Field(Id::IDC_HUE),
                                         Field(Id::IDC_SATURATION), Field(Id::IDC_LIGHTNESS), Field(Id::IDC_HEX)};
    // Starting at the width field, each Tab must land on the next widget in the list.
    order.front()->setFocus(Qt::OtherFocusReason);
    for (size_t i = 1; i < order.size(); ++i) {
        // On the bar Tab first walks the markers after the selected one.
        for (CGradBarCtrl* bar = pane->GradBar();
             QApplication::focusWidget() == bar && size_t(bar->KeyPoint()) + 1 < Data()->m_points.size();)
            QTest::keyClick(bar, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
    }
}

TEST_F(PaneTest, EachHintRefreshesOnlyItsGroup)
{
    SelectOnly(1);
    // The snapshot changes behind the pane's back; each hint shows its part.
    Data()->m_width = 123;
    Data()->m_points[0].position = 5.0f;
    Data()->m_points[1].color = 0xFF112233u;
    const auto expect = [&](const char* width, const char* row0, const char* red) {
        EXPECT_EQ(Field(Id::IDC_WIDTH)->text(), QString::fromUtf8(width));
        EXPECT_EQ(List()->topLevelItem(0)->text(0), QString::fromUtf8(row0));
        EXPECT_EQ(Field(Id::IDC_RED)->text(), QString::fromUtf8(red));
    };
    // HINT_GEOMETRY refreshes none of the three.
    doc.UpdateAllViews(nullptr, HINT_GEOMETRY);
    expect("400", "0.00", "78");
    // HINT_SIZE refreshes only the width field.
    doc.UpdateAllViews(nullptr, HINT_SIZE);
    expect("123", "0.00", "78");
    // HINT_POINTS reloads the list and the selected point's colour fields: red 0x11 shows as 17.
    doc.UpdateAllViews(nullptr, HINT_POINTS);
    expect("123", "5.00", "17");
    // The colour column shows A,R,G,B in decimal: 0xFF112233 gives 255,17,34,51.
    EXPECT_EQ(List()->topLevelItem(1)->text(2), QStringLiteral("255,17,34,51"));
    Data()->m_height = 77;
    doc.UpdateAllViews(nullptr, HINT_ALL);
    EXPECT_EQ(Field(Id::IDC_HEIGHT)->text(), QStringLiteral("77"));
}

TEST_F(PaneTest, UndoPutsTheFocusAndSelectionBackWhereTheEditBegan)
{
    SelectOnly(1);
    // Typed into the width field: the edit began with the caret after the
    // keystroke.
    Type(Field(Id::IDC_WIDTH), QStringLiteral("5"));
    // One typed character commits at once, so the width is 5 before the field is left.
    EXPECT_EQ(Data()->m_width, 5);
    LeaveField();
    // Undo brings back 400, and also the focus and the caret after the one typed character, even
    // though the focus had moved to the list.
    doc.OnEditUndo();
    EXPECT_EQ(Data()->m_width, 400);
    EXPECT_EQ(Field(Id::IDC_WIDTH)->text(), QStringLiteral("400"));
    EXPECT_EQ(QApplication::focusWidget(), Field(Id::IDC_WIDTH));
    EXPECT_EQ(Field(Id::IDC_WIDTH)->cursorPosition(), 1);

    // A selection in the red field when another edit began comes back whole.
    CEditX* red = Field(Id::IDC_RED);
    red->setFocus(Qt::OtherFocusReason);
    // Selects the first two characters, the 78 of point 1's red value.
    red->setSelection(0, 2);
    // An edit made outside the field still records the focused field and its selection as they
    // were when the edit began.
    doc.ChangeGradientType(Radial);
    LeaveField();
    doc.OnEditUndo();
    EXPECT_EQ(QApplication::focusWidget(), red);
    EXPECT_EQ(red->selectionStart(), 0);
    EXPECT_EQ(red->selectedText(), QStringLiteral("78"));

    // Focus outside the pane: nothing is recorded and nothing moves.
    view->Canvas().setFocus(Qt::OtherFocusReason);
    // With the canvas focused, no pane widget is recorded (m_focusWnd stays null), so undo leaves
    // the focus on the canvas.
    doc.ChangeGradientType(Radial);
    EXPECT_EQ(Data()->m_focusWnd, nullptr);
    doc.OnEditUndo();
    EXPECT_EQ(QApplication::focusWidget(), &view->Canvas());
}

TEST_F(PaneTest, SizeFieldsStoreTheAbsoluteValueOfEveryChange)
{
    const struct {
        const char* typed;
        // A minus sign is dropped, empty text stores 0, trailing letters are ignored, and values
        // beyond the int32 range store 2147483647, including -2147483648, whose absolute value
        // does not fit.
        int32_t stored;
    } cases[] = {
        {.typed = "-300", .stored = 300},
        {.typed = "", .stored = 0},
        {.typed = "12abc", .stored = 12},
        {.typed = "-2147483648", .stored = 2147483647},
        {.typed = "99999999999", .stored = 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(Field(Id::IDC_HEIGHT), QString::fromUtf8(c.typed));
        EXPECT_EQ(Data()->m_height, c.stored);
        // The field keeps the text as typed, also after the focus leaves; only the stored value is
        // normalised.
        EXPECT_EQ(Field(Id::IDC_HEIGHT)->text(), QString::fromUtf8(c.typed));
        LeaveField();
        EXPECT_EQ(Field(Id::IDC_HEIGHT)->text(), QString::fromUtf8(c.typed));
    }
    // No image for a size of 0 or one beyond the renderer's limit.
    EXPECT_EQ(Data()->Render(), nullptr);

    Restart();
    Type(Field(Id::IDC_WIDTH), QStringLiteral("640"));
    // Typing 640 stores 6, then 64, then 640, one step per keystroke above the base entry: 4.
    EXPECT_EQ(HistorySize(), 4);  // 6, 64, 640
    EXPECT_EQ(Data()->m_width, 640);
}

TEST_F(PaneTest, SizeFieldsFollowTheCanvasResizeDrag)
{
    view->OnInitialUpdate();
    CVantelCtrl& canvas = view->Canvas();
    QWidget* client = canvas.viewport();
    // Client points for image coordinates (200, 0) and (0, 0). The hover move that follows comes
    // before the press.
    const int edgeX = int(canvas.Viewport().ImageToClient(200.0f, 0.0f).x);
    const int y = int(canvas.Viewport().ImageToClient(0.0f, 0.0f).y);
    SendMouse(client, QEvent::MouseMove, {edgeX, y}, Qt::NoButton, Qt::NoButton);
    SendMouse(client, QEvent::MouseButtonPress, {edgeX, y}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(client, QEvent::MouseMove, {edgeX + 20, y}, Qt::NoButton, Qt::LeftButton);
    SendMouse(client, QEvent::MouseMove, {edgeX + 50, y}, Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(canvas.CurrentDrag(), DRAG_RESIZE);
    // During the drag the width field shows the live size while the stored width stays 400 until
    // release.
    EXPECT_EQ(Field(Id::IDC_WIDTH)->text(), QString::number(doc.GetLiveSize().width));
    EXPECT_GT(Field(Id::IDC_WIDTH)->text().toInt(), 440);
    EXPECT_EQ(Field(Id::IDC_HEIGHT)->text(), QStringLiteral("400"));
    EXPECT_EQ(Data()->m_width, 400);
    SendMouse(client, QEvent::MouseButtonRelease, {edgeX + 50, y}, Qt::LeftButton, Qt::NoButton);
    // After release the live width reads 0 and the field shows the committed width, which is more
    // than 440.
    EXPECT_EQ(doc.GetLiveSize().width, 0);
    EXPECT_EQ(Field(Id::IDC_WIDTH)->text(), QString::number(Data()->m_width));
    EXPECT_GT(Data()->m_width, 440);
}

TEST_F(PaneTest, BackgroundChangeRepaintsTheSwatches)
{
    // Point 0 is fully transparent, so its swatch shows the pattern's first colour at the
    // top-left; point 1 is opaque.
    SetPoints({{0.0f, 0x00000000u, kFocSel}, {100.0f, 0xFF102030u, 0}});
    // The swatch's top-left pixel inside its frame.
    const auto swatch = [&](int row) {
        const QRect cell = List()->visualRect(List()->model()->index(row, CPointListDelegate::kSwatchColumn));
        const QRect frame = CPointListDelegate::SwatchFrame(cell);
        // Grabs only the inside of the swatch frame, one pixel in from each edge.
        return List()->viewport()->grab(frame.adjusted(1, 1, -1, -1)).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto first = [&] { return PatternColorToArgb(patterns.Current().color1); };
    EXPECT_EQ(swatch(0).pixel(0, 0), first());
    EXPECT_EQ(swatch(1).pixel(0, 0), 0xFF102030u);
    // Picks pattern 2 or 0, whichever is not current, and requires its first colour to differ so a
    // repaint would be visible.
    const int other = patterns.Index() == 0 ? 2 : 0;
    ASSERT_NE(PatternColorToArgb(patterns.Patterns()[size_t(other)]->color1), first());
    patterns.SetIndex(other);
    // Only after OnBackgroundChanged must swatch 0 show the new pattern's first colour.
    pane->OnBackgroundChanged();
    EXPECT_EQ(swatch(0).pixel(0, 0), first());
}

TEST_F(PaneTest, SwatchShowsThePatternUnderTranslucentColoursOnly)
{
    constexpr uint32_t c1 = 0xFFFFFFFFu;
    constexpr uint32_t c2 = 0xFF000000u;
    const struct {
        uint32_t color;
        QPoint at;
        uint32_t expected;
    } cases[] = {
        {.color = 0xFF336699u, .at = {0, 0}, .expected = 0xFF336699u},
        {.color = 0xFF336699u, .at = {7, 2}, .expected = 0xFF336699u},
        // Squares of half the height (5): the first band starts with the
        // second colour one square in, the second band at the left edge.
        {.color = 0x00336699u, .at = {0, 0}, .expected = c1},
        {.color = 0x00336699u, .at = {5, 0}, .expected = c2},
        {.color = 0x00336699u, .at = {0, 5}, .expected = c2},
        {.color = 0x00336699u, .at = {5, 9}, .expected = c1},
        {.color = 0x00336699u, .at = {15, 4}, .expected = c2},
        {.color = 0x80FF0000u, .at = {0, 0}, .expected = 0xFFFF7F7Fu},
        {.color = 0x80FF0000u, .at = {5, 0}, .expected = 0xFF800000u},
    };
    for (const auto& c : cases) {
        // The green fill shows any pixel the swatch leaves unpainted.
        QImage image(18, 11, QImage::Format_RGB32);
        image.fill(Qt::green);
        {
            QPainter painter(&image);
            // The painter ends at the closing brace, before any pixel is read.
            CPointListDelegate::PaintSwatch(painter, QRect(0, 0, 18, 11), c.color, c1, c2);
        }
        const QRgb got = image.pixel(c.at);
        // One unit of tolerance per channel for rounding in the blend: alpha 0x80 red over white
        // gives about 0xFF7F7F, and over black about 0x800000.
        EXPECT_NEAR(qRed(got), qRed(c.expected), 1) << std::hex << c.color << " at " << c.at.x() << "," << c.at.y();
        EXPECT_NEAR(qGreen(got), qGreen(c.expected), 1);
        EXPECT_NEAR(qBlue(got), qBlue(c.expected), 1);
    }
}
