#pragma once

// Interchange library (src/interchange/, lumora_interchange): no Qt.

#include <cstdint>

#include "SvgValues.h"

namespace lumora {

class SvgXml;

// The image an SVG document is drawn into and how its user space maps onto
// it: the root's width, height, viewBox and preserveAspectRatio.
struct SvgViewport {
    static constexpr int32_t kDefaultWidth = 400;
    static constexpr int32_t kDefaultHeight = 400;
    static constexpr double kMaxSide = 32768.0;

    int32_t width = kDefaultWidth;
    int32_t height = kDefaultHeight;
    // The user space's width and height, for percentages of it.
    double userWidth = kDefaultWidth;
    double userHeight = kDefaultHeight;
    SvgAffine userToImage;

    // width x height fill in what the root does not give. Throws ImportError.
    static SvgViewport Of(const SvgXml& xml, int32_t width, int32_t height);
};

}  // namespace lumora
