#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumora {

// Raw deflate of bytes that are mostly runs of one value with other bytes
// scattered between them, as the filtered scanlines of gradients are. A run
// is a copy of the byte before. With Copies::Search, a stretch that starts
// where a run ends is also copied from where it last occurred, when one of
// the recent places that begin alike holds it: the pattern of scattered
// bytes repeats along a row and from row to row.
class SparseDeflater {
public:
    enum class Copies { RunsOnly, Search };

    // Throws std::bad_alloc when the search's tables cannot be had.
    SparseDeflater();

    // Appends bytes[from, end) to out as blocks, none final, and an empty
    // stored block that ends them on a byte boundary, as a sync flush does;
    // out must end on one too. The bytes before from are the last ones of
    // the stream before: copies may reach back into them, up to 32 KiB.
    void Deflate(std::span<const uint8_t> bytes, size_t from, Copies copies, std::vector<uint8_t>& out);

private:
    std::vector<uint32_t> m_head;  // by key, the last place + 1 that begins so; 0 for none
    std::vector<uint32_t> m_prev;  // by place modulo the window, the place + 1 before it with its key
};

}  // namespace lumora
