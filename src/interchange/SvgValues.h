#pragma once

// Interchange library (src/interchange/, lumora_interchange): no Qt.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora {

// An affine map of SVG: x' = a x + c y + e, y' = b x + d y + f.
struct SvgAffine {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    // This map after first: (this * first)(p) = this(first(p)).
    SvgAffine operator*(const SvgAffine& first) const;
    std::pair<double, double> Apply(double x, double y) const;
    double Determinant() const { return a * d - b * c; }
};

// The values of SVG attributes and properties. Each reader throws
// ImportError for a value it cannot read, with the column (from 1) of the
// fault within the value and no line: the caller places it in the document.
class SvgValues {
public:
    enum class Unit { None, Percent, Absolute };
    struct Length {
        double value;  // in user units (px) for None and Absolute, else percent
        Unit unit;
    };

    // A number in SVG's form (sign, digits, point, exponent), the whole value
    // apart from surrounding whitespace.
    static double Number(std::string_view text);
    // A number with an optional unit: px, pt, pc, mm, cm, in or %.
    static Length ReadLength(std::string_view text);
    // A number or percentage as a fraction, clamped to 0..1 (offset,
    // opacity).
    static double Fraction(std::string_view text);
    // A transform list (matrix, translate, scale, rotate, skewX, skewY).
    static SvgAffine Transform(std::string_view text);
    // Numbers separated by whitespace or commas (a viewBox).
    static std::vector<double> NumberList(std::string_view text);
    // One declaration of a style attribute: its name in lower case, its value
    // without "!important" and comments, and where the value begins.
    struct Declaration {
        std::string name;
        std::string value;
        size_t offset;
    };
    static std::vector<Declaration> Declarations(std::string_view text);
    // text without whitespace at either end.
    static std::string_view Trimmed(std::string_view text);
    // text in double quotes, for messages.
    static std::string Quoted(std::string_view text);
};

}  // namespace lumora
