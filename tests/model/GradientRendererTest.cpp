#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include "model/Bitmap.h"
#include "model/CVantelData.h"
#include "model/GradientRenderer.h"
#include "model/ModelOf.h"

using namespace lumora;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

int Channel(uint32_t color, int c) { return int((color >> (8 * c)) & 0xFFu); }

// The picture computed independently in double precision: t (or s) at a pixel
// centre, and the exact, unrounded channel values there.
class Reference {
public:
    explicit Reference(const CVantelData& d) : m_data(d)
    {
        std::vector<float> p;
        std::vector<uint32_t> c;
        d.BuildStops(p, c);
        std::vector<size_t> order(p.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return p[a] < p[b]; });
        for (size_t i : order) {
            m_pos.push_back(p[i]);
            m_col.push_back(c[i]);
        }
        for (size_t k = 0; k + 1 < m_pos.size(); ++k)
            if (m_pos[k] == m_pos[k + 1] && m_col[k] != m_col[k + 1])
                m_edges.push_back(m_pos[k]);
    }

    size_t SegmentAt(double t) const
    {
        const auto after = std::upper_bound(m_pos.begin(), m_pos.end(), t, [](double v, float p) { return v < p; });
        return after == m_pos.begin() ? 0 : size_t(after - m_pos.begin()) - 1;
    }

    // Exact value of channel c at t in 0..1: the last stop at or below t starts the segment.
    double ChannelAt(double t, int c) const
    {
        const size_t k = SegmentAt(t);
        if (k + 1 == m_pos.size())
            return Channel(m_col.back(), c);
        const double f = (t - m_pos[k]) / (double(m_pos[k + 1]) - m_pos[k]);
        return Channel(m_col[k], c) + (Channel(m_col[k + 1], c) - Channel(m_col[k], c)) * f;
    }

    // How far channel c may be off at t: one level, plus what a float
    // rounding of t (well below 1e-6) moves the value on a steep segment.
    double ToleranceAt(double t, int c) const
    {
        const size_t k = SegmentAt(t);
        if (k + 1 == m_pos.size())
            return 1.0;
        const double slope = (Channel(m_col[k + 1], c) - Channel(m_col[k], c)) / (double(m_pos[k + 1]) - m_pos[k]);
        return 1.0 + std::fabs(slope) * 1e-6;
    }

    // True when t lies within eps of a hard edge.
    bool NearEdge(double t, double eps) const
    {
        const auto near = std::lower_bound(m_edges.begin(), m_edges.end(), t - eps);
        return near != m_edges.end() && *near < t + eps;
    }

    static double Mirror(double t)
    {
        t = std::fmod(std::fabs(t), 2.0);
        return t > 1.0 ? 2.0 - t : t;
    }

    double LinearT(int i, int j) const
    {
        const double w = m_data.m_width, h = m_data.m_height;
        double sx = -w / 2, sy = -h / 2, ex = -w / 2, ey = h / 2;
        if (m_data.m_type == LeftToRight) {
            ex = w / 2;
            ey = -h / 2;
        } else if (m_data.m_type == Diagonal) {
            const auto [s, e] = m_data.GetBrushLine();
            sx = s.x, sy = s.y, ex = e.x, ey = e.y;
        }
        const double px = i - (w - 1) / 2, py = j - (h - 1) / 2;
        const double dx = ex - sx, dy = ey - sy;
        return Mirror(((px - sx) * dx + (py - sy) * dy) / (dx * dx + dy * dy));
    }

    // s along the ray from the centre; 1 outside. q is the pixel's ellipse
    // measure (1 on the outline).
    double RadialS(int i, int j, double* q) const
    {
        RectF r;
        PointF c;
        m_data.GetEllipse(r, c);
        const double rx = std::fabs(double(r.width)) / 2, ry = std::fabs(double(r.height)) / 2;
        const double ex = r.x + double(r.width) / 2, ey = r.y + double(r.height) / 2;
        const double px = i - (m_data.m_width - 1) / 2.0, py = j - (m_data.m_height - 1) / 2.0;
        *q = ((px - ex) / rx) * ((px - ex) / rx) + ((py - ey) / ry) * ((py - ey) / ry);
        if (!(*q < 1.0))
            return 1.0;
        const double dx = (px - c.x) / rx, dy = (py - c.y) / ry;
        const double ux = (c.x - ex) / rx, uy = (c.y - ey) / ry;
        const double a = dx * dx + dy * dy;
        if (a == 0.0)
            return 0.0;
        const double b = 2 * (ux * dx + uy * dy), cc = ux * ux + uy * uy - 1;
        const double lambda = (-b + std::sqrt(b * b - 4 * a * cc)) / (2 * a);
        return std::min(1.0, 1.0 / lambda);
    }

    const CVantelData& m_data;
    std::vector<float> m_pos;
    std::vector<uint32_t> m_col;
    std::vector<double> m_edges;  // positions of hard edges, ascending
};

