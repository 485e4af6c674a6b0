#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>

#include "imageio/DeflateBlockWalker.h"
#include "imageio/SparseDeflater.h"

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

// Scattered bytes whose pattern repeats at distances near and far, up to
// the window's end, as in the rows of a diagonal gradient.
Bytes RepeatingPattern()
{
    Bytes row(12005, 0);
    uint32_t state = 5;
    for (size_t i = 0; i < row.size(); i += 20 + Next(state) % 40)
        row[i] = uint8_t(Next(state) >> 24 | 1);
    Bytes data;
    for (int copy = 0; copy < 12; ++copy) {
        data.insert(data.end(), row.begin() + copy, row.end());
        data.insert(data.end(), row.begin(), row.begin() + copy);
    }
    return data;
}

using Copies = SparseDeflater::Copies;

struct DataCase {
    const char* name;
    Bytes history;  // the stream's bytes before the data
    Bytes data;
};

void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

std::vector<DataCase> DataCases()
{
    const Bytes pattern = RepeatingPattern();
    const auto middle = pattern.begin() + 40000;
    return {
        {.name = "Empty", .history = {}, .data = {}},
        {.name = "OneByte", .history = {}, .data = {42}},
        {.name = "OneByteRepeatingThePrevious", .history = {42}, .data = {42}},
        {.name = "ARunContinuingThePrevious", .history = {7}, .data = Bytes(1000, 7)},
        {.name = "ARunAfterAnotherByte", .history = {8}, .data = Bytes(1000, 7)},
        {.name = "Zeros", .history = {}, .data = Bytes(3 << 20, 0)},
        {.name = "RunsOfEveryLength", .history = {}, .data = RunsOfEveryLength()},
        {.name = "NoiseInSeveralBlocks", .history = {5}, .data = Noise(200000)},
        {.name = "SkewedLiterals", .history = {}, .data = SkewedLiterals()},
        {.name = "SparseScanlines", .history = {}, .data = SparseScanlines()},
        {.name = "RepeatingPattern", .history = {}, .data = pattern},
        {.name = "RepeatingPatternAfterItsStart", .history = Bytes(pattern.begin(), middle), .data = Bytes(middle, pattern.end())},
    };
}

// A stream of the history as stored blocks.
Bytes Stored(const Bytes& history)
{
    Bytes stream;
    for (size_t at = 0; at < history.size(); at += 0xFFFF) {
        const size_t n = std::min<size_t>(0xFFFF, history.size() - at);
        stream.insert(stream.end(), {0x00, uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
        stream.insert(stream.end(), history.begin() + at, history.begin() + at + n);
    }
    return stream;
}

class SparseDeflate : public testing::TestWithParam<std::tuple<DataCase, Copies>> {};

}  // namespace

// The stream before the data holds the history (stored blocks), and an
// empty final block ends it.
TEST_P(SparseDeflate, InflatesToTheData)
{
    const auto& [c, copies] = GetParam();
    Bytes stream = Stored(c.history);
    Bytes all = c.history;
    all.insert(all.end(), c.data.begin(), c.data.end());
    SparseDeflater deflater;
    deflater.Deflate(all, c.history.size(), copies, stream);
    ASSERT_GE(stream.size(), 4u);
    EXPECT_EQ(Bytes(stream.end() - 4, stream.end()), (Bytes{0x00, 0x00, 0xFF, 0xFF}));
    stream.insert(stream.end(), {0x03, 0x00});
    const std::optional<Bytes> inflated = Inflate(stream);
    ASSERT_TRUE(inflated);
    EXPECT_TRUE(*inflated == all);
    const auto layout = DeflateBlockWalker::Walk(stream);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->inflatedBytes, all.size());
}

INSTANTIATE_TEST_SUITE_P(Data, SparseDeflate,
                         testing::Combine(testing::ValuesIn(DataCases()), testing::Values(Copies::RunsOnly, Copies::Search)),
                         [](const testing::TestParamInfo<std::tuple<DataCase, Copies>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Copies::Search ? "WithCopies" : "RunsOnly");
                         });

TEST(SparseDeflater, RunsCostAFewBitsEach)
{
    Bytes stream;
    SparseDeflater().Deflate(Bytes(3 << 20, 0), 0, Copies::RunsOnly, stream);
    // A literal, then 12193 runs of 258 at two bits each, a header and a sync.
    EXPECT_LT(stream.size(), 3200u);
}

// Each repeat of the pattern is found: past the first, a repeat costs a
// copy per 258 bytes instead of a literal and a run per scattered byte.
TEST(SparseDeflater, CopiesFindThePatternAgain)
{
    const Bytes data = RepeatingPattern();
    Bytes runsOnly, withCopies;
    SparseDeflater deflater;
    deflater.Deflate(data, 0, Copies::RunsOnly, runsOnly);
    deflater.Deflate(data, 0, Copies::Search, withCopies);
    EXPECT_LT(withCopies.size() * 3, runsOnly.size());
}
