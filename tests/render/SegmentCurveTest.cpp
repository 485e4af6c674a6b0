/*
 * Checks how each segment of a ramp is mixed between its two points, following the segment's curve
 * and its midpoint. A ramp is rendered as a two-pixel-wide TopToBottom column, so each row stands
 * for one t. ExactAt recomputes that row's colour in double precision: it finds the segment that
 * holds t, maps t through CurveFraction, and mixes the two colours with Mixed. The other tests
 * inspect the stops built for Step and for a straight segment with a moved midpoint, show that
 * default segments leave the picture unchanged, and show that dithering stays within one level of
 * rounding.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OklabReference.h"
#include "RendererFixture.h"
#include "model/CVantelData.h"
#include "render/Bitmap.h"
#include "render/GradientRenderer.h"

using namespace lumora;

namespace {

using Levels = std::array<double, 4>;  // red, green, blue, alpha

// The mixing fraction of a segment, written from the curves' definitions.
double CurveFraction(SegmentCurve curve, double m, double x)
{
    constexpr double pi = 3.14159265358979323846;
    // Piecewise straight map that sends x = m to 0.5: with m = 0.25, x = 0.125 gives 0.25 and x =
    // 0.625 gives 0.5 + 0.5 * 0.375 / 0.75 = 0.75.
    const double l = x < m ? 0.5 * x / m : 0.5 + 0.5 * (x - m) / (1.0 - m);
    switch (curve) {
    case SegmentCurve::Linear: return l;
    // The power is chosen so that m itself maps to 0.5: m = 0.25 gives power 0.5, and m = 0.5
    // gives power 1, a straight line; m = 0.01 gives about 0.15.
    case SegmentCurve::Curved: return std::pow(x, std::log(0.5) / std::log(m));
    // A half sine over l: 0, 0.5 and 1 give 0, 0.5 and 1, with flat ends.
    case SegmentCurve::Smooth: return (std::sin(-pi / 2.0 + pi * l) + 1.0) / 2.0;
    // A quarter circle rising steeply at the start; EaseIn below is its mirror, steep at the end.
    case SegmentCurve::EaseOut: return std::sqrt(1.0 - (l - 1.0) * (l - 1.0));
    case SegmentCurve::EaseIn: return 1.0 - std::sqrt(1.0 - l * l);
    case SegmentCurve::Step: return x < m ? 0.0 : 1.0;
    }
    // Reached only for a curve value outside the cases, which is then mixed as straight.
    return l;
}

// Pairs an interpolation with the name handed to the reference mixer and shown in traces.
struct Method {
    Interpolation method;
    const char* name;
};
constexpr Method kMethods[] = {{Interpolation::Standard, "standard"},
                               {Interpolation::Linear, "linear"},
                               {Interpolation::Oklab, "oklab"},
                               {Interpolation::OkLCh, "oklch"}};

Levels LevelsOf(uint32_t c)
{
    // Colours are read as alpha in the top byte, then red, green and blue.
    return {double((c >> 16) & 255), double((c >> 8) & 255), double(c & 255), double(c >> 24)};
}

// Standard mixes the straight channels; the others as the Oklab reference does.
Levels Mixed(uint32_t c0, uint32_t c1, double f, const Method& m)
{
    // Every method except Standard is mixed by the Oklab reference, chosen by its name.
    if (m.method != Interpolation::Standard)
        return reference::Mix(c0, c1, f, m.name);
    const Levels a = LevelsOf(c0), b = LevelsOf(c1);
    Levels r{};
    for (size_t c = 0; c < 4; ++c)
        r[c] = a[c] + (b[c] - a[c]) * f;
    return r;
}

// A ramp of points from 0 to 100 (in order) and the segments after each.
struct Ramp {
    std::vector<GradientPoint> points;
    std::vector<SegmentShape> segments;
};

// The exact colour at t: the segment whose span holds t, from the last
// point at or below it.
Levels ExactAt(const Ramp& ramp, double t, const Method& m)
{
    size_t k = 0;
    // Moves on while the next point is at or below t; the k + 2 bound keeps k + 1 a valid point,
    // so t past the end stays in the last segment. With hard stops at 40 and 40, t = 0.4 passes
    // both and lands in the segment that starts after the edge.
    while (k + 2 < ramp.points.size() && double(ramp.points[k + 1].position / 100.0f) <= t)
        ++k;
    const double p0 = double(ramp.points[k].position / 100.0f);
    const double p1 = double(ramp.points[k + 1].position / 100.0f);
    // Only reached at or past the last point, which then gives its own colour.
    if (t >= p1)
        return LevelsOf(ramp.points[k + 1].color);
    // A point with no segment entry uses the default shape.
    const SegmentShape s = k < ramp.segments.size() ? ramp.segments[k] : SegmentShape{};
    // Position within the segment, 0 at p0 and 1 at p1, before the curve is applied.
    const double f = CurveFraction(s.curve, double(s.midpoint), (t - p0) / (p1 - p0));
    return Mixed(ramp.points[k].color, ramp.points[k + 1].color, f, m);
}

CVantelData Column(const Ramp& ramp, Interpolation method, int height)
{
    // Two columns wide: only the rows, and so t, matter.
    CVantelData d = Model(TopToBottom, 2, height, ramp.points);
    d.m_segments = ramp.segments;
    d.m_interpolation = method;
    return d;
}

// Seven vivid points with the six curves between them.
Ramp SixCurves(float midpoint)
{
    Ramp r;
    const uint32_t colors[] = {0xFFE0203Cu, 0xFF1E64F0u, 0xFFF5D21Eu, 0xFF14A050u,
                               0xFF8C28C8u, 0xFFFFFFFFu, 0xFF000000u};
    for (int i = 0; i < 7; ++i)
        r.points.push_back({100.0f * float(i) / 6.0f, colors[i], 0});
    // Sets the last place to exactly 100 so the ramp ends there whatever the float division gives.
    r.points.back().position = 100.0f;
    // One segment for each curve value from 0 to kSegmentCurveCount - 1, in order, all with the
    // same midpoint.
    for (int c = 0; c < kSegmentCurveCount; ++c)
        r.segments.push_back({midpoint, SegmentCurve(c)});
    return r;
}

struct CurveCase {
    const char* name;
    Ramp ramp;
};

std::vector<CurveCase> CurveCases()
{
    // Midpoints near 0.01 and 0.99 push the Curved power and the piecewise map to their extremes;
    // the last two cases add hard stops and a segment 0.4 % wide.
    return {
        {.name = "six curves, midpoints at 50 %", .ramp = SixCurves(0.5f)},
        {.name = "six curves, midpoints near 0.01", .ramp = SixCurves(0.01f)},
        {.name = "six curves, midpoints near 0.99", .ramp = SixCurves(0.99f)},
        {.name = "six curves, midpoints at 0.23", .ramp = SixCurves(0.23f)},
        {.name = "translucent stops",
         .ramp = {.points = {{0, 0x00FF0000, 0}, {25, 0xFF0000FF, 0}, {50, 0x40FFFF00, 0}, {75, 0xC000FF00, 0},
                             {100, 0x10FF00FF, 0}},
                  .segments = {{0.3f, SegmentCurve::Curved}, {0.7f, SegmentCurve::Smooth},
                               {0.2f, SegmentCurve::EaseOut}, {0.9f, SegmentCurve::EaseIn}}}},
        {.name = "hard stops next to curved segments",
         .ramp = {.points = {{0, 0xFFFF0000, 0}, {40, 0xFF0000FF, 0}, {40, 0xFFFFFF00, 0}, {70, 0xFF00FFFF, 0},
                             {70, 0xFF000000, 0}, {100, 0xFFFFFFFF, 0}},
                  .segments = {{0.05f, SegmentCurve::EaseOut}, {0.6f, SegmentCurve::Step},
                               {0.95f, SegmentCurve::Step}, {0.5f, SegmentCurve::Linear},
                               {0.97f, SegmentCurve::Curved}}}},
        {.name = "a narrow steep segment",
         .ramp = {.points = {{0, 0xFF000000, 0}, {50, 0xFF102030, 0}, {50.4f, 0xFFF0E0D0, 0}, {100, 0xFF808080, 0}},
                  .segments = {{0.8f, SegmentCurve::EaseIn}, {0.02f, SegmentCurve::Curved},
                               {0.6f, SegmentCurve::Linear}}}},
    };
}

// The largest difference in levels of any visible channel from the rounded
// exact colour, rows with t = (j + 0.5) / height.
int WorstOffset(const Bitmap& bitmap, const Ramp& ramp, const Method& m)
{
    int worst = 0;
    const int height = bitmap.Height();
    for (int j = 0; j < height; ++j) {
        // Row centres: with height 2048, row 0 is t = 0.5 / 2048.
        const Levels exact = ExactAt(ramp, (j + 0.5) / height, m);
        const Levels drawn = LevelsOf(bitmap.Row(j)[0]);
        const long alpha = std::lround(exact[3]);
        for (size_t c = 0; c < 4; ++c) {
            // Red, green and blue are skipped where the exact alpha rounds to zero.
            if (c < 3 && alpha == 0)
                continue;  // no colour to see
            // A bitmap without alpha must show alpha 255, whatever the ramp's alpha is.
            const double expected = c == 3 && !bitmap.HasAlpha() ? 255.0 : double(std::lround(exact[c]));
            worst = std::max(worst, int(std::fabs(drawn[c] - expected)));
        }
    }
    return worst;
}

}  // namespace

// Every pixel of every curve lies within one level of the exact colour, in
// each interpolation method, on every SIMD target.
TEST(SegmentCurves, EveryPixelWithinOneLevelOfTheExactCurve)
{
    // With seven points, each segment covers about 292 of the 2048 rows.
    constexpr int kHeight = 2048;
    const std::vector<CurveCase> cases = CurveCases();
    OnTargets(SimdTargets(), [&] {
        for (const CurveCase& c : cases) {
            for (const Method& m : kMethods) {
                SCOPED_TRACE(std::string(c.name) + ", " + m.name);
                const auto bitmap = Column(c.ramp, m.method, kHeight).Render();
                ASSERT_TRUE(bitmap);
                EXPECT_LE(WorstOffset(*bitmap, c.ramp, m), 1);
            }
        }
    });
}

// A Step segment is a hard edge at its midpoint; a straight segment with
// its midpoint moved is two straight pieces, one stop between them.
TEST(SegmentCurves, StepAndMovedMidpointNeedNoKnotsBetween)
{
    // A Step segment should become a hard edge: two stops at 0.25, black then white, and no points
    // in between.
    const Ramp step{.points = {{0, kBlack, 0}, {100, kWhite, 0}}, .segments = {{0.25f, SegmentCurve::Step}}};
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    Column(step, Interpolation::Oklab, 1).BuildDrawnStops(positions, colors);
    EXPECT_EQ(positions, (std::vector<float>{0.0f, 0.25f, 0.25f, 1.0f}));
    EXPECT_EQ(colors, (std::vector<uint32_t>{kBlack, kBlack, kWhite, kWhite}));

    // A straight segment with its midpoint at 0.25 gets one stop there, mixed halfway: red 127 or
    // 128.
    const Ramp moved{.points = {{0, kBlack, 0}, {100, kWhite, 0}}, .segments = {{0.25f, SegmentCurve::Linear}}};
    Column(moved, Interpolation::Standard, 1).BuildDrawnStops(positions, colors);
    EXPECT_EQ(positions, (std::vector<float>{0.0f, 0.25f, 1.0f}));
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_NEAR(Channel(colors[1], 0), 127.5, 0.5);
}

// Straight segments leave a Standard picture as it always was.
TEST(SegmentCurves, StraightSegmentsChangeNoPixel)
{
    Ramp plain = SixCurves(0.5f);
    plain.segments.clear();
    Ramp explicitDefaults = plain;
    // Seven entries for seven points: the six spans get the default shape, and the seventh belongs
    // to the last point, which has no span after it.
    explicitDefaults.segments.assign(7, SegmentShape{});
    explicitDefaults.segments.back() = {0.2f, SegmentCurve::Step};  // the last point's: draws nothing
    const auto a = Column(plain, Interpolation::Standard, 300).Render();
    const auto b = Column(explicitDefaults, Interpolation::Standard, 300).Render();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Pixels(*a), Pixels(*b));
}

// Dithering with curves: within one level of the rounded picture.
TEST(SegmentCurves, DitheringFollowsTheCurves)
{
    // Two close colours over 300 rows change by few levels, so rounding leaves wide bands for
    // dithering to break up.
    Ramp slow{.points = {{0, 0xFF102030, 0}, {100, 0xFF203048, 0}}, .segments = {{0.3f, SegmentCurve::Smooth}}};
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        CVantelData d = Column(slow, m.method, 300);
        // 64 columns give dithering room to vary within a row.
        d.m_width = 64;
        const auto rounded = GradientRenderer(d).Render(GradientRenderer::Quantize::Round);
        const auto dithered = GradientRenderer(d).Render(GradientRenderer::Quantize::Dither);
        ASSERT_TRUE(rounded && dithered);
        EXPECT_LE(WorstOffset(*rounded, slow, m), 1);
        size_t differing = 0;
        for (size_t i = 0; i < rounded->PixelCount(); ++i) {
            const uint32_t a = rounded->Pixels()[i], b = dithered->Pixels()[i];
            differing += a != b;
            for (int c = 0; c < 4; ++c)
                ASSERT_LE(std::abs(Channel(a, c) - Channel(b, c)), 1) << "pixel " << i;
        }
        // Over a tenth of the pixels must differ, so dithering did change the picture.
        EXPECT_GT(differing, rounded->PixelCount() / 10);
    }
}