// Compares every pixel of d's rendering (rounded or dithered) with the
// reference picture of `picture` (d itself unless given): each channel within
// one level, except pixels on an ellipse outline or right at a hard edge.
void ExpectMatchesReference(const CVantelData& d, const CVantelData& picture,
                            GradientRenderer::Quantize quantize = GradientRenderer::Quantize::Round)
{
    const Reference ref(picture);
    const std::shared_ptr<Bitmap> bmp = GradientRenderer(d).Render(quantize);
    ASSERT_TRUE(bmp);
    ASSERT_EQ(bmp->Width(), d.m_width);
    ASSERT_EQ(bmp->Height(), d.m_height);
    int failures = 0;
    for (int j = 0; j < d.m_height && failures < 5; ++j) {
        for (int i = 0; i < d.m_width && failures < 5; ++i) {
            double t, q = 0.0;
            if (picture.m_type == Radial) {
                t = ref.RadialS(i, j, &q);
                if (std::fabs(q - 1.0) < 1e-3)
                    continue;
            } else {
                t = ref.LinearT(i, j);
            }
            if (ref.NearEdge(t, 1e-5))
                continue;
            const uint32_t got = bmp->Row(j)[i];
            for (int c = 0; c < 4; ++c) {
                const double want = ref.ChannelAt(t, c);
                if (std::fabs(Channel(got, c) - want) > ref.ToleranceAt(t, c)) {
                    ADD_FAILURE() << "pixel (" << i << ", " << j << ") channel " << c << ": got " << Channel(got, c)
                                  << ", exact " << want << " at t " << t;
                    ++failures;
                    break;
                }
            }
        }
    }
}

void ExpectMatchesReference(const CVantelData& d)
{
    ExpectMatchesReference(d, d);
}

std::vector<uint32_t> Pixels(const Bitmap& bmp) { return {bmp.Pixels(), bmp.Pixels() + bmp.PixelCount()}; }

// The renderer's kernels exist once per SIMD target compiled in, and it runs
// the best one the processor has. The tests below run once on each target
// that was compiled and that this processor supports, so that a fault in one
// target's code cannot hide behind another.
std::vector<int64_t> RendererTargets() { return hwy::SupportedAndGeneratedTargets(); }

std::string TargetLabel(int64_t target)
{
    const std::string name = hwy::TargetName(target);
    return name != "Unknown" ? name : "Target" + std::to_string(target);
}

// Makes dynamic dispatch choose target until the end of the test. Highway
// caches the chosen target; SetSupportedTargetsForTest resets that cache, so
// the next dispatched call chooses again among the given targets.
void UseOnlyTarget(int64_t target)
{
    hwy::SetSupportedTargetsForTest(target);
    ASSERT_EQ(hwy::SupportedTargets(), target) << TargetLabel(target) << " is not selectable";
}

// Tests over the targets alone.
class OnEachTarget : public testing::TestWithParam<int64_t> {
protected:
    void SetUp() override
    {
        m_best = GetParam() == RendererTargets().front();  // Highway's lower bits are the better targets
        UseOnlyTarget(GetParam());
    }
    void TearDown() override { hwy::SetSupportedTargetsForTest(0); }
    // Whether the test runs on the target the renderer would choose itself.
    bool OnBestTarget() const { return m_best; }

private:
    bool m_best = false;
};

std::string TargetTestName(const testing::TestParamInfo<int64_t>& info) { return TargetLabel(info.param); }

// Tests over each target and each case of a table; the case is Case().
template <class CaseT>
class CasesOnEachTarget : public testing::TestWithParam<std::tuple<int64_t, CaseT>> {
protected:
    void SetUp() override { UseOnlyTarget(std::get<0>(this->GetParam())); }
    void TearDown() override { hwy::SetSupportedTargetsForTest(0); }
    const CaseT& Case() const { return std::get<1>(this->GetParam()); }
};

// Named target_case, e.g. AVX2_Radial_WideImage.
template <class CaseT>
std::string CaseTestName(const testing::TestParamInfo<std::tuple<int64_t, CaseT>>& info)
{
    return TargetLabel(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

const std::vector<GradientPoint> kThreeStops = {
    {0.0f, 0xFFFFFFFFu, 0}, {37.5f, 0xC0203080u, 0}, {100.0f, 0xFF4EC0BBu, 0}};
const std::vector<GradientPoint> kBlackToWhite = {{0.0f, kBlack, 0}, {100.0f, kWhite, 0}};

struct PictureCase {
    const char* name;
    CVantelData data;
    // Large enough to be shared between two threads. Rows are shared the same
    // way on every target, and smaller cases of the same shapes run the same
    // kernels: these run on the best target only.
    bool bestTargetOnly = false;
};

CVantelData WithLine(CVantelData d, float x1, float y1, float x2, float y2)
{
    d.m_lineStart = {x1, y1};
    d.m_lineEnd = {x2, y2};
    return d;
}

CVantelData WithEllipse(CVantelData d, RectF ellipse)
{
    d.m_ellipse = ellipse;
    return d;
}

CVantelData WithCenter(CVantelData d, PointF center)
{
    d.m_center = center;
    return d;
}

// Many stops of assorted colours at uneven places, including a hard edge.
std::vector<GradientPoint> ManyStops()
{
    std::vector<GradientPoint> pts;
    uint32_t color = 0x80FF2040u;
    for (int i = 0; i <= 40; ++i) {
        const float pos = i == 21 ? pts.back().position : float(i * i) / 16.0f;
        pts.push_back({pos, color, 0});
        color = color * 1664525u + 1013904223u;
    }
    return pts;
}

// Thousands of points: count positions spread evenly over from..to percent,
// each taken by repeat points of different colours (hard edges), the list
// order scrambled when asked (the renderer draws by position).
struct StopSpread {
    int count;
    float from;
    float to;
    int repeat = 1;
    bool scrambled = false;
};

std::vector<GradientPoint> Stops(const StopSpread& spread)
{
    std::vector<GradientPoint> pts;
    uint32_t color = 0xC0FF2040u;
    for (int i = 0; i < spread.count; ++i) {
        const float pos = spread.from + (spread.to - spread.from) * float(i) / float(std::max(spread.count - 1, 1));
        for (int r = 0; r < spread.repeat; ++r) {
            pts.push_back({pos, color, 0});
            color = color * 1664525u + 1013904223u;
        }
    }
    if (spread.scrambled) {
        // 7919 is prime and no divisor of these sizes: a permutation.
        std::vector<GradientPoint> scrambled(pts.size());
        for (size_t i = 0; i < pts.size(); ++i)
            scrambled[i * 7919 % pts.size()] = pts[i];
        pts = scrambled;
    }
    return pts;
}

std::vector<PictureCase> PictureCases()
{
    return {
        {"TopToBottom_Square", Model(TopToBottom, 400, 400, kThreeStops)},
        {"TopToBottom_OddSizes", Model(TopToBottom, 37, 251, kThreeStops)},
        {"LeftToRight_Square", Model(LeftToRight, 400, 400, kThreeStops)},
        {"LeftToRight_OddSizes", Model(LeftToRight, 251, 37, kThreeStops)},
        {"OnePixel", Model(Diagonal, 1, 1, kThreeStops)},
        {"Diagonal_DefaultLine", Model(Diagonal, 400, 300, kThreeStops)},
        {"Diagonal_UpRight", WithLine(Model(Diagonal, 301, 203, kThreeStops), -10, 40, 50, -70)},
        {"Diagonal_UpLeft", WithLine(Model(Diagonal, 301, 203, kThreeStops), 30, 30, -40, -10)},
        {"Diagonal_DownLeft", WithLine(Model(Diagonal, 301, 203, kThreeStops), 30, -30, -40, 10)},
        {"Diagonal_Steep", WithLine(Model(Diagonal, 120, 450, kThreeStops), 0, 0, 1, 90)},
        {.name = "Diagonal_LargeImageOnTwoThreads",
         .data = Model(Diagonal, 777, 555, kThreeStops),
         .bestTargetOnly = true},
        {.name = "LeftToRight_LargeImageOnTwoThreads",
         .data = Model(LeftToRight, 4096, 2049, kThreeStops),
         .bestTargetOnly = true},
        {"Diagonal_ManyStops", Model(Diagonal, 333, 222, ManyStops())},
        {"Radial_DefaultEllipse", Model(Radial, 400, 400, kThreeStops)},
        {"Radial_WideImage", Model(Radial, 500, 120, kThreeStops)},
        {"Radial_SmallEllipse", WithEllipse(Model(Radial, 300, 200, kThreeStops), {-60, -30, 150, 90})},
        {"Radial_OffCentre", WithCenter(WithEllipse(Model(Radial, 300, 200, kThreeStops), {-120, -80, 240, 160}),
                                        {70, -40})},
        {"Radial_CentreNearOutline",
         WithCenter(WithEllipse(Model(Radial, 300, 200, kThreeStops), {-120, -80, 240, 160}), {-119, 0})},
        {"Radial_CentreOutsideEllipse",
         WithCenter(WithEllipse(Model(Radial, 300, 200, kThreeStops), {-100, -50, 200, 100}), {140, 90})},
        {.name = "Radial_LargeImageOnTwoThreads",
         .data = WithCenter(WithEllipse(Model(Radial, 700, 500, kThreeStops), {-300, -200, 560, 420}), {-50, 60}),
         .bestTargetOnly = true},
        {"Radial_ManyStops", Model(Radial, 256, 256, ManyStops())},
        {.name = "Radial_10000Stops",
         .data = Model(Radial, 600, 500, Stops({.count = 10000, .from = 0, .to = 100})),
         .bestTargetOnly = true},
        {"Diagonal_10000Stops", Model(Diagonal, 240, 180, Stops({.count = 10000, .from = 0, .to = 100}))},
        {"Radial_HardEdgePairs", Model(Radial, 240, 180, Stops({.count = 2000, .from = 0, .to = 100, .repeat = 2}))},
        {"Diagonal_EqualPositions", Model(Diagonal, 240, 180, Stops({.count = 2, .from = 30, .to = 70, .repeat = 500}))},
        {"Diagonal_CrowdedStops", Model(Diagonal, 240, 180, Stops({.count = 2000, .from = 40, .to = 50}))},
        {"Radial_UnsortedStops",
         Model(Radial, 240, 180, Stops({.count = 5000, .from = 0, .to = 100, .scrambled = true}))},
        {"TopToBottom_UnsortedStops",
         Model(TopToBottom, 50, 600, Stops({.count = 3000, .from = 0, .to = 100, .scrambled = true}))},
    };
}

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

using GradientPicture = CasesOnEachTarget<PictureCase>;

TEST_P(GradientPicture, EveryPixelWithinOneLevelOfExact) { ExpectMatchesReference(Case().data); }

// Dithering moves a value by less than one level before rounding, also where
// a vector's lanes fall in many segments (the cases with thousands of points).
TEST_P(GradientPicture, EveryDitheredPixelWithinOneLevelOfExact)
{
    ExpectMatchesReference(Case().data, Case().data, GradientRenderer::Quantize::Dither);
}

TEST_P(GradientPicture, DitherStaysWithinOneLevelOfRoundingAndRepeats)
{
    const GradientRenderer renderer(Case().data);
    const std::shared_ptr<Bitmap> rounded = renderer.Render();
    const std::shared_ptr<Bitmap> dithered = renderer.Render(GradientRenderer::Quantize::Dither);
    const std::shared_ptr<Bitmap> again = renderer.Render(GradientRenderer::Quantize::Dither);
    ASSERT_TRUE(rounded && dithered && again);
    EXPECT_EQ(dithered->HasAlpha(), rounded->HasAlpha());
    EXPECT_EQ(Pixels(*dithered), Pixels(*again));
    for (size_t i = 0; i < rounded->PixelCount(); ++i) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(Channel(dithered->Pixels()[i], c) - Channel(rounded->Pixels()[i], c)) > 1) {
                FAIL() << "pixel " << i << " channel " << c << ": " << std::hex << dithered->Pixels()[i] << " vs "
                       << rounded->Pixels()[i];
            }
        }
    }
}

