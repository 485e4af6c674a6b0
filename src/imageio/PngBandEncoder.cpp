// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "PngBandEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <libdeflate.h>
#include <iterator>
#include <new>

#include "DeflateBlockWalker.h"
#include "SparseDeflater.h"
#include "platform/HugePages.h"
#include "render/Bitmap.h"

// Decisions (the measurements are in PngWriter.cpp):
// - Two ways to compress, one for the whole picture:
//   Unfiltered: scanlines as they are, by libdeflate; its matches find the
//   repeats of smooth two-dimensional pictures that filtering destroys.
//   Filtered: filtered scanlines by SparseDeflater, rows that filter to
//   nearly all zeros (rows that repeat or are constant) as runs only, other
//   rows with its search for copies. Searching on the nearly empty rows
//   finds copies that cost more than their literals (top-to-bottom and
//   left-to-right gradients 3 to 7 % larger). Each run of rows ends on a
//   byte boundary, so a run too short to pay for that joins the run before
//   it.
// - The choice compares samples: five runs of rows spread evenly inside
//   the picture, each measured after as many rows before it, so that a cold
//   start does not count against the method with long reach; 32 KiB or 4
//   rows each. One place can mislead: filtered wins by far in the middle
//   rows of a radial gradient, which are nearly alike, and loses elsewhere.
//   On diagonal and radial gradients 1000 to 8192 wide, opaque and
//   translucent, five runs chose right in every case; runs at the start,
//   middle and end did not (a 3001 x 1003 radial gradient: filtered 414
//   KiB, unfiltered 373). Filtered is sampled as it is, not by a faster
//   stand-in.
// - No band is primed with the scanlines of the band before: libdeflate
//   takes no dictionary, and the gain is small.

namespace lumora {

namespace {

constexpr int kUnfilteredLevel = 6;
// Scanlines longer than this take kFarRowLevel unfiltered: level 6 stops
// searching before it reaches the row above.
constexpr size_t kFarRowBytes = size_t{16} << 10;
constexpr int kFarRowLevel = 7;
// A scanline with at most one non-zero byte in this many is compressed as runs.
constexpr size_t kSparseBytes = 100;
// Scanline bytes worth ending a run of rows (a block header and a sync).
constexpr size_t kRunOfRowsBytes = size_t{4} << 10;
// An empty final block (fixed codes), after a byte boundary.
constexpr uint8_t kEmptyFinalBlock[2] = {0x03, 0x00};
constexpr int kSamples = 5;
constexpr size_t kSampleRows = 4;
constexpr size_t kSampleBytes = size_t{32} << 10;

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

PngBandEncoder::PngBandEncoder(const Bitmap& bitmap)
    : m_height(bitmap.Height()), m_filter(bitmap),
      m_unfiltered(libdeflate_alloc_compressor(m_filter.ScanlineBytes() > kFarRowBytes ? kFarRowLevel
                                                                                       : kUnfilteredLevel))
{
    if (!m_unfiltered)
        throw std::bad_alloc();
}

PngBandEncoder::~PngBandEncoder() = default;

void PngBandEncoder::Encode(PngBand& band, Method method, bool last)
{
    try {
        const std::span<const uint8_t> deflated = Compress(method, band.first, band.last);
        band.length = m_filter.ScanlineBytes() * size_t(band.last - band.first);
        band.adler = m_adler;
        band.deflated.assign(deflated.begin(), deflated.end());
        if (method != Method::Unfiltered) {
            band.ok = !deflated.empty();
            if (last)
                band.deflated.insert(band.deflated.end(), std::begin(kEmptyFinalBlock), std::end(kEmptyFinalBlock));
        } else {
            band.ok = !deflated.empty() && (last || DeflateBlockWalker::MakeContinuable(band.deflated));
        }
    } catch (const std::bad_alloc&) {
        band.ok = false;
    }
}

size_t PngBandEncoder::SampledSize(Method method)
{
    const size_t line = m_filter.ScanlineBytes();
    const int rows = int(std::clamp<size_t>(std::max(kSampleRows * line, kSampleBytes) / line, 1, size_t(m_height)));
    if (2 * rows > m_height)
        return Compress(method, 0, m_height).size();
    size_t size = 0;
    for (int i = 0; i < kSamples; ++i) {
        const int start = (m_height - 2 * rows) * (i + 1) / (kSamples + 1);
        const size_t before = Compress(method, start, start + rows).size();
        size += std::max(Compress(method, start, start + 2 * rows).size(), before) - before;
    }
    return size;
}

std::span<const uint8_t> PngBandEncoder::Compress(Method method, int first, int last)
{
    const size_t size = m_filter.ScanlineBytes() * size_t(last - first);
    uint8_t* lines = m_lines.Reserve(size);
    if (method == Method::Unfiltered)
        m_filter.CopyRows(first, last, lines);
    else
        m_filter.FilterRows(first, last, lines);
    m_adler = libdeflate_adler32(1, lines, size);
    if (method == Method::Unfiltered) {
        const size_t room = libdeflate_deflate_compress_bound(m_unfiltered.get(), size);
        uint8_t* out = m_deflated.Reserve(room);
        return {out, libdeflate_deflate_compress(m_unfiltered.get(), lines, size, out, room)};
    }
    m_runs.clear();
    const size_t line = m_filter.ScanlineBytes();
    const int rows = last - first;
    const auto sparseRow = [&](int row) { return IsSparse(lines + line * size_t(row)); };
    // Runs of rows alike; a run too short to pay for its end joins the run
    // before.
    int start = 0;
    bool sparse = sparseRow(0);
    for (int row = 1; row < rows;) {
        if (sparseRow(row) == sparse) {
            ++row;
            continue;
        }
        int end = row + 1;
        while (end < rows && sparseRow(end) != sparse)
            ++end;
        if (line * size_t(end - row) >= kRunOfRowsBytes) {
            CompressRows(lines, line * size_t(start), line * size_t(row), sparse);
            start = row;
            sparse = !sparse;
        }
        row = end;
    }
    CompressRows(lines, line * size_t(start), size, sparse);
    return m_runs;
}

void PngBandEncoder::CompressRows(const uint8_t* lines, size_t from, size_t to, bool sparse)
{
    using Copies = SparseDeflater::Copies;
    m_sparse.Deflate({lines, to}, from, sparse ? Copies::RunsOnly : Copies::Search, m_runs);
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
