/*
 * Table-driven checks of the gradient model's derived values. Each case sets a few stored fields
 * of a default CVantelData and compares what its getters compute: stop lists, the single
 * selection, line, ellipse and brush geometry, transparency, and the drawn shape, spread and
 * falloff. Unset geometry is expected to be derived from the image size, while stored values come
 * back as stored. ScaledTo and FittedTo are checked by resizing a model and reading the same
 * getters on the result, which ties the resizing rules to the geometry rules.
 */
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "model/CVantelData.h"
#include "model/GradientShape.h"

using namespace lumora;

namespace {

// Copies the float's bits so a sentinel or NaN can be compared exactly, which == on floats cannot
// do for NaN.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Builds a default model that holds only the given points.
CVantelData WithPoints(std::vector<GradientPoint> points)
{
    CVantelData data;
    data.m_points = std::move(points);
    return data;
}

}  // namespace

TEST(CVantelData, DefaultsAreUnsetGeometryAndNoPoints)
{
    const CVantelData d;
    EXPECT_EQ(d.m_width, 400);
    EXPECT_EQ(d.m_height, 400);
    EXPECT_EQ(d.m_type, TopToBottom);
    // Every unset geometry field is expected to hold the same bit pattern, compared bitwise.
    for (float v : {d.m_lineStart.x, d.m_lineStart.y, d.m_lineEnd.x, d.m_lineEnd.y, d.m_ellipse.x, d.m_ellipse.y,
                    d.m_ellipse.width, d.m_ellipse.height, d.m_center.x, d.m_center.y})
        EXPECT_EQ(Bits(v), 0xFF7FFFFFu);
    EXPECT_TRUE(d.m_points.empty());
    EXPECT_EQ(d.m_focusWnd, nullptr);
}

