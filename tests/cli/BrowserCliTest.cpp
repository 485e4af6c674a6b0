// The CSS and the SVG of projects in every interpolation method, with and
// without shaped segments, drawn by a real browser (headless Chromium),
// against lumora-render's own PNG.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/BrowserShot.h"
#include "cli/CliHarness.h"
#include "imageio/ImageReadBack.h"

using namespace cli;

namespace {

// The size of every case's project and of its box; case i takes screenshot rows from i × kHeight
// up to the next case.
constexpr int kWidth = 120;
constexpr int kHeight = 80;

// Only the line's start (-30, 10) and end (20, -25) are set; the ellipse and centre stay unset, as
// in kUnset.
const Geometry kLine = {-30, 10, 20, -25, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
// Saturated stops with a hard edge, and translucent ones. Greys are left out:
// Chromium gives an 8-bit grey the hue its conversion happens to produce
// instead of treating it as powerless.
const Points kStops = {{0.0f, 0xFFFF0000}, {30.0f, 0xFF00C040}, {30.0f, 0xFFFFFF00}, {100.0f, 0xFF2040FF}};
// ARGB like kStops, with alpha 0x40, 0xFF and 0xC0, so blending over the page's white is compared
// too.
const Points kAlphaStops = {{0.0f, 0x40FF2000}, {55.0f, 0xFF00FF80}, {100.0f, 0xC00000FF}};

// One project drawn three ways, as our PNG, our SVG and our CSS, all with the same interpolation
// method.
struct BrowserCase {
    std::string name;
    std::string method;
    // Project's type field; Cases uses 0 top to bottom, 1 left to right, 2 diagonal and 3 radial.
    int type;
    Points points;
    Geometry geometry;
    // Appended raw after Project's bytes; left empty, the file has no block.
    std::string block = "";  // the optional block after the points
};

// The optional block with the segments' midpoints and curves, in order.
std::string SegmentBlock(const std::vector<std::pair<float, uint8_t>>& segments)
{
    // The payload is a 4-byte count, then per segment a 4-byte float midpoint and one curve byte,
    // all in host byte order.
    std::string payload;
    const auto put = [&payload](const void* p) { payload.append(static_cast<const char*>(p), 4); };
    const uint32_t count = uint32_t(segments.size());
    put(&count);
    for (const auto& [midpoint, curve] : segments) {
        put(&midpoint);
        // The curve is a single byte, so each segment adds 5 bytes.
        payload += char(curve);
    }
    // The payload's length follows the 8-byte tag; for two segments that is 4 + 2 × 5 = 14, and
    // the whole block is 8 + 4 + 14 = 26 bytes.
    const uint32_t length = uint32_t(payload.size());
    std::string block = "LMX1SEGM";
    block.append(reinterpret_cast<const char*>(&length), 4);
    return block + payload;
}

// The six curves between vivid stops, then a hard edge next to a curve.
const Points kCurveStops = {{0.0f, 0xFFE0203C},  {14.0f, 0xFF1E64F0}, {28.0f, 0xFFF5D21E}, {42.0f, 0xFF14A050},
                            {56.0f, 0xFF8C28C8}, {70.0f, 0xFFFF8000}, {84.0f, 0xFF2040FF}, {84.0f, 0xFFFFFF00},
                            {100.0f, 0xFF00C0C0}};
// Eight entries for the nine stops' eight segments: curves 0 to 5 once each, then 0 on the
// zero-length segment at 84 and 3 on the last.
const std::string kCurveBlock =
    SegmentBlock({{0.3f, 0}, {0.7f, 1}, {0.5f, 2}, {0.2f, 3}, {0.8f, 4}, {0.4f, 5}, {0.5f, 0}, {0.05f, 3}});
// Two entries for the two segments between kAlphaStops' three stops.
const std::string kAlphaCurveBlock = SegmentBlock({{0.25f, 1}, {0.6f, 2}});

// 3 methods × 6 cases, plus 4 × 2 curve cases, plus one, make 27 rows. Only the diagonal cases get
// kLine; the rest leave geometry unset.
std::vector<BrowserCase> Cases()
{
    std::vector<BrowserCase> cases;
    for (const char* method : {"linear", "oklab", "oklch"}) {
        const std::pair<const char*, int> shapes[] = {
            {"top to bottom", 0}, {"left to right", 1}, {"diagonal", 2}, {"radial", 3}};
        for (const auto& [shape, type] : shapes)
            cases.push_back({std::string(method) + ", " + shape, method, type, kStops, type == 2 ? kLine : kUnset});
        cases.push_back({std::string(method) + ", translucent diagonal", method, 2, kAlphaStops, kLine});
        cases.push_back({std::string(method) + ", translucent radial", method, 3, kAlphaStops, kUnset});
    }
    // "standard" appears only with the curve block, and its CSS gets no check for an " in " clause
    // below.
    for (const char* method : {"standard", "linear", "oklab", "oklch"}) {
        cases.push_back({std::string(method) + ", curves left to right", method, 1, kCurveStops, kUnset, kCurveBlock});
        cases.push_back({std::string(method) + ", curves diagonal", method, 2, kCurveStops, kLine, kCurveBlock});
    }
    cases.push_back({"linear, translucent curves radial", "linear", 3, kAlphaStops, kUnset, kAlphaCurveBlock});
    return cases;
}

// Compares row i of the screenshot, from column left, with the PNG of case i
// (i.png): every pixel within 2 levels. The worst difference is recorded as
// the case's name and what.
void ExpectRowsLikeOurPngs(const ScratchDir& dir, const DecodedPng& shot, const std::vector<std::string>& names,
                           int left, const std::string& what = "")
{
    // Case i's PNG is kWidth × kHeight straight ARGB, while the screenshot is opaque.
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i] + what);
        const DecodedPng ours = ReadPng(dir.Path(std::to_string(i) + ".png"));
        ASSERT_TRUE(ours.ok);
        int worst = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Ours is blended over white as the page shows it: 0x80FF0000 gives red (255 × 128
                // + 255 × 127 + 127) / 255 = 255 and green (255 × 127 + 127) / 255 = 127, so
                // 0xFFFF7F7F.
                const uint32_t mine = OverWhite(ours.pixels[size_t(y) * kWidth + size_t(x)]);
                // Row i × kHeight + y and column left + x of the screenshot.
                const uint32_t theirs = shot.pixels[size_t(int(i) * kHeight + y) * size_t(shot.width) + size_t(left + x)];
                worst = std::max(worst, Difference(mine, theirs));
                // The first pixel past 2 levels returns from the whole function, so later cases of
                // this call are neither compared nor recorded.
                if (Difference(mine, theirs) > 2) {
                    ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << mine << " vs " << theirs;
                    return;
                }
            }
        }
        // The worst difference goes into the test report under the case's name plus what.
        testing::Test::RecordProperty(names[i] + what, worst);
    }
}

}  // namespace

