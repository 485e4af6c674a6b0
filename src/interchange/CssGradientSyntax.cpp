/*
 * Turns the tokens of one CSS gradient function into a CssGradient, resolving lengths against the
 * element's width and height. Read binds a short-lived reader to the caller's tokens and notice
 * list, then ReadFunction picks the linear, radial or conic preamble from the function name and
 * ends with ReadStops. The preamble must run first: it sets the angle, centre and radii that stop
 * lengths are divided by. An optional `in` clause sets m_gradient.method and m_methodGiven;
 * without one, ReadStops picks sRGB or Oklab from m_allLegacy. Errors are reported through
 * CssTokens::Fail, and em or rem lengths add a notice.
 */
#include "CssGradientSyntax.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "CssColorReader.h"
#include "CssTokens.h"
#include "ImportError.h"

// Decisions:
// - Lengths in absolute units are taken at CSS's 96 pixels an inch; em and
//   rem at the browsers' default font size of 16 pixels, with a notice.
//   Units that need a page (vw, ex, ch, …), calc() and var() are refused.
// - Without `in`, the gradient mixes in sRGB when every colour is of a
//   legacy form (named, hex, rgb(), hsl(), hwb()), else in Oklab, as CSS
//   Images 4 says. Spaces other than srgb, srgb-linear, oklab and oklch are
//   refused by name; so is a hue method other than `shorter`.
// - Stop positions are fixed up as CSS Images 4 says: an unplaced first stop
//   at 0, last at 1, a position before an earlier one moved up to it, runs
//   of unplaced stops spread evenly. A stop with two positions is two stops.
// - A gradient of one stop is that colour everywhere.

