#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumora {

// Reads the block structure of a raw deflate stream without inflating it:
// each block's header and, in Huffman blocks, the codes up to end-of-block.
// Whole streams from different compressors, each made continuable, join
// into one stream by plain concatenation.
class DeflateBlockWalker {
public:
    // Bit offsets count from the lowest bit of the first byte.
    struct Layout {
        size_t finalBlockBit = 0;  // where the final block's header starts
        size_t endBit = 0;         // just past the final block's end-of-block code
        size_t inflatedBytes = 0;  // what the stream inflates to
    };

    // The layout of a stream that ends with a final block; nullopt when the
    // stream is malformed or ends too soon.
    static std::optional<Layout> Walk(std::span<const uint8_t> stream);

    // Turns a whole stream into one that goes on: the final block loses its
    // final flag, and an empty stored block ends the stream on a byte
    // boundary, as a sync flush does. Bytes past the final block are dropped.
    // False, the stream untouched, when Walk() fails.
    static bool MakeContinuable(std::vector<uint8_t>& stream);
};

}  // namespace lumora
