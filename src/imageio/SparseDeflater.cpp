// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "SparseDeflater.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "DeflateFormat.h"

// Decisions, measured on filtered scanlines of gradients (3 MiB bands, one
// core, against libdeflate at level 7 on the same bytes):
// - A run of at least three bytes equal to the byte before is a copy at
//   distance 1, split at the longest length (258); what is left under three
//   bytes is literals, as zlib's run-length strategy parses.
// - Runs and matches are measured eight bytes at a time.
// - The search looks only where a run ends, at the scattered bytes, so it
//   costs little where runs are long. Its key is the byte there, the byte
//   after, the length of the run of that one and the byte ending the run:
//   places with the same key match at least that far. The longest of the
//   32 most recent places within reach is taken, greedily, if it is 6 bytes
//   at least. Every row searched: a translucent 8192 x 8192 radial gradient
//   7.7 MiB in 0.7 s (libdeflate 8.8 MiB in 2.9 s, runs only 10.0 MiB in
//   0.28 s); a translucent 3001 x 1003 diagonal 462 KiB in 38 ms (libdeflate
//   498 in 132, runs only 555 in 13). 16 places: 1 to 12 % larger; 64: 1 to
//   11 % smaller for up to a fifth more time, which loses more than it
//   gains where filtered rows only just beat unfiltered ones (a 3001 x 1003
//   radial gradient then saves 1.3 % in twice the time).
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
constexpr size_t kWindow = 32768;
constexpr int kHashBits = 16;
constexpr int kSearchDepth = 32;
constexpr size_t kMinCopy = 6;
// The longest run counted in a key.
constexpr size_t kKeyRun = 255;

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

// Distances 1..32768 as a distance symbol: by distance - 1 up to 256, then
// by (distance - 1) / 128 from entry 256 on.
constexpr std::array<uint8_t, 512> kDistanceIndex = [] {
    std::array<uint8_t, 512> index{};
    for (size_t i = 0; i < kDistanceBase.size(); ++i)
        for (unsigned d = kDistanceBase[i]; d < kDistanceBase[i] + (1u << kDistanceExtra[i]); ++d)
            index[d <= 256 ? d - 1 : 256 + ((d - 1) >> 7)] = uint8_t(i);
    return index;
}();

size_t DistanceSymbol(unsigned distance)
{
    return kDistanceIndex[distance <= 256 ? distance - 1 : 256 + ((distance - 1) >> 7)];
}

// A code of a block: a literal byte, or a copy of length bytes from
// distance back.
struct BlockCode {
    uint16_t literalOrLength;
    uint16_t distance;  // 0 for a literal

    static BlockCode Literal(uint8_t byte) { return {byte, 0}; }
    static BlockCode Copy(size_t length, size_t distance) { return {uint16_t(length), uint16_t(distance)}; }
};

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
    for (const BlockCode code : block) {
        if (code.distance == 0) {
            ++counts[code.literalOrLength];
        } else {
            ++counts[257 + kLengthIndex[code.literalOrLength]];
            ++distanceCounts[DistanceSymbol(code.distance)];
        }
    }
    counts[kEndOfBlock] = 1;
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
        if (code.distance == 0) {
            literals.Write(out, code.literalOrLength);
            continue;
        }
        const size_t index = kLengthIndex[code.literalOrLength];
        literals.Write(out, int(257 + index));
        out.Put(uint32_t(code.literalOrLength - kLengthBase[index]), kLengthExtra[index]);
        const size_t symbol = DistanceSymbol(code.distance);
        distances.Write(out, int(symbol));
        out.Put(uint32_t(code.distance - kDistanceBase[symbol]), kDistanceExtra[symbol]);
    }
    literals.Write(out, kEndOfBlock);
}

// Bytes at a equal to those at b, up to size.
size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t size)
{
    size_t n = 0;
    for (; n + 8 <= size; n += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y)
            return n + size_t(std::countr_zero(x ^ y) / 8);
    }
    while (n < size && a[n] == b[n])
        ++n;
    return n;
}

// Bytes from data equal to the byte before it, up to size.
size_t RunLength(const uint8_t* data, size_t size)
{
    return MatchLength(data - 1, data, size);
}

// The places where runs end in bytes, chained by key: a place is at most
// kWindow - 1 behind the one searched from, so that its slot in prev is
// still its own.
class MatchFinder {
public:
    MatchFinder(std::span<const uint8_t> bytes, std::vector<uint32_t>& head, std::vector<uint32_t>& prev)
        : m_bytes(bytes), m_head(head), m_prev(prev)
    {
        std::fill(m_head.begin(), m_head.end(), 0u);
    }

