#include "PngBandEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <libdeflate.h>
#include <new>

#include "DeflateBlockWalker.h"
#include "model/Bitmap.h"
#include "model/HugePages.h"

// Decisions (the measurements are in PngWriter.cpp):
// - Two ways to compress, one for the whole picture:
//   Unfiltered: scanlines as they are, by libdeflate; its matches find the
//   repeats of smooth two-dimensional pictures that filtering destroys.
//   Filtered: filtered scanlines by zlib, a row at a time in the strategy
//   that suits it: rows that filter to nearly all zeros (rows that repeat or
//   are constant) as runs of equal bytes, fast; other rows with level 6's
//   lazy match search made longer, much as libpng compresses, slow. A
//   change of strategy ends a deflate block, so a run of rows too short to
//   pay for it keeps the strategy before it.
// - The choice compares samples: three runs of rows (start, middle, end:
//   one place can mislead, the middle rows of a radial gradient are nearly
//   alike), each measured after as many rows before it, so that a cold start
//   does not count against the method with long reach. Filtered is sampled
//   at its fastest, as runs only: a little larger than it comes out.
// - No band is primed with the scanlines before it: those depend on the
//   method, and the gain is small.

namespace lumora {

namespace {

constexpr int kUnfilteredLevel = 4;
constexpr int kZlibLevel = 6;
constexpr int kMemLevel = 9;
// Level 6's match search (good 8, chain 128), but a match is only taken
// without looking one byte further, and the search only stops early, at the
// longest length deflate has: filtered gradients are long runs, and this
// finds them whole. Smaller files than level 6 itself at much the same speed.
constexpr int kGoodLength = 8;
constexpr int kMaxLazy = 258;
constexpr int kNiceLength = 258;
constexpr int kMaxChain = 128;
// A scanline with at most one non-zero byte in this many is compressed as runs.
constexpr size_t kSparseBytes = 100;
// Scanline bytes worth a change of strategy (a block header).
constexpr size_t kStrategyRunBytes = size_t{4} << 10;
// Room for the end of each block beside what deflateBound() allows.
constexpr size_t kBlockEndBytes = 16;
constexpr int kSamples = 3;
constexpr size_t kSampleRows = 8;
constexpr size_t kSampleBytes = size_t{64} << 10;

}  // namespace

void PngBandEncoder::FreeCompressor::operator()(libdeflate_compressor* compressor) const
{
    libdeflate_free_compressor(compressor);
}

void PngBandEncoder::Scratch::Free::operator()(uint8_t* bytes) const
{
    std::free(bytes);
}

uint8_t* PngBandEncoder::Scratch::Reserve(size_t size)
{
    if (size > capacity) {
        bytes.reset();  // before the new memory is had
        capacity = 0;
        bytes.reset(static_cast<uint8_t*>(AllocateInHugePages(size)));
        if (!bytes)
            throw std::bad_alloc();
        capacity = size;
    }
    return bytes.get();
}

PngBandEncoder::ZlibStream::ZlibStream()
{
    if (deflateInit2(&z, kZlibLevel, Z_DEFLATED, -15, kMemLevel, Z_FILTERED) != Z_OK)
        throw std::bad_alloc();
}

PngBandEncoder::ZlibStream::~ZlibStream()
{
    deflateEnd(&z);
}

PngBandEncoder::PngBandEncoder(const Bitmap& bitmap)
    : m_height(bitmap.Height()), m_filter(bitmap), m_compressor(libdeflate_alloc_compressor(kUnfilteredLevel))
{
    if (!m_compressor)
        throw std::bad_alloc();
}

PngBandEncoder::~PngBandEncoder() = default;

void PngBandEncoder::Encode(PngBand& band, Method method, bool last)
{
    try {
        const size_t size = Compress(method, band.first, band.last);
        band.length = m_filter.ScanlineBytes() * size_t(band.last - band.first);
        band.adler = libdeflate_adler32(1, m_lines.bytes.get(), band.length);
        band.deflated.assign(m_deflated.bytes.get(), m_deflated.bytes.get() + size);
        band.ok = size > 0 && (last || DeflateBlockWalker::MakeContinuable(band.deflated));
    } catch (const std::bad_alloc&) {
        band.ok = false;
    }
}

size_t PngBandEncoder::SampledSize(Method method)
{
    const size_t line = m_filter.ScanlineBytes();
    const int rows = int(std::clamp<size_t>(std::max(kSampleRows * line, kSampleBytes) / line, 1, size_t(m_height)));
    if (2 * rows > m_height)
        return Compress(method, 0, m_height);
    size_t size = 0;
    for (int i = 0; i < kSamples; ++i) {
        const int start = (m_height - 2 * rows) * i / (kSamples - 1);
        const size_t before = Compress(method, start, start + rows);
        size += std::max(Compress(method, start, start + 2 * rows), before) - before;
    }
    return size;
}

size_t PngBandEncoder::Compress(Method method, int first, int last)
{
    const size_t size = m_filter.ScanlineBytes() * size_t(last - first);
    uint8_t* lines = m_lines.Reserve(size);
    if (method == Method::Unfiltered) {
        m_filter.CopyRows(first, last, lines);
        return CompressUnfiltered(lines, size);
    }
    m_filter.FilterRows(first, last, lines);
    return CompressFiltered(lines, last - first, method == Method::Runs);
}

size_t PngBandEncoder::CompressUnfiltered(const uint8_t* lines, size_t size)
{
    const size_t room = libdeflate_deflate_compress_bound(m_compressor.get(), size);
    return libdeflate_deflate_compress(m_compressor.get(), lines, size, m_deflated.Reserve(room), room);
}

size_t PngBandEncoder::CompressFiltered(const uint8_t* lines, int rows, bool runsOnly)
{
    z_stream& z = m_zlib.z;
    const size_t line = m_filter.ScanlineBytes();
    // A reset takes back the tuning.
    if (deflateReset(&z) != Z_OK || deflateTune(&z, kGoodLength, kMaxLazy, kNiceLength, kMaxChain) != Z_OK)
        return 0;
    const size_t room = deflateBound(&z, uLong(line * size_t(rows))) + kBlockEndBytes * size_t(rows);
    z.next_out = m_deflated.Reserve(room);
    z.avail_out = uInt(room);
    int strategy = -1;
    for (int row = 0; row < rows;) {
        const bool sparse = runsOnly || IsSparse(lines + line * size_t(row));
        int end = row + 1;
        while (end < rows && (runsOnly || IsSparse(lines + line * size_t(end)) == sparse))
            ++end;
        const int wanted = sparse ? Z_RLE : Z_FILTERED;
        if (wanted != strategy && (strategy < 0 || line * size_t(end - row) >= kStrategyRunBytes)) {
            if (deflateParams(&z, kZlibLevel, wanted) != Z_OK)
                return 0;
            strategy = wanted;
        }
        z.next_in = const_cast<uint8_t*>(lines + line * size_t(row));
        z.avail_in = uInt(line * size_t(end - row));
        const int flush = end == rows ? Z_FINISH : Z_NO_FLUSH;
        if (deflate(&z, flush) != (flush == Z_FINISH ? Z_STREAM_END : Z_OK) || z.avail_in != 0)
            return 0;
        row = end;
    }
    return size_t(z.total_out);
}

bool PngBandEncoder::IsSparse(const uint8_t* scanline) const
{
    const size_t n = m_filter.ScanlineBytes() - 1;
    size_t nonZero = 0;
    for (size_t i = 1; i <= n; ++i)
        nonZero += scanline[i] != 0;
    return nonZero * kSparseBytes <= n;
}

}  // namespace lumora
