/*
 * Tests the pane's editors for the segment that starts at the selected point: the midpoint field,
 * the curve combo box, the diamonds on the gradient bar and the menu's distribute command. The
 * fixture sets three points with the first selected, so segment 0 (from 0 to 40 %) is the one
 * edited. Mouse events are aimed at the band below the strip, where markers and diamonds are
 * hit-tested. Each test checks the stored SegmentShape, the editors' text and the number of
 * history entries.
 */
#include <QComboBox>
#include <QMenu>
#include <QSignalSpy>

#include "PaneFixture.h"

using namespace lumora;

namespace {

// Adds a three-point setup and helpers for bar coordinates.
class SegmentEditorTest : public PaneFixture {
protected:
    // Three points, the first selected: its segment 0-40 is edited.
    void ThreePoints()
    {
        SetPoints({{0.0f, 0xFFFF0000u, kFocSel}, {40.0f, 0xFF00FF00u, 0}, {100.0f, 0xFF0000FFu, 0}});
    }
    CGradBarCtrl* Bar() { return pane->GradBar(); }
    // The band below the strip, where markers and diamonds lie.
    int BandY() { return Bar()->StripRect().bottom() + 4; }
    // MidpointCentre gives a fractional x; the cast truncates it to the pixel column used for the
    // mouse events.
    int DiamondX(int index) { return int(Bar()->MidpointCentre(index)); }
    void SendDoubleClick(int x)
    {
        // Press, release, double-click and release, in the order of a real double click, so the
        // bar sees a complete first click before the double-click event.
        SendMouse(Bar(), QEvent::MouseButtonPress, {x, BandY()}, Qt::LeftButton, Qt::LeftButton);
        SendMouse(Bar(), QEvent::MouseButtonRelease, {x, BandY()}, Qt::LeftButton, Qt::NoButton);
        SendMouse(Bar(), QEvent::MouseButtonDblClick, {x, BandY()}, Qt::LeftButton, Qt::LeftButton);
        SendMouse(Bar(), QEvent::MouseButtonRelease, {x, BandY()}, Qt::LeftButton, Qt::NoButton);
    }
};

}  // namespace

// The field shows the midpoint as a percentage with one decimal (0.25 reads 25.0) and the combo
// shows the curve by its enum index; both are disabled, and the field is empty, when the selected
// point is the last one.
TEST_F(SegmentEditorTest, EditorsShowTheSelectedPointsOutgoingSegment)
{
    ThreePoints();
    Data()->SetSegment(0, {0.25f, SegmentCurve::EaseIn});
    // SetSegment changes the data directly, so UpdateAllViews with HINT_ALL is needed for the
    // editors to refresh.
    doc.UpdateAllViews(nullptr, HINT_ALL);
    EXPECT_EQ(pane->MidpointField()->text(), "25.0");
    EXPECT_EQ(pane->CurveBox()->currentIndex(), int(SegmentCurve::EaseIn));
    EXPECT_EQ(pane->CurveBox()->count(), kSegmentCurveCount);
    EXPECT_TRUE(pane->CurveBox()->isEnabled());

    SelectOnly(2);  // the last point starts no segment
    EXPECT_FALSE(pane->MidpointField()->isEnabled());
    EXPECT_FALSE(pane->CurveBox()->isEnabled());
    EXPECT_EQ(pane->MidpointField()->text(), "");
}

// The freeform shape draws no segments: switching to it, by the menu's
// command, greys the editors and makes the bar list the points; switching
// back brings both back.
TEST_F(SegmentEditorTest, FreeformGreysTheEditorsAndTheBarListsThePoints)
{
    ThreePoints();
    // A sixth of the strip's width lies inside the first band (0 to 40 %) and away from every
    // marker.
    const int middleOfFirstBand = Bar()->StripRect().left() + Bar()->StripRect().width() / 6;
    doc.ChangeShape(GradientShape::Freeform);
    EXPECT_FALSE(pane->MidpointField()->isEnabled());
    EXPECT_FALSE(pane->CurveBox()->isEnabled());
    EXPECT_EQ(Bar()->MarkerAt(middleOfFirstBand), 0);
    EXPECT_EQ(Bar()->MidpointAt({DiamondX(0), BandY()}), -1);

    // Switching to a gradient type leaves freeform, bringing back the editors and the diamond hit
    // test.
    doc.ChangeGradientType(Radial);
    EXPECT_TRUE(pane->MidpointField()->isEnabled());
    EXPECT_TRUE(pane->CurveBox()->isEnabled());
    EXPECT_EQ(Bar()->MarkerAt(middleOfFirstBand), -1);
    EXPECT_EQ(Bar()->MidpointAt({DiamondX(0), BandY()}), 0);
}

