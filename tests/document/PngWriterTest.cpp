/*
 * Checks the PNG writer by rendering gradients, writing them and reading them back. The chunk list
 * is walked with its CRCs and the pixels are compared with the rendered bitmap through ReadPng,
 * and through Python's PIL where it is installed. The cases run from one pixel to wide and tall
 * images, including noise that compresses badly. A write to /dev/full must report failure.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>

#include "document/ImageFormat.h"
#include "document/ImageReadBack.h"
#include "document/PngWriter.h"
#include "model/Bitmap.h"
#include "model/CVantelData.h"
#include "model/ModelOf.h"
#include "model/ScratchDir.h"

using namespace lumora;

namespace {

// Reads four bytes as a big-endian unsigned value, which is the byte order PNG uses for chunk
// lengths and CRCs.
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
    // Starts after the 8-byte PNG signature; each chunk has a 4-byte length, a 4-byte type, its
    // data and a 4-byte CRC.
    for (size_t at = 8; at < file.size();) {
        // The length is compared with the bytes left, not added to the offset, so a huge length
        // cannot wrap the sum.
        if (at + 12 > file.size() || Be32(file, at) > file.size() - at - 12)
            return {"bad"};
        const size_t length = Be32(file, at);
        // PNG's CRC covers the type and the data, that is length + 4 bytes from at + 4.
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(file.data() + at + 4), uInt(length + 4));
        if (crc != Be32(file, at + 8 + length))
            return {"bad"};
        const std::string type = file.substr(at + 4, 4);
        // Repeats in a row are merged, so any number of consecutive IDAT chunks shows as one IDAT.
        if (types.empty() || types.back() != type)
            types.push_back(type);
        at += length + 12;
    }
    return types;
}

// Opaque or translucent colours at uneven places, or count points with
// colours that change at every one (noise when they are dense).
std::vector<GradientPoint> Points(bool alpha, int count = 0)
{
    if (count == 0) {
        // With alpha, two of the four points get alpha 0x40; without it, all four are opaque.
        const uint32_t a = alpha ? 0x40000000u : 0xFF000000u;
        return {{0.0f, 0xFFFFFFFFu, 0}, {35.0f, a | 0x4EC0BBu, 0}, {70.0f, 0xFF203080u, 0}, {100.0f, a | 0xE07020u, 0}};
    }
    std::vector<GradientPoint> points;
    uint32_t color = 0x80FF2040u;
    for (int i = 0; i < count; ++i) {
        // Positions are spread evenly, so with 10000 points the second sits at 100 / 9999, about
        // 0.01.
        points.push_back({100.0f * float(i) / float(count - 1), alpha ? color : color | 0xFF000000u, 0});
        // A linear congruential step changes every colour, alpha included when alpha is asked for.
        color = color * 1664525u + 1013904223u;
    }
    return points;
}

struct RoundTripCase {
    const char* name;
    CVantelData data;
};

// Gives gtest the case name to print instead of the raw bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// Sizes from one pixel to images that are split into bands (about 3 MiB of
// scanlines each) and compressed on two threads; pictures that filter to
// nearly all zeros, smooth ones and noise.
std::vector<RoundTripCase> RoundTripCases()
{
    return {
        {.name = "OnePixel", .data = Model(Radial, 1, 1, Points(false))},
        {.name = "OnePixelAlpha", .data = Model(Radial, 1, 1, Points(true))},
        {.name = "OneRowOfTheLargestWidth", .data = Model(LeftToRight, 32768, 1, Points(false))},
        {.name = "OneRowOfTheLargestWidthAlpha", .data = Model(Diagonal, 32768, 1, Points(true))},
        {.name = "OneColumn", .data = Model(TopToBottom, 1, 777, Points(false))},
        {.name = "ThreeColumnsAlpha", .data = Model(Radial, 3, 1001, Points(true))},
        {.name = "TopToBottomBands", .data = Model(TopToBottom, 1300, 1001, Points(false))},
        {.name = "TopToBottomBandsAlpha", .data = Model(TopToBottom, 1025, 999, Points(true))},
        {.name = "LeftToRightBands", .data = Model(LeftToRight, 4097, 301, Points(false))},
        {.name = "LeftToRightBandsAlpha", .data = Model(LeftToRight, 4097, 257, Points(true))},
        {.name = "DiagonalBands", .data = Model(Diagonal, 4097, 303, Points(false))},
        {.name = "DiagonalBandsAlpha", .data = Model(Diagonal, 1201, 899, Points(true))},
        {.name = "RadialBands", .data = Model(Radial, 1501, 803, Points(false))},
        {.name = "RadialBandsAlpha", .data = Model(Radial, 1203, 1001, Points(true))},
        {.name = "NoiseBandsAlpha", .data = Model(Radial, 1103, 997, Points(true, 10000))},
        {.name = "NoiseBands", .data = Model(Diagonal, 1409, 1003, Points(false, 10000))},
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
    // Exactly one IHDR, then IDAT data, then IEND, with every CRC correct.
    EXPECT_EQ(ChunkTypes(ReadAll(path)), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    const DecodedPng png = ReadPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.bitDepth, 8);
    // PNG colour type 6 is RGBA and 2 is RGB, so alpha is written only when the bitmap has it.
    EXPECT_EQ(png.colorType, bitmap->HasAlpha() ? 6 : 2);
    ASSERT_EQ(png.width, d.m_width);
    ASSERT_EQ(png.height, d.m_height);
    for (int y = 0; y < d.m_height; ++y)
        ASSERT_EQ(std::memcmp(&png.pixels[size_t(y) * size_t(d.m_width)], bitmap->Row(y), size_t(d.m_width) * 4), 0)
            << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, PngRoundTrip, testing::ValuesIn(RoundTripCases()),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// One picture compressed unfiltered, one filtered: its first row by zlib,
// the rows that repeat it as runs.
TEST(PngWriter, PilReadsBackExactlyThePixelsOfBandedImages)
{
    // The test is skipped, not failed, where python3 with PIL is not installed.
    if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 with PIL missing";
    for (const CVantelData& d : {Model(Radial, 1203, 1001, Points(true)), Model(LeftToRight, 4097, 257, Points(false))}) {
        const std::shared_ptr<Bitmap> bitmap = d.Render();
        ASSERT_TRUE(bitmap);
        ScratchDir dir;
        const std::string path = dir.Path("x.png");
        const std::string raw = dir.Path("x.raw");
        ASSERT_TRUE(WriteImageFile(*bitmap, ImageFormat::Png, path));
        // PIL writes the decoded image as RGBA bytes, four per pixel in row order, into the raw
        // file.
        const std::string command = "/usr/bin/python3 -c 'import sys; from PIL import Image; "
                                    "open(sys.argv[2], \"wb\").write(Image.open(sys.argv[1]).convert(\"RGBA\").tobytes())' " +
                                    path + " " + raw;
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string bytes = ReadAll(raw);
        ASSERT_EQ(bytes.size(), bitmap->PixelCount() * 4);
        for (size_t i = 0; i < bitmap->PixelCount(); ++i) {
            const uint32_t px = bitmap->Pixels()[i];
            // The RGBA bytes are repacked as alpha, red, green, blue from the top, so bytes 20 30
            // 80 FF give 0xFF203080.
            const uint32_t rgba = uint32_t(uint8_t(bytes[4 * i])) << 16 | uint32_t(uint8_t(bytes[4 * i + 1])) << 8 |
                                  uint32_t(uint8_t(bytes[4 * i + 2])) | uint32_t(uint8_t(bytes[4 * i + 3])) << 24;
            ASSERT_EQ(rgba, px) << "pixel " << i;
        }
    }
}

TEST(PngWriter, FullDiskPartWayThroughABandedImageFails)
{
    struct stat st;
    // /dev/full fails every write for lack of space, so Write must return false partway through a
    // large noisy image.
    if (stat("/dev/full", &st) != 0)
        GTEST_SKIP() << "no /dev/full";
    const std::shared_ptr<Bitmap> bitmap = Model(Radial, 1501, 1203, Points(false, 10000)).Render();
    ASSERT_TRUE(bitmap);
    FILE* out = std::fopen("/dev/full", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(PngWriter::Write(*bitmap, out));
    std::fclose(out);
}
