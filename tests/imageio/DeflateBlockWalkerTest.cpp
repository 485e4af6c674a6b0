/*
 * Checks DeflateBlockWalker against real zlib and libdeflate output, against hand-built streams
 * and against damaged raw deflate streams. For every stream zlib's inflate accepts, Walk must
 * return a layout with the inflated size, the bit just past the final block and the bit of that
 * block's final flag. It must return nothing for a stream inflate rejects or one that is cut
 * short. MakeContinuable rewrites a stream in place so that another can follow it, and must leave
 * the bytes alone when it fails. MixedData gives each compressor deterministic input, and the
 * local Inflate is the reference decoder.
 */
#include <cstdint>
#include <libdeflate.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>

#include "imageio/DeflateBlockWalker.h"

using namespace lumora;

namespace {

using Bytes = std::vector<uint8_t>;

// Runs of one byte, repeats from near and far back, and noise: every kind
// of code a compressor writes.
Bytes MixedData(size_t size, uint32_t seed)
{
    Bytes data;
    uint32_t state = seed;
    // A fixed multiply-add step, so one seed always yields the same bytes and a failure repeats
    // from run to run.
    const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    while (data.size() < size) {
        const uint32_t r = next();
        // Each piece is 3 to 302 bytes long.
        const size_t length = 3 + (r >> 8) % 300;
        // The first 40000 bytes are all noise, so later back references have a full window to
        // reach into; after that a quarter of the pieces are noise.
        if (r % 4 == 0 || data.size() < 40000) {
            for (size_t i = 0; i < length; ++i)
                data.push_back(uint8_t(next() >> 24));
        } else if (r % 4 == 1) {
            // A run of one byte, taken from bits 16 to 23 of r.
            data.insert(data.end(), length, uint8_t(r >> 16));
        } else {
            // Copies from 1 to 32768 bytes back, never past the start, byte by byte, so a short
            // distance repeats bytes the loop has just written, as an overlapping deflate match
            // does.
            const size_t back = 1 + (r >> 12) % std::min<size_t>(data.size(), 32768);
            for (size_t i = 0; i < length; ++i)
                data.push_back(data[data.size() - back]);
        }
    }
    // The last piece may overshoot, so the data is cut to exactly size bytes.
    data.resize(size);
    return data;
}

Bytes ZlibDeflate(const Bytes& data, int level, int strategy)
{
    z_stream z{};
    // Window bits of -15 give a raw deflate stream with no zlib header or trailer, which is the
    // form the walker reads.
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
    // deflateBound leaves room for a single Z_FINISH call to finish the stream, which the check
    // below relies on.
    Bytes out(deflateBound(&z, uLong(data.size())));
    z.next_in = const_cast<uint8_t*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Bytes LibdeflateDeflate(const Bytes& data, int level)
{
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    Bytes out(libdeflate_deflate_compress_bound(c, data.size()));
    // The call returns the number of bytes written, and out is shrunk to that.
    out.resize(libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

// zlib's inflate of a raw stream; nullopt when it reports an error or the
// stream ends before its final block.
std::optional<Bytes> Inflate(const Bytes& stream)
{
    z_stream z{};
    // Also raw (-15), matching the compressors above.
    if (inflateInit2(&z, -15) != Z_OK)
        return std::nullopt;
    Bytes out;
    uint8_t buffer[1 << 16];
    z.next_in = const_cast<uint8_t*>(stream.data());
    z.avail_in = uInt(stream.size());
    int result = Z_OK;
    // Drains 64 KiB at a time into out while inflate keeps returning Z_OK.
    while (result == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buffer, z.next_out);
        // All input is used and no final block has come, so inflate cannot progress; stop here and
        // report nullopt instead of looping.
        if (result == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    return result == Z_STREAM_END ? std::optional<Bytes>(out) : std::nullopt;
}

// Bits lowest first, as deflate packs them; Huffman codes highest bit first.
class BitWriter {
public:
    BitWriter& Bits(uint32_t value, int count)
    {
        // m_bit counts all bits written so far, and a zero byte is added at each byte boundary;
        // e.g. Bits(1, 1) then Bits(2, 2) sets bits 0 and 2 of the first byte.
        for (int i = 0; i < count; ++i, ++m_bit) {
            if (m_bit % 8 == 0)
                m_bytes.push_back(0);
            m_bytes.back() |= uint8_t((value >> i & 1u) << (m_bit % 8));
        }
        return *this;
    }
    BitWriter& Code(uint32_t code, int length)
    {
        // Sends the top bit first, one bit at a time, because deflate stores Huffman codes in the
        // reverse order of other fields.
        for (int i = length - 1; i >= 0; --i)
            Bits(code >> i & 1u, 1);
        return *this;
    }
    const Bytes& Stream() const { return m_bytes; }

private:
    Bytes m_bytes;
    size_t m_bit = 0;
};

// A final dynamic block holding "a": the literal 'a' and end-of-block get
// codes of the given length (1 makes a complete code, 2 leaves half of it
// unused), no distance code.
Bytes DynamicBlockOfOneLiteral(int codeLength)
{
    BitWriter w;
    w.Bits(1, 1).Bits(2, 2);              // final, dynamic
    w.Bits(0, 5).Bits(0, 5).Bits(14, 4);  // 257 literal/length codes, 1 distance code, 18 code length codes
    // Code length codes, in their order 16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
    // 11, 4, 12, 3, 13, 2, 14, 1: 18 (a run of zeros) is 0, 0 is 10, and
    // codeLength is 11.
    int lengths[18] = {0, 0, 1, 2};
    // Entry 15 is symbol 2 and entry 17 is symbol 1 in the order above, so codeLength chooses
    // which symbol gets the 2-bit length.
    lengths[codeLength == 2 ? 15 : 17] = 2;
    for (int length : lengths)
        w.Bits(uint32_t(length), 3);
    // Code 18 with 7 bits of count minus 11 makes a run of 11 to 138 zero lengths; 97 zeros cover
    // symbols 0 to 96, so the next length belongs to 'a', symbol 97.
    const auto zeros = [&w](int count) { w.Code(0, 1).Bits(uint32_t(count - 11), 7); };
    zeros(97);
    w.Code(0b11, 2);  // 'a'
    // 138 and then 20 zeros cover symbols 98 to 255, which leaves end-of-block at 256.
    zeros(138);
    zeros(20);
    w.Code(0b11, 2);  // end-of-block
    w.Code(0b10, 2);  // the distance code: none
    // 'a' then end-of-block: codes 0 and 1.
    w.Code(0, codeLength).Code(1, codeLength);
    return w.Stream();
}

// One compressor setting: make turns size bytes of MixedData into a raw stream.
struct StreamCase {
    const char* name;
    Bytes (*make)(const Bytes&);
    size_t size;
};

// Lets gtest name a case in its output by its name instead of printing its bytes.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

// Stored, fixed, dynamic and run-length blocks from both libraries, plus empty input and a 20-byte
// input.
const StreamCase kStreams[] = {
    {.name = "ZlibStoredBlocks", .make = [](const Bytes& d) { return ZlibDeflate(d, 0, Z_DEFAULT_STRATEGY); }, .size = 150000},
    {.name = "ZlibFixedBlocks", .make = [](const Bytes& d) { return ZlibDeflate(d, 6, Z_FIXED); }, .size = 150000},
    {.name = "ZlibDynamicBlocks", .make = [](const Bytes& d) { return ZlibDeflate(d, 9, Z_DEFAULT_STRATEGY); }, .size = 300000},
    {.name = "ZlibRuns", .make = [](const Bytes& d) { return ZlibDeflate(d, 6, Z_RLE); }, .size = 200000},
    {.name = "ZlibEmpty", .make = [](const Bytes& d) { return ZlibDeflate(d, 6, Z_DEFAULT_STRATEGY); }, .size = 0},
    {.name = "LibdeflateStored", .make = [](const Bytes& d) { return LibdeflateDeflate(d, 0); }, .size = 100000},
    {.name = "LibdeflateFast", .make = [](const Bytes& d) { return LibdeflateDeflate(d, 1); }, .size = 300000},
    {.name = "LibdeflateBest", .make = [](const Bytes& d) { return LibdeflateDeflate(d, 12); }, .size = 300000},
    {.name = "LibdeflateFewBytes", .make = [](const Bytes& d) { return LibdeflateDeflate(d, 6); }, .size = 20},
};

class DeflateWalk : public testing::TestWithParam<StreamCase> {};

}  // namespace

TEST_P(DeflateWalk, FindsTheEndOfTheFinalBlock)
{
    const Bytes data = MixedData(GetParam().size, 7);
    const Bytes stream = GetParam().make(data);
    const auto layout = DeflateBlockWalker::Walk(stream);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->inflatedBytes, data.size());
    // The compressors end the stream with the final block, padded to a byte.
    EXPECT_EQ((layout->endBit + 7) / 8, stream.size());
    EXPECT_LT(layout->finalBlockBit, layout->endBit);
    // Bit finalBlockBit, counted lowest first within its byte, is the first header bit of the last
    // block, its final flag, and must be 1.
    EXPECT_EQ(stream[layout->finalBlockBit / 8] >> (layout->finalBlockBit % 8) & 1, 1);
}

TEST_P(DeflateWalk, ContinuableStreamsJoinIntoOne)
{
    const Bytes first = MixedData(GetParam().size, 1);
    const Bytes second = MixedData(5000, 2);
    Bytes joined = GetParam().make(first);
    // MakeContinuable edits joined in place and returns whether it succeeded.
    ASSERT_TRUE(DeflateBlockWalker::MakeContinuable(joined));
    // Byte aligned, and a sync flush's empty stored block at the end.
    ASSERT_GE(joined.size(), 4u);
    EXPECT_EQ(Bytes(joined.end() - 4, joined.end()), (Bytes{0x00, 0x00, 0xFF, 0xFF}));
    // A zlib stream, also made continuable, goes in the middle; last keeps its final block, so the
    // joined stream still ends.
    Bytes middle = ZlibDeflate(second, 6, Z_DEFAULT_STRATEGY);
    ASSERT_TRUE(DeflateBlockWalker::MakeContinuable(middle));
    joined.insert(joined.end(), middle.begin(), middle.end());
    const Bytes last = LibdeflateDeflate(first, 6);
    joined.insert(joined.end(), last.begin(), last.end());

    Bytes expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    expected.insert(expected.end(), first.begin(), first.end());
    // One inflate gives all three inputs in order only when neither earlier stream still carries a
    // final block and each joined stream starts on a byte boundary.
    EXPECT_EQ(Inflate(joined), expected);
    // Joined, the stream still walks to the end of the last one.
    const auto layout = DeflateBlockWalker::Walk(joined);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->inflatedBytes, expected.size());
}

INSTANTIATE_TEST_SUITE_P(Streams, DeflateWalk, testing::ValuesIn(kStreams),
                         [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(DeflateBlockWalker, TruncatedStreamsAreErrors)
{
    for (const Bytes& stream : {ZlibDeflate(MixedData(20000, 3), 6, Z_DEFAULT_STRATEGY),
                                ZlibDeflate(MixedData(70000, 4), 0, Z_DEFAULT_STRATEGY),
                                LibdeflateDeflate(MixedData(20000, 5), 6)}) {
        // Every prefix shorter than the whole stream, from empty to one byte short, must be
        // rejected; the failing size is printed.
        for (size_t size = 0; size < stream.size(); ++size)
            ASSERT_FALSE(DeflateBlockWalker::Walk(Bytes(stream.begin(), stream.begin() + long(size)))) << size;
    }
}

TEST(DeflateBlockWalker, OnlyASingleCodeMayBeIncomplete)
{
    const Bytes complete = DynamicBlockOfOneLiteral(1);
    ASSERT_EQ(Inflate(complete), Bytes{'a'});
    const auto layout = DeflateBlockWalker::Walk(complete);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->inflatedBytes, 1u);
    // 3 header bits, 14 bits of counts, 18 three-bit lengths, three runs of code 18 with 7 count
    // bits each, three 2-bit codes, then 'a' and end-of-block at 1 bit each: 103 bits.
    EXPECT_EQ(layout->endBit, 3 + 14 + 18 * 3 + 3 * (1 + 7) + 3 * 2 + 2 * 1);

    const Bytes incomplete = DynamicBlockOfOneLiteral(2);
    // Two symbols of length 2 use only codes 00 and 01, an incomplete literal code that zlib
    // refuses and the walk must refuse too.
    EXPECT_FALSE(Inflate(incomplete));
    EXPECT_FALSE(DeflateBlockWalker::Walk(incomplete));
}

TEST(DeflateBlockWalker, MalformedHeadersAreErrors)
{
    struct Case {
        const char* name;
        Bytes stream;
    };
    // 0x07 is the final flag followed by type bits 11; the stored length 2 comes with 0xFEFD
    // rather than its complement 0xFFFD; length 16 has one byte after it; the empty stored block
    // is not final and nothing follows.
    const Case cases[] = {
        {.name = "block type 3", .stream = {0x07, 0x00}},
        {.name = "stored length without its complement", .stream = {0x01, 0x02, 0x00, 0xFD, 0xFE, 'a', 'b'}},
        {.name = "stored block longer than the stream", .stream = {0x01, 0x10, 0x00, 0xEF, 0xFF, 'a'}},
        {.name = "not final, and nothing after", .stream = {0x00, 0x00, 0x00, 0xFF, 0xFF}},
        // Fixed codes: length 3 (0000001), distance 1 (00000) with nothing
        // before, end-of-block (0000000).
        {.name = "distance before the start",
         .stream = BitWriter().Bits(1, 1).Bits(1, 2).Code(1, 7).Code(0, 5).Code(0, 7).Stream()},
    };
    for (const Case& c : cases) {
        // A copy, so that after a failed MakeContinuable it can be compared with the untouched
        // case.
        Bytes stream = c.stream;
        EXPECT_FALSE(DeflateBlockWalker::Walk(stream)) << c.name;
        EXPECT_FALSE(DeflateBlockWalker::MakeContinuable(stream)) << c.name;
        EXPECT_EQ(stream, c.stream) << c.name << ": a failed call leaves the stream as it was";
    }
}

// Every bit of the headers flipped, and a spread of the others: the walk
// accepts exactly what zlib inflates, to the same length, and never crashes.
TEST(DeflateBlockWalker, AgreesWithInflateOnCorruptStreams)
{
    for (const Bytes& stream : {ZlibDeflate(MixedData(20000, 6), 9, Z_DEFAULT_STRATEGY),
                                ZlibDeflate(MixedData(3000, 7), 6, Z_FIXED), LibdeflateDeflate(MixedData(20000, 8), 9)}) {
        // Every one of the first 1200 bits, which covers the headers, then every 37th bit.
        for (size_t bit = 0; bit < stream.size() * 8; bit += bit < 1200 ? 1 : 37) {
            Bytes corrupt = stream;
            corrupt[bit / 8] ^= uint8_t(1u << (bit % 8));
            const auto layout = DeflateBlockWalker::Walk(corrupt);
            const auto inflated = Inflate(corrupt);
            // Walk must succeed exactly when inflate does, and then give the same length.
            ASSERT_EQ(layout.has_value(), inflated.has_value()) << "bit " << bit;
            if (layout) {
                ASSERT_EQ(layout->inflatedBytes, inflated->size()) << "bit " << bit;
            }
        }
    }
}
