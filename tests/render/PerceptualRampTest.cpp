#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OklabReference.h"
#include "model/CVantelData.h"
#include "render/Bitmap.h"
#include "render/GradientRenderer.h"
#include "render/RampKnots.h"

using namespace lumora;

namespace {

struct MethodName {
    Interpolation method;
    const char* name;
};
constexpr MethodName kMethods[] = {
    {Interpolation::Linear, "linear"}, {Interpolation::Oklab, "oklab"}, {Interpolation::OkLCh, "oklch"}};

int Level(uint32_t color, int shift) { return int((color >> shift) & 0xFFu); }

// Where a point's stop lies along t, as the model hands it to the renderer.
double StopAt(const GradientPoint& point) { return double(point.position / 100.0f); }

// The exact colour of t by the reference: the last stop at or below t
// starts its span (stops in ascending order).
std::array<double, 4> ExactAt(const std::vector<GradientPoint>& points, double t, const char* method)
{
    size_t k = 0;
    while (k + 2 < points.size() && StopAt(points[k + 1]) <= t)
        ++k;
    const double p0 = StopAt(points[k]), p1 = StopAt(points[k + 1]);
    if (!(p1 > p0) || t >= p1) {
        const uint32_t c = t >= p1 ? points[k + 1].color : points[k].color;
        return {double(Level(c, 16)), double(Level(c, 8)), double(Level(c, 0)), double(Level(c, 24))};
    }
    return reference::Mix(points[k].color, points[k + 1].color, (t - p0) / (p1 - p0), method);
}

std::vector<GradientPoint> ManyPoints(int count)
{
    std::vector<GradientPoint> points;
    uint32_t color = 0xFF4EC0BBu;
    for (int i = 0; i < count; ++i) {
        points.push_back({100.0f * float(i) / float(count - 1), 0xFF000000u | color, 0});
        color = color * 1664525u + 1013904223u;
    }
    return points;
}

struct HardRamp {
    const char* name;
    std::vector<GradientPoint> points;
};

const std::vector<HardRamp>& HardRamps()
{
    static const std::vector<HardRamp> ramps = {
        {.name = "black to white", .points = {{0, 0xFF000000, 0}, {100, 0xFFFFFFFF, 0}}},
        {.name = "complementary pairs",
         .points = {{0, 0xFFFF0000, 0}, {20, 0xFF00FFFF, 0}, {40, 0xFF0000FF, 0}, {60, 0xFFFFFF00, 0},
                    {80, 0xFF00FF00, 0}, {100, 0xFFFF00FF, 0}}},
        {.name = "near black",
         .points = {{0, 0xFF000000, 0}, {30, 0xFF030201, 0}, {70, 0xFF0A0A0A, 0}, {100, 0xFF000100, 0}}},
        {.name = "translucent",
         .points = {{0, 0x00FF0000, 0}, {40, 0xFF0000FF, 0}, {60, 0x08FFFFFF, 0}, {100, 0xC000FF00, 0}}},
        {.name = "hard stops",
         .points = {{0, 0xFFFF0000, 0}, {50, 0xFFFF0000, 0}, {50, 0xFF0000FF, 0}, {100, 0xFFFFFF00, 0}}},
        {.name = "10000 points", .points = ManyPoints(10000)},
    };
    return ramps;
}

// The largest distance seen and where.
struct Worst {
    double off = 0.0;
    std::string where;

    void See(double distance, uint32_t c0, uint32_t c1, size_t knot, double f, int channel)
    {
        if (distance <= off)
            return;
        off = distance;
        char text[96];
        std::snprintf(text, sizeof text, "%08x to %08x, knot %zu, %.3f of the way, channel %d", c0, c1, knot, f,
                      channel);
        where = text;
    }
};

CVantelData Column(const std::vector<GradientPoint>& points, Interpolation method, int height)
{
    CVantelData d;
    d.m_width = 2;
    d.m_height = height;
    d.m_type = TopToBottom;
    d.m_points = points;
    d.m_interpolation = method;
    return d;
}

}  // namespace

