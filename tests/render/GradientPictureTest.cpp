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

// One parameter of the GradientPicture suite. name labels the case in test names and failure
// output, data is the model that every test of the suite renders, and bestTargetOnly is handed to
// TargetsFor to choose the targets the case is drawn on. Cases with bestTargetOnly set are the
// LargeImage ones and Radial_10000Stops.
struct PictureCase {
    const char* name;
    CVantelData data;
    bool bestTargetOnly = false;  // large enough to be shared between two threads
};

// gtest finds this overload by argument-dependent lookup when it prints a parameter, so a failing
// case shows its name instead of the struct's raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// One of the shapes of the Radial type.
struct ShapeOf {
    // Shaped writes all four fields, so a case that names only some of them gets these defaults
    // for the rest, not the values the model already had: OfType shape, Default spread, angle 0
    // and an unset turn length.
    GradientShape shape = GradientShape::OfType;
    Spread spread = Spread::Default;
    float angle = 0.0f;
    float turnLength = UNSET_COORD;
};

// Takes the model by value and returns the changed copy, so it chains around Model, WithCenter and
// WithEllipse without touching the argument.
CVantelData Shaped(CVantelData d, const ShapeOf& s)
{
    d.m_shape = s.shape;
    d.m_spread = s.spread;
    d.m_angle = s.angle;
    d.m_turnLength = s.turnLength;
    return d;
}

// Black to white with a hard stop at 0 (white to red) and red at the end, so
// that the conic's seam is a hard edge from both sides.
const std::vector<GradientPoint> kSeamStops = {
    {0, kWhite, 0}, {0, 0xFFFF0000u, 0}, {60, 0x800000FFu, 0}, {100, 0xFF00FF00u, 0}};

