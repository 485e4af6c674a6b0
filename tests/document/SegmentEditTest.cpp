/*
 * Tests how per-segment shapes, each a midpoint and a curve, follow point edits in CVantelDoc and
 * how those edits enter the undo history. SegmentDoc writes points and segments straight into the
 * current snapshot, so the undo history starts from that base. The edits covered are moving,
 * adding, deleting, duplicating, reversing and distributing points, plus setting a shape directly.
 * The tests read positions and SortedSegments in position order afterwards, and also after undo
 * and redo.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "DocumentFakes.h"
#include "document/CVantelDoc.h"

using namespace lumora;

namespace {

// FS marks a point as focused and selected, S as selected only; DeleteSelectedPoints and
// DistributePoints act on the selected points.
constexpr uint32_t FS = GPF_FOCUSED | GPF_SELECTED;
constexpr uint32_t S = GPF_SELECTED;

// The three shapes have different midpoints and curves, so each expected list shows which segment
// ended up where.
constexpr SegmentShape kEaseIn30{0.3f, SegmentCurve::EaseIn};
constexpr SegmentShape kStep80{0.8f, SegmentCurve::Step};
constexpr SegmentShape kCurved60{0.6f, SegmentCurve::Curved};

// A document whose current snapshot holds the points with their segments.
class SegmentDoc {
public:
    // Writes directly into the snapshot, bypassing the history, so undoing every edit must return
    // to exactly these segments.
    SegmentDoc(std::vector<GradientPoint> points, std::vector<SegmentShape> segments)
    {
        doc.OnNewDocument();
        doc.GetCurrent()->m_points = std::move(points);
        doc.GetCurrent()->m_segments = std::move(segments);
    }
    const CVantelData& Current() { return *doc.GetCurrent(); }
    std::vector<float> Positions()
    {
        std::vector<float> positions;
        for (const GradientPoint& p : Current().m_points)
            positions.push_back(p.position);
        return positions;
    }
    // Segments in the order of the points they start at, which the expected lists use.
    std::vector<SegmentShape> Segments() { return Current().SortedSegments(); }

    EventLog log;
    FakeDocumentUi ui{log};
    CVantelDoc doc{ui};
};

// Red at 0, green at 40, blue at 100; the segments 0-40 and 40-100 shaped.
std::vector<GradientPoint> ThreePoints(uint32_t flags0 = 0, uint32_t flags1 = 0, uint32_t flags2 = 0)
{
    // A segment belongs to the point it starts at: kEaseIn30 to red at 0 and kStep80 to green at
    // 40, while blue at 100 starts none.
    return {{0.0f, 0xFFFF0000u, flags0}, {40.0f, 0xFF00FF00u, flags1}, {100.0f, 0xFF0000FFu, flags2}};
}

}  // namespace

// Each edit's segments (position order) follow the points they start at.
TEST(SegmentEdits, SegmentsTravelWithTheirPoints)
{
    struct Case {
        const char* name;
        std::vector<GradientPoint> points;
        std::function<void(CVantelDoc&)> edit;
        std::vector<float> positions;
        std::vector<SegmentShape> segments;
    };
    // The default-constructed shape, which the cases expect for a segment that had no shape
    // before.
    const SegmentShape linear;
    // Moving green from 40 to 120 gives 0, 100, 120. Red's segment now runs 0 to 100, and blue
    // starts a default segment. Moving green back to 60 restores kStep80, so a point keeps its
    // shape even while it is last. Adding at 70 splits 40 to 100 into two Step segments, the new
    // one with midpoint 0.5. Reversing maps each position p to 100 - p and each midpoint m to 1 -
    // m, and EaseIn becomes EaseOut.
    const Case cases[] = {
        {.name = "move the middle point past the last", .points = ThreePoints(),
         .edit = [](CVantelDoc& d) { d.SetPointPosition(1, 120.0f); },
         .positions = {0, 100, 120}, .segments = {kEaseIn30, linear}},
        {.name = "move it back keeps its own segment", .points = ThreePoints(),
         .edit = [](CVantelDoc& d) { d.SetPointPosition(1, 120.0f); d.SetPointPosition(2, 60.0f); },
         .positions = {0, 60, 100}, .segments = {kEaseIn30, kStep80}},
        {.name = "add inside a segment: the new half keeps the curve at 50 %", .points = ThreePoints(),
         .edit = [](CVantelDoc& d) { d.AddPoint(70.0f, 0xFF000000u); },
         .positions = {0, 40, 70, 100}, .segments = {kEaseIn30, kStep80, {0.5f, SegmentCurve::Step}}},
        {.name = "add on a point: after it, in its segment", .points = ThreePoints(),
         .edit = [](CVantelDoc& d) { d.AddPoint(40.0f, 0xFF000000u); },
         .positions = {0, 40, 40, 100}, .segments = {kEaseIn30, kStep80, {0.5f, SegmentCurve::Step}}},
        {.name = "add beyond the last point: a straight segment", .points = ThreePoints(),
         .edit = [](CVantelDoc& d) { d.SetPointPosition(2, 90.0f); d.AddPoint(95.0f, 0xFF000000u); },
         .positions = {0, 40, 90, 95}, .segments = {kEaseIn30, kStep80, linear}},
        {.name = "delete the middle: the merged segment keeps the first one's", .points = ThreePoints(0, FS, 0),
         .edit = [](CVantelDoc& d) { d.DeleteSelectedPoints(); },
         .positions = {0, 100}, .segments = {kEaseIn30}},
        {.name = "delete the first", .points = ThreePoints(),
         .edit = [](CVantelDoc& d) { d.DeletePoint(0); },
         .positions = {40, 100}, .segments = {kStep80}},
        {.name = "duplicate: the copy keeps the curve at 50 %", .points = ThreePoints(0, FS, 0),
         .edit = [](CVantelDoc& d) { d.InsertPoints(1, 3); },
         .positions = {0, 40, 40, 100}, .segments = {kEaseIn30, {0.5f, SegmentCurve::Step}, kStep80}},
        {.name = "reverse: mirrored, in reverse order", .points = ThreePoints(),
         .edit = [](CVantelDoc& d) { d.ReversePoints(3); },
         .positions = {0, 60, 100}, .segments = {{1.0f - 0.8f, SegmentCurve::Step}, {1.0f - 0.3f, SegmentCurve::EaseOut}}},
        {.name = "distribute keeps the order", .points = ThreePoints(),
         .edit = [](CVantelDoc& d) { d.DistributePoints(); },
         .positions = {0, 50, 100}, .segments = {kEaseIn30, kStep80}},
    };
    // After each edit, undoing every step must give back the starting segments, showing that each
    // edit recorded its segment changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentDoc d(c.points, {kEaseIn30, kStep80});
        c.edit(d.doc);
        EXPECT_EQ(d.Positions(), c.positions);
        EXPECT_EQ(d.Segments(), c.segments);
        while (d.doc.CanUndo())
            d.doc.OnEditUndo();
        EXPECT_EQ(d.Segments(), (std::vector<SegmentShape>{kEaseIn30, kStep80})) << "undone";
    }
}

// Midpoints are compared with a tolerance because 1 - (1 - m) in float need not equal m exactly.
TEST(SegmentEdits, ReversingTwiceGivesBackTheSegments)
{
    SegmentDoc d(ThreePoints(), {kEaseIn30, kStep80});
    d.doc.ReversePoints(3);
    d.doc.ReversePoints(3);
    EXPECT_EQ(d.Positions(), (std::vector<float>{0, 40, 100}));
    const std::vector<SegmentShape> segments = d.Segments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_NEAR(segments[0].midpoint, 0.3f, 1e-6f);
    EXPECT_EQ(segments[0].curve, SegmentCurve::EaseIn);
    EXPECT_NEAR(segments[1].midpoint, 0.8f, 1e-6f);
    EXPECT_EQ(segments[1].curve, SegmentCurve::Step);
}

// Starting from an empty segment list, the points read as default shapes, and setting index 1
// makes one history step.
TEST(SegmentEdits, SettingAShapeIsOneUndoStep)
{
    SegmentDoc d(ThreePoints(), {});
    const int before = d.doc.History().Size();
    d.doc.SetSegmentShape(nullptr, 1, kCurved60);
    EXPECT_EQ(d.doc.History().Size(), before + 1);
    EXPECT_EQ(d.Segments(), (std::vector<SegmentShape>{{}, kCurved60}));
    EXPECT_TRUE(d.doc.IsModified());

    // Setting the same shape again, or a shape for index 7 where there is no point, must add no
    // history step.
    d.doc.SetSegmentShape(nullptr, 1, kCurved60);
    d.doc.SetSegmentShape(nullptr, 7, kStep80);
    EXPECT_EQ(d.doc.History().Size(), before + 1) << "no step for no change or no point";

    d.doc.OnEditUndo();
    EXPECT_EQ(d.Segments(), (std::vector<SegmentShape>{{}, {}}));
    d.doc.OnEditRedo();
    EXPECT_EQ(d.Segments(), (std::vector<SegmentShape>{{}, kCurved60}));
}

// With fewer than two points selected every point is spaced, for example 0 to 100 over four points
// gives 0, 33.3, 66.7 and 100. Otherwise only the selected points are spaced between the first and
// last of them: 20, 25 and 80 become 20, 50 and 80, while the unselected 30 stays. No history step
// is made when nothing moves.
TEST(SegmentEdits, DistributeSpacesTheSelectedOrAllPoints)
{
    struct Case {
        const char* name;
        std::vector<GradientPoint> points;
        std::vector<float> positions;
        bool step;  // a history step was made
    };
    const Case cases[] = {
        {.name = "none selected: all",
         .points = {{0, 1, 0}, {10, 2, 0}, {20, 3, 0}, {100, 4, 0}},
         .positions = {0, 100.0f / 3, 200.0f / 3, 100}, .step = true},
        {.name = "one selected: all",
         .points = {{10, 1, 0}, {20, 2, S}, {90, 3, 0}},
         .positions = {10, 50, 90}, .step = true},
        {.name = "three selected: between the first and last of them; others stay",
         .points = {{0, 1, 0}, {20, 2, S}, {25, 3, S}, {30, 4, 0}, {80, 5, S}, {100, 6, 0}},
         .positions = {0, 20, 30, 50, 80, 100}, .step = true},
        {.name = "already even: no step",
         .points = {{0, 1, 0}, {50, 2, 0}, {100, 3, 0}},
         .positions = {0, 50, 100}, .step = false},
        {.name = "two points: no step", .points = {{0, 1, 0}, {30, 2, 0}}, .positions = {0, 30}, .step = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentDoc d(c.points, {});
        const int before = d.doc.History().Size();
        d.doc.DistributePoints();
        EXPECT_EQ(d.doc.History().Size(), before + (c.step ? 1 : 0));
        const std::vector<float> positions = d.Positions();
        ASSERT_EQ(positions.size(), c.positions.size());
        // EXPECT_FLOAT_EQ allows for rounding in values such as 100 / 3.
        for (size_t i = 0; i < positions.size(); ++i)
            EXPECT_FLOAT_EQ(positions[i], c.positions[i]) << i;
    }
}
