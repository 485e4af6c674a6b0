// Interchange library (src/interchange/, lumora_interchange): no Qt.
#include "SvgColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ImportError.h"
#include "SvgValues.h"

// Decisions:
// - Keywords and function names are read in any case, as CSS reads them.
// - rgb() channels and alpha may be numbers or percentages in any mix, and
//   fractions; each is clamped to its range and rounded to a level. hsl()
//   takes a hue in deg (or no unit), rad, grad or turn.

namespace lumora {

namespace {

// A colour keyword and its 24-bit red, green, blue value; Parse adds full alpha.
struct Named {
    std::string_view name;
    uint32_t rgb;
};

// The colour keywords of CSS Color (SVG's 147 and rebeccapurple).
constexpr Named kNamed[] = {
    {"aliceblue", 0xf0f8ff}, {"antiquewhite", 0xfaebd7}, {"aqua", 0x00ffff}, {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff}, {"beige", 0xf5f5dc}, {"bisque", 0xffe4c4}, {"black", 0x000000},
    {"blanchedalmond", 0xffebcd}, {"blue", 0x0000ff}, {"blueviolet", 0x8a2be2}, {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887}, {"cadetblue", 0x5f9ea0}, {"chartreuse", 0x7fff00}, {"chocolate", 0xd2691e},
    {"coral", 0xff7f50}, {"cornflowerblue", 0x6495ed}, {"cornsilk", 0xfff8dc}, {"crimson", 0xdc143c},
    {"cyan", 0x00ffff}, {"darkblue", 0x00008b}, {"darkcyan", 0x008b8b}, {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9}, {"darkgreen", 0x006400}, {"darkgrey", 0xa9a9a9}, {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b}, {"darkolivegreen", 0x556b2f}, {"darkorange", 0xff8c00}, {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000}, {"darksalmon", 0xe9967a}, {"darkseagreen", 0x8fbc8f}, {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f}, {"darkslategrey", 0x2f4f4f}, {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3}, {"deeppink", 0xff1493}, {"deepskyblue", 0x00bfff}, {"dimgray", 0x696969},
    {"dimgrey", 0x696969}, {"dodgerblue", 0x1e90ff}, {"firebrick", 0xb22222}, {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22}, {"fuchsia", 0xff00ff}, {"gainsboro", 0xdcdcdc}, {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700}, {"goldenrod", 0xdaa520}, {"gray", 0x808080}, {"green", 0x008000},
    {"greenyellow", 0xadff2f}, {"grey", 0x808080}, {"honeydew", 0xf0fff0}, {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c}, {"indigo", 0x4b0082}, {"ivory", 0xfffff0}, {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa}, {"lavenderblush", 0xfff0f5}, {"lawngreen", 0x7cfc00}, {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6}, {"lightcoral", 0xf08080}, {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2}, {"lightgray", 0xd3d3d3}, {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3}, {"lightpink", 0xffb6c1}, {"lightsalmon", 0xffa07a}, {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de}, {"lightyellow", 0xffffe0}, {"lime", 0x00ff00}, {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6}, {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd}, {"mediumorchid", 0xba55d3}, {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371}, {"mediumslateblue", 0x7b68ee}, {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc}, {"mediumvioletred", 0xc71585}, {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa}, {"mistyrose", 0xffe4e1}, {"moccasin", 0xffe4b5}, {"navajowhite", 0xffdead},
    {"navy", 0x000080}, {"oldlace", 0xfdf5e6}, {"olive", 0x808000}, {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500}, {"orangered", 0xff4500}, {"orchid", 0xda70d6}, {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98}, {"paleturquoise", 0xafeeee}, {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5}, {"peachpuff", 0xffdab9}, {"peru", 0xcd853f}, {"pink", 0xffc0cb},
    {"plum", 0xdda0dd}, {"powderblue", 0xb0e0e6}, {"purple", 0x800080}, {"rebeccapurple", 0x663399},
    {"red", 0xff0000}, {"rosybrown", 0xbc8f8f}, {"royalblue", 0x4169e1}, {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072}, {"sandybrown", 0xf4a460}, {"seagreen", 0x2e8b57}, {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d}, {"silver", 0xc0c0c0}, {"skyblue", 0x87ceeb}, {"slateblue", 0x6a5acd},
    {"slategray", 0x708090}, {"slategrey", 0x708090}, {"snow", 0xfffafa}, {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4}, {"tan", 0xd2b48c}, {"teal", 0x008080}, {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347}, {"turquoise", 0x40e0d0}, {"violet", 0xee82ee}, {"wheat", 0xf5deb3},
    {"white", 0xffffff}, {"whitesmoke", 0xf5f5f5}, {"yellow", 0xffff00}, {"yellowgreen", 0x9acd32},
};

// Errors come from a single value, so the line is 0 and at, a zero-based offset, becomes a column
// counted from 1.
[[noreturn]] void Fail(const std::string& what, size_t at) { throw ImportError(what, 0, int(at) + 1); }

// Lowers ASCII letters only, so the length stays the same and offsets into the lowered copy still
// match the original text.
std::string Lowered(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// Only lowercase hex letters are accepted; this is enough because Parse lowers the text before Hex
// sees it.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Clamps to 0..255 and then rounds half away from zero, so 127.5 gives 128, -4 gives 0 and 300
// gives 255.
uint32_t Level(double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 255.0))); }

