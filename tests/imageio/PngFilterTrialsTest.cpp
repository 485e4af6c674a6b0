#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimdTargets.h"
#include "imageio/PngFilterTrials.h"

using namespace lumora;

namespace {

// The filters as PNG defines them, byte by byte; bytes left of the row and
// the row above of the first row are zeros.
struct Reference {
    std::array<std::vector<uint8_t>, kPngFilters> rows;  // by filter type
    std::array<FilterResiduals, kPngFilters> residuals;

    Reference(const std::vector<uint8_t>& row, const std::vector<uint8_t>& above, size_t bpp)
    {
        const size_t n = row.size();
        for (auto& r : rows)
            r.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const int x = row[i], b = above[i];
            const int a = i >= bpp ? row[i - bpp] : 0;
            const int c = i >= bpp ? above[i - bpp] : 0;
            const int p = a + b - c;
            const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            rows[kNone][i] = uint8_t(x);
            rows[kSub][i] = uint8_t(x - a);
            rows[kUp][i] = uint8_t(x - b);
            rows[kAverage][i] = uint8_t(x - (a + b) / 2);
            rows[kPaeth][i] = uint8_t(x - paeth);
        }
        for (size_t f = 0; f < kPngFilters; ++f)
            for (uint8_t byte : rows[f]) {
                const int difference = int8_t(byte);
                residuals[f].nonZero += difference != 0;
                residuals[f].magnitude += uint32_t(std::abs(difference));
            }
    }
};

// "" when got holds the expected bytes, else the first that differs.
std::string FirstDifference(const uint8_t* got, const std::vector<uint8_t>& expected)
{
    if (std::memcmp(got, expected.data(), expected.size()) == 0)  // quick on the sanitizer build
        return "";
    for (size_t i = 0; i < expected.size(); ++i)
        if (got[i] != expected[i])
            return "byte " + std::to_string(i) + ": " + std::to_string(got[i]) + ", expected " +
                   std::to_string(expected[i]);
    return "";
}

// Tries the filters on the current SIMD target and compares every byte and
// count with the reference; the bytes after the trials stay untouched.
void ExpectTrialsAsReference(const std::vector<uint8_t>& row, const std::vector<uint8_t>& above, size_t bpp,
                             const Reference& expected)
{
    const size_t n = row.size();
    constexpr size_t kGuard = 64;
    std::vector<uint8_t> trials(4 * n + kGuard, 0xEE);
    const auto residuals = TryFilters(row.data(), above.data(), n, bpp, trials.data());
    for (PngFilter f : {kSub, kUp, kAverage, kPaeth})
        EXPECT_EQ(FirstDifference(TrialOf(trials.data(), f, n), expected.rows[f]), "") << "filter " << int(f);
    for (size_t f = 0; f < kPngFilters; ++f) {
        EXPECT_EQ(residuals[f].nonZero, expected.residuals[f].nonZero) << "filter " << f;
        EXPECT_EQ(residuals[f].magnitude, expected.residuals[f].magnitude) << "filter " << f;
    }
    EXPECT_EQ(std::vector<uint8_t>(trials.begin() + long(4 * n), trials.end()), std::vector<uint8_t>(kGuard, 0xEE));
}

}  // namespace

// Every (above, above left) byte pair beside left bytes at both ends, around
// the middle and between (all 256 take a minute on the sanitizer build):
// the odd pixels of a row of pixel pairs take left and above left from the
// even pixel before them, so each pair puts four triples, one a channel,
// through the filters.
TEST(FilterTrials, EveryAboveAndAboveLeftPairFiltersAsDefinedOnEachTarget)
{
    constexpr size_t kBpp = 4;
    for (int left : {0, 1, 2, 63, 64, 65, 127, 128, 129, 191, 253, 254, 255}) {
        std::vector<uint8_t> row, above;
        for (int up = 0; up < 256; ++up)
            for (int upLeft = 0; upLeft < 256; upLeft += kBpp) {
                for (size_t ch = 0; ch < kBpp; ++ch) {  // even pixel
                    row.push_back(uint8_t(left));
                    above.push_back(uint8_t(upLeft + int(ch)));
                }
                for (size_t ch = 0; ch < kBpp; ++ch) {  // odd pixel: its byte varies too
                    row.push_back(uint8_t(left * 7 + up * 3 + upLeft + int(ch)));
                    above.push_back(uint8_t(up));
                }
            }
        const Reference expected(row, above, kBpp);
        SCOPED_TRACE("left " + std::to_string(left));
        OnEachTarget([&] { ExpectTrialsAsReference(row, above, kBpp, expected); });
        if (testing::Test::HasFailure())
            return;
    }
}

// Rows of every length up to a few vectors and a long one, RGB and RGBA:
// the first pixel with no left neighbour and each length of a last partial
// vector. Bytes from small steps to noise, so every filter's sums vary.
TEST(FilterTrials, RowsOfAnyLengthOnEachTarget)
{
    uint32_t seed = 7;
    const auto random = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(range));
    };
    std::vector<size_t> lengths;
    for (size_t n = 1; n <= 200; ++n)
        lengths.push_back(n);
    lengths.push_back(4099);
    for (size_t bpp : {3, 4})
        for (size_t n : lengths) {
            std::vector<uint8_t> row(n), above(n);
            const int step = 1 + int(n % 5) * 20;
            for (size_t i = 0; i < n; ++i) {
                above[i] = uint8_t(i >= bpp ? above[i - bpp] + random(step) : random(256));
                row[i] = uint8_t(above[i] + random(step) - step / 2);
            }
            const Reference expected(row, above, bpp);
            SCOPED_TRACE("bpp " + std::to_string(bpp) + ", " + std::to_string(n) + " bytes");
            OnEachTarget([&] { ExpectTrialsAsReference(row, above, bpp, expected); });
            if (testing::Test::HasFailure())
                return;
        }
}
