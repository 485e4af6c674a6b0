#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <array>
#include <cstdint>

// Constants of the deflate format that its reader and its writers share.
namespace lumora::deflate {

inline constexpr int kMaxBits = 15;             // longest Huffman code
inline constexpr int kMaxCodeLengthBits = 7;    // longest code of the code length code
inline constexpr int kLiteralLengthSymbols = 288;  // of the fixed code
inline constexpr int kLiteralLengthCodes = 286;    // a dynamic block may give
inline constexpr int kDistanceCodes = 30;
inline constexpr int kEndOfBlock = 256;
inline constexpr int kMinMatch = 3;
inline constexpr int kMaxMatch = 258;

// Lengths 3..258 by symbol (257 + index), and the extra bits after each.
inline constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,
                                                         15, 17, 19, 23, 27, 31, 35, 43,  51,  59,
                                                         67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
inline constexpr std::array<uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,     7,     9,     13,
                                                           17,   25,   33,   49,   65,    97,    129,   193,
                                                           257,  385,  513,  769,  1025,  1537,  2049,  3073,
                                                           4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the code length code's lengths.
inline constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                             11, 4,  12, 3, 13, 2, 14, 1, 15};

// The canonical Huffman codes of the lengths (at most kMaxBits), each
// bit-reversed as deflate sends it, lowest bit first; symbols of length 0
// get none.
inline void ReversedCanonicalCodes(const uint8_t* lengths, int symbols, uint16_t* codes)
{
    std::array<uint16_t, kMaxBits + 2> next{};
    std::array<uint16_t, kMaxBits + 1> count{};
    for (int s = 0; s < symbols; ++s)
        ++count[lengths[s]];
    count[0] = 0;
    for (int length = 1; length <= kMaxBits; ++length)
        next[length + 1] = uint16_t((next[length] + count[length]) << 1);
    for (int s = 0; s < symbols; ++s) {
        const int length = lengths[s];
        if (length == 0)
            continue;
        const unsigned code = next[length]++;
        unsigned reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1u) << (length - 1 - i);
        codes[s] = uint16_t(reversed);
    }
}

}  // namespace lumora::deflate