// The conic in each spread and the repeating radials, their CSS drawn by
// Chromium against our PNG.
TEST(BrowserCli, ChromiumDrawsOurConicAndRepeatingCssLikeOurPng)
{
    // Without a chromium command on the PATH the test skips instead of failing.
    if (!HaveChromium())
        GTEST_SKIP() << "chromium is not installed (Debian package chromium); the browser comparison is skipped";
    // shape 1 is drawn as a conic and 0 as a radial, spread 0 to 3 as default, pad, repeat and
    // reflect in the case names; function is the prefix the CSS must start with.
    struct ShapeCase {
        std::string name;
        uint32_t shape, spread;
        float angle;
        Points points;
        Geometry geometry = kUnset;
        const char* function;
    };
    // Pixel centres that lie exactly on a seam between the first and last
    // colours go either way in float arithmetic: the centres are placed so
    // that no pixel centre lies on the seam of an angle that has one.
    const Geometry offCentre = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, 17.0f, -9.5f};
    // The centre (-20.25, 6.6) is off the pixel lattice.
    const Geometry offLattice = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -20.25f, 6.6f};
    // The ellipse rectangle starts at (-30, -12), 44 wide and 30 high, so its middle (-30 + 22,
    // -12 + 15) = (-8, 3) is also its centre.
    const Geometry smallEllipse = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -30.0f, -12.0f, 44.0f, 30.0f, -8.0f, 3.0f};
    const Points smooth = {{0.0f, 0xFFFF0000}, {40.0f, 0xFF00C040}, {100.0f, 0xFF2040FF}};
    // Seven cases; "conic reflect translucent" keeps kUnset geometry.
    const std::vector<ShapeCase> cases = {
        {.name = "conic default", .shape = 1, .spread = 0, .angle = 30.0f, .points = smooth, .geometry = offCentre,
         .function = "conic-gradient("},
        {.name = "conic pad", .shape = 1, .spread = 1, .angle = -45.0f, .points = kAlphaStops, .geometry = offLattice,
         .function = "conic-gradient("},
        {.name = "conic repeat", .shape = 1, .spread = 2, .angle = 359.9f, .points = smooth, .geometry = offCentre,
         .function = "conic-gradient("},
        {.name = "conic reflect", .shape = 1, .spread = 3, .angle = 90.0f, .points = smooth, .geometry = offCentre,
         .function = "conic-gradient("},
        {.name = "conic reflect translucent", .shape = 1, .spread = 3, .angle = 0.0f, .points = kAlphaStops,
         .function = "conic-gradient("},
        {.name = "radial repeat", .shape = 0, .spread = 2, .angle = 0.0f, .points = smooth,
         .geometry = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -30.0f, -12.0f, 44.0f, 30.0f, -8.0f, 3.0f},
         .function = "repeating-radial-gradient("},
        {.name = "radial reflect", .shape = 0, .spread = 3, .angle = 0.0f, .points = kAlphaStops, .geometry = smallEllipse,
         .function = "repeating-radial-gradient("},
    };
    ScratchDir dir;
    // Absolutely placed divs on white with no margin, so box i starts exactly at row i × kHeight.
    std::string page =
        "<!DOCTYPE html><html><head><style>html,body{margin:0;padding:0;background:#fff}"
        "div{position:absolute;display:block}</style></head><body>\n";
    std::vector<std::string> names;
    for (size_t i = 0; i < cases.size(); ++i) {
        const ShapeCase& c = cases[i];
        SCOPED_TRACE(c.name);
        names.push_back(c.name);
        const std::string n = std::to_string(i);
        // A type 3 project with a shape block after the points; the turn length stays unset at
        // -FLT_MAX.
        WriteAll(dir.Path(n + ".vantelproj"),
                 Project(kWidth, kHeight, 3, c.points, -2, c.geometry) + ShapeBlock(c.shape, c.angle, -FLT_MAX, c.spread));
        // Our PNG and our CSS both use oklab, so only the drawing differs.
        ASSERT_EQ(RunRender(dir, {"--interpolation", "oklab", n + ".vantelproj", n + ".png"}).status, 0);
        const Outcome css = RunRender(dir, {"--interpolation", "oklab", "--css", n + ".vantelproj"});
        ASSERT_EQ(css.status, 0) << css.err;
        // rfind from position 0 can only match at the start, so this checks the prefix.
        ASSERT_EQ(css.out.rfind(c.function, 0), 0u) << css.out;
        // substr drops the last character of lumora-render's output before the value goes inside
        // the style attribute.
        page += "<div style=\"left:0;top:" + std::to_string(i * kHeight) + "px;width:" + std::to_string(kWidth) +
                "px;height:" + std::to_string(kHeight) + "px;background:" + css.out.substr(0, css.out.size() - 1) +
                "\"></div>\n";
    }
    page += "</body></html>\n";
    WriteAll(dir.Path("page.html"), page);
    // 7 cases × 80 = 560 pixels tall and one kWidth wide.
    const int pageHeight = int(cases.size()) * kHeight;
    // A chromium that is installed but cannot start also skips, showing its log.
    if (!Screenshot(dir, "page.html", kWidth, pageHeight))
        GTEST_SKIP() << "chromium cannot start here: " << ReadAll(dir.Path("chromium.log"));
    const DecodedPng shot = ReadPng(dir.Path("shot.png"));
    ASSERT_TRUE(shot.ok) << ReadAll(dir.Path("chromium.log"));
    // Only the height is checked here.
    ASSERT_EQ(shot.height, pageHeight);
    // All the boxes sit in column 0.
    ExpectRowsLikeOurPngs(dir, shot, names, 0);
}

