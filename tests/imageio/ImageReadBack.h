#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <string>
#include <vector>

#include "platform/ScratchDir.h"

// A PNG file decoded back to straight ARGB pixels, with the colour type and
// bit depth of its header.
struct DecodedPng {
    bool ok = false;
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = -1;  // 6: RGBA, 2: RGB
    std::vector<uint32_t> pixels;
};

inline DecodedPng ReadPng(const std::string& path)
{
    DecodedPng result;
    const std::string bytes = ReadAll(path);
    if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return result;
    result.bitDepth = uint8_t(bytes[24]);
    result.colorType = uint8_t(bytes[25]);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return result;
    image.format = PNG_FORMAT_BGRA;  // the bytes of a little-endian ARGB word
    result.pixels.resize(size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return result;
    }
    result.width = int(image.width);
    result.height = int(image.height);
    result.ok = true;
    return result;
}

// The file's first bytes: "png", "jpeg", "bmp" or "".
inline std::string ImageKind(const std::string& path)
{
    const std::string bytes = ReadAll(path);
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return "png";
    if (bytes.size() > 3 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0)
        return "jpeg";
    if (bytes.size() > 2 && bytes.compare(0, 2, "BM") == 0)
        return "bmp";
    return "";
}

// The largest difference of alpha and of the colours premultiplied by it,
// in levels: what shows when two straight ARGB pixels are composed over
// anything.
inline int PremultipliedDifference(uint32_t a, uint32_t b)
{
    const auto channel = [](uint32_t argb, int c) { return int((argb >> (8 * c)) & 0xFF); };
    int worst = std::abs(channel(a, 3) - channel(b, 3));
    for (int c = 0; c < 3; ++c) {
        const int pa = (channel(a, c) * channel(a, 3) + 127) / 255;
        const int pb = (channel(b, c) * channel(b, 3) + 127) / 255;
        worst = std::max(worst, std::abs(pa - pb));
    }
    return worst;
}
