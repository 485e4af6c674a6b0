#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>

#include "document/DeflateBlockWalker.h"
#include "document/RunLengthDeflater.h"

using namespace lumora;

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t Next(uint32_t& state) { return state = state * 1664525u + 1013904223u; }

Bytes Noise(size_t size)
{
    Bytes data(size);
    uint32_t state = 9;
    for (uint8_t& b : data)
        b = uint8_t(Next(state) >> 24);
    return data;
}

// Runs of every length from 1 to 600 (the remainders of splitting at 258
// included), each of a value unlike its neighbours.
Bytes RunsOfEveryLength()
{
    Bytes data;
    for (size_t length = 1; length <= 600; ++length)
        data.insert(data.end(), length, uint8_t(length % 2 == 0 ? 0 : length));
    return data;
}

// Byte k as often as the Fibonacci number k + 1, shuffled: Huffman's tree
// for these counts is deeper than deflate's 15 bits.
Bytes SkewedLiterals()
{
    Bytes data;
    uint32_t a = 1, b = 1;
    for (uint8_t k = 0; k < 24; ++k, b = a + b, a = b - a)
        data.insert(data.end(), a, uint8_t(k * 11));
    uint32_t state = 3;
    for (size_t i = data.size() - 1; i > 0; --i)
        std::swap(data[i], data[Next(state) % (i + 1)]);
    return data;
}

// Filtered scanlines as the PNG writer has them: a type byte, a few
// differences, zeros.
Bytes SparseScanlines()
{
    Bytes data;
    for (int row = 0; row < 300; ++row) {
        data.push_back(uint8_t(row % 5));
        for (int x = 0; x < 3000; ++x)
            data.push_back(x % 97 == row % 97 ? uint8_t(row) : 0);
    }
    return data;
}

std::optional<Bytes> Inflate(const Bytes& stream)
{
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return std::nullopt;
    Bytes out(64 << 20);
    z.next_in = const_cast<uint8_t*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int result = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return result == Z_STREAM_END ? std::optional<Bytes>(out) : std::nullopt;
}

struct DataCase {
    const char* name;
    Bytes data;
    std::optional<uint8_t> previous;
};

void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

std::vector<DataCase> DataCases()
{
    return {
        {.name = "Empty", .data = {}, .previous = std::nullopt},
        {.name = "OneByte", .data = {42}, .previous = std::nullopt},
        {.name = "OneByteRepeatingThePrevious", .data = {42}, .previous = 42},
        {.name = "ARunContinuingThePrevious", .data = Bytes(1000, 7), .previous = 7},
        {.name = "ARunAfterAnotherByte", .data = Bytes(1000, 7), .previous = 8},
        {.name = "Zeros", .data = Bytes(3 << 20, 0), .previous = std::nullopt},
        {.name = "RunsOfEveryLength", .data = RunsOfEveryLength(), .previous = std::nullopt},
        {.name = "NoiseInSeveralBlocks", .data = Noise(200000), .previous = 5},
        {.name = "SkewedLiterals", .data = SkewedLiterals(), .previous = std::nullopt},
        {.name = "SparseScanlines", .data = SparseScanlines(), .previous = std::nullopt},
    };
}

class RunLengthDeflate : public testing::TestWithParam<DataCase> {};

}  // namespace

// The stream before the data holds the previous byte (a stored block), and
// an empty final block ends it.
TEST_P(RunLengthDeflate, InflatesToTheData)
{
    const DataCase& c = GetParam();
    Bytes stream;
    Bytes expected;
    if (c.previous) {
        stream = {0x00, 0x01, 0x00, 0xFE, 0xFF, *c.previous};
        expected.push_back(*c.previous);
    }
    RunLengthDeflater::Deflate(c.data, c.previous, stream);
    ASSERT_GE(stream.size(), 4u);
    EXPECT_EQ(Bytes(stream.end() - 4, stream.end()), (Bytes{0x00, 0x00, 0xFF, 0xFF}));
    stream.insert(stream.end(), {0x03, 0x00});
    expected.insert(expected.end(), c.data.begin(), c.data.end());
    const std::optional<Bytes> inflated = Inflate(stream);
    ASSERT_TRUE(inflated);
    EXPECT_TRUE(*inflated == expected);
    const auto layout = DeflateBlockWalker::Walk(stream);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->inflatedBytes, expected.size());
}

INSTANTIATE_TEST_SUITE_P(Data, RunLengthDeflate, testing::ValuesIn(DataCases()),
                         [](const testing::TestParamInfo<DataCase>& info) { return std::string(info.param.name); });

TEST(RunLengthDeflater, RunsCostAFewBitsEach)
{
    Bytes stream;
    RunLengthDeflater::Deflate(Bytes(3 << 20, 0), std::nullopt, stream);
    // A literal, then 12193 runs of 258 at two bits each, a header and a sync.
    EXPECT_LT(stream.size(), 3200u);
}
