// CSS gradients read onto the model: shapes, geometry, points and segments
// worked out by hand from CSS Images 4, pictures against CSS's colour
// formulas, the declarations and layer lists around a gradient, and errors.
#include <cmath>

#include <gtest/gtest.h>

#include "interchange/CssGradientReader.h"
#include "interchange/ImportError.h"
#include "render/Bitmap.h"

using namespace lumora;

namespace {

// A gradient point cut down to what the tests compare. Position is in percent of the gradient line
// (0 to 100 in every case here), and the colour is 0xAARRGGBB.
struct Point {
    float position;
    uint32_t color;
};

// Copies the model's points in their stored order, so a hard edge shows up as two points at the
// same position.
std::vector<Point> PointsOf(const CVantelData& data)
{
    std::vector<Point> points;
    for (const GradientPoint& p : data.m_points)
        points.push_back({p.position, p.color});
    return points;
}

// The sizes are asserted first, so the loop never indexes past the shorter list. Positions may
// differ by 0.001 percent; colours must match exactly.
void ExpectPoints(const CVantelData& data, const std::vector<Point>& expected, const std::string& what)
{
    const std::vector<Point> actual = PointsOf(data);
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].position, expected[i].position, 1e-3) << what << ", point " << i;
        EXPECT_EQ(actual[i].color, expected[i].color) << what << ", point " << i << std::hex << ": "
                                                      << actual[i].color << " vs " << expected[i].color;
    }
}

// Reads against a 100 x 100 element unless a case asks for another size. The size sets pixel
// lengths, corners and the length of the gradient line.
ImportedGradient Read(const std::string& css, int width = 100, int height = 100)
{
    return CssGradientReader::Read(css, width, height);
}

// The 8-bit level of the channel at shift: 0 for blue, 8 green, 16 red, 24 alpha.
int Level(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

// CSS's sRGB mix of a and b at u, premultiplied by alpha, written from its
// definition: channel c = (ca·αa·(1-u) + cb·αb·u) / α.
std::array<double, 4> Premultiplied(uint32_t a, uint32_t b, double u)
{
    // Alphas as fractions, mixed linearly in u. For example, 0x00 to 0xFF at u = 0.25 gives alpha
    // 0.25.
    const double alphaA = Level(a, 24) / 255.0, alphaB = Level(b, 24) / 255.0;
    const double alpha = alphaA * (1 - u) + alphaB * u;
    std::array<double, 4> out{};
    // Index c is blue, green, red for 0, 1, 2, matching Level's shift of 8·c. Where the mixed
    // alpha is 0 the colour has no weight and is set to 0.
    for (int c = 0; c < 3; ++c)
        out[size_t(c)] = alpha > 0 ? (Level(a, 8 * c) * alphaA * (1 - u) + Level(b, 8 * c) * alphaB * u) / alpha : 0;
    // Alpha is returned on the 0..255 scale so it compares directly with a pixel's level.
    out[3] = alpha * 255.0;
    return out;
}

}  // namespace

TEST(CssGradientReader, LinearDirectionsPickTheTypeAndLine)
{
    struct DirectionCase {
        const char* css;
        GradientType type;
        double angle;  // of the brush line, CSS degrees; for Diagonal only
    };
    // 0.5turn is 180 degrees, straight down like the default, and 100grad is 90 degrees, to the
    // right. These two directions read as TopToBottom and LeftToRight. Other directions here, even
    // straight up, read as Diagonal with their angle.
    const DirectionCase cases[] = {
        {.css = "linear-gradient(red, blue)", .type = TopToBottom, .angle = 0},
        {.css = "linear-gradient(0.5turn, red, blue)", .type = TopToBottom, .angle = 0},
        {.css = "linear-gradient(to right, red, blue)", .type = LeftToRight, .angle = 0},
        {.css = "linear-gradient(100grad, red, blue)", .type = LeftToRight, .angle = 0},
        {.css = "linear-gradient(to top, red, blue)", .type = Diagonal, .angle = 0},
        {.css = "linear-gradient(45deg, red, blue)", .type = Diagonal, .angle = 45},
        {.css = "linear-gradient(-90deg, red, blue)", .type = Diagonal, .angle = 270},
        // A corner at 300 x 100: perpendicular to the other diagonal,
        // atan(100 / 300) from straight down towards the left.
        {.css = "linear-gradient(to left bottom, red, blue)", .type = Diagonal, .angle = 180 + 18.4349},
    };
    // Every direction is read on a 300 x 100 element, which the corner case and the line-length
    // check rely on.
    for (const DirectionCase& c : cases) {
        const CVantelData data = Read(c.css, 300, 100).data;
        EXPECT_EQ(data.m_type, c.type) << c.css;
        if (c.type != Diagonal)
            continue;
        const auto [start, end] = data.GetBrushLine();
        // The angle is measured clockwise from straight up, as in CSS. Image y grows downwards, so
        // atan2 takes the x difference and the negated y difference.
        double angle = std::atan2(double(end.x - start.x), -double(end.y - start.y)) * 180.0 / 3.14159265358979323846;
        // Adding 360 before fmod folds negative angles into 0..360, so -90 becomes 270.
        angle = std::fmod(angle + 360.0, 360.0);
        EXPECT_NEAR(angle, c.angle, 1e-3) << c.css;
        // CSS's gradient line: |w sin a| + |h cos a| long.
        const double a = c.angle * 3.14159265358979323846 / 180.0;
        // At 45 degrees the line is 300·0.7071 + 100·0.7071 ≈ 282.84 pixels. At 0 degrees it is
        // just the height, 100.
        EXPECT_NEAR(std::hypot(end.x - start.x, end.y - start.y),
                    std::fabs(300 * std::sin(a)) + std::fabs(100 * std::cos(a)), 1e-2)
            << c.css;
    }
}

