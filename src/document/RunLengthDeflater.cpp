#include "RunLengthDeflater.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "DeflateFormat.h"

// Decisions:
// - A run of at least three bytes equal to the byte before is a copy at
//   distance 1, split at the longest length (258); what is left under three
//   bytes is literals, as zlib's run-length strategy parses.
// - Runs are measured eight bytes at a time.
// - A block per 64 Ki codes, its Huffman codes from its own counts, limited
//   to 15 bits (7 for the code length code) by lengthening the rarest codes
//   and then shortening the longest while the code stays within its bits, so
//   that every code is complete. Each code has two symbols at least: some
//   inflaters reject a single one.

namespace lumora {

namespace {

using namespace deflate;

constexpr size_t kBlockCodes = size_t{1} << 16;
constexpr int kCodeLengthSymbols = 19;

// Bits lowest first.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) {}
    // count <= 32
    void Put(uint32_t bits, int count)
    {
        m_buffer |= uint64_t(bits) << m_count;
        m_count += count;
        for (; m_count >= 8; m_count -= 8, m_buffer >>= 8)
            m_out.push_back(uint8_t(m_buffer));
    }
    void PadToByte()
    {
        if (m_count > 0)
            Put(0, 8 - m_count);
    }

private:
    std::vector<uint8_t>& m_out;
    uint64_t m_buffer = 0;
    int m_count = 0;
};

// Huffman code lengths for counts, none longer than limit; unused symbols
// get 0.
void BuildLengths(const uint32_t* counts, int symbols, int limit, uint8_t* lengths)
{
    std::vector<std::pair<uint32_t, int>> used;  // count, symbol; least frequent first
    for (int s = 0; s < symbols; ++s)
        if (counts[s] > 0)
            used.push_back({counts[s], s});
    for (int s = 0; used.size() < 2; ++s)
        if (counts[s] == 0)
            used.push_back({1, s});
    std::sort(used.begin(), used.end());
    // Huffman's tree, two queues: the leaves in order, then the inner nodes
    // as they are made, which come in order too.
    const size_t leaves = used.size();
    std::vector<uint64_t> weight(2 * leaves - 1);
    std::vector<size_t> parent(2 * leaves - 1);
    for (size_t i = 0; i < leaves; ++i)
        weight[i] = used[i].first;
    size_t nextLeaf = 0, nextInner = leaves;
    const auto take = [&](size_t made) {
        return nextLeaf < leaves && (nextInner == made || weight[nextLeaf] <= weight[nextInner]) ? nextLeaf++
                                                                                                  : nextInner++;
    };
    for (size_t made = leaves; made < weight.size(); ++made) {
        const size_t a = take(made), b = take(made);
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = made;
    }
    std::vector<int> depth(weight.size(), 0);
    for (size_t i = weight.size() - 1; i-- > 0;)
        depth[i] = depth[parent[i]] + 1;
    std::fill(lengths, lengths + symbols, uint8_t{0});
    for (size_t i = 0; i < leaves; ++i)
        lengths[used[i].second] = uint8_t(std::min(depth[i], limit));
    // Within the limit: lengthen the rarest codes until they fit, then
    // shorten the longest while they still do.
    const auto space = [limit](int length) { return uint32_t{1} << (limit - length); };
    uint32_t total = 0;
    for (const auto& u : used)
        total += space(lengths[u.second]);
    for (size_t i = 0; total > space(0); i = (i + 1) % leaves) {
        uint8_t& length = lengths[used[i].second];
        if (length < limit) {
            total -= space(length + 1);
            ++length;
        }
    }
    while (total < space(0)) {
        uint8_t* longest = nullptr;
        for (const auto& u : used) {
            uint8_t& length = lengths[u.second];
            if (length > 1 && total + space(length) <= space(0) && (!longest || length > *longest))
                longest = &length;
        }
        total += space(*longest);
        --*longest;
    }
}

struct Code {
    std::array<uint8_t, kLiteralLengthSymbols> lengths{};
    std::array<uint16_t, kLiteralLengthSymbols> codes{};

