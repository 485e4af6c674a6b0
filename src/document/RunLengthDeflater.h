#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumora {

// Raw deflate of bytes that are mostly runs: literals and copies of the byte
// before (distance 1), in dynamic blocks whose codes are made for them. On
// long runs far faster than a compressor that searches for matches.
class RunLengthDeflater {
public:
    // Appends data to out as blocks, none final, and an empty stored block
    // that ends them on a byte boundary, as a sync flush does; out must end
    // on one too. previous is the byte before data in the stream, if there
    // is one: a run may repeat it.
    static void Deflate(std::span<const uint8_t> data, std::optional<uint8_t> previous, std::vector<uint8_t>& out);
};

}  // namespace lumora
