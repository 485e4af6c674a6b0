/*
 * Checks that the canvas paints the gradient exactly as the renderer draws it. Each test sets up
 * the document through the fixture, renders the same data with `Render()`, grabs the 800 x 600
 * client area and compares client pixels against rendered pixels at 100 %, 200 % and 37 % zoom.
 * Pixels off the image must show a 16-pixel checkerboard tied to client coordinates, and
 * translucent pixels must be blended over it. The last tests cover images the renderer makes no
 * bitmap for.
 */
#include <cmath>
#include <cstdlib>

#include <QScrollBar>

#include "CanvasFixture.h"
#include "render/Bitmap.h"

using namespace lumora;

namespace {

// Expected checkerboard colour at client pixel (x, y): cells are 16 x 16, and color1 is used where
// the cell column plus cell row is even. For example, (16, 0) gives 1 + 0 = 1, so it is color2.
uint32_t Cell(const BackgroundPattern& p, int x, int y)
{
    return PatternColorToArgb(((x / 16 + y / 16) % 2) ? p.color2 : p.color1);
}

// Returns the 8-bit channel at `shift`: 24 is alpha, 16 red, 8 green, 0 blue.
int Channel(uint32_t c, int shift) { return int((c >> shift) & 0xFF); }

// Straight ARGB over an opaque colour, exactly rounded.
uint32_t Blend(uint32_t src, uint32_t bg)
{
    // The alpha fraction weights the source against the background channel by channel, and the
    // result is forced opaque. For example, alpha 0x80 gives a = 128/255, so a red of 255 over a
    // background red of 0 rounds to 128.
    const double a = Channel(src, 24) / 255.0;
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16})
        out |= uint32_t(std::lround(Channel(src, shift) * a + Channel(bg, shift) * (1.0 - a))) << shift;
    return out;
}

// True only if every channel, alpha included, differs by at most `tolerance`.
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16, 24})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance)
            return false;
    return true;
}

}  // namespace

// Each TEST_P below runs once for every gradient type given to INSTANTIATE_TEST_SUITE_P.
class PaintTest : public CanvasFixture, public ::testing::WithParamInterface<GradientType> {};

TEST_P(PaintTest, At100PercentEveryImagePixelLandsOnOneClientPixel)
{
    SetUpData([](CVantelData& d) {
        d.m_type = GetParam();
        d.m_width = 400;
        d.m_height = 300;
        d.m_points = {{0.0f, 0xFF102030u, 0}, {40.0f, 0xFFE08010u, 0}, {100.0f, 0xFF20C0F0u, 0}};
    });
    view->OnInitialUpdate();
    const auto picture = Data()->Render();
    ASSERT_TRUE(picture);
    const QImage shot = Grab();
    // `int()` truncates the pixel centre. At 100 % the centres fall on whole client pixels, so the
    // truncated value is the client pixel the image pixel covers.
    const int x0 = int(PixelCentre(0, 0).x());
    const int y0 = int(PixelCentre(0, 0).y());
    // A 400 x 300 image centred in the 800 x 600 client puts pixel (0, 0)'s centre at (201, 151).
    ASSERT_EQ(x0, 201);
    ASSERT_EQ(y0, 151);
    int mismatches = 0;
    for (int j = 0; j < 300; ++j)
        for (int i = 0; i < 400; ++i)
            mismatches += shot.pixel(x0 + i, y0 + j) != picture->Row(j)[i];
    EXPECT_EQ(mismatches, 0);
    // Just outside the image: the checkerboard.
    const BackgroundPattern& p = patterns.Current();
    // These three checks probe the column left of the image, the column right of it and the row
    // below it.
    EXPECT_EQ(shot.pixel(x0 - 1, y0), Cell(p, x0 - 1, y0));
    EXPECT_EQ(shot.pixel(x0 + 400, y0 + 299), Cell(p, x0 + 400, y0 + 299));
    EXPECT_EQ(shot.pixel(x0, y0 + 300), Cell(p, x0, y0 + 300));
}

