// Input the renderer must survive: sizes without a bitmap, no points, unknown
// types, and geometry or positions that are NaN, infinite, huge or empty.

#include <cfloat>
#include <memory>
#include <numeric>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/CVantelData.h"
#include "render/Bitmap.h"
#include "render/GradientRenderer.h"
#include "render/ReferencePicture.h"
#include "render/RendererFixture.h"

using namespace lumora;

namespace {

TEST(GradientRenderer, SizesWithoutABitmapGiveNothing)
{
    // Covers zero and negative sides, a side one past kMaxSide, and kMaxSide on both sides at
    // once, which must also yield no bitmap.
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {400, -5}, {-1, -1}, {Bitmap::kMaxSide + 1, 1},
                        {1, Bitmap::kMaxSide + 1}, {Bitmap::kMaxSide, Bitmap::kMaxSide}}) {
        EXPECT_EQ(Model(Radial, w, h, kThreeStops).Render(), nullptr) << w << " x " << h;
        EXPECT_EQ(Model(TopToBottom, w, h, kThreeStops).Render(), nullptr) << w << " x " << h;
    }
}

TEST(GradientRenderer, NoPointsRendersOpaqueWhiteWithoutAlpha)
{
    OnEachTarget([] {
        for (GradientType type : {TopToBottom, LeftToRight, Diagonal, Radial}) {
            const std::shared_ptr<Bitmap> bmp = Model(type, 40, 30, {}).Render();
            ASSERT_TRUE(bmp);
            // Without points the result is opaque white and the bitmap reports no alpha, for all
            // four types.
            EXPECT_FALSE(bmp->HasAlpha());
            for (uint32_t px : Pixels(*bmp))
                ASSERT_EQ(px, kWhite) << "type " << type;
        }
    });
}

TEST(GradientRenderer, UnknownTypeDrawsNothing)
{
    struct Case {
        int32_t type;
        uint32_t firstColor;
        uint32_t everyPixel;
    };
    // Type values 4, -1 and 77 are none of the four types. The expected pixels follow the first
    // colour's alpha: an opaque black first stop gives opaque black everywhere, while a
    // translucent white one gives 0 everywhere.
    const Case cases[] = {
        {.type = 4, .firstColor = kBlack, .everyPixel = 0xFF000000u},
        {.type = -1, .firstColor = kBlack, .everyPixel = 0xFF000000u},
        {.type = 77, .firstColor = 0x80FFFFFFu, .everyPixel = 0u},
    };
    OnEachTarget([&] {
        for (const Case& c : cases) {
            const std::shared_ptr<Bitmap> bmp =
                Model(GradientType(c.type), 33, 9, {{0, c.firstColor, 0}, {100, kWhite, 0}}).Render();
            ASSERT_TRUE(bmp);
            // Even for an unknown type, the bitmap keeps the requested 33 by 9 size.
            EXPECT_EQ(bmp->Width(), 33);
            EXPECT_EQ(bmp->Height(), 9);
            for (uint32_t px : Pixels(*bmp))
                ASSERT_EQ(px, c.everyPixel) << "type " << c.type;
        }
    });
}

// One degenerate input with an optional second model whose reference picture it must match;
// without one, it must match its own.
struct DegenerateCase {
    const char* name;
    CVantelData data;
    // The picture it must show, worked out by the reference: the data's own
    // unless its geometry falls back to another shape.
    std::optional<CVantelData> looksLike = std::nullopt;
};

// Lets GoogleTest print a parameter by its name instead of dumping its bytes.
void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << c.name; }