// Built by a function and expanded by ValuesIn when the suite is registered. Each name must be
// unique, and gtest accepts only letters, digits and underscores in parameter names, which is why
// an angle of 359.9 is written 359_9 in its case name.
std::vector<PictureCase> PictureCases()
{
    // The cases take every type and shape with the three-stop list. They add odd and one-pixel
    // sizes, diagonal lines in several directions, and centres inside, near the outline of and
    // outside the ellipse. They also add stop lists from Stops with thousands of points, pairs at
    // one position, crowded or scrambled positions, and the seam stops for conic and spiral.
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
        {.name = "Conic_Centred", .data = Shaped(Model(Radial, 300, 200, kThreeStops), {.shape = GradientShape::Conic})},
        {.name = "Conic_Angle90_OffCentre",
         .data = Shaped(WithCenter(Model(Radial, 301, 203, kThreeStops), {60, -35}),
                        {.shape = GradientShape::Conic, .angle = 90.0f})},
        {.name = "Conic_AngleMinus45_Reflect",
         .data = Shaped(WithCenter(Model(Radial, 240, 180, kThreeStops), {-30, 20}),
                        {.shape = GradientShape::Conic, .spread = Spread::Reflect, .angle = -45.0f})},
        {.name = "Conic_Angle359_9_CentreOutsideImage",
         .data = Shaped(WithCenter(Model(Radial, 240, 180, kThreeStops), {400, -250}),
                        {.shape = GradientShape::Conic, .angle = 359.9f})},
        {.name = "Conic_HardStopsOnTheSeam",
         .data = Shaped(Model(Radial, 257, 255, kSeamStops), {.shape = GradientShape::Conic, .angle = 30.0f})},
        {.name = "Conic_ReflectHardStopsOnTheSeam",
         .data = Shaped(Model(Radial, 257, 255, kSeamStops), {.shape = GradientShape::Conic, .spread = Spread::Reflect})},
        {.name = "Conic_ManyStops", .data = Shaped(Model(Radial, 256, 256, ManyStops()), {.shape = GradientShape::Conic})},
        {.name = "Conic_1000StopsAtEveryAngle",
         .data = Shaped(Model(Radial, 768, 768, Stops({.count = 1000, .from = 0, .to = 100})), {.shape = GradientShape::Conic})},
        {.name = "Conic_LargeImageOnTwoThreads",
         .data = Shaped(WithCenter(Model(Radial, 900, 700, kThreeStops), {-100, 50}),
                        {.shape = GradientShape::Conic, .angle = 12.0f}),
         .bestTargetOnly = true},
        {.name = "Radial_Repeat",
         .data = Shaped(WithEllipse(Model(Radial, 300, 200, kThreeStops), {-60, -30, 150, 90}), {.spread = Spread::Repeat})},
        {.name = "Radial_ReflectOffCentre",
         .data = Shaped(WithCenter(WithEllipse(Model(Radial, 300, 200, kThreeStops), {-70, -50, 120, 80}), {-40, -5}),
                        {.spread = Spread::Reflect})},
        {.name = "Radial_RepeatCentreOutsideEllipse",
         .data = Shaped(WithCenter(WithEllipse(Model(Radial, 300, 200, kThreeStops), {-100, -50, 200, 100}), {140, 90}),
                        {.spread = Spread::Repeat})},
        {.name = "Diamond_Default", .data = Shaped(Model(Radial, 300, 200, kThreeStops), {.shape = GradientShape::Diamond})},
        {.name = "Diamond_PadOffCentre",
         .data = Shaped(WithCenter(WithEllipse(Model(Radial, 300, 200, kThreeStops), {-90, -60, 160, 110}), {30, -30}),
                        {.shape = GradientShape::Diamond, .spread = Spread::Pad})},
        {.name = "Diamond_RepeatOffCentre",
         .data = Shaped(WithCenter(WithEllipse(Model(Radial, 300, 200, kThreeStops), {-50, -30, 90, 70}), {-20, 10}),
                        {.shape = GradientShape::Diamond, .spread = Spread::Repeat})},
        {.name = "Diamond_Reflect",
         .data = Shaped(WithEllipse(Model(Radial, 240, 180, ManyStops()), {-40, -30, 80, 50}),
                        {.shape = GradientShape::Diamond, .spread = Spread::Reflect})},
        {.name = "Diamond_RepeatCentreOutside",
         .data = Shaped(WithCenter(WithEllipse(Model(Radial, 300, 200, kThreeStops), {-100, -50, 200, 100}), {60, 40}),
                        {.shape = GradientShape::Diamond, .spread = Spread::Repeat})},
        {.name = "Square_Default", .data = Shaped(Model(Radial, 200, 300, kThreeStops), {.shape = GradientShape::Square})},
        {.name = "Square_RepeatOffCentre",
         .data = Shaped(WithCenter(WithEllipse(Model(Radial, 300, 200, kThreeStops), {-50, -30, 90, 70}), {30, -25}),
                        {.shape = GradientShape::Square, .spread = Spread::Repeat})},
        {.name = "Square_ReflectCentreOutsideImage",
         .data = Shaped(WithCenter(WithEllipse(Model(Radial, 240, 180, kThreeStops), {-300, -200, 700, 500}), {-150, 100}),
                        {.shape = GradientShape::Square, .spread = Spread::Reflect})},
        {.name = "Square_PadCentreOutsideSquare",
         .data = Shaped(WithCenter(WithEllipse(Model(Radial, 240, 180, kThreeStops), {-50, -50, 100, 100}), {-80, 70}),
                        {.shape = GradientShape::Square})},
        {.name = "Square_LargeImageOnTwoThreads",
         .data = Shaped(WithEllipse(Model(Radial, 800, 700, kThreeStops), {-200, -150, 300, 250}),
                        {.shape = GradientShape::Square, .spread = Spread::Reflect}),
         .bestTargetOnly = true},
        {.name = "Spiral_Clockwise",
         .data = Shaped(Model(Radial, 300, 200, kThreeStops), {.shape = GradientShape::Spiral, .turnLength = 40.0f})},
        {.name = "Spiral_CounterClockwiseOffCentre",
         .data = Shaped(WithCenter(Model(Radial, 300, 200, kThreeStops), {50, 30}),
                        {.shape = GradientShape::Spiral, .angle = -45.0f, .turnLength = -25.0f})},
        {.name = "Spiral_DefaultLengthCentreOutsideImage",
         .data = Shaped(WithCenter(Model(Radial, 240, 180, kSeamStops), {-200, 150}),
                        {.shape = GradientShape::Spiral, .angle = 90.0f})},
        {.name = "Spiral_ManyTurns",
         .data = Shaped(Model(Radial, 400, 400, kThreeStops), {.shape = GradientShape::Spiral, .turnLength = 3.0f})},
        {.name = "TopToBottom_UnsortedStops",
         .data = Model(TopToBottom, 50, 600, Stops({.count = 3000, .from = 0, .to = 100, .scrambled = true}))},
    };
}

