// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <span>
#include <thread>
#include <vector>
#include <libdeflate.h>
#include <zlib.h>

#include "PngBandEncoder.h"
#include "PngRowFilter.h"
#include "platform/TaskProgress.h"
#include "render/Bitmap.h"

// Decisions, measured against libpng's defaults on the same pixels (lumora-bench
// prints the comparison; 2048 x 2048 gradients, one core, milliseconds and
// KiB, the machine loaded):
// - Unfiltered scanlines compress far better than filtered ones where the
//   picture changes in both directions: libdeflate makes a diagonal 89 KiB
//   (libpng 455) and a radial 607 KiB (libpng 775) in 25 and 80 ms at level
//   4; filtered, any compressor we tried stays near libpng's size (zlib 6
//   tuned 455 and 738 in 190 and 580 ms). Filtering destroys the rows'
//   repeats at a small shift, which the matches find. Not always: where
//   the row above is out of reach (translucent, 8192 wide: 32769 bytes
//   back, the window is 32768) or where rows are nearly alike (the middle of
//   a radial gradient), filtered is smaller: a radial gradient 8192 x 8192
//   4403 KiB filtered, 5078 unfiltered. Hence the choice by samples.
// - Filtered scanlines suit rows that repeat or are constant (top to
//   bottom, left to right): coded as runs of equal bytes they make 16.2 and
//   16.7 KiB (libpng 17.8 and 17.0, libdeflate 18.2 and 17.4). zlib's
//   run-length strategy takes 23 ms for that, SparseDeflater, the same
//   parse, 0.8 ms. Rows that filter to more than a few non-zero bytes are
//   mostly zeros still, their other bytes in patterns that repeat along
//   the row and from row to row; SparseDeflater's search for copies where
//   runs end finds those far faster than a general compressor and makes
//   them smaller: a translucent 8192 x 8192 radial gradient 7.7 MiB (zlib 6
//   with a longer search 9.1, libdeflate 7 8.8, libpng 9.3), the 3001 x
//   1003 translucent diagonal, whose rows repeat three rows apart, out of
//   reach, 462 KiB (zlib 497, libdeflate 7 498, libpng 505.5).
// - libdeflate's levels on unfiltered radial rgb, 2048 wide: 1: 1382 KiB,
//   60 ms; 3: 750, 79; 4: 607, 81; 6: 486, 104; 7: 461, ~140. Level 6 costs
//   10 to 17 % more time than 4 on an idle machine but is a fifth smaller.
//   With the row above more than 16 KiB back, level 6 gives up its search
//   before reaching it and level 7 pays: 8192 wide, 5078 against 5741 KiB
//   (libpng 5593) for 10 % more time; a third more time for 5 % at 2048.
//   zlib's levels 1 to 4 are larger and slower on the same data.
// - libdeflate always ends with a final block: each band is a whole stream,
//   and DeflateBlockWalker turns all but the last into ones that go on, as
//   a sync flush ends; the Adler-32 checksums of the bands combine into the
//   stream's. Walking a band costs a few per cent of compressing it.
// - Bands of up to 3 MiB of scanlines, an even count of them, compressed on
//   two threads (4 MiB bands need more memory than a copy to the clipboard
//   may take). They start cold (libdeflate takes no dictionary): against
//   one stream, 3 MiB bands make radial files 1 % larger, diagonal ones 4 to
//   5 % (still a fifth of libpng's); 1 MiB bands would cost 3 and 12 %.
// - One IDAT chunk per band, the zlib header in the first, the checksum in the
//   last.