std::vector<DegenerateCase> DegenerateCases()
{
    const CVantelData radial = Model(Radial, 64, 48, kThreeStops);
    const CVantelData diagonal = Model(Diagonal, 64, 48, kThreeStops);
    // No pixel inside the ellipse: every one takes the last colour.
    const CVantelData lastColour = Model(TopToBottom, 64, 48, {{0, kThreeStops.back().color, 0}});
    const CVantelData leftToRight = Model(LeftToRight, 64, 48, kThreeStops);
    // Copies the radial model and overrides its shape, angle and turn length, leaving the turn
    // length at UNSET_COORD unless one is given.
    const auto shaped = [&](GradientShape shape, float angle = 0.0f, float turnLength = UNSET_COORD) {
        CVantelData d = radial;
        d.m_shape = shape;
        d.m_angle = angle;
        d.m_turnLength = turnLength;
        return d;
    };
    const CVantelData conic = shaped(GradientShape::Conic);
    const CVantelData boxed = WithEllipse(radial, {-20, -15, 40, 30});
    // Cases without looksLike only need to render like the reference picture of their own data,
    // with no fallback shape.
    return {
        {.name = "EllipseNaN", .data = WithEllipse(radial, {kNaN, 0, 10, 10}), .looksLike = lastColour},
        {.name = "EllipseZeroWidth", .data = WithEllipse(radial, {0, 0, 0, 10}), .looksLike = lastColour},
        {.name = "EllipseZeroHeight", .data = WithEllipse(radial, {0, 0, 10, 0}), .looksLike = lastColour},
        {.name = "EllipseInfinite", .data = WithEllipse(radial, {-kInf, -kInf, kInf, kInf}), .looksLike = lastColour},
        {.name = "EllipseTiny", .data = WithEllipse(radial, {0, 0, 1e-30f, 1e-30f}), .looksLike = lastColour},
        {.name = "EllipseHuge", .data = WithEllipse(radial, {-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX})},
        {.name = "EllipseNegativeSize",
         .data = WithEllipse(radial, {20, 15, -40, -30}),
         .looksLike = WithEllipse(radial, {-20, -15, 40, 30})},
        {.name = "CentreNaN", .data = WithCenter(radial, {kNaN, 3}), .looksLike = radial},
        {.name = "CentreInfinite", .data = WithCenter(radial, {kInf, -kInf}), .looksLike = radial},
        {.name = "CentreFarAway", .data = WithCenter(radial, {1e30f, -1e30f})},
        {.name = "CentreOnOutline", .data = WithCenter(WithEllipse(radial, {-20, -10, 40, 20}), {20, 0})},
        {.name = "ConicAngleNaN", .data = shaped(GradientShape::Conic, kNaN), .looksLike = conic},
        {.name = "ConicAngleHuge", .data = shaped(GradientShape::Conic, 3.0e38f)},
        {.name = "ConicCentreNaN",
         .data = WithCenter(WithEllipse(conic, {-20, -15, 40, 30}), {kNaN, 0}),
         .looksLike = WithCenter(conic, {0, 0})},
        {.name = "ConicCentreAndBoxNaN",
         .data = WithCenter(WithEllipse(conic, {kNaN, 0, 1, 1}), {kNaN, 0}),
         .looksLike = WithCenter(conic, {0, 0})},
        {.name = "SpiralTurnLengthZero", .data = shaped(GradientShape::Spiral, 0, 0.0f), .looksLike = conic},
        {.name = "SpiralTurnLengthNaN", .data = shaped(GradientShape::Spiral, 0, kNaN), .looksLike = conic},
        {.name = "SpiralTurnLengthInfinite", .data = shaped(GradientShape::Spiral, 0, -kInf), .looksLike = conic},
        {.name = "SpiralTurnLengthTiny", .data = shaped(GradientShape::Spiral, 0, 1e-30f)},
        {.name = "DiamondBoxNaN", .data = WithEllipse(shaped(GradientShape::Diamond), {kNaN, 0, 10, 10}), .looksLike = lastColour},
        {.name = "SquareBoxZeroWidth", .data = WithEllipse(shaped(GradientShape::Square), {0, 0, 0, 10}), .looksLike = lastColour},
        {.name = "DiamondCentreInfinite",
         .data = WithCenter(WithEllipse(shaped(GradientShape::Diamond), {-20, -15, 40, 30}), {kInf, 0}),
         .looksLike = WithEllipse(shaped(GradientShape::Diamond), {-20, -15, 40, 30})},
        {.name = "SquareCentreOnOutlineRepeat",
         .data = [&] {
             // The centre sits on the box's right edge at x = 20, and Repeat spread adds wrapping
             // to that edge case.
             CVantelData d = WithCenter(WithEllipse(shaped(GradientShape::Square), {-20, -15, 40, 30}), {20, 0});
             d.m_spread = Spread::Repeat;
             return d;
         }()},
        {.name = "ShapeOfALaterVersion", .data = [&] {
             CVantelData d = boxed;
             // A shape value of 9 is outside the known shapes and must draw like the same boxed
             // radial data.
             d.m_shape = GradientShape(9);
             return d;
         }(), .looksLike = boxed},
        {.name = "LineNaN", .data = WithLine(diagonal, kNaN, 0, 5, 5), .looksLike = leftToRight},
        {.name = "LineInfinite", .data = WithLine(diagonal, 0, 0, kInf, 1), .looksLike = leftToRight},
        {.name = "LineZeroLength", .data = WithLine(diagonal, 3, 3, 3, 3), .looksLike = leftToRight},
        // Only the direction counts: up and to the right at 45 degrees.
        {.name = "LineHuge",
         .data = WithLine(diagonal, -1e38f, 1e38f, FLT_MAX, -FLT_MAX),
         .looksLike = WithLine(diagonal, 0, 0, 1, -1)},
        // A start x of -FLT_MAX is the mark of a line never placed.
        {.name = "LineStartingAtTheUnsetMark",
         .data = WithLine(diagonal, -FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX),
         .looksLike = diagonal},
        {.name = "PositionsNaNAndHuge",
         .data = Model(Diagonal, 64, 48, {{kNaN, kBlack, 0}, {kInf, kWhite, 0}, {-kInf, kBlack, 0}})},
        {.name = "PositionsAllEqual",
         .data = Model(Radial, 64, 48, {{50, kBlack, 0}, {50, kWhite, 0}, {50, 0x80FF0000u, 0}})},
        // The second stop lies before the first pixel centre: all white.
        {.name = "PositionsDenormalApart",
         .data = Model(LeftToRight, 64, 48, {{0, kBlack, 0}, {1e-43f, kWhite, 0}}),
         .looksLike = Model(LeftToRight, 64, 48, {{0, kWhite, 0}})},
    };
}