TEST(CssGradientReader, StopsAreFixedUpAndCutAtTheEdgesWithTheirExactColour)
{
    struct StopCase {
        const char* css;
        std::vector<Point> points;
    };
    // In the cut case the line from -50% to 150% spans 200%, so 0% is a quarter of the way along.
    // That gives red 255·0.75 ≈ 191 (0xBF) and blue ≈ 64 (0x40), and 100% is the mirror image. In
    // the second case 'white 50%' comes after 'blue 80%', so it moves up to 80%.
    const StopCase cases[] = {
        {.css = "linear-gradient(red, lime, blue)",
         .points = {{0, 0xFFFF0000}, {50, 0xFF00FF00}, {100, 0xFF0000FF}}},
        // Unplaced stops spread between placed ones; one before an earlier
        // stop moves up to it; two positions make two stops.
        {.css = "linear-gradient(red 20%, lime, blue 80%, white 50%, black 90% 95%)",
         .points = {{0, 0xFFFF0000}, {20, 0xFFFF0000}, {50, 0xFF00FF00}, {80, 0xFF0000FF}, {80, 0xFFFFFFFF},
                    {90, 0xFF000000}, {95, 0xFF000000}, {100, 0xFF000000}}},
        // Outside 0..100 %: cut at the edges, a quarter and three quarters of the way.
        {.css = "linear-gradient(red -50%, blue 150%)", .points = {{0, 0xFFBF0040}, {100, 0xFF4000BF}}},
        // Pixels along a 100 pixel line.
        {.css = "linear-gradient(#000 10px, #fff 60px)",
         .points = {{0, 0xFF000000}, {10, 0xFF000000}, {60, 0xFFFFFFFF}, {100, 0xFFFFFFFF}}},
        // A repeating gradient laid out period by period.
        {.css = "repeating-linear-gradient(red 0 25%, blue 25% 50%)",
         .points = {{0, 0xFFFF0000}, {25, 0xFFFF0000}, {25, 0xFF0000FF}, {50, 0xFF0000FF}, {50, 0xFFFF0000},
                    {75, 0xFFFF0000}, {75, 0xFF0000FF}, {100, 0xFF0000FF}}},
        // A hint at a stop is a hard edge there.
        {.css = "linear-gradient(red 20%, 20%, blue 60%)",
         .points = {{0, 0xFFFF0000}, {20, 0xFFFF0000}, {20, 0xFF0000FF}, {60, 0xFF0000FF}, {100, 0xFF0000FF}}},
    };
    // Reads at 100 x 100 top to bottom, so the pixel positions in the px case equal percentages.
    for (const StopCase& c : cases)
        ExpectPoints(Read(c.css).data, c.points, c.css);
}