namespace lumora {

namespace {

// Scanline bytes per band at most. Memory: each of the two threads holds a
// band's scanlines and room for their compressed form, in huge pages; a
// copy to the clipboard of a 4096 x 4096 picture leaves the encoder 32 MiB.
constexpr size_t kBandBytes = size_t{3} << 20;
// Bands compressed before they are written: bounds the memory held.
constexpr size_t kBatchBands = 4;

void PutBigEndian(uint32_t value, uint8_t* out)
{
    out[0] = uint8_t(value >> 24);
    out[1] = uint8_t(value >> 16);
    out[2] = uint8_t(value >> 8);
    out[3] = uint8_t(value);
}

bool WriteChunk(FILE* out, const char* type, std::initializer_list<std::span<const uint8_t>> parts)
{
    size_t length = 0;
    for (const auto& part : parts)
        length += part.size();
    std::array<uint8_t, 8> head;
    PutBigEndian(uint32_t(length), head.data());
    std::copy_n(type, 4, head.data() + 4);
    uint32_t crc = libdeflate_crc32(0, head.data() + 4, 4);
    bool ok = std::fwrite(head.data(), 1, head.size(), out) == head.size();
    for (const auto& part : parts) {
        if (part.empty())
            continue;  // the checksum of a null pointer would start over
        crc = libdeflate_crc32(crc, part.data(), part.size());
        ok = ok && std::fwrite(part.data(), 1, part.size(), out) == part.size();
    }
    std::array<uint8_t, 4> tail;
    PutBigEndian(uint32_t(crc), tail.data());
    return ok && std::fwrite(tail.data(), 1, tail.size(), out) == tail.size();
}

bool WriteHeader(FILE* out, const Bitmap& bitmap)
{
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::array<uint8_t, 13> ihdr{};
    PutBigEndian(uint32_t(bitmap.Width()), ihdr.data());
    PutBigEndian(uint32_t(bitmap.Height()), ihdr.data() + 4);
    ihdr[8] = 8;                          // bits per channel
    ihdr[9] = bitmap.HasAlpha() ? 6 : 2;  // RGBA or RGB; compression, filter and interlace 0
    return std::fwrite(kSignature, 1, sizeof kSignature, out) == sizeof kSignature &&
           WriteChunk(out, "IHDR", {ihdr});
}

std::vector<PngBand> SplitIntoBands(const Bitmap& bitmap)
{
    const size_t line = PngRowFilter::ScanlineBytesOf(bitmap);
    const size_t height = size_t(bitmap.Height());
    // An even count of bands of about the same size keeps both threads busy.
    const size_t count = std::min(height, (line * height + 2 * kBandBytes - 1) / (2 * kBandBytes) * 2);
    const int rowsPerBand = int((height + count - 1) / count);
    std::vector<PngBand> bands;
    for (int first = 0; first < bitmap.Height(); first += rowsPerBand) {
        PngBand band;
        band.first = first;
        band.last = std::min(bitmap.Height(), first + rowsPerBand);
        bands.push_back(std::move(band));
    }
    return bands;
}

using Encoders = std::array<std::unique_ptr<PngBandEncoder>, 2>;

// Runs work(0) on this thread and work(1) on a second, or after work(0) when
// no thread can be had.
void OnTwoThreads(const std::function<void(int)>& work)
{
    std::thread helper;
    if (std::thread::hardware_concurrency() > 1) {
        try {
            helper = std::thread(work, 1);
        } catch (const std::exception&) {
            // This thread does all the work.
        }
    }
    work(0);
    if (helper.joinable())
        helper.join();
    else
        work(1);
}

// The method for the whole bitmap: the two samples are taken at once.
PngBandEncoder::Method ChooseMethod(const Encoders& encoders)
{
    using Method = PngBandEncoder::Method;
    static constexpr Method kSampled[2] = {Method::Filtered, Method::Unfiltered};
    std::array<size_t, 2> sizes{};
    std::array<bool, 2> ok{};
    OnTwoThreads([&](int i) {
        try {
            sizes[size_t(i)] = encoders[size_t(i)]->SampledSize(kSampled[i]);
            ok[size_t(i)] = true;
        } catch (const std::bad_alloc&) {
            // Unfit to choose
        }
    });
    if (!ok[0] || !ok[1])
        throw std::bad_alloc();
    return sizes[1] <= sizes[0] ? Method::Unfiltered : Method::Filtered;
}

// Compresses bands [first, last) on two threads.
void CompressBatch(const Encoders& encoders, PngBandEncoder::Method method, std::vector<PngBand>& bands,
                   size_t first, size_t last)
{
    std::atomic<size_t> next{first};
    OnTwoThreads([&](int e) {
        for (size_t i = next++; i < last; i = next++)
            encoders[size_t(e)]->Encode(bands[i], method, i + 1 == bands.size());
    });
}

}  // namespace

bool PngWriter::Write(const Bitmap& bitmap, FILE* out, TaskProgress* progress)
{
    std::vector<PngBand> bands;
    Encoders encoders;
    PngBandEncoder::Method method;
    try {
        for (auto& encoder : encoders)
            encoder = std::make_unique<PngBandEncoder>(bitmap);
        bands = SplitIntoBands(bitmap);
        method = ChooseMethod(encoders);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!WriteHeader(out, bitmap))
        return false;
    static constexpr uint8_t kZlibHeader[2] = {0x78, 0x9C};  // deflate, 32 KiB window, default level
    uint32_t adler = 1;
    for (size_t batch = 0; batch < bands.size(); batch += kBatchBands) {
        const size_t end = std::min(bands.size(), batch + kBatchBands);
        CompressBatch(encoders, method, bands, batch, end);
        for (size_t i = batch; i < end; ++i) {
            PngBand& band = bands[i];
            if (!band.ok)
                return false;
            adler = uint32_t(adler32_combine(adler, band.adler, z_off_t(band.length)));
            std::array<uint8_t, 4> checksum;
            PutBigEndian(adler, checksum.data());
            using Bytes = std::span<const uint8_t>;
            const Bytes head = i == 0 ? Bytes(kZlibHeader) : Bytes();
            const Bytes tail = i + 1 == bands.size() ? Bytes(checksum) : Bytes();
            if (!WriteChunk(out, "IDAT", {head, band.deflated, tail}))
                return false;
            band.deflated = {};
        }
        if (progress && !progress->Report(double(end) / double(bands.size())))
            return false;
    }
    return WriteChunk(out, "IEND", {}) && std::fflush(out) == 0 && !std::ferror(out);
}

}  // namespace lumora