// Every case on the best target, and those not marked bestTargetOnly on the others.
std::vector<std::tuple<int64_t, PictureCase>> PicturesOnTargets()
{
    const std::vector<int64_t> targets = RendererTargets();
    std::vector<std::tuple<int64_t, PictureCase>> runs;
    for (int64_t target : targets) {
        const bool best = target == targets.front();  // Highway's lower bits are the better targets
        for (const PictureCase& c : PictureCases())
            if (best || !c.bestTargetOnly)
                runs.emplace_back(target, c);
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Cases, GradientPicture, testing::ValuesIn(PicturesOnTargets()), CaseTestName<PictureCase>);

}  // namespace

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

// Shallow gradients, where rounding makes wide flat bands: dithered, each
// pixel is its exact value plus its ordered-dither offset, rounded; every
// 16 x 16 block averages to the exact value, and rows of a top-to-bottom
// sweep mix two levels. The wide sweep is large enough for two threads. The
// same sweep from thousands of points takes every segment lookup the
// renderer has: a few segments per vector, or hundreds.
TEST_P(OnEachTarget, DitherMixesNeighbouringLevelsInProportion)
{
    struct DitherCase {
        const char* name;
        CVantelData data;
        uint32_t from, to;  // the two colours, over t from 0 to 1
        // Large enough for two threads, which share rows alike on every
        // target; the smaller sweeps run the same kernels on the others.
        bool bestTargetOnly = false;
    };
    const DitherCase cases[] = {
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
    constexpr int kBlock = 16;
    for (const DitherCase& c : cases) {
        if (c.bestTargetOnly && !OnBestTarget())
            continue;
        SCOPED_TRACE(c.name);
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
    // Rows of the top-to-bottom sweep: one level each when rounded, mostly two when dithered.
    const CVantelData& d = cases[1].data;
    const GradientRenderer renderer(d);
    const std::shared_ptr<Bitmap> dithered = renderer.Render(GradientRenderer::Quantize::Dither);
    const std::shared_ptr<Bitmap> rounded = renderer.Render();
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

TEST_P(OnEachTarget, NoPointsRendersOpaqueWhiteWithoutAlpha)
{
    for (GradientType type : {TopToBottom, LeftToRight, Diagonal, Radial}) {
        const std::shared_ptr<Bitmap> bmp = Model(type, 40, 30, {}).Render();
        ASSERT_TRUE(bmp);
        EXPECT_FALSE(bmp->HasAlpha());
        for (uint32_t px : Pixels(*bmp))
            ASSERT_EQ(px, kWhite) << "type " << type;
    }
}

TEST_P(OnEachTarget, AlphaChannelExactlyWhenSomeColourIsTransparent)
{
    struct Case {
        uint32_t firstColor;
        bool hasAlpha;
    };
    for (const Case& c : {Case{kBlack, false}, Case{0x80000000u, true}, Case{0xFE123456u, true}}) {
        const CVantelData d = Model(TopToBottom, 400, 400, {{0.0f, c.firstColor, 0}, {100.0f, kWhite, 0}});
        EXPECT_EQ(GradientRenderer(d).HasAlpha(), c.hasAlpha);
        const std::shared_ptr<Bitmap> bmp = d.Render();
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->HasAlpha(), c.hasAlpha);
        // Row 0 is almost the first colour, row 399 almost white; rows are uniform.
        for (int c2 = 0; c2 < 4; ++c2) {
            EXPECT_NEAR(Channel(bmp->Row(0)[0], c2), Channel(c.firstColor, c2), 1);
            EXPECT_NEAR(Channel(bmp->Row(399)[0], c2), 255, 1);
        }
        for (int j = 0; j < 400; ++j)
            for (int i = 1; i < 400; ++i)
                ASSERT_EQ(bmp->Row(j)[i], bmp->Row(j)[0]);
        if (!c.hasAlpha) {
            for (uint32_t px : Pixels(*bmp))
                ASSERT_EQ(px >> 24, 0xFFu);
        }
    }
}

TEST_P(OnEachTarget, LeftToRightHasUniformColumns)
{
    const std::shared_ptr<Bitmap> bmp = Model(LeftToRight, 123, 45, kThreeStops).Render();
    ASSERT_TRUE(bmp);
    for (int j = 1; j < 45; ++j)
        for (int i = 0; i < 123; ++i)
            ASSERT_EQ(bmp->Row(j)[i], bmp->Row(0)[i]);
}

TEST_P(OnEachTarget, HardEdgeFallsBetweenTheRightPixels)
{
    // Two stops at one position: pixel centres before it take the first pair's
    // colour, those after it the second's, with nothing blended between.
    struct Case {
        GradientType type;
        int size;
        float edge;
        int firstAfter;  // first row or column whose centre lies past the edge
    };
    for (const Case& c : {Case{TopToBottom, 10, 50.0f, 5}, Case{TopToBottom, 10, 30.0f, 3},
                          Case{TopToBottom, 400, 12.3f, 49}, Case{LeftToRight, 7, 64.0f, 4},
                          Case{LeftToRight, 1000, 99.9f, 999}}) {
        const CVantelData d = Model(c.type, c.size, c.size,
                                    {{0, kBlack, 0}, {c.edge, kBlack, 0}, {c.edge, kWhite, 0}, {100, kWhite, 0}});
        const std::shared_ptr<Bitmap> bmp = d.Render();
        ASSERT_TRUE(bmp);
        for (int k = 0; k < c.size; ++k) {
            const uint32_t px = c.type == TopToBottom ? bmp->Row(k)[0] : bmp->Row(0)[k];
            ASSERT_EQ(px, k < c.firstAfter ? kBlack : kWhite) << "edge " << c.edge << " at " << k;
        }
    }
}

TEST_P(OnEachTarget, RadialHardEdgeIsARing)
{
    // Centre pixel (50, 50) of a 101 x 101 image, circle of radius 40: the edge
    // at 50% separates distances below 20 from those above.
    CVantelData d = Model(Radial, 101, 101, {{0, kBlack, 0}, {50, kBlack, 0}, {50, kWhite, 0}, {100, kWhite, 0}});
    d.m_ellipse = {-40, -40, 80, 80};
    const std::shared_ptr<Bitmap> bmp = d.Render();
    ASSERT_TRUE(bmp);
    for (int j = 0; j < 101; ++j) {
        for (int i = 0; i < 101; ++i) {
            const double r = std::hypot(i - 50, j - 50);
            if (std::fabs(r - 20) < 1e-9)
                continue;
            ASSERT_EQ(bmp->Row(j)[i], r < 20 ? kBlack : kWhite) << i << ", " << j;
        }
    }
}

TEST_P(OnEachTarget, DiagonalWithHorizontalLineMatchesLeftToRightOrItsMirror)
{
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
}

TEST_P(OnEachTarget, DefaultDiagonalStartsAtTopLeftAndRunsAlongTheLine)
{
    // 40 x 31: the default line runs in the direction (w, h - 1) = (40, 30).
    const std::shared_ptr<Bitmap> bmp = Model(Diagonal, 40, 31, kBlackToWhite).Render();
    ASSERT_TRUE(bmp);
    EXPECT_LE(Channel(bmp->Row(0)[0], 0), 5);
    EXPECT_GE(Channel(bmp->Row(30)[39], 0), 250);
    // Lines of equal colour are perpendicular to it, along (3, -4); colour grows along (4, 3).
    const int i0 = 20, j0 = 15;
    for (int k = -3; k <= 3; ++k)
        EXPECT_NEAR(Channel(bmp->Row(j0 - 4 * k)[i0 + 3 * k], 0), Channel(bmp->Row(j0)[i0], 0), 1) << k;
    EXPECT_GT(Channel(bmp->Row(j0 + 3)[i0 + 4], 0), Channel(bmp->Row(j0)[i0], 0) + 20);
}

TEST_P(OnEachTarget, RadialCentreHasFirstColourAndOutsideHasExactlyTheLast)
{
    struct Case {
        int w, h;
        RectF ellipse;
        PointF center;
        int ci, cj;  // the pixel at the centre
    };
    const uint32_t last = 0x804EC0BBu;
    for (const Case& c : {Case{401, 301, {UNSET_COORD}, {UNSET_COORD}, 200, 150},
                          Case{200, 100, {-50.5f, -20.5f, 80, 40}, {UNSET_COORD}, 89, 49},
                          Case{200, 100, {-50.5f, -20.5f, 80, 40}, {-30.5f, -10.5f}, 69, 39}}) {
        CVantelData d = Model(Radial, c.w, c.h, {{0, 0xFF102030u, 0}, {60, 0xFFFFFFFFu, 0}, {100, last, 0}});
        d.m_ellipse = c.ellipse;
        d.m_center = c.center;
        const std::shared_ptr<Bitmap> bmp = d.Render();
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->Row(c.cj)[c.ci], 0xFF102030u);
        RectF r;
        PointF ctr;
        d.GetEllipse(r, ctr);
        for (int j = 0; j < c.h; ++j) {
            for (int i = 0; i < c.w; ++i) {
                const double x = i - (c.w - 1) / 2.0, y = j - (c.h - 1) / 2.0;
                const double qx = (x - r.x - r.width / 2) / (r.width / 2);
                const double qy = (y - r.y - r.height / 2) / (r.height / 2);
                if (qx * qx + qy * qy > 1.0 + 1e-6) {
                    ASSERT_EQ(bmp->Row(j)[i], last) << i << ", " << j;
                }
            }
        }
    }
}

TEST_P(OnEachTarget, DefaultEllipseLeavesCornersNearlyTheLastColour)
{
    const std::shared_ptr<Bitmap> bmp = Model(Radial, 400, 300, kBlackToWhite).Render();
    ASSERT_TRUE(bmp);
    for (auto [i, j] : {std::pair{0, 0}, {399, 0}, {0, 299}, {399, 299}})
        EXPECT_GE(Channel(bmp->Row(j)[i], 1), 250) << i << ", " << j;
}

namespace {

struct SamplesCase {
    const char* name;
    CVantelData data;
};

std::vector<SamplesCase> SamplesCases()
{
    return {
        {"TopToBottom", Model(TopToBottom, 61, 47, kThreeStops)},
        {"LeftToRight", Model(LeftToRight, 61, 47, kThreeStops)},
        {"Diagonal", Model(Diagonal, 61, 47, kThreeStops)},
        {"DiagonalManyStops", WithLine(Model(Diagonal, 61, 47, ManyStops()), 3, 9, -4, 1)},
        {"Radial", Model(Radial, 61, 47, kThreeStops)},
        {"RadialOffCentre", WithCenter(WithEllipse(Model(Radial, 61, 47, kThreeStops), {-20, -15, 35, 30}), {4, -3})},
        {"UnknownType", Model(GradientType(9), 61, 47, kThreeStops)},
        {"DiagonalOnTwoThreads", WithLine(Model(Diagonal, 900, 400, kThreeStops), 0, 0, 5, 2)},
        {"RadialOnTwoThreads", WithCenter(Model(Radial, 900, 400, kThreeStops), {-100, 50})},
    };
}

void PrintTo(const SamplesCase& c, std::ostream* os) { *os << c.name; }

using RenderSamples = CasesOnEachTarget<SamplesCase>;

}  // namespace

TEST_P(RenderSamples, SameValuesAsRenderAtTheSamePixels)
{
    const CVantelData& d = Case().data;
    const std::shared_ptr<Bitmap> bmp = d.Render();
    ASSERT_TRUE(bmp);
    // Scrambled, repeated columns and a few rows: each pixel lands in a
    // different place of the vectors than in the full render.
    std::vector<int> cols;
    for (int k = 0; k < 3 * d.m_width; ++k)
        cols.push_back((k * 7 + 3) % d.m_width);
    const std::vector<int> rows = {46, 0, 17, 17, 3, 29};
    const ptrdiff_t stride = ptrdiff_t(cols.size()) + 5;
    std::vector<uint32_t> out(rows.size() * size_t(stride), 0x12345678u);
    GradientRenderer(d).RenderSamples(cols.data(), int(cols.size()), rows.data(), int(rows.size()), out.data(),
                                      stride);
    for (size_t v = 0; v < rows.size(); ++v) {
        for (size_t u = 0; u < cols.size(); ++u)
            ASSERT_EQ(out[v * stride + u], bmp->Row(rows[v])[cols[u]]) << cols[u] << ", " << rows[v];
        for (ptrdiff_t u = ptrdiff_t(cols.size()); u < stride; ++u)
            ASSERT_EQ(out[v * stride + u], 0x12345678u) << "wrote past the row";
    }
}

TEST_P(RenderSamples, OutsideIndicesFollowTheSameShape)
{
    const CVantelData& d = Case().data;
    const bool drawn = d.m_type >= TopToBottom && d.m_type <= Radial;
    const Reference ref(d);
    const std::vector<int> cols = {-200, -61, -1, 0, 60, 61, 75, 122, 150, 400};
    const std::vector<int> rows = {-100, -47, -1, 46, 47, 93, 140, 300};
    std::vector<uint32_t> out(cols.size() * rows.size());
    GradientRenderer(d).RenderSamples(cols.data(), int(cols.size()), rows.data(), int(rows.size()), out.data(),
                                      ptrdiff_t(cols.size()));
    for (size_t v = 0; v < rows.size(); ++v) {
        for (size_t u = 0; u < cols.size(); ++u) {
            if (!drawn) {
                ASSERT_EQ(out[v * cols.size() + u], d.HasTransparency() ? 0u : kBlack);
                continue;
            }
            double q = 0.0;
            const double t = d.m_type == Radial ? ref.RadialS(cols[u], rows[v], &q) : ref.LinearT(cols[u], rows[v]);
            if (std::fabs(q - 1.0) < 1e-3 || ref.NearEdge(t, 1e-5))
                continue;
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(Channel(out[v * cols.size() + u], c), ref.ChannelAt(t, c), 1.0)
                    << cols[u] << ", " << rows[v] << " channel " << c;
        }
    }
}

TEST_P(OnEachTarget, ScreenfulOfSamplesMatchesTheRender)
{
    // Enough samples for two threads; every row asked for twice, as a zoom of
    // 200 % does, and many points.
    const CVantelData d = WithCenter(Model(Radial, 700, 500, Stops({.count = 3000, .from = 0, .to = 100})), {40, -30});
    const std::shared_ptr<Bitmap> bmp = d.Render();
    ASSERT_TRUE(bmp);
    std::vector<int> cols(700), rows;
    std::iota(cols.begin(), cols.end(), 0);
    for (int j = 0; j < 500; ++j)
        rows.insert(rows.end(), {j, j});
    std::vector<uint32_t> out(cols.size() * rows.size());
    GradientRenderer(d).RenderSamples(cols.data(), int(cols.size()), rows.data(), int(rows.size()), out.data(),
                                      ptrdiff_t(cols.size()));
    for (size_t v = 0; v < rows.size(); ++v)
        for (size_t u = 0; u < cols.size(); ++u)
            ASSERT_EQ(out[v * cols.size() + u], bmp->Row(rows[v])[u]) << u << ", " << rows[v];
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderSamples,
                         testing::Combine(testing::ValuesIn(RendererTargets()), testing::ValuesIn(SamplesCases())),
                         CaseTestName<SamplesCase>);

TEST_P(OnEachTarget, MirroredWrapRepeatsTheEndColoursBeyondTheLine)
{
    // Rows above the image mirror the rows below the top edge; rows past the
    // bottom mirror those above it, and the pattern repeats every 2h rows.
    const int h = 20;
    const CVantelData d = Model(TopToBottom, 1, h, kThreeStops);
    const std::shared_ptr<Bitmap> bmp = d.Render();
    ASSERT_TRUE(bmp);
    std::vector<int> rows;
    for (int j = -3 * h; j < 4 * h; ++j)
        rows.push_back(j);
    const int col = 0;
    std::vector<uint32_t> out(rows.size());
    GradientRenderer(d).RenderSamples(&col, 1, rows.data(), int(rows.size()), out.data(), 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        int m = ((rows[k] % (2 * h)) + 2 * h) % (2 * h);
        if (m >= h)
            m = 2 * h - 1 - m;
        for (int c = 0; c < 4; ++c)
            ASSERT_NEAR(Channel(out[k], c), Channel(bmp->Row(m)[0], c), 1) << "row " << rows[k];
    }
}

TEST(GradientRenderer, SizesWithoutABitmapGiveNothing)
{
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {400, -5}, {-1, -1}, {Bitmap::kMaxSide + 1, 1},
                        {1, Bitmap::kMaxSide + 1}, {Bitmap::kMaxSide, Bitmap::kMaxSide}}) {
        EXPECT_EQ(Model(Radial, w, h, kThreeStops).Render(), nullptr) << w << " x " << h;
        EXPECT_EQ(Model(TopToBottom, w, h, kThreeStops).Render(), nullptr) << w << " x " << h;
    }
}

