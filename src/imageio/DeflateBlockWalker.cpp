// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "DeflateBlockWalker.h"

#include <array>

#include "DeflateFormat.h"

// Decisions:
// - Codes are decoded through a table of the next 9 bits, longer codes bit by
//   bit: compressed gradients are mostly long matches, few codes, so the walk
//   costs little beside the compression.
// - Malformed, as inflate has it: a block type of 3, a stored length whose
//   complement does not match, an over-subscribed code, an incomplete one
//   (other than a single code of one bit for lengths or distances), a missing
//   end-of-block code, length or distance symbols outside the alphabet, a
//   repeat of code lengths past their count or with nothing to repeat, a
//   distance reaching before the start, and input that ends inside a block.

namespace lumora {

namespace {

using namespace deflate;

constexpr int kFastBits = 9;

// Bits lowest first, zeros past the end of the input.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    // The next n bits (n <= 32) without taking them.
    uint32_t Peek(int n)
    {
        while (m_count <= 56) {
            const uint64_t byte = m_next < m_bytes.size() ? m_bytes[m_next] : 0;
            m_buffer |= byte << m_count;
            m_count += 8;
            ++m_next;
        }
        return uint32_t(m_buffer & ((uint64_t{1} << n) - 1));
    }
    // Takes n bits; n no more than the last Peek() asked for.
    void Skip(int n)
    {
        m_buffer >>= n;
        m_count -= n;
    }
    uint32_t Take(int n)
    {
        const uint32_t bits = Peek(n);
        Skip(n);
        return bits;
    }
    void SkipToByte() { Skip(m_count % 8); }
    // Skips n bytes from a byte boundary.
    void SkipBytes(size_t n)
    {
        m_next = Position() / 8 + n;
        m_buffer = 0;
        m_count = 0;
    }
    // Bits taken so far.
    size_t Position() const { return m_next * 8 - size_t(m_count); }
    bool Overrun() const { return Position() > m_bytes.size() * 8; }

private:
    std::span<const uint8_t> m_bytes;
    uint64_t m_buffer = 0;
    int m_count = 0;      // bits in m_buffer
    size_t m_next = 0;    // next byte to load, counting the zeros past the end
};

// A canonical Huffman code as deflate defines it.
class HuffmanCode {
public:
    // False for an over-subscribed code, and for an incomplete one unless
    // allowSingle and it has at most one code.
    bool Build(const uint8_t* lengths, int count, bool allowSingle)
    {
        m_count.fill(0);
        for (int s = 0; s < count; ++s)
            ++m_count[lengths[s]];
        m_count[0] = 0;
        int left = 1;
        int used = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            left = (left << 1) - m_count[len];
            used += m_count[len];
            if (left < 0)
                return false;
        }
        if (left > 0 && !(allowSingle && used <= 1))
            return false;
        std::array<uint16_t, kMaxBits + 2> offset{};
        for (int len = 1; len <= kMaxBits; ++len)
            offset[len + 1] = uint16_t(offset[len] + m_count[len]);
        std::array<uint16_t, kLiteralLengthSymbols> codes{};
        ReversedCanonicalCodes(lengths, count, codes.data());
        m_fast.fill(0);
        for (int s = 0; s < count; ++s) {
            const int len = lengths[s];
            if (len == 0)
                continue;
            m_symbol[offset[len]++] = uint16_t(s);
            if (len > kFastBits)
                continue;
            for (unsigned at = codes[size_t(s)]; at < m_fast.size(); at += 1u << len)
                m_fast[at] = uint16_t(s << 4 | len);
        }
        return true;
    }

