#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <optional>
#include <string>
#include <string_view>

#include "ImageFormat.h"

namespace lumora {

// What an export writes: one of the image formats, or SVG.
struct OutputFormat {
    std::optional<ImageFormat> image;  // none for SVG
    std::string extension;             // with its dot, as a batch names its files

    // "png", "jpg", "jpeg", "bmp" or "svg", case of A-Z ignored.
    static std::optional<OutputFormat> FromName(std::string_view name);
    // ".png", ".jpg", ".jpeg", ".bmp" or ".svg", case of A-Z ignored.
    static std::optional<OutputFormat> FromExtension(std::string_view extension);

    bool IsSvg() const { return !image; }
    // Keeps transparency: PNG and SVG.
    bool KeepsAlpha() const { return !image || *image == ImageFormat::Png; }
};

}  // namespace lumora
