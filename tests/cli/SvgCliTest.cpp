// The SVG of a project, drawn by a real SVG renderer (rsvg-convert from
// librsvg), against lumora-render's own PNG of it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/CliHarness.h"
#include "imageio/ImageReadBack.h"

using namespace cli;

namespace {

// Checks that the SVG the renderer writes for a project, once rasterised by rsvg-convert, matches
// the renderer's own PNG of that project within a small tolerance. Each case in the table writes a
// project file into a fresh scratch directory, renders it both ways with the same interpolation
// options, then compares the two images pixel by pixel. Pixels within about a pixel and a half of
// an ellipse outline are skipped through NearEdge, because antialiasing there is allowed to
// differ.
constexpr int kWidth = 120;
constexpr int kHeight = 80;

// Where a pixel lies for the comparison: renderers may differ right at the
// edge of an ellipse (antialiasing against the rule "centre inside").
struct Ellipse {
    // Centre and radii in pixels, matching the 120 by 80 image.
    double cx, cy, rx, ry;  // image space
};

bool NearEdge(const Ellipse& e, int x, int y)
{
    const double dx = (x + 0.5 - e.cx) / e.rx;
    const double dy = (y + 0.5 - e.cy) / e.ry;
    return std::fabs(std::sqrt(dx * dx + dy * dy) - 1.0) * std::min(e.rx, e.ry) < 1.5;
}

// Only the first four values differ from -FLT_MAX.
const Geometry kLine = {-30, 10, 20, -25, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
// Ellipse (-50, -30) to (40, 36) in centred coordinates; image space adds (60, 40).
const Geometry kEllipse = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -50, -30, 90, 66, -FLT_MAX, -FLT_MAX};
// Same box as kEllipse plus two extra values, so its cases reuse kEllipseInImage as the skipped
// outline.
const Geometry kOffCentre = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -50, -30, 90, 66, 12, -9};
// An ellipse of width 0: no inside, the picture is the last colour.
const Geometry kFlatEllipse = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -50, -30, 0, 66, -FLT_MAX, -FLT_MAX};
// Box (-50, -30) to (40, 36) has centre (-5, 3), which becomes (55, 43) in the image; the radii
// are 90/2 and 66/2.
const Ellipse kEllipseInImage = {55, 43, 45, 33};
// With radii of 1e9, every pixel's normalised radius is near 0, so the edge distance is about 1e9
// and no pixel is ever skipped.
const Ellipse kNoEllipse = {0, 0, 1e9, 1e9};
// Ellipse (-20, -12) to (10, 8); image space adds (60, 40).
const Geometry kSmallOffCentre = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -20, -12, 30, 20, -8.7f, 1.3f};
// Box (-20, -12) to (10, 8) has centre (-5, -2), giving (55, 38) in the image, with radii 30/2 and
// 20/2.
const Ellipse kSmallEllipseInImage = {55, 38, 15, 10};

// The two stops at 30 make a hard change of colour rather than a blend.
const Points kStops = {{0.0f, 0xFFFF0000}, {30.0f, 0xFF00C040}, {30.0f, 0xFFFFFF00}, {100.0f, 0xFF2040FF}};
const Points kAlphaStops = {{0.0f, 0x10FF0000}, {45.0f, 0xC000FF80}, {100.0f, 0xFF0000FF}};
// Smooth, ending on the colour it starts with: where a repeat starts over,
// renderers may put a pixel centre on either side.
const Points kCyclicStops = {{0.0f, 0xFFFF0000}, {40.0f, 0xFF00C040}, {70.0f, 0xFF2040FF}, {100.0f, 0xFFFF0000}};

}  // namespace

