// SVG gradients read into projects: inheritance, stops, the image and user
// space, what a project can and cannot hold, and bad documents.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imageio/SvgWriter.h"
#include "interchange/ImportError.h"
#include "interchange/InterchangeTestSupport.h"
#include "interchange/SvgGradientReader.h"

using namespace lumora;

namespace {

std::string Svg(const std::string& body, const std::string& root = "width=\"200\" height=\"100\"")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " + root + ">\n" +
           body + "\n</svg>\n";
}

// Two opaque stops, red at 0 and blue at 1, used wherever only the geometry is under test.
const char* const kTwoStops = "<stop offset=\"0\" stop-color=\"#ff0000\"/><stop offset=\"1\" stop-color=\"#0000ff\"/>";

// An empty id reads the first listed gradient. The two 300s are the image size used when the root
// gives none, as TheImageIsTheViewport checks.
ImportedGradient Read(const std::string& xml, const std::string& id = "")
{
    return SvgGradientReader::Read(xml, id, 300, 300);
}

// Returns the located message of the thrown ImportError, or "read" when the document reads without
// one; no expected message equals that word.
std::string ErrorOf(const std::string& xml, const std::string& id = "")
{
    try {
        Read(xml, id);
    } catch (const ImportError& e) {
        return e.Located();
    }
    return "read";
}

// Keeps only the position and colour of each point and drops the third field, so whole gradients
// compare in one EXPECT_EQ.
std::vector<std::pair<float, uint32_t>> PointsOf(const CVantelData& data)
{
    std::vector<std::pair<float, uint32_t>> points;
    for (const GradientPoint& p : data.m_points)
        points.emplace_back(p.position, p.color);
    return points;
}

}  // namespace

TEST(SvgGradientReader, ListsTheGradientsThatCanBeDrawn)
{
    // Only "a" and "b" are expected in the list. "empty" has no stops of its own or through an
    // href, and the unnamed gradient is not the first one. "b" sits inside a g and gets its stops
    // only through its href.
    const std::string xml = Svg(std::string("<defs>") +                                    //
                                "<linearGradient id=\"a\">" + kTwoStops + "</linearGradient>" +  //
                                "<radialGradient id=\"empty\"/>" +                          //
                                "<g><radialGradient id=\"b\" xlink:href=\"#a\"/></g>" +      //
                                "<linearGradient>" + kTwoStops + "</linearGradient>" +       //
                                "<radialGradient id=\"a\">" + kTwoStops + "</radialGradient>" +  //
                                "</defs>");
    // The second "a" is not listed: its id reads the first.
    const std::vector<SvgGradientReader::Entry> entries = SvgGradientReader::List(xml);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, "a");
    EXPECT_FALSE(entries[0].radial);
    EXPECT_EQ(entries[1].id, "b");
    EXPECT_TRUE(entries[1].radial);
    EXPECT_EQ(Read(xml).name, "a") << "the first";
    // "b" keeps its own radial type although its stops come from the linear "a".
    EXPECT_EQ(Read(xml, "b").data.m_type, Radial);
    // A first gradient without an id is listed with an empty id.
    const std::vector<SvgGradientReader::Entry> unnamed =
        SvgGradientReader::List(Svg(std::string("<linearGradient>") + kTwoStops + "</linearGradient>"));
    ASSERT_EQ(unnamed.size(), 1u);
    EXPECT_EQ(unnamed[0].id, "");
}

