#include "OrderedDither.h"

#include <array>
#include <cstddef>

namespace lumora {

namespace {

constexpr int kBits = 4;  // kPeriod = 2^kBits

// Rank 0..255 of (x, y) in the recursive Bayer matrix: the bits of x ^ y and y
// interleaved, most significant from the lowest bit of the coordinates.
constexpr int BayerRank(int x, int y)
{
    int rank = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        const int shift = 2 * (kBits - 1 - bit);
        rank |= (((x ^ y) >> bit) & 1) << (shift + 1);
        rank |= ((y >> bit) & 1) << shift;
    }
    return rank;
}

using Table = std::array<std::array<float, 2 * OrderedDither::kPeriod>, OrderedDither::kPeriod>;

constexpr Table MakeTable()
{
    constexpr int period = OrderedDither::kPeriod;
    Table table{};
    for (int y = 0; y < period; ++y)
        for (int x = 0; x < 2 * period; ++x)
            table[y][x] = (float(BayerRank(x % period, y)) + 0.5f) / float(period * period) - 0.5f;
    return table;
}

constexpr Table kTable = MakeTable();

}  // namespace

const float* OrderedDither::Row(int j) { return kTable[std::size_t(j) % kPeriod].data(); }

}  // namespace lumora
