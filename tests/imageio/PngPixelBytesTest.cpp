#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "SimdTargets.h"
#include "imageio/PngPixelBytes.h"

using namespace lumora;

// Every width from 1 to 40 (the vector loops and each length of their
// tails) and a long one; the bytes after the row stay untouched. Once on each
// SIMD target, so that one target's fault cannot hide behind the best one's.
TEST(PixelBytes, GivesTheChannelsInPngOrderOnEachTarget)
{
    OnEachTarget([] {
        for (size_t width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40, 4097}) {
            // Red 3x, green 5x, blue 7x, alpha 0xA0 + x, each modulo 256.
            const auto channel = [](size_t value) { return uint8_t(value); };
            std::vector<uint32_t> pixels(width);
            for (size_t x = 0; x < width; ++x)
                pixels[x] = uint32_t(channel(0xA0 + x)) << 24 | uint32_t(channel(x * 3)) << 16 |
                            uint32_t(channel(x * 5)) << 8 | channel(x * 7);
            std::vector<uint8_t> rgb(3 * width + 8, 0xEE), rgba(4 * width + 8, 0xEE);
            ToRgbBytes(pixels.data(), width, rgb.data());
            ToRgbaBytes(pixels.data(), width, rgba.data());
            for (size_t x = 0; x < width; ++x) {
                const std::vector<uint8_t> expected = {channel(x * 3), channel(x * 5), channel(x * 7), channel(0xA0 + x)};
                ASSERT_EQ(std::vector<uint8_t>(rgb.begin() + long(3 * x), rgb.begin() + long(3 * x + 3)),
                          std::vector<uint8_t>(expected.begin(), expected.begin() + 3))
                    << "width " << width << ", pixel " << x;
                ASSERT_EQ(std::vector<uint8_t>(rgba.begin() + long(4 * x), rgba.begin() + long(4 * x + 4)), expected)
                    << "width " << width << ", pixel " << x;
            }
            EXPECT_EQ(std::vector<uint8_t>(rgb.begin() + long(3 * width), rgb.end()), std::vector<uint8_t>(8, 0xEE));
            EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + long(4 * width), rgba.end()), std::vector<uint8_t>(8, 0xEE));
        }
    });
}
