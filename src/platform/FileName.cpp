// File-name rules shared by the document, the image output and lumora-render (src/platform/).
#include "FileName.h"

#include <algorithm>

namespace lumora {

namespace {

// Lowers only A-Z and leaves every other byte unchanged, including the bytes of multi-byte UTF-8
// characters, so the comparisons below do not depend on the locale.
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

FileName::Split FileName::SplitExtension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A dot before the last slash belongs to a folder name, so for "a.b/c" the dot at 1 lies
    // before nameStart 2 and the whole path is the stem; "/home/.rc" splits into "/home/" and
    // ".rc".
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return {path, std::string()};
    return {path.substr(0, dot), path.substr(dot)};
}

std::string FileName::DropExtension(const std::string& path)
{
    return SplitExtension(path).stem;
}

bool FileName::EqualsNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this std::equal reads b only for as many characters as
    // a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool FileName::EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    // Compares only the last suffix.size() characters, so an empty suffix always matches.
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace lumora
