#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// One CSS token, as the readers of colours and gradients need them.
struct CssToken {
    enum class Kind {
        Ident,      // name: text
        Function,   // name( : text without the parenthesis
        Number,     // value
        Percentage, // value in percent
        Dimension,  // value and unit (text, lower case)
        Hash,       // #text
        Comma,
        Slash,
        Open,       // (
        Close,      // )
        Colon,
        Semicolon,
        Other,      // any other character (text)
        End,
    };
    Kind kind = Kind::End;
    std::string text;
    double value = 0.0;
    int line = 1;  // 0 in one-line text
    int column = 1;
};

// The tokens of a text, comments and whitespace left out (whitespace is
// never significant to the readers). Throws ImportError for an unclosed
// comment or string, or a text too long to read.
class CssTokens {
public:
    explicit CssTokens(std::string_view text);

    // The next token, or End; Take moves past it.
    const CssToken& Peek() const { return m_tokens[m_next]; }
    const CssToken& Take();
    bool AtEnd() const { return Peek().kind == CssToken::Kind::End; }
    // True, moving past it, when the next token is the identifier name
    // (letter case ignored).
    bool TakeIdent(std::string_view name);
    bool TakeIf(CssToken::Kind kind);
    size_t Mark() const { return m_next; }
    void Rewind(size_t mark) { m_next = mark; }

    // An ImportError at a token ("what, found X").
    [[noreturn]] static void Fail(const CssToken& at, const std::string& what);
    // "line 3, column 12: " of a token, or "column 12: " in one-line text.
    static std::string Where(const CssToken& token);
    // The token as the user wrote it, for messages.
    static std::string Describe(const CssToken& token);

    // The largest text read: longer input is refused, not read.
    static constexpr size_t kMaxText = 1 << 20;

private:
    std::vector<CssToken> m_tokens;
    size_t m_next = 0;
};

// Letter case ignored, ASCII only, as CSS compares keywords.
bool CssEqual(std::string_view a, std::string_view b);

}  // namespace lumora