TEST(CssGradientReader, HintsBecomeCurvedSegments)
{
    // The hints at 30% and 75% add no points. They only shape the segments between red, blue and
    // lime.
    const CVantelData data = Read("linear-gradient(red, 30%, blue 50%, 75%, lime)").data;
    ExpectPoints(data, {{0, 0xFFFF0000}, {50, 0xFF0000FF}, {100, 0xFF00FF00}}, "hints");
    const std::vector<SegmentShape> segments = data.SortedSegments();
    ASSERT_GE(segments.size(), 2u);
    // The 30% hint lies 0.6 of the way from red at 0 to blue at 50, and the segment keeps that
    // fraction as its midpoint.
    EXPECT_EQ(segments[0].curve, SegmentCurve::Curved);
    EXPECT_NEAR(segments[0].midpoint, 0.6, 1e-6);
    // A hint half-way is the straight mix.
    EXPECT_TRUE(segments[1].IsDefault());
}

TEST(CssGradientReader, InterpolationIsTheNamedSpaceOrCssDefault)
{
    struct MethodCase {
        const char* css;
        Interpolation method;
    };
    // Without 'in', a gradient mixes in sRGB when every colour uses a legacy syntax (names, hex,
    // rgb, hsl, hwb), and in Oklab once one colour uses lab() or color(). A named space always
    // wins, with srgb-linear giving Linear and oklch giving OkLCh.
    const MethodCase cases[] = {
        {.css = "linear-gradient(red, blue)", .method = Interpolation::Standard},
        {.css = "linear-gradient(red, hwb(0 0% 0%), rgb(0 0 0), hsl(0 0% 0%))", .method = Interpolation::Standard},
        {.css = "linear-gradient(red, lab(50 0 0))", .method = Interpolation::Oklab},
        {.css = "linear-gradient(red, color(srgb 0 0 1))", .method = Interpolation::Oklab},
        {.css = "linear-gradient(in srgb, red, lab(50 0 0))", .method = Interpolation::Standard},
        {.css = "linear-gradient(45deg in srgb-linear, red, blue)", .method = Interpolation::Linear},
        {.css = "radial-gradient(in oklab circle, red, blue)", .method = Interpolation::Oklab},
        {.css = "conic-gradient(in oklch shorter hue, red, blue)", .method = Interpolation::OkLCh},
    };
    for (const MethodCase& c : cases)
        EXPECT_EQ(Read(c.css).data.m_interpolation, c.method) << c.css;
}

TEST(CssGradientReader, RadialSizesAndPositionsPlaceTheEllipse)
{
    struct RadialCase {
        const char* css;
        double cx, cy, rx, ry;  // image space, pixels; at 200 x 100
    };
    // The default farthest-corner ellipse keeps the box's aspect, with radii 100·√2 ≈ 141.42 and
    // 50·√2 ≈ 70.71 at 200 x 100. A farthest-corner circle reaches the corner at hypot(100, 50) ≈
    // 111.8. 1in counts as 96 pixels, and a y size of 25% takes 25 of the 100 pixel height.
    const double root2 = std::sqrt(2.0);
    const RadialCase cases[] = {
        {.css = "radial-gradient(red, blue)", .cx = 100, .cy = 50, .rx = 100 * root2, .ry = 50 * root2},
        {.css = "radial-gradient(circle, red, blue)", .cx = 100, .cy = 50, .rx = std::hypot(100, 50),
         .ry = std::hypot(100, 50)},
        {.css = "radial-gradient(closest-side at 30% 20%, red, blue)", .cx = 60, .cy = 20, .rx = 60, .ry = 20},
        {.css = "radial-gradient(circle farthest-side at left 10px bottom, red, blue)", .cx = 10, .cy = 100,
         .rx = 190, .ry = 190},
        {.css = "radial-gradient(circle closest-corner at 50px 30px, red, blue)", .cx = 50, .cy = 30,
         .rx = std::hypot(50, 30), .ry = std::hypot(50, 30)},
        {.css = "radial-gradient(40px 25% at top right, red, blue)", .cx = 200, .cy = 0, .rx = 40, .ry = 25},
        {.css = "radial-gradient(circle 1in at center top, red, blue)", .cx = 100, .cy = 0, .rx = 96, .ry = 96},
        // The last stop past the ending shape stretches it.
        {.css = "radial-gradient(circle 20px at 50px 50px, red, blue 250%)", .cx = 50, .cy = 50, .rx = 50, .ry = 50},
        // A repeating one spans one period from the centre.
        {.css = "repeating-radial-gradient(circle 20px at 50px 50px, red 10px, blue 30px)", .cx = 50, .cy = 50,
         .rx = 20, .ry = 20},
    };
    for (const RadialCase& c : cases) {
        const CVantelData data = Read(c.css, 200, 100).data;
        EXPECT_EQ(data.m_type, Radial) << c.css;
        EXPECT_EQ(data.m_shape, GradientShape::OfType) << c.css;
        // The model keeps the centre relative to the element's middle. Adding 100 and 50 turns it
        // back into image pixels at 200 x 100.
        EXPECT_NEAR(data.m_center.x + 100, c.cx, 1e-3) << c.css;
        EXPECT_NEAR(data.m_center.y + 50, c.cy, 1e-3) << c.css;
        // The ellipse is stored as a rectangle: half its width and height are the radii, and its
        // horizontal middle must sit on the centre.
        EXPECT_NEAR(data.m_ellipse.width / 2, c.rx, 1e-3) << c.css;
        EXPECT_NEAR(data.m_ellipse.height / 2, c.ry, 1e-3) << c.css;
        EXPECT_NEAR(data.m_ellipse.x + data.m_ellipse.width / 2, data.m_center.x, 1e-3) << c.css;
    }
    // The period 10..30 px seen from the centre: at 0 (and 20) px the
    // colour of 20 px, half-way from red to blue; blue at 10 px, then red.
    const CVantelData repeating =
        Read("repeating-radial-gradient(circle 20px at 50px 50px, red 10px, blue 30px)", 200, 100).data;
    EXPECT_EQ(repeating.m_spread, Spread::Repeat);
    // 50% of the 20 px radius is 10 px, where one period ends in blue and the next begins in red,
    // hence two points there. 0x80 is the half-way level of red and blue.
    ExpectPoints(repeating, {{0, 0xFF800080}, {50, 0xFF0000FF}, {50, 0xFFFF0000}, {100, 0xFF800080}}, "repeating");
}