TEST_P(OnEachTarget, UnknownTypeDrawsNothing)
{
    struct Case {
        int32_t type;
        uint32_t firstColor;
        uint32_t expected;
    };
    for (const Case& c : {Case{4, kBlack, 0xFF000000u}, Case{-1, kBlack, 0xFF000000u}, Case{77, 0x80FFFFFFu, 0u}}) {
        const std::shared_ptr<Bitmap> bmp =
            Model(GradientType(c.type), 33, 9, {{0, c.firstColor, 0}, {100, kWhite, 0}}).Render();
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->Width(), 33);
        EXPECT_EQ(bmp->Height(), 9);
        for (uint32_t px : Pixels(*bmp))
            ASSERT_EQ(px, c.expected) << "type " << c.type;
    }
}

TEST_P(OnEachTarget, OutOfOrderStopsAreDrawnInPositionOrder)
{
    const CVantelData sorted = Model(LeftToRight, 200, 3, {{0, kBlack, 0}, {30, 0xFFFF0000u, 0}, {70, kWhite, 0}});
    const CVantelData unsorted = Model(LeftToRight, 200, 3, {{0, kBlack, 0}, {70, kWhite, 0}, {30, 0xFFFF0000u, 0}});
    // BuildStops appends a stop at 100 with the list's last colour (red).
    CVantelData expected = sorted;
    expected.m_points.push_back({100, 0xFFFF0000u, 0});
    EXPECT_EQ(Pixels(*unsorted.Render()), Pixels(*expected.Render()));
}