namespace lumora {

namespace {

using Kind = CssToken::Kind;

constexpr double kPi = 3.14159265358979323846;

// Only identifier tokens match, so a string or number whose text equals a name never does.
bool IsOneOf(const CssToken& token, std::initializer_list<std::string_view> names)
{
    return token.kind == Kind::Ident &&
           std::any_of(names.begin(), names.end(), [&](std::string_view name) { return CssEqual(token.text, name); });
}

// Pixels per unit at 96 pixels an inch: 1cm is 96 / 2.54 ≈ 37.8 px, 1pt is 96 / 72 ≈ 1.33 px, and
// 1pc (12pt) is 16 px. em and rem are fixed at 16. The unit is compared exactly with each name in
// the table.
std::optional<double> PixelsPerUnit(const std::string& unit)
{
    static constexpr std::pair<std::string_view, double> kUnits[] = {
        {"px", 1.0},          {"in", 96.0},          {"cm", 96.0 / 2.54}, {"mm", 96.0 / 25.4},
        {"q", 96.0 / 101.6},  {"pt", 96.0 / 72.0},   {"pc", 16.0},        {"em", 16.0},
        {"rem", 16.0},
    };
    for (const auto& [name, pixels] : kUnits) {
        if (unit == name)
            return pixels;
    }
    // An unknown unit; TryLength then tells angle units, which it passes over, from page-dependent
    // ones, which it refuses.
    return std::nullopt;
}

}  // namespace

CssGradientSyntax::CssGradientSyntax(CssTokens& tokens, int32_t width, int32_t height,
                                     std::vector<std::string>& notices)
    : m_tokens(tokens), m_width(width), m_height(height), m_notices(notices)
{
}

// The tokens must stand at the gradient's function token. The reader keeps references to tokens
// and notices, so it lives only for this call.
CssGradient CssGradientSyntax::Read(CssTokens& tokens, int32_t width, int32_t height,
                                    std::vector<std::string>& notices)
{
    CssGradientSyntax reader(tokens, width, height, notices);
    reader.ReadFunction(tokens.Take());
    return reader.m_gradient;
}

void CssGradientSyntax::ReadFunction(const CssToken& function)
{
    // Lowercased so the comparisons below match any case; "repeating-radial-gradient" is flagged
    // as repeating and then read as "radial-gradient".
    std::string name = function.text;
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    m_gradient.repeating = name.starts_with("repeating-");
    if (m_gradient.repeating)
        name = name.substr(std::string("repeating-").size());
    if (name == "linear-gradient") {
        m_gradient.function = CssGradient::Function::Linear;
        ReadLinearPreamble();
    } else if (name == "radial-gradient") {
        m_gradient.function = CssGradient::Function::Radial;
        ReadRadialPreamble();
    } else if (name == "conic-gradient") {
        m_gradient.function = CssGradient::Function::Conic;
        ReadConicPreamble();
    } else {
        CssTokens::Fail(function, "expected a gradient function");
    }
    // Also takes the closing ')', so the whole function is consumed when this returns.
    ReadStops();
}

// Returns false and takes nothing unless the next token is `in`, so each preamble loop can try it
// before every other clause. m_methodGiven makes a second `in` fail and keeps ReadStops from
// switching to Oklab.
bool CssGradientSyntax::ReadMethod()
{
    if (!m_tokens.TakeIdent("in"))
        return false;
    if (m_methodGiven)
        CssTokens::Fail(m_tokens.Peek(), "the gradient names its colour space twice");
    m_methodGiven = true;
    const CssToken& space = m_tokens.Take();
    static constexpr std::pair<std::string_view, Interpolation> kMethods[] = {
        {"srgb", Interpolation::Standard},
        {"srgb-linear", Interpolation::Linear},
        {"oklab", Interpolation::Oklab},
        {"oklch", Interpolation::OkLCh},
    };
    const auto found = std::find_if(std::begin(kMethods), std::end(kMethods),
                                    [&](const auto& m) { return space.kind == Kind::Ident && CssEqual(m.first, space.text); });
    if (found == std::end(kMethods)) {
        // CSS colour spaces that this method list lacks get a message naming them; anything else
        // gets the generic one.
        if (IsOneOf(space, {"hsl", "hwb", "lab", "lch", "display-p3", "a98-rgb", "prophoto-rgb", "rec2020", "xyz",
                            "xyz-d50", "xyz-d65"}))
            CssTokens::Fail(space, "mixing in " + space.text +
                                       " is not one of Lumora's methods; use srgb, srgb-linear, oklab or oklch");
        CssTokens::Fail(space, "expected a colour space after 'in' (srgb, srgb-linear, oklab or oklch)");
    }
    m_gradient.method = found->second;
    // "in oklch shorter hue" is accepted; "in oklch longer hue" and "in oklab shorter hue" both
    // fail.
    if (IsOneOf(m_tokens.Peek(), {"shorter", "longer", "increasing", "decreasing"})) {
        const CssToken& hue = m_tokens.Take();
        if (m_gradient.method != Interpolation::OkLCh)
            CssTokens::Fail(hue, "a hue method applies to oklch only");
        if (!CssEqual(hue.text, "shorter"))
            CssTokens::Fail(hue, "only the shorter hue arc is drawn; leave out '" + hue.text + " hue'");
        if (!m_tokens.TakeIdent("hue"))
            CssTokens::Fail(m_tokens.Peek(), "expected 'hue'");
    }
    return true;
}

// Peeks and takes the token only when it is an angle, so callers can try a length or colour next.
// A unitless 0 counts as 0 degrees. For example, 100grad is 90, 0.25turn is 90, and 1rad ≈ 57.3.
std::optional<double> CssGradientSyntax::TryAngle()
{
    const CssToken& token = m_tokens.Peek();
    double degrees = 0.0;
    if (token.kind == Kind::Number && token.value == 0.0)
        degrees = 0.0;
    else if (token.kind != Kind::Dimension)
        return std::nullopt;
    else if (token.text == "deg")
        degrees = token.value;
    else if (token.text == "grad")
        degrees = token.value * 0.9;
    else if (token.text == "rad")
        degrees = token.value * 180.0 / kPi;
    else if (token.text == "turn")
        degrees = token.value * 360.0;
    else
        return std::nullopt;
    // A huge value can overflow to infinity once converted, such as turns times 360.
    if (!std::isfinite(degrees))
        CssTokens::Fail(token, "the angle is out of range");
    m_tokens.Take();
    return degrees;
}

// Yields pixels or a percentage, never both; a percentage stays unresolved until Length::Of gets
// the axis extent. A unitless 0 is the empty Length. Angle dimensions give nullopt without
// failing, which ends a size or position list.
std::optional<CssGradientSyntax::Length> CssGradientSyntax::TryLength(bool percentAllowed)
{
    const CssToken& token = m_tokens.Peek();
    if (token.kind == Kind::Number && token.value == 0.0) {
        m_tokens.Take();
        return Length{};
    }
    if (token.kind == Kind::Percentage && percentAllowed) {
        m_tokens.Take();
        return Length{0.0, token.value};
    }
    if (token.kind == Kind::Function && (CssEqual(token.text, "calc") || CssEqual(token.text, "var")))
        CssTokens::Fail(token, token.text + "() is not read; give the length itself");
    if (token.kind != Kind::Dimension)
        return std::nullopt;
    const std::optional<double> perUnit = PixelsPerUnit(token.text);
    if (!perUnit) {
        if (token.text == "deg" || token.text == "grad" || token.text == "rad" || token.text == "turn")
            return std::nullopt;
        CssTokens::Fail(token, "the unit " + token.text + " depends on the page; give px or %");
    }
    if (token.text == "em" || token.text == "rem")
        m_notices.push_back(CssTokens::Where(token) + token.text + " is taken as 16 pixels, the browsers' default font size");
    // A finite value times its unit can still overflow, as with a very large number of inches.
    if (!std::isfinite(token.value * *perUnit))
        CssTokens::Fail(token, "the length is out of range");
    m_tokens.Take();
    return Length{token.value * *perUnit, 0.0};
}

// `in` may come before or after the direction, as in "in oklab to right" or "to right in oklab".
// Once a direction is read, the loop continues only for a method. A comma is required only when
// something was read; otherwise the first token starts the stops.
void CssGradientSyntax::ReadLinearPreamble()
{
    bool direction = false;
    for (;;) {
        if (ReadMethod())
            continue;
        if (direction)
            break;
        if (const std::optional<double> angle = TryAngle()) {
            m_gradient.angle = *angle;
        } else if (m_tokens.TakeIdent("to")) {
            // x and y are −1, 0 or 1 per axis. Sides give fixed angles: atan2(1, 0) = 90 for
            // right, and atan2(0, −1) = 180 for bottom. A corner depends on the box: "to top
            // right" on 200 × 100 is atan2(100, 200) ≈ 26.6 degrees, not 45.
            double x = 0.0, y = 0.0;
            for (int i = 0; i < 2 && IsOneOf(m_tokens.Peek(), {"left", "right", "top", "bottom"}); ++i) {
                const CssToken& side = m_tokens.Take();
                const bool horizontal = IsOneOf(side, {"left", "right"});
                if ((horizontal && x != 0.0) || (!horizontal && y != 0.0))
                    CssTokens::Fail(side, "expected a side of the other axis after 'to'");
                (horizontal ? x : y) = IsOneOf(side, {"right", "bottom"}) ? 1.0 : -1.0;
            }
            if (x == 0.0 && y == 0.0)
                CssTokens::Fail(m_tokens.Peek(), "expected a side or corner after 'to' (top, right, bottom, left)");
            // A corner's direction is perpendicular to the diagonal through
            // the two other corners.
            m_gradient.angle = x != 0.0 && y != 0.0 ? std::atan2(x * m_height, -y * m_width) * 180.0 / kPi
                                                    : std::atan2(x, -y) * 180.0 / kPi;
        } else {
            break;
        }
        direction = true;
    }
    if (direction || m_methodGiven) {
        if (!m_tokens.TakeIf(Kind::Comma))
            CssTokens::Fail(m_tokens.Peek(), "expected ',' after the gradient's direction");
    }
}

// Collects up to four values. Three or four are regrouped as keyword-plus-offset pairs, so "right
// 10px bottom 20px" on 200 × 100 gives x = 190 and y = 80. An axis left unset stays at the centre,
// so "top" alone gives x = 100 and y = 0.
void CssGradientSyntax::ReadPosition(double& x, double& y)
{
    // Each value: a keyword, a length, or (in the three and four value
    // forms) a keyword with the length after it.
    struct Value {
        const CssToken* token;
        const CssToken* keyword;
        std::optional<Length> length;
    };
    std::vector<Value> values;
    while (values.size() < 4) {
        const CssToken& token = m_tokens.Peek();
        if (IsOneOf(token, {"left", "right", "top", "bottom", "center"})) {
            values.push_back({&token, &m_tokens.Take(), std::nullopt});
        } else if (const std::optional<Length> length = TryLength(true)) {
            values.push_back({&token, nullptr, length});
        } else {
            break;
        }
    }
    if (values.empty())
        CssTokens::Fail(m_tokens.Peek(), "expected a position after 'at'");
    if (values.size() > 2) {
        // Keywords, each with an offset after it.
        std::vector<Value> grouped;
        for (const Value& v : values) {
            if (v.keyword)
                grouped.push_back(v);
            else if (!grouped.empty() && !grouped.back().length && !IsOneOf(*grouped.back().keyword, {"center"}))
                grouped.back().length = v.length;
            else
                CssTokens::Fail(*v.token, "an offset in a position follows left, right, top or bottom");
        }
        if (grouped.size() != 2)
            CssTokens::Fail(*values.back().token, "a position of three or four values has two keywords");
        values = grouped;
    }
    std::optional<double> px, py;
    // left, right, top and bottom decide the axis whatever asX says; center and bare lengths take
    // asX. right and bottom measure from the far edge, so "right 25%" on a width of 200 is 150.
    const auto place = [&](const Value& v, bool asX) {
        if (v.keyword && (IsOneOf(*v.keyword, {"left", "right"}) || IsOneOf(*v.keyword, {"top", "bottom"})))
            asX = IsOneOf(*v.keyword, {"left", "right"});
        std::optional<double>& slot = asX ? px : py;
        if (slot)
            CssTokens::Fail(*v.token, "the position gives the same axis twice");
        const double extent = asX ? m_width : m_height;
        const Length offset = v.length.value_or(Length{});
        if (v.keyword && IsOneOf(*v.keyword, {"center"}))
            slot = extent * 0.5;
        else if (v.keyword && IsOneOf(*v.keyword, {"right", "bottom"}))
            slot = extent - offset.Of(extent);
        else
            slot = offset.Of(extent);
    };
    // Two plain values are horizontal then vertical, unless keywords say
    // otherwise (top left).
    const auto is = [](const Value& v, std::initializer_list<std::string_view> names) {
        return v.keyword && IsOneOf(*v.keyword, names);
    };
    // "top left" and "top center" are swapped so that top sets y. "center top" is not swapped, and
    // "10px left" fails because a length cannot take the horizontal slot before a horizontal
    // keyword.
    const bool swapped = values.size() == 2 && (is(values[0], {"top", "bottom"}) || is(values[1], {"left", "right"}));
    if (swapped && !values[0].keyword)
        CssTokens::Fail(*values[1].token, "a horizontal keyword after a length in a position");
    place(values[0], !swapped);
    if (values.size() == 2)
        place(values[1], swapped);
    x = px.value_or(m_width * 0.5);
    y = py.value_or(m_height * 0.5);
}

// Shape, extent keyword or explicit sizes, and `at`, each once, in any order, with `in` anywhere.
// An extent and sizes exclude each other. After `at`, only a method may follow. Defaults are the
// element's centre, farthest-corner, and a circle only when exactly one size is given.
void CssGradientSyntax::ReadRadialPreamble()
{
    std::optional<bool> circle;
    std::optional<std::string> extent;
    std::vector<Length> sizes;
    const CssToken* sizeToken = nullptr;
    bool any = false, at = false;
    for (;;) {
        if (ReadMethod()) {
            any = true;
            continue;
        }
        if (at)
            break;
        if (!circle && IsOneOf(m_tokens.Peek(), {"circle", "ellipse"})) {
            circle = CssEqual(m_tokens.Take().text, "circle");
        } else if (!extent && sizes.empty() &&
                   IsOneOf(m_tokens.Peek(), {"closest-side", "closest-corner", "farthest-side", "farthest-corner"})) {
            extent = m_tokens.Take().text;
            for (char& c : *extent)
                c = char(std::tolower(static_cast<unsigned char>(c)));
        } else if (!extent && sizes.empty() && m_tokens.Peek().kind != Kind::Ident) {
            sizeToken = &m_tokens.Peek();
            while (sizes.size() < 2) {
                const CssToken& token = m_tokens.Peek();
                const std::optional<Length> length = TryLength(true);
                if (!length)
                    break;
                if (length->percent < 0.0 || length->pixels < 0.0)
                    CssTokens::Fail(token, "a radial gradient's size cannot be negative");
                sizes.push_back(*length);
            }
            if (sizes.empty())
                break;
        } else if (m_tokens.TakeIdent("at")) {
            ReadPosition(m_gradient.centerX, m_gradient.centerY);
            at = true;
            any = true;
            continue;
        } else {
            break;
        }
        any = true;
    }
    if (!at) {
        m_gradient.centerX = m_width * 0.5;
        m_gradient.centerY = m_height * 0.5;
    }
    if (any && !m_tokens.TakeIf(Kind::Comma))
        CssTokens::Fail(m_tokens.Peek(), "expected ',' after the radial gradient's shape");
    const bool isCircle = circle.value_or(sizes.size() == 1);
    if (sizes.size() == 1 && !isCircle)
        CssTokens::Fail(*sizeToken, "an ellipse takes two sizes");
    if (sizes.size() == 2 && isCircle)
        CssTokens::Fail(*sizeToken, "a circle takes one size");
    if (sizes.size() == 1 && sizes[0].percent != 0.0)
        CssTokens::Fail(*sizeToken, "a circle's size is a length, not a percentage");
    const double cx = m_gradient.centerX, cy = m_gradient.centerY;
    if (!sizes.empty()) {
        m_gradient.radiusX = sizes[0].Of(m_width);
        m_gradient.radiusY = sizes.size() == 2 ? sizes[1].Of(m_height) : m_gradient.radiusX;
        return;
    }
    // dx and dy are the distances from the centre to the nearer or farther vertical and horizontal
    // sides. fabs keeps them positive when the centre lies outside the box. On 200 × 100 with the
    // centre at (50, 50), farthest gives dx = 150 and dy = 50.
    const std::string which = extent.value_or("farthest-corner");
    const bool closest = which.starts_with("closest");
    const double dx = closest ? std::min(std::fabs(cx), std::fabs(m_width - cx)) : std::max(std::fabs(cx), std::fabs(m_width - cx));
    const double dy = closest ? std::min(std::fabs(cy), std::fabs(m_height - cy)) : std::max(std::fabs(cy), std::fabs(m_height - cy));
    const bool corner = which.ends_with("corner");
    if (isCircle) {
        // With dx = 150 and dy = 50, a farthest-corner circle has r = hypot(150, 50) ≈ 158.1, and
        // a closest-side circle has r = 50.
        const double r = corner ? std::hypot(dx, dy) : (closest ? std::min(dx, dy) : std::max(dx, dy));
        m_gradient.radiusX = m_gradient.radiusY = r;
    } else if (corner) {
        // The side's proportions, through the corner.
        m_gradient.radiusX = dx * std::sqrt(2.0);
        // Scaling both sides by √2 keeps their ratio and passes through the corner: (150 / 212.1)²
        // + (50 / 70.7)² = 0.5 + 0.5 = 1.
        m_gradient.radiusY = dy * std::sqrt(2.0);
    } else {
        m_gradient.radiusX = dx;
        m_gradient.radiusY = dy;
    }
}

// Defaults are a start of 0 degrees at the element's centre. `from` is accepted only before `at`,
// each once, and `in` may come anywhere.
void CssGradientSyntax::ReadConicPreamble()
{
    bool from = false, at = false;
    m_gradient.angle = 0.0;
    m_gradient.centerX = m_width * 0.5;
    m_gradient.centerY = m_height * 0.5;
    for (;;) {
        if (ReadMethod())
            continue;
        if (!from && !at && m_tokens.TakeIdent("from")) {
            const std::optional<double> angle = TryAngle();
            if (!angle)
                CssTokens::Fail(m_tokens.Peek(), "expected an angle after 'from'");
            m_gradient.angle = *angle;
            from = true;
        } else if (!at && m_tokens.TakeIdent("at")) {
            ReadPosition(m_gradient.centerX, m_gradient.centerY);
            at = true;
        } else {
            break;
        }
    }
    if ((from || at || m_methodGiven) && !m_tokens.TakeIf(Kind::Comma))
        CssTokens::Fail(m_tokens.Peek(), "expected ',' after the conic gradient's start and centre");
}

// The CSS gradient line's length for the current angle: 200 × 100 at 90 degrees gives 200, and at
// 45 degrees gives about 141.4 + 70.7 ≈ 212.1. A `to` corner angle was already computed from the
// box.
double CssGradientSyntax::GradientLength() const
{
    const double a = m_gradient.angle * kPi / 180.0;
    return std::fabs(m_width * std::sin(a)) + std::fabs(m_height * std::cos(a));
}

std::optional<double> CssGradientSyntax::TryStopPosition()
{
    if (m_gradient.function == CssGradient::Function::Conic) {
        if (m_tokens.Peek().kind == Kind::Percentage)
            return m_tokens.Take().value / 100.0;
        const std::optional<double> angle = TryAngle();
        return angle ? std::optional<double>(*angle / 360.0) : std::nullopt;
    }
    const std::optional<Length> length = TryLength(true);
    if (!length)
        return std::nullopt;
    // Percentages, and a unitless 0 whose percent is 0, come out directly as percent / 100.
    if (length->pixels == 0.0)
        return length->percent / 100.0;
    const double reference =
        m_gradient.function == CssGradient::Function::Linear ? GradientLength() : m_gradient.radiusX;
    // Along a line or ray of no length every place is its start or beyond.
    if (reference <= 0.0)
        return length->pixels > 0.0 ? 1.0 : 0.0;
    return length->pixels / reference;
}

// Each comma-separated item holds up to two positions, either before or after a colour. A single
// position with no colour is a hint, so "red 10% 30%" becomes two stops at 0.1 and 0.3. A hint may
// not come first, follow another hint or come last. The list ends at ')'.
void CssGradientSyntax::ReadStops()
{
    std::vector<RawStop> raw;
    for (;;) {
        const CssToken& start = m_tokens.Peek();
        std::vector<double> positions;
        for (std::optional<double> p; positions.size() < 2 && (p = TryStopPosition());)
            positions.push_back(*p);
        std::optional<CssColorReader::Color> color = CssColorReader::ReadAt(m_tokens, m_notices);
        if (color && positions.empty()) {
            for (std::optional<double> p; positions.size() < 2 && (p = TryStopPosition());)
                positions.push_back(*p);
        }
        if (!color) {
            if (positions.size() != 1)
                CssTokens::Fail(m_tokens.Peek(), "expected a colour stop");
            if (raw.empty() || raw.back().hint)
                CssTokens::Fail(start, "a colour hint stands between two colour stops");
            raw.push_back({positions[0], 0u, true, &start});
        } else {
            // One modern colour form among the stops is enough to make the gradient mix in Oklab
            // when no `in` is given.
            m_allLegacy = m_allLegacy && color->legacy;
            if (positions.empty())
                raw.push_back({std::nullopt, color->argb, false, &start});
            for (double p : positions)
                raw.push_back({p, color->argb, false, &start});
        }
        const CssToken& next = m_tokens.Take();
        if (next.kind == Kind::Close)
            break;
        if (next.kind != Kind::Comma)
            CssTokens::Fail(next, "expected ',' or ')' after a colour stop");
    }
    // raw is never empty here: the first item is either a colour stop or fails as a hint with
    // nothing before it.
    if (raw.back().hint)
        CssTokens::Fail(*raw.back().token, "a colour hint stands between two colour stops");
    if (!m_methodGiven && !m_allLegacy)
        m_gradient.method = Interpolation::Oklab;
    FixStops(raw);
}

// Fixes positions in place. First and last default to 0 and 1. Each placed position is raised to
// the running maximum, so "red 50%, blue 20%" puts blue at 0.5. Runs of unplaced stops are then
// spread between their placed neighbours.
void CssGradientSyntax::FixStops(std::vector<RawStop>& raw)
{
    if (!raw.front().position)
        raw.front().position = 0.0;
    if (!raw.back().position)
        raw.back().position = 1.0;
    double highest = *raw.front().position;
    for (RawStop& stop : raw) {
        if (stop.position) {
            highest = std::max(highest, *stop.position);
            stop.position = highest;
        }
    }
    // Unplaced stops between two placed ones, evenly (hints are placed).
    for (size_t i = 0; i < raw.size();) {
        if (raw[i].position) {
            ++i;
            continue;
        }
        size_t end = i;
        while (!raw[end].position)
            ++end;
        const double from = *raw[i - 1].position, to = *raw[end].position;
        // For red, green, blue, yellow with only the ends placed: i = 1, end = 3, so green is at
        // 1/3 and blue at 2/3.
        for (size_t k = i; k < end; ++k)
            raw[k].position = from + (to - from) * double(k - i + 1) / double(end - i + 1);
        i = end;
    }
    // A hint is stored on the stop before it; ReadStops guarantees one exists.
    for (const RawStop& stop : raw) {
        if (stop.hint)
            m_gradient.stops.back().hint = *stop.position;
        else
            m_gradient.stops.push_back({*stop.position, stop.color, std::nullopt});
    }
}

}  // namespace lumora
