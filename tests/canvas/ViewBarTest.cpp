/*
 * Tests the zoom and pattern controls on the view bar. Each test starts from a reset view with
 * keyboard focus in the zoom combo's line edit. Typed text zooms on each keystroke about the
 * client centre, and leaving the box rewrites it as `%f` of the zoom. Items choose 100 % or the
 * fit zoom, the up/down control steps by 5 %, and the pattern combo stores the choice, signals and
 * repaints.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "CanvasFixture.h"
#include "canvas/CUpDownCtrl.h"

using namespace lumora;

class ViewBarTest : public CanvasFixture {
protected:
    // Activating the host and processing events makes the combo's focus real, so later focus
    // changes produce focus-out events.
    ViewBarTest()
    {
        view->OnInitialUpdate();
        host.activateWindow();
        Combo()->setFocus();
        QApplication::processEvents();
    }
    QComboBox* Combo() { return Bar().ZoomCombo(); }
    void Type(const char* keys) { QTest::keyClicks(Combo()->lineEdit(), keys); }
    // Select-all plus Backspace leaves an empty box. Empty text is ignored, so the zoom stays as
    // it was.
    void ClearBox()
    {
        Combo()->lineEdit()->selectAll();
        QTest::keyClick(Combo()->lineEdit(), Qt::Key_Backspace);
    }
};

TEST_F(ViewBarTest, StartsAt100PercentWithTheItemsAndTheMediumPattern)
{
    ASSERT_EQ(Combo()->count(), 2);
    EXPECT_EQ(Combo()->itemText(0), "等倍");
    EXPECT_EQ(Combo()->itemText(1), "自動");
    // Until something else is typed, the box shows the zoom in `%f` form.
    EXPECT_EQ(Combo()->currentText(), "100.000000");
    QComboBox* patternsBox = Bar().PatternCombo();
    ASSERT_EQ(patternsBox->count(), 6);
    EXPECT_EQ(patternsBox->itemText(0), "明");
    EXPECT_EQ(patternsBox->currentText(), "中");
}

TEST_F(ViewBarTest, TypingZoomsAtEachKeystrokeAndFocusLossWritesTheNumberBack)
{
    // Large enough that no zoom below runs into the ends of the scroll area.
    SetUpData([](CVantelData& d) { d.m_width = d.m_height = 40000; });
    // The cleared box does not change the zoom, so each keystroke below builds on the digits typed
    // so far.
    ClearBox();
    const std::pair<char, float> steps[] = {{'2', 2.0f}, {'5', 25.0f}, {'0', 250.0f}};
    for (const auto& [key, zoom] : steps) {
        const PointF centre = Canvas().Viewport().ClientToImage(400, 300);
        QTest::keyClick(Combo()->lineEdit(), key);
        EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), zoom);
        // Zoomed about the client centre, up to the whole scroll pixel.
        EXPECT_NEAR(Canvas().Viewport().ClientToImage(400, 300).x, centre.x, 100.0f / zoom);
        EXPECT_NEAR(Canvas().Viewport().ClientToImage(400, 300).y, centre.y, 100.0f / zoom);
    }
    // While typing, the text stays as typed. Only losing focus replaces it with `%f` of the zoom.
    EXPECT_EQ(Combo()->currentText(), "250");
    Canvas().setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(Combo()->currentText(), "250.000000");
}

TEST_F(ViewBarTest, TypedValuesHaveNoPresetLimitsAndAllowBlanksAndTrailingText)
{
    struct Case {
        const char* text;
        float zoom;
    };
    // Values well outside the step range are accepted, and leading blanks, a trailing `%` and
    // exponent notation all parse.
    for (const Case& c : {Case{.text = "5000", .zoom = 5000.0f}, Case{.text = "2.5", .zoom = 2.5f},
                          Case{.text = "  70", .zoom = 70.0f}, Case{.text = "12%", .zoom = 12.0f},
                          Case{.text = "1e2", .zoom = 100.0f}}) {
        ClearBox();
        Type(c.text);
        EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), c.zoom) << c.text;
        EXPECT_EQ(Combo()->currentText(), c.text);
    }
}

TEST_F(ViewBarTest, TextThatIsNotAPositiveNumberIsIgnoredUntilFocusLeaves)
{
    Canvas().SetZoom(150.0f, ZoomAnchor::ClientCentre(), true);
    // Non-numbers, zero, negatives, the empty string and a lone point leave the zoom at 150.
    for (const char* text : {"abc", "0", "-5", "", "."}) {
        ClearBox();
        Type(text);
        EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), 150.0f) << text;
    }
    Canvas().setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(Combo()->currentText(), "150.000000");
}

TEST_F(ViewBarTest, ChoosingAnItemSetsTheZoomAndTheNumberReplacesTheItemTextLater)
{
    SetClientSize(300, 250);
    Canvas().SetZoom(300.0f, ZoomAnchor::At(10, 10), true);
    Combo()->setCurrentIndex(1);
    emit Combo()->activated(1);
    // Item 1 fits: the client height minus a 10-pixel margin over the 400-pixel image gives 60 %.
    // The image is also centred.
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), (240.0f) * 100.0f / 400.0f);  // fit: (250 - 10) / 400
    EXPECT_EQ(Canvas().Viewport().ScrollX(), (Canvas().Viewport().AreaWidth() - 300) / 2);
    EXPECT_EQ(Canvas().Viewport().ScrollY(), (Canvas().Viewport().AreaHeight() - 250) / 2);
    Combo()->setEditText("自動");  // what the combo box shows until it has finished
    QApplication::processEvents();
    // Once events run, the item text is replaced by the number.
    EXPECT_EQ(Combo()->currentText(), "60.000000");

    Combo()->setCurrentIndex(0);
    // Item 0 returns to 100 %.
    emit Combo()->activated(0);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), 100.0f);
    EXPECT_EQ(Combo()->currentText(), "100.000000");
}

TEST_F(ViewBarTest, FitInALargePaneIs100PercentCentred)
{
    SetClientSize(1000, 900);
    // The fit zoom is capped at 100 %, even though the image would fit larger.
    emit Combo()->activated(1);
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), 100.0f);
    EXPECT_EQ(Canvas().Viewport().ScrollX(), (Canvas().Viewport().AreaWidth() - 1000) / 2);
}

TEST_F(ViewBarTest, UpDownStepsTheZoomByFivePercent)
{
    CUpDownCtrl* spin = Bar().ZoomSpin();
    // Ten steps of 5 % give 100 x 1.05^10 ≈ 162.89.
    for (int i = 0; i < 10; ++i)
        spin->UpButton()->click();
    EXPECT_NEAR(Canvas().Viewport().Zoom(), 162.89, 0.005);
    spin->DownButton()->click();
    EXPECT_NEAR(Canvas().Viewport().Zoom(), 162.89 / 1.05, 0.005);
    EXPECT_EQ(Combo()->currentText(), QString::asprintf("%f", double(Canvas().Viewport().Zoom())));
}

TEST_F(ViewBarTest, ChoosingAPatternStoresItSignalsOnceAndRepaintsTheCanvas)
{
    // Counts the paints of the canvas's client area.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            // Returning false lets each paint event continue to the client.
            return false;
        }
    } counter;
    // Draining pending events first keeps earlier paints out of the count.
    QApplication::processEvents();
    Client()->installEventFilter(&counter);
    QSignalSpy changed(&Bar(), &CVantelViewBar::BackgroundChanged);
    Bar().PatternCombo()->setCurrentIndex(2);
    // Setting the index and then emitting `activated` imitates a user's choice. `setCurrentIndex`
    // alone does not emit `activated`.
    emit Bar().PatternCombo()->activated(2);
    EXPECT_EQ(patterns.Index(), 2);
    EXPECT_EQ(changed.count(), 1);
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
}

TEST_F(ViewBarTest, ChoosingDarkRepaintsTheBackgroundInDarkCells)
{
    SetUpData([](CVantelData& d) { d.m_width = 20; });  // leave the corners free
    Bar().PatternCombo()->setCurrentIndex(2);
    emit Bar().PatternCombo()->activated(2);
    const QImage shot = Grab();
    const BackgroundPattern& dark = *patterns.Patterns()[2];
    // The image is only 20 pixels wide, so these cells show the background. (16, 0) and (15, 31)
    // are in cells whose column-plus-row is odd, so they are color2.
    EXPECT_EQ(shot.pixel(0, 0), PatternColorToArgb(dark.color1));
    EXPECT_EQ(shot.pixel(16, 0), PatternColorToArgb(dark.color2));
    EXPECT_EQ(shot.pixel(16, 16), PatternColorToArgb(dark.color1));
    EXPECT_EQ(shot.pixel(15, 31), PatternColorToArgb(dark.color2));
}
