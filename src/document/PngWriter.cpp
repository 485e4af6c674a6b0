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

// Decisions, measured with lumora-bench against libpng's defaults on the same
// pixels (see the README):
// - The scanlines are one zlib stream at level 6 with the filtered-data
//   strategy, as libpng's defaults have it; libdeflate, ISA-L's igzip and zlib
//   at lower levels or shorter match searches were faster per core but made
//   radial gradients larger than libpng does. Speed comes from the filter
//   choice (PngRowFilter: one pass per filter, no sums of magnitudes) and from
//   compressing bands of rows on two threads.
// - Bands as pigz makes them: each is raw deflate primed with the 32 KiB of
//   scanlines before it and ended with a sync flush (byte-aligned, not final),
//   the last with the final block; in order they form one deflate stream, and
//   the Adler-32 checksums of the bands combine into the stream's.
// - Images that filter to almost nothing but zeros (gradients in one
//   direction) compress quickly anyway: one stream on one thread, no seams,
//   at level 9, which finds the long matches there at once. Images of one
//   band are one stream too, at level 6.
// - One IDAT chunk per band, the zlib header in the first, the checksum in the
//   last.

namespace lumora {

namespace {

constexpr int kLevel = 6;
constexpr int kNearlyAllZeroLevel = 9;
constexpr int kMemLevel = 8;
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
    ihdr[8] = 8;                              // bits per channel
    ihdr[9] = bitmap.HasAlpha() ? 6 : 2;      // RGBA or RGB; compression, filter, interlace 0
    return std::fwrite(kSignature, 1, sizeof kSignature, out) == sizeof kSignature &&
           WriteChunk(out, "IHDR", {ihdr});
}

// A raw deflate stream at level 6.
class Deflater {
public:
    explicit Deflater(int level = kLevel)
        : m_ok(deflateInit2(&m_z, level, Z_DEFLATED, -15, kMemLevel, Z_FILTERED) == Z_OK)
    {
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater()
    {
        if (m_ok)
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
    bool m_ok;
};

// What one thread keeps from band to band.
struct Worker {
    explicit Worker(const Bitmap& bitmap) : filter(bitmap) {}
    PngRowFilter filter;
    Scratch lines;
    Scratch deflated;
};

// Filters the band's rows and deflates them. A deflater of its own (bands
// compressed side by side) is primed with the scanlines before the band; a
// shared one continues the stream of the band before.
void CompressBand(Worker& worker, Band& band, Deflater& deflater, bool ownDeflater, bool final)
{
    try {
        const size_t line = worker.filter.ScanlineBytes();
        const int primingRows = ownDeflater ? std::min(band.first, int((kWindow + line - 1) / line)) : 0;
        uint8_t* lines = worker.lines.Reserve(line * size_t(band.last - band.first + primingRows));
        worker.filter.FilterRows(band.first - primingRows, band.last, lines);
        const uint8_t* data = lines + line * size_t(primingRows);
        const size_t dictionaryBytes = std::min(kWindow, line * size_t(primingRows));
        band.length = line * size_t(band.last - band.first);
        band.adler = uint32_t(adler32_z(1L, data, band.length));
        const int flush = final ? Z_FINISH : ownDeflater ? Z_SYNC_FLUSH : Z_NO_FLUSH;
        band.ok = (dictionaryBytes == 0 || deflater.Prime(data - dictionaryBytes, dictionaryBytes)) &&
                  deflater.Compress(data, band.length, flush, worker.deflated, band.deflated);
    } catch (const std::bad_alloc&) {
        band.ok = false;
    }
}

// True when sample rows across the image filter to almost nothing but zeros
// (a gradient in one direction only): the image then compresses quickly on
// one thread, and seams between bands would cost more than they save.
bool NearlyAllZero(const Bitmap& bitmap)
{
    constexpr int kSamples = 32;
    PngRowFilter filter(bitmap);
    std::vector<uint8_t> line(filter.ScanlineBytes());
    size_t zeros = 0;
    for (int k = 0; k < kSamples; ++k) {
        const int y = int(int64_t{bitmap.Height()} * k / kSamples);
        filter.FilterRows(y, y + 1, line.data());
        zeros += size_t(std::count(line.begin() + 1, line.end(), uint8_t{0}));
    }
    return zeros >= (line.size() - 1) * kSamples / 100 * 99;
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

// Compresses bands [first, last): in order through the shared deflater, or
// each with its own on this thread and a second.
void CompressBatch(Worker* workers, std::vector<Band>& bands, size_t first, size_t last, Deflater* shared)
{
    if (shared) {
        for (size_t i = first; i < last; ++i)
            CompressBand(workers[0], bands[i], *shared, false, i + 1 == bands.size());
        return;
    }
    std::atomic<size_t> next{first};
    const auto work = [&](Worker& worker) {
        for (size_t i = next++; i < last; i = next++) {
            Deflater own;
            CompressBand(worker, bands[i], own, true, i + 1 == bands.size());
        }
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
    std::unique_ptr<Deflater> shared;  // one stream on one thread
    std::vector<Worker> workers;
    try {
        workers.reserve(2);
        workers.emplace_back(bitmap);
        workers.emplace_back(bitmap);
        bands = SplitIntoBands(bitmap);
        const bool nearlyAllZero = NearlyAllZero(bitmap);
        if (bands.size() == 1 || nearlyAllZero)
            shared = std::make_unique<Deflater>(nearlyAllZero ? kNearlyAllZeroLevel : kLevel);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!WriteHeader(out, bitmap))
        return false;
    static constexpr uint8_t kZlibHeader[2] = {0x78, 0x9C};  // deflate, 32 KiB window, default level
    uint32_t adler = 1;
    for (size_t batch = 0; batch < bands.size(); batch += kBatchBands) {
        const size_t end = std::min(bands.size(), batch + kBatchBands);
        CompressBatch(workers.data(), bands, batch, end, shared.get());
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
