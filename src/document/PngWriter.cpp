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
#include <zlib.h>

#include "PngRowFilter.h"
#include "model/Bitmap.h"

// Decisions, measured against libpng's defaults on the same pixels (lumora-bench
// prints the comparison):
// - The scanlines are one zlib stream at level 6 with the filtered-data
//   strategy, as libpng's defaults have it, with a longer match search (below).
//   libdeflate, ISA-L's igzip and zlib at lower levels or shorter searches were
//   faster per core but made radial and diagonal gradients larger than libpng
//   does. Speed comes from a cheaper filter choice (PngRowFilter) and from
//   compressing bands of rows on two threads.
// - Bands as pigz makes them: each is raw deflate primed with the 32 KiB of
//   scanlines before it and ended with a sync flush (byte-aligned, not final),
//   the last with the final block; in order they form one deflate stream, and
//   the Adler-32 checksums of the bands combine into the stream's.
// - One IDAT chunk per band, the zlib header in the first, the checksum in the
//   last.

namespace lumora {

namespace {

constexpr int kLevel = 6;
constexpr int kMemLevel = 8;
// Level 6's match search (good 8, chain 128), but a match is only taken
// without looking one byte further, and the search only stops early, at the
// longest length deflate has: filtered gradients are long runs, and this
// finds them whole. Smaller files than level 6 itself at much the same speed.
constexpr int kGoodLength = 8;
constexpr int kMaxLazy = 258;
constexpr int kNiceLength = 258;
constexpr int kMaxChain = 128;
constexpr size_t kWindow = 32768;
// Scanline bytes per band: large enough that the seams cost a few hundred
// bytes in a file, small enough to split a 2048 x 2048 image in four.
constexpr size_t kBandBytes = size_t{3} << 20;
// Bands compressed before they are written: bounds the memory held.
constexpr size_t kBatchBands = 4;

struct Band {
    int first = 0;  // rows [first, last)
    int last = 0;
    std::vector<uint8_t> deflated;
    uint32_t adler = 1;
    size_t length = 0;  // scanline bytes
    bool ok = false;
};

// Bytes that are not cleared when they grow: fresh memory is costly to touch,
// so each thread keeps one for all its bands.
class Scratch {
public:
    uint8_t* Reserve(size_t size)
    {
        if (size > m_capacity) {
            m_bytes.reset(new uint8_t[size]);
            m_capacity = size;
        }
        return m_bytes.get();
    }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_capacity = 0;
};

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
    uLong crc = crc32(0L, head.data() + 4, 4);
    bool ok = std::fwrite(head.data(), 1, head.size(), out) == head.size();
    for (const auto& part : parts) {
        if (part.empty())
            continue;  // crc32_z of a null pointer would start over
        crc = crc32_z(crc, part.data(), part.size());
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

// A raw deflate stream; once a step fails, every later one fails too.
class Deflater {
public:
    Deflater()
        : m_initialised(deflateInit2(&m_z, kLevel, Z_DEFLATED, -15, kMemLevel, Z_FILTERED) == Z_OK),
          m_ok(m_initialised)
    {
        if (m_initialised)
            deflateTune(&m_z, kGoodLength, kMaxLazy, kNiceLength, kMaxChain);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater()
    {
        if (m_initialised)
            deflateEnd(&m_z);
    }

    bool Prime(const uint8_t* dictionary, size_t size)
    {
        m_ok = m_ok && deflateSetDictionary(&m_z, dictionary, uInt(size)) == Z_OK;
        return m_ok;
    }

    // Compresses data into out, using scratch for the output; flush as
    // deflate() takes it.
    bool Compress(const uint8_t* data, size_t size, int flush, Scratch& scratch, std::vector<uint8_t>& out)
    {
        m_z.next_in = const_cast<uint8_t*>(data);
        m_z.avail_in = uInt(size);
        // Room for the whole output at once: the bound covers a whole stream,
        // and a flush adds a few bytes.
        const size_t room = deflateBound(&m_z, uLong(size)) + 64;
        m_z.next_out = scratch.Reserve(room);
        m_z.avail_out = uInt(room);
        const int result = m_ok ? deflate(&m_z, flush) : Z_STREAM_ERROR;
        m_ok = m_ok && m_z.avail_in == 0 && m_z.avail_out > 0 &&
               (flush == Z_FINISH ? result == Z_STREAM_END : result == Z_OK);
        if (m_ok)
            out.assign(scratch.Reserve(room), m_z.next_out);
        return m_ok;
    }

private:
    z_stream m_z{};
    bool m_initialised;
    bool m_ok;
};

// What one thread keeps from band to band.
struct Worker {
    explicit Worker(const Bitmap& bitmap) : filter(bitmap) {}
    PngRowFilter filter;
    Scratch lines;
    Scratch deflated;
};

// Filters the band's rows and deflates them, primed with the scanlines
// before the band.
void CompressBand(Worker& worker, Band& band, bool final)
{
    try {
        const size_t line = worker.filter.ScanlineBytes();
        const int primingRows = std::min(band.first, int((kWindow + line - 1) / line));
        uint8_t* lines = worker.lines.Reserve(line * size_t(band.last - band.first + primingRows));
        worker.filter.FilterRows(band.first - primingRows, band.last, lines);
        const uint8_t* data = lines + line * size_t(primingRows);
        const size_t dictionaryBytes = std::min(kWindow, line * size_t(primingRows));
        band.length = line * size_t(band.last - band.first);
        band.adler = uint32_t(adler32_z(1L, data, band.length));
        Deflater deflater;
        band.ok = (dictionaryBytes == 0 || deflater.Prime(data - dictionaryBytes, dictionaryBytes)) &&
                  deflater.Compress(data, band.length, final ? Z_FINISH : Z_SYNC_FLUSH, worker.deflated,
                                    band.deflated);
    } catch (const std::bad_alloc&) {
        band.ok = false;
    }
}

std::vector<Band> SplitIntoBands(const Bitmap& bitmap)
{
    const size_t line = size_t(bitmap.Width()) * (bitmap.HasAlpha() ? 4 : 3) + 1;
    const int rowsPerBand = int(std::clamp<size_t>(kBandBytes / line, 1, size_t(bitmap.Height())));
    std::vector<Band> bands;
    for (int first = 0; first < bitmap.Height(); first += rowsPerBand) {
        Band band;
        band.first = first;
        band.last = std::min(bitmap.Height(), first + rowsPerBand);
        bands.push_back(std::move(band));
    }
    return bands;
}

// Compresses bands [first, last) on this thread and, if there are more than
// one, on a second.
void CompressBatch(Worker* workers, std::vector<Band>& bands, size_t first, size_t last)
{
    std::atomic<size_t> next{first};
    const auto work = [&](Worker& worker) {
        for (size_t i = next++; i < last; i = next++)
            CompressBand(worker, bands[i], i + 1 == bands.size());
    };
    std::thread helper;
    if (last - first > 1 && std::thread::hardware_concurrency() > 1) {
        try {
            helper = std::thread(work, std::ref(workers[1]));
        } catch (const std::exception&) {
            // This thread does all the work.
        }
    }
    work(workers[0]);
    if (helper.joinable())
        helper.join();
}

}  // namespace

bool PngWriter::Write(const Bitmap& bitmap, FILE* out)
{
    std::vector<Band> bands;
    std::vector<Worker> workers;
    try {
        workers.reserve(2);
        workers.emplace_back(bitmap);
        workers.emplace_back(bitmap);
        bands = SplitIntoBands(bitmap);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!WriteHeader(out, bitmap))
        return false;
    static constexpr uint8_t kZlibHeader[2] = {0x78, 0x9C};  // deflate, 32 KiB window, default level
    uint32_t adler = 1;
    for (size_t batch = 0; batch < bands.size(); batch += kBatchBands) {
        const size_t end = std::min(bands.size(), batch + kBatchBands);
        CompressBatch(workers.data(), bands, batch, end);
        for (size_t i = batch; i < end; ++i) {
            Band& band = bands[i];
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
    }
    return WriteChunk(out, "IEND", {}) && std::fflush(out) == 0 && !std::ferror(out);
}

}  // namespace lumora
