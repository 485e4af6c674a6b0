/*
 * Checks how the gradient bar treats a freeform snapshot: the strip is split into equal bands in
 * list order, with positions ignored, a marker under each band's middle and no midpoint diamonds.
 * Presses and right-clicks only select or delete the band's point, hover reports its list place
 * and colour, and arrow keys move the selection, while nothing is ever dragged or added. Every
 * test loads the same three points, the second selected, through ShowFreeform.
 */
#include <QKeyEvent>

#include "GradBarFixture.h"
#include "model/GradientShape.h"
#include "model/GradientType.h"

using namespace lumora;

namespace {

using Names = std::vector<std::string>;

// A freeform snapshot lists its points on the bar: three bands of 100 of the
// strip's 301 columns, in list order whatever the positions say.
class FreeformBarTest : public GradBarFixture {
protected:
    static constexpr int kLeft = 3;  // the strip's first client column

    // Freeform is set together with the Radial type, so the layout comes from the shape and not
    // from the point positions.
    void ShowFreeform(const std::vector<GradientPoint>& points)
    {
        auto data = std::make_shared<CVantelData>();
        data->m_points = points;
        data->m_type = Radial;
        data->m_shape = GradientShape::Freeform;
        bar.SetData(data);
    }
    // Sends a press and then a release, so the bar sees a whole keystroke.
    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&bar, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&bar, &release);
    }

    // The positions 80, 10 and 50 are out of list order, so a strip that followed them would not
    // run red, green, blue.
    const std::vector<GradientPoint> points = {Pt(80.0f, 0xFFFF0000u), Pt(10.0f, 0xFF00FF00u, GPF_SELECTED),
                                               Pt(50.0f, 0x800000FFu)};
};

TEST_F(FreeformBarTest, StripShowsTheColoursInListOrderWithAMarkerUnderEachBand)
{
    ShowFreeform(points);
    // Columns are offsets from kLeft. Columns 50, 150 and 250 are the band middles; columns 0 and
    // 300 lie far from every marker.
    const struct {
        const char* name;
        int column;
        uint32_t color;
        int marker;
    } cases[] = {
        {.name = "first band's left end", .column = 0, .color = 0xFFFF0000u, .marker = -1},
        {.name = "first band's middle", .column = 50, .color = 0xFFFF0000u, .marker = 0},
        {.name = "second band's middle", .column = 150, .color = 0xFF00FF00u, .marker = 1},
        {.name = "last band's middle", .column = 250, .color = 0x800000FFu, .marker = 2},
        {.name = "last band's right end", .column = 300, .color = 0x800000FFu, .marker = -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bar.StripColorAt(kLeft + c.column), c.color) << c.name;
        EXPECT_EQ(bar.MarkerAt(kLeft + c.column), c.marker) << c.name;
        EXPECT_EQ(bar.MidpointAt(QPoint(kLeft + c.column, 24)), -1) << c.name << ": no segments, no diamonds";
    }
    // The description gives the selected point's one-based place (2, for index 1) and the ARGB
    // channels of 0xFF00FF00.
    EXPECT_EQ(bar.accessibleDescription().toStdString(), "選択中のポイント: 2 番目、ARGB=255,0,255,0");
    // The same points in a shape that draws positions: the strip follows them again.
    ShowPoints(points);
    EXPECT_EQ(bar.StripColorAt(kLeft + 30), 0xFF00FF00u);
    EXPECT_EQ(bar.MarkerAt(kLeft + 30), 1);
}

TEST_F(FreeformBarTest, PressesSelectAndNothingDragsOrAdds)
{
    ShowFreeform(points);
    // Column 10 is 40 pixels from the first marker at 50, yet the press still selects index 0: a
    // freeform band selects wherever it is pressed, and the drags after it send nothing.
    Press(kLeft + 10);  // on the first band, away from its marker
    DragTo(kLeft + 120);
    Release(kLeft + 120);
    Press(kLeft + 250);  // on the last band's marker
    DragTo(kLeft + 20);
    Release(kLeft + 20);
    EXPECT_EQ(Kinds(), (Names{"select", "select"}));
    EXPECT_EQ(events[0].index, 0);
    EXPECT_EQ(events[1].index, 2);

    // Column 150 lies in the second band, so index 1 is the point deleted.
    RightClick(kLeft + 150);
    EXPECT_EQ(Kinds().back(), "delete");
    EXPECT_EQ(events.back().index, 1);
}

TEST_F(FreeformBarTest, HoverNamesThePointAndItsColour)
{
    ShowFreeform(points);
    // Column 207 falls in the third band. 0x800000FF reads as alpha 128, red 0, green 0, blue 255.
    Hover(kLeft + 210);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back().toStdString(), "3 番目  ARGB=128,0,0,255");
}

TEST_F(FreeformBarTest, ArrowsSelectTheNeighbourAndInsertAddsNothing)
{
    ShowFreeform(points);
    bar.setFocus(Qt::TabFocusReason);
    // Drops anything sent while the bar was loaded and focused, so only the key results are
    // counted.
    events.clear();
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    Key(Qt::Key_Insert);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Kinds(), (Names{"select", "select", "delete"}));
    ASSERT_EQ(events.size(), 3u);
    // Left gives 0 rather than 1 because select events leave the snapshot unchanged, so index 1 is
    // still the selection for every key.
    EXPECT_EQ(events[0].index, 2);  // the selected point is the second
    EXPECT_EQ(events[1].index, 0);
    EXPECT_EQ(events[2].index, 1);
}

}  // namespace
