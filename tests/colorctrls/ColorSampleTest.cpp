/*
 * Checks the colour sample, which paints one colour blended over a two-colour checkerboard of
 * 16-pixel cells anchored at the top-left. The fixture gives it a 40 x 24 geometry, so cells are
 * cut off at the right and bottom, and a black-and-grey background; ExpectCells compares every
 * grabbed pixel with the colour expected for its cell. The tests cover alpha blending, replacing
 * the background, a sample with no background at all, and how the internal buffer's size follows
 * resizes.
 */
#include "ControlFixture.h"
#include "colorctrls/CXColorSampleCtrl.h"

using lumora::CXColorSampleCtrl;

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kGrey = qRgb(0x80, 0x80, 0x80);

// A 40 x 24 sample (partial cells on the right and at the bottom) over a
// black-and-grey pattern.
class ColorSampleTest : public ::testing::Test {
protected:
    ColorSampleTest()
    {
        sample->setGeometry(5, 5, 40, 24);
        // Colours are 32-bit words with alpha in the top byte, as the alpha 0 case 0x00FF0000
        // shows; both of these background colours are opaque.
        sample->SetBackground(0xFF000000u, 0xFF808080u);
        ShowActive(host);
    }

    // Whether pixel (x, y) lies in a cell of the first colour.
    static bool InFirstCell(int x, int y) { return (x / 16 + y / 16) % 2 == 0; }

    // Every pixel shows `first` in the first colour's cells and `second` in
    // the others.
    static void ExpectCells(const QImage& image, QRgb first, QRgb second, const char* what)
    {
        // Pixel (20, 3) lies in a second-colour cell, since 20 / 16 + 3 / 16 = 1, which is odd.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), InFirstCell(x, y) ? first : second)
                    << what << " at (" << x << ", " << y << ")";
    }

    QWidget host;
    CXColorSampleCtrl control{&host};
    CXColorSampleCtrl* sample = &control;
};

TEST_F(ColorSampleTest, ColourOverCheckerboard)
{
    EXPECT_EQ(sample->Color(), 0xFFFFFFFFu) << "opaque white at first";
    struct Case {
        const char* name;
        uint32_t color;
        QRgb onFirst, onSecond;
    };
    const Case cases[] = {
        {.name = "opaque red fills it", .color = 0xFFFF0000u, .onFirst = qRgb(255, 0, 0), .onSecond = qRgb(255, 0, 0)},
        {.name = "alpha 0: the bare checkerboard", .color = 0x00FF0000u, .onFirst = kBlack, .onSecond = kGrey},
        // 255 * 128 / 255 = 128 over black; (255 * 128 + 128 * 127) / 255 = 191.75 over grey.
        {.name = "half-transparent white lightens both",
         .color = 0x80FFFFFFu,
         .onFirst = qRgb(128, 128, 128),
         .onSecond = qRgb(192, 192, 192)},
    };
    for (const Case& c : cases) {
        sample->SetColor(c.color);
        EXPECT_EQ(sample->Color(), c.color) << c.name;
        ExpectCells(Grab(*sample), c.onFirst, c.onSecond, c.name);
    }
}

TEST_F(ColorSampleTest, NewBackgroundReplacesCells)
{
    // A colour with alpha 0 leaves the bare background, so the cells show exactly the new white
    // and blue.
    sample->SetColor(0x00000000u);
    sample->SetBackground(0xFFFFFFFFu, 0xFF0000FFu);
    ExpectCells(Grab(*sample), qRgb(255, 255, 255), qRgb(0, 0, 255), "white and blue");
}

TEST_F(ColorSampleTest, TranslucentColourBeforeAnyBackgroundIsOverBlack)
{
    QWidget window;
    // The window is fresh's Qt parent and deletes it; with no SetBackground call, half-transparent
    // white comes out as 128 everywhere, the same as over black.
    auto* fresh = new CXColorSampleCtrl(&window);
    fresh->resize(20, 20);
    fresh->SetColor(0x80FFFFFFu);
    ShowActive(window);
    ExpectCells(Grab(*fresh), qRgb(128, 128, 128), qRgb(128, 128, 128), "no pattern");
}

TEST_F(ColorSampleTest, BufferOnlyGrows)
{
    sample->SetColor(0x80FFFFFFu);
    Grab(*sample);
    // After the first paint, the buffer matches the control's size.
    EXPECT_EQ(sample->BufferSize(), QSize(40, 24));
    sample->resize(20, 10);
    ExpectCells(Grab(*sample), qRgb(128, 128, 128), qRgb(192, 192, 192), "smaller");
    // Shrinking keeps the 40 x 24 buffer, and the cell pattern is still drawn correctly from it.
    EXPECT_EQ(sample->BufferSize(), QSize(40, 24));
    sample->resize(50, 12);
    ExpectCells(Grab(*sample), qRgb(128, 128, 128), qRgb(192, 192, 192), "wider");
    // The buffer keeps the largest size seen on each dimension: 50 x 12 widens it to 50 while the
    // height stays at 24.
    EXPECT_EQ(sample->BufferSize(), QSize(50, 24));
}

}  // namespace
