// The saved and the clipboard's PNG files are opened by Qt programs: Qt's
// reader must see exactly the rendered pixels, also in images compressed in
// several bands.
#include <memory>

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include "imageio/ImageFormat.h"
#include "model/CVantelData.h"
#include "platform/ScratchDir.h"
#include "render/Bitmap.h"

using namespace lumora;

TEST(PngInQt, QtReadsBackExactlyTheRenderedPixels)
{
    // Each case gives a gradient type, an image size and the alpha written into the two coloured
    // stops; the first stop stays opaque white.
    struct Case {
        GradientType type;
        int width, height;
        uint32_t alpha;
    };
    const Case cases[] = {
        {.type = Radial, .width = 1203, .height = 1001, .alpha = 0x40000000u},
        {.type = Diagonal, .width = 4097, .height = 303, .alpha = 0xFF000000u},
        {.type = TopToBottom, .width = 3, .height = 5, .alpha = 0xFF000000u},
        {.type = LeftToRight, .width = 1, .height = 1, .alpha = 0x80000000u},
    };
    for (const Case& c : cases) {
        CVantelData d;
        d.m_type = c.type;
        d.m_width = c.width;
        d.m_height = c.height;
        // Colours are 0xAARRGGBB, so OR-ing the case's alpha onto the RGB value sets the stop's
        // opacity.
        d.m_points = {{0.0f, 0xFFFFFFFFu, 0}, {35.0f, c.alpha | 0x4EC0BBu, 0}, {100.0f, c.alpha | 0xE07020u, 0}};
        const std::shared_ptr<Bitmap> bitmap = d.Render();
        ASSERT_TRUE(bitmap);
        ScratchDir dir;
        const std::string path = dir.Path("x.png");
        ASSERT_TRUE(WriteImageFile(*bitmap, ImageFormat::Png, path));
        QImage image(QString::fromStdString(path));
        ASSERT_FALSE(image.isNull()) << c.width << " x " << c.height;
        // Qt must see an alpha channel exactly when the bitmap has one.
        EXPECT_EQ(image.hasAlphaChannel(), bitmap->HasAlpha());
        // ARGB32 makes pixel() return the same 0xAARRGGBB layout the bitmap rows hold, whatever
        // format Qt decoded into.
        image = image.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.width(), c.width);
        ASSERT_EQ(image.height(), c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(image.pixel(x, y), bitmap->Row(y)[x]) << x << ", " << y;
    }
}
