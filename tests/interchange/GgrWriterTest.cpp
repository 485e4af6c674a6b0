// Projects written as GIMP gradients: the text of the format, and round trips
// through the reader that draw the same picture.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interchange/GgrReader.h"
#include "interchange/GgrWriter.h"
#include "interchange/InterchangeTestSupport.h"

using namespace lumora;

namespace {

CVantelData Project(std::vector<GradientPoint> points, std::vector<SegmentShape> segments = {})
{
    // A default-built project holds the given points and segments. Without segments, the writer
    // and renderer work from the project's default segments.
    CVantelData data;
    data.m_points = std::move(points);
    data.m_segments = std::move(segments);
    return data;
}

// The largest difference of any channel between two columns.
int MaxDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    // The loop stops at the shorter column, so columns of different sizes are reported without
    // reading past either one.
    EXPECT_EQ(a.size(), b.size());
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int(Level(a[i], shift)) - int(Level(b[i], shift))));
    return worst;
}

}  // namespace

TEST(GgrWriter, WritesTheClassicFormWithTheName)
{
    // Opaque black at 0 to transparent white at 100 is a single linear segment. It is written in
    // the 13-number form with RGB colouring.
    const CVantelData data = Project({{0.0f, 0xFF000000u, 0}, {100.0f, 0x00FFFFFFu, 0}});
    // The newline in the name is written as a space, so the name stays on its one line.
    EXPECT_EQ(GgrWriter::Write(data, "Dusk\nfade"), "GIMP Gradient\n"
                                                   "Name: Dusk fade\n"
                                                   "1\n"
                                                   "0 0.5 1 0 0 0 1 1 1 1 0 0 0\n");
}

TEST(GgrWriter, StandardProjectsRoundTripExactly)
{
    // Every curve, a hard stop, transparency, points out of list order and
    // stops padded at both ends.
    const CVantelData data = Project(
        {{10.0f, 0xFFFF0000u, 0}, {30.0f, 0x8000FF00u, 0}, {55.5f, 0xFF0000FFu, 0}, {55.5f, 0xFFFFFF00u, 0},
         {70.0f, 0x40102030u, 0}, {90.0f, 0xFFFFFFFFu, 0}, {80.0f, 0xFF000000u, 0}},
        {{0.3f, SegmentCurve::Linear}, {0.7f, SegmentCurve::Curved}, {}, {0.5f, SegmentCurve::Smooth},
         {0.2f, SegmentCurve::EaseOut}, {}, {0.6f, SegmentCurve::EaseIn}});
    const ImportedGradient back = GgrReader::Read(GgrWriter::Write(data, "All curves"));
    EXPECT_EQ(back.name, "All curves");
    CVantelData sorted = data;
    // Sorting the original moves each segment with its point, so it lines up with what comes back.
    sorted.SortPointsWithSegments();
    // The reader adds the pads at 0 and 100 as points.
    ASSERT_EQ(back.data.m_points.size(), sorted.m_points.size() + 2);
    const std::vector<SegmentShape> segments = back.data.SortedSegments();
    const std::vector<SegmentShape> expected = sorted.SortedSegments();
    for (size_t i = 0; i < sorted.m_points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(back.data.m_points[i + 1].position, sorted.m_points[i].position);
        EXPECT_EQ(back.data.m_points[i + 1].color, sorted.m_points[i].color);
        // The last sorted point starts no segment.
        if (i + 1 < sorted.m_points.size()) {
            EXPECT_EQ(segments[i + 1].curve, expected[i].curve);
            EXPECT_NEAR(segments[i + 1].midpoint, expected[i].midpoint, 1e-5f);
        }
    }
    // Both are rendered 500 pixels tall and may differ by at most one level in any channel.
    EXPECT_LE(MaxDifference(RenderColumn(back.data, 500), RenderColumn(data, 500)), 1);
}

TEST(GgrWriter, ASegmentAFewFloatsWideKeepsItsCurve)
{
    // Written to six decimals, its middle would read back anywhere in it.
    const CVantelData data = Project({{0.0f, 0xFF000000u, 0}, {50.0f, 0xFFFF0000u, 0}, {50.00002f, 0xFF00FF00u, 0},
                                      {100.0f, 0xFFFFFFFFu, 0}},
                                     {{}, {0.3f, SegmentCurve::Smooth}, {0.01f, SegmentCurve::Curved}});
    const ImportedGradient back = GgrReader::Read(GgrWriter::Write(data, "x"));
    ASSERT_EQ(back.data.m_points.size(), 4u);
    const std::vector<SegmentShape> segments = back.data.SortedSegments();
    // Both shapes are compared whole with EXPECT_EQ rather than within a tolerance, so the written
    // numbers must carry enough digits to bring them back.
    EXPECT_EQ(segments[1], (SegmentShape{0.3f, SegmentCurve::Smooth}));
    EXPECT_EQ(segments[2], (SegmentShape{0.01f, SegmentCurve::Curved})) << "the end of the range stays carried";
}

TEST(GgrWriter, StepsAndOtherMethodsDrawTheSamePicture)
{
    struct Case {
        const char* name;
        CVantelData data;
        Interpolation method;
    };
    const std::vector<GradientPoint> colours = {
        {0.0f, 0xFFFF0000u, 0}, {40.0f, 0x2000FF80u, 0}, {100.0f, 0xFF2040FFu, 0}};
    const Case cases[] = {
        {.name = "step",
         .data = Project(colours, {{0.25f, SegmentCurve::Step}, {0.8f, SegmentCurve::Step}}),
         .method = Interpolation::Standard},
        {.name = "oklab", .data = Project(colours), .method = Interpolation::Oklab},
        {.name = "oklch with a curve",
         .data = Project(colours, {{0.3f, SegmentCurve::Smooth}}),
         .method = Interpolation::OkLCh},
        {.name = "linear light", .data = Project(colours), .method = Interpolation::Linear},
    };
    // Each case is copied so that its interpolation can be set before writing.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        c.data.m_interpolation = c.method;
        const std::string text = GgrWriter::Write(c.data, "x");
        // A line ending in " 5 0" would be step blending with RGB colouring.
        EXPECT_EQ(text.find(" 5 0\n"), std::string::npos) << "no step blending: " << text;
        const ImportedGradient back = GgrReader::Read(text);
        // The read-back gradient must draw the same 1000-pixel column within one level.
        EXPECT_LE(MaxDifference(RenderColumn(back.data, 1000), RenderColumn(c.data, 1000)), 1);
    }
}

TEST(GgrWriter, ProjectsWithoutAStretchStillWriteASegment)
{
    // These are no points, one point, and two points at the same place. None has a stretch between
    // two places, yet each must still give a file the reader takes.
    const CVantelData cases[] = {
        Project({}),
        Project({{50.0f, 0xFF112233u, 0}}),
        Project({{100.0f, 0xFF112233u, 0}, {100.0f, 0xFF445566u, 0}}),
    };
    for (const CVantelData& data : cases) {
        const ImportedGradient back = GgrReader::Read(GgrWriter::Write(data, ""));
        // A tolerance of 0 means the read-back column must match exactly.
        EXPECT_LE(MaxDifference(RenderColumn(back.data, 50), RenderColumn(data, 50)), 0);
    }
}
