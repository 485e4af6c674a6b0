/*
 * Tests CssWriter::Background, which turns a gradient into a CSS background value, or gives a
 * Problem kind and message saying why CSS cannot draw it. Table rows build models with Model and
 * helpers that set the line, ellipse, centre, interpolation, shape, spread and angle. Each row
 * compares the whole value and problem strings. The last test reads back the oklch() stops added
 * beside greys and checks them against values worked out from the reference Oklab conversion.
 */
#include <limits>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "imageio/CssWriter.h"
#include "model/CVantelData.h"
#include "model/ModelOf.h"
#include "render/OklabReference.h"

using namespace lumora;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kTeal = 0xFF4EC0BBu;
// A centre coordinate that is not a number, for a conic whose centre is not a point.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

CVantelData WithLine(CVantelData d, PointF start, PointF end)
{
    d.m_lineStart = start;
    d.m_lineEnd = end;
    return d;
}

CVantelData In(Interpolation method, CVantelData d)
{
    d.m_interpolation = method;
    return d;
}

// The ellipse is a box placed relative to the image centre. As the rows show, {-50, -30, 80, 40}
// on 200 by 100 has radii 40 and 20 and its middle at 90, 40, written as 20% 20% at 45% 40%.
CVantelData WithEllipse(CVantelData d, RectF ellipse, PointF center = {})
{
    d.m_ellipse = ellipse;
    d.m_center = center;
    return d;
}

// Two opaque stops, written as six-digit hex; a translucent stop gets its alpha as two more
// digits, as in #ff000080.
const std::vector<GradientPoint> kStarting = {{0.0f, kWhite, 0}, {100.0f, kTeal, 0}};

}  // namespace