    // Whether place p can be searched from and kept: there are bytes for its key.
    bool Keyed(size_t p) const { return p + kMinCopy <= m_bytes.size(); }

    // The longest copy for place p, at most limit bytes, if one reaches
    // kMinCopy. Then p joins the chain of its key.
    std::optional<BlockCode> Search(size_t p, size_t limit)
    {
        const uint32_t key = Key(p);
        size_t best = 0, distance = 0;
        int left = kSearchDepth;
        for (uint32_t c = m_head[key]; c > 0 && p - (c - 1) < kWindow && left-- > 0; c = m_prev[(c - 1) % kWindow]) {
            const size_t length = MatchLength(&m_bytes[c - 1], &m_bytes[p], limit);
            if (length > best) {
                best = length;
                distance = p - (c - 1);
                if (length == limit)
                    break;
            }
        }
        Keep(p, key);
        if (best < kMinCopy)
            return std::nullopt;
        return BlockCode::Copy(best, distance);
    }

    // Keeps the places in [first, last) where runs end.
    void KeepRunEnds(size_t first, size_t last)
    {
        for (size_t p = first; p < last; ++p)
            if ((p == 0 || m_bytes[p] != m_bytes[p - 1]) && Keyed(p))
                Keep(p, Key(p));
    }

private:
    uint32_t Key(size_t p) const
    {
        const uint8_t next = m_bytes[p + 1];
        const size_t run = RunLength(&m_bytes[p + 2], std::min(kKeyRun, m_bytes.size() - p - 2));
        const uint8_t end = p + 2 + run < m_bytes.size() ? m_bytes[p + 2 + run] : next;
        const uint32_t packed = uint32_t(m_bytes[p]) << 24 | uint32_t(next) << 16 | uint32_t(run) << 8 | end;
        return (packed * 2654435761u) >> (32 - kHashBits);
    }

    void Keep(size_t p, uint32_t key)
    {
        m_prev[p % kWindow] = m_head[key];
        m_head[key] = uint32_t(p + 1);
    }

    std::span<const uint8_t> m_bytes;
    std::vector<uint32_t>& m_head;
    std::vector<uint32_t>& m_prev;
};

}  // namespace

SparseDeflater::SparseDeflater() : m_head(size_t{1} << kHashBits), m_prev(kWindow) {}

void SparseDeflater::Deflate(std::span<const uint8_t> bytes, size_t from, Copies copies, std::vector<uint8_t>& out)
{
    BitWriter bits(out);
    std::vector<BlockCode> block;
    block.reserve(std::min(kBlockCodes, bytes.size() - from + 1));
    const auto add = [&](BlockCode code) {
        block.push_back(code);
        if (block.size() == kBlockCodes) {
            WriteBlock(bits, block);
            block.clear();
        }
    };
    std::optional<MatchFinder> finder;
    if (copies == Copies::Search) {
        finder.emplace(bytes, m_head, m_prev);
        finder->KeepRunEnds(from - std::min(from, kWindow - 1), from);
    }
    for (size_t i = from; i < bytes.size();) {
        if (i > 0 && bytes[i] == bytes[i - 1]) {
            for (size_t run = RunLength(&bytes[i], bytes.size() - i); run > 0;) {
                const size_t length = std::min<size_t>(run, kMaxMatch);
                if (length < kMinMatch) {
                    for (size_t k = 0; k < length; ++k)
                        add(BlockCode::Literal(bytes[i - 1]));
                } else {
                    add(BlockCode::Copy(length, 1));
                }
                run -= length;
                i += length;
            }
            continue;
        }
        const std::optional<BlockCode> copy =
            finder && finder->Keyed(i) ? finder->Search(i, std::min<size_t>(kMaxMatch, bytes.size() - i)) : std::nullopt;
        if (!copy) {
            add(BlockCode::Literal(bytes[i++]));
            continue;
        }
        add(*copy);
        finder->KeepRunEnds(i + 1, i + copy->literalOrLength);
        i += copy->literalOrLength;
    }
    if (!block.empty())
        WriteBlock(bits, block);
    // The empty stored block of a sync flush.
    bits.Put(0, 3);
    bits.PadToByte();
    bits.Put(0xFFFF0000u, 32);
}

}  // namespace lumora
