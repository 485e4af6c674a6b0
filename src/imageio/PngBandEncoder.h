#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "PngRowFilter.h"
#include "SparseDeflater.h"

struct libdeflate_compressor;

namespace lumora {

class Bitmap;

// A run of rows of a PNG's image data, compressed on its own.
struct PngBand {
    int first = 0;  // rows [first, last)
    int last = 0;
    std::vector<uint8_t> deflated;  // raw deflate; the last band's ends the stream
    uint32_t adler = 1;             // Adler-32 of the band's scanlines
    size_t length = 0;              // scanline bytes
    bool ok = false;
};

// Compresses bands of one bitmap; one per thread, kept from band to band.
class PngBandEncoder {
public:
    enum class Method {
        Unfiltered,  // unfiltered scanlines, by libdeflate
        Filtered,    // filtered scanlines by SparseDeflater
    };

    // Throws std::bad_alloc when the compressors cannot be had.
    explicit PngBandEncoder(const Bitmap& bitmap);
    PngBandEncoder(const PngBandEncoder&) = delete;
    PngBandEncoder& operator=(const PngBandEncoder&) = delete;
    ~PngBandEncoder();

    // The compressed size of rows sampled from the picture, each run of rows
    // after as many rows before it (the compressor's history), so that it
    // is what they add to a whole band. The method that comes out smaller is
    // the picture's.
    size_t SampledSize(Method method);
    // Fills band.deflated, adler, length and ok. A band that is not the last
    // ends on a byte boundary without a final block, so that the next one
    // follows it in the same stream.
    void Encode(PngBand& band, Method method, bool last);

private:
    // Rows [first, last) as scanlines of the method, compressed, their
    // checksum into m_adler: Unfiltered a whole stream, the others a stream
    // that goes on. Empty when compression fails.
    std::span<const uint8_t> Compress(Method method, int first, int last);
    // Appends the filtered scanline bytes [from, to) of lines to m_runs, as
    // runs only or also with copies, ending on a byte boundary.
    void CompressRows(const uint8_t* lines, size_t from, size_t to, bool sparse);
    // True for a scanline that is nearly all zeros after its filter type.
    bool IsSparse(const uint8_t* scanline) const;

    struct FreeCompressor {
        void operator()(libdeflate_compressor* compressor) const;
    };
    // Bytes that are not cleared when they grow, in huge pages: fresh memory
    // is costly to touch, so they are kept for all the bands.
    struct Scratch {
        struct Free {
            void operator()(uint8_t* bytes) const;
        };
        uint8_t* Reserve(size_t size);
        std::unique_ptr<uint8_t[], Free> bytes;
        size_t capacity = 0;
    };
    int m_height;
    PngRowFilter m_filter;
    std::unique_ptr<libdeflate_compressor, FreeCompressor> m_unfiltered;
    SparseDeflater m_sparse;
    Scratch m_lines;
    Scratch m_deflated;           // Unfiltered's
    std::vector<uint8_t> m_runs;  // Filtered's
    uint32_t m_adler = 1;
};

}  // namespace lumora