TEST(CVantelData, BuildStopsTable)
{
    // BuildStops turns positions given in percent into stops from 0 to 1: 50 becomes 0.5 and
    // values outside are clamped. When the first position lies above 0 a stop at 0 with the first
    // color is added, and when the last lies below 1 a closing stop at 1 with the last color is
    // added. Unsorted points show this: 80 and 20 give 0, 0.8, 0.2, 1 with colors 1, 1, 2, 2.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<GradientPoint> points;
        std::vector<float> stopPositions;  // what BuildStops gives
        std::vector<uint32_t> stopColors;
    };
    // A NaN first position adds no leading stop and becomes 0; a NaN last position also becomes 0,
    // so the closing stop at 1 is still added.
    const Case cases[] = {
        {.name = "empty list renders white",
         .points = {},
         .stopPositions = {0.0f, 1.0f},
         .stopColors = {0xFFFFFFFF, 0xFFFFFFFF}},
        {.name = "single point spreads to both ends",
         .points = {{50, 0xFF112233, 0}},
         .stopPositions = {0.0f, 0.5f, 1.0f},
         .stopColors = {0xFF112233, 0xFF112233, 0xFF112233}},
        {.name = "out of range ends are clamped, nothing inserted",
         .points = {{-10, 0xFF000001, 0}, {130, 0xFF000002, 0}},
         .stopPositions = {0.0f, 1.0f},
         .stopColors = {0xFF000001, 0xFF000002}},
        {.name = "equal positions stay in list order",
         .points = {{0, 1, 0}, {50, 2, 0}, {50, 3, 0}, {100, 4, 0}},
         .stopPositions = {0.0f, 0.5f, 0.5f, 1.0f},
         .stopColors = {1, 2, 3, 4}},
        {.name = "inner points get both end stops",
         .points = {{25, 5, 2}, {75, 6, 0}},
         .stopPositions = {0.0f, 0.25f, 0.75f, 1.0f},
         .stopColors = {5, 5, 6, 6}},
        {.name = "NaN first position inserts nothing and clamps to 0",
         .points = {{nan, 7, 0}, {100, 8, 0}},
         .stopPositions = {0.0f, 1.0f},
         .stopColors = {7, 8}},
        {.name = "NaN last position still gets the closing stop at 1",
         .points = {{0, 7, 0}, {nan, 8, 0}},
         .stopPositions = {0.0f, 0.0f, 1.0f},
         .stopColors = {7, 8, 8}},
        {.name = "unsorted points are not reordered",
         .points = {{80, 1, 0}, {20, 2, 0}},
         .stopPositions = {0.0f, 0.8f, 0.2f, 1.0f},
         .stopColors = {1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CVantelData data = WithPoints(c.points);
        // The outputs start with a stray 9 so the test sees that BuildStops replaces their
        // contents rather than appending.
        std::vector<float> positions{9.0f};
        std::vector<uint32_t> colors{9};
        // The return value is the number of stops written.
        EXPECT_EQ(data.BuildStops(positions, colors), int32_t(c.stopPositions.size()));
        EXPECT_EQ(positions, c.stopPositions);
        EXPECT_EQ(colors, c.stopColors);
        // Clamping and added stops exist only in the outputs.
        EXPECT_EQ(data.m_points.size(), c.points.size()) << "the model is not changed";
    }
}

TEST(CVantelData, FindSingleSelectedTable)
{
    struct Case {
        std::vector<uint32_t> flags;
        int32_t singleSelected;
    };
    // A point counts as selected by GPF_SELECTED alone and focus does not count; an index comes
    // back only when exactly one point is selected, and none or several give -1. The last case
    // uses raw flag words, of which only the third is expected to count.
    const Case cases[] = {
        {.flags = {}, .singleSelected = -1},
        {.flags = {0, GPF_FOCUSED, 0}, .singleSelected = -1},
        {.flags = {0, GPF_SELECTED, GPF_SELECTED}, .singleSelected = -1},
        {.flags = {GPF_SELECTED, 0, GPF_SELECTED | GPF_FOCUSED}, .singleSelected = -1},
        {.flags = {0, 0, GPF_SELECTED | GPF_FOCUSED}, .singleSelected = 2},
        {.flags = {GPF_SELECTED}, .singleSelected = 0},
        {.flags = {GPF_FOCUSED, 0xFFFFFFF0u, 2}, .singleSelected = 2},
    };
    for (const Case& c : cases) {
        CVantelData data;
        for (uint32_t f : c.flags)
            data.m_points.push_back({0, 0xFF000000, f});
        EXPECT_EQ(data.FindSingleSelected(), c.singleSelected) << ::testing::PrintToString(c.flags);
    }
}

TEST(CVantelData, GetLineDefaultAndStored)
{
    CVantelData data;
    // With no stored line the default runs from near one corner to near the opposite one. The
    // expected values fit start (0.5 - w/2, 0.5 - h/2) and end (w/2 + 0.5, h/2 - 0.5): (-199.5,
    // -199.5) to (200.5, 199.5) for 400 x 400, and (-1, -0.5) to (2, 0.5) for 3 x 2.
    auto [start, end] = data.GetLine();
    EXPECT_FLOAT_EQ(start.x, -199.5f);
    EXPECT_FLOAT_EQ(start.y, -199.5f);
    EXPECT_FLOAT_EQ(end.x, 200.5f);
    EXPECT_FLOAT_EQ(end.y, 199.5f);

    data.m_width = 3;
    data.m_height = 2;
    std::tie(start, end) = data.GetLine();
    EXPECT_FLOAT_EQ(start.x, -1.0f);
    EXPECT_FLOAT_EQ(start.y, -0.5f);
    EXPECT_FLOAT_EQ(end.x, 2.0f);
    EXPECT_FLOAT_EQ(end.y, 0.5f);

    // Only the start's x decides; the rest is taken as stored, unset or not.
    data.m_lineStart = {5.0f, UNSET_COORD};
    data.m_lineEnd = {UNSET_COORD, 7.0f};
    std::tie(start, end) = data.GetLine();
    // Exact comparisons here, so stored values, unset ones included, must come back bit for bit.
    EXPECT_EQ(start.x, 5.0f);
    EXPECT_EQ(start.y, UNSET_COORD);
    EXPECT_EQ(end.x, UNSET_COORD);
    EXPECT_EQ(end.y, 7.0f);
}

TEST(CVantelData, GetEllipseDefaultsAndStoredValues)
{
    CVantelData data;
    RectF rect;
    PointF center;
    // The default is the ellipse through the image corners with the image's aspect ratio, centred
    // on 0: for 400 x 400 each half-axis is 200 * sqrt(2), about 282.84.
    data.GetEllipse(rect, center);
    EXPECT_NEAR(rect.x, -282.84f, 0.01f);
    EXPECT_NEAR(rect.y, -282.84f, 0.01f);
    EXPECT_NEAR(rect.width, 565.69f, 0.01f);
    EXPECT_NEAR(rect.height, 565.69f, 0.01f);
    EXPECT_EQ(center.x, 0.0f);
    EXPECT_EQ(center.y, 0.0f);

    // Keeps the image's aspect ratio.
    data.m_width = 200;
    data.m_height = 100;
    data.GetEllipse(rect, center);
    // For 200 x 100 the half-axes are 141.42 and 70.71; the corner (100, 50) gives (100/141.42)^2
    // + (50/70.71)^2 = 0.5 + 0.5 = 1, so it lies on the ellipse.
    EXPECT_NEAR(rect.width, 282.84f, 0.01f);
    EXPECT_NEAR(rect.height, 141.42f, 0.01f);

    // A stored rectangle carries the centre along.
    data.m_ellipse = {10, 20, 100, 50};
    data.GetEllipse(rect, center);
    EXPECT_EQ(rect.x, 10.0f);
    EXPECT_EQ(rect.height, 50.0f);
    // The centre is the middle of the stored rectangle: 10 + 100/2 = 60 and 20 + 50/2 = 45.
    EXPECT_EQ(center.x, 60.0f);
    EXPECT_EQ(center.y, 45.0f);

    // A stored centre wins, even NaN.
    data.m_center = {std::nanf(""), 3.0f};
    data.GetEllipse(rect, center);
    // isnan is needed because NaN never compares equal.
    EXPECT_TRUE(std::isnan(center.x));
    EXPECT_EQ(center.y, 3.0f);
}

TEST(CVantelData, GetEllipseOfZeroWidthKeepsTheCornerEllipsesHeight)
{
    CVantelData data;
    data.m_width = 0;
    RectF rect;
    PointF center;
    data.GetEllipse(rect, center);
    // No width, and the height of the ellipse through the corners: 400 * sqrt(2).
    EXPECT_EQ(rect.x, 0.0f);
    EXPECT_EQ(rect.width, 0.0f);
    EXPECT_NEAR(rect.y, -282.8427f, 1e-3f);
    // The height matches the 400 x 400 default.
    EXPECT_NEAR(rect.height, 565.6854f, 1e-3f);
    EXPECT_EQ(center.x, 0.0f);
    EXPECT_EQ(center.y, 0.0f);
}

// The brush line of a 4 x 2 image for a direction in each quadrant and on
// each boundary, worked out by hand: the line starts on the corner behind the
// direction and ends where the opposite corner projects onto it. The
// diagonals at 45 degrees run 3 * sqrt(2) along the direction, so the end is
// the start moved by 3 in x and 3 in y.
TEST(CVantelData, GetBrushLineStartsOnTheCornerBehindTheDirection)
{
    // The -180 case differs from 180 only by a negative zero in the start's y, and it moves the
    // start from the lower right corner to the upper one, so the sign of zero decides between
    // them. Negative y points up, as the up (90) case's end at y -1 shows.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        PointF lineStart, lineEnd;
        PointF start, end;
    };
    const Case cases[] = {
        {.name = "right (0)", .lineStart = {-1, 0}, .lineEnd = {1, 0}, .start = {-2, 1}, .end = {2, 1}},
        {.name = "up-right (45)", .lineStart = {0, 0}, .lineEnd = {1, -1}, .start = {-2, 1}, .end = {1, -2}},
        {.name = "up (90)", .lineStart = {0, 1}, .lineEnd = {0, -1}, .start = {2, 1}, .end = {2, -1}},
        {.name = "up-left (135)", .lineStart = {0, 0}, .lineEnd = {-1, -1}, .start = {2, 1}, .end = {-1, -2}},
        {.name = "left (180)", .lineStart = {1, 0}, .lineEnd = {-1, 0}, .start = {2, 1}, .end = {-2, 1}},
        {.name = "left from below the axis (-180)", .lineStart = {1, -0.0f}, .lineEnd = {-1, 0}, .start = {2, -1},
         .end = {-2, -1}},
        {.name = "down-left (-135)", .lineStart = {0, 0}, .lineEnd = {-1, 1}, .start = {2, -1}, .end = {-1, 2}},
        {.name = "down (-90)", .lineStart = {0, -1}, .lineEnd = {0, 1}, .start = {-2, -1}, .end = {-2, 1}},
        {.name = "down-right (-45)", .lineStart = {0, 0}, .lineEnd = {1, 1}, .start = {-2, -1}, .end = {1, 2}},
        {.name = "zero length: left to right", .lineStart = {3, 3}, .lineEnd = {3, 3}, .start = {-2, 1},
         .end = {2, 1}},
        // Default line (-1.5, -0.5) to (2.5, 0.5): direction (4, 1)/sqrt(17),
        // extent 4 * 4/sqrt(17) + 2 * 1/sqrt(17) = 18/sqrt(17).
        {.name = "default line", .lineStart = {}, .lineEnd = {}, .start = {-2, -1},
         .end = {-2 + 72.0f / 17, -1 + 18.0f / 17}},
        {.name = "NaN direction: top-left, no end", .lineStart = {nan, 0}, .lineEnd = {1, 0}, .start = {-2, -1},
         .end = {nan, nan}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVantelData data;
        data.m_width = 4;
        data.m_height = 2;
        data.m_lineStart = c.lineStart;
        data.m_lineEnd = c.lineEnd;
        const auto [start, end] = data.GetBrushLine();
        EXPECT_NEAR(start.x, c.start.x, 1e-5f);
        EXPECT_NEAR(start.y, c.start.y, 1e-5f);
        // A NaN end is checked with isnan, since NaN never equals the expected value.
        if (std::isnan(c.end.x)) {
            EXPECT_TRUE(std::isnan(end.x) && std::isnan(end.y));
            continue;
        }
        EXPECT_NEAR(end.x, c.end.x, 1e-5f);
        EXPECT_NEAR(end.y, c.end.y, 1e-5f);
    }
}

TEST(CVantelData, HasTransparencyTable)
{
    struct Case {
        std::vector<uint32_t> colors;
        bool hasTransparency;
    };
    // Transparency is expected whenever any point's color has a top byte below 0xFF, so 0xFE000000
    // already counts; an empty list has none.
    const Case cases[] = {
        {.colors = {}, .hasTransparency = false},
        {.colors = {0xFFFFFFFF, 0xFF000000, 0xFF4EC0BB}, .hasTransparency = false},
        {.colors = {0xFFFFFFFF, 0xFE000000}, .hasTransparency = true},
        {.colors = {0x00FFFFFF}, .hasTransparency = true},
        {.colors = {0x80FFFFFF, 0xFF000000}, .hasTransparency = true},
    };
    for (const Case& c : cases) {
        CVantelData data;
        for (uint32_t color : c.colors)
            data.m_points.push_back({0, color, 0});
        EXPECT_EQ(data.HasTransparency(), c.hasTransparency) << ::testing::PrintToString(c.colors);
    }
}

// The copy owns its own points, while the focus fields are copied as they are, so the copy's focus
// pointer still refers to a.
TEST(CVantelData, CopyIsDeepAndComplete)
{
    CVantelData a;
    a.m_width = 7;
    a.m_points = {{1, 2, 3}};
    a.m_focusWnd = &a;
    a.m_focusSelStart = 4;
    a.m_focusSelEnd = 5;
    CVantelData b(a);
    b.m_points[0].color = 99;
    EXPECT_EQ(a.m_points[0].color, 2u);
    EXPECT_EQ(b.m_width, 7);
    EXPECT_EQ(b.m_focusWnd, &a);
    EXPECT_EQ(b.m_focusSelStart, 4);
    EXPECT_EQ(b.m_focusSelEnd, 5);
}

// The shape and spread the renderer draws, from what the model stores.
TEST(CVantelData, DrawnShapeAndSpreadTable)
{
    // Only Radial keeps the stored shape; Diagonal and TopToBottom draw OfType with Default spread
    // whatever is stored. For Radial a Default spread is drawn as Pad, Conic is drawn with Repeat
    // unless Reflect is stored, and Spiral is drawn with Repeat even when Reflect is stored.
    struct Case {
        GradientType type;
        GradientShape shape;
        Spread spread;
        GradientShape drawnShape;
        Spread drawnSpread;
    };
    using S = GradientShape;
    const Case cases[] = {
        {.type = Radial, .shape = S::OfType, .spread = Spread::Default, .drawnShape = S::OfType, .drawnSpread = Spread::Pad},
        {.type = Radial, .shape = S::OfType, .spread = Spread::Repeat, .drawnShape = S::OfType, .drawnSpread = Spread::Repeat},
        {.type = Radial, .shape = S::Diamond, .spread = Spread::Reflect, .drawnShape = S::Diamond, .drawnSpread = Spread::Reflect},
        {.type = Radial, .shape = S::Square, .spread = Spread::Default, .drawnShape = S::Square, .drawnSpread = Spread::Pad},
        {.type = Radial, .shape = S::Conic, .spread = Spread::Default, .drawnShape = S::Conic, .drawnSpread = Spread::Repeat},
        {.type = Radial, .shape = S::Conic, .spread = Spread::Pad, .drawnShape = S::Conic, .drawnSpread = Spread::Repeat},
        {.type = Radial, .shape = S::Conic, .spread = Spread::Reflect, .drawnShape = S::Conic, .drawnSpread = Spread::Reflect},
        {.type = Radial, .shape = S::Spiral, .spread = Spread::Reflect, .drawnShape = S::Spiral, .drawnSpread = Spread::Repeat},
        {.type = Diagonal, .shape = S::Conic, .spread = Spread::Repeat, .drawnShape = S::OfType, .drawnSpread = Spread::Default},
        {.type = TopToBottom, .shape = S::OfType, .spread = Spread::Pad, .drawnShape = S::OfType, .drawnSpread = Spread::Default},
    };
    for (const Case& c : cases) {
        CVantelData d;
        d.m_type = c.type;
        d.m_shape = c.shape;
        d.m_spread = c.spread;
        EXPECT_EQ(d.DrawnShape(), c.drawnShape) << int(c.type) << " " << int(c.shape) << " " << int(c.spread);
        EXPECT_EQ(d.DrawnSpread(), c.drawnSpread) << int(c.type) << " " << int(c.shape) << " " << int(c.spread);
    }
}

TEST(CVantelData, TurnLengthDefaultsToAQuarterOfTheShorterSide)
{
    // Unset, the length is the shorter side over four: 200 / 4 = 50. A stored value, negative ones
    // included, comes back unchanged.
    CVantelData d;
    d.m_width = 600;
    d.m_height = 200;
    EXPECT_EQ(d.GetTurnLength(), 50.0f);
    d.m_turnLength = -12.5f;
    EXPECT_EQ(d.GetTurnLength(), -12.5f);
}

// Stretching moves the end of the angle handle as any placed point: the
// angle follows its direction, the length its distance, the sign stays.
TEST(CVantelData, ScaledToStretchesTheAngleHandle)
{
    // The handle's vector is (L sin a, L cos a), so 0 degrees points straight up, and ScaledTo
    // must scale it by (sx, sy). In the wider case sx = 2 and sy = 1 turn (20, 34.64) into (40,
    // 34.64), which gives length 52.92 and an angle of about 49.1.
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    struct Case {
        const char* name;
        int width, height;
        float angle, turnLength;
    };
    const Case cases[] = {
        {.name = "same ratio", .width = 800, .height = 400, .angle = 30.0f, .turnLength = 40.0f},
        {.name = "wider", .width = 800, .height = 200, .angle = 30.0f, .turnLength = 40.0f},
        {.name = "taller, counter-clockwise", .width = 100, .height = 400, .angle = -45.0f, .turnLength = -60.0f},
        {.name = "near a whole turn", .width = 300, .height = 200, .angle = 359.0f, .turnLength = 10.0f},
        {.name = "straight up", .width = 1000, .height = 100, .angle = 0.0f, .turnLength = 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVantelData d;
        d.m_width = 400;
        d.m_height = 200;
        d.m_angle = c.angle;
        d.m_turnLength = c.turnLength;
        const CVantelData s = d.ScaledTo(c.width, c.height);
        const double sx = c.width / 400.0, sy = c.height / 200.0;
        const double a = c.angle * kDegree, b = s.m_angle * kDegree;
        // Only lengths are compared here, since the sign is checked on its own.
        const double L = std::fabs(double(c.turnLength)), M = std::fabs(double(s.m_turnLength));
        EXPECT_NEAR(M * std::sin(b), L * std::sin(a) * sx, 1e-3);
        EXPECT_NEAR(M * std::cos(b), L * std::cos(a) * sy, 1e-3);
        EXPECT_EQ(std::signbit(s.m_turnLength), std::signbit(c.turnLength));
        // 359 must stay near 359 rather than wrap by a whole turn.
        EXPECT_NEAR(s.m_angle, c.angle, 90.0) << "the same turn";
    }
    // With the length unset the direction still scales: (sin 45, cos 45) stretched by (2, 1)
    // points along atan2(2, 1), about 63.43 degrees.
    CVantelData unset;
    unset.m_angle = 45.0f;
    const CVantelData wide = unset.ScaledTo(800, 400);
    EXPECT_TRUE(IsUnset(wide.m_turnLength)) << "an unset length keeps following the image";
    EXPECT_NEAR(wide.m_angle, std::atan2(2.0, 1.0) / kDegree, 1e-4);
}

// Cover and contain scale what is drawn by one factor, unset geometry
// placed as the model's own size draws it; stretch leaves unset geometry to
// follow the new image.
TEST(CVantelData, FittedToScalesTheDrawnGeometryAlike)
{
    const double r = std::sqrt(2.0) * 200.0;  // the circle through the corners of 400 x 400
    CVantelData round;
    round.m_type = Radial;
    const struct {
        const char* name;
        ImageFit fit;
        double radius;  // of the circle drawn in 800 x 400
    } radial[] = {
        {.name = "contain: the width's factor 2 would not fit the height", .fit = ImageFit::Contain, .radius = r},
        {.name = "cover", .fit = ImageFit::Cover, .radius = 2.0 * r},
    };
    // From 400 x 400 to 800 x 400, contain takes the smaller factor min(2, 1) = 1 and cover the
    // larger, 2, so the radius is r or 2r while the centre stays at 0.
    for (const auto& c : radial) {
        const CVantelData fitted = round.FittedTo(800, 400, c.fit);
        RectF ellipse;
        PointF center;
        fitted.GetEllipse(ellipse, center);
        EXPECT_EQ(fitted.m_width, 800) << c.name;
        EXPECT_EQ(fitted.m_height, 400) << c.name;
        EXPECT_NEAR(ellipse.width, 2.0 * c.radius, 1e-3) << c.name;
        EXPECT_NEAR(ellipse.height, 2.0 * c.radius, 1e-3) << c.name;
        EXPECT_NEAR(ellipse.x, -c.radius, 1e-3) << c.name;
        EXPECT_NEAR(center.x, 0.0, 1e-3) << c.name;
        EXPECT_NEAR(center.y, 0.0, 1e-3) << c.name;
    }

    // The default diagonal of 200 x 100 keeps its angle in a square.
    CVantelData diagonal;
    // The default line of 200 x 100 is (-99.5, -49.5) to (100.5, 49.5). Contain into 100 x 100
    // scales it by min(0.5, 1) = 0.5, giving (-49.75, -24.75) to (50.25, 24.75) at the same angle.
    // Stretch keeps it unset, so the square's own default applies, with start x -49.5 and end y
    // 49.5.
    diagonal.m_type = Diagonal;
    diagonal.m_width = 200;
    diagonal.m_height = 100;
    const auto [start, end] = diagonal.FittedTo(100, 100, ImageFit::Contain).GetLine();
    EXPECT_FLOAT_EQ(start.x, -49.75f);
    EXPECT_FLOAT_EQ(start.y, -24.75f);
    EXPECT_FLOAT_EQ(end.x, 50.25f);
    EXPECT_FLOAT_EQ(end.y, 24.75f);
    const auto [stretchedStart, stretchedEnd] = diagonal.FittedTo(100, 100, ImageFit::Stretch).GetLine();
    EXPECT_FLOAT_EQ(stretchedStart.x, -49.5f) << "unset: the square's own diagonal";
    EXPECT_FLOAT_EQ(stretchedEnd.y, 49.5f);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The freeform places: set ones scale with the image, unset ones stand on
// the circle of a quarter of the shorter side (and follow the image when
// stretched, as other unset geometry does); cover and contain place them
// first, then scale by one factor.
TEST(CVantelData, FreeformPlacesFollowTheImage)
{
    // For 400 x 200 the radius is 200 / 4 = 50. Point i of n sits at i/n of a turn, at (50 sin t,
    // -50 cos t), so point 1 is at 120 degrees and point 2 at 240. Point 2 stores a NaN x, which
    // counts as unset just like point 1's missing place.
    CVantelData d;
    d.m_type = Radial;
    d.m_shape = GradientShape::Freeform;
    d.m_width = 400;
    d.m_height = 200;
    d.m_points = {GradientPoint(0.0f, 0xFF000000u, 0, PointF{10.0f, -20.0f}),
                  GradientPoint(50.0f, 0xFFFF0000u), GradientPoint(100.0f, 0xFFFFFFFFu, 0, PointF{kNaN, 3.0f})};
    // Unset and not finite places: points 1 and 2 of 3, at a third and two
    // thirds of a turn on the circle of radius 50.
    const std::vector<PointF> places = d.FreeformPlaces();
    ASSERT_EQ(places.size(), 3u);
    EXPECT_FLOAT_EQ(places[0].x, 10.0f);
    EXPECT_FLOAT_EQ(places[1].x, float(50.0 * std::sin(2.0 * M_PI / 3.0)));
    EXPECT_FLOAT_EQ(places[1].y, float(-50.0 * std::cos(2.0 * M_PI / 3.0)));
    EXPECT_FLOAT_EQ(places[2].x, float(50.0 * std::sin(4.0 * M_PI / 3.0)));

    // Stretching by (2, 0.5) moves the set place (10, -20) to (20, -10). The unset place stays
    // unset and now follows the 800 x 100 circle of radius 100 / 4 = 25.
    const CVantelData stretched = d.ScaledTo(800, 100);
    EXPECT_FLOAT_EQ(stretched.m_points[0].place.x, 20.0f);
    EXPECT_FLOAT_EQ(stretched.m_points[0].place.y, -10.0f);
    EXPECT_TRUE(IsUnset(stretched.m_points[1].place.x));
    EXPECT_FLOAT_EQ(stretched.FreeformPlaces()[1].y, float(-25.0 * std::cos(2.0 * M_PI / 3.0)));

    // Cover takes the larger factor, 2: the set place becomes (20, -40), and the unset one is
    // first placed on the 400 x 200 circle of radius 50 and then scaled, so it is stored on a
    // circle of radius 100.
    const CVantelData covered = d.FittedTo(800, 100, ImageFit::Cover);
    EXPECT_FLOAT_EQ(covered.m_points[0].place.x, 20.0f);
    EXPECT_FLOAT_EQ(covered.m_points[0].place.y, -40.0f);
    EXPECT_FLOAT_EQ(covered.m_points[1].place.y, float(-100.0 * std::cos(2.0 * M_PI / 3.0)));
}

// DrawnFalloff clamps the stored value to 1 through 8: 0.5 and minus infinity draw as 1, 8.5 as 8.
// NaN is not clamped but drawn as 2.
TEST(CVantelData, DrawnFalloffIsClampedToOneToEight)
{
    struct Case {
        float stored, drawn;
    };
    const Case cases[] = {{.stored = 2.0f, .drawn = 2.0f}, {.stored = 0.5f, .drawn = 1.0f},
                          {.stored = 8.5f, .drawn = 8.0f}, {.stored = -INFINITY, .drawn = 1.0f},
                          {.stored = kNaN, .drawn = 2.0f}, {.stored = 3.25f, .drawn = 3.25f}};
    for (const Case& c : cases) {
        CVantelData d;
        d.m_falloff = c.stored;
        EXPECT_EQ(d.DrawnFalloff(), c.drawn) << c.stored;
    }
}
