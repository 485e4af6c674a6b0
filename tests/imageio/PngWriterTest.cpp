#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>

#include "imageio/ImageFormat.h"
#include "imageio/ImageReadBack.h"
#include "imageio/PngWriter.h"
#include "model/CVantelData.h"
#include "model/ModelOf.h"
#include "platform/ScratchDir.h"
#include "render/Bitmap.h"

using namespace lumora;

namespace {

uint32_t Be32(const std::string& s, size_t at)
{
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
           uint32_t(uint8_t(s[at + 3]));
}

// The chunk types of a PNG file in order, each checked for its CRC; "bad"
// for a chunk that runs past the end or fails its check.
std::vector<std::string> ChunkTypes(const std::string& file)
{
    std::vector<std::string> types;
    for (size_t at = 8; at < file.size();) {
        if (at + 12 > file.size() || Be32(file, at) > file.size() - at - 12)
            return {"bad"};
        const size_t length = Be32(file, at);
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(file.data() + at + 4), uInt(length + 4));
        if (crc != Be32(file, at + 8 + length))
            return {"bad"};
        const std::string type = file.substr(at + 4, 4);
        if (types.empty() || types.back() != type)
            types.push_back(type);
        at += length + 12;
    }
    return types;
}

// The two ways the writer compresses a picture's scanlines.
enum class Method { Unfiltered, Filtered };

void PrintTo(Method method, std::ostream* os) { *os << (method == Method::Filtered ? "filtered" : "unfiltered"); }

// Bytes of one PNG scanline of bitmap: the filter type, then red, green,
// blue and, with alpha, alpha of each pixel.
size_t ScanlineBytes(const Bitmap& bitmap)
{
    return 1 + size_t(bitmap.Width()) * (bitmap.HasAlpha() ? 4 : 3);
}

// The method of a PNG file of bitmap, told by the filter type bytes of its
// scanlines: all 0 for unfiltered ones. None when the image data does not
// inflate to the bitmap's scanlines.
std::optional<Method> MethodOf(const std::string& file, const Bitmap& bitmap)
{
    std::string deflated;
    for (size_t at = 8; at + 12 <= file.size(); at += Be32(file, at) + 12) {
        if (file.compare(at + 4, 4, "IDAT") == 0)
            deflated += file.substr(at + 8, Be32(file, at));
    }
    const size_t scanline = ScanlineBytes(bitmap);
    std::vector<uint8_t> scanlines(scanline * size_t(bitmap.Height()) + 1);  // a byte more shows excess data
    uLongf length = uLongf(scanlines.size());
    if (uncompress(scanlines.data(), &length, reinterpret_cast<const Bytef*>(deflated.data()),
                   uLong(deflated.size())) != Z_OK ||
        length != scanlines.size() - 1)
        return std::nullopt;
    for (size_t at = 0; at < length; at += scanline) {
        if (scanlines[at] != 0)
            return Method::Filtered;
    }
    return Method::Unfiltered;
}

// Opaque or translucent colours at uneven places, or count points with
// colours that change at every one (noise when they are dense).
std::vector<GradientPoint> Points(bool alpha, int count = 0)
{
    if (count == 0) {
        const uint32_t a = alpha ? 0x40000000u : 0xFF000000u;
        return {{0.0f, 0xFFFFFFFFu, 0}, {35.0f, a | 0x4EC0BBu, 0}, {70.0f, 0xFF203080u, 0}, {100.0f, a | 0xE07020u, 0}};
    }
    std::vector<GradientPoint> points;
    uint32_t color = 0x80FF2040u;
    for (int i = 0; i < count; ++i) {
        points.push_back({100.0f * float(i) / float(count - 1), alpha ? color : color | 0xFF000000u, 0});
        color = color * 1664525u + 1013904223u;
    }
    return points;
}