TEST(CssGradientReader, ConicTakesItsStartCentreAndTurn)
{
    // 0.25turn is 90 degrees. 25% 75% of 200 x 100 is (50, 75), which is (-50, 25) from the
    // middle. 90deg is a quarter turn, so blue sits at 25% and lime takes the end.
    const CVantelData data = Read("conic-gradient(from 0.25turn at 25% 75%, red, blue 90deg, lime)", 200, 100).data;
    // A conic gradient is stored as Radial with the Conic shape.
    EXPECT_EQ(data.m_type, Radial);
    EXPECT_EQ(data.m_shape, GradientShape::Conic);
    EXPECT_FLOAT_EQ(data.m_angle, 90.0f);
    EXPECT_FLOAT_EQ(data.m_center.x, -50.0f);
    EXPECT_FLOAT_EQ(data.m_center.y, 25.0f);
    ExpectPoints(data, {{0, 0xFFFF0000}, {25, 0xFF0000FF}, {100, 0xFF00FF00}}, "conic");
    ExpectPoints(Read("repeating-conic-gradient(red 0 25%, blue 25% 50%)").data,
                 {{0, 0xFFFF0000}, {25, 0xFFFF0000}, {25, 0xFF0000FF}, {50, 0xFF0000FF}, {50, 0xFFFF0000},
                  {75, 0xFFFF0000}, {75, 0xFF0000FF}, {100, 0xFF0000FF}},
                 "repeating conic");
}