TEST(SvgGradientReader, HrefChainsLendAttributesAndStops)
{
    const std::string xml = Svg(std::string("<linearGradient id=\"base\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" "
                                            "x2=\"200\" spreadMethod=\"repeat\">") +
                                "<stop offset=\"0.2\" stop-color=\"#102030\"/><stop offset=\"0.8\" "
                                "stop-color=\"#405060\"/></linearGradient>" +
                                "<linearGradient id=\"mid\" href=\"#base\" x2=\"100\"/>" +
                                "<linearGradient id=\"top\" xlink:href=\"#mid\"><stop offset=\"0\" "
                                "stop-color=\"#fff\"/><stop offset=\"1\" stop-color=\"#000\"/></linearGradient>");
    // mid: x2 of its own, the rest and the stops of base; repeats twice.
    const ImportedGradient mid = Read(xml, "mid");
    // Both y values default to 0, so the vector runs straight right and the type is LeftToRight.
    EXPECT_EQ(mid.data.m_type, LeftToRight);
    // The root has no viewBox, so user units are image pixels. mid's vector runs from x 0 to 100
    // on a 200 wide image and repeats, so one period covers 0 to 50 percent and the next 50 to
    // 100. Stop 0.2 lands at 20 px, which is 10 percent, and stop 0.8 lands at 80 px, which is 40
    // percent. Padding before and after them gives the flat pieces 0 to 10 and 40 to 50 in each
    // period.
    const std::vector<std::pair<float, uint32_t>> expected = {
        {0.0f, 0xFF102030u},  {10.0f, 0xFF102030u}, {40.0f, 0xFF405060u}, {50.0f, 0xFF405060u},
        {50.0f, 0xFF102030u}, {60.0f, 0xFF102030u}, {90.0f, 0xFF405060u}, {100.0f, 0xFF405060u}};
    EXPECT_EQ(PointsOf(mid.data), expected);
    // top: its own stops over mid's geometry.
    const ImportedGradient top = Read(xml, "top");
    // top's own stops replace base's but keep mid's repeat. So black (#000, the last stop) ends
    // the first period at 50 percent.
    EXPECT_EQ(top.data.m_points[1].color, 0xFF000000u);
    EXPECT_FLOAT_EQ(top.data.m_points[1].position, 50.0f);
}

TEST(SvgGradientReader, StopsTakeOffsetsColoursAndOpacities)
{
    // Alpha is the colour's alpha times stop-opacity, scaled to 255: 0.5 gives 127.5, stored as
    // 0x80, and 0.5 x 0.5 gives 63.75, stored as 0x40. The gradient's own stop-color reaches a
    // stop only through inherit, so the last stop, with no colour, is black and not #123456.
    // Offsets map onto 0 to 100 because the default vector spans the whole image width.
    const std::string xml = Svg(
        "<linearGradient id=\"g\" color=\"#00ff00\" stop-color=\"#123456\">"
        "<stop offset=\"-0.5\" stop-color=\"red\" stop-opacity=\"0.5\"/>"
        "<stop offset=\"40%\" style=\"stop-color: rgba(0,0,255,0.5); stop-opacity:50%\" stop-color=\"red\"/>"
        "<stop offset=\"0.3\" stop-color=\"currentColor\"/>"
        "<stop offset=\"0.9\" style=\"stop-color:inherit\"/>"
        "<stop offset=\"2\"/>"
        "</linearGradient>");
    const std::vector<std::pair<float, uint32_t>> expected = {
        {0.0f, 0x80FF0000u},   // clamped up to 0, opacity 0.5
        {40.0f, 0x400000FFu},  // style before the attribute; alpha 0.5 x 0.5
        {40.0f, 0xFF00FF00u},  // raised to the offset before; the parent's color
        {90.0f, 0xFF123456u},  // the parent's stop-color
        {100.0f, 0xFF000000u}  // clamped down to 1; black when not given
    };
    EXPECT_EQ(PointsOf(Read(xml).data), expected);
}

TEST(SvgGradientReader, OneColourWhereSvgDrawsOne)
{
    // Each should draw one flat colour. The first is a linear vector of zero length (x1 equals x2,
    // both y default to 0), the second a radial with r 0, and the third has a single stop. The
    // result is still two points, both the last stop's opaque #0f0.
    const char* const documents[] = {
        "<linearGradient x1=\"0.3\" x2=\"0.3\">" /**/ "<stop stop-color=\"red\"/><stop offset=\"1\" "
        "stop-color=\"#0f0\"/></linearGradient>",
        "<radialGradient r=\"0\"><stop stop-color=\"red\"/><stop offset=\"1\" stop-color=\"#0f0\"/></radialGradient>",
        "<linearGradient><stop offset=\"0.4\" stop-color=\"#0f0\"/></linearGradient>",
    };
    for (const char* body : documents) {
        SCOPED_TRACE(body);
        const ImportedGradient g = Read(Svg(body));
        ASSERT_EQ(g.data.m_points.size(), 2u);
        EXPECT_EQ(g.data.m_points[0].color, 0xFF00FF00u);
        EXPECT_EQ(g.data.m_points[1].color, 0xFF00FF00u);
    }
}