// Every TEST_P below renders the current case and runs its check once per target chosen by the
// case's flag.
class GradientPicture : public testing::TestWithParam<PictureCase> {
protected:
    // GetParam() returns a reference to the stored parameter, so the model is handed out without a
    // copy. The same object is then both rendered and used for the reference.
    const CVantelData& Data() const { return GetParam().data; }

    // Runs check on each target the case is drawn on.
    template <class Check>
    void OnCaseTargets(const Check& check) const
    {
        // The target set depends only on the current parameter, so all three tests of the suite
        // draw a given case on the same targets.
        OnTargets(TargetsFor(GetParam().bestTargetOnly), check);
    }
};

// Plain rendering under the renderer's default quantization, compared with the double-precision
// reference of the same model.
TEST_P(GradientPicture, EveryPixelWithinOneLevelOfExact)
{
    OnCaseTargets([&] { ExpectMatchesReference(Data()); });
}

// Dithering moves a value by less than one level before rounding, also where
// a vector's lanes fall in many segments (the cases with thousands of points).
TEST_P(GradientPicture, EveryDitheredPixelWithinOneLevelOfExact)
{
    // Both model arguments are the case's own data. Only the quantization differs from the test
    // above, so any extra error comes from the dither offsets.
    OnCaseTargets([&] { ExpectMatchesReference(Data(), Data(), GradientRenderer::Quantize::Dither); });
}

// Three properties tie dithering to rounding. Both renders report alpha alike. Dithering the same
// model twice gives identical pixels. No channel differs from the rounded one by more than one
// level.
TEST_P(GradientPicture, DitherStaysWithinOneLevelOfRoundingAndRepeats)
{
    OnCaseTargets([&] {
        // One renderer serves all three renders, so a second dithered Render must not depend on
        // anything left over from the first one.
        const GradientRenderer renderer(Data());
        const std::shared_ptr<Bitmap> rounded = renderer.Render();
        const std::shared_ptr<Bitmap> dithered = renderer.Render(GradientRenderer::Quantize::Dither);
        // Must equal the first dithered picture pixel for pixel; any thread split of the large
        // cases must not change which offset a pixel gets.
        const std::shared_ptr<Bitmap> again = renderer.Render(GradientRenderer::Quantize::Dither);
        ASSERT_TRUE(rounded && dithered && again);
        EXPECT_EQ(dithered->HasAlpha(), rounded->HasAlpha());
        EXPECT_EQ(Pixels(*dithered), Pixels(*again));
        // With an offset below half a level, an exact 12.4 rounds to 12 and dithers to 12 or 13,
        // never 11 or 14. A gap above 1 therefore means dithering moved a value too far.
        for (size_t i = 0; i < rounded->PixelCount(); ++i) {
            for (int c = 0; c < 4; ++c) {
                if (std::abs(Channel(dithered->Pixels()[i], c) - Channel(rounded->Pixels()[i], c)) > 1) {
                    // FAIL() returns from the lambda, so at most the first bad pixel is reported
                    // on each target rather than thousands.
                    FAIL() << "pixel " << i << " channel " << c << ": " << std::hex << dithered->Pixels()[i]
                           << " vs " << rounded->Pixels()[i];
                }
            }
        }
    });
}

// CaseName<PictureCase> generates the instantiated names, giving tests such as
// Cases/GradientPicture.EveryPixelWithinOneLevelOfExact/ followed by the case's name.
INSTANTIATE_TEST_SUITE_P(Cases, GradientPicture, testing::ValuesIn(PictureCases()), CaseName<PictureCase>);

}  // namespace