// One page holds every case: its CSS in a box on the left, its SVG as an
// image on the right, one row a case.
TEST(BrowserCli, ChromiumDrawsOurCssAndSvgLikeOurPng)
{
    if (!HaveChromium())
        GTEST_SKIP() << "chromium is not installed (Debian package chromium); the browser comparison is skipped";
    ScratchDir dir;
    // The 27 cases listed by Cases.
    const std::vector<BrowserCase> cases = Cases();
    std::string page =
        "<!DOCTYPE html><html><head><style>html,body{margin:0;padding:0;background:#fff}"
        "div,img{position:absolute;display:block}</style></head><body>\n";
    for (size_t i = 0; i < cases.size(); ++i) {
        const BrowserCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string n = std::to_string(i);
        // c.block is appended raw; the first 18 cases leave it empty.
        WriteAll(dir.Path(n + ".vantelproj"), Project(kWidth, kHeight, c.type, c.points, -2, c.geometry) + c.block);
        // Three outputs per case with one method: the PNG, the SVG and the CSS on stdout.
        ASSERT_EQ(RunRender(dir, {"--interpolation", c.method, n + ".vantelproj", n + ".png"}).status, 0);
        ASSERT_EQ(RunRender(dir, {"--interpolation", c.method, "--svg", n + ".svg", n + ".vantelproj"}).status, 0);
        const Outcome css = RunRender(dir, {"--interpolation", c.method, "--css", n + ".vantelproj"});
        ASSERT_EQ(css.status, 0) << css.err;
        // The CSS must name its space, " in srgb-linear" for linear and " in oklab" or " in oklch"
        // for those; standard is skipped.
        if (c.method != "standard") {
            ASSERT_NE(css.out.find(" in " + std::string(c.method == "linear" ? "srgb-linear" : c.method)),
                      std::string::npos)
                << css.out;
        }
        // The row's top, i × kHeight, is shared by the div and the img.
        const std::string top = std::to_string(i * kHeight) + "px";
        const std::string size = "width:" + std::to_string(kWidth) + "px;height:" + std::to_string(kHeight) + "px";
        page += "<div style=\"left:0;top:" + top + ";" + size + ";background:" + css.out.substr(0, css.out.size() - 1) +
                "\"></div>\n";
        // The SVG goes in as an image in the right column, starting at kWidth.
        page += "<img src=\"" + n + ".svg\" style=\"left:" + std::to_string(kWidth) + "px;top:" + top + ";" + size +
                "\">\n";
    }
    page += "</body></html>\n";
    WriteAll(dir.Path("page.html"), page);
    const int pageHeight = int(cases.size()) * kHeight;
    // 240 wide and 27 × 80 = 2160 tall.
    if (!Screenshot(dir, "page.html", 2 * kWidth, pageHeight))
        GTEST_SKIP() << "chromium cannot start here: " << ReadAll(dir.Path("chromium.log"));
    const DecodedPng shot = ReadPng(dir.Path("shot.png"));
    ASSERT_TRUE(shot.ok) << ReadAll(dir.Path("chromium.log"));
    ASSERT_EQ(shot.width, 2 * kWidth);
    ASSERT_EQ(shot.height, pageHeight);

    std::vector<std::string> names;
    for (const BrowserCase& c : cases)
        names.push_back(c.name);
    // The CSS column is compared first; a failure there ends that call, but the SVG call still
    // runs.
    ExpectRowsLikeOurPngs(dir, shot, names, 0, " css");
    ExpectRowsLikeOurPngs(dir, shot, names, kWidth, " svg");
}