// A last stop before 100 has its colour repeated at 100%, as the one at 37.5% shows. A method
// other than Standard is named after the direction or position, as 'in srgb-linear', 'in oklab' or
// 'in oklch'.
TEST(CssWriter, BackgroundValuesAndWhatCssCannotDraw)
{
    struct CssCase {
        const char* name;
        CVantelData data;
        std::string value;
        // problem defaults to empty, so rows that CSS can draw need not name it.
        std::string problem = {};
    };
    // A diagonal becomes a repeating gradient that mirrors back out to 200%. Its angle runs
    // clockwise from up with y growing down, so (-5, 7) to (30, 7) is 90deg, (3, -4) gives
    // atan2(3, 4) ≈ 36.8699deg, and (-1, 1) gives 225deg. A default radial passes through the
    // corners, so each radius is 50% times the square root of 2, which is 70.7107%.
    const CssCase cases[] = {
        {.name = "top to bottom",
         .data = Model(TopToBottom, 400, 400, kStarting),
         .value = "linear-gradient(to bottom, #ffffff 0%, #4ec0bb 100%)"},
        {.name = "left to right, alpha changing over one colour",
         .data = Model(LeftToRight, 10, 10, {{0.0f, 0x80FF0000u, 0}, {37.5f, 0xFFFF0000u, 0}}),
         .value = "linear-gradient(to right, #ff000080 0%, #ff0000 37.5%, #ff0000 100%)"},
        {.name = "stops out of order are drawn in position order",
         .data = Model(TopToBottom, 10, 10, {{60.0f, 0xFF102030u, 0}, {20.0f, 0xFFA0B0C0u, 0}}),
         .value = "linear-gradient(to bottom, #102030 0%, #a0b0c0 20%, #102030 60%, #a0b0c0 100%)"},
        {.name = "diagonal pointing right spans the width and mirrors",
         .data = WithLine(Model(Diagonal, 200, 100, kStarting), {-5, 7}, {30, 7}),
         .value = "repeating-linear-gradient(90deg, #ffffff 0%, #4ec0bb 100%, #4ec0bb 100%, #ffffff 200%)"},
        {.name = "diagonal up and right: 3-4-5 direction over 300 x 400",
         .data = WithLine(Model(Diagonal, 300, 400, kStarting), {0, 0}, {3, -4}),
         .value = "repeating-linear-gradient(36.8699deg, #ffffff 0%, #4ec0bb 100%, #4ec0bb 100%, #ffffff 200%)"},
        {.name = "diagonal pointing left and down",
         .data = WithLine(Model(Diagonal, 100, 100, kStarting), {0, 0}, {-1, 1}),
         .value = "repeating-linear-gradient(225deg, #ffffff 0%, #4ec0bb 100%, #4ec0bb 100%, #ffffff 200%)"},
        {.name = "default ellipse through the corners",
         .data = Model(Radial, 200, 100, kStarting),
         .value = "radial-gradient(ellipse 70.7107% 70.7107% at 50% 50%, #ffffff 0%, #4ec0bb 100%)"},
        {.name = "placed ellipse carries its centre: 40 x 20 pixels at 90, 40 of 200 x 100",
         .data = WithEllipse(Model(Radial, 200, 100, kStarting), {-50, -30, 80, 40}),
         .value = "radial-gradient(ellipse 20% 20% at 45% 40%, #ffffff 0%, #4ec0bb 100%)"},
        {.name = "centre placed in the middle",
         .data = WithEllipse(Model(Radial, 200, 100, kStarting), {-50, -30, 80, 40}, {-10, -10}),
         .value = "radial-gradient(ellipse 20% 20% at 45% 40%, #ffffff 0%, #4ec0bb 100%)"},
        {.name = "ellipse without an inside is the last colour",
         .data = WithEllipse(Model(Radial, 200, 100, kStarting), {-50, -30, 0, 40}),
         .value = "#4ec0bb"},
        {.name = "unknown type draws black", .data = Model(GradientType(7), 20, 20, kStarting), .value = "#000000"},
        {.name = "off-centre radial",
         .data = WithEllipse(Model(Radial, 200, 100, kStarting), {-50, -30, 80, 40}, {-9, -10}),
         .value = "",
         .problem = "its centre is away from the middle of the ellipse"},
        {.name = "alpha and colour change together",
         .data = Model(TopToBottom, 10, 10, {{0.0f, 0x00FF0000u, 0}, {100.0f, 0xFF0000FFu, 0}}),
         .value = "",
         .problem = "it blends colours whose transparency changes too, which CSS mixes differently"},
        {.name = "a hard edge from clear red to opaque blue blends nothing",
         .data = Model(TopToBottom, 10, 10, {{50.0f, 0x00FF0000u, 0}, {50.0f, 0xFF0000FFu, 0}}),
         .value = "linear-gradient(to bottom, #ff000000 0%, #ff000000 50%, #0000ff 50%, #0000ff 100%)"},
        {.name = "linear light names its space",
         .data = In(Interpolation::Linear, Model(TopToBottom, 400, 400, kStarting)),
         .value = "linear-gradient(to bottom in srgb-linear, #ffffff 0%, #4ec0bb 100%)"},
        {.name = "oklab, left to right",
         .data = In(Interpolation::Oklab, Model(LeftToRight, 400, 400, kStarting)),
         .value = "linear-gradient(to right in oklab, #ffffff 0%, #4ec0bb 100%)"},
        {.name = "oklch, diagonal",
         .data = In(Interpolation::OkLCh, WithLine(Model(Diagonal, 200, 100, {{0.0f, 0xFFFF0000u, 0},
                                                                              {100.0f, 0xFF0000FFu, 0}}),
                                                   {-5, 7}, {30, 7})),
         .value = "repeating-linear-gradient(90deg in oklch, #ff0000 0%, #0000ff 100%, #0000ff 100%, #ff0000 200%)"},
        {.name = "oklab, radial",
         .data = In(Interpolation::Oklab, Model(Radial, 200, 100, kStarting)),
         .value = "radial-gradient(ellipse 70.7107% 70.7107% at 50% 50% in oklab, #ffffff 0%, #4ec0bb 100%)"},
        {.name = "premultiplied spaces draw alpha and colour changing together",
         .data = In(Interpolation::Oklab, Model(TopToBottom, 10, 10, {{0.0f, 0x00FF0000u, 0}, {100.0f, 0xFF0000FFu, 0}})),
         .value = "linear-gradient(to bottom in oklab, #ff000000 0%, #0000ff 100%)"},
    };
    // An ellipse of zero width draws only the last colour, and an unknown type draws black. A
    // centre at {-10, -10} is the box's middle (-50 + 40, -30 + 20) and passes, while {-9, -10},
    // one pixel off, is refused. In Standard a blend whose alpha and colour both change is
    // refused, but a hard edge blends nothing, and Oklab draws it.
    for (const CssCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CssWriter::Result css = CssWriter::Background(c.data);
        EXPECT_EQ(css.value, c.value);
        // Value and problem are both compared, so a refused row must also leave the value empty.
        EXPECT_EQ(css.problem, c.problem);
    }
}

