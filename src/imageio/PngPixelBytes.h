#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <cstddef>
#include <cstdint>

namespace lumora {

// Pixels (0xAARRGGBB words) as the bytes of a PNG scanline: R, G, B for
// ToRgbBytes, R, G, B, A for ToRgbaBytes; out takes 3 or 4 bytes a pixel.
void ToRgbBytes(const uint32_t* pixels, size_t count, uint8_t* out);
void ToRgbaBytes(const uint32_t* pixels, size_t count, uint8_t* out);

}  // namespace lumora