namespace {

// One CSS value from a project of kWidth × kHeight, drawn in several boxes.
struct ScaledCase {
    std::string name;
    std::string method;
    int type;
    Points points;
    Geometry geometry;
    std::vector<std::pair<int, int>> sizes;  // boxes the one CSS value is drawn in
};

std::vector<ScaledCase> ScaledCases()
{
    // A placed ellipse whose centre is its middle, and a grey between colours.
    const Geometry ellipse = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -50, -30, 80, 40, -10, -10};
    // A white first stop, a grey with no chroma in OkLCh.
    const Points greys = {{0.0f, 0xFFFFFFFF}, {60.0f, 0xFFFF8000}, {100.0f, 0xFF203040}};
    const Points greyMiddle = {{0.0f, 0xFF2040FF}, {45.0f, 0xFF808080}, {100.0f, 0xFFFFC000}};
    // Fully transparent white before an opaque green.
    const Points translucentGrey = {{0.0f, 0x00FFFFFF}, {100.0f, 0xFF00A060}};
    // The last stop is one level short of white.
    const Points nearWhite = {{0.0f, 0xFF2060E0}, {100.0f, 0xFFFFFFFE}};
    // No hard edge: at another size a pixel's centre may fall on either side of one.
    const Points smooth = {{0.0f, 0xFFFF0000}, {40.0f, 0xFF00C040}, {100.0f, 0xFF2040FF}};
    // Each list starts with 120 × 80, the project's own size; later sizes stretch it, such as 60 ×
    // 200 for the vertical white-to-orange case.
    return {
        {"radial, default ellipse", "oklab", 3, smooth, kUnset, {{120, 80}, {240, 100}}},
        {"radial, placed ellipse", "linear", 3, smooth, ellipse, {{120, 80}, {90, 140}}},
        {"diagonal at twice the size", "oklab", 2, smooth, kLine, {{120, 80}, {240, 160}}},
        {"oklch, white then orange", "oklch", 0, greys, kUnset, {{120, 80}, {60, 200}}},
        {"oklch, grey between colours", "oklch", 1, greyMiddle, kUnset, {{120, 80}, {240, 40}}},
        {"oklch, grey radial", "oklch", 3, greyMiddle, kUnset, {{120, 80}}},
        {"oklch, transparent white", "oklch", 0, translucentGrey, kUnset, {{120, 80}}},
        {"oklch, blue to a near-white", "oklch", 0, nearWhite, kUnset, {{120, 80}}},
    };
}

}  // namespace

