/*
 * Tests the document's edit protocol through recording views and the fake UI. DocFixture registers
 * the point editor pane P and the gradient view G in that order before OnNewDocument, so logs list
 * P before G and hold only the test's own events. Each edit is expected to make one history
 * snapshot and leave the previous one intact. It first asks every view to store focus, then
 * updates views with a hint, then changes the caption; undo and redo add restore calls at the end.
 * Tables cover point operations and notification order per kind of edit; other tests cover
 * continuous edits, focus memos, the title, serialisation and the live size of a resize drag.
 */
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocumentFakes.h"
#include "document/CVantelDoc.h"
#include "model/CArchive.h"

using namespace lumora;

namespace {

// Flag shorthands for the point tables: focused and selected, focused only, selected only.
constexpr uint32_t FS = GPF_FOCUSED | GPF_SELECTED;
constexpr uint32_t F = GPF_FOCUSED;
constexpr uint32_t S = GPF_SELECTED;

// A document with the point editor pane and the gradient view, as the
// splitter creates them, freshly made new.
class DocFixture : public ::testing::Test {
protected:
    // Views are added before the new document is made; the log and the title count are then reset
    // so a test sees only what it causes itself.
    DocFixture()
    {
        doc.AddView(&pane);
        doc.AddView(&view);
        doc.OnNewDocument();
        log.clear();
        ui.titleChanges = 0;
    }

    CVantelData& Current() { return *doc.GetCurrent(); }
    void SetPoints(std::vector<GradientPoint> points) { Current().m_points = std::move(points); }

