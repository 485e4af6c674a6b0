/*
 * Tests the canvas zoom rules. The fit zoom fits the image, or the reach of a stored ellipse, into
 * the client less a 10-pixel margin, limited to 5–100 %. `SetZoom` keeps the image point under an
 * anchor, or centres the image, within the scroll clamp. Steps multiply by 1.05 within 5–1000 %,
 * and Ctrl+wheel steps about the mouse. Zoom updates also rewrite the zoom combo's text, and
 * extreme values are held in the viewport's working range.
 */
#include <cmath>

#include <QComboBox>
#include <QScrollBar>

#include "CanvasFixture.h"

using namespace lumora;

using ZoomTest = CanvasFixture;

TEST_F(ZoomTest, FitZoomFitsImageAndMarginBetween5And100Percent)
{
    struct Case {
        int clientW, clientH, imageW, imageH;
        float fitZoom;
    };
    // Worked cases: (810 - 10) / 4000 = 0.2 and (610 - 10) / 3000 = 0.2 give 20 %. 400 / 400 and
    // 290 / 580 give 100 % and 50 %. 800 / 400000 falls below the 5 % floor.
    for (const Case& c : {Case{.clientW = 810, .clientH = 610, .imageW = 400, .imageH = 400, .fitZoom = 100.0f},
                          Case{.clientW = 810, .clientH = 610, .imageW = 4000, .imageH = 3000, .fitZoom = 20.0f},
                          Case{.clientW = 410, .clientH = 610, .imageW = 400, .imageH = 400, .fitZoom = 100.0f},
                          Case{.clientW = 300, .clientH = 610, .imageW = 580, .imageH = 100, .fitZoom = 50.0f},
                          Case{.clientW = 810, .clientH = 610, .imageW = 400000, .imageH = 400, .fitZoom = 5.0f}}) {
        SetClientSize(c.clientW, c.clientH);
        SetUpData([&](CVantelData& d) {
            d.m_width = c.imageW;
            d.m_height = c.imageH;
        });
        EXPECT_FLOAT_EQ(Canvas().FitZoom(), c.fitZoom) << c.clientW << " " << c.imageW;
    }
}

TEST_F(ZoomTest, FitZoomForATinyClientIsFivePercent)
{
    SetClientSize(10, 300);
    // A 10-pixel client leaves nothing after the margin, so the floor applies.
    EXPECT_FLOAT_EQ(Canvas().FitZoom(), 5.0f);
}

TEST_F(ZoomTest, FitZoomCountsTheReachOfAStoredEllipseTwice)
{
    SetClientSize(810, 610);
    SetUpData([](CVantelData& d) {
        d.m_type = Radial;
        d.m_ellipse = RectF{-100.0f, -50.0f, 800.0f, 100.0f};  // x from -100 to 700
    });
    // The ellipse's far edge is 700 from the origin, doubled to 1400. That width limits the fit:
    // 800 / 1400.
    EXPECT_FLOAT_EQ(Canvas().FitZoom(), 800.0f * 100.0f / 1400.0f);
}

TEST_F(ZoomTest, FitZoomOfAnEmptyImageIsHundred)
{
    SetUpData([](CVantelData& d) {
        d.m_width = 0;
        d.m_height = 0;
        d.m_type = Radial;
    });
    // An image with no size fits at 100 %.
    EXPECT_FLOAT_EQ(Canvas().FitZoom(), 100.0f);
}

TEST_F(ZoomTest, SetZoomKeepsTheImagePointAtTheAnchorOrCentresTheImage)
{
    view->OnInitialUpdate();
    Canvas().horizontalScrollBar()->setValue(450);
    Canvas().verticalScrollBar()->setValue(620);
    const PointF before = Canvas().Viewport().ClientToImage(400, 300);
    // Zooming about the client centre keeps the image point there to within half an image unit.
    Canvas().SetZoom(250.0f, ZoomAnchor::ClientCentre(), true);
    const PointF after = Canvas().Viewport().ClientToImage(400, 300);
    EXPECT_NEAR(after.x, before.x, 0.5f);
    EXPECT_NEAR(after.y, before.y, 0.5f);

    const PointF under = Canvas().Viewport().ClientToImage(100, 50);
    Canvas().SetZoom(150.0f, ZoomAnchor::At(100, 50), true);
    EXPECT_NEAR(Canvas().Viewport().ClientToImage(100, 50).x, under.x, 1.0f);
    EXPECT_NEAR(Canvas().Viewport().ClientToImage(100, 50).y, under.y, 1.0f);

    // A centred-image anchor recentres both axes and updates the combo text.
    Canvas().SetZoom(333.0f, ZoomAnchor::CentredImage(), true);
    EXPECT_EQ(Canvas().Viewport().ScrollX(), (Canvas().Viewport().AreaWidth() - 800) / 2);
    EXPECT_EQ(Canvas().Viewport().ScrollY(), (Canvas().Viewport().AreaHeight() - 600) / 2);
    EXPECT_EQ(Bar().ZoomCombo()->currentText(), "333.000000");
}

