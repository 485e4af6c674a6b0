/*
 * Tests copying to the clipboard. The copy command places two things there: a picture blended over
 * white, and a temporary PNG that keeps the alpha and is named both in the URL list and in a
 * "copy" file list. ClipboardData builds the mime data from a bitmap, a file path or both, and
 * returns null when it gets neither. Its picture uses the bitmap's own memory and keeps the bitmap
 * alive until the last image is gone. The helpers read the current mime data and load the one
 * local file it names.
 */
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

#include "AppTestSupport.h"
#include "render/Bitmap.h"

using namespace lumora;

namespace {

const QMimeData& Clipboard()
{
    return *QApplication::clipboard()->mimeData();
}

// The temporary PNG that the clipboard's file list names.
QImage PastedFile()
{
    const QList<QUrl> urls = Clipboard().urls();
    // Anything other than exactly one local file gives a null image, so the size checks fail
    // instead of loading the wrong file.
    if (urls.size() != 1 || !urls[0].isLocalFile())
        return QImage();
    return QImage(urls[0].toLocalFile());
}

}  // namespace

TEST_F(AppTest, CopyPlacesTheWhiteBackedPictureAndTheTemporaryPng)
{
    ASSERT_TRUE(Start());
    Frame().OnCommand(ID_EDIT_COPY);
    EXPECT_EQ(Frame().statusBar()->currentMessage(),
              QStringLiteral("画像をクリップボードにコピーしました（400 × 400 ピクセル）"));

    const QImage picture = qvariant_cast<QImage>(Clipboard().imageData());
    ASSERT_EQ(picture.size(), QSize(400, 400));
    EXPECT_EQ(picture.pixel(0, 0), 0xFFFFFFFFu);
    const QRgb bottom = picture.pixel(200, 399);
    // A tolerance of 3 per channel allows for rounding in rendering and blending.
    EXPECT_NEAR(qRed(bottom), 0x4E, 3);
    EXPECT_NEAR(qGreen(bottom), 0xC0, 3);
    EXPECT_NEAR(qBlue(bottom), 0xBB, 3);

    const QImage file = PastedFile();
    ASSERT_EQ(file.size(), QSize(400, 400));
    EXPECT_TRUE(file.hasAlphaChannel());
    EXPECT_EQ(qAlpha(file.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(file.pixel(200, 399)), 255);

    const QUrl url = Clipboard().urls().value(0);
    // The file-list format is the word "copy", a newline, then the encoded URL of the temporary
    // file.
    EXPECT_EQ(Clipboard().data(QStringLiteral("x-special/gnome-copied-files")), "copy\n" + url.toEncoded());
    EXPECT_TRUE(Clipboard().hasFormat(QStringLiteral("text/uri-list")));
}

TEST_F(AppTest, CopyOfATransparentGradientBlendsThePictureAndKeepsTheFilesAlpha)
{
    ASSERT_TRUE(Start());
    Doc().ApplyEdit(nullptr, HINT_POINTS, [](CVantelData& d) {
        for (GradientPoint& p : d.m_points)
            p.color = 0x80FF0000u;
    });
    Frame().OnCommand(ID_EDIT_COPY);

    const QImage picture = qvariant_cast<QImage>(Clipboard().imageData());
    ASSERT_FALSE(picture.isNull());
    // Each channel is blended over white: green = 0 * 128/255 + 255 * 127/255 = 127, which is
    // 0x7F, and the same for blue; red stays 0xFF.
    EXPECT_EQ(picture.pixel(10, 10), 0xFFFF7F7Fu);  // red at alpha 128 over white
    const QImage file = PastedFile().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(file.isNull());
    // The file holds the colour unblended; converting to ARGB32 compares it without premultiplied
    // alpha.
    EXPECT_EQ(file.pixel(10, 10), 0x80FF0000u);
}

TEST_F(AppTest, CopyOfAnEmptyImageLeavesTheClipboardAlone)
{
    ASSERT_TRUE(Start());
    QApplication::clipboard()->setText(QStringLiteral("keep"));
    // With a width of 0 there is nothing to render, and copy must not clear what the clipboard
    // already holds.
    Doc().SetImageWidth(nullptr, 0);
    Frame().OnCommand(ID_EDIT_COPY);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("keep"));
}

