// The freeform shape against a double-precision reference of its rule,
// written from the rule: every pixel of every case, in every method, plain
// and dithered, on every SIMD target.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OklabReference.h"
#include "model/CVantelData.h"
#include "render/Bitmap.h"
#include "render/GradientRenderer.h"
#include "render/RendererFixture.h"

using namespace lumora;

namespace {

struct Placed {
    PointF place;
    uint32_t color;
};

// Builds freeform data of the Radial type, with each point's index as the first GradientPoint
// argument and 0 as the third.
CVantelData Freeform(int w, int h, const std::vector<Placed>& points, float falloff,
                     Interpolation method = Interpolation::Standard)
{
    CVantelData d;
    d.m_type = Radial;
    d.m_shape = GradientShape::Freeform;
    d.m_width = w;
    d.m_height = h;
    d.m_falloff = falloff;
    d.m_interpolation = method;
    for (size_t k = 0; k < points.size(); ++k)
        d.m_points.push_back(GradientPoint(float(k), points[k].color, 0, points[k].place));
    return d;
}

// The rule: sum w_k c_k / sum w_k, w_k = 1 / |P - X_k|^p, in the method's
// space (Oklab for OkLCh), premultiplied by alpha but in Standard; at a
// point's own place, the mean of the points there. Levels red, green, blue,
// alpha, unrounded.
std::array<double, 4> Reference(const CVantelData& d, double x, double y)
{
    const Interpolation m = d.m_interpolation;
    const bool standard = m == Interpolation::Standard;
    const bool lab = m == Interpolation::Oklab || m == Interpolation::OkLCh;
    std::vector<double> weights;
    bool atPoint = false;
    for (const GradientPoint& p : d.m_points) {
        const double dist = std::hypot(x - p.place.x, y - p.place.y);
        atPoint = atPoint || dist == 0.0;
        weights.push_back(dist == 0.0 ? 1.0 : 1.0 / std::pow(dist, double(d.m_falloff)));
    }
    double w = 0.0, wa = 0.0;
    reference::Vec3 sum{}, premultiplied{};
    for (size_t k = 0; k < weights.size(); ++k) {
        const GradientPoint& p = d.m_points[k];
        // On a shared place, each coincident point weighs 1 and all others 0, so a red and a blue
        // point on the same spot mix to their plain mean.
        const double weight = atPoint ? (std::hypot(x - p.place.x, y - p.place.y) == 0.0 ? 1.0 : 0.0) : weights[k];
        const double alpha = double(p.color >> 24) / 255.0;
        const reference::Vec3 c = standard ? reference::SrgbOf(p.color)
                                           : lab ? reference::OklabOf(p.color) : reference::LinearOf(p.color);
        w += weight;
        wa += weight * alpha;
        for (int i = 0; i < 3; ++i) {
            sum[i] += weight * c[i];
            premultiplied[i] += weight * alpha * c[i];
        }
    }
    reference::Vec3 mixed{};
    for (int i = 0; i < 3; ++i)
        mixed[i] = !standard && wa > 0.0 ? premultiplied[i] / wa : sum[i] / w;
    if (lab)
        mixed = reference::LinearFromOklab(mixed);
    std::array<double, 4> levels{};
    for (int i = 0; i < 3; ++i) {
        // Standard mixes gamma-encoded values directly and only clamps them; the other methods
        // leave linear light through ToGamma.
        const double v = standard ? std::clamp(mixed[i], 0.0, 1.0) : reference::ToGamma(mixed[i]);
        levels[i] = v * 255.0;
    }
    // Alpha is the weighted mean of the alphas: two points at equal distance with alphas 1 and 0
    // give 127.5 levels.
    levels[3] = wa / w * 255.0;
    return levels;
}

// Every channel of every pixel within one level of the reference.
void ExpectNearReference(const CVantelData& d, const Bitmap& bmp)
{
    // Pixel centres are measured from the image centre: with width 67, ox is 33, so column 0 is at
    // x = -33 and column 33 at 0.
    const double ox = (d.m_width - 1) * 0.5, oy = (d.m_height - 1) * 0.5;
    int reported = 0;
    for (int j = 0; j < d.m_height; ++j) {
        for (int i = 0; i < d.m_width; ++i) {
            const std::array<double, 4> want = Reference(d, i - ox, j - oy);
            const uint32_t got = bmp.Row(j)[i];
            // Reorders the pixel's channels to red, green, blue, alpha to match the reference's
            // layout.
            const int channels[4] = {Channel(got, 2), Channel(got, 1), Channel(got, 0), Channel(got, 3)};
            for (int c = 0; c < 4; ++c) {
                // The test fails on any channel more than one level off, but only the first six
                // such mismatches are reported per bitmap, so that one bad case cannot flood the
                // log.
                if (std::fabs(channels[c] - want[c]) <= 1.0 || reported++ > 5)
                    continue;
                ADD_FAILURE() << "pixel (" << i << ", " << j << ") channel " << c << ": " << channels[c]
                              << " against " << want[c];
            }
        }
    }
}

const Interpolation kMethods[] = {Interpolation::Standard, Interpolation::Linear, Interpolation::Oklab,
                                  Interpolation::OkLCh};

TEST(Freeform, EveryPixelWithinALevelOfTheReference)
{
    struct Case {
        const char* name;
        int width, height;
        std::vector<Placed> points;
        float falloff;
    };
    const std::vector<Placed> two = {{{-20.3f, -4.0f}, 0xFFE02010u}, {{25.0f, 9.7f}, 0xFF1040D0u}};
    const std::vector<Placed> collinear = {
        {{-30.0f, -20.0f}, 0xFFFFFFFFu}, {{0.0f, 0.0f}, 0xFF20A040u}, {{30.0f, 20.0f}, 0xFF000000u}};
    // The first two points share the centre of pixel (37, 16) in a 64 by 40 image: 37 - 31.5 = 5.5
    // and 16 - 19.5 = -3.5.
    const std::vector<Placed> coincident = {
        {{5.5f, -3.5f}, 0xFFFF0000u}, {{5.5f, -3.5f}, 0xFF0000FFu}, {{-25.0f, 12.0f}, 0xFFFFFF00u}};
    // All three points lie far outside the image, so every pixel is mixed only from distant
    // points.
    const std::vector<Placed> outside = {
        {{-400.0f, 10.0f}, 0xFF803000u}, {{700.0f, -250.0f}, 0xFF00C0FFu}, {{0.0f, 5000.0f}, 0xFF40FF40u}};
    // The fully clear 0x00000000 point adds weight to the alpha sum but no colour to the
    // premultiplied sum.
    const std::vector<Placed> translucent = {
        {{-20.0f, -10.0f}, 0x40FF0000u}, {{20.0f, -10.0f}, 0x00000000u}, {{0.0f, 18.5f}, 0xC00060FFu}};
    // Both points are clear, so the reference takes its wa == 0 branch for every pixel.
    const std::vector<Placed> transparent = {{{-10.0f, 0.0f}, 0x00FF0000u}, {{10.0f, 0.0f}, 0x0000FF00u}};
    const Case cases[] = {
        {.name = "two points p=2", .width = 67, .height = 41, .points = two, .falloff = 2.0f},
        {.name = "two points p=1", .width = 67, .height = 41, .points = two, .falloff = 1.0f},
        {.name = "two points p=8", .width = 67, .height = 41, .points = two, .falloff = 8.0f},
        {.name = "collinear p=3", .width = 70, .height = 50, .points = collinear, .falloff = 3.0f},
        {.name = "collinear p=2.5", .width = 70, .height = 50, .points = collinear, .falloff = 2.5f},
        {.name = "coincident on a pixel centre p=2", .width = 64, .height = 40, .points = coincident,
         .falloff = 2.0f},
        {.name = "coincident p=8", .width = 64, .height = 40, .points = coincident, .falloff = 8.0f},
        {.name = "outside the image p=1", .width = 50, .height = 37, .points = outside, .falloff = 1.0f},
        {.name = "outside the image p=8", .width = 50, .height = 37, .points = outside, .falloff = 8.0f},
        {.name = "translucent p=2", .width = 61, .height = 45, .points = translucent, .falloff = 2.0f},
        {.name = "translucent p=7", .width = 61, .height = 45, .points = translucent, .falloff = 7.0f},
        {.name = "all transparent", .width = 33, .height = 9, .points = transparent, .falloff = 2.0f},
        {.name = "one point", .width = 20, .height = 20, .points = {{{3.0f, 4.0f}, 0x80123456u}}, .falloff = 2.0f},
    };
    OnEachTarget([&] {
        for (const Case& c : cases) {
            for (Interpolation method : kMethods) {
                SCOPED_TRACE(std::string(c.name) + ", method " + std::to_string(int(method)));
                const CVantelData d = Freeform(c.width, c.height, c.points, c.falloff, method);
                const GradientRenderer renderer(d);
                // Dithered output must also stay within one level of the unrounded reference, not
                // only plain rounding.
                for (auto quantize : {GradientRenderer::Quantize::Round, GradientRenderer::Quantize::Dither}) {
                    const std::shared_ptr<Bitmap> bmp = renderer.Render(quantize);
                    ASSERT_TRUE(bmp);
                    ExpectNearReference(d, *bmp);
                }
            }
        }
    });
}

// A point on a pixel centre gives that pixel its own colour exactly, however
// steep the falloff and however near the other points stand.
TEST(Freeform, APointsOwnPlaceHasItsOwnColour)
{
    // The first three points land on the centres of pixels (21, 16), (22, 16) and (52, 8), since
    // 64 by 32 puts the centres at i - 31.5 and j - 15.5. The fourth point, at x = -9.5001, lies
    // 0.0001 off the centre of pixel (22, 17), so it weighs enormously there but does not count as
    // being on its place.
    const std::vector<Placed> points = {{{-10.5f, 0.5f}, 0xFF123456u}, {{-9.5f, 0.5f}, 0xFFFEDCBAu},
                                        {{20.5f, -7.5f}, 0x80FF8000u}, {{-9.5001f, 1.5f}, 0xFF00FF00u}};
    OnEachTarget([&] {
        for (float falloff : {1.0f, 2.0f, 4.5f, 8.0f}) {
            for (Interpolation method : kMethods) {
                SCOPED_TRACE(std::to_string(falloff) + ", method " + std::to_string(int(method)));
                const CVantelData d = Freeform(64, 32, points, falloff, method);
                // Renders through the data's own Render rather than a GradientRenderer built in
                // the test.
                const std::shared_ptr<Bitmap> bmp = d.Render();
                ASSERT_TRUE(bmp);
                // Pixel (i, j) has its centre at (i - 31.5, j - 15.5).
                EXPECT_EQ(bmp->Row(16)[21], 0xFF123456u);
                EXPECT_EQ(bmp->Row(16)[22], 0xFFFEDCBAu);
                // The translucent point must keep its alpha of 0x80 exactly as well as its colour.
                EXPECT_EQ(bmp->Row(8)[52], 0x80FF8000u);
                ExpectNearReference(d, *bmp);
            }
        }
    });
}

// Places not set stand on a circle of a quarter of the shorter side; a
// gradient without points is white; the falloff is drawn within 1..8.
TEST(Freeform, UnsetPlacesEmptyListsAndFalloffsOutOfRange)
{
    CVantelData unset = Freeform(80, 40, {{PointF{}, 0xFFFF0000u}, {PointF{}, 0xFF0000FFu}}, 2.0f);
    const std::shared_ptr<Bitmap> circle = unset.Render();
    ASSERT_TRUE(circle);
    // Pixel (40, 10) has its centre (0.5, -9.5), near the first point at
    // (0, -10); (40, 29) near the second at (0, 10).
    EXPECT_GT(Channel(circle->Row(10)[40], 2), 240);
    EXPECT_GT(Channel(circle->Row(29)[40], 0), 240);

    // An empty point list must give a 10 by 10 bitmap with all 100 pixels opaque white.
    const std::shared_ptr<Bitmap> empty = Freeform(10, 10, {}, 2.0f).Render();
    ASSERT_TRUE(empty);
    EXPECT_EQ(Pixels(*empty), std::vector<uint32_t>(100, kWhite));

    const std::vector<Placed> two = {{{-20.0f, 0.0f}, kBlack}, {{20.0f, 0.0f}, kWhite}};
    struct Case {
        float stored;
        float drawn;
    };
    // Each stored falloff must draw exactly like its drawn value: zero and negative values like 1,
    // 12 and infinity like 8, and NaN like 2.
    for (const Case c : {Case{0.0f, 1.0f}, Case{-3.0f, 1.0f}, Case{12.0f, 8.0f}, Case{kInf, 8.0f}, Case{kNaN, 2.0f}}) {
        SCOPED_TRACE(c.stored);
        const std::shared_ptr<Bitmap> got = Freeform(60, 10, two, c.stored).Render();
        const std::shared_ptr<Bitmap> want = Freeform(60, 10, two, c.drawn).Render();
        ASSERT_TRUE(got && want);
        EXPECT_EQ(Pixels(*got), Pixels(*want));
    }
}

// The canvas's samples are the picture's pixels.
TEST(Freeform, SamplesMatchThePicture)
{
    const CVantelData d = Freeform(300, 200, {{{-100.0f, -50.0f}, 0xFFE02010u}, {{90.0f, 70.0f}, 0x801040D0u},
                                              {{0.0f, 0.0f}, 0xFF20C020u}}, 3.0f, Interpolation::Oklab);
    const GradientRenderer renderer(d);
    const std::shared_ptr<Bitmap> bmp = renderer.Render();
    ASSERT_TRUE(bmp);
    // Columns and rows repeat (7, 7 and 100, 100) and run out of order (299 before 298), so
    // sampling must not assume sorted or unique indices.
    const std::vector<int> cols = {0, 7, 7, 150, 299, 298};
    const std::vector<int> rows = {0, 100, 100, 199};
    std::vector<uint32_t> out(cols.size() * rows.size());
    // The output stride equals the number of columns, so the samples of row v start at v * 6 in
    // out.
    renderer.RenderSamples(cols.data(), int(cols.size()), rows.data(), int(rows.size()), out.data(),
                           ptrdiff_t(cols.size()));
    for (size_t v = 0; v < rows.size(); ++v)
        for (size_t u = 0; u < cols.size(); ++u)
            EXPECT_EQ(out[v * cols.size() + u], bmp->Row(rows[v])[cols[u]]);
}

// Switching to freeform puts the points along the line the current shape
// draws them on, moved across it to pass through the image centre.
TEST(Freeform, PlacesAlongTheCurrentLine)
{
    struct Case {
        const char* name;
        CVantelData data;
        std::vector<PointF> places;
    };
    // With stops at 0, 25 and 100 on a 60-high top-to-bottom line from y = -30 to 30, the middle
    // stop lands at -30 + 0.25 * 60 = -15.
    const std::vector<GradientPoint> points = {{0.0f, kBlack}, {25.0f, kWhite}, {100.0f, kBlack}};
    // The diagonal case, whose line runs horizontally from (0, 0) to (40, 0), expects the same
    // places as left to right across the 100-wide image, not places along its own 40-long line.
    const Case cases[] = {
        {.name = "top to bottom", .data = Model(TopToBottom, 100, 60, points),
         .places = {{0.0f, -30.0f}, {0.0f, -15.0f}, {0.0f, 30.0f}}},
        {.name = "left to right", .data = Model(LeftToRight, 100, 60, points),
         .places = {{-50.0f, 0.0f}, {-25.0f, 0.0f}, {50.0f, 0.0f}}},
        {.name = "diagonal, line off the centre", .data = WithLine(Model(Diagonal, 100, 100, points), 0, 0, 40, 0),
         .places = {{-50.0f, 0.0f}, {-25.0f, 0.0f}, {50.0f, 0.0f}}},
        {.name = "radial", .data = WithCenter(WithEllipse(Model(Radial, 100, 60, points), {-40, -20, 60, 30}), {5, 2}),
         .places = {{5.0f, 2.0f}, {12.5f, 2.0f}, {35.0f, 2.0f}}},
    };
    // In the radial case the places run from the centre (5, 2) along x by half the box width, 30,
    // so position 25 lands at 5 + 0.25 * 30 = 12.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PointF> got = c.data.PlacesAlongLine();
        ASSERT_EQ(got.size(), c.places.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].x, c.places[k].x, 1e-3) << k;
            EXPECT_NEAR(got[k].y, c.places[k].y, 1e-3) << k;
        }
    }
}

}  // namespace
