/*
 * Writes bitmaps through the PNG, JPEG and BMP writers and checks the files that come out. Files
 * are decoded back with libpng, libjpeg, raw header bytes and, when they are installed, PIL and
 * ImageMagick. The first tests compare pixels exactly, except JPEG, which must stay within 12
 * levels per channel. The remaining tests check that a write to /dev/full fails, that progress is
 * reported and a stop request is obeyed, and that a failed WriteImageFile leaves the folder as it
 * was. Each test works in its own ScratchDir.
 */
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include "imageio/BmpWriter.h"
#include "imageio/ImageFormat.h"
#include "imageio/JpegWriter.h"
#include "imageio/PngWriter.h"
#include "model/CVantelData.h"
#include "platform/ScratchDir.h"
#include "platform/TaskProgress.h"
#include "platform/Unprivileged.h"
#include "render/Bitmap.h"

using namespace lumora;

namespace {

// Odd width so that BMP rows need padding; every pixel differs.
std::shared_ptr<Bitmap> Pattern(int width, int height, bool alpha)
{
    auto bitmap = Bitmap::Create(width, height, alpha);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // At 37 by 5 every channel fits in a byte: red reaches 216, green 160, blue 120.
            const uint32_t a = alpha ? uint32_t((x * 7 + y * 13) & 0xFF) : 0xFFu;
            bitmap->Row(y)[x] = a << 24 | uint32_t(x * 6) << 16 | uint32_t(y * 40) << 8 | uint32_t((x + y) * 3);
        }
    return bitmap;
}

// A smooth opaque picture that JPEG keeps close to the original.
std::shared_ptr<Bitmap> Smooth(int width, int height)
{
    auto bitmap = Bitmap::Create(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->Row(y)[x] = 0xFF000000u | uint32_t(40 + x) << 16 | uint32_t(200 - y) << 8 | 0x80u;
    return bitmap;
}

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    // Row-major lookup with no bounds check; the caller keeps x and y inside width and height.
    uint32_t At(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
};

// PNG through libpng's simplified reader, as straight ARGB; also the colour type.
Decoded ReadPng(const std::string& path, int& colorType)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded d;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return d;
    // The simplified reader's format code, compared by the tests with PNG_FORMAT_RGB or
    // PNG_FORMAT_RGBA.
    colorType = int(image.format);
    // BGRA bytes in each uint32_t make an ARGB word on a little-endian host, the layout that
    // Bitmap rows are compared against.
    image.format = PNG_FORMAT_BGRA;
    d.argb.resize(size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, d.argb.data(), 0, nullptr))
        return {};
    d.width = int(image.width);
    d.height = int(image.height);
    return d;
}

Decoded ReadJpeg(const std::string& path)
{
    Decoded d;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return d;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    // JCS_EXT_BGRA, a libjpeg-turbo extension, writes 4 bytes per pixel with alpha 255, filling
    // each uint32_t of the row directly.
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    d.width = int(cinfo.output_width);
    d.height = int(cinfo.output_height);
    d.argb.resize(size_t(d.width) * size_t(d.height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(&d.argb[size_t(cinfo.output_scanline) * size_t(d.width)]);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(in);
    return d;
}

uint32_t Le32(const std::string& s, size_t at)
{
    // Little-endian 32-bit read of the BMP header fields.
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

int MaxChannelDifference(uint32_t a, uint32_t b)
{
    int most = 0;
    // Compares only the three colour bytes; alpha is left out.
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// Output of a command, or empty when it cannot run.
std::string CommandOutput(const std::string& command)
{
    // pclose as the deleter closes the pipe on every path out.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe)
        return out;
    char buffer[256];
    // Reads until fread returns 0, at the end of the output or on an error.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        out.append(buffer, n);
    return out;
}

bool Exists(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

}  // namespace

TEST(PngWriter, OpaqueBitmapIsExactRgb)
{
    ScratchDir dir;
    const auto bitmap = Pattern(37, 5, false);
    const std::string path = dir.Path("o.png");
    ASSERT_TRUE(WriteImageFile(*bitmap, ImageFormat::Png, path));
    int colorType = -1;
    const Decoded d = ReadPng(path, colorType);
    ASSERT_EQ(d.width, 37);
    ASSERT_EQ(d.height, 5);
    // The decoder fills alpha with 255 for RGB, so an exact match also proves that the opaque
    // alpha survived.
    EXPECT_EQ(colorType, int(PNG_FORMAT_RGB)) << "no alpha channel for an opaque picture";
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(d.At(x, y), bitmap->Row(y)[x]) << x << "," << y;
}

TEST(PngWriter, TransparentBitmapKeepsStraightAlpha)
{
    ScratchDir dir;
    const auto bitmap = Pattern(37, 5, true);
    const std::string path = dir.Path("t.png");
    ASSERT_TRUE(WriteImageFile(*bitmap, ImageFormat::Png, path));
    int colorType = -1;
    const Decoded d = ReadPng(path, colorType);
    ASSERT_EQ(d.width, 37);
    ASSERT_EQ(d.height, 5);
    // Straight, not premultiplied, alpha must come back unchanged, so the comparison below is
    // exact.
    EXPECT_EQ(colorType, int(PNG_FORMAT_RGBA));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(d.At(x, y), bitmap->Row(y)[x]) << x << "," << y;
}

TEST(JpegWriter, DecodesToTheSizeWithColoursClose)
{
    ScratchDir dir;
    const auto bitmap = Smooth(61, 45);
    const std::string path = dir.Path("s.jpg");
    ASSERT_TRUE(WriteImageFile(*bitmap, ImageFormat::Jpeg, path));
    const std::string bytes = ReadAll(path);
    ASSERT_GE(bytes.size(), 4u);
    // The file must start with the JPEG start-of-image marker and end with end-of-image.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
    const Decoded d = ReadJpeg(path);
    ASSERT_EQ(d.width, 61);
    ASSERT_EQ(d.height, 45);
    int worst = 0;
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 61; ++x)
            worst = std::max(worst, MaxChannelDifference(d.At(x, y), bitmap->Row(y)[x]));
    // Lossy coding is allowed up to 12 levels in any colour channel.
    EXPECT_LE(worst, 12);
}

TEST(BmpWriter, HeaderAndPaddedBottomUpRowsAreExact)
{
    ScratchDir dir;
    const auto bitmap = Pattern(37, 5, true);  // alpha is dropped
    const std::string path = dir.Path("b.bmp");
    ASSERT_TRUE(WriteImageFile(*bitmap, ImageFormat::Bmp, path));
    const std::string s = ReadAll(path);
    // Row size is 37 * 3 = 111 bytes, rounded up to 112; the file is 54 + 112 * 5 = 614 bytes.
    const size_t stride = 112;  // 37 * 3 = 111, padded to 4
    ASSERT_EQ(s.size(), 54 + stride * 5);
    EXPECT_EQ(s.substr(0, 2), "BM");
    EXPECT_EQ(Le32(s, 2), s.size());
    EXPECT_EQ(Le32(s, 10), 54u);
    EXPECT_EQ(Le32(s, 14), 40u);
    EXPECT_EQ(Le32(s, 18), 37u);
    EXPECT_EQ(Le32(s, 22), 5u);
    // Planes and bits per pixel are two 16-bit fields, read here as one 32-bit word.
    EXPECT_EQ(Le32(s, 26), 1u | 24u << 16);  // planes, bits per pixel
    EXPECT_EQ(Le32(s, 30), 0u);              // uncompressed
    EXPECT_EQ(Le32(s, 34), stride * 5);
    for (int y = 0; y < 5; ++y) {
        // Positive height means bottom-up, so picture row y is file row 4 - y.
        const size_t row = 54 + stride * size_t(4 - y);
        for (int x = 0; x < 37; ++x) {
            const uint32_t bgr = uint32_t(uint8_t(s[row + size_t(x) * 3])) |
                                 uint32_t(uint8_t(s[row + size_t(x) * 3 + 1])) << 8 |
                                 uint32_t(uint8_t(s[row + size_t(x) * 3 + 2])) << 16;
            // Bytes in the order B, G, R, so the word built from them equals the low 24 bits of
            // the ARGB pixel.
            ASSERT_EQ(bgr, bitmap->Row(y)[x] & 0xFFFFFF) << x << "," << y;
        }
        // The single padding byte at offset 111 must be zero.
        EXPECT_EQ(s[row + 111], '\0') << "padding of row " << y;
    }
}

// Every file must open in ordinary tools with the right size, channels and pixels.
TEST(ImageWriters, FilesOpenInPilAndImageMagick)
{
    // Skips rather than fails on machines without the tools.
    if (!Exists("/usr/bin/python3") || !Exists("/usr/bin/identify"))
        GTEST_SKIP() << "python3 or ImageMagick missing";
    struct Case {
        const char* file;
        ImageFormat format;
        bool alpha;
        const char* pilFormat;
        const char* pilMode;
        const char* identified;
    };
    const Case cases[] = {
        {.file = "o.png", .format = ImageFormat::Png, .alpha = false, .pilFormat = "PNG", .pilMode = "RGB",
         .identified = "PNG 37 5 srgb"},
        {.file = "t.png", .format = ImageFormat::Png, .alpha = true, .pilFormat = "PNG", .pilMode = "RGBA",
         .identified = "PNG 37 5 srgba"},
        {.file = "o.jpeg", .format = ImageFormat::Jpeg, .alpha = false, .pilFormat = "JPEG", .pilMode = "RGB",
         .identified = "JPEG 37 5 srgb"},
        {.file = "o.bmp", .format = ImageFormat::Bmp, .alpha = false, .pilFormat = "BMP", .pilMode = "RGB",
         .identified = "BMP3 37 5 srgb"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bitmap = Pattern(37, 5, c.alpha);
        const std::string path = dir.Path(c.file);
        ASSERT_TRUE(WriteImageFile(*bitmap, c.format, path));
        // PIL prints format, mode, size and the last pixel; 2>&1 puts any error text into the
        // failure message.
        const std::string pil = CommandOutput("/usr/bin/python3 -c 'import sys; from PIL import Image; "
                                    "im = Image.open(sys.argv[1]); im.load(); "
                                    "print(im.format, im.mode, im.size[0], im.size[1], im.getpixel((36, 4)))' " +
                                    path + " 2>&1");
        const uint32_t p = bitmap->Row(4)[36];
        std::string pixel = std::to_string((p >> 16) & 0xFF) + ", " + std::to_string((p >> 8) & 0xFF) + ", " +
                            std::to_string(p & 0xFF);
        if (c.alpha)
            pixel += ", " + std::to_string(p >> 24);
        const std::string head = std::string(c.pilFormat) + " " + c.pilMode + " 37 5 ";
        EXPECT_EQ(pil.substr(0, head.size()), head) << pil;
        // JPEG is lossy, so only its header fields are compared, not the pixel.
        if (c.format != ImageFormat::Jpeg) {
            EXPECT_EQ(pil, head + "(" + pixel + ")\n");
        }
        // ImageMagick must report the same type, size and channels, BMP as BMP3.
        const std::string magick = CommandOutput("/usr/bin/identify -format '%m %w %h %[channels]' " + path + " 2>&1");
        EXPECT_EQ(magick, c.identified);
    }
}

TEST(ImageWriters, LargeRenderedGradientRoundTrips)
{
    CVantelData data;
    data.m_width = 1031;
    data.m_height = 517;
    data.m_type = Radial;
    // Stops at 0, 60 and 100 with a half-transparent start, so the rendered bitmap has alpha and
    // the PNG path with alpha is used.
    data.m_points = {{0.0f, 0x80FF0000, 0}, {60.0f, 0xFF00FF00, 0}, {100.0f, 0x000000FF, 0}};
    const auto bitmap = data.Render();
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(bitmap->HasAlpha());
    ScratchDir dir;
    const std::string path = dir.Path("big.png");
    ASSERT_TRUE(WriteImageFile(*bitmap, ImageFormat::Png, path));
    int colorType = -1;
    const Decoded d = ReadPng(path, colorType);
    ASSERT_EQ(d.width, 1031);
    ASSERT_EQ(d.height, 517);
    // The whole pixel buffer, 1031 * 517 words, must decode to identical bytes, which also checks
    // row order across an odd width.
    EXPECT_EQ(0, std::memcmp(d.argb.data(), bitmap->Pixels(), bitmap->PixelCount() * 4));
}

// An encoder whose output fails part-way reports the failure and neither
// crashes nor leaks (the sanitizer build checks the latter).
TEST(ImageWriters, EncoderWriteErrorIsReported)
{
    // /dev/full accepts opening but fails every write with "no space left".
    if (!Exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const auto bitmap = Pattern(200, 200, true);
    const std::pair<const char*, ImageFormat> writers[] = {
        {"png", ImageFormat::Png}, {"jpeg", ImageFormat::Jpeg}, {"bmp", ImageFormat::Bmp}};
    for (const auto& [name, format] : writers) {
        FILE* out = std::fopen("/dev/full", "wb");
        ASSERT_NE(out, nullptr);
        // stdio may hold bytes in its buffer, so the write counts as successful only if the flush
        // also succeeds.
        const bool ok = WriteImage(*bitmap, format, out) && std::fflush(out) == 0;
        std::fclose(out);
        EXPECT_FALSE(ok) << name;
    }
}

// A stop asked for while a writer runs ends it with a failure; without one
// each writer tells its progress up to the end.
TEST(ImageWriters, WritersTellTheirProgressAndStopWhenAsked)
{
    const auto bitmap = Pattern(300, 200, false);
    for (const ImageFormat format : {ImageFormat::Png, ImageFormat::Jpeg, ImageFormat::Bmp}) {
        for (const bool stop : {false, true}) {
            FILE* out = std::tmpfile();
            ASSERT_NE(out, nullptr);
            TaskProgress progress;
            // The writer reports into this step; Done() is expected to reach 1.0 when it finishes.
            progress.BeginStep(1.0);
            // The stop is requested before the call starts, so the writer must see it at its first
            // check and return false.
            if (stop)
                progress.RequestStop();
            EXPECT_EQ(WriteImage(*bitmap, format, out, JpegWriter::kDefaultQuality, &progress), !stop)
                << int(format) << (stop ? ", stopped" : "");
            if (!stop) {
                EXPECT_DOUBLE_EQ(progress.Done(), 1.0) << int(format);
            }
            std::fclose(out);
        }
    }
}

TEST(ImageWriters, FailedWritesLeaveNoFileAndNoTemporaryFile)
{
    ScratchDir dir;
    const std::string readOnly = dir.Path("ro.png");
    // A read-only existing file whose contents must survive the failed write.
    WriteAll(readOnly, "old");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    // Targets: a read-only file, a folder named like an image, a path inside a missing folder, and
    // a path under a regular file.
    std::filesystem::create_directory(dir.Path("folder.png"));
    WriteAll(dir.Path("plain"), "");
    const std::set<std::string> before = dir.Entries();
    const auto bitmap = Pattern(37, 5, false);
    for (ImageFormat format : {ImageFormat::Png, ImageFormat::Jpeg, ImageFormat::Bmp}) {
        for (const std::string& target :
             {readOnly, dir.Path("folder.png"), dir.Path("missing/x.png"), dir.Path("plain/x.png")}) {
            SCOPED_TRACE(target + " format " + std::to_string(int(format)));
            EXPECT_FALSE(WriteImageFile(*bitmap, format, target));
            // An unchanged listing shows that no partial or temporary file was left behind.
            EXPECT_EQ(dir.Entries(), before);
        }
    }
    EXPECT_EQ(ReadAll(readOnly), "old");
}

TEST(ImageWriters, UnwritableFolderLeavesNothing)
{
    ScratchDir dir;
    // The scratch root becomes read-only; the write runs unprivileged because root ignores these
    // permission bits.
    ASSERT_EQ(chmod(dir.Root().c_str(), 0555), 0);
    const auto bitmap = Pattern(3, 3, false);
    const std::string target = dir.Path("x.png");
    const std::optional<bool> written =
        RunUnprivileged([&] { return WriteImageFile(*bitmap, ImageFormat::Png, target); });
    // Permissions are restored before any assertion can return early, so ScratchDir can still
    // remove the folder.
    chmod(dir.Root().c_str(), 0755);
    ASSERT_TRUE(written.has_value()) << "could not run as an unprivileged user";
    EXPECT_FALSE(*written);
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(ImageWriters, ReplacingAnExistingImageLeavesOnlyTheNewFile)
{
    ScratchDir dir;
    const std::string path = dir.Path("x.bmp");
    WriteAll(path, std::string(10000, 'z'));
    ASSERT_TRUE(WriteImageFile(*Pattern(2, 2, false), ImageFormat::Bmp, path));
    // A 2 by 2 BMP has 6-byte rows padded to 8: 54 + 16 = 70 bytes, replacing the 10000 old ones.
    EXPECT_EQ(ReadAll(path).size(), 54u + 8u * 2u);
    // Only the target remains, with no temporary file beside it.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"x.bmp"});
}
