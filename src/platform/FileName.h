#pragma once

// File-name rules shared by the document, the image output and lumora-render (src/platform/).

#include <string>
#include <string_view>

namespace lumora {

// Path helpers of the save and open routines. The file-name part of a path
// begins after its last '/'.
class FileName {
public:
    struct Split {
        std::string stem;       // everything before the last dot of the file-name part
        std::string extension;  // that dot and what follows, or empty
    };

    // Splits at the last dot of the file-name part; without one the stem is
    // the whole path and the extension is empty.
    static Split SplitExtension(const std::string& path);
    // The path with its extension removed (the stem of SplitExtension).
    static std::string DropExtension(const std::string& path);
    // Comparisons that ignore the case of A-Z only.
    static bool EqualsNoCase(std::string_view a, std::string_view b);
    static bool EndsWithNoCase(std::string_view text, std::string_view suffix);
};

}  // namespace lumora
