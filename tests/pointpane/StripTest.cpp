#include <limits>
#include <vector>

#include "GradBarFixture.h"
#include "model/GradientType.h"
#include "render/Bitmap.h"

using lumora::GPF_SELECTED;

namespace {

using StripTest = GradBarFixture;

// The strip's pixels are those of a left-to-right image at the same gradient
// position, in every interpolation method: strip column k of 301 has t = k / 300, and column i of a
// 150-pixel image t = (i + 0.5) / 150, so odd k = 2i + 1 meet.
TEST_F(StripTest, StripMatchesTheRendererAtTheSamePosition)
{
    const struct {
        const char* name;
        std::vector<lumora::GradientPoint> points;
    } cases[] = {
        {.name = "black to white", .points = {Pt(0, 0xFF000000), Pt(100, 0xFFFFFFFF)}},
        {.name = "hard stops",
         .points = {Pt(0, 0xFFFF0000), Pt(30, 0xFFFF0000), Pt(30, 0xFF0000FF), Pt(70, 0xFF00FF00),
                    Pt(70, 0xFF102030), Pt(100, 0xFFF0E0D0)}},
        {.name = "alpha", .points = {Pt(0, 0x00FF0000), Pt(60, 0x80408020), Pt(100, 0xFF0000FF)}},
        {.name = "inner points only", .points = {Pt(20, 0x33123456), Pt(45, 0xCCFEDCBA), Pt(80, 0xFF00FF00)}},
    };
    using lumora::Interpolation;
    for (const auto& c : cases) {
        for (Interpolation method :
             {Interpolation::Standard, Interpolation::Linear, Interpolation::Oklab, Interpolation::OkLCh}) {
            ShowPoints(c.points, method);
            lumora::CVantelData image;
            image.m_points = c.points;
            image.m_interpolation = method;
            image.m_type = lumora::LeftToRight;
            image.m_width = 150;
            image.m_height = 1;
            const auto rendered = image.Render();
            ASSERT_TRUE(rendered);
            for (int i = 0; i < 150; ++i)
                ASSERT_EQ(bar.StripColorAt(3 + 2 * i + 1), rendered->Row(0)[i])
                    << c.name << ", method " << int(method) << ", column " << i;
        }
    }
    // The methods do draw their own colours: black to white in the middle is
    // grey 99.07 in Oklab and 187.5 in linear light (Standard: 127.5), drawn
    // within a level.
    const auto middleGrey = [this](Interpolation method) {
        ShowPoints({Pt(0, 0xFF000000), Pt(100, 0xFFFFFFFF)}, method);
        const uint32_t c = bar.StripColorAt(3 + 150);
        EXPECT_EQ(c, 0xFF000000u | (c & 0xFFu) * 0x010101u) << "not grey: " << std::hex << c;
        return int(c & 0xFFu);
    };
    EXPECT_NEAR(middleGrey(Interpolation::Oklab), 99.07, 1.0);
    EXPECT_NEAR(middleGrey(Interpolation::Linear), 187.5, 1.0);
}

TEST_F(StripTest, StripRunsFromTheFirstToTheLastColumn)
{
    ShowPoints({Pt(0, 0xFF000000), Pt(50, 0xFF000000), Pt(50, 0xFFFFFFFF), Pt(100, 0xFF000000)});
    const struct {
        int column;
        uint32_t expected;
    } cases[] = {
        {.column = 0, .expected = 0xFF000000},
        {.column = 149, .expected = 0xFF000000},
        {.column = 150, .expected = 0xFFFFFFFF},  // a hard stop takes the colour after it
        {.column = 250, .expected = 0xFF555555},  // a third of the way back to black
        {.column = 300, .expected = 0xFF000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bar.StripColorAt(3 + c.column), c.expected) << "column " << c.column;
    EXPECT_EQ(bar.StripColorAt(2), 0xFF000000u);    // off the strip: opaque black
    EXPECT_EQ(bar.StripColorAt(304), 0xFF000000u);
}

TEST_F(StripTest, ResizingRebuildsTheStripForTheNewWidth)
{
    ShowPoints({Pt(0, 0xFF000000), Pt(100, 0xFFFFFFFF)});
    bar.resize(106, 27);  // strip 100 wide: t = i / 99
    EXPECT_EQ(bar.StripColorAt(3 + 99), 0xFFFFFFFFu);
    EXPECT_EQ(bar.StripColorAt(3 + 33), 0xFF555555u);
    EXPECT_EQ(bar.StripColorAt(3 + 100), 0xFF000000u);  // beyond the strip
    EXPECT_EQ(PixelAt(Grab(), 3 + 99, 10), 0xFFFFFFFFu);
}

TEST_F(StripTest, ShownStripIsTheGradientWhenOpaque)
{
    ShowPoints({Pt(0, 0xFF000000), Pt(100, 0xFFFFFFFF)});
    const QImage image = Grab();
    for (int y : {0, 10, 19}) {
        EXPECT_EQ(PixelAt(image, 3, y), 0xFF000000u);
        EXPECT_EQ(PixelAt(image, 63, y), 0xFF333333u);   // t = 0.2
        EXPECT_EQ(PixelAt(image, 303, y), 0xFFFFFFFFu);
    }
}

TEST_F(StripTest, CheckerboardOnlyUnderAStripWithAlpha)
{
    patterns.SetIndex(2);  // 0x404040 and 0x363636
    const uint32_t first = 0xFF404040, second = 0xFF363636;
    ShowPoints({Pt(0, 0x00FFFFFF), Pt(100, 0x00000000)});
    QImage image = Grab();
    // Strip height 20: cells 10 wide; the top row's second cell and the
    // bottom row's first cell are in the second colour.
    const struct {
        int x, y;
        uint32_t expected;
    } cells[] = {
        {.x = 3, .y = 0, .expected = first},   {.x = 12, .y = 9, .expected = first},
        {.x = 13, .y = 0, .expected = second}, {.x = 22, .y = 9, .expected = second},
        {.x = 23, .y = 0, .expected = first},  {.x = 3, .y = 10, .expected = second},
        {.x = 13, .y = 19, .expected = first}, {.x = 303, .y = 0, .expected = first},  // cell 30
        {.x = 303, .y = 19, .expected = second},
    };
    for (const auto& c : cells)
        EXPECT_EQ(PixelAt(image, c.x, c.y), c.expected) << c.x << ", " << c.y;
    const uint32_t background = PixelAt(image, 1, 0);
    EXPECT_EQ(PixelAt(image, 304, 0), background);  // the cells stop at the strip's edge

    // An odd height keeps the middle row in the first colour.
    bar.resize(310, 28);
    image = Grab();
    EXPECT_EQ(PixelAt(image, 3, 10), first);
    EXPECT_EQ(PixelAt(image, 3, 11), second);

    // A fully opaque gradient of the same colours shows none.
    ShowPoints({Pt(0, 0xFF808080), Pt(100, 0xFF808080)});
    image = Grab();
    EXPECT_EQ(PixelAt(image, 13, 0), 0xFF808080u);
    EXPECT_EQ(PixelAt(image, 3, 10), 0xFF808080u);
}

TEST_F(StripTest, TransparentColoursBlendOverTheCells)
{
    patterns.SetIndex(1);  // 0x808080 and 0x767676
    ShowPoints({Pt(50, 0x80FF0000)});
    const QImage image = Grab();
    // 0x80 red over grey 0x80: red (255 * 128 + 128 * 127) / 255 = 191.75,
    // green and blue 128 * 127 / 255 = 63.75; over 0x76 186.77 and 58.77.
    EXPECT_EQ(PixelAt(image, 3, 0), 0xFFC04040u);
    EXPECT_EQ(PixelAt(image, 13, 0), 0xFFBB3B3Bu);
}

TEST_F(StripTest, MarkersBlackAndSelectedRedOnTop)
{
    ShowPoints({Pt(50, 0xFFFFFFFF, GPF_SELECTED), Pt(50, 0xFFFFFFFF), Pt(0, 0xFFFFFFFF)});
    const QImage image = Grab();
    // Marker images lie in rows 20..26 with their tip in the column of the position.
    EXPECT_EQ(PixelAt(image, 153, 21), 0xFFFF0000u);  // tip of the selected marker, above the other
    EXPECT_EQ(PixelAt(image, 150, 26), 0xFFFF0000u);  // its full bottom row
    EXPECT_EQ(PixelAt(image, 3, 21), 0xFF000000u);    // the unselected marker at 0 %
    EXPECT_EQ(PixelAt(image, 153, 20), PixelAt(image, 100, 22));  // the empty top row shows the background
    // A fractional place is smoothed: neither column takes the full colour.
    ShowPoints({Pt(50.5f, 0xFFFFFFFF)});  // tip at 154.5
    const QImage smooth = Grab();
    EXPECT_NE(PixelAt(smooth, 154, 21), 0xFF000000u);
    EXPECT_NE(PixelAt(smooth, 154, 21), PixelAt(smooth, 100, 22));
}

TEST_F(StripTest, OddPositionsPaintWithoutHarm)
{
    ShowPoints({Pt(std::numeric_limits<float>::quiet_NaN(), 0xFF000000), Pt(-1e30f, 0xFF000000),
                Pt(1e30f, 0x80000000), Pt(std::numeric_limits<float>::infinity(), 0xFF000000)});
    const QImage image = Grab();
    EXPECT_EQ(image.size(), QSize(310, 27));
    bar.resize(4, 3);  // no strip at all
    EXPECT_EQ(Grab().size(), QSize(4, 3));
}

}  // namespace