    void Build(const uint32_t* counts, int symbols, int limit)
    {
        BuildLengths(counts, symbols, limit, lengths.data());
        ReversedCanonicalCodes(lengths.data(), symbols, codes.data());
    }
    void Write(BitWriter& out, int symbol) const { out.Put(codes[size_t(symbol)], lengths[size_t(symbol)]); }
};

// Run lengths 3..258 as a length symbol's index.
constexpr std::array<uint8_t, kMaxMatch + 1> kLengthIndex = [] {
    std::array<uint8_t, kMaxMatch + 1> index{};
    for (size_t i = 0; i < kLengthBase.size(); ++i)
        for (int length = kLengthBase[i]; length <= kMaxMatch; ++length)
            index[size_t(length)] = uint8_t(i);
    return index;
}();

// A code of a block: a literal byte (below 256), or a run of length - 256.
using BlockCode = uint16_t;

// Writes a block's code lengths, run-length coded with the code length code.
void WriteCodeLengths(BitWriter& out, const Code& literals, int literalCount, const Code& distances, int distanceCount)
{
    std::vector<uint8_t> all(literals.lengths.begin(), literals.lengths.begin() + literalCount);
    all.insert(all.end(), distances.lengths.begin(), distances.lengths.begin() + distanceCount);
    struct Item {
        uint8_t symbol;  // 0..18
        uint8_t extra;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < all.size();) {
        const uint8_t value = all[i];
        size_t run = 1;
        while (i + run < all.size() && all[i + run] == value)
            ++run;
        i += run;
        if (value == 0) {
            for (; run >= 11; run -= std::min<size_t>(run, 138))
                items.push_back({18, uint8_t(std::min<size_t>(run, 138) - 11)});
            if (run >= 3) {
                items.push_back({17, uint8_t(run - 3)});
                run = 0;
            }
        } else {
            items.push_back({value, 0});
            for (--run; run >= 3; run -= std::min<size_t>(run, 6))
                items.push_back({16, uint8_t(std::min<size_t>(run, 6) - 3)});
        }
        for (; run > 0; --run)
            items.push_back({value, 0});
    }
    std::array<uint32_t, kCodeLengthSymbols> counts{};
    for (const Item& item : items)
        ++counts[item.symbol];
    Code lengthCode;
    lengthCode.Build(counts.data(), kCodeLengthSymbols, kMaxCodeLengthBits);
    int sent = kCodeLengthSymbols;
    while (sent > 4 && lengthCode.lengths[kCodeLengthOrder[size_t(sent - 1)]] == 0)
        --sent;
    out.Put(uint32_t(literalCount - 257), 5);
    out.Put(uint32_t(distanceCount - 1), 5);
    out.Put(uint32_t(sent - 4), 4);
    for (int i = 0; i < sent; ++i)
        out.Put(lengthCode.lengths[kCodeLengthOrder[size_t(i)]], 3);
    static constexpr uint8_t kExtraBits[3] = {2, 3, 7};
    for (const Item& item : items) {
        lengthCode.Write(out, item.symbol);
        if (item.symbol >= 16)
            out.Put(item.extra, kExtraBits[item.symbol - 16]);
    }
}

void WriteBlock(BitWriter& out, const std::vector<BlockCode>& block)
{
    std::array<uint32_t, kLiteralLengthSymbols> counts{};
    std::array<uint32_t, kDistanceCodes> distanceCounts{};
    for (const BlockCode code : block)
        ++counts[code < 256 ? code : 257 + kLengthIndex[code - 256u]];
    counts[kEndOfBlock] = 1;
    distanceCounts[0] = 1;  // every run copies the byte before: one distance
    Code literals, distances;
    literals.Build(counts.data(), kLiteralLengthCodes, kMaxBits);
    distances.Build(distanceCounts.data(), kDistanceCodes, kMaxBits);
    int literalCount = kLiteralLengthCodes;
    while (literalCount > 257 && literals.lengths[size_t(literalCount - 1)] == 0)
        --literalCount;
    int distanceCount = kDistanceCodes;
    while (distanceCount > 1 && distances.lengths[size_t(distanceCount - 1)] == 0)
        --distanceCount;
    out.Put(0b100, 3);  // not final, dynamic
    WriteCodeLengths(out, literals, literalCount, distances, distanceCount);
    for (const BlockCode code : block) {
        if (code < 256) {
            literals.Write(out, code);
            continue;
        }
        const size_t index = kLengthIndex[code - 256u];
        literals.Write(out, int(257 + index));
        out.Put(uint32_t(code - 256u - kLengthBase[index]), kLengthExtra[index]);
        distances.Write(out, 0);
    }
    literals.Write(out, kEndOfBlock);
}

// Bytes from data equal to value, up to size.
size_t RunLength(const uint8_t* data, size_t size, uint8_t value)
{
    const uint64_t pattern = 0x0101010101010101u * value;
    size_t n = 0;
    for (; n + 8 <= size; n += 8) {
        uint64_t word;
        std::memcpy(&word, data + n, 8);
        if (word != pattern)
            return n + size_t(std::countr_zero(word ^ pattern) / 8);  // little-endian
    }
    while (n < size && data[n] == value)
        ++n;
    return n;
}

}  // namespace

void RunLengthDeflater::Deflate(std::span<const uint8_t> data, std::optional<uint8_t> previous,
                                std::vector<uint8_t>& out)
{
    BitWriter bits(out);
    std::vector<BlockCode> block;
    block.reserve(std::min(kBlockCodes, data.size() + 1));
    const auto add = [&](BlockCode code) {
        block.push_back(code);
        if (block.size() == kBlockCodes) {
            WriteBlock(bits, block);
            block.clear();
        }
    };
    for (size_t i = 0; i < data.size();) {
        if (!previous || data[i] != *previous) {
            previous = data[i];
            add(data[i++]);
            continue;
        }
        for (size_t run = RunLength(&data[i], data.size() - i, *previous); run > 0;) {
            const size_t length = std::min<size_t>(run, kMaxMatch);
            if (length < kMinMatch) {
                for (size_t k = 0; k < length; ++k)
                    add(*previous);
            } else {
                add(BlockCode(256 + length));
            }
            run -= length;
            i += length;
        }
    }
    if (!block.empty())
        WriteBlock(bits, block);
    // The empty stored block of a sync flush.
    bits.Put(0, 3);
    bits.PadToByte();
    bits.Put(0xFFFF0000u, 32);
}

}  // namespace lumora
