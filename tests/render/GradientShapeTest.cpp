// Where each kind of gradient puts its colours: directions, hard edges, the
// ellipse and its centre, and the alpha channel, on every SIMD target.

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/CVantelData.h"
#include "render/Bitmap.h"
#include "render/GradientRenderer.h"
#include "render/RendererFixture.h"
#include "render/ReferencePicture.h"
#include "OklabReference.h"

using namespace lumora;

namespace {

// Colour depends only on x, so every row must equal row 0 exactly, not just within a level.
TEST(GradientRenderer, LeftToRightHasUniformColumns)
{
    OnEachTarget([] {
        const std::shared_ptr<Bitmap> bmp = Model(LeftToRight, 123, 45, kThreeStops).Render();
        ASSERT_TRUE(bmp);
        // Row 0 is the reference, so comparison starts at row 1. ASSERT_EQ leaves the lambda at
        // the first mismatch on each target.
        for (int j = 1; j < 45; ++j)
            for (int i = 0; i < 123; ++i)
                ASSERT_EQ(bmp->Row(j)[i], bmp->Row(0)[i]);
    });
}

// Two stops at one position: pixel centres before it take the first pair's
// colour, those after it the second's, with nothing blended between.
TEST(GradientRenderer, HardEdgeFallsBetweenTheRightPixels)
{
    struct Case {
        GradientType type;
        int size;
        float edge;
        int firstWhite;  // first row or column whose centre lies past the edge
    };
    // With pixel centres at (k + 0.5) / size of the range, edge 12.3 over 400 rows puts centre 48
    // at 12.125 and centre 49 at 12.375, so row 49 is the first white one. Edge 64 over 7 columns
    // puts centre 3 at 50 and centre 4 at about 64.3. Edge 99.9 over 1000 puts centre 998 at 99.85
    // and centre 999 at 99.95.
    const Case cases[] = {
        {.type = TopToBottom, .size = 10, .edge = 50.0f, .firstWhite = 5},
        {.type = TopToBottom, .size = 10, .edge = 30.0f, .firstWhite = 3},
        {.type = TopToBottom, .size = 400, .edge = 12.3f, .firstWhite = 49},
        {.type = LeftToRight, .size = 7, .edge = 64.0f, .firstWhite = 4},
        {.type = LeftToRight, .size = 1000, .edge = 99.9f, .firstWhite = 999},
    };
    OnEachTarget([&] {
        for (const Case& c : cases) {
            // Black from 0 to the edge and white from the edge to 100, with two stops at the edge.
            // No pixel may be a blend, so the check is exact equality with kBlack or kWhite.
            const CVantelData d = Model(c.type, c.size, c.size,
                                        {{0, kBlack, 0}, {c.edge, kBlack, 0}, {c.edge, kWhite, 0}, {100, kWhite, 0}});
            const std::shared_ptr<Bitmap> bmp = d.Render();
            ASSERT_TRUE(bmp);
            for (int k = 0; k < c.size; ++k) {
                // Only column 0 of a vertical sweep, or row 0 of a horizontal one, is read;
                // uniform columns are checked by the test above.
                const uint32_t px = c.type == TopToBottom ? bmp->Row(k)[0] : bmp->Row(0)[k];
                ASSERT_EQ(px, k < c.firstWhite ? kBlack : kWhite) << "edge " << c.edge << " at " << k;
            }
        }
    });
}

// Centre pixel (50, 50) of a 101 x 101 image, circle of radius 40: the edge at
// 50% separates distances below 20 from those above.
TEST(GradientRenderer, RadialHardEdgeIsARing)
{
    OnEachTarget([] {
        CVantelData d = Model(Radial, 101, 101, {{0, kBlack, 0}, {50, kBlack, 0}, {50, kWhite, 0}, {100, kWhite, 0}});
        // A circle of radius 40 around the model origin. Here the origin is pixel (50, 50), as row
        // 536 maps pixels, so the stop at 50% falls at radius 20.
        d.m_ellipse = {-40, -40, 80, 80};
        const std::shared_ptr<Bitmap> bmp = d.Render();
        ASSERT_TRUE(bmp);
        for (int j = 0; j < 101; ++j) {
            for (int i = 0; i < 101; ++i) {
                const double r = std::hypot(i - 50, j - 50);
                // Pixels exactly at radius 20, such as (62, 66) with offsets 12 and 16, could fall
                // on either side of the edge in float, so they are skipped.
                if (std::fabs(r - 20) < 1e-9)
                    continue;
                ASSERT_EQ(bmp->Row(j)[i], r < 20 ? kBlack : kWhite) << i << ", " << j;
            }
        }
    });
}

// A horizontal diagonal line must reproduce LeftToRight exactly. The second call swaps the first
// and second coordinate pairs of the first, reversing the line, so its picture must be LeftToRight
// mirrored: column i equals column 63 - i.
TEST(GradientRenderer, DiagonalWithHorizontalLineMatchesLeftToRightOrItsMirror)
{
    OnEachTarget([] {
        const std::shared_ptr<Bitmap> ltr = Model(LeftToRight, 64, 16, kThreeStops).Render();
        const std::shared_ptr<Bitmap> right = WithLine(Model(Diagonal, 64, 16, kThreeStops), -5, 3, 20, 3).Render();
        const std::shared_ptr<Bitmap> left = WithLine(Model(Diagonal, 64, 16, kThreeStops), 20, 3, -5, 3).Render();
        ASSERT_TRUE(ltr && right && left);
        for (int j = 0; j < 16; ++j) {
            for (int i = 0; i < 64; ++i) {
                ASSERT_EQ(right->Row(j)[i], ltr->Row(j)[i]) << i << ", " << j;
                ASSERT_EQ(left->Row(j)[i], ltr->Row(j)[63 - i]) << i << ", " << j;
            }
        }
    });
}

TEST(GradientRenderer, DefaultDiagonalStartsAtTopLeftAndRunsAlongTheLine)
{
    OnEachTarget([] {
        // 40 x 31: the default line runs in the direction (w, h - 1) = (40, 30).
        const std::shared_ptr<Bitmap> bmp = Model(Diagonal, 40, 31, kBlackToWhite).Render();
        ASSERT_TRUE(bmp);
        // Channel 0 stands for every channel here, since black to white keeps them equal. The
        // top-left pixel is near black and the bottom-right near white.
        EXPECT_LE(Channel(bmp->Row(0)[0], 0), 5);
        EXPECT_GE(Channel(bmp->Row(30)[39], 0), 250);
        // Lines of equal colour are perpendicular to it, along (3, -4); colour grows along (4, 3).
        const int i0 = 20, j0 = 15;
        // (3, -4) is perpendicular to (4, 3), since 12 - 12 = 0. So the seven pixels from (11, 27)
        // to (29, 3) lie on one line of equal colour and must agree within one level.
        for (int k = -3; k <= 3; ++k)
            EXPECT_NEAR(Channel(bmp->Row(j0 - 4 * k)[i0 + 3 * k], 0), Channel(bmp->Row(j0)[i0], 0), 1) << k;
        // One step of (4, 3), five pixels along the line, must raise the level by more than 20,
        // which rules out a gradient running across the line.
        EXPECT_GT(Channel(bmp->Row(j0 + 3)[i0 + 4], 0), Channel(bmp->Row(j0)[i0], 0) + 20);
    });
}

TEST(GradientRenderer, RadialCentreHasFirstColourAndOutsideHasExactlyTheLast)
{
    struct Case {
        int width, height;
        RectF ellipse = {};  // unset: the default
        PointF center = {};  // unset: the default
        struct {
            int i, j;
        } centrePixel;
    };
    // Pixel (i, j) sits at (i - (w - 1) / 2, j - (h - 1) / 2). The second ellipse's centre is
    // (-50.5 + 40, -20.5 + 20) = (-10.5, -0.5), which in a 200 x 100 image is pixel (89, 49). The
    // centre (-30.5, -10.5) of the third case is pixel (69, 39).
    const Case cases[] = {
        {.width = 401, .height = 301, .centrePixel = {200, 150}},
        {.width = 200, .height = 100, .ellipse = {-50.5f, -20.5f, 80, 40}, .centrePixel = {89, 49}},
        {.width = 200,
         .height = 100,
         .ellipse = {-50.5f, -20.5f, 80, 40},
         .center = {-30.5f, -10.5f},
         .centrePixel = {69, 39}},
    };
    // The last colour is translucent (alpha 0x80), so pixels outside must carry it exactly, alpha
    // included, and the white stop at 60 sits between the two checked colours.
    const uint32_t first = 0xFF102030u, last = 0x804EC0BBu;
    OnEachTarget([&] {
        for (const Case& c : cases) {
            CVantelData d = Model(Radial, c.width, c.height, {{0, first, 0}, {60, 0xFFFFFFFFu, 0}, {100, last, 0}});
            d.m_ellipse = c.ellipse;
            d.m_center = c.center;
            const std::shared_ptr<Bitmap> bmp = d.Render();
            ASSERT_TRUE(bmp);
            EXPECT_EQ(bmp->Row(c.centrePixel.j)[c.centrePixel.i], first);
            RectF r;
            PointF ctr;
            // GetEllipse fills in the ellipse actually drawn, so the first case, which leaves it
            // unset, is checked against the resolved default ellipse.
            d.GetEllipse(r, ctr);
            for (int j = 0; j < c.height; ++j) {
                for (int i = 0; i < c.width; ++i) {
                    const double x = i - (c.width - 1) / 2.0, y = j - (c.height - 1) / 2.0;
                    // Offsets from the ellipse centre scaled by the half-axes. A sum of squares
                    // above 1 is outside the ellipse, where the colour must be the last one
                    // exactly.
                    const double qx = (x - r.x - r.width / 2) / (r.width / 2);
                    const double qy = (y - r.y - r.height / 2) / (r.height / 2);
                    // The 1e-6 margin leaves pixels on the outline out of the exact check.
                    if (qx * qx + qy * qy > 1.0 + 1e-6) {
                        ASSERT_EQ(bmp->Row(j)[i], last) << i << ", " << j;
                    }
                }
            }
        }
    });
}

TEST(GradientRenderer, DefaultEllipseLeavesCornersNearlyTheLastColour)
{
    OnEachTarget([] {
        const std::shared_ptr<Bitmap> bmp = Model(Radial, 400, 300, kBlackToWhite).Render();
        ASSERT_TRUE(bmp);
        // Channel 1 is green; black to white keeps all channels equal, so one suffices.
        for (auto [i, j] : {std::pair{0, 0}, {399, 0}, {0, 299}, {399, 299}})
            EXPECT_GE(Channel(bmp->Row(j)[i], 1), 250) << i << ", " << j;
    });
}

TEST(GradientRenderer, AlphaChannelExactlyWhenSomeColourIsTransparent)
{
    struct Case {
        uint32_t firstColor;
        bool hasAlpha;
    };
    // 0xFE123456, one level short of opaque, must still give the bitmap an alpha channel.
    const Case cases[] = {
        {.firstColor = kBlack, .hasAlpha = false},
        {.firstColor = 0x80000000u, .hasAlpha = true},
        {.firstColor = 0xFE123456u, .hasAlpha = true},
    };
    OnEachTarget([&] {
        for (const Case& c : cases) {
            const CVantelData d = Model(TopToBottom, 400, 400, {{0.0f, c.firstColor, 0}, {100.0f, kWhite, 0}});
            // The renderer reports alpha before drawing, and the bitmap it draws must report the
            // same.
            EXPECT_EQ(GradientRenderer(d).HasAlpha(), c.hasAlpha);
            const std::shared_ptr<Bitmap> bmp = d.Render();
            ASSERT_TRUE(bmp);
            EXPECT_EQ(bmp->HasAlpha(), c.hasAlpha);
            // Row 0 is almost the first colour, row 399 almost white; rows are uniform.
            for (int ch = 0; ch < 4; ++ch) {
                EXPECT_NEAR(Channel(bmp->Row(0)[0], ch), Channel(c.firstColor, ch), 1);
                EXPECT_NEAR(Channel(bmp->Row(399)[0], ch), 255, 1);
            }
            for (int j = 0; j < 400; ++j)
                for (int i = 1; i < 400; ++i)
                    ASSERT_EQ(bmp->Row(j)[i], bmp->Row(j)[0]);
            // An opaque gradient must not let rounding or blending leave any pixel's alpha below
            // 0xFF.
            if (!c.hasAlpha) {
                for (uint32_t px : Pixels(*bmp))
                    ASSERT_EQ(px >> 24, 0xFFu);
            }
        }
    });
}

TEST(GradientRenderer, OutOfOrderStopsAreDrawnInPositionOrder)
{
    OnEachTarget([] {
        const CVantelData sorted = Model(LeftToRight, 200, 3, {{0, kBlack, 0}, {30, 0xFFFF0000u, 0}, {70, kWhite, 0}});
        const CVantelData unsorted =
            Model(LeftToRight, 200, 3, {{0, kBlack, 0}, {70, kWhite, 0}, {30, 0xFFFF0000u, 0}});
        // BuildStops appends a stop at 100 with the list's last colour (red).
        CVantelData expected = sorted;
        expected.m_points.push_back({100, 0xFFFF0000u, 0});
        EXPECT_EQ(Pixels(*unsorted.Render()), Pixels(*expected.Render()));
    });
}

}  // namespace

