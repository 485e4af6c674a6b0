/*
 * Reads one CSS colour from a token stream as 0xAARRGGBB. ReadAt looks at the first token: a hash
 * goes to Hex, an identifier to the named-colour table, and a lower-cased function name either to
 * Rgb and Hsl or to OtherSpace. OtherSpace returns linear-light sRGB, which ReadAt encodes and
 * gamut maps, adding a notice when the colour was moved. ReadArguments and ReadComponent parse the
 * values in parentheses once, and each function's checks then reject what it does not take,
 * pointing at the offending token. Read wraps ReadAt for a whole string that must hold exactly one
 * colour.
 */
#include "CssColorReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "CssColorSpace.h"
#include "CssNamedColors.h"
#include "CssTokens.h"
#include "ImportError.h"

// Decisions:
// - Values out of a channel's range are clamped as CSS Color 4 clamps them
//   at parse time (rgb() channels, percentages of hsl() and hwb(), alpha,
//   negative chroma, Lab lightness); colours of the other spaces that lie
//   outside sRGB are gamut mapped, and a notice says so with the colour's
//   place and what it became.
// - `none` is 0 in every channel, as CSS converts it.
// - Legacy syntax (commas) is taken by rgb(), rgba(), hsl() and hsla() only,
//   with CSS's rules: no `none`, rgb() channels all numbers or all
//   percentages, hsl() saturation and lightness in percent.
// - What needs a page (currentcolor, system colours), relative colours and
//   calc() are refused by name.

