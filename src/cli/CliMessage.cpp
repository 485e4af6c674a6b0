#include "CliMessage.h"

#include <cstdio>
#include <string_view>

namespace lumora {

namespace {

// Length of the valid UTF-8 sequence at text[i] that is no control
// character (C1 controls U+0080..U+009F included), or 0.
size_t PrintableUtf8Length(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(i);
    const auto continuation = [&](size_t k) { return (byte(k) & 0xC0u) == 0x80u; };
    if (lead >= 0x20 && lead < 0x7F)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1))
        return lead == 0xC2 && byte(i + 1) < 0xA0 ? 0 : 2;
    if (lead >= 0xE0 && lead <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
        const unsigned second = byte(i + 1);
        const bool overlong = lead == 0xE0 && second < 0xA0;
        const bool surrogate = lead == 0xED && second >= 0xA0;
        return overlong || surrogate ? 0 : 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
        const unsigned second = byte(i + 1);
        const bool outOfRange = (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90);
        return outOfRange ? 0 : 4;
    }
    return 0;
}

}  // namespace

// A file name in quotes, safe to print on a terminal: control characters,
// bytes that are no valid UTF-8 and the backslash itself are written as
// escapes (\n, \t, \xHH, \\), so a name cannot move the cursor or change
// the terminal's state.
std::string CliMessage::Quoted(const std::string& path)
{
    std::string out = "'";
    for (size_t i = 0; i < path.size();) {
        const size_t length = path[i] == '\\' ? 0 : PrintableUtf8Length(path, i);
        if (length > 0) {
            out.append(path, i, length);
            i += length;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(path[i++]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "'";
}

void CliMessage::Print(const std::string& message)
{
    const std::string line = std::string(kProgram) + ": " + message + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace lumora