// The canvas shows the project's interpolation method, pixel for pixel as
// the renderer draws it, and not the Standard picture.
TEST_F(CanvasFixture, CanvasDrawsTheInterpolationMethod)
{
    SetUpData([](CVantelData& d) {
        d.m_type = Radial;
        d.m_width = 200;
        d.m_height = 150;
        d.m_points = {{0.0f, 0xFF0000FFu, 0}, {100.0f, 0xFFFFFF00u, 0}};
        d.m_interpolation = Interpolation::OkLCh;
    });
    view->OnInitialUpdate();
    const auto picture = Data()->Render();
    // A copy of the same data, switched to Standard, gives the picture the canvas must not show.
    CVantelData standard = *Data();
    standard.m_interpolation = Interpolation::Standard;
    const auto standardPicture = standard.Render();
    ASSERT_TRUE(picture && standardPicture);
    const QImage shot = Grab();
    const int x0 = int(PixelCentre(0, 0).x());
    const int y0 = int(PixelCentre(0, 0).y());
    int mismatches = 0, unlikeStandard = 0;
    for (int j = 0; j < 150; ++j) {
        for (int i = 0; i < 200; ++i) {
            mismatches += shot.pixel(x0 + i, y0 + j) != picture->Row(j)[i];
            unlikeStandard += !Near(picture->Row(j)[i], standardPicture->Row(j)[i], 8);
        }
    }
    EXPECT_EQ(mismatches, 0);
    // More than half the pixels must differ from Standard by more than 8 in some channel.
    // Otherwise the exact match above could not tell the two methods apart.
    EXPECT_GT(unlikeStandard, 200 * 150 / 2);
}