TEST_F(ZoomTest, AnchorNearTheAreaEdgeGivesWayToTheClamp)
{
    view->OnInitialUpdate();
    Canvas().horizontalScrollBar()->setValue(0);
    Canvas().SetZoom(50.0f, ZoomAnchor::At(799, 300), true);  // would scroll to -399
    EXPECT_EQ(Canvas().Viewport().ScrollX(), 0);
    Canvas().SetZoom(100.0f, ZoomAnchor::CentredImage(), true);
    Canvas().horizontalScrollBar()->setValue(Canvas().Viewport().MaxScrollX());
    Canvas().SetZoom(50.0f, ZoomAnchor::At(0, 300), true);  // would scroll to 600
    // At 50 % the area is 5 x 200 + 1 = 1001, so the maximum is 1001 - 800 = 201. The anchor's 600
    // is clamped to that.
    EXPECT_EQ(Canvas().Viewport().MaxScrollX(), 201);
    EXPECT_EQ(Canvas().Viewport().ScrollX(), 201);
}

TEST_F(ZoomTest, StepsMultiplyBy105PercentWithin5And1000)
{
    view->OnInitialUpdate();
    for (int i = 0; i < 10; ++i)
        Canvas().ZoomBySteps(1);
    // Each step multiplies by 1.05.
    EXPECT_NEAR(Canvas().Viewport().Zoom(), 100.0 * std::pow(1.05, 10), 0.001);
    EXPECT_EQ(Bar().ZoomCombo()->currentText(), QString::asprintf("%f", double(Canvas().Viewport().Zoom())));

    Canvas().SetZoom(990.0f, ZoomAnchor::ClientCentre(), true);
    // 990 x 1.05 = 1039.5, which is clamped to 1000.
    Canvas().ZoomBySteps(1);
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), 1000.0f);
    Canvas().ZoomBySteps(1);
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), 1000.0f);
    Canvas().SetZoom(5.0f, ZoomAnchor::ClientCentre(), true);
    Canvas().ZoomBySteps(-1);
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), 5.0f);
    // Very large step counts also end at the limits.
    Canvas().ZoomBySteps(100000);
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), 1000.0f);
    Canvas().ZoomBySteps(-100000);
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), 5.0f);
}

TEST_F(ZoomTest, CtrlWheelZoomsAboutTheMouse)
{
    view->OnInitialUpdate();
    const QPoint mouse(250, 180);
    Hover(mouse.x(), mouse.y());
    const PointF under = Canvas().Viewport().ClientToImage(mouse.x(), mouse.y());
    // One wheel notch (120) is one step, anchored at the mouse.
    Wheel(mouse, 120, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), 105.0f);
    EXPECT_NEAR(Canvas().Viewport().ClientToImage(mouse.x(), mouse.y()).x, under.x, 1.0f);
    EXPECT_NEAR(Canvas().Viewport().ClientToImage(mouse.x(), mouse.y()).y, under.y, 1.0f);
    EXPECT_EQ(Bar().ZoomCombo()->currentText(), "105.000000");

    Wheel(mouse, -240, Qt::ControlModifier);
    EXPECT_NEAR(Canvas().Viewport().Zoom(), 105.0 / 1.05 / 1.05, 1e-3);
    // Two hundred notches saturate at the 1000 % and 5 % limits.
    Wheel(mouse, 120 * 200, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), 1000.0f);
    Wheel(mouse, -120 * 200, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), 5.0f);
}

TEST_F(ZoomTest, ResetViewReturnsTo100PercentCentred)
{
    view->OnInitialUpdate();
    Canvas().SetZoom(300.0f, ZoomAnchor::At(10, 10), true);
    // A second initial update resets the zoom and the centring.
    view->OnInitialUpdate();
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), 100.0f);
    EXPECT_EQ(Canvas().Viewport().ScrollX(), 600);
    EXPECT_EQ(Canvas().Viewport().ScrollY(), 700);
    EXPECT_EQ(Bar().ZoomCombo()->currentText(), "100.000000");
}

TEST_F(ZoomTest, ExtremeZoomValuesAreKeptWithinTheWorkingRange)
{
    SetUpData([](CVantelData& d) {
        d.m_type = Radial;
        d.m_width = d.m_height = 8192;
    });
    view->OnInitialUpdate();
    Hover(300, 200);  // the overlay is drawn too
    // A huge request is clamped to `kMaxZoom`, and the area size must stay positive.
    Canvas().SetZoom(1e30f, ZoomAnchor::ClientCentre(), true);
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), CanvasViewport::kMaxZoom);
    EXPECT_GT(Canvas().Viewport().AreaWidth(), 0);
    // Painting at the limit, with the hover overlay, must still work.
    Grab();
    // 1e-40f is a subnormal float. It is clamped to `kMinZoom`.
    Canvas().SetZoom(1e-40f, ZoomAnchor::ClientCentre(), true);
    EXPECT_FLOAT_EQ(Canvas().Viewport().Zoom(), CanvasViewport::kMinZoom);
    Grab();
}