    // The next symbol, or -1 for bits that are no code.
    int Decode(BitReader& in) const
    {
        const uint32_t bits = in.Peek(kMaxBits);
        if (const uint16_t entry = m_fast[bits & (m_fast.size() - 1)]) {
            in.Skip(entry & 15);
            return entry >> 4;
        }
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            code |= int(bits >> (len - 1)) & 1;
            const int count = m_count[len];
            if (code - count < first) {
                in.Skip(len);
                return m_symbol[index + code - first];
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

private:
    std::array<uint16_t, kMaxBits + 1> m_count{};
    std::array<uint16_t, kLiteralLengthSymbols> m_symbol{};
    std::array<uint16_t, 1 << kFastBits> m_fast{};  // symbol << 4 | length; 0 for longer codes
};

struct FixedCodes {
    FixedCodes()
    {
        std::array<uint8_t, kLiteralLengthSymbols> lengths{};
        for (int s = 0; s < kLiteralLengthSymbols; ++s)
            lengths[size_t(s)] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        literalLength.Build(lengths.data(), kLiteralLengthSymbols, false);
        std::array<uint8_t, 32> distances;  // 30 and 31 are codes, but no distances
        distances.fill(5);
        distance.Build(distances.data(), int(distances.size()), false);
    }
    HuffmanCode literalLength;
    HuffmanCode distance;
};

bool SkipStored(BitReader& in, size_t& inflated)
{
    in.SkipToByte();
    const uint32_t length = in.Take(16);
    if ((in.Take(16) ^ 0xFFFFu) != length)
        return false;
    in.SkipBytes(length);
    inflated += length;
    return true;
}

// Reads a dynamic block's code lengths into its two codes.
bool ReadDynamicCodes(BitReader& in, HuffmanCode& literalLength, HuffmanCode& distance)
{
    const int literals = int(in.Take(5)) + 257;
    const int distances = int(in.Take(5)) + 1;
    const int codeLengthCodes = int(in.Take(4)) + 4;
    if (literals > kLiteralLengthCodes || distances > kDistanceCodes)
        return false;
    std::array<uint8_t, 19> codeLengths{};
    for (int i = 0; i < codeLengthCodes; ++i)
        codeLengths[kCodeLengthOrder[size_t(i)]] = uint8_t(in.Take(3));
    HuffmanCode lengthCode;
    if (!lengthCode.Build(codeLengths.data(), int(codeLengths.size()), false))
        return false;
    std::array<uint8_t, kLiteralLengthCodes + kDistanceCodes> lengths{};
    const int total = literals + distances;
    for (int index = 0; index < total;) {
        if (in.Overrun())
            return false;
        const int symbol = lengthCode.Decode(in);
        if (symbol < 0)
            return false;
        if (symbol < 16) {
            lengths[size_t(index++)] = uint8_t(symbol);
            continue;
        }
        if (symbol == 16 && index == 0)
            return false;
        const uint8_t value = symbol == 16 ? lengths[size_t(index - 1)] : 0;
        const int repeat = symbol == 16 ? 3 + int(in.Take(2)) : symbol == 17 ? 3 + int(in.Take(3)) : 11 + int(in.Take(7));
        if (index + repeat > total)
            return false;
        for (int i = 0; i < repeat; ++i)
            lengths[size_t(index++)] = value;
    }
    return lengths[kEndOfBlock] != 0 && literalLength.Build(lengths.data(), literals, true) &&
           distance.Build(lengths.data() + literals, distances, true);
}

// Skips a Huffman block's codes up to and including end-of-block.
bool SkipCodes(BitReader& in, const HuffmanCode& literalLength, const HuffmanCode& distance, size_t& inflated)
{
    for (;;) {
        if (in.Overrun())
            return false;
        const int symbol = literalLength.Decode(in);
        if (symbol < 0)
            return false;
        if (symbol < kEndOfBlock) {
            ++inflated;
            continue;
        }
        if (symbol == kEndOfBlock)
            return true;
        const size_t lengthIndex = size_t(symbol - kEndOfBlock - 1);
        if (lengthIndex >= kLengthBase.size())
            return false;
        const size_t length = kLengthBase[lengthIndex] + in.Take(kLengthExtra[lengthIndex]);
        const int distanceSymbol = distance.Decode(in);
        if (distanceSymbol < 0 || size_t(distanceSymbol) >= kDistanceBase.size())
            return false;
        const size_t d = kDistanceBase[size_t(distanceSymbol)] + in.Take(kDistanceExtra[size_t(distanceSymbol)]);
        if (d > inflated)
            return false;
        inflated += length;
    }
}

}  // namespace

std::optional<DeflateBlockWalker::Layout> DeflateBlockWalker::Walk(std::span<const uint8_t> stream)
{
    static const FixedCodes kFixed;
    BitReader in(stream);
    HuffmanCode literalLength, distance;
    Layout layout;
    for (;;) {
        const size_t header = in.Position();
        const bool final = in.Take(1) != 0;
        bool ok = false;
        switch (in.Take(2)) {
        case 0:
            ok = SkipStored(in, layout.inflatedBytes);
            break;
        case 1:
            ok = SkipCodes(in, kFixed.literalLength, kFixed.distance, layout.inflatedBytes);
            break;
        case 2:
            ok = ReadDynamicCodes(in, literalLength, distance) &&
                 SkipCodes(in, literalLength, distance, layout.inflatedBytes);
            break;
        default:
            break;
        }
        if (!ok || in.Overrun())
            return std::nullopt;
        if (final) {
            layout.finalBlockBit = header;
            layout.endBit = in.Position();
            return layout;
        }
    }
}

bool DeflateBlockWalker::MakeContinuable(std::vector<uint8_t>& stream)
{
    const std::optional<Layout> layout = Walk(stream);
    if (!layout)
        return false;
    stream[layout->finalBlockBit / 8] &= uint8_t(~(1u << (layout->finalBlockBit % 8)));
    // Bits past the end-of-block code are cleared; the stored block's header
    // is three zero bits, then zeros up to the byte boundary.
    stream.resize((layout->endBit + 7) / 8);
    if (layout->endBit % 8 != 0)
        stream.back() &= uint8_t((1u << (layout->endBit % 8)) - 1);
    stream.resize((layout->endBit + 3 + 7) / 8, 0);
    for (const uint8_t byte : {0x00, 0x00, 0xFF, 0xFF})
        stream.push_back(byte);
    return true;
}

}  // namespace lumora
