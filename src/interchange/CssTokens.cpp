/*
 * Turns CSS text into a flat vector of tokens once, at construction, and then lets the colour and
 * gradient readers walk it with Peek, Take, Mark and Rewind. A private Scanner goes through the
 * text byte by byte, keeping line and column, and drops blanks and comments before each token.
 * Every vector ends in exactly one End token, and Take never moves past it, so Peek always stays
 * in range. Unclosed comments or strings, numbers beyond double and over-long text throw
 * ImportError with a position; Describe, Where and Fail shape tokens into messages.
 */
#include "CssTokens.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "ImportError.h"

// Decisions:
// - Whitespace and comments separate tokens and are then dropped: nothing
//   the readers take depends on them (a colour's "1 2 3" and "1,2,3" are told
//   apart by the commas).
// - Positions are lines and columns from 1, columns in characters (UTF-8
//   continuation bytes do not count).
// - Escapes are not read: a backslash is an Other token, and so is any
//   character that starts no token. The readers refuse them where they
//   matter and pass over them elsewhere (in a layer they do not read).
// - A number beyond the range of double is refused where it is read.

namespace lumora {

namespace {

// Any byte from 0x80 up counts as a name character, so the bytes of a non-ASCII UTF-8 character
// stay inside one name.
bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsName(unsigned char c) { return IsNameStart(c) || std::isdigit(c) || c == '-'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text), m_oneLine(text.find('\n') == std::string_view::npos) {}

    // The position is taken after the blanks are skipped, so a token points at its first
    // character; the closing End token points just past any trailing blanks and comments.
    std::vector<CssToken> Run()
    {
        std::vector<CssToken> tokens;
        for (;;) {
            SkipBlank();
            CssToken token;
            token.line = Line();
            token.column = m_column;
            if (m_at >= m_text.size()) {
                tokens.push_back(token);
                return tokens;
            }
            Next(token);
            tokens.push_back(std::move(token));
        }
    }

private:
    // One-line text has columns alone.
    int Line() const { return m_oneLine ? 0 : m_line; }

    char At(size_t ahead = 0) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0'; }

    // Only bytes that are not 10xxxxxx continuation bytes add a column: the two bytes of "é" move
    // the column by 1. A newline moves to the next line and resets the column to 1.
    void Advance(size_t count = 1)
    {
        for (; count > 0 && m_at < m_text.size(); --count) {
            const unsigned char c = static_cast<unsigned char>(m_text[m_at++]);
            if (c == '\n') {
                ++m_line;
                m_column = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++m_column;
            }
        }
    }

    void SkipBlank()
    {
        for (;;) {
            const char c = At();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                Advance();
            } else if (c == '/' && At(1) == '*') {
                const int line = Line(), column = m_column;
                const size_t close = m_text.find("*/", m_at + 2);
                if (close == std::string_view::npos)
                    throw ImportError("a comment is not closed (*/ missing)", line, column);
                Advance(close + 2 - m_at);
            } else {
                return;
            }
        }
    }

    // "+3", "-.5" and ".5" start numbers, while "-a" or a lone "." do not. Next tests this before
    // StartsName, so "-1" becomes a number, not a name.
    bool StartsNumber() const
    {
        size_t k = (At() == '+' || At() == '-') ? 1 : 0;
        if (At(k) == '.')
            ++k;
        return IsDigit(At(k));
    }

    // A leading "-" starts a name only when a name start or a second "-" follows: "--x" and
    // "-webkit" are names, and a lone "-" becomes an Other token.
    bool StartsName(size_t k = 0) const
    {
        if (At(k) == '-')
            return IsNameStart(static_cast<unsigned char>(At(k + 1))) || At(k + 1) == '-';
        return IsNameStart(static_cast<unsigned char>(At(k)));
    }

    std::string Name()
    {
        const size_t start = m_at;
        while (m_at < m_text.size() && IsName(static_cast<unsigned char>(At())))
            Advance();
        return std::string(m_text.substr(start, m_at - start));
    }

    void Number(CssToken& token)
    {
        size_t end = m_at;
        if (At() == '+' || At() == '-')
            ++end;
        const auto digits = [&] {
            while (end < m_text.size() && IsDigit(m_text[end]))
                ++end;
        };
        digits();
        // A fraction is taken only when a digit follows the dot, so "1." ends at "1". An exponent
        // is taken only when digits follow it, so in "1em" the "e" is left as the start of the
        // unit "em".
        if (end + 1 < m_text.size() && m_text[end] == '.' && IsDigit(m_text[end + 1])) {
            ++end;
            digits();
        }
        if (end < m_text.size() && (m_text[end] == 'e' || m_text[end] == 'E')) {
            size_t e = end + 1;
            if (e < m_text.size() && (m_text[e] == '+' || m_text[e] == '-'))
                ++e;
            if (e < m_text.size() && IsDigit(m_text[e])) {
                end = e;
                digits();
            }
        }
        // from_chars does not accept a leading '+', so it is stepped over; a '-' is parsed by
        // from_chars itself, and token.text still keeps the sign as written.
        const size_t start = m_at + (At() == '+' ? 1 : 0);
        const auto result = std::from_chars(m_text.data() + start, m_text.data() + end, token.value);
        if (result.ec != std::errc() || !std::isfinite(token.value))
            throw ImportError("the number " + std::string(m_text.substr(m_at, end - m_at)) + " is out of range",
                              token.line, token.column);
        token.text = std::string(m_text.substr(m_at, end - m_at));
        Advance(end - m_at);
        if (At() == '%') {
            Advance();
            token.kind = CssToken::Kind::Percentage;
        } else if (StartsName()) {
            // For a dimension the text becomes the unit alone, lower-cased: "10PX" gives value 10
            // and text "px". Describe therefore rebuilds the digits from the value.
            token.kind = CssToken::Kind::Dimension;
            token.text = Name();
            for (char& c : token.text)
                c = char(std::tolower(static_cast<unsigned char>(c)));
        } else {
            token.kind = CssToken::Kind::Number;
        }
    }

