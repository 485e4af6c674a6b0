// Numbers in SVG: the shortest text that reads back as the same float.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "imageio/SvgWriter.h"
#include "imageio/VectorExport.h"
#include "model/ModelOf.h"

using namespace lumora;

namespace {

// Significant digits of a number's text: its mantissa without sign, point,
// leading or trailing zeros.
int SignificantDigits(std::string text)
{
    text = text.substr(0, text.find_first_of("eE"));
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    return int(digits.find_last_not_of('0') - first + 1);
}

// The fewest significant digits with which printf writes v so that it reads
// back as v.
int FewestDigits(float v)
{
    for (int digits = 1;; ++digits) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*g", digits, double(v));
        if (std::strtof(text, nullptr) == v)
            return digits;
    }
}

// The value of attribute name in an SVG text.
std::string AttributeOf(const std::string& svg, const std::string& name)
{
    const size_t at = svg.find(" " + name + "=\"");
    if (at == std::string::npos)
        return "";
    const size_t begin = at + name.size() + 3;
    return svg.substr(begin, svg.find('"', begin) - begin);
}

// The number a whole text spells, NaN when the text is no number.
double Parsed(const std::string& text)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' ? v : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

TEST(SvgNumber, ShortestTextOfTypicalAndExtremeValues)
{
    struct NumberCase {
        const char* name;
        double value;
        std::string text;
    };
    const NumberCase cases[] = {
        {.name = "zero", .value = 0.0, .text = "0"},
        {.name = "negative zero", .value = -0.0, .text = "0"},
        {.name = "whole pixels", .value = 1920.0, .text = "1920"},
        {.name = "half pixel", .value = -12.5, .text = "-12.5"},
        {.name = "opacity 128/255", .value = 128.0 / 255.0, .text = "0.5019608"},
        {.name = "a tenth, as a float", .value = double(0.1f), .text = "0.1"},
        {.name = "large whole numbers stay fixed", .value = 100000.0, .text = "100000"},
        {.name = "below 1e21 fixed", .value = 1e20, .text = "100000000000000000000"},
        {.name = "from 1e21 scientific", .value = 1e21, .text = "1e+21"},
        {.name = "largest float", .value = double(FLT_MAX), .text = "3.4028235e+38"},
        {.name = "1e-6 fixed", .value = 1e-6, .text = "0.000001"},
        {.name = "below 1e-6 scientific", .value = -1e-7, .text = "-1e-07"},
        {.name = "smallest float", .value = double(std::numeric_limits<float>::denorm_min()), .text = "1e-45"},
        {.name = "beyond float, kept as a double", .value = 7.5e82, .text = "7.5e+82"},
        {.name = "largest double", .value = -DBL_MAX, .text = "-1.7976931348623157e+308"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(VectorExport::Shortest(c.value), c.text) << c.name;
}

// Floats across their whole range, from the smallest subnormal to the
// largest, both signs: each reads back exactly, with no digit to spare.
TEST(SvgNumber, EveryFloatReadsBackWithTheFewestDigits)
{
    int checked = 0;
    for (uint32_t bits = 1; bits < 0x7F800000u; bits += 0x7F800000u / 20011) {
        for (const float sign : {1.0f, -1.0f}) {
            float v;
            std::memcpy(&v, &bits, sizeof v);
            v *= sign;
            const std::string text = VectorExport::Shortest(v);
            ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
            ASSERT_EQ(SignificantDigits(text), FewestDigits(v)) << text;
            ++checked;
        }
    }
    EXPECT_GT(checked, 40000);
}

// A tiny ellipse with a far centre puts the focal point far beyond float's
// range; the numbers still read back, none cut short.
TEST(SvgNumber, ExtremeGeometryGivesWholeNumbers)
{
    CVantelData data = Model(Radial, 40, 20, {{0.0f, 0xFF000000u, 0}, {100.0f, 0x80FFFFFFu, 0}});
    const float tiny = 2 * std::numeric_limits<float>::denorm_min();
    data.m_ellipse = RectF{-1e38f, 5.0f, tiny, tiny};
    data.m_center = PointF{3e38f, -2.5e-30f};
    const std::string svg = SvgWriter::Document(data);

    const double rx = double(tiny) / 2;
    const double middleX = double(-1e38f) + rx + 20;
    const double middleY = 5.0 + rx + 10;
    const double fx = Parsed(AttributeOf(svg, "fx"));
    const double fy = Parsed(AttributeOf(svg, "fy"));
    EXPECT_NEAR(fx / ((double(3e38f) + 20 - middleX) / rx), 1.0, 1e-12) << svg;
    EXPECT_NEAR(fy / ((double(-2.5e-30f) + 10 - middleY) / rx), 1.0, 1e-12) << svg;

    const std::string transform = AttributeOf(svg, "gradientTransform");
    ASSERT_TRUE(transform.starts_with("matrix(") && transform.ends_with(")")) << transform;
    double matrix[6];
    int count = 0;
    const char* cursor = transform.c_str() + 7;
    for (; count < 6; ++count) {
        char* end = nullptr;
        matrix[count] = std::strtod(cursor, &end);
        if (end == cursor)
            break;
        cursor = end;
    }
    ASSERT_EQ(count, 6) << transform;
    EXPECT_STREQ(cursor, ")") << transform;
    EXPECT_EQ(float(matrix[0]), float(rx));
    EXPECT_EQ(float(matrix[3]), float(rx));
    EXPECT_EQ(float(matrix[4]), float(middleX));
    EXPECT_EQ(float(matrix[5]), float(middleY));
    EXPECT_EQ(AttributeOf(svg, "stop-opacity"), "0.5019608");
}