// Returns alpha in the top byte, then red, green and blue.
uint32_t Hex(const std::string& digits, size_t at)
{
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        Fail("a hex colour has 3, 4, 6 or 8 digits", at);
    std::array<uint32_t, 8> d{};
    for (size_t i = 0; i < n; ++i) {
        const int v = HexDigit(digits[i]);
        if (v < 0)
            Fail(SvgValues::Quoted(digits) + " is not a hex colour", at);
        d[i] = uint32_t(v);
    }
    // Short forms repeat each digit: multiplying by 17 turns f into 255 and 8 into 136. A
    // three-digit form gets alpha 255.
    if (n <= 4) {
        const uint32_t alpha = n == 4 ? d[3] * 17 : 255;
        return alpha << 24 | d[0] * 17 << 16 | d[1] * 17 << 8 | d[2] * 17;
    }
    // In the 8-digit form the last two digits are alpha, so "ff000080" gives alpha 128 above red
    // 255.
    const uint32_t alpha = n == 8 ? d[6] << 4 | d[7] : 255;
    return alpha << 24 | (d[0] << 4 | d[1]) << 16 | (d[2] << 4 | d[3]) << 8 | (d[4] << 4 | d[5]);
}

// One argument of rgb() or hsl(): its number and unit.
struct Argument {
    double value;
    std::string unit;
};

// The arguments between the parentheses, commas or spaces between them and
// "/" before the alpha of the space form; alpha receives the fourth.
std::vector<Argument> Arguments(std::string_view text, size_t at)
{
    std::vector<Argument> args;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '/') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n' &&
               text[end] != '\r' && text[end] != ',' && text[end] != '/')
            ++end;
        const std::string_view token = text.substr(i, end - i);
        size_t unit = token.size();
        while (unit > 0 && ((token[unit - 1] >= 'a' && token[unit - 1] <= 'z') || token[unit - 1] == '%'))
            --unit;
        try {
            args.push_back({SvgValues::Number(token.substr(0, unit)), std::string(token.substr(unit))});
        } catch (const ImportError&) {
            // Points the column at the start of the bad token, not at the start of the function.
            Fail(SvgValues::Quoted(token) + " is not a number", at + i);
        }
        i = end;
    }
    return args;
}

// A percentage is scaled to 0..255, so 50% gives 127.5, which Level rounds to 128. A plain number
// is taken as a level.
double Channel(const Argument& a) { return a.unit == "%" ? a.value * 255.0 / 100.0 : a.value; }

// Without a fourth value the colour is opaque. A plain alpha is a fraction of 1, so 0.5 and 50%
// both give 127.5, which Level turns into 128.
double Alpha(const std::vector<Argument>& args)
{
    if (args.size() < 4)
        return 255.0;
    return (args[3].unit == "%" ? args[3].value / 100.0 : args[3].value) * 255.0;
}

