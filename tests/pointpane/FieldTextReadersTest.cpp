/*
 * Pins down how the pointpane field readers turn typed text into numbers. ReadFloatField,
 * ReadDialogInt, ReadHexField and ReadLongField each get a table of inputs, run through one loop
 * that streams the input into any failure message. The tables fix the edge cases the fields depend
 * on: leading blanks, trailing junk, signs, empty input, and what each reader gives when a value
 * passes 32 bits, where the four readers differ.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "pointpane/FieldTextReaders.h"

using namespace lumora;

namespace {

// Bounds of int32_t, for cases where a reader must return or saturate to the extremes.
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

}  // namespace

TEST(FieldTextReadersTest, FloatReadsTheLeadingNumberLikeWcstof)
{
    // Only the leading number is read. '2e' gives 2 because an exponent with no digits is not
    // consumed, and hex floats are accepted: 0x1p4 is 1 × 2^4 = 16.
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {.text = "abc", .expected = 0.0f},
        {.text = "", .expected = 0.0f},
        {.text = "-5", .expected = -5.0f},
        {.text = "150", .expected = 150.0f},
        {.text = "12.345xyz", .expected = 12.345f},
        {.text = "  \t7.5", .expected = 7.5f},
        {.text = "+.5", .expected = 0.5f},
        {.text = "1e2%", .expected = 100.0f},
        {.text = "2e", .expected = 2.0f},
        {.text = "0x1p4", .expected = 16.0f},
        {.text = "1,5", .expected = 1.0f},  // the decimal point is '.' in every locale
        {.text = "1e99", .expected = std::numeric_limits<float>::infinity()},
        {.text = "-inf", .expected = -std::numeric_limits<float>::infinity()},
        {.text = "\xEF\xBC\x95", .expected = 0.0f},  // a full-width digit is no digit
    };
    // Floats are compared exactly. NaN is checked on its own because it never compares equal, not
    // even to itself.
    for (const auto& c : cases)
        EXPECT_EQ(ReadFloatField(c.text), c.expected) << c.text;
    EXPECT_TRUE(std::isnan(ReadFloatField("nan")));
}

TEST(FieldTextReadersTest, DialogIntReadsDigitsAndFailsToZero)
{
    // Unlike ReadLongField, out-of-range text gives 0 rather than a clamped value. A plus sign, or
    // a blank after the minus, also makes the read fail, while leading zeros never count toward
    // overflow.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {.text = "300", .expected = 300},
        {.text = "-5", .expected = -5},
        {.text = "  42", .expected = 42},
        {.text = "12abc", .expected = 12},
        {.text = "abc", .expected = 0},
        {.text = "", .expected = 0},
        {.text = "-", .expected = 0},
        {.text = "+5", .expected = 0},  // only a minus sign is read
        {.text = "- 5", .expected = 0},
        {.text = "2147483647", .expected = kMax32},
        {.text = "-2147483648", .expected = kMin32},
        {.text = "2147483648", .expected = 0},  // beyond the range: a failed read
        {.text = "99999999999", .expected = 0},
        {.text = "-99999999999", .expected = 0},
        {.text = "000000000000000000007", .expected = 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadDialogInt(c.text), c.expected) << c.text;
}

TEST(FieldTextReadersTest, HexReadsLikeWcstoulBase16AndCountsWhatItConsumed)
{
    // consumed counts every character read, blanks and sign included, so ' +7' is 3. A bare '0x'
    // counts only the '0', read as a zero digit. Negative text wraps as unsigned ('-1' gives
    // 0xFFFFFFFF), and values past 32 bits saturate to 0xFFFFFFFF while all their digits still
    // count as consumed.
    const struct {
        const char* text;
        uint32_t value;
        int32_t consumed;
    } cases[] = {
        {.text = "FF0000", .value = 0xFF0000u, .consumed = 6},
        {.text = "80ff0000", .value = 0x80FF0000u, .consumed = 8},
        {.text = "1234567", .value = 0x1234567u, .consumed = 7},
        {.text = "0x123456", .value = 0x123456u, .consumed = 8},
        {.text = "0X1g", .value = 0x1u, .consumed = 3},
        {.text = "0x", .value = 0u, .consumed = 1},  // the prefix needs a digit after it
        {.text = "0xg", .value = 0u, .consumed = 1},
        {.text = "", .value = 0u, .consumed = 0},
        {.text = "xyz", .value = 0u, .consumed = 0},
        {.text = "-", .value = 0u, .consumed = 0},
        {.text = "ff00gg", .value = 0xFF00u, .consumed = 4},
        {.text = " +7", .value = 7u, .consumed = 3},
        {.text = "-1", .value = 0xFFFFFFFFu, .consumed = 2},
        {.text = "-10", .value = 0xFFFFFFF0u, .consumed = 3},
        {.text = "FFFFFFFF", .value = 0xFFFFFFFFu, .consumed = 8},
        {.text = "123456789", .value = 0xFFFFFFFFu, .consumed = 9},
        {.text = "-123456789", .value = 0xFFFFFFFFu, .consumed = 10},
        {.text = "00000000000000000001", .value = 1u, .consumed = 20},
    };
    // Value and count are checked separately, so a failing case shows which of the two went wrong.
    for (const auto& c : cases) {
        const HexFieldValue read = ReadHexField(c.text);
        EXPECT_EQ(read.value, c.value) << c.text;
        EXPECT_EQ(read.consumed, c.consumed) << c.text;
    }
}

TEST(FieldTextReadersTest, LongReadsLikeWcstolLimitedTo32Bits)
{
    // Out-of-range text clamps to the nearer int32_t bound instead of failing to 0.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {.text = "640", .expected = 640},
        {.text = "-300", .expected = -300},
        {.text = " +8", .expected = 8},
        {.text = "12abc", .expected = 12},
        {.text = "", .expected = 0},
        {.text = "abc", .expected = 0},
        {.text = "2147483647", .expected = kMax32},
        {.text = "2147483648", .expected = kMax32},
        {.text = "99999999999999999999", .expected = kMax32},
        {.text = "-2147483648", .expected = kMin32},
        {.text = "-99999999999", .expected = kMin32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadLongField(c.text), c.expected) << c.text;
}
