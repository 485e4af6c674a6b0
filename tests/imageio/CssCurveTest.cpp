#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imageio/CssWriter.h"
#include "imageio/VectorExport.h"
#include "model/CVantelData.h"
#include "model/ModelOf.h"

using namespace lumora;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

CVantelData Shaped(std::vector<GradientPoint> points, std::vector<SegmentShape> segments,
                   Interpolation method = Interpolation::Standard)
{
    CVantelData d = Model(TopToBottom, 100, 100, std::move(points));
    d.m_segments = std::move(segments);
    d.m_interpolation = method;
    return d;
}

}  // namespace

// Exact shapes need no in-between stops: a Step is two stops at one place, a
// straight segment with its midpoint moved one stop at the midpoint, in
// every method's own space.
TEST(CssCurves, StepAndMovedMidpointAreExactStops)
{
    struct Case {
        const char* name;
        SegmentShape shape;
        Interpolation method;
        const char* css;
    };
    const Case cases[] = {
        {.name = "step", .shape = {0.25f, SegmentCurve::Step}, .method = Interpolation::Standard,
         .css = "linear-gradient(to bottom, #000000 0%, #000000 25%, #ffffff 25%, #ffffff 100%)"},
        {.name = "step in oklab", .shape = {0.75f, SegmentCurve::Step}, .method = Interpolation::Oklab,
         .css = "linear-gradient(to bottom in oklab, #000000 0%, #000000 75%, #ffffff 75%, #ffffff 100%)"},
        {.name = "moved midpoint", .shape = {0.2f, SegmentCurve::Linear}, .method = Interpolation::Standard,
         .css = "linear-gradient(to bottom, #000000 0%, #808080 20%, #ffffff 100%)"},
        {.name = "moved midpoint in linear light", .shape = {0.2f, SegmentCurve::Linear},
         .method = Interpolation::Linear,
         .css = "linear-gradient(to bottom in srgb-linear, #000000 0%, #bcbcbc 20%, #ffffff 100%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CssWriter::Result r = CssWriter::Background(Shaped({{0, kBlack, 0}, {100, kWhite, 0}}, {c.shape}, c.method));
        EXPECT_EQ(r.value, c.css);
    }
}

// A curve becomes in-between stops; straight segments beside it keep their two.
TEST(CssCurves, CurvesGetInBetweenStopsOnlyWhereShaped)
{
    const CVantelData d = Shaped({{0, kBlack, 0}, {50, kWhite, 0}, {100, 0xFF4EC0BBu, 0}},
                                 {{0.5f, SegmentCurve::Smooth}}, Interpolation::Oklab);
    const std::vector<VectorExport::Stop> stops = VectorExport::CssStops(d);
    ASSERT_GT(stops.size(), 5u);
    EXPECT_EQ(stops.front().offset, 0.0f);
    EXPECT_EQ(stops[stops.size() - 2].offset, 0.5f);
    EXPECT_EQ(stops[stops.size() - 2].color, kWhite);
    EXPECT_EQ(stops.back().offset, 1.0f);
    for (size_t k = 0; k + 1 < stops.size(); ++k)
        EXPECT_LE(stops[k].offset, stops[k + 1].offset);
}

// Standard mixes translucent stops straight, CSS premultiplied: a straight
// segment that changes both is refused, a curved one is drawn through stops
// close enough for either.
TEST(CssCurves, TranslucentStandardIsRefusedOnlyForStraightSegments)
{
    const std::vector<GradientPoint> points = {{0, 0x20FF0000u, 0}, {100, 0xFF0000FFu, 0}};
    EXPECT_EQ(CssWriter::Background(Shaped(points, {})).kind, CssWriter::Problem::AlphaWithColor);
    const CssWriter::Result curved = CssWriter::Background(Shaped(points, {{0.4f, SegmentCurve::EaseIn}}));
    EXPECT_EQ(curved.kind, CssWriter::Problem::None);
    EXPECT_NE(curved.value.find("linear-gradient(to bottom, #ff000020 0%"), std::string::npos) << curved.value;
}