// Row j of a top-to-bottom gradient has t = (j + 0.5) / height: each pixel
// lies within one level of the exact colour, rounded.
TEST(PerceptualRamp, EveryPixelWithinOneLevelOfExactOnHardRamps)
{
    constexpr int kHeight = 4096;
    for (const HardRamp& ramp : HardRamps()) {
        for (const MethodName& m : kMethods) {
            SCOPED_TRACE(std::string(ramp.name) + ", " + m.name);
            const auto bitmap = Column(ramp.points, m.method, kHeight).Render();
            ASSERT_TRUE(bitmap);
            int worst = 0;
            for (int j = 0; j < kHeight; ++j) {
                const std::array<double, 4> exact = ExactAt(ramp.points, (j + 0.5) / kHeight, m.name);
                const uint32_t pixel = bitmap->Row(j)[0];
                const int shifts[4] = {16, 8, 0, 24};
                const long alpha = std::lround(exact[3]);
                for (int c = 0; c < 4; ++c) {
                    if (c < 3 && alpha == 0)
                        continue;  // no colour to see
                    const int expected = c == 3 && !bitmap->HasAlpha() ? 255 : int(std::lround(exact[size_t(c)]));
                    const int off = std::abs(Level(pixel, shifts[c]) - expected);
                    worst = std::max(worst, off);
                    ASSERT_LE(off, 1) << "row " << j << " channel " << c;
                }
            }
            EXPECT_LE(worst, 1);
        }
    }
}

// SVG renderers mix the knots straight or premultiplied: either reading
// stays near the exact colour between two knots.
TEST(PerceptualRamp, KnotsHoldPremultipliedAndStraightReadings)
{
    for (const HardRamp& ramp : HardRamps()) {
        for (const MethodName& m : kMethods) {
            SCOPED_TRACE(std::string(ramp.name) + ", " + m.name);
            std::vector<float> positions;
            std::vector<uint32_t> colors;
            Column(ramp.points, m.method, 1).BuildDrawnStops(positions, colors);
            ASSERT_EQ(positions.front(), 0.0f);
            ASSERT_EQ(positions.back(), 1.0f);
            ASSERT_TRUE(std::is_sorted(positions.begin(), positions.end()));
            for (size_t k = 0; k + 1 < positions.size(); ++k) {
                // Knots at the least spacing follow a curve as far as float t can.
                if (double(positions[k + 1]) - double(positions[k]) <= 2.0 * RampKnots::kMinSpacing)
                    continue;
                const double t = (double(positions[k]) + double(positions[k + 1])) / 2.0;
                const std::array<double, 4> exact = ExactAt(ramp.points, t, m.name);
                const double a0 = Level(colors[k], 24), a1 = Level(colors[k + 1], 24);
                const double alpha = (a0 + a1) / 2.0;
                ASSERT_NEAR(alpha, exact[3], 1.0);
                if (alpha < 1.0)
                    continue;
                const int shifts[3] = {16, 8, 0};
                for (int c = 0; c < 3; ++c) {
                    const double v0 = Level(colors[k], shifts[c]), v1 = Level(colors[k + 1], shifts[c]);
                    EXPECT_NEAR((v0 + v1) / 2.0, exact[size_t(c)], 1.0) << "knot " << k << " straight";
                    EXPECT_NEAR((v0 * a0 + v1 * a1) / (a0 + a1), exact[size_t(c)], 1.5) << "knot " << k << " premultiplied";
                }
            }
        }
    }
}

// Between two neighbouring knots the renderer draws the straight line. For
// random stop pairs (half of them with changing alpha), at points all
// through each interval, the line lies within a level of the exact colour;
// where alpha changes, the premultiplied reading of SVG renderers stays within
// a level and a half.
TEST(PerceptualRamp, LineBetweenKnotsStaysWithinALevelInsideEveryInterval)
{
    constexpr int kPairs = 1500;
    constexpr int kInside = 48;  // points looked at inside each interval
    std::mt19937 random(37);
    for (const MethodName& m : kMethods) {
        SCOPED_TRACE(m.name);
        Worst alphaOff, straightOff, premultipliedOff;
        for (int pair = 0; pair < kPairs; ++pair) {
            const uint32_t opaque = pair % 2 == 0 ? 0xFF000000u : 0u;
            const uint32_t c0 = uint32_t(random()) | opaque, c1 = uint32_t(random()) | opaque;
            std::vector<float> positions = {0.0f, 1.0f};
            std::vector<uint32_t> colors = {c0, c1};
            RampKnots::ExpandAfresh(m.method, positions, colors);
            ASSERT_EQ(positions.front(), 0.0f);
            ASSERT_EQ(positions.back(), 1.0f);
            for (size_t k = 0; k + 1 < positions.size(); ++k) {
                const double p0 = positions[k], p1 = positions[k + 1];
                // Knots at the least spacing follow a curve as far as float t can.
                if (p1 - p0 <= 2.0 * RampKnots::kMinSpacing)
                    continue;
                const double a0 = Level(colors[k], 24), a1 = Level(colors[k + 1], 24);
                for (int s = 1; s <= kInside; ++s) {
                    const double f = double(s) / double(kInside + 1);
                    const std::array<double, 4> exact = reference::Mix(c0, c1, p0 + (p1 - p0) * f, m.name);
                    const double alpha = a0 + (a1 - a0) * f;
                    alphaOff.See(std::fabs(alpha - exact[3]), c0, c1, k, f, 3);
                    if (exact[3] == 0.0)
                        continue;  // no colour to see
                    const int shifts[3] = {16, 8, 0};
                    for (int c = 0; c < 3; ++c) {
                        const double v0 = Level(colors[k], shifts[c]), v1 = Level(colors[k + 1], shifts[c]);
                        straightOff.See(std::fabs(v0 + (v1 - v0) * f - exact[size_t(c)]), c0, c1, k, f, c);
                        if (a0 != a1 && alpha > 0.0)
                            premultipliedOff.See(
                                std::fabs((v0 * a0 * (1.0 - f) + v1 * a1 * f) / alpha - exact[size_t(c)]), c0, c1, k,
                                f, c);
                    }
                }
            }
        }
        EXPECT_LE(alphaOff.off, 1.0) << alphaOff.where;
        EXPECT_LE(straightOff.off, 1.0) << straightOff.where;
        EXPECT_LE(premultipliedOff.off, 1.5) << premultipliedOff.where;
        RecordProperty(std::string(m.name) + " straight", std::to_string(straightOff.off));
        RecordProperty(std::string(m.name) + " premultiplied", std::to_string(premultipliedOff.off));
    }
}

