// Interchange library (src/interchange/, lumora_interchange): no Qt.
#include "SvgValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ImportError.h"

namespace lumora {

namespace {

// Turns the degrees of rotate, skewX and skewY into the radians that std::cos, std::sin and
// std::tan take.
constexpr double kPi = 3.14159265358979323846;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ASCII only and independent of the locale, so unit names and exponent letters compare the same
// everywhere.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// The column is one-based, so an offset of 0 in the value becomes column 1. GradientBuilder::Value
// takes the 1 back off to point into the attribute's text.
[[noreturn]] void Fail(const std::string& what, size_t at) { throw ImportError(what, 0, int(at) + 1); }

// Reads SVG's values from left to right.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    size_t At() const { return m_at; }
    bool AtEnd() const { return m_at >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }
    void SkipSpace()
    {
        while (!AtEnd() && IsSpace(m_text[m_at]))
            ++m_at;
    }
    // Whitespace with at most one comma.
    void SkipSeparator()
    {
        SkipSpace();
        if (Peek() == ',') {
            ++m_at;
            SkipSpace();
        }
    }
    bool Take(char c)
    {
        if (Peek() != c)
            return false;
        ++m_at;
        return true;
    }
    std::string_view Rest() const { return m_text.substr(std::min(m_at, m_text.size())); }
    // Reads ASCII letters and '%' together, so "50%" yields the unit "%", while "5px%" yields
    // "px%", which ReadLength refuses as an unknown unit.
    std::string_view Letters()
    {
        const size_t start = m_at;
        while (!AtEnd() && ((Lower(m_text[m_at]) >= 'a' && Lower(m_text[m_at]) <= 'z') || m_text[m_at] == '%'))
            ++m_at;
        return m_text.substr(start, m_at - start);
    }
    // A number, or nullopt (nothing taken) when none starts here.
    std::optional<double> TryNumber()
    {
        // The grammar is checked by hand before std::from_chars, which also accepts "inf" or "nan"
        // and refuses a leading '+'. For example, "+1.5e3" leaves i after the 3, from skips the
        // '+', and v is 1500.
        size_t i = m_at;
        if (i < m_text.size() && (m_text[i] == '+' || m_text[i] == '-'))
            ++i;
        const size_t digitsStart = i;
        while (i < m_text.size() && IsDigit(m_text[i]))
            ++i;
        bool digits = i > digitsStart;
        if (i < m_text.size() && m_text[i] == '.') {
            const size_t fraction = ++i;
            while (i < m_text.size() && IsDigit(m_text[i]))
                ++i;
            digits = digits || i > fraction;
        }
        if (!digits)
            return std::nullopt;
        // An 'e' without digits after it is left unread. In "2em" the number is 2, and Letters
        // then reads the unit "em".
        if (i < m_text.size() && Lower(m_text[i]) == 'e') {
            size_t j = i + 1;
            if (j < m_text.size() && (m_text[j] == '+' || m_text[j] == '-'))
                ++j;
            if (j < m_text.size() && IsDigit(m_text[j])) {
                while (j < m_text.size() && IsDigit(m_text[j]))
                    ++j;
                i = j;
            }
        }
        size_t from = m_at;
        if (m_text[from] == '+')
            ++from;
        double v = 0.0;
        const auto result = std::from_chars(m_text.data() + from, m_text.data() + i, v);
        // std::from_chars reports result_out_of_range for "1e400". The error points at where the
        // number begins, since m_at has not yet moved.
        if (result.ec != std::errc() || !std::isfinite(v))
            Fail("the number is out of range", m_at);
        m_at = i;
        return v;
    }
    double Number()
    {
        const std::optional<double> v = TryNumber();
        if (!v)
            Fail(AtEnd() ? "a number is missing" : "expected a number", m_at);
        return *v;
    }
    void ExpectEnd()
    {
        SkipSpace();
        if (!AtEnd())
            Fail("unexpected " + SvgValues::Quoted(Rest().substr(0, 20)), m_at);
    }

private:
    std::string_view m_text;
    // Offset of the next unread character; it only grows, and no method moves it past the text's
    // end.
    size_t m_at = 0;
};

// The arguments of one transform function, up to its closing parenthesis.
std::vector<double> Arguments(Scanner& s)
{
    std::vector<double> args;
    s.SkipSpace();
    if (!s.Take('('))
        Fail("expected \"(\"", s.At());
    s.SkipSpace();
    // Numbers are split by whitespace with at most one comma, so "(1, 2 3)" gives three numbers
    // and "(1,,2)" fails at the second comma. "()" gives none, and TransformFunction then refuses
    // the count.
    while (!s.Take(')')) {
        if (!args.empty())
            s.SkipSeparator();
        args.push_back(s.Number());
        s.SkipSpace();
        if (s.AtEnd())
            Fail("\")\" is missing", s.At());
    }
    return args;
}

SvgAffine TransformFunction(std::string_view name, const std::vector<double>& v, size_t at)
{
    // Refuses any argument count not listed, at the function name's position. Names are matched
    // case-sensitively, unlike units.
    const auto expect = [&](std::initializer_list<size_t> counts) {
        for (size_t n : counts)
            if (v.size() == n)
                return;
        Fail(std::string(name) + "() cannot take " + std::to_string(v.size()) + " numbers", at);
    };
    if (name == "matrix") {
        expect({6});
        return {v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    if (name == "translate") {
        expect({1, 2});
        return {1, 0, 0, 1, v[0], v.size() > 1 ? v[1] : 0.0};
    }
    if (name == "scale") {
        expect({1, 2});
        return {v[0], 0, 0, v.size() > 1 ? v[1] : v[0], 0, 0};
    }
    if (name == "rotate") {
        expect({1, 3});
        const double r = v[0] * kPi / 180.0;
        // The coefficients a b c d follow SVG's matrix() order. For example, rotate(90) sends (1,
        // 0) to (0, 1), a quarter turn clockwise on screen since y points down.
        const SvgAffine turn{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
        if (v.size() == 1)
            return turn;
        // Moves (cx, cy) to the origin, turns, and moves it back, so the given point stays fixed.
        return SvgAffine{1, 0, 0, 1, v[1], v[2]} * turn * SvgAffine{1, 0, 0, 1, -v[1], -v[2]};
    }
    if (name == "skewX") {
        expect({1});
        // skewX(45) has c = 1, so x' = x + y.
        return {1, 0, std::tan(v[0] * kPi / 180.0), 1, 0, 0};
    }
    if (name == "skewY") {
        expect({1});
        return {1, std::tan(v[0] * kPi / 180.0), 0, 1, 0, 0};
    }
    Fail("unknown transform " + SvgValues::Quoted(name), at);
}

}  // namespace

// Composition: (A * B).Apply(p) equals A.Apply(B.Apply(p)), so B acts first.
SvgAffine SvgAffine::operator*(const SvgAffine& m) const
{
    return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
}

std::pair<double, double> SvgAffine::Apply(double x, double y) const
{
    return {a * x + c * y + e, b * x + d * y + f};
}

// Returns a view of the same characters, so an offset into the result still points into the
// caller's text.
std::string_view SvgValues::Trimmed(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string SvgValues::Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

double SvgValues::Number(std::string_view text)
{
    Scanner s(text);
    s.SkipSpace();
    const double v = s.Number();
    s.ExpectEnd();
    return v;
}

SvgValues::Length SvgValues::ReadLength(std::string_view text)
{
    Scanner s(text);
    s.SkipSpace();
    const double v = s.Number();
    const size_t unitAt = s.At();
    const std::string_view unit = s.Letters();
    // A space between number and unit, as in "10 px", makes Letters read nothing and leaves "px"
    // for ExpectEnd to refuse.
    s.ExpectEnd();
    struct Known {
        std::string_view name;
        double px;
    };
    // Uses CSS's 96 pixels to the inch, so "12pt" becomes 12 × 96/72 = 16 with Unit::Absolute. A
    // percentage stays as given ("50%" returns 50) for the caller to divide, and a bare number
    // comes back unchanged with Unit::None.
    static constexpr Known kUnits[] = {{"px", 1.0},          {"pt", 96.0 / 72.0}, {"pc", 16.0},
                                       {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54}, {"in", 96.0}};
    if (unit.empty())
        return {v, Unit::None};
    if (unit == "%")
        return {v, Unit::Percent};
    for (const Known& k : kUnits)
        if (EqualsIgnoringCase(unit, k.name))
            return {v * k.px, Unit::Absolute};
    Fail("unknown unit " + Quoted(unit), unitAt);
}

double SvgValues::Fraction(std::string_view text)
{
    Scanner s(text);
    s.SkipSpace();
    double v = s.Number();
    // "50%" gives 0.5. The result is clamped, so "150%" gives 1 and "-2" gives 0; "50 %" fails
    // because '%' must follow the number directly.
    if (s.Take('%'))
        v /= 100.0;
    s.ExpectEnd();
    return std::clamp(v, 0.0, 1.0);
}

SvgAffine SvgValues::Transform(std::string_view text)
{
    SvgAffine m;
    Scanner s(text);
    s.SkipSpace();
    while (!s.AtEnd()) {
        const size_t at = s.At();
        const std::string_view name = s.Letters();
        if (name.empty())
            Fail("expected a transform", at);
        // Each new function is multiplied on the right, so the last one written acts on points
        // first. For example, "translate(10) scale(2)" sends x = 1 to 2 and then to 12.
        m = m * TransformFunction(name, Arguments(s), at);
        s.SkipSeparator();
    }
    return m;
}

std::vector<double> SvgValues::NumberList(std::string_view text)
{
    std::vector<double> numbers;
    Scanner s(text);
    s.SkipSpace();
    while (!s.AtEnd()) {
        numbers.push_back(s.Number());
        // A comma after the last number is consumed too, so "1,2," gives {1, 2}.
        s.SkipSeparator();
    }
    return numbers;
}

std::vector<SvgValues::Declaration> SvgValues::Declarations(std::string_view text)
{
    // Comments become spaces of their length, so that places stay.
    std::string plain(text);
    for (size_t i = plain.find("/*"); i != std::string::npos; i = plain.find("/*", i)) {
        const size_t end = std::min(plain.find("*/", i + 2), plain.size() - 2) + 2;
        std::fill(plain.begin() + ptrdiff_t(i), plain.begin() + ptrdiff_t(end), ' ');
        i = end;
    }
    std::vector<Declaration> declarations;
    const std::string_view all = plain;
    for (size_t start = 0; start < all.size();) {
        // A piece without a colon is skipped. Repeated names are all kept in order, so Property,
        // which keeps the last match, gets the later declaration.
        const size_t end = std::min(all.find(';', start), all.size());
        const std::string_view one = all.substr(start, end - start);
        const size_t colon = one.find(':');
        if (colon != std::string_view::npos) {
            std::string name(Trimmed(one.substr(0, colon)));
            for (char& c : name)
                c = Lower(c);
            std::string_view value = Trimmed(one.substr(colon + 1));
            // Everything from the first '!' on, such as "!important", is dropped. The name is
            // lowercased, but the value keeps its case.
            value = Trimmed(value.substr(0, value.find('!')));
            // The offset is measured in the blanked copy, which keeps the text's positions. For
            // example, "stop-color: red" gives offset 12, where "red" begins.
            declarations.push_back({std::move(name), std::string(value), size_t(value.data() - all.data())});
        }
        start = end + 1;
    }
    return declarations;
}

}  // namespace lumora