struct RoundTripCase {
    const char* name;
    CVantelData data;
    std::optional<Method> method;  // none where the two come out within 1 %
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// Sizes from one pixel to images that are split into bands (about 3 MiB of
// scanlines each) and compressed on two threads; pictures that filter to
// nearly all zeros, smooth ones and noise. The method each takes, the
// smaller: filtered where rows repeat, are constant or nearly alike, or
// where the picture is one row or column; unfiltered where each row is the
// one above shifted (diagonal and radial gradients) and for one pixel, whose
// filtered stream spends more on its ends.
std::vector<RoundTripCase> RoundTripCases()
{
    using enum Method;
    return {
        {.name = "OnePixel", .data = Model(Radial, 1, 1, Points(false)), .method = Unfiltered},
        {.name = "OnePixelAlpha", .data = Model(Radial, 1, 1, Points(true)), .method = Unfiltered},
        {.name = "OneRowOfTheLargestWidth", .data = Model(LeftToRight, 32768, 1, Points(false)), .method = Filtered},
        {.name = "OneRowOfTheLargestWidthAlpha", .data = Model(Diagonal, 32768, 1, Points(true)), .method = Filtered},
        {.name = "OneColumn", .data = Model(TopToBottom, 1, 777, Points(false)), .method = Filtered},
        {.name = "ThreeColumnsAlpha", .data = Model(Radial, 3, 1001, Points(true)), .method = Filtered},
        {.name = "TopToBottomBands", .data = Model(TopToBottom, 1300, 1001, Points(false)), .method = Filtered},
        {.name = "TopToBottomBandsAlpha", .data = Model(TopToBottom, 1025, 999, Points(true)), .method = Filtered},
        {.name = "LeftToRightBands", .data = Model(LeftToRight, 4097, 301, Points(false)), .method = Filtered},
        {.name = "LeftToRightBandsAlpha", .data = Model(LeftToRight, 4097, 257, Points(true)), .method = Filtered},
        // 303 / 4097 of a pixel's shift from row to row: nearly alike.
        {.name = "DiagonalBands", .data = Model(Diagonal, 4097, 303, Points(false)), .method = Filtered},
        {.name = "DiagonalBandsAlpha", .data = Model(Diagonal, 1201, 899, Points(true)), .method = Unfiltered},
        {.name = "RadialBands", .data = Model(Radial, 1501, 803, Points(false)), .method = Unfiltered},
        {.name = "RadialBandsAlpha", .data = Model(Radial, 1203, 1001, Points(true)), .method = Unfiltered},
        {.name = "NoiseBandsAlpha", .data = Model(Radial, 1103, 997, Points(true, 10000)), .method = Unfiltered},
        {.name = "NoiseBands", .data = Model(Diagonal, 1409, 1003, Points(false, 10000)), .method = std::nullopt},
    };
}

class PngRoundTrip : public testing::TestWithParam<RoundTripCase> {};

}  // namespace