using DegenerateInput = testing::TestWithParam<DegenerateCase>;

TEST_P(DegenerateInput, ShowsTheExpectedPictureAlsoWhenSampled)
{
    const DegenerateCase& c = GetParam();
    const CVantelData& d = c.data;
    OnEachTarget([&] {
        // The renderer's picture must match the reference picture of looksLike when it is set, and
        // otherwise that of d itself.
        ExpectMatchesReference(d, c.looksLike.value_or(d));
        const std::shared_ptr<Bitmap> a = d.Render();
        ASSERT_TRUE(a);
        // Samples every column and row in order, so the sampled output covers the whole image with
        // a stride of one row width.
        std::vector<int> cols(size_t(d.m_width)), rows(size_t(d.m_height));
        std::iota(cols.begin(), cols.end(), 0);
        std::iota(rows.begin(), rows.end(), 0);
        std::vector<uint32_t> out(a->PixelCount());
        GradientRenderer(d).RenderSamples(cols.data(), d.m_width, rows.data(), d.m_height, out.data(), d.m_width);
        // Sampling every pixel must give exactly the pixels of the full render, degenerate
        // geometry included.
        EXPECT_EQ(out, Pixels(*a));
    });
}

// Runs the test once per degenerate case, naming each instance with the fixture's CaseName helper.
INSTANTIATE_TEST_SUITE_P(Cases, DegenerateInput, testing::ValuesIn(DegenerateCases()), CaseName<DegenerateCase>);

}  // namespace
