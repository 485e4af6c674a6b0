/*
 * Tests how the canvas lays out its scroll area and scroll bars. The area is five times the zoomed
 * image size, or the client size if that is larger, adjusted to the parity of the image size minus
 * one. The image centre sits at the area's middle, so pixel centres fall on whole client pixels.
 * Further tests cover how scroll bars and the wheel move the position, and which update hints
 * recentre. The last two check centring while the view is first being sized and painted.
 */
#include <QScrollBar>

#include "CanvasFixture.h"

using namespace lumora;

using ScrollAreaTest = CanvasFixture;

TEST_F(ScrollAreaTest, ImageCentredAt100PercentWithPixelCentresOnWholePixels)
{
    view->OnInitialUpdate();
    const CanvasViewport& c = Canvas().Viewport();
    // 5 x 400 + 1: 399 is odd, so the area is made odd.
    EXPECT_EQ(c.AreaWidth(), 2001);
    EXPECT_EQ(c.AreaHeight(), 2001);
    // The origin is the area's middle, 2001 / 2.
    EXPECT_FLOAT_EQ(c.OriginX(), 1000.5f);
    EXPECT_FLOAT_EQ(c.OriginY(), 1000.5f);
    // Maximum scroll is the area minus the client: 2001 - 800 and 2001 - 600.
    EXPECT_EQ(c.MaxScrollX(), 1201);
    EXPECT_EQ(c.MaxScrollY(), 1401);
    // Centring uses half the maximum, truncated: 1201 / 2 = 600 and 1401 / 2 = 700.
    EXPECT_EQ(c.ScrollX(), 600);
    EXPECT_EQ(c.ScrollY(), 700);
    // Image coordinates have their origin at the image centre. The left edge, -200, maps to 1000.5
    // - 200 - 600 = 200.5.
    EXPECT_FLOAT_EQ(c.ImageToClient(-200.0f, 0.0f).x, 200.5f);
    for (int i : {0, 1, 199, 399})
        EXPECT_DOUBLE_EQ(PixelCentre(i, 0).x(), 201.0 + i) << i;
    EXPECT_DOUBLE_EQ(PixelCentre(0, 0).y(), 101.0);
    EXPECT_EQ(Canvas().horizontalScrollBar()->maximum(), 1201);
    // The page step equals the client width.
    EXPECT_EQ(Canvas().horizontalScrollBar()->pageStep(), 800);
    EXPECT_EQ(Canvas().verticalScrollBar()->value(), 700);
}

TEST_F(ScrollAreaTest, AreaTakesTheParityOfTheImageSizeMinusOne)
{
    SetClientSize(300, 200);
    SetUpData([](CVantelData& d) {
        d.m_width = 401;
        d.m_height = 300;
    });
    // 5 x 401 = 2005 is made even like 400, giving 2006. 5 x 300 = 1500 is made odd like 299,
    // giving 1501.
    EXPECT_EQ(Canvas().Viewport().AreaWidth(), 2006);
    EXPECT_EQ(Canvas().Viewport().AreaHeight(), 1501);
}

TEST_F(ScrollAreaTest, SmallImageGetsTheClientSizedAreaAndSitsInTheMiddle)
{
    SetUpData([](CVantelData& d) {
        d.m_width = 21;  // 105 x 5 zoomed: smaller than the client
        d.m_height = 10;
    });
    CVantelCtrl& c = Canvas();
    const CanvasViewport& v = c.Viewport();
    EXPECT_EQ(v.AreaWidth(), 800);  // 800 has the parity of 20
    EXPECT_EQ(v.AreaHeight(), 601);  // 600 made odd like 9
    // The scroll range is zero horizontally and one vertically, from the extra row that parity
    // adds.
    EXPECT_EQ(v.MaxScrollX(), 0);
    EXPECT_EQ(v.MaxScrollY(), 1);
    // A zero range leaves the horizontal bar disabled.
    EXPECT_FALSE(c.horizontalScrollBar()->isEnabled());
    // Pixel (10, 4.5) is the image centre: the middle of the client.
    EXPECT_DOUBLE_EQ(PixelCentre(10, 0).x(), 400.0);
}

TEST_F(ScrollAreaTest, SizeHintRecentresOtherHintsKeepTheScrollPosition)
{
    view->OnInitialUpdate();
    Canvas().horizontalScrollBar()->setValue(100);
    Canvas().verticalScrollBar()->setValue(50);
    ASSERT_EQ(Canvas().Viewport().ScrollX(), 100);
    // Point and geometry hints must leave the user's scroll position as it is.
    for (UpdateHint hint : {HINT_POINTS, HINT_GEOMETRY}) {
        view->OnUpdate(nullptr, hint);
        EXPECT_EQ(Canvas().Viewport().ScrollX(), 100) << hint;
        EXPECT_EQ(Canvas().Viewport().ScrollY(), 50) << hint;
    }
    // A size hint recentres both axes. The y position goes back to 700 even though the height did
    // not change.
    SetUpData([](CVantelData& d) { d.m_width = 600; }, HINT_SIZE);
    EXPECT_EQ(Canvas().Viewport().AreaWidth(), 3001);
    EXPECT_EQ(Canvas().Viewport().ScrollX(), (3001 - 800) / 2);
    EXPECT_EQ(Canvas().Viewport().ScrollY(), 700);
}