// Where colour and transparency change together CSS mixes premultiplied;
// the picture is within a level of CSS's formula, also along a hint the
// segment curves cannot take and a hinted segment cut at the edge.
TEST(CssGradientReader, PremultipliedMixingIsDrawnWithinALevel)
{
    struct MixCase {
        const char* css;
        uint32_t from, to;
        double hint;  // the hint's fraction of the way, 0.5 for none
        double lo, hi;  // the part of the segment across the image
    };
    const MixCase cases[] = {
        {.css = "linear-gradient(to right, rgba(255, 0, 0, 0), #0000ff)", .from = 0x00FF0000, .to = 0xFF0000FF,
         .hint = 0.5, .lo = 0, .hi = 1},
        {.css = "linear-gradient(to right, #ff000020, #00ff80e0)", .from = 0x20FF0000, .to = 0xE000FF80,
         .hint = 0.5, .lo = 0, .hi = 1},
        {.css = "linear-gradient(to right, #ff000020, 0.5%, #00ff80e0)", .from = 0x20FF0000, .to = 0xE000FF80,
         .hint = 0.005, .lo = 0, .hi = 1},
        {.css = "linear-gradient(to right, #ff0000, 30%, #0000ff 200%)", .from = 0xFFFF0000, .to = 0xFF0000FF,
         .hint = 0.15, .lo = 0, .hi = 0.5},
    };
    // 400 pixel centres give one sample every 0.25% of the line. Row 1 of the 4 pixel high picture
    // is sampled.
    constexpr int kWidth = 400;
    for (const MixCase& c : cases) {
        const CVantelData data = Read(c.css, kWidth, 4).data;
        const std::shared_ptr<Bitmap> picture = data.Render();
        ASSERT_TRUE(picture) << c.css;
        int worst = 0;
        for (int x = 0; x < kWidth; ++x) {
            // t is the pixel centre's fraction along the segment. In the last case blue is placed
            // at 200%, so the image covers only the segment's first half (hi = 0.5).
            const double t = c.lo + (c.hi - c.lo) * (x + 0.5) / kWidth;
            // CSS's hint curve raises t to ln 0.5 / ln hint, which maps t = hint to 0.5. For hint
            // 0.15, t = 0.15 gives 0.5; for hint 0.5 the exponent is 1 and the mix stays straight.
            const double mix = std::pow(t, std::log(0.5) / std::log(c.hint));
            const std::array<double, 4> expected = Premultiplied(c.from, c.to, mix);
            const uint32_t pixel = picture->Row(1)[x];
            // Pixels whose expected alpha is below one level are skipped, since their colour
            // channels carry no weight.
            if (expected[3] < 1.0)
                continue;  // an invisible colour
            for (int k = 0; k < 4; ++k)
                worst = std::max(worst, int(std::lround(std::fabs(Level(pixel, 8 * k) - expected[size_t(k)]) - 0.5)));
        }
        EXPECT_LE(worst, 1) << c.css;
    }
}

TEST(CssGradientReader, FindsTheGradientInDeclarationsAndLayers)
{
    struct DeclarationCase {
        const char* css;
        uint32_t first;  // the first point's colour
        std::vector<std::string> notices;
    };
    // The plain colour in the first declaration is passed over for the gradient after it. In
    // .hero, the prefixed gradient, the url() layer and #fff are passed over, and radial-gradient
    // is read as layer 2 of 3 with a notice. Each em length is noted at its first character,
    // columns 17, 21 and 30, and counts as 16 pixels.
    const DeclarationCase cases[] = {
        {.css = "background: linear-gradient(red, blue);", .first = 0xFFFF0000, .notices = {}},
        {.css = "background: rgb(2,0,36);\nbackground: linear-gradient(90deg, rgba(2,0,36,1) 0%, "
                "rgba(0,212,255,1) 100%);",
         .first = 0xFF020024, .notices = {}},
        {.css = ".hero {\n  background: -webkit-linear-gradient(left, red, blue);\n  background-image: "
                "url(\"sky.png\"), radial-gradient(lime, blue) , #fff !important;\n}",
         .first = 0xFF00FF00,
         .notices = {"layer 2 of 3 background layers is read, the first gradient; the others are left out"}},
        {.css = "linear-gradient(red, blue) no-repeat center / cover", .first = 0xFFFF0000, .notices = {}},
        {.css = "radial-gradient(2em 1EM, red 1em, blue)", .first = 0xFFFF0000,
         .notices = {"column 17: em is taken as 16 pixels, the browsers' default font size",
                     "column 21: em is taken as 16 pixels, the browsers' default font size",
                     "column 30: em is taken as 16 pixels, the browsers' default font size"}},
    };
    for (const DeclarationCase& c : cases) {
        ImportedGradient imported;
        // A throw is reported with its located message and the case skipped, so the remaining
        // cases still run.
        try {
            imported = Read(c.css);
        } catch (const ImportError& e) {
            ADD_FAILURE() << c.css << ": " << e.Located();
            continue;
        }
        ASSERT_FALSE(imported.data.m_points.empty()) << c.css;
        EXPECT_EQ(imported.data.m_points[0].color, c.first) << c.css;
        EXPECT_EQ(imported.notices, c.notices) << c.css;
    }
}

