// A render that tells its progress goes in slices of rows: the pixels must
// be those of the render in one piece, and a stop must end it.

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "model/ModelOf.h"
#include "platform/TaskProgress.h"
#include "render/Bitmap.h"
#include "render/GradientRenderer.h"

using namespace lumora;

namespace {

// The sizes are compared first, and && stops early, so memcmp only runs over bitmaps of equal
// size.
bool SamePixels(const Bitmap& a, const Bitmap& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Pixels(), b.Pixels(), a.PixelCount() * sizeof(uint32_t)) == 0;
}

}  // namespace

TEST(RenderProgress, SlicedRendersEqualWholeOnes)
{
    const struct {
        const char* name;
        GradientType type;
        int width, height;  // rows not a multiple of the slices; shaded rows split between threads
    } cases[] = {
        {.name = "top to bottom", .type = TopToBottom, .width = 37, .height = 203},
        {.name = "left to right", .type = LeftToRight, .width = 301, .height = 150},
        {.name = "diagonal", .type = Diagonal, .width = 900, .height = 700},
        {.name = "radial", .type = Radial, .width = 1000, .height = 650},
        {.name = "fewer rows than slices", .type = Radial, .width = 50, .height = 9},
    };
    for (const auto& c : cases) {
        const CVantelData data =
            Model(c.type, c.width, c.height, {{0.0f, 0xFF102030u, 0}, {40.0f, 0xC0F0A010u, 0}, {100.0f, 0xFF3060FFu, 0}});
        for (const auto quantize : {GradientRenderer::Quantize::Round, GradientRenderer::Quantize::Dither}) {
            // Each render gets a fresh progress object, and BeginStep(1.0) gives that render the
            // whole range, so a finished render must leave Done at exactly 1.0.
            TaskProgress progress;
            progress.BeginStep(1.0);
            const auto sliced = GradientRenderer(data).Render(quantize, &progress);
            // Rendering without a progress pointer gives the picture in one piece, which the
            // sliced result must match pixel for pixel.
            const auto whole = GradientRenderer(data).Render(quantize);
            ASSERT_TRUE(sliced && whole) << c.name;
            EXPECT_TRUE(SamePixels(*sliced, *whole)) << c.name << ", dithered " << (quantize == GradientRenderer::Quantize::Dither);
            EXPECT_DOUBLE_EQ(progress.Done(), 1.0) << c.name;
        }
    }
}

TEST(RenderProgress, AStopEndsTheRenderWithoutAPicture)
{
    TaskProgress progress;
    // The stop is requested before the render begins, so Render must give back nullptr instead of
    // a partial bitmap.
    progress.RequestStop();
    const CVantelData data = Model(Radial, 640, 480, {{0.0f, 0xFF000000u, 0}, {100.0f, 0xFFFFFFFFu, 0}});
    EXPECT_EQ(GradientRenderer(data).Render(GradientRenderer::Quantize::Dither, &progress), nullptr);
}

TEST(RenderProgress, StepsShareTheWholeInOrder)
{
    TaskProgress progress;
    progress.BeginStep(0.25);
    // Report returns true while no stop is requested; 0.5 of a 0.25 step makes Done 0.125.
    EXPECT_TRUE(progress.Report(0.5));
    EXPECT_DOUBLE_EQ(progress.Done(), 0.125);
    // Beginning the next step moves Done to the end of the previous one, 0.25, before anything of
    // the new step is reported.
    progress.BeginStep(0.75);
    EXPECT_DOUBLE_EQ(progress.Done(), 0.25);
    progress.Report(2.0);  // beyond the step counts as its end
    // 0.25 + 0.75 = 1.0, because the out-of-range report is clamped to the end of the step.
    EXPECT_DOUBLE_EQ(progress.Done(), 1.0);
    progress.RequestStop();
    // Once a stop is requested, Report returns false, which tells the caller to end its work.
    EXPECT_FALSE(progress.Report(1.0));
}