    EventLog log;
    FakeDocumentUi ui{log};
    RecordingView pane{"P", log};
    RecordingView view{"G", log};
    CVantelDoc doc{ui};
};

TEST_F(DocFixture, NewDocumentIsTheStartingGradient)
{
    const CVantelData& d = Current();
    // A new document has exactly one history entry, the starting snapshot, and nothing to undo or
    // redo.
    EXPECT_EQ(doc.History().Size(), 1);
    ASSERT_EQ(d.m_points.size(), 2u);
    EXPECT_EQ(d.m_points[0], (GradientPoint{0.0f, 0xFFFFFFFFu, FS}));
    EXPECT_EQ(d.m_points[1], (GradientPoint{100.0f, 0xFF4EC0BBu, 0}));
    EXPECT_EQ(d.m_type, TopToBottom);
    EXPECT_EQ(d.m_width, 400);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(doc.CheckedGradientType(), int32_t(TopToBottom));
    EXPECT_FALSE(doc.CanResetGeometry());
    // The title is the fixed default title while no path is set.
    EXPECT_EQ(doc.GetTitle(), "無題");
    EXPECT_EQ(doc.GetPathName(), "");
}

// Without OnNewDocument, the constructor alone must provide a snapshot that can be edited.
TEST(Doc, ConstructedDocumentAlreadyHoldsTheStartingGradient)
{
    EventLog log;
    FakeDocumentUi ui(log);
    CVantelDoc doc(ui);
    ASSERT_TRUE(doc.GetCurrent());
    EXPECT_EQ(doc.GetCurrent()->m_points.size(), 2u);
    EXPECT_FALSE(doc.CanUndo());
    doc.ChangeGradientType(Radial);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocFixture, NewDocumentDiscardsHistoryPathAndModifiedState)
{
    doc.ChangeGradientType(Radial);
    doc.SetPathName("/x/sky.png.vantelproj");
    // OnNewDocument replaces the snapshot object rather than resetting it.
    const auto old = doc.GetCurrent();
    doc.OnNewDocument();
    EXPECT_NE(doc.GetCurrent(), old);
    EXPECT_EQ(doc.History().Size(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "無題");
    EXPECT_EQ(doc.CheckedGradientType(), int32_t(TopToBottom));
}

// One table row: the points before, the operation, and the points expected after.
struct PointCase {
    const char* name;
    std::vector<GradientPoint> before;
    std::function<void(CVantelDoc&)> operation;
    std::vector<GradientPoint> after;
};

class PointOperations : public DocFixture, public ::testing::WithParamInterface<PointCase> {};

// Every row must make exactly one history entry with a new snapshot, while the snapshot held from
// before keeps the old points.
TEST_P(PointOperations, ChangeThePointsInOneHistoryEntry)
{
    const PointCase& c = GetParam();
    SetPoints(c.before);
    const auto before = doc.GetCurrent();
    c.operation(doc);
    EXPECT_EQ(doc.History().Size(), 2);
    EXPECT_NE(doc.GetCurrent(), before);
    EXPECT_EQ(Current().m_points, c.after);
    EXPECT_EQ(before->m_points, c.before) << "the previous snapshot stays as it was";
    EXPECT_TRUE(doc.IsModified());
}

const uint32_t W = 0xFFFFFFFFu, R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu;

// InsertPoints copies each selected point in front of itself, the copy selected but not focused.
// DeleteSelectedPoints keeps focus on a focused point that survives, or else moves it to the first
// unselected point after it, wrapping to the start. ReversePoints maps p to 100 − p over the first
// n points and reverses them, so 10 and 30 become 90 and 70. SetPointPosition resorts but keeps
// the moved point's order among equal positions. AddPoint leaves only the new point focused and
// selected.
INSTANTIATE_TEST_SUITE_P(
    Doc, PointOperations,
    ::testing::Values(
        PointCase{.name = "InsertCopiesEverySelectedPointBeforeIt",
                  .before = {{0, R, FS}, {50, G, 0}, {100, B, S}},
                  .operation = [](CVantelDoc& d) { d.InsertPoints(2, 3); },
                  .after = {{0, R, S}, {0, R, FS}, {50, G, 0}, {100, B, S}, {100, B, S}}},
        PointCase{.name = "InsertIntoEmptyListAddsWhiteAtZero", .before = {},
                  .operation = [](CVantelDoc& d) { d.InsertPoints(0, 0); },
                  .after = {{0, W, FS}}},
        PointCase{.name = "InsertWithoutSelectionChangesNothing",
                  .before = {{0, R, 0}, {100, B, 0}},
                  .operation = [](CVantelDoc& d) { d.InsertPoints(0, 2); },
                  .after = {{0, R, 0}, {100, B, 0}}},
        PointCase{.name = "DeleteMovesFocusAroundToFirstUnselected",
                  .before = {{0, R, 0}, {50, G, S}, {100, B, FS}},
                  .operation = [](CVantelDoc& d) { d.DeleteSelectedPoints(); },
                  .after = {{0, R, F}}},
        PointCase{.name = "DeleteMovesFocusToNextUnselected",
                  .before = {{0, R, FS}, {50, G, S}, {70, W, 0}, {100, B, 0}},
                  .operation = [](CVantelDoc& d) { d.DeleteSelectedPoints(); },
                  .after = {{70, W, F}, {100, B, 0}}},
        PointCase{.name = "DeleteEverythingLeavesEmptyList",
                  .before = {{0, R, FS}, {100, B, S}},
                  .operation = [](CVantelDoc& d) { d.DeleteSelectedPoints(); },
                  .after = {}},
        PointCase{.name = "DeleteKeepsFocusOnUnselectedPoint",
                  .before = {{0, R, F}, {50, G, S}, {100, B, 0}},
                  .operation = [](CVantelDoc& d) { d.DeleteSelectedPoints(); },
                  .after = {{0, R, F}, {100, B, 0}}},
        PointCase{.name = "DeleteConsidersOnlyFirstFocusedPoint",
                  .before = {{0, R, F}, {50, G, FS}, {100, B, 0}},
                  .operation = [](CVantelDoc& d) { d.DeleteSelectedPoints(); },
                  .after = {{0, R, F}, {100, B, 0}}},
        PointCase{.name = "ReverseMirrorsPositionsAndColourOrder",
                  .before = {{0, R, FS}, {30, G, 0}, {100, B, 0}},
                  .operation = [](CVantelDoc& d) { d.ReversePoints(3); },
                  .after = {{0, B, 0}, {70, G, 0}, {100, R, FS}}},
        PointCase{.name = "ReverseOnlyTheFirstItemCountPoints",
                  .before = {{10, R, 0}, {30, G, 0}, {100, B, 0}},
                  .operation = [](CVantelDoc& d) { d.ReversePoints(2); },
                  .after = {{70, G, 0}, {90, R, 0}, {100, B, 0}}},
        PointCase{.name = "ReverseWithCountBeyondListIsClamped",
                  .before = {{10, R, 0}},
                  .operation = [](CVantelDoc& d) { d.ReversePoints(5); },
                  .after = {{90, R, 0}}},
        PointCase{.name = "SetPositionResorts",
                  .before = {{0, R, 0}, {50, G, 0}, {100, B, 0}},
                  .operation = [](CVantelDoc& d) { d.SetPointPosition(0, 60); },
                  .after = {{50, G, 0}, {60, R, 0}, {100, B, 0}}},
        PointCase{.name = "SetPositionKeepsOrderOfEqualPositions",
                  .before = {{0, R, 0}, {50, G, 0}, {100, B, 0}},
                  .operation = [](CVantelDoc& d) { d.SetPointPosition(2, 50); },
                  .after = {{0, R, 0}, {50, G, 0}, {50, B, 0}}},
        PointCase{.name = "SetPositionEqualToLaterPointStaysBeforeIt",
                  .before = {{0, R, 0}, {50, G, 0}, {100, B, 0}},
                  .operation = [](CVantelDoc& d) { d.SetPointPosition(0, 50); },
                  .after = {{50, R, 0}, {50, G, 0}, {100, B, 0}}},
        PointCase{.name = "AddPointSelectsOnlyTheNewPoint",
                  .before = {{0, R, FS}, {100, B, S}},
                  .operation = [](CVantelDoc& d) { d.AddPoint(25, G); },
                  .after = {{0, R, 0}, {25, G, FS}, {100, B, 0}}},
        PointCase{.name = "DeletePointRemovesOnlyThatPoint",
                  .before = {{0, R, FS}, {50, G, S}, {100, B, 0}},
                  .operation = [](CVantelDoc& d) { d.DeletePoint(1); },
                  .after = {{0, R, 0}, {100, B, F}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocFixture, PointOperationsWithIndexOutsideListMakeNoEntry)
{
    // With two points, indices 2 and −1 are out of range on either side; none of these calls may
    // record an entry or notify anyone.
    doc.SetPointPosition(2, 10);
    doc.SetPointPosition(-1, 10);
    doc.DeletePoint(2);
    doc.DeletePoint(-1);
    EXPECT_EQ(doc.History().Size(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(log.empty());
}

TEST_F(DocFixture, SizeAndGeometryOperations)
{
    // The size setters accept a zero height as given.
    doc.SetImageWidth(&pane, 640);
    doc.SetImageHeight(&pane, 0);
    EXPECT_EQ(Current().m_width, 640);
    EXPECT_EQ(Current().m_height, 0);

    // Fields written directly make no history entry; only the reset commands below do.
    Current().m_ellipse = RectF{1, 2, 3, 4};
    Current().m_center = PointF{5, 6};
    Current().m_lineStart = PointF{7, 8};
    // ResetCenter unsets only the centre and leaves the ellipse as it was.
    doc.ResetCenter();
    EXPECT_TRUE(IsUnset(Current().m_center.x) && IsUnset(Current().m_center.y));
    EXPECT_EQ(Current().m_ellipse.width, 3.0f);

    Current().m_center = PointF{5, 6};
    doc.ResetEllipse();
    const CVantelData& d = Current();
    for (float v : {d.m_ellipse.x, d.m_ellipse.y, d.m_ellipse.width, d.m_ellipse.height, d.m_center.x, d.m_center.y})
        EXPECT_TRUE(IsUnset(v));
    EXPECT_EQ(d.m_lineStart.x, 7.0f) << "the line is not part of the reset";
    // Five entries: the start plus width, height and the two resets.
    EXPECT_EQ(doc.History().Size(), 5);
}

TEST_F(DocFixture, TypeCommandsAndTheirUpdateRules)
{
    struct Case { GradientType type; bool canReset; };
    // Only the radial type offers a geometry reset.
    for (const Case c : {Case{.type = LeftToRight, .canReset = false}, Case{.type = Diagonal, .canReset = false},
                         Case{.type = Radial, .canReset = true}, Case{.type = TopToBottom, .canReset = false}}) {
        doc.ChangeGradientType(c.type);
        EXPECT_EQ(doc.CheckedGradientType(), int32_t(c.type));
        EXPECT_EQ(doc.CanResetGeometry(), c.canReset) << c.type;
    }
}

TEST_F(DocFixture, InterpolationChangeIsOneUndoStepCarriedByTheSnapshot)
{
    EXPECT_EQ(doc.CheckedInterpolation(), Interpolation::Standard);
    const auto before = doc.GetCurrent();
    doc.ChangeInterpolation(Interpolation::Oklab);
    EXPECT_EQ(doc.History().Size(), 2);
    EXPECT_EQ(doc.CheckedInterpolation(), Interpolation::Oklab);
    EXPECT_EQ(before->m_interpolation, Interpolation::Standard) << "the earlier snapshot keeps its method";
    EXPECT_TRUE(doc.IsModified());
    // An interpolation change is announced to every view with hint 1, the same hint a point edit
    // sends.
    EXPECT_EQ(log, (std::vector<std::string>{"P:store", "G:store", "P:update 1", "G:update 1", "title"}));

    // Unlike a type change, setting the interpolation already in effect makes no entry.
    doc.ChangeInterpolation(Interpolation::Oklab);
    EXPECT_EQ(doc.History().Size(), 2) << "the method in effect again is no edit";
    doc.ChangeInterpolation(Interpolation::OkLCh);
    doc.OnEditUndo();
    EXPECT_EQ(doc.CheckedInterpolation(), Interpolation::Oklab);
    doc.OnEditUndo();
    EXPECT_EQ(doc.CheckedInterpolation(), Interpolation::Standard);
    // Back at the starting snapshot, the document is unmodified again.
    EXPECT_FALSE(doc.IsModified());
    doc.OnEditRedo();
    EXPECT_EQ(doc.CheckedInterpolation(), Interpolation::Oklab);
}

// Each shape and spread is one history step; a type command puts the type's
// own shape back, and the spread is chosen only where there is an outside.
TEST_F(DocFixture, ShapeAndSpreadAreOneStepEach)
{
    EXPECT_FALSE(doc.CanChangeSpread()) << "a linear type has no outside";
    // Choosing a shape also makes the type radial, which has an outside, so the spread becomes
    // choosable.
    doc.ChangeShape(GradientShape::Conic);
    EXPECT_EQ(doc.History().Size(), 2);
    EXPECT_EQ(doc.CheckedGradientType(), int32_t(Radial));
    EXPECT_EQ(doc.CheckedShape(), GradientShape::Conic);
    EXPECT_TRUE(doc.CanChangeSpread());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(log, (std::vector<std::string>{"P:store", "G:store", "P:update 4", "G:update 4", "title"}));

    doc.ChangeSpread(Spread::Reflect);
    doc.ChangeSpread(Spread::Reflect);
    EXPECT_EQ(doc.History().Size(), 3) << "the spread in effect again is no edit";
    doc.ChangeShape(GradientShape::Spiral);
    EXPECT_FALSE(doc.CanChangeSpread()) << "the spiral always repeats";
    // A type command restores the type's own shape but leaves the spread alone.
    doc.ChangeGradientType(Radial);
    EXPECT_EQ(doc.CheckedShape(), GradientShape::OfType);
    EXPECT_EQ(doc.CheckedSpread(), Spread::Reflect) << "the spread stays with the gradient";
    // Five entries: start, conic shape, reflect spread, spiral shape and radial type; the undo
    // chain below walks them back one at a time.
    EXPECT_EQ(doc.History().Size(), 5);

    doc.OnEditUndo();
    EXPECT_EQ(doc.CheckedShape(), GradientShape::Spiral);
    doc.OnEditUndo();
    EXPECT_EQ(doc.CheckedShape(), GradientShape::Conic);
    EXPECT_EQ(doc.CheckedSpread(), Spread::Reflect);
    doc.OnEditUndo();
    EXPECT_EQ(doc.CheckedSpread(), Spread::Default);
    doc.OnEditUndo();
    EXPECT_EQ(doc.CheckedShape(), GradientShape::OfType);
    EXPECT_EQ(doc.CheckedGradientType(), int32_t(TopToBottom));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocFixture, EveryEditMakesAnEntryEvenWithoutChange)
{
    doc.ChangeGradientType(Diagonal);
    // Choosing the type already in effect still adds an entry, unlike interpolation or spread.
    doc.ChangeGradientType(Diagonal);
    EXPECT_EQ(doc.History().Size(), 3);
    doc.OnEditUndo();
    // Undo lands on the first Diagonal entry, not the starting one, so the document stays
    // modified.
    EXPECT_TRUE(doc.IsModified()) << "the entry between counts as an edit";
    EXPECT_EQ(doc.CheckedGradientType(), int32_t(Diagonal));
}

TEST_F(DocFixture, ModifiedFollowsHistoryAcrossUndoAndRedo)
{
    doc.ChangeGradientType(Radial);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.CheckedGradientType(), int32_t(TopToBottom));
    EXPECT_TRUE(doc.CanRedo());
    doc.OnEditRedo();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.CheckedGradientType(), int32_t(Radial));
    EXPECT_FALSE(doc.CanRedo());
}

TEST_F(DocFixture, EditAfterUndoDropsRedoTail)
{
    doc.ChangeGradientType(Radial);
    doc.ChangeGradientType(Diagonal);
    doc.OnEditUndo();
    // Editing after the undo discards the Diagonal step, leaving three entries: start, Radial and
    // LeftToRight.
    doc.ChangeGradientType(LeftToRight);
    EXPECT_EQ(doc.History().Size(), 3);
    EXPECT_FALSE(doc.CanRedo());
    doc.OnEditUndo();
    EXPECT_EQ(doc.CheckedGradientType(), int32_t(Radial));
}

TEST_F(DocFixture, UndoAndRedoAtTheEndsDoNothing)
{
    // With one entry there is nowhere to go, so both calls must do nothing and notify nobody.
    doc.OnEditUndo();
    doc.OnEditRedo();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(doc.History().CurrentIndex(), 0);
}

TEST_F(DocFixture, CaptionIsRebuiltAfterEveryEditUndoAndRedo)
{
    doc.ChangeGradientType(Radial);
    // An edit and an undo each rebuild the caption once.
    EXPECT_EQ(ui.titleChanges, 1);
    doc.OnEditUndo();
    EXPECT_EQ(ui.titleChanges, 2);
    EXPECT_EQ(doc.GetTitle(), "無題");
}

// The order of what the views and the caption see, per kind of edit.
struct OrderCase {
    // One table row: the actions run on the document and the exact log they must produce.
    const char* name;
    std::function<void(CVantelDoc&, IDocView& pane, IDocView& view)> run;
    std::vector<std::string> notifications;
};

class NotificationOrder : public DocFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(NotificationOrder, IsAsTheProtocolSays)
{
    GetParam().run(doc, pane, view);
    EXPECT_EQ(log, GetParam().notifications);
}

// The rows fix the hints as 1 for points, 2 for size, 4 for geometry and 0 for the full update
// sent by insert, undo and redo. Every edit first has all views store focus. With a size edit, the
// sending view gets begin and end instead of an update. ApplyEdit skips its sender. Undo and redo
// end with a restore on every view after the caption.
INSTANTIATE_TEST_SUITE_P(
    Doc, NotificationOrder,
    ::testing::Values(
        OrderCase{.name = "PointEdit",
                  .run = [](CVantelDoc& d, IDocView&, IDocView&) { d.SetPointPosition(0, 10); },
                  .notifications = {"P:store", "G:store", "P:update 1", "G:update 1", "title"}},
        OrderCase{.name = "InsertAnnouncesEverything",
                  .run = [](CVantelDoc& d, IDocView&, IDocView&) { d.InsertPoints(1, 2); },
                  .notifications = {"P:store", "G:store", "P:update 0", "G:update 0", "title"}},
        OrderCase{.name = "SizeEditFromPane",
                  .run = [](CVantelDoc& d, IDocView& p, IDocView&) { d.SetImageWidth(&p, 10); },
                  .notifications = {"P:store", "G:store", "P:begin", "P:end", "G:update 2", "title"}},
        OrderCase{.name = "SizeEditWithoutSender",
                  .run = [](CVantelDoc& d, IDocView&, IDocView&) { d.SetImageHeight(nullptr, 10); },
                  .notifications = {"P:store", "G:store", "P:update 2", "G:update 2", "title"}},
        OrderCase{.name = "ApplyEditWithSenderButNotSize",
                  .run = [](CVantelDoc& d, IDocView&, IDocView& v) {
                      // The lambda applies the edit to the snapshot; G, as sender, gets no
                      // notification at all.
                      d.ApplyEdit(&v, HINT_GEOMETRY, [](CVantelData& data) { data.m_type = Radial; });
                  },
                  .notifications = {"P:store", "G:store", "P:update 4", "title"}},
        OrderCase{.name = "ContinuousEditOfView",
                  .run = [](CVantelDoc& d, IDocView&, IDocView& v) {
                      // The focus stores come before the view's begin, and the hint given at the
                      // end goes to the other views.
                      d.BeginContinuousEdit(&v);
                      d.EndContinuousEdit(&v, HINT_GEOMETRY);
                  },
                  .notifications = {"P:store", "G:store", "G:begin", "G:end", "P:update 4", "title"}},
        OrderCase{.name = "ContinuousEditWithoutView",
                  .run = [](CVantelDoc& d, IDocView&, IDocView&) {
                      // Without a view there is no begin or end call, and every view is updated.
                      d.BeginContinuousEdit(nullptr);
                      d.EndContinuousEdit(nullptr, HINT_POINTS);
                  },
                  .notifications = {"P:store", "G:store", "P:update 1", "G:update 1", "title"}},
        OrderCase{.name = "Undo",
                  .run = [](CVantelDoc& d, IDocView&, IDocView&) {
                      // ResetCenter sends the geometry hint; the undo that follows announces
                      // everything with hint 0.
                      d.ResetCenter();
                      d.OnEditUndo();
                  },
                  .notifications = {"P:store", "G:store", "P:update 4", "G:update 4", "title",
                   "P:store", "G:store", "P:update 0", "G:update 0", "title", "P:restore", "G:restore"}},
        OrderCase{.name = "Redo",
                  .run = [](CVantelDoc& d, IDocView&, IDocView&) {
                      d.ResetEllipse();
                      d.OnEditUndo();
                      d.OnEditRedo();
                  },
                  .notifications = {"P:store", "G:store", "P:update 4", "G:update 4", "title",
                   "P:store", "G:store", "P:update 0", "G:update 0", "title", "P:restore", "G:restore",
                   "P:store", "G:store", "P:update 0", "G:update 0", "title", "P:restore", "G:restore"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocFixture, ViewsReceiveTheSender)
{
    // The pane, as sender, gets begin and end but no OnUpdate; the other view records the pane as
    // sender.
    doc.SetImageWidth(&pane, 10);
    ASSERT_EQ(view.senders.size(), 1u);
    EXPECT_EQ(view.senders[0], &pane);
    EXPECT_TRUE(pane.senders.empty());
}

TEST_F(DocFixture, RemovedViewIsNotToldAnyMore)
{
    // After removal, the pane must not appear in the log at all.
    doc.RemoveView(&pane);
    doc.AddView(&view);  // already there: not added twice
    doc.ChangeGradientType(Radial);
    EXPECT_EQ(log, (EventLog{"G:store", "G:update 4", "title"}));
}

TEST_F(DocFixture, ContinuousEditChangesInPlaceAsOneStep)
{
    // The whole drag becomes one entry; the steps between write in place into the snapshot that is
    // current after Begin.
    doc.BeginContinuousEdit(&pane);
    const auto edited = doc.GetCurrent();
    for (int x = 1; x <= 3; ++x) {
        doc.GetCurrent()->m_points[0].position = float(x);
        doc.UpdateAllViews(&pane, HINT_POINTS);
    }
    doc.EndContinuousEdit(&pane, HINT_POINTS);
    // The snapshot object is the same before and after, and a single undo takes back the whole
    // drag.
    EXPECT_EQ(doc.GetCurrent(), edited);
    EXPECT_EQ(doc.History().Size(), 2);
    EXPECT_TRUE(doc.IsModified());
    doc.OnEditUndo();
    EXPECT_EQ(Current().m_points[0].position, 0.0f);
}

// A shortcut may reach undo while a drag still holds the mouse.
TEST_F(DocFixture, UndoWaitsUntilTheContinuousEditCloses)
{
    doc.ChangeGradientType(Radial);
    // While the edit is open, undo is refused and the call has no effect, so the gesture goes on
    // in the same snapshot.
    doc.BeginContinuousEdit(&view);
    EXPECT_FALSE(doc.CanUndo());
    doc.OnEditUndo();
    Current().m_type = Diagonal;  // the gesture goes on
    doc.EndContinuousEdit(&view, HINT_GEOMETRY);
    // Index 2 counts the start, the Radial step and the gesture.
    EXPECT_EQ(doc.History().CurrentIndex(), 2);
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_EQ(Current().m_type, Radial) << "the state before the gesture is intact";

    doc.BeginContinuousEdit(&view);
    // OnNewDocument closes the open edit, so undo works again on the new history.
    doc.OnNewDocument();
    doc.ChangeGradientType(Radial);
    EXPECT_TRUE(doc.CanUndo()) << "a new document has no open edit";
}

TEST_F(DocFixture, AddPointHandlerSeesNewSnapshotBeforeViewsAreTold)
{
    std::vector<GradientPoint> seen;
    // The handler runs after the views store focus and before any update, and it already sees the
    // new snapshot with the added point.
    doc.SetPointAddedHandler([&] {
        log.push_back("handler");
        seen = Current().m_points;
    });
    doc.AddPoint(40, G);
    EXPECT_EQ(log, (EventLog{"P:store", "G:store", "handler", "P:update 1", "G:update 1", "title"}));
    EXPECT_EQ(seen, Current().m_points);
    // The point added at 40 lands between 0 and 100 and is the only focused and selected point.
    EXPECT_EQ(seen[1], (GradientPoint{40, G, FS}));
}

// A point editor pane that records and restores its focus memo.
class FocusPane : public RecordingView {
public:
    // Logs under the name "P", so its lines match those of the ordinary pane.
    FocusPane(CVantelDoc& doc, EventLog& log) : RecordingView("P", log), m_doc(doc) {}

    // Only the address identifies a field; null means no field has focus, and then nothing is
    // stored.
    const void* focusedField = nullptr;
    int32_t selStart = 0, selEnd = 0;
    const void* restoredField = nullptr;
    int32_t restoredStart = -1, restoredEnd = -1;

    // Writes the memo into whatever snapshot is current when the document asks, which is the one
    // being left.
    void OnStoreFocus() override
    {
        CVantelData& d = *m_doc.GetCurrent();
        if (focusedField) {
            d.m_focusWnd = focusedField;
            d.m_focusSelStart = selStart;
            d.m_focusSelEnd = selEnd;
        }
    }
    // Reads the memo of the snapshot that has just become current.
    void OnRestoreFocus() override
    {
        const CVantelData& d = *m_doc.GetCurrent();
        restoredField = d.m_focusWnd;
        restoredStart = d.m_focusSelStart;
        restoredEnd = d.m_focusSelEnd;
    }

private:
    CVantelDoc& m_doc;
};

TEST_F(DocFixture, UndoReturnsFocusToTheFieldOfTheEdit)
{
    FocusPane focus(doc, log);
    doc.RemoveView(&pane);
    doc.AddView(&focus);
    // Two locals stand for two fields; only their addresses are compared.
    const int widthField = 0, heightField = 0;

    focus.focusedField = &widthField;
    focus.selStart = 1;
    focus.selEnd = 3;
    // The width field's memo is stored into the starting snapshot before the edit replaces it.
    doc.SetImageWidth(&focus, 12);

    focus.focusedField = &heightField;
    focus.selStart = focus.selEnd = 0;
    // Undo first stores the height memo into the edited snapshot, then restores the memo of the
    // starting one.
    doc.OnEditUndo();
    EXPECT_EQ(focus.restoredField, &widthField);
    EXPECT_EQ(focus.restoredStart, 1);
    EXPECT_EQ(focus.restoredEnd, 3);

    doc.OnEditRedo();
    EXPECT_EQ(focus.restoredField, &heightField) << "the memo stored when leaving the edited snapshot";
}

TEST_F(DocFixture, EditClearsAStaleFocusMemoBeforeTheViewsStoreIt)
{
    // A memo left on the current snapshot must be cleared before the edit copies it, so neither
    // snapshot keeps it.
    const int stale = 0;
    Current().m_focusWnd = &stale;
    const auto before = doc.GetCurrent();
    doc.ChangeGradientType(Diagonal);
    EXPECT_EQ(before->m_focusWnd, nullptr);
    EXPECT_EQ(Current().m_focusWnd, nullptr);
}

TEST_F(DocFixture, SetTitleAlwaysRebuildsCaptionAndPathGivesFileName)
{
    // Setting the same title still signals a caption change.
    doc.SetTitle(doc.GetTitle());
    EXPECT_EQ(ui.titleChanges, 1);
    // The title becomes the last path component; a name without a folder is kept as it is.
    doc.SetPathName("/home/u/pics/sky.png.vantelproj");
    EXPECT_EQ(doc.GetTitle(), "sky.png.vantelproj");
    EXPECT_EQ(doc.GetPathName(), "/home/u/pics/sky.png.vantelproj");
    doc.SetPathName("plain.vantelproj");
    EXPECT_EQ(doc.GetTitle(), "plain.vantelproj");
    // Three changes in all: SetTitle and the two SetPathName calls.
    EXPECT_EQ(ui.titleChanges, 3);
}

TEST_F(DocFixture, SerializeHandsTheArchiveToTheCurrentSnapshot)
{
    std::stringstream bytes(std::ios::in | std::ios::out | std::ios::binary);
    CArchive out(bytes, CArchive::store);
    doc.Serialize(out);
    // Flush so the stream holds every byte before its size is read; the expected size is that of
    // the starting document with its two points.
    out.Flush();
    EXPECT_EQ(bytes.str().size(), 57u + 13u * 2u);

    doc.ChangeGradientType(Radial);
    // A fresh document with its points cleared, so only loading can bring the two points back.
    doc.OnNewDocument();
    Current().m_points.clear();
    // The stream is read again from its start.
    bytes.seekg(0);
    CArchive in(bytes, CArchive::load);
    doc.Serialize(in);
    EXPECT_EQ(Current().m_points.size(), 2u);
    EXPECT_EQ(Current().m_points[1].color, 0xFF4EC0BBu);
}

// The live size of a canvas resize drag: each change reaches every view but
// the sender, with the new size already readable; no history entry is made.
TEST_F(DocFixture, LiveSizeChangesReachTheOtherViewsWithTheNewSize)
{
    struct Seen {
        UpdateHint hint;
        int32_t width;
        int32_t height;
        bool operator==(const Seen&) const = default;
    };
    // A view that records, at each update, the hint and the live size the document reports at that
    // moment.
    struct SizeProbe : IDocView {
        explicit SizeProbe(const CVantelDoc& d) : doc(d) {}
        void OnUpdate(IDocView*, UpdateHint hint) override
        {
            seen.push_back({hint, doc.GetLiveSize().width, doc.GetLiveSize().height});
        }
        const CVantelDoc& doc;
        std::vector<Seen> seen;
    } probe{doc};
    doc.AddView(&probe);
    const Seen grown{.hint = HINT_LIVE_SIZE, .width = 451, .height = 400};
    const Seen none{.hint = HINT_LIVE_SIZE, .width = 0, .height = 0};

    doc.SetLiveSize(&view, 451, 400);
    // A repeated size sends no notification.
    doc.SetLiveSize(&view, 451, 400);  // unchanged: nobody is told
    EXPECT_EQ(probe.seen, std::vector<Seen>{grown});
    // The sender G is skipped; only P is told, with hint 8.
    EXPECT_EQ(log, EventLog{"P:update 8"}) << "the sender is not told";
    // A zero size is sent like any other change.
    doc.SetLiveSize(&view, 0, 0);
    EXPECT_EQ(probe.seen, (std::vector<Seen>{grown, none}));
    EXPECT_EQ(doc.GetLiveSize().height, 0);
    // Live sizes make no entry and leave the document unmodified.
    EXPECT_EQ(doc.History().Size(), 1);
    EXPECT_FALSE(doc.IsModified());
    // The probe is removed before it goes out of scope, so the document keeps no pointer to it.
    doc.RemoveView(&probe);
}

}  // namespace
