// SVG gradients drawn by a real SVG renderer (rsvg-convert from librsvg)
// against the renderer's picture of the project they read into.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imageio/ImageReadBack.h"
#include "interchange/InterchangeTestSupport.h"
#include "interchange/SvgColor.h"
#include "interchange/SvgGradientReader.h"
#include "render/Bitmap.h"

using namespace lumora;

namespace {

// An ellipse in image space whose edge renderers may antialias.
struct Edge {
    // Centre and radii in image pixels.
    double cx, cy, rx, ry;
};

// Divides the pixel centre's offset (x + 0.5, y + 0.5) by the radii, so the outline lies at
// distance 1. The gap from 1 times the smaller radius stands in for the distance in pixels, which
// makes the skipped band wider along the longer axis. For example, with {60, 40, 20, 15}, pixel
// (79, 40) gives about 0.976, and 0.024 x 15 = 0.37 is under 1.5, so that pixel is skipped.
bool NearEdge(const std::vector<Edge>& edges, int x, int y)
{
    for (const Edge& e : edges) {
        const double dx = (x + 0.5 - e.cx) / e.rx;
        const double dy = (y + 0.5 - e.cy) / e.ry;
        if (std::fabs(std::sqrt(dx * dx + dy * dy) - 1.0) * std::min(e.rx, e.ry) < 1.5)
            return true;
    }
    return false;
}

// Writes the document into the scratch folder and runs rsvg-convert through the shell, with both
// paths in single quotes. On a nonzero exit a default-constructed DecodedPng comes back, and the
// test then asserts on its ok.
DecodedPng Rsvg(const ScratchDir& dir, const std::string& svg)
{
    WriteAll(dir.Path("in.svg"), svg);
    const std::string command = "rsvg-convert -o '" + dir.Path("rsvg.png") + "' '" + dir.Path("in.svg") + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    return ReadPng(dir.Path("rsvg.png"));
}

// The rect filled: the image for bounding box units (the image is its box),
// far beyond it for user space.
const char* const kImageRect = "width=\"120\" height=\"80\"";
const char* const kHugeRect = "x=\"-10000\" y=\"-10000\" width=\"20000\" height=\"20000\"";

// Each case draws a single rect filled with url(#g), so its defs must define a gradient with the
// id g, the id the test reads.
std::string Document(const std::string& root, const std::string& defs, const char* rect)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " + root +
           ">\n<defs>" + defs + "</defs>\n<rect " + rect + " fill=\"url(#g)\"/>\n</svg>\n";
}

// Mixes hex, a stop opacity, hsl inside a style, a percentage offset and rgb, so the reader meets
// each colour form that rsvg also draws.
const char* const kStops = "<stop offset=\"0\" stop-color=\"#ff0000\"/>"
                           "<stop offset=\"0.3\" stop-color=\"#00c040\" stop-opacity=\"0.6\"/>"
                           "<stop offset=\"0.55\" style=\"stop-color:hsl(60,100%,50%)\"/>"
                           "<stop offset=\"100%\" stop-color=\"rgb(32,64,255)\"/>";
// Ending on the colour it starts with: where a repeat starts over,
// renderers may put a pixel centre on either side.
const char* const kCyclicStops = "<stop offset=\"0\" stop-color=\"#ff0000\"/>"
                                 "<stop offset=\"0.4\" stop-color=\"#00c040\"/>"
                                 "<stop offset=\"0.7\" stop-color=\"#2040ff\" stop-opacity=\"0.5\"/>"
                                 "<stop offset=\"1\" stop-color=\"#ff0000\"/>";

}  // namespace