TEST(SvgCli, RsvgDrawsTheSamePictureAsTheRenderer)
{
    // `command -v` exits 0 only when rsvg-convert is found on the PATH, so the test fails early
    // instead of at the first rasterisation.
    ASSERT_EQ(std::system("command -v rsvg-convert >/dev/null"), 0) << "rsvg-convert (librsvg2-bin) is needed";
    struct SvgCase {
        const char* name;
        int type;
        Points points;
        Geometry geometry;
        Ellipse edge;
        // These options are put before the other arguments of both renders.
        std::vector<std::string> method = {};  // --interpolation and its value, if any
        std::string block = {};  // the optional block after the points
    };
    const SvgCase cases[] = {
        {.name = "top to bottom", .type = 0, .points = kStops, .geometry = kUnset, .edge = kNoEllipse},
        {.name = "left to right", .type = 1, .points = kStops, .geometry = kUnset, .edge = kNoEllipse},
        {.name = "diagonal", .type = 2, .points = kStops, .geometry = kLine, .edge = kNoEllipse},
        {.name = "default radial", .type = 3, .points = kStops, .geometry = kUnset, .edge = kNoEllipse},
        {.name = "placed ellipse", .type = 3, .points = kStops, .geometry = kEllipse, .edge = kEllipseInImage},
        {.name = "ellipse without an inside",
         .type = 3,
         .points = kStops,
         .geometry = kFlatEllipse,
         .edge = kNoEllipse},
        {.name = "off-centre radial", .type = 3, .points = kStops, .geometry = kOffCentre, .edge = kEllipseInImage},
        {.name = "alpha stops, diagonal", .type = 2, .points = kAlphaStops, .geometry = kLine, .edge = kNoEllipse},
        {.name = "alpha stops, off-centre radial",
         .type = 3,
         .points = kAlphaStops,
         .geometry = kOffCentre,
         .edge = kEllipseInImage},
        {.name = "oklch, diagonal",
         .type = 2,
         .points = kStops,
         .geometry = kLine,
         .edge = kNoEllipse,
         .method = {"--interpolation", "oklch"}},
        {.name = "oklab, alpha stops, off-centre radial",
         .type = 3,
         .points = kAlphaStops,
         .geometry = kOffCentre,
         .edge = kEllipseInImage,
         .method = {"--interpolation", "oklab"}},
        {.name = "repeating off-centre radial",
         .type = 3,
         .points = kCyclicStops,
         .geometry = kSmallOffCentre,
         .edge = kSmallEllipseInImage,
         .block = ShapeBlock(0, 0.0f, -FLT_MAX, 2)},
        {.name = "oklab, alpha stops, reflected off-centre radial",
         .type = 3,
         .points = kAlphaStops,
         .geometry = kSmallOffCentre,
         .edge = kSmallEllipseInImage,
         .method = {"--interpolation", "oklab"},
         .block = ShapeBlock(0, 0.0f, -FLT_MAX, 3)},
        {.name = "linear, top to bottom",
         .type = 0,
         .points = kStops,
         .geometry = kUnset,
         .edge = kNoEllipse,
         .method = {"--interpolation", "linear"}},
    };
    // Each case gets its own ScratchDir, so files from one case never reach the next.
    for (const SvgCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteAll(dir.Path("p.vantelproj"), Project(kWidth, kHeight, c.type, c.points, -2, c.geometry) + c.block);
        // Prepending the case's options keeps the PNG and the SVG rendered with the same
        // interpolation.
        const auto withMethod = [&c](std::vector<std::string> args) {
            args.insert(args.begin(), c.method.begin(), c.method.end());
            return args;
        };
        ASSERT_EQ(RunRender(dir, withMethod({"p.vantelproj", "ours.png"})).status, 0);
        ASSERT_EQ(RunRender(dir, withMethod({"--svg", "p.svg", "p.vantelproj"})).status, 0);
        // Paths are shell-quoted because the command line goes through std::system.
        ASSERT_EQ(std::system(("rsvg-convert -o " + ShellQuote(dir.Path("rsvg.png")) + " " +
                               ShellQuote(dir.Path("p.svg")))
                                  .c_str()),
                  0);
        const DecodedPng ours = ReadPng(dir.Path("ours.png"));
        const DecodedPng theirs = ReadPng(dir.Path("rsvg.png"));
        ASSERT_TRUE(ours.ok && theirs.ok);
        ASSERT_EQ(theirs.width, kWidth);
        ASSERT_EQ(theirs.height, kHeight);
        int worst = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (NearEdge(c.edge, x, y))
                    continue;
                // Row-major index; for example, x = 3 and y = 2 gives 2 * 120 + 3 = 243.
                const size_t i = size_t(y) * kWidth + size_t(x);
                const int d = PremultipliedDifference(ours.pixels[i], theirs.pixels[i]);
                EXPECT_LE(d, 2) << "at " << x << ", " << y << ": " << std::hex << ours.pixels[i] << " vs "
                                << theirs.pixels[i];
                worst = std::max(worst, d);
                // Returns from the whole test at the first pixel over the limit, so one failure is
                // reported and later cases are not run.
                if (d > 2)
                    return;
            }
        }
        // Stores the largest difference seen under the case's name, so near misses show up in the
        // test output even when the case passes.
        RecordProperty(c.name, worst);
    }
}