TEST_P(PngRoundTrip, LibpngReadsBackExactlyThePixels)
{
    const CVantelData& d = GetParam().data;
    const std::shared_ptr<Bitmap> bitmap = d.Render();
    ASSERT_TRUE(bitmap);
    ScratchDir dir;
    const std::string path = dir.Path("x.png");
    ASSERT_TRUE(WriteImageFile(*bitmap, ImageFormat::Png, path));
    const std::string file = ReadAll(path);
    EXPECT_EQ(ChunkTypes(file), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    const std::optional<Method> method = MethodOf(file, *bitmap);
    ASSERT_TRUE(method);
    if (GetParam().method) {
        EXPECT_EQ(*method, *GetParam().method);
    }
    const DecodedPng png = ReadPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colorType, bitmap->HasAlpha() ? 6 : 2);
    ASSERT_EQ(png.width, d.m_width);
    ASSERT_EQ(png.height, d.m_height);
    for (int y = 0; y < d.m_height; ++y)
        ASSERT_EQ(std::memcmp(&png.pixels[size_t(y) * size_t(d.m_width)], bitmap->Row(y), size_t(d.m_width) * 4), 0)
            << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, PngRoundTrip, testing::ValuesIn(RoundTripCases()),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// One picture compressed unfiltered, one filtered: its first row with the
// search for copies, the rows that repeat it as runs.
TEST(PngWriter, PilReadsBackExactlyThePixelsOfBandedImages)
{
    if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 with PIL missing";
    for (const CVantelData& d : {Model(Radial, 1203, 1001, Points(true)), Model(LeftToRight, 4097, 257, Points(false))}) {
        const std::shared_ptr<Bitmap> bitmap = d.Render();
        ASSERT_TRUE(bitmap);
        ScratchDir dir;
        const std::string path = dir.Path("x.png");
        const std::string raw = dir.Path("x.raw");
        ASSERT_TRUE(WriteImageFile(*bitmap, ImageFormat::Png, path));
        const std::string command = "/usr/bin/python3 -c 'import sys; from PIL import Image; "
                                    "open(sys.argv[2], \"wb\").write(Image.open(sys.argv[1]).convert(\"RGBA\").tobytes())' " +
                                    path + " " + raw;
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string bytes = ReadAll(raw);
        ASSERT_EQ(bytes.size(), bitmap->PixelCount() * 4);
        for (size_t i = 0; i < bitmap->PixelCount(); ++i) {
            const uint32_t px = bitmap->Pixels()[i];
            const uint32_t rgba = uint32_t(uint8_t(bytes[4 * i])) << 16 | uint32_t(uint8_t(bytes[4 * i + 1])) << 8 |
                                  uint32_t(uint8_t(bytes[4 * i + 2])) | uint32_t(uint8_t(bytes[4 * i + 3])) << 24;
            ASSERT_EQ(rgba, px) << "pixel " << i;
        }
    }
}

// Screen-sized gradients against their scanline bytes: rows of one colour
// or repeating the row above cost a few bits for each 258 bytes, the longest
// copy, so well under 1/200 of them; smooth diagonal and radial ones, each
// row much like the one above a little shifted, under a tenth.
TEST(PngWriter, TypicalGradientsStaySmall)
{
    const struct {
        const char* name;
        CVantelData data;
        size_t fraction;  // the file at most 1 / fraction of the scanline bytes
    } cases[] = {
        {.name = "top to bottom", .data = Model(TopToBottom, 1920, 1080, Points(false)), .fraction = 200},
        {.name = "left to right", .data = Model(LeftToRight, 1920, 1080, Points(false)), .fraction = 200},
        {.name = "diagonal", .data = Model(Diagonal, 1920, 1080, Points(false)), .fraction = 10},
        {.name = "radial", .data = Model(Radial, 1920, 1080, Points(false)), .fraction = 10},
        {.name = "translucent radial", .data = Model(Radial, 1920, 1080, Points(true)), .fraction = 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Bitmap> bitmap = c.data.Render();
        ASSERT_TRUE(bitmap);
        ScratchDir dir;
        const std::string path = dir.Path("x.png");
        ASSERT_TRUE(WriteImageFile(*bitmap, ImageFormat::Png, path));
        EXPECT_LE(ReadAll(path).size(), ScanlineBytes(*bitmap) * size_t(bitmap->Height()) / c.fraction);
    }
}

TEST(PngWriter, FullDiskPartWayThroughABandedImageFails)
{
    struct stat st;
    if (stat("/dev/full", &st) != 0)
        GTEST_SKIP() << "no /dev/full";
    const std::shared_ptr<Bitmap> bitmap = Model(Radial, 1501, 1203, Points(false, 10000)).Render();
    ASSERT_TRUE(bitmap);
    FILE* out = std::fopen("/dev/full", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(PngWriter::Write(*bitmap, out));
    std::fclose(out);
}
