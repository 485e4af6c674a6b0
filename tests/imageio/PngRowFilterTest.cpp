#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "SimdTargets.h"
#include "imageio/PngFilterTrials.h"
#include "imageio/PngRowFilter.h"
#include "render/Bitmap.h"

using namespace lumora;

namespace {

// Rows of three grey pixels, so that every channel filters alike: the
// scanline of the last row, worked out by hand for each filter from its
// left (a), above (b) and above-left (c) neighbours.
struct ChoiceCase {
    const char* name;
    std::vector<std::vector<int>> greys;  // rows of grey levels, top first
    PngFilter filter;                     // chosen for the last row
    std::vector<int> residuals;           // its bytes, one a pixel, as signed differences
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

std::vector<ChoiceCase> ChoiceCases()
{
    return {
        // None 60 0 0; each of the others 60 -60 0.
        {.name = "NoneForOneByteAlone", .greys = {{0, 60, 0}, {60, 0, 0}}, .filter = kNone, .residuals = {60, 0, 0}},
        // None 0 60 60; Up -60 60 60; Average -30 60 30; Paeth -60 60 0.
        {.name = "SubForARepeatedPixel", .greys = {{60, 0, 0}, {0, 60, 60}}, .filter = kSub, .residuals = {0, 60, 0}},
        // None 60 60 0; Sub 60 0 -60; Average 30 30 -30; Paeth 0 60 -60.
        {.name = "UpForOneChangeBelow", .greys = {{60, 0, 0}, {60, 60, 0}}, .filter = kUp, .residuals = {0, 60, 0}},
        // None, Sub and Up each leave one byte, Paeth -60 (it predicts 120).
        {.name = "AverageForTheMeanOfLeftAndAbove",
         .greys = {{0, 0, 120}, {0, 0, 60}},
         .filter = kAverage,
         .residuals = {0, 0, 0}},
        // Paeth predicts left (60), then above (0); the others leave two bytes.
        {.name = "PaethForEdgesFollowed", .greys = {{120, 120, 0}, {60, 60, 0}}, .filter = kPaeth, .residuals = {-60, 0, 0}},
        // The first row: Up equals None, Paeth equals Sub. Three non-zero
        // bytes each; as signed bytes None sums 56 + 66 + 76, Sub 56 + 10 + 10,
        // Average 56 + 90 + 85: Sub, ahead of Paeth on the full tie.
        {.name = "FirstRowBySmallestSignedDifferences",
         .greys = {{200, 190, 180}},
         .filter = kSub,
         .residuals = {-56, -10, -10}},
        {.name = "RowAsAboveIsUpZeros", .greys = {{7, 90, 13}, {7, 90, 13}}, .filter = kUp, .residuals = {0, 0, 0}},
        // One colour below another: Sub or Paeth leave only the first pixel.
        {.name = "ConstantRowsPaethForTheSmallerStep",
         .greys = {{50, 50, 50}, {60, 60, 60}},
         .filter = kPaeth,
         .residuals = {10, 0, 0}},
        {.name = "ConstantRowsSubForFewerBytes",
         .greys = {{50, 50, 50}, {0, 0, 0}},
         .filter = kSub,
         .residuals = {0, 0, 0}},
        {.name = "ConstantRowsSubOnATie", .greys = {{200, 200, 200}, {100, 100, 100}}, .filter = kSub, .residuals = {100, 0, 0}},
    };
}

std::shared_ptr<Bitmap> GreyBitmap(const std::vector<std::vector<int>>& greys)
{
    const int width = int(greys.front().size()), height = int(greys.size());
    std::shared_ptr<Bitmap> bitmap = Bitmap::Create(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->Row(y)[x] = 0xFF000000u | uint32_t(greys[size_t(y)][size_t(x)]) * 0x010101u;
    return bitmap;
}

class FilterChoice : public testing::TestWithParam<ChoiceCase> {};

}  // namespace

TEST_P(FilterChoice, TakesTheFilterLeavingFewestAndSmallestBytes)
{
    const ChoiceCase& c = GetParam();
    const std::shared_ptr<Bitmap> bitmap = GreyBitmap(c.greys);
    ASSERT_TRUE(bitmap);
    std::vector<uint8_t> expected = {c.filter};
    for (int residual : c.residuals)
        expected.insert(expected.end(), 3, uint8_t(residual));
    OnEachTarget([&] {
        PngRowFilter filter(*bitmap);
        const int last = bitmap->Height() - 1;
        std::vector<uint8_t> scanline(filter.ScanlineBytes());
        filter.FilterRows(last, last + 1, scanline.data());
        EXPECT_EQ(scanline, expected);
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterChoice, testing::ValuesIn(ChoiceCases()),
                         [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });
