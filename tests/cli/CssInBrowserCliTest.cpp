// CSS gradients read by lumora-render --from-css at an element's size,
// against headless Chromium drawing the same CSS in an element of that size.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/BrowserShot.h"
#include "cli/CliHarness.h"
#include "imageio/ImageReadBack.h"

using namespace cli;

namespace {

// One CSS string, read by lumora-render --from-css and put unchanged into a div's background, at
// each of its sizes.
struct CssCase {
    std::string name;
    std::string css;
    std::vector<std::pair<int, int>> sizes;  // element sizes, each drawn by both
    // The largest allowed channel difference; the hint cases raise it to kHintTolerance.
    int tolerance = 2;                       // in levels
};

// Lumora draws a colour hint as CSS defines its curve (the Curved segment);
// Chromium draws the curve through a few straight pieces of its own, up to
// this many levels away from it where the hint lies off the middle of its
// segment (16 levels at 30 %, 4 at 45 %, none at 50 %).
constexpr int kHintTolerance = 16;

// Sizes of unlike proportions, odd and even, so that corners, percentages
// and pixel lengths all move between them. Hard edges sit where no pixel
// centre can lie on them.
const std::vector<std::pair<int, int>> kSizes = {{120, 80}, {57, 133}, {210, 45}};

// 28 cases, all at kSizes; only the four with an off-centre hint use kHintTolerance, while "hint
// in the middle" keeps 2.
const std::vector<CssCase> kCases = {
    {.name = "linear to bottom, named colours", .css = "linear-gradient(tomato, rebeccapurple)", .sizes = kSizes},
    {.name = "linear 33deg, hex of every length",
     .css = "linear-gradient(33deg, #f80, #2a4c 30%, #0a8f3c, #ff00ff80)", .sizes = kSizes},
    {.name = "linear to a corner", .css = "linear-gradient(to top right, #e02040, #2040e0 60%, #f0d020)",
     .sizes = kSizes},
    {.name = "linear to left bottom corner",
     .css = "linear-gradient(to left bottom, rgb(250, 180, 0), rgb(20 60 200))", .sizes = kSizes},
    {.name = "linear, odd angle in grad, legacy rgba() and hsl()",
     .css = "linear-gradient(-17.5grad, rgba(255, 0, 64, 1), hsl(200, 80%, 40%) 45%, hsla(90 60% 50% / 1))",
     .sizes = kSizes},
    {.name = "linear in rad, srgb-linear, hwb()",
     .css = "linear-gradient(1.3rad in srgb-linear, hwb(20 10% 5%), hwb(250 0% 20%))", .sizes = kSizes},
    {.name = "linear in turns, oklch", .css = "linear-gradient(0.37turn in oklch, #e03030, #3050f0 70%, #20c060)",
     .sizes = kSizes},
    {.name = "linear in oklab, oklab() and oklch() colours",
     .css = "linear-gradient(to right in oklab, oklab(0.7 0.15 0.05), oklch(0.6 0.12 250))", .sizes = kSizes},
    {.name = "colour hints",
     .css = "linear-gradient(90deg, #ff0000, 20%, #0000ff, 85%, #ffff00)",
     .sizes = kSizes,
     .tolerance = kHintTolerance},
    {.name = "hint in oklab",
     .css = "linear-gradient(200deg in oklab, #ff8000, 60%, #0080ff)",
     .sizes = kSizes,
     .tolerance = kHintTolerance},
    {.name = "hint in the middle, drawn alike", .css = "linear-gradient(70deg, #ff0000, 25%, #0000ff 50%, #00ff00)",
     .sizes = kSizes},
    {.name = "colour and transparency change together",
     .css = "linear-gradient(to right, rgba(255, 0, 0, 0.2), #00ff80 40%, transparent 70%, #2040ff80)",
     .sizes = kSizes},
    {.name = "translucent hint",
     .css = "linear-gradient(160deg, #ff000033, 30%, #0040ff)",
     .sizes = kSizes,
     .tolerance = kHintTolerance},
    {.name = "stops outside 0..100 %", .css = "linear-gradient(110deg, red -40%, blue 45%, lime 160%)",
     .sizes = kSizes},
    {.name = "one segment cut at both edges", .css = "linear-gradient(200deg, #f00 -30%, #00f 130%)",
     .sizes = kSizes},
    {.name = "stops in pixels and two positions",
     .css = "linear-gradient(to bottom, #f06 10px, #fc0 10.5px 30%, #06f 30.5%)", .sizes = kSizes},
    {.name = "repeating linear", .css = "repeating-linear-gradient(52deg, #f80 0px, #08f 13px, #f80 26px)",
     .sizes = kSizes},
    {.name = "radial, default", .css = "radial-gradient(#ffe070, #d02060 60%, #202080)", .sizes = kSizes},
    {.name = "radial circle closest-side, placed",
     .css = "radial-gradient(circle closest-side at 25% 70%, #fff, #ff8000, #6000a0)", .sizes = kSizes},
    {.name = "radial ellipse of lengths, edge offsets, oklab",
     .css = "radial-gradient(ellipse 40px 30% at right 20px top 10px in oklab, #00e0a0, #ff2060)", .sizes = kSizes},
    {.name = "radial farthest-side, stops outside",
     .css = "radial-gradient(farthest-side at 60% 40%, #ff0 -20%, #f00 60%, #00f 150%)", .sizes = kSizes},
    {.name = "radial circle of a length",
     .css = "radial-gradient(circle 50px at 30px 40px, #40f, #0f4, #f40 140%)", .sizes = kSizes},
    {.name = "repeating radial", .css = "repeating-radial-gradient(circle at 40% 60%, #f00 10px, #00f 25px, #f00 40px)",
     .sizes = kSizes},
    {.name = "conic, lab() and lch() mix in oklab",
     .css = "conic-gradient(from 33deg at 30.3% 60.7%, lab(60 60 40), lch(50 30 260), lab(80 -40 60))",
     .sizes = kSizes},
    {.name = "conic with a hint, translucent, srgb-linear",
     .css = "conic-gradient(in srgb-linear at 45.3% 55.1%, rgb(255 0 0 / 40%), 20%, blue, color(srgb 0.2 0.8 0.4))",
     .sizes = kSizes,
     .tolerance = kHintTolerance},
    {.name = "conic translucent, srgb-linear",
     .css = "conic-gradient(in srgb-linear at 45.3% 55.1%, rgb(255 0 0 / 40%), blue, color(srgb 0.2 0.8 0.4))",
     .sizes = kSizes},
    {.name = "repeating conic", .css = "repeating-conic-gradient(from 10deg at 45.3% 55.1%, red, blue 60deg, red 120deg)",
     .sizes = kSizes},
    {.name = "color() spaces inside sRGB",
     .css = "linear-gradient(75deg, color(display-p3 0.8 0.3 0.3), color(srgb-linear 0.1 0.4 0.7), "
            "color(xyz 0.3 0.3 0.3))",
     .sizes = kSizes},
};

}  // namespace

// Each case in boxes of several sizes on one page; each box against
// lumora-render --size WxH --from-css CSS.
TEST(CssInBrowserCli, ChromiumDrawsTheCssAsLumoraRenderDoes)
{
    if (!HaveChromium())
        GTEST_SKIP() << "chromium is not installed (Debian package chromium); the browser comparison is skipped";
    ScratchDir dir;
    // Where a box sits, its size, its case and our PNG's name.
    struct Box {
        size_t index;
        int left, top, width, height;
        std::string png;
    };
    std::vector<Box> boxes;
    // Rows of 120 + 57 + 210 = 387 pixels, each 133 tall for its tallest box; 28 rows make a page
    // 3724 pixels high.
    BoxPage page;
    for (size_t i = 0; i < kCases.size(); ++i) {
        const CssCase& c = kCases[i];
        SCOPED_TRACE(c.name);
        for (const auto& [width, height] : c.sizes) {
            const std::string size = std::to_string(width) + "x" + std::to_string(height);
            const std::string png = std::to_string(i) + "-" + size + ".png";
            // No project file is involved: the CSS is read at the element's size and drawn into
            // i-WxH.png.
            const Outcome render = RunRender(dir, {"--size", size, "--from-css", c.css, png});
            ASSERT_EQ(render.status, 0) << render.err;
            // The CSS goes in unchanged, as there is no output line end to strip.
            const BoxPage::Place place = page.Add(width, height, c.css);
            boxes.push_back({i, place.left, place.top, width, height, png});
        }
        page.EndRow();
    }
    // Skips when Chromium cannot start, showing its log.
    if (!page.Shoot(dir))
        GTEST_SKIP() << "chromium cannot start here: " << ReadAll(dir.Path("chromium.log"));
    const DecodedPng shot = ReadPng(dir.Path("shot.png"));
    ASSERT_TRUE(shot.ok) << ReadAll(dir.Path("chromium.log"));
    // The width should be 387; the height is not checked.
    ASSERT_EQ(shot.width, page.Width());

    for (const Box& box : boxes) {
        SCOPED_TRACE(kCases[box.index].name + " at " + std::to_string(box.width) + "x" + std::to_string(box.height));
        const DecodedPng ours = ReadPng(dir.Path(box.png));
        ASSERT_TRUE(ours.ok);
        // A PNG of another width would throw every row's stride off.
        ASSERT_EQ(ours.width, box.width);
        const int tolerance = kCases[box.index].tolerance;
        int worst = 0;
        // The outer loop stops as soon as worst exceeds the tolerance, which a failing pixel
        // always causes, so each box reports at most one pixel.
        for (int y = 0; y < box.height && worst <= tolerance; ++y) {
            for (int x = 0; x < box.width; ++x) {
                const uint32_t mine = OverWhite(ours.pixels[size_t(y) * size_t(box.width) + size_t(x)]);
                const uint32_t theirs = shot.pixels[size_t(box.top + y) * size_t(shot.width) + size_t(box.left + x)];
                worst = std::max(worst, Difference(mine, theirs));
                if (Difference(mine, theirs) > tolerance) {
                    ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << mine << " vs " << theirs;
                    // break leaves only this row; the loop condition above then ends the rows.
                    break;
                }
            }
        }
        // Recorded after a failure too, when the value is the first difference past the tolerance
        // rather than the box's worst.
        RecordProperty(kCases[box.index].name + " " + std::to_string(box.width) + "x" + std::to_string(box.height),
                       worst);
    }
}
