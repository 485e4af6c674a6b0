// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "OutputFormat.h"

namespace lumora {

std::optional<OutputFormat> OutputFormat::FromExtension(std::string_view extension)
{
    std::string lower(extension);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (lower == ".svg")
        return OutputFormat{std::nullopt, lower};
    if (const std::optional<ImageFormat> image = ImageFormatFromExtension(extension))
        return OutputFormat{image, lower};
    return std::nullopt;
}

std::optional<OutputFormat> OutputFormat::FromName(std::string_view name)
{
    if (name.empty() || name[0] == '.')
        return std::nullopt;
    std::string extension(1, '.');
    extension.append(name);
    return FromExtension(extension);
}

}  // namespace lumora
