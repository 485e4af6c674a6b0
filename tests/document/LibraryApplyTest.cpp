/*
 * Checks that ApplyLibraryGradient puts a library gradient's points and segment shapes into the
 * current document as a single undo step. The document keeps its own image width, gradient type
 * and interpolation. Both the forward and the reversed form are tested, and a gradient with no
 * points must add no history step.
 */
#include <gtest/gtest.h>

#include "DocumentFakes.h"
#include "document/CVantelDoc.h"

using namespace lumora;

namespace {

// Width, type and interpolation here differ from the document's, so a test can see that none of
// them is copied.
CVantelData Library()
{
    CVantelData gradient;
    gradient.m_width = 7;
    gradient.m_type = LeftToRight;
    gradient.m_interpolation = Interpolation::Oklab;
    gradient.m_points = {{0.0f, 0xFF112233, 0}, {30.0f, 0xFF445566, 0}, {100.0f, 0x00778899, 0}};
    gradient.SetSortedSegments({{0.25f, SegmentCurve::EaseIn}, {}});
    return gradient;
}

// Radial and Linear are set so they stand apart from the library gradient's LeftToRight and Oklab.
struct Doc {
    Doc()
    {
        doc.OnNewDocument();
        doc.ChangeGradientType(Radial);
        doc.ChangeInterpolation(Interpolation::Linear);
    }
    EventLog log;
    FakeDocumentUi ui{log};
    CVantelDoc doc{ui};
};

}  // namespace

TEST(LibraryApply, OneUndoStepThatKeepsTheRestOfTheProject)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "as it is");
        Doc d;
        const CVantelData before = *d.doc.GetCurrent();
        const int32_t steps = d.doc.History().Size();
        d.doc.ApplyLibraryGradient(Library(), reversed);
        const CVantelData& after = *d.doc.GetCurrent();
        EXPECT_EQ(d.doc.History().Size(), steps + 1);
        EXPECT_TRUE(d.doc.IsModified());
        ASSERT_EQ(after.m_points.size(), 3u);
        EXPECT_EQ(after.m_points[0].color, reversed ? 0x00778899u : 0xFF112233u);
        // Reversing mirrors each position, so 30 becomes 100 - 30 = 70 and the point order flips.
        EXPECT_EQ(after.m_points[1].position, reversed ? 70.0f : 30.0f);
        // The shaped segment moves to the other end; its midpoint becomes 1 - 0.25 = 0.75 and
        // EaseIn becomes EaseOut.
        EXPECT_EQ(after.SortedSegments()[reversed ? 1 : 0],
                  (SegmentShape{reversed ? 0.75f : 0.25f, reversed ? SegmentCurve::EaseOut : SegmentCurve::EaseIn}));
        EXPECT_EQ(after.m_width, before.m_width);
        EXPECT_EQ(after.m_type, Radial);
        EXPECT_EQ(after.m_interpolation, Interpolation::Linear);

        // Undo restores the previous points, and redo brings back the applied ones in the same
        // order.
        d.doc.OnEditUndo();
        EXPECT_EQ(d.doc.GetCurrent()->m_points.size(), before.m_points.size());
        EXPECT_EQ(d.doc.GetCurrent()->m_points[1].color, before.m_points[1].color);
        d.doc.OnEditRedo();
        EXPECT_EQ(d.doc.GetCurrent()->m_points[0].color, reversed ? 0x00778899u : 0xFF112233u);
    }
}

TEST(LibraryApply, AGradientWithoutPointsChangesNothing)
{
    Doc d;
    const int32_t steps = d.doc.History().Size();
    // A default CVantelData has no points, so the call must add no history step.
    d.doc.ApplyLibraryGradient(CVantelData{}, false);
    EXPECT_EQ(d.doc.History().Size(), steps);
}