namespace lumora {

namespace {

using Kind = CssToken::Kind;
using Triple = CssColorSpace::Triple;

// Values a colour function takes at most, its alpha among them.
constexpr size_t kMostValues = 4;

// One parsed value: its kind, its number (degrees for an angle, the raw percent for a percentage,
// 0 for none) and its token, which error messages point at.
struct Component {
    enum class Type { Number, Percent, Angle, None } type;
    double value;  // an angle in degrees
    const CssToken* token;
};

// One call's values: the channels in order, the alpha when it was given after a slash or as a
// fourth legacy value, and whether comma syntax was used.
struct Arguments {
    std::vector<Component> channels;
    std::optional<Component> alpha;
    bool commas = false;
};

// Converts an angle dimension to degrees: 100grad gives 90, 3.14159rad about 180, 0.5turn 180. Any
// other unit, or a token that is not a dimension, gives nullopt. Units are compared as written.
std::optional<double> AngleDegrees(const CssToken& token)
{
    constexpr double pi = 3.14159265358979323846;
    if (token.kind != Kind::Dimension)
        return std::nullopt;
    if (token.text == "deg")
        return token.value;
    if (token.text == "grad")
        return token.value * 0.9;
    if (token.text == "rad")
        return token.value * 180.0 / pi;
    if (token.text == "turn" && std::isfinite(token.value * 360.0))
        return token.value * 360.0;
    return std::nullopt;
}

// Takes exactly one token. Numbers, percentages, angles and none become Components. Every other
// path ends in Fail, with a dedicated message for from, calc() and var().
Component ReadComponent(CssTokens& tokens, const std::string& function)
{
    const CssToken& token = tokens.Take();
    switch (token.kind) {
    case Kind::Number: return {Component::Type::Number, token.value, &token};
    case Kind::Percentage: return {Component::Type::Percent, token.value, &token};
    case Kind::Dimension:
        if (const std::optional<double> degrees = AngleDegrees(token))
            return {Component::Type::Angle, *degrees, &token};
        break;
    case Kind::Ident:
        if (CssEqual(token.text, "none"))
            return {Component::Type::None, 0.0, &token};
        if (CssEqual(token.text, "from"))
            CssTokens::Fail(token, "relative colours (" + function + "(from …)) are not read; give the colour itself");
        break;
    case Kind::Function:
        if (CssEqual(token.text, "calc") || CssEqual(token.text, "var"))
            CssTokens::Fail(token, token.text + "() is not read in colours; give the value itself");
        break;
    default: break;
    }
    CssTokens::Fail(token, "expected a number, percentage or 'none' in " + function + "()");
}

// Reads values up to the closing parenthesis. Example: "255 0 0 / 50%)" gives three channels and
// an alpha; "255, 0, 0, 0.5)" gives four channels with commas set, and the last of them is then
// moved to alpha.
Arguments ReadArguments(CssTokens& tokens, const std::string& function)
{
    Arguments args;
    for (;;) {
        Component c = ReadComponent(tokens, function);
        if (args.alpha)
            CssTokens::Fail(*c.token, "expected ')' after the alpha of " + function + "()");
        args.channels.push_back(c);
        // Checked after each value, so a fifth value fails at its own token.
        if (args.channels.size() > kMostValues)
            CssTokens::Fail(*c.token, "too many values in " + function + "()");
        // Peeked before the TakeIf calls consume it, so that separator errors name the separator
        // itself.
        const CssToken& next = tokens.Peek();
        if (tokens.TakeIf(Kind::Close))
            break;
        // The first separator decides the syntax. A comma after the first value turns on comma
        // syntax; a comma later in space syntax, as in "1 2, 3", is refused.
        if (tokens.TakeIf(Kind::Comma)) {
            if (args.channels.size() == 1)
                args.commas = true;
            else if (!args.commas)
                CssTokens::Fail(next, function + "() separates its values with spaces or commas, not both");
            continue;
        }
        // A slash is taken only in space syntax. The alpha must be followed directly by ')'.
        if (!args.commas && tokens.TakeIf(Kind::Slash)) {
            args.alpha = ReadComponent(tokens, function);
            if (!tokens.TakeIf(Kind::Close))
                CssTokens::Fail(tokens.Peek(), "expected ')' after the alpha of " + function + "()");
            break;
        }
        // In comma syntax, two values must have a comma between them. In space syntax, the loop
        // goes on to read the next value unless the input has ended.
        if (args.commas || next.kind == Kind::End)
            CssTokens::Fail(next, "expected ',' or ')' in " + function + "()");
    }
    // Legacy rgba(255, 0, 0, 0.5) keeps three channels and takes 0.5 as alpha. In space syntax,
    // four channels remain and RequireCount refuses them.
    if (args.commas && args.channels.size() == 4) {
        args.alpha = args.channels.back();
        args.channels.pop_back();
    }
    return args;
}

// The value of a component: a percentage of percentFull, a number times
// numberScale; none is 0.
double Scaled(const Component& c, double percentFull, double numberScale = 1.0)
{
    // Example with rgb(): 50% with percentFull 1 gives 0.5, and the number 128 with numberScale
    // 1/255 gives about 0.502.
    switch (c.type) {
    case Component::Type::Percent: return c.value / 100.0 * percentFull;
    case Component::Type::Number: return c.value * numberScale;
    default: return 0.0;
    }
}

void Require(bool condition, const Component& c, const std::string& what)
{
    if (!condition)
        CssTokens::Fail(*c.token, what);
}

// Angles are already in degrees and a plain number counts as degrees. A percentage is refused.
double Hue(const Component& c, const std::string& function)
{
    Require(c.type != Component::Type::Percent, c, "the hue of " + function + "() is a number or an angle");
    return c.value;  // none is 0
}

// With no alpha the result is 1. none gives 0, 50% gives 0.5, and 1.5 is clamped to 1.
double Alpha(const Arguments& args, const std::string& function)
{
    if (!args.alpha)
        return 1.0;
    Require(args.alpha->type != Component::Type::Angle, *args.alpha,
            "the alpha of " + function + "() is a number or a percentage");
    return std::clamp(Scaled(*args.alpha, 1.0), 0.0, 1.0);
}

// Runs after ReadArguments has split off a legacy alpha, so rgba(1, 2, 3, 0.5) passes with 3.
void RequireCount(const Arguments& args, const CssToken& function, size_t count)
{
    if (args.channels.size() != count)
        CssTokens::Fail(function, function.text + "() takes " + std::to_string(count) + " values and an alpha, got " +
                                      std::to_string(args.channels.size()));
}

// skip exempts the hue's index. The default 99 lies past any index, because ReadArguments stops at
// four values.
void RequireNoAngles(const Arguments& args, const std::string& function, size_t skip = 99)
{
    for (size_t i = 0; i < args.channels.size(); ++i)
        Require(i == skip || args.channels[i].type != Component::Type::Angle, args.channels[i],
                "expected a number or percentage in " + function + "()");
}

// Numbers run 0..255 and percentages 0..100%, each clamped to 0..1. rgb(128 50% none) gives about
// 0.502, 0.5 and 0.
Triple Rgb(const Arguments& args, const std::string& function)
{
    RequireNoAngles(args, function);
    Triple rgb{};
    for (size_t i = 0; i < 3; ++i) {
        const Component& c = args.channels[i];
        if (args.commas) {
            Require(c.type != Component::Type::None, c, "'none' is not taken by " + function + "() with commas");
            // Each channel is compared with the first, so rgb(255, 50%, 0) is refused.
            Require(c.type == args.channels[0].type, c,
                    function + "() with commas takes numbers only or percentages only");
        }
        rgb[i] = std::clamp(Scaled(c, 1.0, 1.0 / 255.0), 0.0, 1.0);
    }
    return rgb;
}

// Saturation or whiteness and lightness or blackness are taken as percentages or as numbers
// divided by 100, then clamped to 0..1. hsl(120 100 50) reaches CssColorSpace::Hsl as (120, 1,
// 0.5).
Triple Hsl(const Arguments& args, const std::string& function, bool hwb)
{
    RequireNoAngles(args, function, 0);
    if (args.commas) {
        // Reaching here with commas means the function is hsl or hsla unless hwb, and hwb refuses
        // commas.
        Require(!hwb, args.channels[1], "hwb() separates its values with spaces, not commas");
        for (const Component& c : args.channels)
            Require(c.type != Component::Type::None, c, "'none' is not taken by " + function + "() with commas");
        for (size_t i = 1; i < 3; ++i)
            Require(args.channels[i].type == Component::Type::Percent, args.channels[i],
                    function + "() with commas takes saturation and lightness in percent");
    }
    const double h = Hue(args.channels[0], function);
    const double a = std::clamp(Scaled(args.channels[1], 1.0, 0.01), 0.0, 1.0);
    const double b = std::clamp(Scaled(args.channels[2], 1.0, 0.01), 0.0, 1.0);
    return hwb ? CssColorSpace::Hwb(h, a, b) : CssColorSpace::Hsl(h, a, b);
}

// The colour space of color(), by its name.
std::optional<CssColorSpace::Space> PredefinedSpace(std::string_view name)
{
    using Space = CssColorSpace::Space;
    // "xyz" and "xyz-d65" both name D65 XYZ.
    static constexpr std::pair<std::string_view, Space> kSpaces[] = {
        {"srgb", Space::Srgb},           {"srgb-linear", Space::SrgbLinear}, {"display-p3", Space::DisplayP3},
        {"a98-rgb", Space::A98Rgb},      {"prophoto-rgb", Space::ProPhotoRgb}, {"rec2020", Space::Rec2020},
        {"xyz", Space::XyzD65},          {"xyz-d65", Space::XyzD65},       {"xyz-d50", Space::XyzD50},
    };
    for (const auto& [spaceName, space] : kSpaces) {
        if (CssEqual(spaceName, name))
            return space;
    }
    return std::nullopt;
}

// Left unclamped so that ReadAt can encode it and test it against the sRGB gamut.
struct SpaceColor {
    Triple linear;  // linear-light sRGB, unclamped
    double alpha;
};

// The colour of a function of another space than sRGB's.
SpaceColor OtherSpace(CssTokens& tokens, const CssToken& function, const std::string& name)
{
    using Space = CssColorSpace::Space;
    std::optional<Space> space;
    // Only color() names its space before its values; the other functions imply Lab or Oklab
    // below.
    if (name == "color") {
        const CssToken& spaceToken = tokens.Take();
        if (spaceToken.kind == Kind::Ident && CssEqual(spaceToken.text, "from"))
            CssTokens::Fail(spaceToken, "relative colours (color(from …)) are not read; give the colour itself");
        if (spaceToken.kind == Kind::Ident)
            space = PredefinedSpace(spaceToken.text);
        if (!space)
            CssTokens::Fail(spaceToken, "expected a colour space of color() (srgb, srgb-linear, display-p3, a98-rgb, "
                                        "prophoto-rgb, rec2020, xyz, xyz-d50 or xyz-d65)");
    }
    const Arguments args = ReadArguments(tokens, name);
    if (args.commas)
        CssTokens::Fail(function, name + "() separates its values with spaces, not commas");
    RequireCount(args, function, 3);
    const bool polar = name == "lch" || name == "oklch";
    // In lch() and oklch() only the third value, the hue, may be an angle; 99 lets none through.
    RequireNoAngles(args, name, polar ? 2 : 99);
    const std::vector<Component>& c = args.channels;
    Triple coords{};
    // color() values: 50% gives 0.5, and numbers are taken as they are.
    if (space) {
        for (size_t i = 0; i < 3; ++i)
            coords[i] = Scaled(c[i], 1.0);
    } else if (name == "lab" || name == "lch") {
        space = Space::Lab;
        // L is a percentage of 100 clamped to 0..100. a and b are percentages of 125, while lch's
        // chroma is a percentage of 150. lab(50% 40% -20%) gives (50, 50, -25).
        coords = {std::clamp(Scaled(c[0], 100.0), 0.0, 100.0), Scaled(c[1], polar ? 150.0 : 125.0),
                  polar ? 0.0 : Scaled(c[2], 125.0)};
    } else {
        space = Space::Oklab;
        // L is a percentage of 1 clamped to 0..1. a, b and oklch's chroma are percentages of 0.4,
        // so 40% gives 0.16.
        coords = {std::clamp(Scaled(c[0], 1.0), 0.0, 1.0), Scaled(c[1], 0.4), polar ? 0.0 : Scaled(c[2], 0.4)};
    }
    // Negative chroma becomes 0, and the hue turns chroma into a and b: oklch(0.7 0.1 180) gives a
    // = -0.1 and b close to 0.
    if (polar) {
        constexpr double radians = 3.14159265358979323846 / 180.0;
        const double chroma = std::max(0.0, coords[1]);
        const double hue = Hue(c[2], name) * radians;
        coords[1] = chroma * std::cos(hue);
        coords[2] = chroma * std::sin(hue);
    }
    const Triple linear = CssColorSpace::ToLinearSrgb(*space, coords);
    // Values too large for the conversion, such as 1e308, overflow to infinities or NaN and are
    // refused here.
    if (!std::all_of(linear.begin(), linear.end(), [](double v) { return std::isfinite(v); }))
        CssTokens::Fail(function, "the values of " + name + "() are out of range");
    return {linear, Alpha(args, name)};
}

std::string Lower(std::string text)
{
    for (char& ch : text)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// Short forms double each digit, so "f80" becomes "ff8800". A missing alpha is appended as "ff".
// Wrong lengths and non-hex digits fail before stoul is reached.
std::optional<uint32_t> Hex(const CssToken& token)
{
    const std::string& digits = token.text;
    if ((digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8) ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        CssTokens::Fail(token, "a hex colour has 3, 4, 6 or 8 hex digits");
    std::string full = digits;
    if (digits.size() <= 4) {
        full.clear();
        for (char ch : digits)
            full += std::string(2, ch);
    }
    if (full.size() == 6)
        full += "ff";
    const uint32_t rgba = uint32_t(std::stoul(full, nullptr, 16));
    // Rotates RRGGBBAA into AARRGGBB: 0x11223344 becomes 0x44112233.
    return rgba >> 8 | rgba << 24;
}

}  // namespace

std::optional<CssColorReader::Color> CssColorReader::ReadAt(CssTokens& tokens, std::vector<std::string>& notices)
{
    // The mark lets every path that finds no colour rewind, leaving the cursor where the caller
    // had it.
    const size_t start = tokens.Mark();
    const CssToken& token = tokens.Take();
    if (token.kind == Kind::Hash)
        return Color{*Hex(token), true};
    if (token.kind == Kind::Ident) {
        if (const std::optional<uint32_t> named = CssNamedColors::Find(token.text))
            return Color{*named, true};
        if (CssEqual(token.text, "currentcolor"))
            CssTokens::Fail(token, "currentcolor is the colour of a page's text, which a gradient alone has not; "
                                   "give a colour");
        // An identifier that is neither a colour name nor currentcolor is left for the caller, for
        // example a gradient keyword.
        tokens.Rewind(start);
        return std::nullopt;
    }
    if (token.kind != Kind::Function) {
        tokens.Rewind(start);
        return std::nullopt;
    }
    const std::string name = Lower(token.text);
    if (name == "rgb" || name == "rgba" || name == "hsl" || name == "hsla" || name == "hwb") {
        const Arguments args = ReadArguments(tokens, name);
        RequireCount(args, token, 3);
        // The first letter separates rgb/rgba from hsl, hsla and hwb.
        const Triple srgb = name[0] == 'r' ? Rgb(args, name) : Hsl(args, name, name == "hwb");
        return Color{CssColorSpace::Pack(srgb, Alpha(args, name)), true};
    }
    if (name == "lab" || name == "lch" || name == "oklab" || name == "oklch" || name == "color") {
        const auto [linear, alpha] = OtherSpace(tokens, token, name);
        const Triple srgb = CssColorSpace::Encode(linear);
        // InGamut allows half a level of overshoot, so a colour within it is only clipped by Pack
        // and gets no notice.
        if (CssColorSpace::InGamut(srgb))
            return Color{CssColorSpace::Pack(srgb, alpha), false};
        const uint32_t mapped = CssColorSpace::Pack(CssColorSpace::GamutMap(srgb), alpha);
        // The notice gives the token's place and the mapped colour as Text prints it.
        notices.push_back(CssTokens::Where(token) + "the " + name + "() colour lies outside sRGB; it is drawn as " + Text(mapped) +
                          ", its nearest sRGB colour");
        return Color{mapped, false};
    }
    tokens.Rewind(start);
    return std::nullopt;
}

// Empty input fails before ReadAt. Any token left after the colour also fails, so the text must be
// one colour and nothing else.
uint32_t CssColorReader::Read(std::string_view text, std::vector<std::string>& notices)
{
    CssTokens tokens(text);
    if (tokens.AtEnd())
        throw ImportError("no colour given");
    const std::optional<Color> color = ReadAt(tokens, notices);
    if (!color)
        CssTokens::Fail(tokens.Peek(), "expected a CSS colour");
    if (!tokens.AtEnd())
        CssTokens::Fail(tokens.Peek(), "expected the end after the colour");
    return color->argb;
}

std::string CssColorReader::Text(uint32_t argb)
{
    // Ten bytes hold '#', eight hex digits and the terminator. 0x80FF0000 gives "#ff000080".
    char text[10];
    if ((argb >> 24) == 0xFF)
        std::snprintf(text, sizeof text, "#%06x", unsigned(argb & 0xFFFFFFu));
    else
        std::snprintf(text, sizeof text, "#%06x%02x", unsigned(argb & 0xFFFFFFu), unsigned(argb >> 24));
    return text;
}

}  // namespace lumora
