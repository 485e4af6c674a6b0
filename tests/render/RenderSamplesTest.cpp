// Sampling chosen pixels, inside and outside the image, as the canvas does
// when zoomed, on every SIMD target.

#include <cmath>
#include <cstddef>
#include <memory>
#include <numeric>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "model/CVantelData.h"
#include "render/Bitmap.h"
#include "render/GradientRenderer.h"
#include "render/ReferencePicture.h"
#include "render/RendererFixture.h"

using namespace lumora;

namespace {

// One parameter of the suite: the label that names the test and shows in failures, and the
// gradient model that is both rendered and sampled.
struct SamplesCase {
    const char* name;
    CVantelData data;
};

// gtest calls this to print a parameter in failure output, so only the case's name appears instead
// of the bytes of its model.
void PrintTo(const SamplesCase& c, std::ostream* os) { *os << c.name; }

std::vector<SamplesCase> SamplesCases()
{
    // Most cases are 61 x 47 so the outside indices of the second test fall just past the image;
    // the 900 x 400 cases are large enough for the renderer to share rows between threads.
    return {
        {.name = "TopToBottom", .data = Model(TopToBottom, 61, 47, kThreeStops)},
        {.name = "LeftToRight", .data = Model(LeftToRight, 61, 47, kThreeStops)},
        {.name = "Diagonal", .data = Model(Diagonal, 61, 47, kThreeStops)},
        {.name = "DiagonalManyStops", .data = WithLine(Model(Diagonal, 61, 47, ManyStops()), 3, 9, -4, 1)},
        {.name = "Radial", .data = Model(Radial, 61, 47, kThreeStops)},
        {.name = "RadialOffCentre",
         .data = WithCenter(WithEllipse(Model(Radial, 61, 47, kThreeStops), {-20, -15, 35, 30}), {4, -3})},
        {.name = "Conic", .data = [] {
             // Conic, spiral and diamond cases start from a Radial model and change only m_shape,
             // so m_type stays Radial and the second test treats them as drawn.
             CVantelData d = WithCenter(Model(Radial, 61, 47, kThreeStops), {4, -3});
             d.m_shape = GradientShape::Conic;
             d.m_spread = Spread::Reflect;
             d.m_angle = 33.0f;
             return d;
         }()},
        {.name = "SpiralOnTwoThreads", .data = [] {
             CVantelData d = WithCenter(Model(Radial, 900, 400, kThreeStops), {-100, 50});
             d.m_shape = GradientShape::Spiral;
             d.m_turnLength = -70.0f;
             return d;
         }()},
        {.name = "DiamondRepeat", .data = [] {
             CVantelData d = WithEllipse(Model(Radial, 61, 47, kThreeStops), {-20, -15, 35, 30});
             d.m_shape = GradientShape::Diamond;
             d.m_spread = Spread::Repeat;
             return d;
         }()},
        {.name = "UnknownType", .data = Model(GradientType(9), 61, 47, kThreeStops)},
        {.name = "DiagonalOnTwoThreads", .data = WithLine(Model(Diagonal, 900, 400, kThreeStops), 0, 0, 5, 2)},
        {.name = "RadialOnTwoThreads", .data = WithCenter(Model(Radial, 900, 400, kThreeStops), {-100, 50})},
    };
}

using RenderSamples = testing::TestWithParam<SamplesCase>;

// The samples must equal the full render bit for bit at the same pixels, and no write may reach
// the padding after a row's samples.
TEST_P(RenderSamples, SameValuesAsRenderAtTheSamePixels)
{
    const CVantelData& d = GetParam().data;
    // Scrambled, repeated columns and a few rows: each pixel lands in a
    // different place of the vectors than in the full render.
    std::vector<int> cols;
    // Because 7 shares no factor with 61 or 900, each column appears exactly three times in a
    // scrambled order; for width 61, k = 0, 1, 9 give 3, 10, 5.
    for (int k = 0; k < 3 * d.m_width; ++k)
        cols.push_back((k * 7 + 3) % d.m_width);
    // Every row is below 47, so it is valid for both sizes; 17 is asked for twice.
    const std::vector<int> rows = {46, 0, 17, 17, 3, 29};
    // Five spare slots after each output row; anything written there shows as a change to the
    // sentinel.
    const ptrdiff_t stride = ptrdiff_t(cols.size()) + 5;
    OnEachTarget([&] {
        // Rendered inside the lambda, so the expected pixels come from the same target as the
        // samples.
        const std::shared_ptr<Bitmap> bmp = d.Render();
        ASSERT_TRUE(bmp);
        std::vector<uint32_t> out(rows.size() * size_t(stride), 0x12345678u);
        GradientRenderer(d).RenderSamples(cols.data(), int(cols.size()), rows.data(), int(rows.size()), out.data(),
                                          stride);
        for (size_t v = 0; v < rows.size(); ++v) {
            for (size_t u = 0; u < cols.size(); ++u)
                ASSERT_EQ(out[v * stride + u], bmp->Row(rows[v])[cols[u]]) << cols[u] << ", " << rows[v];
            for (ptrdiff_t u = ptrdiff_t(cols.size()); u < stride; ++u)
                ASSERT_EQ(out[v * stride + u], 0x12345678u) << "wrote past the row";
        }
    });
}

// Indices before, at and past the edges must follow the same shape as the inside, checked against
// the independent reference within its tolerance rather than exactly.
TEST_P(RenderSamples, OutsideIndicesFollowTheSameShape)
{
    const CVantelData& d = GetParam().data;
    // Only types from TopToBottom to Radial in enum order are drawn; any other type must fill
    // every sample.
    const bool drawn = d.m_type >= TopToBottom && d.m_type <= Radial;
    const Reference ref(d);
    // For the 61 x 47 cases these include -61, 61 and 122 for columns and -47, 47 and 93 for rows,
    // that is, exactly one and two image sizes away.
    const std::vector<int> cols = {-200, -61, -1, 0, 60, 61, 75, 122, 150, 400};
    const std::vector<int> rows = {-100, -47, -1, 46, 47, 93, 140, 300};
    OnEachTarget([&] {
        std::vector<uint32_t> out(cols.size() * rows.size());
        GradientRenderer(d).RenderSamples(cols.data(), int(cols.size()), rows.data(), int(rows.size()), out.data(),
                                          ptrdiff_t(cols.size()));
        for (size_t v = 0; v < rows.size(); ++v) {
            for (size_t u = 0; u < cols.size(); ++u) {
                if (!drawn) {
                    // An undrawn model gives 0 when it has transparency and opaque black
                    // otherwise, at every index.
                    ASSERT_EQ(out[v * cols.size() + u], d.HasTransparency() ? 0u : kBlack);
                    continue;
                }
                const Reference::ShapeSample sample = ref.SampleAt(cols[u], rows[v]);
                // Points the reference marks with skip are not checked.
                if (sample.skip)
                    continue;
                // Each of the four channels must lie within the tolerance the reference derives
                // from t and that t's error.
                for (int c = 0; c < 4; ++c)
                    ASSERT_NEAR(Channel(out[v * cols.size() + u], c), ref.ChannelAt(sample.t, c),
                                ref.ToleranceAt(sample.t, c, sample.tError))
                        << cols[u] << ", " << rows[v] << " channel " << c;
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderSamples, testing::ValuesIn(SamplesCases()), CaseName<SamplesCase>);

// Enough samples for two threads; every row asked for twice, as a zoom of
// 200 % does, and many points.
TEST(GradientRenderer, ScreenfulOfSamplesMatchesTheRender)
{
    // 3000 stops spread evenly over the whole ramp and a moved centre, so neighbouring pixels fall
    // between different stops.
    const CVantelData d = WithCenter(Model(Radial, 700, 500, Stops({.count = 3000, .from = 0, .to = 100})), {40, -30});
    std::vector<int> cols(700), rows;
    std::iota(cols.begin(), cols.end(), 0);
    // Each row is pushed twice, giving 1000 output rows of 700 columns.
    for (int j = 0; j < 500; ++j)
        rows.insert(rows.end(), {j, j});
    OnEachTarget([&] {
        const std::shared_ptr<Bitmap> bmp = d.Render();
        ASSERT_TRUE(bmp);
        std::vector<uint32_t> out(cols.size() * rows.size());
        GradientRenderer(d).RenderSamples(cols.data(), int(cols.size()), rows.data(), int(rows.size()), out.data(),
                                          ptrdiff_t(cols.size()));
        for (size_t v = 0; v < rows.size(); ++v)
            for (size_t u = 0; u < cols.size(); ++u)
                ASSERT_EQ(out[v * cols.size() + u], bmp->Row(rows[v])[u]) << u << ", " << rows[v];
    });
}

// Rows above the image mirror the rows below the top edge; rows past the
// bottom mirror those above it, and the pattern repeats every 2h rows.
TEST(GradientRenderer, MirroredWrapRepeatsTheEndColoursBeyondTheLine)
{
    const int h = 20;
    const CVantelData d = Model(TopToBottom, 1, h, kThreeStops);
    std::vector<int> rows;
    // From -60 to 79: three mirror periods above the image and two below.
    for (int j = -3 * h; j < 4 * h; ++j)
        rows.push_back(j);
    const int col = 0;
    OnEachTarget([&] {
        const std::shared_ptr<Bitmap> bmp = d.Render();
        ASSERT_TRUE(bmp);
        std::vector<uint32_t> out(rows.size());
        GradientRenderer(d).RenderSamples(&col, 1, rows.data(), int(rows.size()), out.data(), 1);
        for (size_t k = 0; k < rows.size(); ++k) {
            // Folds any row into 0..2h-1 and mirrors the upper half: row -1 gives (-1 % 40) + 40 =
            // 39, then 2*20 - 1 - 39 = 0; row 20 gives 19.
            int m = ((rows[k] % (2 * h)) + 2 * h) % (2 * h);
            if (m >= h)
                m = 2 * h - 1 - m;
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(Channel(out[k], c), Channel(bmp->Row(m)[0], c), 1) << "row " << rows[k];
        }
    });
}

}  // namespace