TEST_F(SegmentEditorTest, FieldAndComboEditTheSegmentOneStepEach)
{
    ThreePoints();
    const int before = HistorySize();
    // Each keystroke is its own entry: typing "70" records "7" and then "70", and activating the
    // combo adds a third.
    Type(pane->MidpointField(), "70");
    EXPECT_FLOAT_EQ(Data()->Segment(0).midpoint, 0.70f);
    pane->CurveBox()->setCurrentIndex(int(SegmentCurve::Smooth));
    // setCurrentIndex does not emit activated, so the test emits it the way a user's choice would.
    emit pane->CurveBox()->activated(int(SegmentCurve::Smooth));
    EXPECT_EQ(Data()->Segment(0).curve, SegmentCurve::Smooth);
    EXPECT_EQ(HistorySize(), before + 3) << "'7', '70' and the curve";
    Type(pane->MidpointField(), "250");
    // "250" is stored as 0.99, the largest midpoint.
    EXPECT_FLOAT_EQ(Data()->Segment(0).midpoint, 0.99f) << "clamped";
    // Leaving the field rewrites its text from the stored value, so "250" becomes 99.0.
    LeaveField();
    EXPECT_EQ(pane->MidpointField()->text(), "99.0");
    // "2", "25", "250": the undo goes back to what "25" set.
    doc.OnEditUndo();
    EXPECT_FLOAT_EQ(Data()->Segment(0).midpoint, 0.25f);
    EXPECT_EQ(pane->MidpointField()->text(), "25.0");
    EXPECT_EQ(Data()->Segment(0).curve, SegmentCurve::Smooth);
}

// A diamond drag makes one entry for the whole gesture and changes only the segment's midpoint,
// which is reported with one decimal in the status text.
TEST_F(SegmentEditorTest, DiamondDragIsOneUndoStepWithTheStatusPercentage)
{
    ThreePoints();
    QSignalSpy status(pane, &CCPointView::StatusText);
    const int before = HistorySize();
    const int x = DiamondX(0);
    ASSERT_EQ(Bar()->MidpointAt({x, BandY()}), 0);
    Drag(Bar(), {{x, BandY()}, {x + 5, BandY()}, {x + 10, BandY()}, {x + 14, BandY()}});
    EXPECT_EQ(HistorySize(), before + 1);
    const float midpoint = Data()->Segment(0).midpoint;
    EXPECT_GT(midpoint, 0.6f);
    EXPECT_LT(midpoint, 0.9f);
    EXPECT_EQ(pane->MidpointField()->text(), QString::number(double(midpoint) * 100.0, 'f', 1));
    bool shown = false;
    // Any of the status messages emitted during the drag may carry the final value.
    for (const QList<QVariant>& args : status)
        shown = shown || args.at(0).toString().contains(QString::number(double(midpoint) * 100.0, 'f', 1) + "%");
    EXPECT_TRUE(shown);
    EXPECT_EQ(Data()->m_points[0].position, 0.0f) << "the points stay";

    doc.OnEditUndo();
    // Undo brings back the default-constructed shape, which the segment had before the drag.
    EXPECT_EQ(Data()->Segment(0), SegmentShape{});

    // A drag far past the end stops at 99 %.
    Drag(Bar(), {{x, BandY()}, {x + 400, BandY()}});
    EXPECT_FLOAT_EQ(Data()->Segment(0).midpoint, SegmentShape::kMaxMidpoint);
}

// A double click on the diamond resets only the midpoint to 0.5, keeps the curve and adds one
// entry.
TEST_F(SegmentEditorTest, DoubleClickPutsTheMidpointBackToTheMiddle)
{
    ThreePoints();
    Data()->SetSegment(1, {0.8f, SegmentCurve::Curved});
    doc.UpdateAllViews(nullptr, HINT_ALL);
    const int before = HistorySize();
    SendDoubleClick(DiamondX(1));
    EXPECT_EQ(Data()->Segment(1), (SegmentShape{0.5f, SegmentCurve::Curved}));
    EXPECT_EQ(HistorySize(), before + 1);
}

TEST_F(SegmentEditorTest, ContextMenuDistributesThePoints)
{
    // Distribute keeps the end points at 0 and 100 and spaces the inner ones evenly, so four
    // points land on thirds; the action is looked up by its translated text.
    SetPoints({{0.0f, 1, 0}, {10.0f, 2, 0}, {20.0f, 3, 0}, {100.0f, 4, 0}});
    const std::unique_ptr<QMenu> menu = pane->CreatePointMenu();
    QAction* distribute = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QCoreApplication::translate("lumora::CCPointView", "均等に配置(&E)"))
            distribute = action;
    ASSERT_TRUE(distribute);
    ASSERT_TRUE(distribute->isEnabled());
    distribute->trigger();
    EXPECT_EQ(Positions(), (std::vector<float>{0.0f, 100.0f / 3, 200.0f / 3, 100.0f}));
}

TEST_F(SegmentEditorTest, DraggedPointTakesItsSegmentAlong)
{
    ThreePoints();
    Data()->SetSegment(0, {0.3f, SegmentCurve::EaseIn});
    doc.UpdateAllViews(nullptr, HINT_ALL);
    const int from = MarkerX(0);
    const int to = MarkerX(2) - 60;  // between the green and the blue point
    Drag(Bar(), {{from, BandY()}, {from + 10, BandY()}, {to, BandY()}});
    ASSERT_EQ(Data()->m_points.size(), 3u);
    EXPECT_EQ(Data()->m_points[1].color, 0xFFFF0000u) << "red now second";
    EXPECT_EQ(Data()->SortedSegments(),
              (std::vector<SegmentShape>{{}, {0.3f, SegmentCurve::EaseIn}}));
}