// Alpha one level apart between stops of different colours: the straight
// and the premultiplied readings part wherever alpha changes between knots,
// so it changes once, and the SVG gets a few stops, not one per level of
// colour.
TEST(PerceptualRamp, AlphaALevelApartChangesOnceBetweenKnots)
{
    const std::pair<uint32_t, uint32_t> pairs[] = {
        {0x0000FB00u, 0x010000FFu}, {0x00FF0000u, 0x0100FFFFu}, {0x80FF0000u, 0x7F0000FFu}, {0xFE000000u, 0xFFFFFFFFu}};
    for (const MethodName& m : kMethods) {
        for (const auto& [c0, c1] : pairs) {
            SCOPED_TRACE(::testing::Message() << m.name << ", " << std::hex << c0 << " to " << c1);
            std::vector<float> positions = {0.0f, 1.0f};
            std::vector<uint32_t> colors = {c0, c1};
            RampKnots::ExpandAfresh(m.method, positions, colors);
            int changes = 0;
            for (size_t k = 0; k + 1 < colors.size(); ++k)
                changes += Level(colors[k], 24) != Level(colors[k + 1], 24);
            EXPECT_EQ(changes, 1);
            EXPECT_LT(colors.size(), 64u);
        }
    }
}

TEST(PerceptualRamp, StandardDrawsTheStopsThemselves)
{
    for (const HardRamp& ramp : HardRamps()) {
        const CVantelData d = Column(ramp.points, Interpolation::Standard, 1);
        std::vector<float> stopPositions, drawnPositions;
        std::vector<uint32_t> stopColors, drawnColors;
        d.BuildStops(stopPositions, stopColors);
        d.BuildDrawnStops(drawnPositions, drawnColors);
        EXPECT_EQ(drawnPositions, stopPositions) << ramp.name;
        EXPECT_EQ(drawnColors, stopColors) << ramp.name;
    }
}

// Dithering works with every method: each channel within one level of the
// rounded picture, and a slow ramp gets dithered pixels.
TEST(PerceptualRamp, DitheringWorksWithEveryMethod)
{
    for (const MethodName& m : kMethods) {
        SCOPED_TRACE(m.name);
        CVantelData d = Column({{0, 0xFF102030, 0}, {100, 0xFF203048, 0}}, m.method, 300);
        d.m_width = 64;
        d.m_type = Diagonal;
        const auto rounded = GradientRenderer(d).Render(GradientRenderer::Quantize::Round);
        const auto dithered = GradientRenderer(d).Render(GradientRenderer::Quantize::Dither);
        ASSERT_TRUE(rounded && dithered);
        size_t differing = 0;
        for (size_t i = 0; i < rounded->PixelCount(); ++i) {
            const uint32_t a = rounded->Pixels()[i], b = dithered->Pixels()[i];
            differing += a != b;
            for (int shift : {0, 8, 16, 24})
                ASSERT_LE(std::abs(Level(a, shift) - Level(b, shift)), 1) << "pixel " << i;
        }
        EXPECT_GT(differing, rounded->PixelCount() / 10);
    }
}
