#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumora {

class CVantelData;

// A model's picture in the terms of vector formats, as the renderer draws it.
// Image space: origin at the image's top-left corner, x right, y down, one
// unit a pixel, so that pixel (i, j) covers i..i + 1 and j..j + 1.
class VectorExport {
public:
    struct Stop {
        float offset;  // 0..1
        uint32_t color;  // straight ARGB
    };
    struct Point {
        double x, y;
    };
    struct Ellipse {
        bool empty;  // no pixel lies inside: every pixel has the last colour
        Point middle;
        double rx, ry;
        Point center;  // where the first colour sits
    };

    // The stops in ascending order of offset, equal offsets in list order.
    static std::vector<Stop> Stops(const CVantelData& data);
    // The same for the stops as the renderer draws them: with the knots of
    // the interpolation method, which straight sRGB mixing draws within a
    // level of the method's colours.
    static std::vector<Stop> DrawnStops(const CVantelData& data);
    // The stops for CSS, which mixes in the project's method between stops:
    // Stops, with in-between stops for the shaped segments that keep the
    // browser within a level of the curve (for Standard, whose straight mix
    // CSS draws premultiplied, within a level either way).
    static std::vector<Stop> CssStops(const CVantelData& data);
    // True when two neighbouring stops of a straight segment differ in both
    // transparency and colour: CSS mixes those premultiplied.
    static bool StraightSegmentMixesAlphaAndColor(const CVantelData& data);
    // Start and end of the brush line of the linear types.
    static std::pair<Point, Point> LinearLine(const CVantelData& data);
    // The ellipse and centre of the Radial type: the ellipse inscribed in the
    // rectangle, a centre that is not a finite point in its middle.
    static Ellipse RadialEllipse(const CVantelData& data);

    // The centre of the conic and spiral, as the renderer draws them.
    static Point AngleCenter(const CVantelData& data);
    // The name of the model's shape past the four of its type ("conic",
    // "diamond", "square" or "spiral"), or nullptr for those four.
    static const char* ShapeName(const CVantelData& data);

    // v in fixed point with at most places decimals, trailing zeros dropped.
    static std::string Decimal(double v, int places);
    // The shortest text that reads back as v rounded to float (as v itself
    // beyond float's range): fixed point from 1e-6 to below 1e21, scientific
    // beyond, where fixed point would spell out a long run of zeros.
    static std::string Shortest(double v);
    // "#rrggbb" of an ARGB colour.
    static std::string HexRgb(uint32_t color);
    static int Alpha(uint32_t color) { return int(color >> 24); }
};

}  // namespace lumora