    // A string becomes a single Other token, quotes included. Escapes are not read, so the next
    // matching quote closes it, even on a later line.
    void String(CssToken& token)
    {
        const char quote = At();
        const size_t close = m_text.find(quote, m_at + 1);
        if (close == std::string_view::npos)
            throw ImportError(std::string("a string is not closed (") + quote + " missing)", token.line, token.column);
        token.kind = CssToken::Kind::Other;
        token.text = std::string(m_text.substr(m_at, close + 1 - m_at));
        Advance(close + 1 - m_at);
    }

    void Next(CssToken& token)
    {
        const char c = At();
        if (StartsNumber()) {
            Number(token);
        } else if (StartsName()) {
            token.text = Name();
            token.kind = CssToken::Kind::Ident;
            // The "(" must follow the name at once: "rgb (" gives an Ident and then an Open.
            if (At() == '(') {
                Advance();
                token.kind = CssToken::Kind::Function;
            }
        } else if (c == '#' && IsName(static_cast<unsigned char>(At(1)))) {
            Advance();
            token.kind = CssToken::Kind::Hash;
            token.text = Name();
        } else if (c == '"' || c == '\'') {
            String(token);
        } else {
            token.kind = c == ',' ? CssToken::Kind::Comma
                         : c == '/' ? CssToken::Kind::Slash
                         : c == '(' ? CssToken::Kind::Open
                         : c == ')' ? CssToken::Kind::Close
                         : c == ':' ? CssToken::Kind::Colon
                         : c == ';' ? CssToken::Kind::Semicolon
                                    : CssToken::Kind::Other;
            // A whole UTF-8 character, for messages.
            size_t length = 1;
            while (m_at + length < m_text.size() && (static_cast<unsigned char>(m_text[m_at + length]) & 0xC0) == 0x80)
                ++length;
            token.text = std::string(m_text.substr(m_at, length));
            Advance(length);
        }
    }

    std::string_view m_text;
    bool m_oneLine;
    size_t m_at = 0;
    int m_line = 1;
    int m_column = 1;
};

}  // namespace

// Compares byte by byte after std::tolower, so texts of different byte length never match.
bool CssEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

CssTokens::CssTokens(std::string_view text)
{
    // The length is checked before anything is scanned, so over-long input costs no tokenising.
    if (text.size() > kMaxText)
        throw ImportError("the CSS is " + std::to_string(text.size()) + " bytes long; at most " +
                          std::to_string(kMaxText) + " are read");
    m_tokens = Scanner(text).Run();
}

const CssToken& CssTokens::Take()
{
    // Because m_next stops at End, repeated calls keep returning End rather than reading past the
    // vector.
    const CssToken& token = m_tokens[m_next];
    if (token.kind != CssToken::Kind::End)
        ++m_next;
    return token;
}

bool CssTokens::TakeIdent(std::string_view name)
{
    if (Peek().kind != CssToken::Kind::Ident || !CssEqual(Peek().text, name))
        return false;
    Take();
    return true;
}

bool CssTokens::TakeIf(CssToken::Kind kind)
{
    if (Peek().kind != kind)
        return false;
    Take();
    return true;
}

std::string CssTokens::Describe(const CssToken& token)
{
    if (token.kind == CssToken::Kind::End)
        return "the end";
    // For example, Dimension 10 "px" gives "'10px'", Percentage 50 gives "'50%'", Hash "fff" gives
    // "'#fff'", and Function "rgb" gives "'rgb('".
    std::string text = "'";
    if (token.kind == CssToken::Kind::Hash)
        text += '#';
    if (token.kind == CssToken::Kind::Dimension) {
        char number[32];
        const auto end = std::to_chars(number, number + sizeof number, token.value).ptr;
        text.append(number, static_cast<size_t>(end - number));
    }
    text += token.text;
    if (token.kind == CssToken::Kind::Function)
        text += '(';
    else if (token.kind == CssToken::Kind::Percentage)
        text += '%';
    text += '\'';
    return text;
}

std::string CssTokens::Where(const CssToken& token)
{
    // A line of 0 marks one-line text, so only the column is given: "column 5: ".
    return (token.line > 0 ? "line " + std::to_string(token.line) + ", " : std::string()) + "column " +
           std::to_string(token.column) + ": ";
}

void CssTokens::Fail(const CssToken& at, const std::string& what)
{
    // The message names what was expected and the token actually found, and carries that token's
    // line and column.
    throw ImportError(what + ", found " + Describe(at), at.line, at.column);
}

}  // namespace lumora