TEST_P(PaintTest, At200PercentEveryImagePixelIsATwoByTwoBlock)
{
    SetUpData([](CVantelData& d) {
        d.m_type = GetParam();
        d.m_points = {{0.0f, 0xFF000000u, 0}, {100.0f, 0xFFFFFFFFu, 0}};
    });
    // No size is set, so the image keeps the fixture's 400 x 400. At 200 % only about 400 x 300
    // image pixels fit the client.
    Canvas().SetZoom(200.0f, ZoomAnchor::CentredImage(), true);
    const auto picture = Data()->Render();
    const QImage shot = Grab();
    int checked = 0;
    for (int j = 0; j < 400; j += 7) {
        for (int i = 0; i < 400; i += 5) {
            const QPointF c = PixelCentre(i, j);
            // At 200 % a pixel centre lies on the corner shared by its four client pixels. If the
            // centre is at 201, floor(200.5) = 200 picks client pixels 200 and 201.
            const int x = int(std::floor(c.x() - 0.5));
            const int y = int(std::floor(c.y() - 0.5));
            // Blocks that are even partly outside the client are skipped.
            if (x < 0 || y < 0 || x + 1 >= 800 || y + 1 >= 600)
                continue;
            const uint32_t expected = picture->Row(j)[i];
            for (QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                ASSERT_EQ(shot.pixel(x + d.x(), y + d.y()), expected) << i << "," << j;
            ++checked;
        }
    }
    // The 5 x 7 sampling grid must still hit well over a thousand visible blocks. This guards
    // against the loop silently skipping everything.
    EXPECT_GT(checked, 1000);
}

TEST_P(PaintTest, BelowHundredPercentEachClientPixelShowsTheImagePixelUnderItsCentre)
{
    SetUpData([](CVantelData& d) {
        d.m_type = GetParam();
        d.m_width = 1500;
        d.m_height = 1100;
        d.m_points = {{0.0f, 0xFF0000FFu, 0}, {50.0f, 0xFF00FF00u, 0}, {100.0f, 0xFFFF0000u, 0}};
    });
    Canvas().SetZoom(37.0f, ZoomAnchor::CentredImage(), true);
    const auto picture = Data()->Render();
    const QImage shot = Grab();
    // At 37 % the scroll area is 2775 x 2035 with the image centre in its
    // middle, scrolled to (987, 717): client (x, y) shows the centred image
    // point ((x - 400.5) / 0.37, (y - 300.5) / 0.37).
    int inside = 0;
    for (int y = 0; y < 600; y += 3) {
        for (int x = 0; x < 800; x += 3) {
            // Adding half the image size, 750 x 550, turns the centred image point into a pixel
            // index. The floor picks the image pixel under the client pixel's centre.
            const double fi = std::floor((x - 400.5) / 0.37 + 750.0);
            const double fj = std::floor((y - 300.5) / 0.37 + 550.0);
            // Client pixels whose centre maps outside the image must show the checkerboard.
            if (fi < 0 || fj < 0 || fi >= 1500 || fj >= 1100) {
                ASSERT_EQ(shot.pixel(x, y), Cell(patterns.Current(), x, y)) << x << "," << y;
                continue;
            }
            ASSERT_EQ(shot.pixel(x, y), picture->Row(int(fj))[int(fi)]) << x << "," << y;
            ++inside;
        }
    }
    EXPECT_GT(inside, 10000);
}

// Covers all four gradient types for the three zoom tests above.
INSTANTIATE_TEST_SUITE_P(AllTypes, PaintTest, ::testing::Values(TopToBottom, LeftToRight, Diagonal, Radial));

using TransparentPaintTest = CanvasFixture;

TEST_F(TransparentPaintTest, TranslucentPixelsAreBlendedOverTheCheckerboard)
{
    SetUpData([](CVantelData& d) {
        d.m_type = LeftToRight;
        d.m_width = 300;
        // The first stop is fully transparent red and the last is opaque blue. The result must
        // have an alpha channel, and the left edge is fully transparent.
        d.m_points = {{0.0f, 0x00FF0000u, 0}, {100.0f, 0xFF0000FFu, 0}};
    });
    view->OnInitialUpdate();
    const auto picture = Data()->Render();
    ASSERT_TRUE(picture && picture->HasAlpha());
    const QImage shot = Grab();
    const int x0 = int(PixelCentre(0, 0).x());
    const int y0 = int(PixelCentre(0, 0).y());
    int mismatches = 0;
    for (int j = 0; j < 400; ++j)
        for (int i = 0; i < 300; ++i)
            mismatches += !Near(shot.pixel(x0 + i, y0 + j),
                                Blend(picture->Row(j)[i], Cell(patterns.Current(), x0 + i, y0 + j)), 1);
    EXPECT_EQ(mismatches, 0);
    // The transparent end shows the checkerboard unchanged.
    EXPECT_EQ(shot.pixel(x0, y0), Cell(patterns.Current(), x0, y0));
}

TEST_F(TransparentPaintTest, CheckerboardIsFixedToTheWindow)
{
    // An 8 x 8 image sits near the client centre, far from every probed point.
    SetUpData([](CVantelData& d) { d.m_width = d.m_height = 8; });
    // After scrolling by one pixel, the cells must still line up with client coordinates, not with
    // the scroll area.
    Canvas().verticalScrollBar()->setValue(1);
    const QImage shot = Grab();
    const BackgroundPattern& p = patterns.Current();
    // The probes cover the first cell's corners, the start of the next cell, a cell two rows down
    // and the client's last pixel.
    for (QPoint at : {QPoint(0, 0), QPoint(15, 15), QPoint(16, 0), QPoint(31, 47), QPoint(799, 599)})
        EXPECT_EQ(shot.pixel(at), Cell(p, at.x(), at.y())) << at.x() << "," << at.y();
}

TEST_F(TransparentPaintTest, NothingToRenderShowsTheBackgroundAndTheFrame)
{
    SetUpData([](CVantelData& d) {
        d.m_width = 0;
        d.m_height = 300;
        d.m_type = Radial;
    });
    StartAt100();
    const QImage shot = Grab();
    EXPECT_EQ(shot.pixel(300, 150), Cell(patterns.Current(), 300, 150));
    // With a zero-width image, a pixel on the image's centre column still differs from the
    // background.
    EXPECT_NE(shot.pixel(400, 150), Cell(patterns.Current(), 400, 150));  // the frame, 0 wide
}

TEST_F(TransparentPaintTest, SizesTheRendererMakesNoBitmapOfShowTheBackgroundOnly)
{
    struct Case {
        int32_t width, height;
        bool shown;
    };
    // The cases mark the boundary: 32768 x 8192 is drawn; a side of 32769 is not. 16385 x 16384
    // keeps both sides within 32768 but has more pixels than 32768 x 8192, and it is not drawn
    // either.
    for (const Case& c : {Case{.width = 32768, .height = 8192, .shown = true},
                          Case{.width = 32769, .height = 100, .shown = false},
                          Case{.width = 100, .height = 32769, .shown = false},
                          Case{.width = 16385, .height = 16384, .shown = false}}) {
        SetUpData([&](CVantelData& d) {
            d.m_width = c.width;
            d.m_height = c.height;
        });
        // Resets the view for each size so the image is centred at 100 % again.
        view->OnInitialUpdate();
        const QImage shot = Grab();
        for (QPoint at : {QPoint(400, 300), QPoint(390, 310)})
            EXPECT_EQ(shot.pixel(at) == Cell(patterns.Current(), at.x(), at.y()), !c.shown) << c.width << "x" << c.height;
    }
}
