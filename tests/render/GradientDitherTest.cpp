// Ordered dithering of shallow gradients against the Bayer matrix worked out
// independently, on every SIMD target.

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "model/CVantelData.h"
#include "render/Bitmap.h"
#include "render/GradientRenderer.h"
#include "render/RendererFixture.h"

using namespace lumora;

namespace {

// The 16 x 16 Bayer matrix by its recursive definition, M(2n) = [4M, 4M + 2;
// 4M + 3, 4M + 1], indexed [row][column].
std::vector<std::vector<int>> Bayer16()
{
    std::vector<std::vector<int>> m = {{0}};
    while (m.size() < 16) {
        const size_t n = m.size();
        std::vector<std::vector<int>> next(2 * n, std::vector<int>(2 * n));
        for (size_t y = 0; y < n; ++y) {
            for (size_t x = 0; x < n; ++x) {
                next[y][x] = 4 * m[y][x];
                next[y][x + n] = 4 * m[y][x] + 2;
                next[y + n][x] = 4 * m[y][x] + 3;
                next[y + n][x + n] = 4 * m[y][x] + 1;
            }
        }
        m = std::move(next);
    }
    return m;
}

// The black to 0xFF141414 line through its 21 whole levels, each level's
// point repeated: the same picture as its two ends alone, drawn from as many
// segments as points, so that the lanes of a vector crossing a level fall in
// repeat + 1 segments.
std::vector<GradientPoint> LevelsOnALine(int repeat)
{
    std::vector<GradientPoint> pts;
    for (uint32_t level = 0; level <= 20; ++level)
        for (int r = 0; r < repeat; ++r)
            pts.push_back({5.0f * float(level), 0xFF000000u | level * 0x010101u, 0});
    return pts;
}

// A straight sweep from one colour to another, over t from 0 to 1.
struct Sweep {
    const char* name;
    CVantelData data;
    uint32_t from, to;
    bool bestTargetOnly = false;  // large enough for two threads
};

// Each dithered pixel of the sweep is its exact value plus its ordered-dither
// offset, rounded; every 16 x 16 block averages to the exact value, where the
// rounded picture has bands.
void ExpectDitheredInProportion(const Sweep& c)
{
    constexpr int kBlock = 16;
    const CVantelData& d = c.data;
    const GradientRenderer renderer(d);
    const std::shared_ptr<Bitmap> rounded = renderer.Render();
    const std::shared_ptr<Bitmap> dithered = renderer.Render(GradientRenderer::Quantize::Dither);
    ASSERT_TRUE(rounded && dithered);
    const auto exact = [&](int i, int j, int ch) {
        const double t = d.m_type == LeftToRight ? (i + 0.5) / d.m_width : (j + 0.5) / d.m_height;
        return Channel(c.from, ch) + (Channel(c.to, ch) - Channel(c.from, ch)) * t;
    };
    const std::vector<std::vector<int>> bayer = Bayer16();
    int wrong = 0;
    for (int j = 0; j < d.m_height && wrong < 5; ++j) {
        for (int i = 0; i < d.m_width && wrong < 5; ++i) {
            for (int ch = 0; ch < 4; ++ch) {
                const double offset = (bayer[size_t(j % 16)][size_t(i % 16)] + 0.5) / 256.0 - 0.5;
                const double v = exact(i, j, ch) + offset + 0.5;
                if (std::fabs(v - std::round(v)) < 1e-3)
                    continue;  // too close to call
                if (Channel(dithered->Row(j)[i], ch) != int(std::floor(v))) {
                    ADD_FAILURE() << "pixel (" << i << ", " << j << ") channel " << ch << ": "
                                  << Channel(dithered->Row(j)[i], ch) << ", expected " << std::floor(v);
                    ++wrong;
                }
            }
        }
    }
    double worstDithered = 0.0, worstRounded = 0.0;
    for (int by = 0; by + kBlock <= d.m_height; by += kBlock) {
        for (int bx = 0; bx + kBlock <= d.m_width; bx += kBlock) {
            for (int ch = 0; ch < 4; ++ch) {
                double sumExact = 0.0, sumDithered = 0.0, sumRounded = 0.0;
                for (int j = by; j < by + kBlock; ++j) {
                    for (int i = bx; i < bx + kBlock; ++i) {
                        sumExact += exact(i, j, ch);
                        sumDithered += Channel(dithered->Row(j)[i], ch);
                        sumRounded += Channel(rounded->Row(j)[i], ch);
                    }
                }
                worstDithered = std::max(worstDithered, std::fabs(sumDithered - sumExact) / (kBlock * kBlock));
                worstRounded = std::max(worstRounded, std::fabs(sumRounded - sumExact) / (kBlock * kBlock));
            }
        }
    }
    EXPECT_LT(worstDithered, 0.05);
    EXPECT_GT(worstRounded, 0.3) << "the fixture has bands to remove";
}

// Rows of a top-to-bottom sweep: one level each when rounded, mostly two when dithered.
void ExpectDitheredRowsMixTwoLevels(const CVantelData& d)
{
    const GradientRenderer renderer(d);
    const std::shared_ptr<Bitmap> dithered = renderer.Render(GradientRenderer::Quantize::Dither);
    const std::shared_ptr<Bitmap> rounded = renderer.Render();
    ASSERT_TRUE(rounded && dithered);
    int mixedDithered = 0, mixedRounded = 0;
    for (int j = 0; j < d.m_height; ++j) {
        const auto distinct = [&](const Bitmap& b) {
            return std::set<uint32_t>(b.Row(j), b.Row(j) + d.m_width).size();
        };
        mixedDithered += distinct(*dithered) > 1;
        mixedRounded += distinct(*rounded) > 1;
    }
    EXPECT_EQ(mixedRounded, 0);
    EXPECT_GT(mixedDithered, d.m_height * 3 / 4);
}

// Shallow gradients, where rounding makes wide flat bands. The same sweep
// from thousands of points takes every segment lookup the renderer has: a
// few segments per vector, or hundreds.
TEST(GradientRenderer, DitherMixesNeighbouringLevelsInProportion)
{
    const Sweep sweeps[] = {
        {.name = "20 levels across 3840 pixels",
         .data = Model(LeftToRight, 3840, 2200, {{0.0f, 0xFF000000u, 0}, {100.0f, 0xFF141414u, 0}}),
         .from = 0xFF000000u,
         .to = 0xFF141414u,
         .bestTargetOnly = true},
        {.name = "alpha and colours at both ends of the range",
         .data = Model(TopToBottom, 48, 1024, {{0.0f, 0x0000FFFEu, 0}, {100.0f, 0x0A01FEFFu, 0}}),
         .from = 0x0000FFFEu,
         .to = 0x0A01FEFFu},
        {.name = "20 levels across 3840 pixels from 63 points",
         .data = Model(LeftToRight, 3840, 64, LevelsOnALine(3)),
         .from = 0xFF000000u,
         .to = 0xFF141414u},
        {.name = "20 levels across 3840 pixels from 10,290 points",
         .data = Model(LeftToRight, 3840, 64, LevelsOnALine(490)),
         .from = 0xFF000000u,
         .to = 0xFF141414u},
    };
    for (const Sweep& c : sweeps) {
        SCOPED_TRACE(c.name);
        OnTargets(TargetsFor(c.bestTargetOnly), [&] { ExpectDitheredInProportion(c); });
    }
    OnEachTarget([&] { ExpectDitheredRowsMixTwoLevels(sweeps[1].data); });
}

}  // namespace