// There are 400 grad in a turn, hence the factor 0.9. Fail never returns, so nothing follows the
// last check.
double HueDegrees(const Argument& a, size_t at)
{
    if (a.unit.empty() || a.unit == "deg")
        return a.value;
    if (a.unit == "rad")
        return a.value * 180.0 / 3.14159265358979323846;
    if (a.unit == "grad")
        return a.value * 0.9;
    if (a.unit == "turn")
        return a.value * 360.0;
    Fail("unknown angle unit " + SvgValues::Quoted(a.unit), at);
}

// Saturation and lightness are read as percentages whatever unit they carry. For hsl(0, 100%,
// 50%): s is 1, l is 0.5 and a is 0.5. f(0) has k 0, so its clamp gives -1 and red is 255. f(8)
// and f(4) clamp to 1 and give 0. The result is pure red.
uint32_t Hsl(double hue, double saturation, double lightness, double alpha)
{
    // fmod keeps the sign of its input, so a negative hue is shifted up into 0..360; -90 becomes
    // 270.
    hue = std::fmod(hue, 360.0);
    if (hue < 0.0)
        hue += 360.0;
    const double s = std::clamp(saturation / 100.0, 0.0, 1.0);
    const double l = std::clamp(lightness / 100.0, 0.0, 1.0);
    const auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30.0, 12.0);
        const double a = s * std::min(l, 1.0 - l);
        return (l - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}))) * 255.0;
    };
    return Level(alpha) << 24 | Level(f(0)) << 16 | Level(f(8)) << 8 | Level(f(4));
}

uint32_t Function(const std::string& name, std::string_view inside, size_t at)
{
    const std::vector<Argument> args = Arguments(inside, at);
    if (args.size() != 3 && args.size() != 4)
        Fail(name + "() takes 3 or 4 values, not " + std::to_string(args.size()), at);
    // rgba and rgb are handled the same way, as are hsla and hsl; the name's "a" does not decide
    // whether an alpha is present.
    if (name == "rgb" || name == "rgba")
        return Level(Alpha(args)) << 24 | Level(Channel(args[0])) << 16 | Level(Channel(args[1])) << 8 |
               Level(Channel(args[2]));
    return Hsl(HueDegrees(args[0], at), args[1].value, args[2].value, Alpha(args));
}

}  // namespace

std::optional<uint32_t> SvgColor::Parse(std::string_view text)
{
    const std::string_view trimmed = SvgValues::Trimmed(text);
    // The offset of the trimmed text inside text, so that reported columns count from the caller's
    // string.
    const size_t start = size_t(trimmed.data() - text.data());
    std::string s = Lowered(trimmed);
    // An ICC colour after the sRGB fallback: "#fff icc-color(...)".
    const size_t icc = s.find("icc-color(");
    // An icc-color at offset 0 has no fallback in front of it, so it is kept and later fails as an
    // unknown colour function.
    if (icc != std::string::npos && icc > 0)
        s = std::string(SvgValues::Trimmed(std::string_view(s).substr(0, icc)));
    if (s.empty())
        Fail("a colour is missing", start);
    if (s == "currentcolor")
        return std::nullopt;
    // Transparent is 0: alpha 0 and black.
    if (s == "transparent")
        return 0u;
    if (s[0] == '#')
        return Hex(s.substr(1), start);
    const size_t open = s.find('(');
    if (open != std::string::npos) {
        const std::string name = std::string(SvgValues::Trimmed(std::string_view(s).substr(0, open)));
        if (name != "rgb" && name != "rgba" && name != "hsl" && name != "hsla")
            Fail("unknown colour function " + SvgValues::Quoted(name), start);
        // The column reported sits just past the end of the value, where the ")" was expected.
        if (s.back() != ')')
            Fail("\")\" is missing", start + s.size());
        // The inner text leaves out the name, the "(" and the ")". Argument offsets start after
        // "(", so a bad token is reported at its own column.
        return Function(name, std::string_view(s).substr(open + 1, s.size() - open - 2), start + open + 1);
    }
    // A linear search of the keyword table. A match gets alpha 255 in the top byte.
    for (const Named& n : kNamed)
        if (n.name == s)
            return 0xFF000000u | n.rgb;
    // The message quotes the text as written, in its original case, not the lowered copy.
    Fail(SvgValues::Quoted(trimmed) + " is not a colour", start);
}

}  // namespace lumora