TEST(SvgGradientReader, TheImageIsTheViewport)
{
    struct Case {
        const char* root;
        int32_t width, height;
    };
    // Lengths convert at 96 px per inch: 2in gives 192, and 1.5cm gives 1.5 / 2.54 x 96 = 56.7,
    // rounded to 57. A viewBox alone gives its own size. One given side plus a viewBox takes the
    // other side from the 2:1 ratio, so width 128 gives height 64 and height 10 gives width 20.
    // Percentages and a bare root both fall back to the 300 x 300 passed in by Read, not to a
    // percentage of it.
    const Case cases[] = {
        {.root = "width=\"200\" height=\"100\"", .width = 200, .height = 100},
        {.root = "width=\"2in\" height=\"1.5cm\"", .width = 192, .height = 57},
        {.root = "viewBox=\"0 0 64 32\"", .width = 64, .height = 32},
        {.root = "width=\"128\" viewBox=\"0 0 64 32\"", .width = 128, .height = 64},
        {.root = "height=\"10\" viewBox=\"0 0 64 32\"", .width = 20, .height = 10},
        {.root = "width=\"100%\" height=\"50%\"", .width = 300, .height = 300},
        {.root = "", .width = 300, .height = 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        const ImportedGradient g = Read(Svg(std::string("<linearGradient>") + kTwoStops + "</linearGradient>", c.root));
        EXPECT_EQ(g.data.m_width, c.width);
        EXPECT_EQ(g.data.m_height, c.height);
    }
}

TEST(SvgGradientReader, UserSpaceMapsOntoTheImage)
{
    // viewBox 100 x 100 into 200 x 100: meet scales by 1 and centres (x + 50);
    // none stretches x by 2; slice scales by 2 and centres (y - 50).
    struct Case {
        const char* aspect;
        float startX;  // the vector's start, user x 10, in image x from the left
    };
    const Case cases[] = {
        {.aspect = "", .startX = 60.0f},
        {.aspect = "preserveAspectRatio=\"xMinYMin meet\"", .startX = 10.0f},
        {.aspect = "preserveAspectRatio=\"none\"", .startX = 20.0f},
        {.aspect = "preserveAspectRatio=\"xMidYMid slice\"", .startX = 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        const ImportedGradient g = Read(
            Svg(std::string("<radialGradient gradientUnits=\"userSpaceOnUse\" cx=\"10\" cy=\"50\" r=\"5\">") +
                    kTwoStops + "</radialGradient>",
                std::string("width=\"200\" height=\"100\" viewBox=\"0 0 100 100\" ") + c.aspect));
        RectF box;
        PointF center;
        g.data.GetEllipse(box, center);
        // GetEllipse measures the centre from the middle of the 200 wide image, so adding 100
        // gives image x. With the default meet, user x 10 plus the 50 px shift is image 60, stored
        // as -40. With slice, the 100 x 100 viewBox scaled by 2 fills the width exactly, so x gets
        // no shift.
        EXPECT_FLOAT_EQ(center.x + 100.0f, c.startX);
    }
}

TEST(SvgGradientReader, RadialGeometryBecomesTheEllipseAndCentre)
{
    // Bounding box units on a 200 x 100 image: the circle is an ellipse.
    const ImportedGradient box = Read(Svg(std::string("<radialGradient cx=\"0.25\" cy=\"0.5\" r=\"0.2\" fx=\"0.3\" "
                                                      "spreadMethod=\"reflect\">") +
                                          kTwoStops + "</radialGradient>"));
    EXPECT_EQ(box.data.m_type, Radial);
    EXPECT_EQ(box.data.m_spread, Spread::Reflect);
    // Bounding box units scale each axis by the image. cx 0.25 x 200 = 50 and r 0.2 x 200 = 40
    // give x from 10 to 90, while cy 50 and r 0.2 x 100 = 20 give y from 30 to 70. Both are stored
    // relative to the image middle (100, 50), giving x -90, y -20 and a size of 80 x 40. The focal
    // point fx 0.3 x 200 = 60 becomes -40, and fy defaults to cy, giving 0.
    EXPECT_FLOAT_EQ(box.data.m_ellipse.x, -90.0f);
    EXPECT_FLOAT_EQ(box.data.m_ellipse.y, -20.0f);
    EXPECT_FLOAT_EQ(box.data.m_ellipse.width, 80.0f);
    EXPECT_FLOAT_EQ(box.data.m_ellipse.height, 40.0f);
    EXPECT_FLOAT_EQ(box.data.m_center.x, -40.0f);
    EXPECT_FLOAT_EQ(box.data.m_center.y, 0.0f);
    EXPECT_TRUE(box.notices.empty());
    // A quarter turn keeps an ellipse upright, with its sides swapped.
    const ImportedGradient turned =
        Read(Svg(std::string("<radialGradient gradientUnits=\"userSpaceOnUse\" cx=\"0\" cy=\"0\" r=\"10\" "
                             "gradientTransform=\"translate(100 50) rotate(90) scale(3 1)\">") +
                 kTwoStops + "</radialGradient>"));
    // scale(3 1) makes the radii 30 across and 10 down, and rotate(90) swaps them to 10 and 30, so
    // the box is 20 wide and 60 high. NEAR allows for the inexact sine and cosine of the quarter
    // turn.
    EXPECT_NEAR(turned.data.m_ellipse.width, 20.0f, 1e-4f);
    EXPECT_NEAR(turned.data.m_ellipse.height, 60.0f, 1e-4f);
    // A focal point outside the circle moves onto it.
    const ImportedGradient outside = Read(Svg(
        std::string("<radialGradient cx=\"0.5\" cy=\"0.5\" r=\"0.25\" fx=\"0.95\">") + kTwoStops + "</radialGradient>"));
    // In pixels the circle has centre x 100 and radius 50, so fx 0.95 lands at 190, outside it.
    // The focal point moves to the edge at 150, which is 50 from the middle, and the move is
    // reported in one notice.
    EXPECT_FLOAT_EQ(outside.data.m_center.x, 50.0f);
    ASSERT_EQ(outside.notices.size(), 1u);
}

TEST(SvgGradientReader, LinearDirectionsPickTheType)
{
    struct Case {
        const char* vector;
        GradientType type;
    };
    // A vector straight down gives TopToBottom, and one straight right gives LeftToRight even when
    // it spans only 0.2 to 0.4. A vector straight left and a corner-to-corner one both give
    // Diagonal.
    const Case cases[] = {
        {.vector = "x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"", .type = TopToBottom},
        {.vector = "x1=\"0.2\" y1=\"0.5\" x2=\"0.4\" y2=\"0.5\"", .type = LeftToRight},
        {.vector = "x1=\"1\" y1=\"0\" x2=\"0\" y2=\"0\"", .type = Diagonal},
        {.vector = "x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"", .type = Diagonal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vector);
        EXPECT_EQ(Read(Svg(std::string("<linearGradient ") + c.vector + ">" + kTwoStops + "</linearGradient>")).data.m_type,
                  c.type);
    }
}

TEST(SvgGradientReader, WhatOurSvgWriterWritesReadsBackTheSame)
{
    CVantelData data;
    data.m_width = 120;
    data.m_height = 80;
    // The two points at 30 make a hard edge, and the first of them is half transparent. The round
    // trip must keep both the zero-width step and the alpha.
    data.m_points = {{0.0f, 0xFFFF0000u, 0}, {30.0f, 0x8000C040u, 0}, {30.0f, 0xFFFFFF00u, 0}, {100.0f, 0xFF2040FFu, 0}};
    struct Case {
        const char* name;
        GradientType type;
        RectF ellipse;
        PointF center;
        Spread spread;
    };
    const Case cases[] = {
        {.name = "top to bottom", .type = TopToBottom, .ellipse = {}, .center = {}, .spread = Spread::Default},
        {.name = "left to right", .type = LeftToRight, .ellipse = {}, .center = {}, .spread = Spread::Default},
        {.name = "off-centre radial",
         .type = Radial,
         .ellipse = {-50.0f, -30.0f, 90.0f, 66.0f},
         .center = {12.0f, -9.0f},
         .spread = Spread::Repeat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy of the shared size and points, then sets its own
        // type, geometry and spread. Ellipse and centre are compared only for Radial.
        CVantelData written = data;
        written.m_type = c.type;
        written.m_ellipse = c.ellipse;
        written.m_center = c.center;
        written.m_spread = c.spread;
        // With no id, Read takes the first gradient in the writer's document.
        const ImportedGradient back = Read(SvgWriter::Document(written));
        EXPECT_EQ(back.data.m_type, c.type);
        EXPECT_EQ(back.data.m_width, 120);
        EXPECT_EQ(back.data.m_height, 80);
        EXPECT_EQ(PointsOf(back.data), PointsOf(written));
        EXPECT_EQ(back.data.m_spread, c.spread);
        if (c.type == Radial) {
            EXPECT_FLOAT_EQ(back.data.m_ellipse.x, c.ellipse.x);
            EXPECT_FLOAT_EQ(back.data.m_ellipse.y, c.ellipse.y);
            EXPECT_FLOAT_EQ(back.data.m_ellipse.width, c.ellipse.width);
            EXPECT_FLOAT_EQ(back.data.m_ellipse.height, c.ellipse.height);
            EXPECT_FLOAT_EQ(back.data.m_center.x, c.center.x);
            EXPECT_FLOAT_EQ(back.data.m_center.y, c.center.y);
        }
    }
}

TEST(SvgGradientReader, BadDocumentsGiveOneLineWithTheirPlace)
{
    const std::string stops = kTwoStops;
    // id defaults to empty, which reads the first gradient; only "unknown id" and "id of a rect"
    // set it.
    struct Case {
        const char* name;
        std::string xml;
        std::string message;
        std::string id = "";
    };
    const Case cases[] = {
        {.name = "not XML", .xml = "linear-gradient(red, blue)",
         .message = "line 1, column 26: not well-formed XML: No document element found"},
        {.name = "unclosed", .xml = "<svg>\n  <linearGradient>\n</svg>",
         .message = "line 3, column 3: not well-formed XML: Start-end tags mismatch"},
        {.name = "not SVG", .xml = "<html/>", .message = "line 1, column 2: not an SVG document: the root element is not svg"},
        {.name = "no gradient", .xml = Svg("<rect/>"), .message = "the document has no linearGradient or radialGradient"},
        {.name = "unknown id", .xml = Svg("<linearGradient id=\"a\">" + stops + "</linearGradient>"),
         .message = "the document has no gradient with the id \"b\"", .id = "b"},
        {.name = "id of a rect", .xml = Svg("<rect id=\"r\"/>"),
         .message = "line 2, column 2: \"r\" is not a linearGradient or radialGradient", .id = "r"},
        {.name = "no stops", .xml = Svg("<linearGradient/>"), .message = "line 2, column 2: the gradient has no stops"},
        {.name = "bad colour", .xml = Svg("<linearGradient>\n<stop stop-color=\"  blurple\"/></linearGradient>"),
         .message = "line 3, column 21: stop-color: \"blurple\" is not a colour"},
        {.name = "bad colour in a style",
         .xml = Svg("<linearGradient><stop style=\"stop-opacity: 1; stop-color: /* c */ blurple\"/></linearGradient>"),
         .message = "line 2, column 67: stop-color: \"blurple\" is not a colour"},
        {.name = "bad offset", .xml = Svg("<linearGradient><stop offset=\"1x\"/></linearGradient>"),
         .message = "line 2, column 32: offset: unexpected \"x\""},
        {.name = "bad transform",
         .xml = Svg("<linearGradient gradientTransform=\"rotate(30) shear(2)\">" + stops + "</linearGradient>"),
         .message = "line 2, column 47: gradientTransform: unknown transform \"shear\""},
        {.name = "tilted ellipse",
         .xml = Svg("<radialGradient gradientTransform=\"rotate(30) scale(2 1)\">" + stops + "</radialGradient>"),
         .message = "line 2, column 36: gradientTransform turns the circle into a tilted ellipse, which a project "
                    "cannot hold"},
        {.name = "skewed",
         .xml = Svg("<radialGradient gradientTransform=\"skewX(30)\">" + stops + "</radialGradient>"),
         .message = "line 2, column 36: gradientTransform turns the circle into a tilted ellipse, which a project "
                    "cannot hold"},
        {.name = "flattened",
         .xml = Svg("<linearGradient gradientTransform=\"scale(0 1)\">" + stops + "</linearGradient>"),
         .message = "line 2, column 36: gradientTransform flattens the gradient or takes it out of range"},
        {.name = "focal radius", .xml = Svg("<radialGradient fr=\"0.1\">" + stops + "</radialGradient>"),
         .message = "line 2, column 21: a focal radius (fr) is not supported"},
        {.name = "negative radius", .xml = Svg("<radialGradient r=\"-1\">" + stops + "</radialGradient>"),
         .message = "line 2, column 20: r must not be negative"},
        {.name = "units", .xml = Svg("<linearGradient gradientUnits=\"user\">" + stops + "</linearGradient>"),
         .message = "line 2, column 32: gradientUnits must be userSpaceOnUse or objectBoundingBox"},
        {.name = "spread", .xml = Svg("<linearGradient spreadMethod=\"wrap\">" + stops + "</linearGradient>"),
         .message = "line 2, column 31: spreadMethod must be pad, reflect or repeat"},
        {.name = "loop",
         .xml = Svg("<linearGradient id=\"a\" href=\"#b\"/><linearGradient id=\"b\" href=\"#a\"/>"),
         .message = "line 2, column 64: the href chain loops back to \"a\""},
        {.name = "viewBox", .xml = Svg("", "viewBox=\"0 0 10\""),
         .message = "line 1, column 93: viewBox has 4 numbers: min-x, min-y, width and height"},
        {.name = "huge size", .xml = Svg("", "width=\"1e6\" height=\"10\""),
         .message = "line 1, column 2: the image would be larger than 32768 pixels on a side"},
        {.name = "bad length", .xml = Svg("", "width=\"12furlongs\" height=\"10\""),
         .message = "line 1, column 93: width: unknown unit \"furlongs\""},
        {.name = "repeats without end",
         .xml = Svg("<linearGradient x2=\"0.00001\" spreadMethod=\"repeat\">" + stops + "</linearGradient>"),
         .message = "the gradient repeats too often across the image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A document that unexpectedly reads shows "read" as the actual value.
        EXPECT_EQ(ErrorOf(c.xml, c.id), c.message);
    }
}

TEST(SvgGradientReader, LimitsKeepHostileDocumentsBounded)
{
    // Nesting past the depth limit.
    std::string deep;
    // 300 g elements inside the root nest deeper than the 256 allowed.
    for (int i = 0; i < 300; ++i)
        deep += "<g>";
    for (int i = 0; i < 300; ++i)
        deep += "</g>";
    EXPECT_NE(ErrorOf(Svg(deep)).find("elements are nested deeper than 256 levels"), std::string::npos);
    // Entities are never expanded: a "billion laughs" stays a few bytes, and
    // an external entity is never fetched.
    const std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY a \"lol\">\n"
                               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                               "<!ENTITY c SYSTEM \"file:///etc/passwd\">]>\n" +
                               Svg("<linearGradient id=\"&b;&c;\">" + std::string(kTwoStops) + "</linearGradient>");
    // The listing still succeeds, and the id keeps the entity references as their literal
    // characters.
    const std::vector<SvgGradientReader::Entry> entries = SvgGradientReader::List(laughs);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, "&b;&c;");
    // A chain longer than the limit.
    std::string chain = "<linearGradient id=\"g0\">" + std::string(kTwoStops) + "</linearGradient>";
    // g0 holds the stops and each gi refers to g(i-1). So reading g70 walks 71 gradients, over 64,
    // while g60 walks 61 and reads.
    for (int i = 1; i <= 70; ++i)
        chain += "<linearGradient id=\"g" + std::to_string(i) + "\" href=\"#g" + std::to_string(i - 1) + "\"/>";
    EXPECT_NE(ErrorOf(Svg(chain), "g70").find("the href chain is longer than 64 gradients"), std::string::npos);
    EXPECT_EQ(ErrorOf(Svg(chain), "g60"), "read");
    // More gradients than the limit.
    std::string many;
    // i runs from 0 to 10000 inclusive, giving 10001 gradients, one over the limit.
    for (int i = 0; i <= 10000; ++i)
        many += "<linearGradient/>";
    EXPECT_NE(ErrorOf(Svg(many)).find("the document has more than 10000 gradients"), std::string::npos);
}