namespace {

CVantelData Shaped(CVantelData d, GradientShape shape, Spread spread, float angle = 0.0f)
{
    d.m_shape = shape;
    d.m_spread = spread;
    d.m_angle = angle;
    return d;
}

// The OkLCh chroma and hue (degrees) of an sRGB colour, from the reference.
std::pair<double, double> ChromaHue(uint32_t argb)
{
    const reference::Vec3 lab = reference::OklabOf(argb);
    // Chroma is the length of (a, b), and hue is its angle from the a axis, moved into 0 to 360.
    double hue = std::atan2(lab[2], lab[1]) * 180.0 / 3.14159265358979323846;
    return {std::hypot(lab[1], lab[2]), hue < 0.0 ? hue + 360.0 : hue};
}

struct OklchStop {
    double lightness, chroma, hue, alpha, offset;
};

// The in-between stops written as oklch(L C h [/ a]) P%, in order.
std::vector<OklchStop> OklchStops(const std::string& css)
{
    std::vector<OklchStop> stops;
    // Each 'oklch(' is found in turn, searching on from one past the last match, so every
    // in-between stop is read once.
    for (size_t at = css.find("oklch("); at != std::string::npos; at = css.find("oklch(", at + 1)) {
        // Alpha starts at 1, since a stop written without '/ a' is opaque.
        OklchStop s{0, 0, 0, 1, 0};
        // The form with alpha is tried first. When it does not fill all five fields, the stop is
        // read again without alpha, which keeps that 1.
        if (std::sscanf(css.c_str() + at, "oklch(%lf %lf %lf / %lf) %lf%%", &s.lightness, &s.chroma, &s.hue, &s.alpha,
                        &s.offset) != 5)
            std::sscanf(css.c_str() + at, "oklch(%lf %lf %lf) %lf%%", &s.lightness, &s.chroma, &s.hue, &s.offset);
        stops.push_back(s);
    }
    return stops;
}

}  // namespace

