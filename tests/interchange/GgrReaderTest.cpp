// GIMP gradients read into projects: the segment colours against the
// format's formulas worked out by hand, the points they become, and bad files.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interchange/GgrReader.h"
#include "interchange/ImportError.h"
#include "interchange/InterchangeTestSupport.h"
#include "model/StartingGradient.h"

using namespace lumora;

namespace {

// Builds a gradient file with the name line "Name: Test" and the given count before the segment
// text. The text is used as given, so each segment must end in its own newline. The count need not
// match the segments, which is how the error cases get short files.
std::string Ggr(const std::string& segments, int count = 1)
{
    return "GIMP Gradient\nName: Test\n" + std::to_string(count) + "\n" + segments;
}

// A colour expected at a place along the gradient, in levels.
struct Expected {
    // ExpectLevels takes the pixel at floor(at × height), so 0.125 in a 100-pixel column is pixel
    // 12, whose centre is 12.5 / 100 = 0.125.
    double at;  // a pixel centre of a 100-pixel column
    // Alpha defaults to opaque, so cases with opaque colours list only the three colour levels.
    double red, green, blue, alpha = 255.0;
};

}  // namespace

TEST(GgrReader, SegmentColoursFollowTheFormulas)
{
    // Black to white with the midpoint at 0.25; the levels worked out from
    // the factor of each blending: linear 0.5x/m then 0.5 + 0.5(x-m)/(1-m),
    // curved x^(log 0.5/log m), sine (sin(-pi/2 + pi l) + 1)/2, sphere
    // increasing sqrt(1 - (l-1)^2), decreasing 1 - sqrt(1 - l^2).
    struct Case {
        const char* name;
        int blending;
        // 255 times the factor. Linear at 0.375 is past m = 0.25, giving 0.5 + 0.5 × 0.125 / 0.75
        // ≈ 0.5833, or 148.75. The l in sine and the spheres is that linear factor: at 0.125 l =
        // 0.25, so sine gives (sin(-pi/4) + 1) / 2 ≈ 0.1464, or 37.34.
        std::vector<double> levels;  // at 0.125, 0.375, 0.625, 0.875
    };
    const Case cases[] = {
        {.name = "linear", .blending = 0, .levels = {63.75, 148.75, 191.25, 233.75}},
        {.name = "curved", .blending = 1, .levels = {90.16, 156.15, 201.6, 238.53}},
        {.name = "sine", .blending = 2, .levels = {37.34, 160.5, 217.66, 250.66}},
        {.name = "sphere increasing", .blending = 3, .levels = {168.67, 231.81, 246.9, 254.11}},
        {.name = "sphere decreasing", .blending = 4, .levels = {8.1, 47.88, 86.33, 153.09}},
        {.name = "step", .blending = 5, .levels = {0, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The segment line runs 0 to 1 with its middle at 0.25, opaque black to opaque white, then
        // the blending under test and colouring 0.
        const ImportedGradient g =
            GgrReader::Read(Ggr("0 0.25 1 0 0 0 1 1 1 1 1 " + std::to_string(c.blending) + " 0\n"));
        const std::vector<uint32_t> column = RenderColumn(g.data, 100);
        // These are the centres of pixels 12, 37, 62 and 87; each level may be off by one after
        // rounding.
        const double places[] = {0.125, 0.375, 0.625, 0.875};
        for (size_t i = 0; i < 4; ++i)
            ExpectLevels(column, places[i], c.levels[i], c.levels[i], c.levels[i], 255.0, 1.0);
    }
}

TEST(GgrReader, HsvColouringsTurnTheHueTheWayTheyName)
{
    // Red (hue 0) to blue (hue 2/3): counter-clockwise rises through green,
    // clockwise falls through magenta; alpha mixes by the factor.
    struct Case {
        const char* name;
        int coloring;
        std::vector<Expected> colours;
    };
    // The midpoint is 0.5, so the factor is x. Alpha falls from 255 to 127.5, so at 0.125 it is
    // 255 × (1 − 0.0625) ≈ 239.06. Counter-clockwise the hue there is 30°, giving orange (255,
    // 127.5, 0). Clockwise it runs back from 360° by 120° × 0.125 to 345°, giving (255, 0, 63.75).
    const Case cases[] = {
        {.name = "counter-clockwise",
         .coloring = 1,
         .colours = {{0.125, 255, 127.5, 0, 239.06}, {0.375, 127.5, 255, 0, 207.19}, {0.625, 0, 255, 127.5, 175.31},
                     {0.875, 0, 127.5, 255, 143.44}}},
        {.name = "clockwise",
         .coloring = 2,
         .colours = {{0.125, 255, 0, 63.75, 239.06}, {0.375, 255, 0, 191.25, 207.19}, {0.625, 191.25, 0, 255, 175.31},
                     {0.875, 63.75, 0, 255, 143.44}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportedGradient g =
            GgrReader::Read(Ggr("0 0.5 1 1 0 0 1 0 0 1 0.5 0 " + std::to_string(c.coloring) + "\n"));
        const std::vector<uint32_t> column = RenderColumn(g.data, 100);
        for (const Expected& e : c.colours)
            ExpectLevels(column, e.at, e.red, e.green, e.blue, e.alpha, 1.0);
        EXPECT_GT(g.data.m_points.size(), 3u) << "in-between points carry the hue's turn";
    }
}

TEST(GgrReader, RgbSegmentsBecomePointsWithTheirCurves)
{
    // Two segments meeting at 0.4 in one colour, then a hard stop at 0.7.
    const ImportedGradient g = GgrReader::Read(Ggr("0 0.1 0.4 1 0 0 1 0 1 0 1 2 0\n"
                                                   "0.4 0.55 0.7 0 1 0 1 0 0 1 0.5 4 0\n"
                                                   "0.7 0.85 1 1 1 1 1 0 0 0 1 0 0\n",
                                                   3));
    // There are five points because segments 1 and 2 share green at 0.4 and become one point.
    // Segments 2 and 3 meet in different colours at 0.7, so that meeting gives two points.
    ASSERT_EQ(g.data.m_points.size(), 5u);
    const float positions[] = {0.0f, 40.0f, 70.0f, 70.0f, 100.0f};
    // An alpha of 0.5 is 127.5 levels, stored as 0x80.
    const uint32_t colors[] = {0xFFFF0000u, 0xFF00FF00u, 0x800000FFu, 0xFFFFFFFFu, 0xFF000000u};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(g.data.m_points[i].position, positions[i]) << i;
        EXPECT_EQ(g.data.m_points[i].color, colors[i]) << i;
    }
    const std::vector<SegmentShape> segments = g.data.SortedSegments();
    // Sine blending becomes Smooth. Its middle, 0.1 on a segment from 0 to 0.4, is 0.25 of the way
    // along.
    EXPECT_EQ(segments[0].curve, SegmentCurve::Smooth);
    EXPECT_NEAR(segments[0].midpoint, 0.25f, 1e-6f);
    // Sphere-decreasing blending becomes EaseIn, and the middle 0.55 on 0.4..0.7 is halfway along.
    EXPECT_EQ(segments[1].curve, SegmentCurve::EaseIn);
    EXPECT_NEAR(segments[1].midpoint, 0.5f, 1e-6f);
    EXPECT_TRUE(segments[2].IsDefault()) << "the zero-width hard stop";
    // Linear blending with its middle at the centre, 0.85 on 0.7..1, gives the default shape.
    EXPECT_TRUE(segments[3].IsDefault());
}

TEST(GgrReader, SegmentsMeetingWithinAMillionthKeepTheirOrder)
{
    // The first ends a millionth past 0.25, where a zero-width segment and
    // the next begin: the points still run in order, the hard stop at 25 %.
    const ImportedGradient g = GgrReader::Read(Ggr("0 0 0.250001 1 0 0 1 0 0 1 1 0 0\n"
                                                   "0.25 0.25 0.25 0 1 0 1 0 0 1 1 0 0\n"
                                                   "0.25 0.6 1 1 1 1 1 0 0 0 1 0 0\n",
                                                   3));
    // Each position must be at least the one before, starting from 0.
    float before = 0.0f;
    for (const GradientPoint& p : g.data.m_points) {
        EXPECT_GE(p.position, before);
        before = p.position;
    }
    EXPECT_NEAR(g.data.m_points[1].position, 25.0f, 1e-3f);
    EXPECT_EQ(g.data.m_points.back().color, 0xFF000000u);
}

TEST(GgrReader, ANewProjectWithTheGradientsNameAndPoints)
{
    // The text has CRLF line endings, a doubled space in the name, which is kept as it stands, and
    // the 15-number form with both endpoint types 0.
    const ImportedGradient g = GgrReader::Read("GIMP Gradient\r\nName: Sunset  glow\r\n1\r\n"
                                               "0 0.5 1 1 0 0 1 0 0 1 1 0 0 0 0\r\n");
    EXPECT_EQ(g.name, "Sunset  glow");
    // A default-built project supplies the type and size that a new project is expected to have.
    const CVantelData fresh;
    EXPECT_EQ(g.data.m_type, fresh.m_type);
    EXPECT_EQ(g.data.m_width, fresh.m_width);
    EXPECT_EQ(g.data.m_height, fresh.m_height);
    EXPECT_EQ(g.data.m_interpolation, Interpolation::Standard);
    ASSERT_EQ(g.data.m_points.size(), 2u);
    EXPECT_EQ(g.data.m_points[0].flags, StartingGradient::Points()[0].flags) << "the first point is selected";
    // A linear segment with its middle at 0.5 gives no shaped segment.
    EXPECT_FALSE(g.data.HasShapedSegments());
}

TEST(GgrReader, OlderFormsAndEndpointColourTypes)
{
    // No name line and 11 numbers (linear RGB); the newer form's endpoint
    // types (foreground, background) take the stored colours.
    const ImportedGradient old = GgrReader::Read("GIMP Gradient\n1\n0 0.5 1 0 0 0 1 1 1 1 1\n");
    EXPECT_EQ(old.name, "");
    EXPECT_EQ(old.data.m_points.back().color, 0xFFFFFFFFu);
    // The endpoint types here are 1 and 3. The stored 0.2, 0.4 and 0.6 give 51, 102 and 153, which
    // is 0x33, 0x66, 0x99. The right end keeps its stored alpha of 0.
    const ImportedGradient typed = GgrReader::Read(Ggr("0 0.5 1 0.2 0.4 0.6 1 1 1 1 0 0 0 1 3\n"));
    EXPECT_EQ(typed.data.m_points.front().color, 0xFF336699u);
    EXPECT_EQ(typed.data.m_points.back().color, 0x00FFFFFFu);
}

TEST(GgrReader, MidpointsNearAnEndAreFollowedWithinALevel)
{
    // m = 0.004: the linear factor is 0.5 a hair after the start.
    const ImportedGradient linear = GgrReader::Read(Ggr("0 0.004 1 0 0 0 1 1 1 1 1 0 0\n"));
    const std::vector<uint32_t> column = RenderColumn(linear.data, 100);
    ExpectLevels(column, 0.005, 127.63, 127.63, 127.63, 255.0, 1.0);
    ExpectLevels(column, 0.505, 191.63, 191.63, 191.63, 255.0, 1.0);
    // A step at 0.995 stays a hard edge there.
    const ImportedGradient step = GgrReader::Read(Ggr("0 0.995 1 0 0 0 1 1 1 1 1 5 0\n"));
    // The step becomes black at 0 and 99.5, then white at 99.5 and 100.
    ASSERT_EQ(step.data.m_points.size(), 4u);
    EXPECT_FLOAT_EQ(step.data.m_points[1].position, 99.5f);
    EXPECT_FLOAT_EQ(step.data.m_points[2].position, 99.5f);
}

TEST(GgrReader, BadFilesGiveOneLineWithTheirPlace)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {.name = "empty", .text = "", .message = "line 1: not a GIMP gradient: the first line is not \"GIMP Gradient\""},
        {.name = "another format", .text = "linear-gradient(red, blue)",
         .message = "line 1: not a GIMP gradient: the first line is not \"GIMP Gradient\""},
        {.name = "no count", .text = "GIMP Gradient\nName: x\n",
         .message = "line 3: the file ends before the number of segments"},
        {.name = "count not a number", .text = "GIMP Gradient\nName: x\nthree\n",
         .message = "line 3, column 1: \"three\" is not a whole number"},
        {.name = "no segments", .text = Ggr("", 0),
         .message = "line 3, column 1: the number of segments must be 1 to 10000, not 0"},
        {.name = "huge count", .text = Ggr("", 2000000000),
         .message = "line 3, column 1: the number of segments must be 1 to 10000, not 2000000000"},
        {.name = "too few lines", .text = Ggr("0 0.5 1 0 0 0 1 1 1 1 1 0 0\n", 2),
         .message = "line 5: the file ends after 1 of 2 segments"},
        {.name = "short line", .text = Ggr("0 0.5 1 0 0 0 1\n"),
         .message = "line 4, column 1: a segment has 11, 13 or 15 numbers, not 7"},
        {.name = "bad number", .text = Ggr("0 0.5 1 0 0 0 1 1 x1 1 1 0 0\n"),
         .message = "line 4, column 19: \"x1\" is not a number"},
        {.name = "nan", .text = Ggr("0 nan 1 0 0 0 1 1 1 1 1 0 0\n"),
         .message = "line 4, column 3: \"nan\" is not a number"},
        {.name = "blending", .text = Ggr("0 0.5 1 0 0 0 1 1 1 1 1 6 0\n"),
         .message = "line 4, column 25: unknown blending type 6"},
        {.name = "colouring", .text = Ggr("0 0.5 1 0 0 0 1 1 1 1 1 0 3\n"),
         .message = "line 4, column 27: unknown colouring type 3"},
        {.name = "middle outside", .text = Ggr("0 1.5 1 0 0 0 1 1 1 1 1 0 0\n"),
         .message = "line 4, column 1: a segment runs from left over middle to right within 0..1"},
        {.name = "gap", .text = Ggr("0 0.2 0.4 0 0 0 1 1 1 1 1 0 0\n0.5 0.7 1 0 0 0 1 1 1 1 1 0 0\n", 2),
         .message = "line 5, column 1: segment 2 does not begin where segment 1 ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An ImportError is the only result that passes. A normal return is flagged as a failure,
        // and any other exception escapes the test.
        try {
            GgrReader::Read(c.text);
            ADD_FAILURE() << "read";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.Located(), c.message);
        }
    }
}
