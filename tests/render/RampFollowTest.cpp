// Knots that follow any colour curve: straight mixing between them stays
// within a level of the curve everywhere.
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "render/RampKnots.h"

using namespace lumora;

namespace {

// Channel c reads byte c from the low end, so c 0 is bits 0 to 7 and c 3 is bits 24 to 31; the
// tests compare curve component ch with byte ch, which puts the fourth curve value in the top
// byte.
double Channel(uint32_t color, int c) { return double((color >> (8 * c)) & 0xFFu); }

}  // namespace

TEST(RampFollow, StraightMixingBetweenKnotsStaysWithinALevel)
{
    struct Case {
        const char* name;
        RampKnots::Curve curve;
    };
    const Case cases[] = {
        {.name = "a hue circle",
         .curve = [](double u) {
             constexpr double pi = 3.14159265358979323846;
             return std::array<double, 4>{127.5 + 127.5 * std::cos(2 * pi * u), 127.5 + 127.5 * std::sin(2 * pi * u),
                                          255.0 * u, 255.0 * (1.0 - u * u)};
         }},
        {.name = "a steep start", .curve = [](double u) {
             const double v = 255.0 * std::sqrt(u);
             return std::array<double, 4>{v, v, 0.0, 255.0};
         }},
        {.name = "straight", .curve = [](double u) {
             return std::array<double, 4>{255.0 * u, 0.0, 255.0 * (1 - u), 255.0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Follow appends to vectors that already hold a knot, and the test checks that this knot
        // at 0.07 is left as it was and that the span's own first knot lands right after it.
        std::vector<float> positions = {0.07f};  // what came before stays
        std::vector<uint32_t> colors = {0x12345678u};
        RampKnots::Follow(c.curve, 0.2f, 0.6f, positions, colors);
        ASSERT_GE(positions.size(), 3u);
        EXPECT_EQ(positions[0], 0.07f);
        EXPECT_EQ(positions[1], 0.2f);
        EXPECT_EQ(positions.back(), 0.6f);
        for (int s = 0; s <= 4000; ++s) {
            const double p = 0.2 + 0.4 * s / 4000.0;
            // Starting k at 2 makes the first interval run from positions[1], the span start 0.2;
            // the search stops at the first knot at or past p, or at the last knot. For example, p
            // 0.2 gives k 2 and f 0.
            size_t k = 2;
            while (k + 1 < positions.size() && positions[k] < p)
                ++k;
            const double f = (p - positions[k - 1]) / (double(positions[k]) - positions[k - 1]);
            // The curve takes u from 0 to 1 across the span, so p 0.4 maps to u (0.4 - 0.2) / 0.4
            // = 0.5.
            const std::array<double, 4> exact = c.curve((p - 0.2) / 0.4);
            for (int ch = 0; ch < 4; ++ch) {
                const double drawn = Channel(colors[k - 1], ch) + (Channel(colors[k], ch) - Channel(colors[k - 1], ch)) * f;
                // Both the drawn and the exact values are rounded before comparing, so the bound
                // is one level between the two pixel values.
                ASSERT_LE(std::fabs(std::round(drawn) - std::round(exact[size_t(ch)])), 1.0) << "at " << p;
            }
        }
    }
}

TEST(RampFollow, StraightCurvesAndEmptySpansNeedNoKnotsBetween)
{
    const RampKnots::Curve straight = [](double u) { return std::array<double, 4>{255.0 * u, 0.0, 0.0, 255.0}; };
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    RampKnots::Follow(straight, 0.2f, 0.6f, positions, colors);
    // A curve that is already straight needs only its two end knots, with nothing between them.
    EXPECT_EQ(positions, (std::vector<float>{0.2f, 0.6f}));
    positions.clear();
    colors.clear();
    // A span with equal ends yields a single knot holding curve(0), which is {0, 0, 0, 255} and
    // packs to 0xFF000000.
    RampKnots::Follow(straight, 0.3f, 0.3f, positions, colors);
    EXPECT_EQ(positions, (std::vector<float>{0.3f}));
    EXPECT_EQ(colors, (std::vector<uint32_t>{0xFF000000u}));
}
