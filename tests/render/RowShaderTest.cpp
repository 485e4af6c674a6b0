#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "SimdTargets.h"
#include "render/ColorRamp.h"
#include "render/RowShader.h"

namespace lumora {
namespace {

// The colours of a ramp shaded at chosen t: a 1 x 1 image whose line runs
// from x = 0 to x = 1 has t = x, so the columns' x are the t themselves.
std::vector<uint32_t> ShadeAt(const ColorRamp& ramp, const std::vector<float>& ts)
{
    const RowShader shader = RowShader::Linear(ramp, 1, 1, PointF{0.0f, 0.0f}, PointF{1.0f, 0.0f});
    std::vector<uint32_t> out(ts.size());
    const RowShader::Columns columns{ts.data(), ts.size(), 0.0f, 1.0f};
    shader.ShadeRow(0, columns, out.data());
    return out;
}

bool WithinOneLevel(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFFu) - int((b >> shift) & 0xFFu)) > 1)
            return false;
    return true;
}

// count stops spread evenly, each offset into its share of the range, and
// the ends 0 and 1; with twice, each of those places taken twice (hard edges).
std::vector<float> Spread(int count, float offset, bool twice = false)
{
    std::vector<float> positions{0.0f, 1.0f};
    for (int pass = 0; pass < (twice ? 2 : 1); ++pass)
        for (int i = 0; i < count; ++i)
            positions.push_back((float(i) + offset) / float(count));
    return positions;
}

struct StopsCase {
    const char* name;
    std::vector<float> positions;  // in list order; 0 and 1 among them
};

std::vector<StopsCase> StopsCases()
{
    std::vector<StopsCase> cases = {
        {.name = "one stop in most lookup cells", .positions = Spread(97, 0.37f)},
        {.name = "hard edges: every place taken twice", .positions = Spread(61, 0.71f, true)},
        {.name = "unsorted", .positions = {0.9f, 0.0f, 0.13f, 0.5f, 1.0f, 0.31f, 0.77f, 0.62f, 0.05f, 0.41f}},
        {.name = "eight stops crowded into one lookup cell", .positions = Spread(40, 0.5f)},
    };
    for (int i = 0; i < 8; ++i)
        cases.back().positions.push_back(0.3f + float(i) * 1e-4f);
    return cases;
}

// The distinct positions of a stop list, each with the colours of the first
// and the last stop there in list order.
struct Places {
    std::vector<float> at;
    std::vector<uint32_t> first, last;

    Places(const std::vector<float>& positions, const std::vector<uint32_t>& colors)
    {
        for (size_t i = 0; i < positions.size(); ++i) {
            size_t k = 0;
            while (k < at.size() && at[k] != positions[i])
                ++k;
            if (k == at.size()) {
                at.push_back(positions[i]);
                first.push_back(colors[i]);
                last.push_back(colors[i]);
            }
            last[k] = colors[i];
        }
    }
};

// Stops at uneven places: t at a stop takes that stop's colour exactly (the
// last of the stops there), and t just below it ends the segment before, at
// the colour of the first stop there. The places are visited in an order that
// puts stops far apart into one vector, as on a ramp with more stops than
// pixels.
TEST(RowShader, ColourAtAndJustBelowEachStop)
{
    OnEachTarget([] {
        for (const StopsCase& c : StopsCases()) {
            SCOPED_TRACE(c.name);
            std::vector<uint32_t> colors;
            uint32_t color = 0x80E0A030u;
            for (size_t i = 0; i < c.positions.size(); ++i) {
                colors.push_back(color);
                color = color * 1664525u + 1013904223u;
            }
            const Places places(c.positions, colors);
            const size_t n = places.at.size();
            const auto place = [&](size_t i) { return (i * 13) % n; };
            std::vector<float> ts(2 * n);
            for (size_t i = 0; i < n; ++i) {
                ts[i] = places.at[place(i)];
                ts[n + i] = std::nextafter(ts[i], 0.0f);
            }
            const std::vector<uint32_t> shaded = ShadeAt(ColorRamp(c.positions, colors), ts);
            for (size_t i = 0; i < n; ++i) {
                const size_t k = place(i);
                EXPECT_EQ(shaded[i], places.last[k]) << "at " << ts[i];
                if (ts[i] > 0.0f) {
                    EXPECT_TRUE(WithinOneLevel(shaded[n + i], places.first[k]))
                        << std::hex << shaded[n + i] << " just below " << ts[i] << ", ending at " << places.first[k];
                }
            }
        }
    });
}

}  // namespace
}  // namespace lumora