TEST(CssGradientReader, RefusesWrongGradientsWithTheirPlace)
{
    struct ErrorCase {
        const char* css;
        const char* message;
        int line, column;
    };
    const ErrorCase cases[] = {
        {.css = "", .message = "no CSS gradient found", .line = 0, .column = 0},
        {.css = "background: red;", .message = "no CSS gradient found", .line = 0, .column = 0},
        {.css = "-webkit-linear-gradient(top, red, blue)", .message = "prefixed gradients of old browsers",
         .line = 0, .column = 1},
        {.css = "linear-gradient(red)", .message = "", .line = -1, .column = 0},
        {.css = "linear-gradient(45deg red, blue)", .message = "expected ',' after the gradient's direction",
         .line = 0, .column = 23},
        {.css = "linear-gradient(to middle, red, blue)", .message = "expected a side or corner after 'to'",
         .line = 0, .column = 20},
        {.css = "linear-gradient(to left right, red, blue)", .message = "a side of the other axis", .line = 0,
         .column = 25},
        {.css = "linear-gradient(in lab, red, blue)", .message = "mixing in lab is not one of Lumora's methods",
         .line = 0, .column = 20},
        {.css = "linear-gradient(in oklch longer hue, red, blue)",
         .message = "only the shorter hue arc is drawn", .line = 0, .column = 26},
        {.css = "linear-gradient(red, 10%, 20%, blue)", .message = "a colour hint stands between two colour stops",
         .line = 0, .column = 27},
        {.css = "linear-gradient(red, blue, 50%)", .message = "a colour hint stands between two colour stops",
         .line = 0, .column = 28},
        {.css = "linear-gradient(red 10vw, blue)", .message = "the unit vw depends on the page", .line = 0,
         .column = 21},
        {.css = "linear-gradient(red calc(10% + 5px), blue)", .message = "calc() is not read", .line = 0,
         .column = 21},
        {.css = "radial-gradient(ellipse 20px, red, blue)", .message = "an ellipse takes two sizes", .line = 0,
         .column = 25},
        {.css = "radial-gradient(circle 20% 10%, red, blue)", .message = "a circle takes one size", .line = 0,
         .column = 24},
        {.css = "radial-gradient(circle 20%, red, blue)", .message = "a circle's size is a length", .line = 0,
         .column = 24},
        {.css = "radial-gradient(-5px 10px, red, blue)", .message = "cannot be negative", .line = 0, .column = 17},
        {.css = "radial-gradient(at left left, red, blue)", .message = "the same axis twice", .line = 0,
         .column = 25},
        {.css = "conic-gradient(from red, blue)", .message = "expected an angle after 'from'", .line = 0,
         .column = 21},
        {.css = "background:\n  linear-gradient(red,\n    blue 10%", .message = "expected ',' or ')' after a colour stop",
         .line = 3, .column = 13},
        {.css = "repeating-linear-gradient(red 0, blue 0.001px)", .message = "repeats 100000 times across the element", .line = 0,
         .column = 0},
        {.css = "linear-gradient(red /* no end", .message = "a comment is not closed", .line = 0, .column = 21},
    };
    for (const ErrorCase& c : cases) {
        try {
            Read(c.css);
            // Reaching this line means the read succeeded, which only the case with line -1
            // expects.
            EXPECT_EQ(c.line, -1) << c.css << " was read";
        } catch (const ImportError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.css << ": " << e.what();
            EXPECT_EQ(e.Line(), c.line) << c.css << ": " << e.Located();
            EXPECT_EQ(e.Column(), c.column) << c.css << ": " << e.Located();
        }
    }
    // An element zero pixels wide is refused as well.
    EXPECT_THROW(CssGradientReader::Read("linear-gradient(red, blue)", 0, 10), ImportError);
}

TEST(CssGradientReader, TellsGradientsFromColours)
{
    // HoldsGradient is looser than Read: a misspelt colour still counts, and upper-case function
    // names are found too. An unclosed comment, a prefixed function or a gradient inside url()
    // does not count.
    EXPECT_TRUE(CssGradientReader::HoldsGradient("linear-gradient(red, blue)"));
    EXPECT_TRUE(CssGradientReader::HoldsGradient("background: REPEATING-CONIC-GRADIENT(red, blue);"));
    EXPECT_TRUE(CssGradientReader::HoldsGradient("linear-gradient(red, bleu)"));  // wrong, still a gradient
    EXPECT_FALSE(CssGradientReader::HoldsGradient("#ff8000"));
    EXPECT_FALSE(CssGradientReader::HoldsGradient("rgb(1 2 3)"));
    EXPECT_FALSE(CssGradientReader::HoldsGradient("-webkit-linear-gradient(red, blue)"));
    EXPECT_FALSE(CssGradientReader::HoldsGradient("linear-gradient(red /* open"));
    EXPECT_FALSE(CssGradientReader::HoldsGradient("url(linear-gradient(red, blue))"));
}