namespace {

struct DegenerateCase {
    const char* name;
    CVantelData data;
    // The picture it must show, worked out by the reference: the data's own
    // unless its geometry falls back to another shape.
    std::optional<CVantelData> picture = std::nullopt;
};

std::vector<DegenerateCase> DegenerateCases()
{
    const CVantelData radial = Model(Radial, 64, 48, kThreeStops);
    const CVantelData diagonal = Model(Diagonal, 64, 48, kThreeStops);
    // No pixel inside the ellipse: every one takes the last colour.
    const CVantelData lastColour = Model(TopToBottom, 64, 48, {{0, kThreeStops.back().color, 0}});
    const CVantelData leftToRight = Model(LeftToRight, 64, 48, kThreeStops);
    return {
        {"EllipseNaN", WithEllipse(radial, {kNaN, 0, 10, 10}), lastColour},
        {"EllipseZeroWidth", WithEllipse(radial, {0, 0, 0, 10}), lastColour},
        {"EllipseZeroHeight", WithEllipse(radial, {0, 0, 10, 0}), lastColour},
        {"EllipseInfinite", WithEllipse(radial, {-kInf, -kInf, kInf, kInf}), lastColour},
        {"EllipseTiny", WithEllipse(radial, {0, 0, 1e-30f, 1e-30f}), lastColour},
        {"EllipseHuge", WithEllipse(radial, {-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX})},
        {"EllipseNegativeSize", WithEllipse(radial, {20, 15, -40, -30}), WithEllipse(radial, {-20, -15, 40, 30})},
        {"CentreNaN", WithCenter(radial, {kNaN, 3}), radial},
        {"CentreInfinite", WithCenter(radial, {kInf, -kInf}), radial},
        {"CentreFarAway", WithCenter(radial, {1e30f, -1e30f})},
        {"CentreOnOutline", WithCenter(WithEllipse(radial, {-20, -10, 40, 20}), {20, 0})},
        {"LineNaN", WithLine(diagonal, kNaN, 0, 5, 5), leftToRight},
        {"LineInfinite", WithLine(diagonal, 0, 0, kInf, 1), leftToRight},
        {"LineZeroLength", WithLine(diagonal, 3, 3, 3, 3), leftToRight},
        // Only the direction counts: up and to the right at 45 degrees.
        {"LineHuge", WithLine(diagonal, -1e38f, 1e38f, FLT_MAX, -FLT_MAX), WithLine(diagonal, 0, 0, 1, -1)},
        // A start x of -FLT_MAX is the mark of a line never placed.
        {"LineStartingAtTheUnsetMark", WithLine(diagonal, -FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX), diagonal},
        {"PositionsNaNAndHuge", Model(Diagonal, 64, 48, {{kNaN, kBlack, 0}, {kInf, kWhite, 0}, {-kInf, kBlack, 0}})},
        {"PositionsAllEqual", Model(Radial, 64, 48, {{50, kBlack, 0}, {50, kWhite, 0}, {50, 0x80FF0000u, 0}})},
        // The second stop lies before the first pixel centre: all white.
        {"PositionsDenormalApart", Model(LeftToRight, 64, 48, {{0, kBlack, 0}, {1e-43f, kWhite, 0}}),
         Model(LeftToRight, 64, 48, {{0, kWhite, 0}})},
    };
}

void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << c.name; }

