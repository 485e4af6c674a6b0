/*
 * Checks ImageFormatFromExtension on a table. Known extensions map to their format in any letter
 * case, and both .jpg and .jpeg give Jpeg. Strings with no leading dot, a trailing space, an
 * unknown ending, a bare dot or nothing at all give nullopt.
 */
#include <optional>

#include <gtest/gtest.h>

#include "imageio/ImageFormat.h"

namespace {

using namespace lumora;

TEST(ImageFormat, ExtensionTable)
{
    struct Case {
        const char* extension;
        std::optional<ImageFormat> format;
    };
    const Case cases[] = {
        {.extension = ".png", .format = ImageFormat::Png},
        {.extension = ".PNG", .format = ImageFormat::Png},
        {.extension = ".jpg", .format = ImageFormat::Jpeg},
        {.extension = ".JpG", .format = ImageFormat::Jpeg},
        {.extension = ".jpeg", .format = ImageFormat::Jpeg},
        {.extension = ".JPEG", .format = ImageFormat::Jpeg},
        {.extension = ".bmp", .format = ImageFormat::Bmp},
        {.extension = ".Bmp", .format = ImageFormat::Bmp},
        {.extension = "png", .format = std::nullopt},
        {.extension = ".gif", .format = std::nullopt},
        {.extension = ".jpe", .format = std::nullopt},
        {.extension = ".png ", .format = std::nullopt},
        {.extension = "", .format = std::nullopt},
        {.extension = ".", .format = std::nullopt},
        {.extension = ".vantelproj", .format = std::nullopt},
    };
    // The extension is printed with each failure so the failing row shows.
    for (const Case& c : cases)
        EXPECT_EQ(ImageFormatFromExtension(c.extension), c.format) << c.extension;
}

}  // namespace
