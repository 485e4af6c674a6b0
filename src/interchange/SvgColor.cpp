// Interchange library (src/interchange/, lumora_interchange): no Qt.
#include "SvgColor.h"

#include <string>
#include <vector>

#include "CssColorReader.h"
#include "ImportError.h"
#include "SvgValues.h"
#include "platform/FileName.h"

// stop-color is a CSS colour, read by the CSS colour reader; SVG adds
// currentColor (resolved by the caller) and an ICC colour after the sRGB
// one, which is passed over.

namespace lumora {

std::optional<uint32_t> SvgColor::Parse(std::string_view text)
{
    std::string_view color = SvgValues::Trimmed(text);
    const int start = int(color.data() - text.data());
    std::string lowered(color);
    for (char& c : lowered)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    const size_t icc = lowered.find("icc-color(");
    if (icc != std::string::npos && icc > 0)
        color = SvgValues::Trimmed(color.substr(0, icc));
    if (color.empty())
        throw ImportError("a colour is missing", 0, start + 1);
    if (FileName::EqualsNoCase(color, "currentcolor"))
        return std::nullopt;
    std::vector<std::string> notices;
    try {
        return CssColorReader::Read(color, notices);
    } catch (const ImportError& error) {
        throw ImportError(error.what(), 0, start + error.Column());
    }
}

}  // namespace lumora