// The conic as conic-gradient, the radial's repeats as repeating radials; the
// shapes CSS has no gradient for are refused before anything else.
TEST(CssWriter, ShapesAndSpreads)
{
    struct CssCase {
        const char* name;
        CVantelData data;
        std::string value = {};
        CssWriter::Problem problem = CssWriter::Problem::None;
    };
    // The placed box of the first test, written as 20% 20% at 45% 40%.
    const CVantelData box = WithEllipse(Model(Radial, 200, 100, kStarting), {-50, -30, 80, 40});
    // Conic angles are brought into 0 to 360, so -45 becomes from 315deg and 719.5 becomes from
    // 359.5deg. A conic centre is relative to the image centre, so {12.5, -7} on 200 by 100 sits
    // at 112.5, 43, written as 56.25% 43%. A centre that is not a point falls back to the box's
    // middle, 45% 40%.
    const CssCase cases[] = {
        {.name = "conic around the image's centre",
         .data = Shaped(Model(Radial, 200, 100, kStarting), GradientShape::Conic, Spread::Default),
         .value = "conic-gradient(from 0deg at 50% 50%, #ffffff 0%, #4ec0bb 100%)"},
        {.name = "conic at a placed centre, angle below 0, Pad drawn as Repeat",
         .data = Shaped(WithEllipse(Model(Radial, 200, 100, kStarting), {-50, -30, 80, 40}, {12.5f, -7}),
                        GradientShape::Conic, Spread::Pad, -45.0f),
         .value = "conic-gradient(from 315deg at 56.25% 43%, #ffffff 0%, #4ec0bb 100%)"},
        {.name = "conic past a turn, in Oklab",
         .data = In(Interpolation::Oklab, Shaped(box, GradientShape::Conic, Spread::Repeat, 719.5f)),
         .value = "conic-gradient(from 359.5deg at 45% 40% in oklab, #ffffff 0%, #4ec0bb 100%)"},
        {.name = "conic reflected: there over half a turn and back",
         .data = Shaped(Model(Radial, 200, 100, kStarting), GradientShape::Conic, Spread::Reflect, 90.0f),
         .value = "conic-gradient(from 90deg at 50% 50%, #ffffff 0%, #4ec0bb 50%, #4ec0bb 50%, #ffffff 100%)"},
        {.name = "conic whose centre is not a point sits in the box's middle",
         .data = Shaped(WithEllipse(Model(Radial, 200, 100, kStarting), {-50, -30, 80, 40}, {kNaN, 0}),
                        GradientShape::Conic, Spread::Default),
         .value = "conic-gradient(from 0deg at 45% 40%, #ffffff 0%, #4ec0bb 100%)"},
        {.name = "radial repeat",
         .data = Shaped(box, GradientShape::OfType, Spread::Repeat),
         .value = "repeating-radial-gradient(ellipse 20% 20% at 45% 40%, #ffffff 0%, #4ec0bb 100%)"},
        {.name = "radial reflect: there and back over twice the ellipse",
         .data = Shaped(box, GradientShape::OfType, Spread::Reflect),
         .value = "repeating-radial-gradient(ellipse 20% 20% at 45% 40%, #ffffff 0%, #4ec0bb 100%, #4ec0bb "
                  "100%, #ffffff 200%)"},
        {.name = "radial pad is the plain radial",
         .data = Shaped(box, GradientShape::OfType, Spread::Pad),
         .value = "radial-gradient(ellipse 20% 20% at 45% 40%, #ffffff 0%, #4ec0bb 100%)"},
        {.name = "repeating ellipse without an inside is the last colour",
         .data = Shaped(WithEllipse(Model(Radial, 200, 100, kStarting), {-50, -30, 0, 40}), GradientShape::OfType,
                        Spread::Reflect),
         .value = "#4ec0bb"},
        {.name = "repeating radial off its middle",
         .data = Shaped(WithEllipse(Model(Radial, 200, 100, kStarting), {-50, -30, 80, 40}, {0, 0}),
                        GradientShape::OfType, Spread::Repeat),
         .problem = CssWriter::Problem::CenterAway},
        {.name = "diamond", .data = Shaped(box, GradientShape::Diamond, Spread::Default),
         .problem = CssWriter::Problem::NoSuchShape},
        {.name = "square repeating", .data = Shaped(box, GradientShape::Square, Spread::Repeat),
         .problem = CssWriter::Problem::NoSuchShape},
        {.name = "spiral whose colours CSS would also mix differently",
         .data = Shaped(Model(Radial, 20, 10, {{0.0f, 0x00FF0000u, 0}, {100.0f, 0xFF0000FFu, 0}}), GradientShape::Spiral,
                        Spread::Default),
         .problem = CssWriter::Problem::NoSuchShape},
        {.name = "a linear type keeps its own shape",
         .data = Shaped(Model(TopToBottom, 400, 400, kStarting), GradientShape::Diamond, Spread::Repeat),
         .value = "linear-gradient(to bottom, #ffffff 0%, #4ec0bb 100%)"},
    };
    // Reflect runs the colours out and back, over half a turn for a conic and to 200% for a
    // radial. Diamond, Square and Spiral are refused as NoSuchShape even when their colours would
    // also be refused. A linear type ignores the shape.
    for (const CssCase& c : cases) {
        const CssWriter::Result r = CssWriter::Background(c.data);
        EXPECT_EQ(r.value, c.value) << c.name;
        EXPECT_EQ(r.kind, c.problem) << c.name;
        // A kind other than None must come with a message, and None with an empty one.
        EXPECT_EQ(r.problem.empty(), c.problem == CssWriter::Problem::None) << c.name;
    }
}