namespace {

// Pairs each renderer method with the name reference::Mix understands. "linear" and "oklab" take
// Mix's first branch, and any other name, here "oklch", takes the OkLCh branch.
struct MethodName {
    Interpolation method;
    const char* name;
};

}  // namespace

// The perceptual methods on the new shapes: every pixel within one level of
// the method's exact mix of two translucent stops at the shape's t, rounded
// (as the ramps promise), allowing for the float error of t on the curves.
TEST(GradientRenderer, ShapesDrawEveryInterpolationMethod)
{
    const MethodName methods[] = {
        {Interpolation::Linear, "linear"}, {Interpolation::Oklab, "oklab"}, {Interpolation::OkLCh, "oklch"}};
    // kFrom has alpha 0x40, so Mix weights the colours by alpha. At u = 0.5 the weights are about
    // 0.125 and 0.5, giving kTo 80% of the colour, while alpha is the plain average, about 159.5.
    constexpr uint32_t kFrom = 0x40FF2000u, kTo = 0xFF0030FFu;
    struct Shape {
        const char* name;
        GradientShape shape;
        Spread spread;
    };
    // Each shape is paired with a different spread, so every spread and every shape is drawn with
    // every method.
    const Shape shapes[] = {
        {.name = "conic reflect", .shape = GradientShape::Conic, .spread = Spread::Reflect},
        {.name = "diamond repeat", .shape = GradientShape::Diamond, .spread = Spread::Repeat},
        {.name = "square pad", .shape = GradientShape::Square, .spread = Spread::Pad},
        {.name = "spiral", .shape = GradientShape::Spiral, .spread = Spread::Default},
    };
    OnEachTarget([&] {
        for (const MethodName& m : methods) {
            for (const Shape& shape : shapes) {
                SCOPED_TRACE(std::string(m.name) + ", " + shape.name);
                CVantelData d = Model(Radial, 150, 110, {{0, kFrom, 0}, {100, kTo, 0}});
                d.m_ellipse = {-50, -30, 90, 70};
                d.m_center = {-10, 5};
                d.m_interpolation = m.method;
                d.m_shape = shape.shape;
                d.m_spread = shape.spread;
                d.m_angle = 20.0f;
                d.m_turnLength = 30.0f;
                // Built only after every field is set, so the reference sees the same shape,
                // spread, angle and turn length as the render.
                const Reference ref(d);
                const std::shared_ptr<Bitmap> bmp = d.Render();
                ASSERT_TRUE(bmp);
                for (int j = 0; j < d.m_height; ++j) {
                    for (int i = 0; i < d.m_width; ++i) {
                        const Reference::ShapeSample sample = ref.ShapeAt(i, j);
                        // Pixels the reference marks to skip are left out of the comparison.
                        if (sample.skip)
                            continue;
                        const std::array<double, 4> exact = reference::Mix(kFrom, kTo, sample.t, m.name);
                        const uint32_t got = bmp->Row(j)[i];
                        // Mix returns red, green, blue and alpha in that order, while Channel
                        // counts bytes from the low end of ARGB, so red is Channel 2 and blue
                        // Channel 0.
                        const int channels[4] = {2, 1, 0, 3};  // red, green, blue, alpha
                        // 1.5 levels covers rounding and one level besides. Each unit of t's float
                        // error adds 1000 levels, so a tError of 1e-4 widens the bound by 0.1.
                        for (int c = 0; c < 4; ++c)
                            ASSERT_LE(std::fabs(Channel(got, channels[c]) - exact[size_t(c)]), 1.5 + 1000 * sample.tError)
                                << "pixel (" << i << ", " << j << ") channel " << c << " at t " << sample.t;
                    }
                }
            }
        }
    });
}