// One CSS value per project, drawn in boxes of the project's size and of
// other sizes, against lumora-render's PNG at each size (--size stretches):
// percentages make the CSS follow its box. The OkLCh cases hold grey stops,
// whose hue a browser must not make up.
TEST(BrowserCli, OurCssFollowsItsBoxAndKeepsOklchGreysGrey)
{
    if (!HaveChromium())
        GTEST_SKIP() << "chromium is not installed (Debian package chromium); the browser comparison is skipped";
    ScratchDir dir;
    const std::vector<ScaledCase> cases = ScaledCases();
    // Where a box sits on the page, and which case and size it shows.
    struct Box {
        size_t index;
        int left, top, width, height;
    };
    std::vector<Box> boxes;
    BoxPage page;
    for (size_t i = 0; i < cases.size(); ++i) {
        const ScaledCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string n = std::to_string(i);
        // The project is always 120 × 80; the other sizes come from --size.
        WriteAll(dir.Path(n + ".vantelproj"), Project(kWidth, kHeight, c.type, c.points, -2, c.geometry));
        // One CSS value per case, drawn in every box of that case.
        const Outcome css = RunRender(dir, {"--interpolation", c.method, "--css", n + ".vantelproj"});
        ASSERT_EQ(css.status, 0) << css.err;
        for (const auto& [width, height] : c.sizes) {
            const std::string size = std::to_string(width) + "x" + std::to_string(height);
            // Our PNG at each size, named like 0-240x100.png so the comparison below finds it.
            ASSERT_EQ(RunRender(dir, {"--interpolation", c.method, "--size", size, n + ".vantelproj",
                                      n + "-" + size + ".png"})
                          .status,
                      0);
            // BoxPage returns the place taken before it advances along the row.
            const BoxPage::Place place = page.Add(width, height, css.out.substr(0, css.out.size() - 1));
            boxes.push_back({i, place.left, place.top, width, height});
        }
        // Each case gets its own row, as tall as its tallest box.
        page.EndRow();
    }
    if (!page.Shoot(dir))
        GTEST_SKIP() << "chromium cannot start here: " << ReadAll(dir.Path("chromium.log"));
    const DecodedPng shot = ReadPng(dir.Path("shot.png"));
    ASSERT_TRUE(shot.ok) << ReadAll(dir.Path("chromium.log"));
    // The page is as wide as the widest row; the height is not checked.
    ASSERT_EQ(shot.width, page.Width());

    for (const Box& box : boxes) {
        const std::string size = std::to_string(box.width) + "x" + std::to_string(box.height);
        SCOPED_TRACE(cases[box.index].name + " at " + size);
        const DecodedPng ours = ReadPng(dir.Path(std::to_string(box.index) + "-" + size + ".png"));
        ASSERT_TRUE(ours.ok);
        int worst = 0;
        for (int y = 0; y < box.height; ++y) {
            for (int x = 0; x < box.width; ++x) {
                // Our PNG's stride is the box width, the screenshot's its own width.
                const uint32_t mine = OverWhite(ours.pixels[size_t(y) * size_t(box.width) + size_t(x)]);
                const uint32_t theirs = shot.pixels[size_t(box.top + y) * size_t(shot.width) + size_t(box.left + x)];
                worst = std::max(worst, Difference(mine, theirs));
                if (Difference(mine, theirs) > 2)
                    ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << mine << " vs " << theirs;
                // HasFailure covers the whole test so far, so the first bad pixel ends the test
                // before its worst value is recorded.
                if (HasFailure())
                    return;
            }
        }
        // The worst difference is recorded per case and size.
        RecordProperty(cases[box.index].name + " " + size, worst);
    }
}