// Beside a stop of chroma below 0.002 (greys and near-greys, whose hue
// browsers do not keep) an OkLCh gradient gets a stop where the premultiplied
// chroma reaches 0.002 on the way to a more coloured neighbour, with the
// colour the renderer mixes there: up to it no hue a browser picks shows,
// from it on both ends carry the renderer's hues.
TEST(CssWriter, OklchStopsBesideGreysPinTheHue)
{
    constexpr uint32_t kOrange = 0xFFFF8000u, kSlate = 0xFF203040u, kBlue = 0xFF2060E0u, kNearWhite = 0xFFFFFFFEu;
    const auto [orangeChroma, orangeHue] = ChromaHue(kOrange);
    const auto [slateChroma, slateHue] = ChromaHue(kSlate);
    const auto [blueChroma, blueHue] = ChromaHue(kBlue);
    const auto [nearWhiteChroma, nearWhiteHue] = ChromaHue(kNearWhite);
    const double orangeL = reference::OklabOf(kOrange)[0];
    const double slateL = reference::OklabOf(kSlate)[0];
    const double blueL = reference::OklabOf(kBlue)[0];
    const double greyL = reference::OklabOf(0xFF808080u)[0];
    const double nearWhiteL = reference::OklabOf(kNearWhite)[0];
    // The near-white must have a hue of its own yet stay below the 0.002 threshold, so its stop
    // starts from a chroma above zero.
    ASSERT_GT(nearWhiteChroma, 1e-4) << "a colour to the renderer, with a hue of its own";
    ASSERT_LT(nearWhiteChroma, 0.002);
    // From a grey end of chroma 0, the premultiplied chroma grows as u times the colour's chroma,
    // so it reaches 0.002 at u = 0.002 / chroma. From the near-white it grows from its own chroma
    // to blue's, which gives uNear.
    const double uOrange = 0.002 / orangeChroma, uSlate = 0.002 / slateChroma;
    const double uNear = (0.002 - nearWhiteChroma) / (blueChroma - nearWhiteChroma);
    // The hue u of the way along the shorter arc.
    const auto arc = [](double from, double to, double u) {
        // turn adds or removes a whole turn when the raw difference exceeds half a turn, so from
        // 350 to 10 the -340 becomes +20. fmod after adding 360 keeps the result in 0 to 360.
        const double turn = to - from > 180.0 ? -360.0 : to - from < -180.0 ? 360.0 : 0.0;
        return std::fmod(from + (to + turn - from) * u + 360.0, 360.0);
    };
    struct Case {
        const char* name;
        std::vector<GradientPoint> points;
        std::vector<OklchStop> expected;  // lightness, chroma, hue, alpha, offset
    };
    // Each expected stop is the renderer's mix at that u. White to orange puts one stop 60·uOrange
    // from the white end with orange's hue. A grey between two colours gets one on each side, at
    // 50 - 50·uOrange and 50 + 50·uSlate. A transparent white takes orange's lightness, chroma and
    // hue with alpha uOrange, whose product with orangeChroma is 0.002.
    const Case cases[] = {
        {.name = "white, then orange, then slate",
         .points = {{0.0f, kWhite, 0}, {60.0f, kOrange, 0}, {100.0f, kSlate, 0}},
         .expected = {{1.0 + (orangeL - 1.0) * uOrange, 0.002, orangeHue, 1.0, 60.0 * uOrange}}},
        {.name = "grey between two colours: one stop on each side",
         .points = {{0.0f, kOrange, 0}, {50.0f, 0xFF808080u, 0}, {100.0f, kSlate, 0}},
         .expected = {{greyL + (orangeL - greyL) * uOrange, 0.002, orangeHue, 1.0, 50.0 - 50.0 * uOrange},
                      {greyL + (slateL - greyL) * uSlate, 0.002, slateHue, 1.0, 50.0 + 50.0 * uSlate}}},
        {.name = "a transparent grey: the colour's own lightness, a fraction of its alpha",
         .points = {{0.0f, 0x00FFFFFFu, 0}, {100.0f, kOrange, 0}},
         .expected = {{orangeL, orangeChroma, orangeHue, uOrange, 100.0 * uOrange}}},
        {.name = "a near-white keeps its own hue, turning towards the blue's",
         .points = {{0.0f, kBlue, 0}, {100.0f, kNearWhite, 0}},
         .expected = {{nearWhiteL + (blueL - nearWhiteL) * uNear, 0.002, arc(nearWhiteHue, blueHue, uNear), 1.0,
                       100.0 - 100.0 * uNear}}},
        {.name = "two greys and a hard edge need none",
         .points = {{0.0f, kWhite, 0}, {50.0f, 0xFF000000u, 0}, {50.0f, kOrange, 0}, {100.0f, kOrange, 0}},
         .expected = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string css = CssWriter::Background(In(Interpolation::OkLCh, Model(TopToBottom, 10, 10, c.points))).value;
        const std::vector<OklchStop> stops = OklchStops(css);
        // The count is asserted first, so the loop below never reads past the expected stops.
        ASSERT_EQ(stops.size(), c.expected.size()) << css;
        for (size_t i = 0; i < stops.size(); ++i) {
            EXPECT_NEAR(stops[i].lightness, c.expected[i].lightness, 2e-6) << css;
            EXPECT_NEAR(stops[i].chroma, c.expected[i].chroma, 2e-6) << css;
            EXPECT_NEAR(stops[i].hue, c.expected[i].hue, 1e-3) << css;
            EXPECT_NEAR(stops[i].alpha, c.expected[i].alpha, 1e-4) << css;
            EXPECT_NEAR(stops[i].offset, c.expected[i].offset, 1e-4) << css;
        }
    }
    // Other methods keep the stops as they are.
    EXPECT_EQ(CssWriter::Background(In(Interpolation::Oklab, Model(TopToBottom, 10, 10, cases[0].points))).value,
              "linear-gradient(to bottom in oklab, #ffffff 0%, #ff8000 60%, #203040 100%)");
}
