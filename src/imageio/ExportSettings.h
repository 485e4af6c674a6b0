#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include "JpegWriter.h"
#include "OutputFormat.h"

namespace lumora {

// How an export writes its picture.
struct ExportSettings {
    OutputFormat format{ImageFormat::Png, ".png"};
    bool dither = false;                        // images: dithered to 8 bits instead of rounded
    int quality = JpegWriter::kDefaultQuality;  // JPEG
    // Formats without alpha (JPEG, BMP): the opaque RGB colour that
    // transparent parts of the picture are drawn over.
    uint32_t background = 0xFFFFFFu;
};

}  // namespace lumora
