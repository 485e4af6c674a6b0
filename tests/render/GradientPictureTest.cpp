// Whole pictures against the reference worked out in double precision,
// rounded and dithered, on every SIMD target.

#include <cmath>
#include <memory>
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

struct PictureCase {
    const char* name;
    CVantelData data;
    bool bestTargetOnly = false;  // large enough to be shared between two threads
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

std::vector<PictureCase> PictureCases()
{
    return {
        {.name = "TopToBottom_Square", .data = Model(TopToBottom, 400, 400, kThreeStops)},
        {.name = "TopToBottom_OddSizes", .data = Model(TopToBottom, 37, 251, kThreeStops)},
        {.name = "LeftToRight_Square", .data = Model(LeftToRight, 400, 400, kThreeStops)},
        {.name = "LeftToRight_OddSizes", .data = Model(LeftToRight, 251, 37, kThreeStops)},
        {.name = "OnePixel", .data = Model(Diagonal, 1, 1, kThreeStops)},
        {.name = "Diagonal_DefaultLine", .data = Model(Diagonal, 400, 300, kThreeStops)},
        {.name = "Diagonal_UpRight", .data = WithLine(Model(Diagonal, 301, 203, kThreeStops), -10, 40, 50, -70)},
        {.name = "Diagonal_UpLeft", .data = WithLine(Model(Diagonal, 301, 203, kThreeStops), 30, 30, -40, -10)},
        {.name = "Diagonal_DownLeft", .data = WithLine(Model(Diagonal, 301, 203, kThreeStops), 30, -30, -40, 10)},
        {.name = "Diagonal_Steep", .data = WithLine(Model(Diagonal, 120, 450, kThreeStops), 0, 0, 1, 90)},
        {.name = "Diagonal_LargeImageOnTwoThreads",
         .data = Model(Diagonal, 777, 555, kThreeStops),
         .bestTargetOnly = true},
        {.name = "LeftToRight_LargeImageOnTwoThreads",
         .data = Model(LeftToRight, 4096, 2049, kThreeStops),
         .bestTargetOnly = true},
        {.name = "Diagonal_ManyStops", .data = Model(Diagonal, 333, 222, ManyStops())},
        {.name = "Radial_DefaultEllipse", .data = Model(Radial, 400, 400, kThreeStops)},
        {.name = "Radial_WideImage", .data = Model(Radial, 500, 120, kThreeStops)},
        {.name = "Radial_SmallEllipse",
         .data = WithEllipse(Model(Radial, 300, 200, kThreeStops), {-60, -30, 150, 90})},
        {.name = "Radial_OffCentre",
         .data = WithCenter(WithEllipse(Model(Radial, 300, 200, kThreeStops), {-120, -80, 240, 160}), {70, -40})},
        {.name = "Radial_CentreNearOutline",
         .data = WithCenter(WithEllipse(Model(Radial, 300, 200, kThreeStops), {-120, -80, 240, 160}), {-119, 0})},
        {.name = "Radial_CentreOutsideEllipse",
         .data = WithCenter(WithEllipse(Model(Radial, 300, 200, kThreeStops), {-100, -50, 200, 100}), {140, 90})},
        {.name = "Radial_LargeImageOnTwoThreads",
         .data = WithCenter(WithEllipse(Model(Radial, 700, 500, kThreeStops), {-300, -200, 560, 420}), {-50, 60}),
         .bestTargetOnly = true},
        {.name = "Radial_ManyStops", .data = Model(Radial, 256, 256, ManyStops())},
        {.name = "Radial_10000Stops",
         .data = Model(Radial, 600, 500, Stops({.count = 10000, .from = 0, .to = 100})),
         .bestTargetOnly = true},
        {.name = "Diagonal_10000Stops",
         .data = Model(Diagonal, 240, 180, Stops({.count = 10000, .from = 0, .to = 100}))},
        {.name = "Radial_HardEdgePairs",
         .data = Model(Radial, 240, 180, Stops({.count = 2000, .from = 0, .to = 100, .repeat = 2}))},
        {.name = "Diagonal_EqualPositions",
         .data = Model(Diagonal, 240, 180, Stops({.count = 2, .from = 30, .to = 70, .repeat = 500}))},
        {.name = "Diagonal_CrowdedStops",
         .data = Model(Diagonal, 240, 180, Stops({.count = 2000, .from = 40, .to = 50}))},
        {.name = "Radial_UnsortedStops",
         .data = Model(Radial, 240, 180, Stops({.count = 5000, .from = 0, .to = 100, .scrambled = true}))},
        {.name = "TopToBottom_UnsortedStops",
         .data = Model(TopToBottom, 50, 600, Stops({.count = 3000, .from = 0, .to = 100, .scrambled = true}))},
    };
}

class GradientPicture : public testing::TestWithParam<PictureCase> {
protected:
    const CVantelData& Data() const { return GetParam().data; }

    // Runs check on each target the case is drawn on.
    template <class Check>
    void OnCaseTargets(const Check& check) const
    {
        OnTargets(TargetsFor(GetParam().bestTargetOnly), check);
    }
};

TEST_P(GradientPicture, EveryPixelWithinOneLevelOfExact)
{
    OnCaseTargets([&] { ExpectMatchesReference(Data()); });
}

// Dithering moves a value by less than one level before rounding, also where
// a vector's lanes fall in many segments (the cases with thousands of points).
TEST_P(GradientPicture, EveryDitheredPixelWithinOneLevelOfExact)
{
    OnCaseTargets([&] { ExpectMatchesReference(Data(), Data(), GradientRenderer::Quantize::Dither); });
}

TEST_P(GradientPicture, DitherStaysWithinOneLevelOfRoundingAndRepeats)
{
    OnCaseTargets([&] {
        const GradientRenderer renderer(Data());
        const std::shared_ptr<Bitmap> rounded = renderer.Render();
        const std::shared_ptr<Bitmap> dithered = renderer.Render(GradientRenderer::Quantize::Dither);
        const std::shared_ptr<Bitmap> again = renderer.Render(GradientRenderer::Quantize::Dither);
        ASSERT_TRUE(rounded && dithered && again);
        EXPECT_EQ(dithered->HasAlpha(), rounded->HasAlpha());
        EXPECT_EQ(Pixels(*dithered), Pixels(*again));
        for (size_t i = 0; i < rounded->PixelCount(); ++i) {
            for (int c = 0; c < 4; ++c) {
                if (std::abs(Channel(dithered->Pixels()[i], c) - Channel(rounded->Pixels()[i], c)) > 1) {
                    FAIL() << "pixel " << i << " channel " << c << ": " << std::hex << dithered->Pixels()[i]
                           << " vs " << rounded->Pixels()[i];
                }
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, GradientPicture, testing::ValuesIn(PictureCases()), CaseName<PictureCase>);

}  // namespace