TEST(SvgRsvg, RsvgDrawsTheSamePictureAsTheProject)
{
    // The test fails rather than skips when rsvg-convert cannot be found.
    ASSERT_EQ(std::system("command -v rsvg-convert >/dev/null"), 0) << "rsvg-convert (librsvg2-bin) is needed";
    const std::string stops = kStops;
    const std::string cyclic = kCyclicStops;
    struct Case {
        const char* name;
        std::string root;
        std::string defs;
        const char* rect = kImageRect;
        std::vector<Edge> edges = {};
    };
    const std::string size = "width=\"120\" height=\"80\"";
    // The edges follow from the geometry. For the bounding box ellipse: cx 0.45 x 120 = 54, cy
    // 0.55 x 80 = 44, and r 0.4 gives 48 across and 32 down. For the user space repeat, r 10
    // scaled by 2 and 1.5 around (60, 40) gives 20 by 15. For the chain, r 0.2 around the default
    // centre 0.5 gives 24 by 16 at (60, 40). With meet, the 20 x 20 viewBox scales by 4 into 120 x
    // 80 and is centred, adding 20 to x.
    const Case cases[] = {
        {.name = "bounding box, left to right", .root = size, .defs = "<linearGradient id=\"g\">" + stops + "</linearGradient>"},
        {.name = "pointing up", .root = size,
         .defs = "<linearGradient id=\"g\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">" + stops + "</linearGradient>"},
        {.name = "user space, short diagonal, padded", .root = size,
         .defs = "<linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"30\" y1=\"50\" x2=\"70\" y2=\"20\">" +
                 stops + "</linearGradient>",
         .rect = kHugeRect},
        {.name = "repeat, turned", .root = size,
         .defs = "<linearGradient id=\"g\" x2=\"0.3\" spreadMethod=\"repeat\" gradientTransform=\"rotate(20 0.5 0.5)\">" +
                 cyclic + "</linearGradient>"},
        {.name = "reflect, skewed", .root = size,
         .defs = "<linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"20\" x2=\"45\" spreadMethod=\"reflect\" "
                 "gradientTransform=\"skewX(30)\">" + stops + "</linearGradient>",
         .rect = kHugeRect},
        {.name = "viewBox, meet", .root = "width=\"120\" height=\"80\" viewBox=\"-10 -10 20 20\"",
         .defs = "<linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"-10\" y1=\"-10\" x2=\"10\" y2=\"5\">" +
                 stops + "</linearGradient>",
         .rect = kHugeRect},
        {.name = "radial, bounding box ellipse", .root = size,
         .defs = "<radialGradient id=\"g\" cx=\"0.45\" cy=\"0.55\" r=\"0.4\" fx=\"0.3\" fy=\"0.4\">" + stops +
                 "</radialGradient>",
         .edges = {{54, 44, 48, 32}}},
        {.name = "radial, user space, repeat", .root = size,
         .defs = "<radialGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" cx=\"0\" cy=\"0\" r=\"10\" fx=\"3\" "
                 "fy=\"-2\" spreadMethod=\"repeat\" gradientTransform=\"translate(60 40) scale(2 1.5)\">" + cyclic +
                 "</radialGradient>",
         .rect = kHugeRect,
         .edges = {{60, 40, 20, 15}}},
        {.name = "radial, reflect through a chain", .root = size,
         .defs = "<linearGradient id=\"base\">" + stops + "</linearGradient>"
                 "<radialGradient id=\"g\" xlink:href=\"#base\" r=\"0.2\" spreadMethod=\"reflect\"/>",
         .edges = {{60, 40, 24, 16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string svg = Document(c.root, c.defs, c.rect);
        // Every root gives both sides, so the 1 x 1 fallback is unused and the size comes from the
        // document.
        const ImportedGradient g = SvgGradientReader::Read(svg, "g", 1, 1);
        const std::shared_ptr<Bitmap> ours = g.data.Render();
        ASSERT_TRUE(ours);
        ScratchDir dir;
        const DecodedPng theirs = Rsvg(dir, svg);
        ASSERT_TRUE(theirs.ok);
        // The sizes must match before pixels can be compared index by index.
        ASSERT_EQ(theirs.width, ours->Width());
        ASSERT_EQ(theirs.height, ours->Height());
        // worst is the largest premultiplied difference over all pixels off the listed edges, and
        // it must stay at most 2. rsvg's pixels form one row-major array, theirs.width per row.
        int worst = 0;
        for (int y = 0; y < theirs.height; ++y)
            for (int x = 0; x < theirs.width; ++x)
                if (!NearEdge(c.edges, x, y))
                    worst = std::max(worst, PremultipliedDifference(ours->Row(y)[x], theirs.pixels[size_t(y) * theirs.width + x]));
        EXPECT_LE(worst, 2);
    }
}

TEST(SvgRsvg, ColourKeywordsAreRsvgs)
{
    ASSERT_EQ(std::system("command -v rsvg-convert >/dev/null"), 0) << "rsvg-convert (librsvg2-bin) is needed";
    const std::vector<std::string> names = {
        "aliceblue", "antiquewhite", "aqua", "aquamarine", "azure", "beige", "bisque", "black", "blanchedalmond",
        "blue", "blueviolet", "brown", "burlywood", "cadetblue", "chartreuse", "chocolate", "coral",
        "cornflowerblue", "cornsilk", "crimson", "cyan", "darkblue", "darkcyan", "darkgoldenrod", "darkgray",
        "darkgreen", "darkgrey", "darkkhaki", "darkmagenta", "darkolivegreen", "darkorange", "darkorchid",
        "darkred", "darksalmon", "darkseagreen", "darkslateblue", "darkslategray", "darkslategrey",
        "darkturquoise", "darkviolet", "deeppink", "deepskyblue", "dimgray", "dimgrey", "dodgerblue", "firebrick",
        "floralwhite", "forestgreen", "fuchsia", "gainsboro", "ghostwhite", "gold", "goldenrod", "gray", "green",
        "greenyellow", "grey", "honeydew", "hotpink", "indianred", "indigo", "ivory", "khaki", "lavender",
        "lavenderblush", "lawngreen", "lemonchiffon", "lightblue", "lightcoral", "lightcyan",
        "lightgoldenrodyellow", "lightgray", "lightgreen", "lightgrey", "lightpink", "lightsalmon",
        "lightseagreen", "lightskyblue", "lightslategray", "lightslategrey", "lightsteelblue", "lightyellow",
        "lime", "limegreen", "linen", "magenta", "maroon", "mediumaquamarine", "mediumblue", "mediumorchid",
        "mediumpurple", "mediumseagreen", "mediumslateblue", "mediumspringgreen", "mediumturquoise",
        "mediumvioletred", "midnightblue", "mintcream", "mistyrose", "moccasin", "navajowhite", "navy", "oldlace",
        "olive", "olivedrab", "orange", "orangered", "orchid", "palegoldenrod", "palegreen", "paleturquoise",
        "palevioletred", "papayawhip", "peachpuff", "peru", "pink", "plum", "powderblue", "purple",
        "rebeccapurple", "red", "rosybrown", "royalblue", "saddlebrown", "salmon", "sandybrown", "seagreen",
        "seashell", "sienna", "silver", "skyblue", "slateblue", "slategray", "slategrey", "snow", "springgreen",
        "steelblue", "tan", "teal", "thistle", "tomato", "turquoise", "violet", "wheat", "white", "whitesmoke",
        "yellow", "yellowgreen"};
    // Puts one 1 x 1 rect per keyword in a row one pixel high, so pixel i of rsvg's output is
    // keyword i.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(names.size()) +
                      "\" height=\"1\">";
    for (size_t i = 0; i < names.size(); ++i)
        svg += "<rect x=\"" + std::to_string(i) + "\" width=\"1\" height=\"1\" fill=\"" + names[i] + "\"/>";
    svg += "</svg>";
    ScratchDir dir;
    const DecodedPng theirs = Rsvg(dir, svg);
    ASSERT_TRUE(theirs.ok);
    ASSERT_EQ(size_t(theirs.width), names.size());
    // SvgColor::Parse must give the same packed value as rsvg's decoded pixel, and the keyword is
    // printed on failure.
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(SvgColor::Parse(names[i]), theirs.pixels[i]) << names[i];
}