TEST_F(ScrollAreaTest, ScrollBarStepsLinesByEightAndPagesByTheClientWithinTheRange)
{
    view->OnInitialUpdate();
    QScrollBar* bar = Canvas().horizontalScrollBar();
    // A single step moves 8 pixels: 600 → 608, then two steps back to 592.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Canvas().Viewport().ScrollX(), 608);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Canvas().Viewport().ScrollX(), 592);
    // A page step moves 800 and clamps at both ends: 592 - 800 → 0, then 800, then 1600 → 1201.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(Canvas().Viewport().ScrollX(), 0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Canvas().Viewport().ScrollX(), 800);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Canvas().Viewport().ScrollX(), 1201);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(Canvas().Viewport().ScrollX(), 0);
    Canvas().verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Canvas().Viewport().ScrollY(), 1401);
}

TEST_F(ScrollAreaTest, WheelScrolls24PixelsPerNotchWithinTheRange)
{
    view->OnInitialUpdate();
    // A wheel delta of -120 is one notch down and scrolls 24 pixels: 700 → 724. Then +240 is two
    // notches up, 724 - 48 = 676.
    Wheel({400, 300}, -120);
    EXPECT_EQ(Canvas().Viewport().ScrollY(), 724);
    Wheel({400, 300}, 240);
    EXPECT_EQ(Canvas().Viewport().ScrollY(), 676);
    // A huge delta clamps at 0, and the scroll bar follows the viewport.
    Wheel({400, 300}, 120 * 100);
    EXPECT_EQ(Canvas().Viewport().ScrollY(), 0);
    EXPECT_EQ(Canvas().verticalScrollBar()->value(), 0);
    EXPECT_EQ(Canvas().Viewport().ScrollX(), 600);  // no horizontal wheel scrolling
}

// The bars belong to the canvas: over either one the wheel scrolls
// vertically, and zooms about the mouse with Ctrl.
TEST_F(ScrollAreaTest, WheelOverEitherScrollBarActsAsOverTheCanvas)
{
    for (QScrollBar* bar : {Canvas().verticalScrollBar(), Canvas().horizontalScrollBar()}) {
        SCOPED_TRACE(bar->orientation() == Qt::Vertical ? "vertical bar" : "horizontal bar");
        view->OnInitialUpdate();
        const QPoint onBar = bar->rect().center();
        WheelOn(bar, onBar, -120);
        // Either bar scrolls vertically, so the horizontal position stays at 600.
        EXPECT_EQ(Canvas().Viewport().ScrollY(), 724);
        EXPECT_EQ(Canvas().Viewport().ScrollX(), 600);
        EXPECT_EQ(bar->value(), bar->orientation() == Qt::Vertical ? 724 : 600);

        // The mouse in client coordinates lies beyond the client's edge.
        const QPoint mouse = Client()->mapFromGlobal(bar->mapToGlobal(onBar));
        const PointF under = Canvas().Viewport().ClientToImage(mouse.x(), mouse.y());
        // With Ctrl, one notch zooms by 5 % about the mouse, even though the mapped mouse point is
        // off the client.
        WheelOn(bar, onBar, 120, Qt::ControlModifier);
        EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), 105.0f);
        EXPECT_NEAR(Canvas().Viewport().ClientToImage(mouse.x(), mouse.y()).x, under.x, 1.0f);
        EXPECT_NEAR(Canvas().Viewport().ClientToImage(mouse.x(), mouse.y()).y, under.y, 1.0f);
    }
}

TEST_F(ScrollAreaTest, ResetBeforeTheFirstSizeCentresOnceTheSizeIsKnown)
{
    QWidget host2;
    // The view is created before its host has a size, so the initial centring has to wait for the
    // first real size.
    CVantelView late(doc, patterns, &host2);
    host2.resize(1200, 1000);
    late.setGeometry(0, 0, 900, 700);
    host2.show();
    QApplication::processEvents();
    const CanvasViewport& c = late.Canvas().Viewport();
    ASSERT_GT(c.ClientWidth(), 0);
    // Centring uses integer division of the spare area.
    EXPECT_EQ(c.ScrollX(), (c.AreaWidth() - c.ClientWidth()) / 2);
    EXPECT_EQ(c.ScrollY(), (c.AreaHeight() - c.ClientHeight()) / 2);
}

// A window manager maximises the window after its first layout: each size
// the canvas gets before it is first painted centres the image again; once
// it has been on screen, a new size keeps the scroll position.
TEST_F(ScrollAreaTest, SizesBeforeTheFirstPaintCentreTheImageLaterOnesDoNot)
{
    QWidget host2;
    CVantelView late(doc, patterns, &host2);
    late.setGeometry(0, 0, 900, 700);
    host2.resize(1200, 1000);
    host2.show();
    const CanvasViewport& c = late.Canvas().Viewport();
    ASSERT_GT(c.ClientWidth(), 0);
    // This resize comes before any paint, so it centres again.
    late.setGeometry(0, 0, 1150, 950);
    EXPECT_EQ(c.ScrollX(), (c.AreaWidth() - c.ClientWidth()) / 2);
    EXPECT_EQ(c.ScrollY(), (c.AreaHeight() - c.ClientHeight()) / 2);

    // Processing events paints the canvas. After that, a resize keeps the scroll position.
    QApplication::processEvents();
    const QPoint painted(c.ScrollX(), c.ScrollY());
    late.setGeometry(0, 0, 700, 500);
    EXPECT_EQ(QPoint(c.ScrollX(), c.ScrollY()), painted);
}