TEST(ClipboardDataTest, AMissingPartLeavesOnlyThatFormatOut)
{
    const auto bitmap = Bitmap::Create(3, 2, false);
    std::fill(bitmap->Pixels(), bitmap->Pixels() + bitmap->PixelCount(), 0xFF102030u);
    const std::string file = "/run/user/1000/x y.png";

    std::unique_ptr<QMimeData> both(CQtDocumentUi::ClipboardData(bitmap, &file));
    ASSERT_TRUE(both);
    EXPECT_EQ(qvariant_cast<QImage>(both->imageData()).pixel(2, 1), 0xFF102030u);
    // The space in the path is percent-encoded as %20 in the file URL and in the file list.
    EXPECT_EQ(both->urls(), QList<QUrl>({QUrl(QStringLiteral("file:///run/user/1000/x%20y.png"))}));
    EXPECT_EQ(both->data(QStringLiteral("x-special/gnome-copied-files")), "copy\nfile:///run/user/1000/x%20y.png");

    std::unique_ptr<QMimeData> pictureOnly(CQtDocumentUi::ClipboardData(bitmap, nullptr));
    ASSERT_TRUE(pictureOnly);
    EXPECT_TRUE(pictureOnly->hasImage());
    EXPECT_FALSE(pictureOnly->hasUrls());
    EXPECT_FALSE(pictureOnly->hasFormat(QStringLiteral("x-special/gnome-copied-files")));

    std::unique_ptr<QMimeData> fileOnly(CQtDocumentUi::ClipboardData(nullptr, &file));
    ASSERT_TRUE(fileOnly);
    EXPECT_FALSE(fileOnly->hasImage());
    EXPECT_TRUE(fileOnly->hasUrls());

    EXPECT_EQ(CQtDocumentUi::ClipboardData(nullptr, nullptr), nullptr);
}

// A picture of the largest size is 1 GiB: the clipboard holds the rendered
// pixels themselves, not a copy, and keeps them alive for as long as it needs.
TEST(ClipboardDataTest, ThePictureSharesTheBitmapsMemory)
{
    std::shared_ptr<Bitmap> bitmap = Bitmap::Create(4, 3, false);
    std::fill(bitmap->Pixels(), bitmap->Pixels() + bitmap->PixelCount(), 0xFF405060u);
    const uint32_t* pixels = bitmap->Pixels();
    const std::weak_ptr<Bitmap> watch = bitmap;
    std::unique_ptr<QMimeData> data(CQtDocumentUi::ClipboardData(std::move(bitmap), nullptr));
    ASSERT_TRUE(data);
    {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // Equal pointers show that the image wraps the bitmap's pixels and did not copy them.
        EXPECT_EQ(static_cast<const void*>(image.constBits()), static_cast<const void*>(pixels));
        EXPECT_FALSE(watch.expired());
        EXPECT_EQ(image.pixel(3, 2), 0xFF405060u);
    }
    data.reset();
    // Dropping the mime data releases the last image, and the bitmap is freed with it.
    EXPECT_TRUE(watch.expired()) << "given back with the last image";
}

TEST(ClipboardDataTest, NothingGivenLeavesTheClipboardAlone)
{
    QApplication::clipboard()->setText(QStringLiteral("keep"));
    CQtDocumentUi ui;
    // With neither a bitmap nor a file there is nothing to place, so the text already on the
    // clipboard must survive.
    ui.PlaceOnClipboard(nullptr, nullptr);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("keep"));
}

TEST(ClipboardDataTest, PicturesKeepTheirAlpha)
{
    const auto bitmap = Bitmap::Create(1, 1, true);
    bitmap->Pixels()[0] = 0x40112233u;
    const QImage image = CQtDocumentUi::ToImage(bitmap);
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    // The pixel comes back unchanged, so the image is straight (not premultiplied) ARGB32.
    EXPECT_EQ(image.pixel(0, 0), 0x40112233u);
}