using DegenerateInput = CasesOnEachTarget<DegenerateCase>;

}  // namespace

TEST_P(DegenerateInput, ShowsTheExpectedPictureAlsoWhenSampled)
{
    const DegenerateCase& c = Case();
    const CVantelData& d = c.data;
    ExpectMatchesReference(d, c.picture.value_or(d));
    const std::shared_ptr<Bitmap> a = d.Render();
    ASSERT_TRUE(a);
    std::vector<int> cols(size_t(d.m_width)), rows(size_t(d.m_height));
    std::iota(cols.begin(), cols.end(), 0);
    std::iota(rows.begin(), rows.end(), 0);
    std::vector<uint32_t> out(a->PixelCount());
    GradientRenderer(d).RenderSamples(cols.data(), d.m_width, rows.data(), d.m_height, out.data(), d.m_width);
    EXPECT_EQ(out, Pixels(*a));
}

INSTANTIATE_TEST_SUITE_P(Cases, DegenerateInput,
                         testing::Combine(testing::ValuesIn(RendererTargets()), testing::ValuesIn(DegenerateCases())),
                         CaseTestName<DegenerateCase>);

INSTANTIATE_TEST_SUITE_P(GradientRenderer, OnEachTarget, testing::ValuesIn(RendererTargets()), TargetTestName);
