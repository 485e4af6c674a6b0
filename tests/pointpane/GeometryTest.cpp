/*
 * Checks the bar's geometry: where the colour strip lies for a given size, how a client x maps to
 * a position percentage, and which marker a click at x hits. At the fixture's 310-pixel width the
 * strip spans x 3 to 303, so x gives (x − 3) / 3 percent. A marker hits within 4 pixels; a
 * selected marker is preferred, then the nearest one, then the earlier one in the list.
 */
#include <cmath>
#include <limits>

#include "GradBarFixture.h"

using lumora::GPF_SELECTED;

namespace {

using GeometryTest = GradBarFixture;

TEST_F(GeometryTest, WideBarPutsStripAndMarkersWhereClicksExpectThem)
{
    ShowPoints({Pt(0, 0xFF000000), Pt(50, 0xFF808080), Pt(100, 0xFFFFFFFF)});
    EXPECT_EQ(bar.StripRect(), QRect(3, 0, 301, 20));
    EXPECT_EQ(bar.MarkerAt(153), 1);

    // x 153 is marker 1's tip, so it selects. x 158 is 5 pixels away, misses, and adds a point at
    // (158 − 3) / 3 = 51.67 %.
    Press(153);
    Release(153);
    Press(158);
    Release(158);
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"select", "add"}));
    EXPECT_EQ(events[0].index, 1);
    EXPECT_NEAR(events[1].position, 51.67f, 0.005f);
}

TEST_F(GeometryTest, PositionAtCoversTheStripOnly)
{
    ShowPoints({});
    // PositionAt gives -100 off the strip. x 78 is column 75, and 75 / 3 = 25 %.
    const struct {
        int x;
        float expected;
    } cases[] = {
        {.x = 2, .expected = -100.0f},      // left of the strip
        {.x = 3, .expected = 0.0f},         // first column
        {.x = 78, .expected = 25.0f},
        {.x = 303, .expected = 100.0f},     // last column
        {.x = 304, .expected = -100.0f},    // right of the strip
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(bar.PositionAt(c.x), c.expected) << "x " << c.x;
}

TEST_F(GeometryTest, NarrowBarShrinksTheStrip)
{
    // Here and in the fixture the strip height is the client height less 7 (30 → 23, 27 → 20). The
    // last column is x 96, so x 97 is already off the strip.
    bar.resize(100, 30);
    EXPECT_EQ(bar.StripRect(), QRect(3, 0, 94, 23));
    EXPECT_FLOAT_EQ(bar.PositionAt(96), 100.0f);
    EXPECT_FLOAT_EQ(bar.PositionAt(97), -100.0f);
}

TEST_F(GeometryTest, SelectedMarkersWinThenTheNearestThenTheFirst)
{
    // At 301 pixels, position p has its marker tip at 3 + trunc(3p + 0.5).
    const struct {
        const char* name;
        std::vector<lumora::GradientPoint> points;
        int x;
        int expected;
    } cases[] = {
        {.name = "selected beats a nearer unselected",
         .points = {Pt(50, 0, GPF_SELECTED), Pt(51, 0)},  // tips 153 and 156
         .x = 155,
         .expected = 0},
        {.name = "nearer of two unselected",
         .points = {Pt(50, 0), Pt(51, 0)},
         .x = 155,
         .expected = 1},
        {.name = "equal distance: first in the list",
         .points = {Pt(51, 0), Pt(50, 0)},  // tips 156 and 153
         .x = 154,
         .expected = 1},
        {.name = "equal distance, list order reversed",
         .points = {Pt(50, 0), Pt(51, 0)},
         .x = 154,
         .expected = 0},
        {.name = "4 pixels away still hits",
         .points = {Pt(50, 0)},
         .x = 157,
         .expected = 0},
        {.name = "5 pixels away misses",
         .points = {Pt(50, 0)},
         .x = 148,
         .expected = -1},
        {.name = "selected out of reach leaves the unselected",
         .points = {Pt(40, 0, GPF_SELECTED), Pt(50, 0)},
         .x = 153,
         .expected = 1},
        {.name = "a tip left of the strip rounds towards zero: -1 % at 1, not 0",
         .points = {Pt(-1.0f, 0)},
         .x = 5,
         .expected = 0},
        {.name = "no marker for a NaN position",
         .points = {Pt(std::numeric_limits<float>::quiet_NaN(), 0)},
         .x = 3,
         .expected = -1},
        {.name = "no marker for a huge position",
         .points = {Pt(3e38f, 0)},
         .x = 303,
         .expected = -1},
    };
    // Each case reloads the snapshot first. For -1 %, 3 + trunc(-2.5) = 1, so x 5 is 4 pixels off
    // and hits, where flooring to 0 would miss. NaN and 3e38 % give no tip at all.
    for (const auto& c : cases) {
        ShowPoints(c.points);
        EXPECT_EQ(bar.MarkerAt(c.x), c.expected) << c.name;
    }
}

TEST_F(GeometryTest, NothingCanBeHitWithoutSnapshotOrStrip)
{
    EXPECT_EQ(bar.MarkerAt(153), -1);  // no snapshot yet
    Press(153);
    Release(153);
    ShowPoints({Pt(50, 0)});
    // A height of 7 leaves no strip rows, so neither a marker under the pointer nor a strip column
    // can be hit.
    bar.resize(310, 7);  // no strip rows
    EXPECT_EQ(bar.MarkerAt(153), -1);
    Press(153);
    Release(153);
    // On a visible strip x 100 would add a point; with no rows the press sends nothing.
    Press(100);
    Release(100);
    RightClick(153);
    EXPECT_TRUE(events.empty());
}

}  // namespace
