// Fuzz target of the project reader and the renderer: bytes are read as a
// project file; whatever reads is rendered (a small copy in full, the real
// size by sampling a few pixels around the edges and the middle) and written
// back.
//
// Decisions:
// - The full render is bounded to kSmallSide per side so that one input costs
//   microseconds, not the seconds of a 32768-pixel image; the real size is
//   still built into a renderer and sampled, as the canvas does.
// - Pixels sampled from the small copy must equal its full render: the canvas
//   and the saved image show the same picture.
// - The oracle knows the optional block after the points only as the file
//   format does, not entry by entry: the points part written back equals the
//   one read; what is written reads and writes back to the same bytes (known
//   entries rewritten, unknown and damaged ones dropped); an unknown entry put
//   ahead of the written ones changes nothing; and bytes after the points
//   never refuse a file whose points read.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/CArchive.h"
#include "model/CVantelData.h"
#include "render/Bitmap.h"
#include "render/GradientRenderer.h"

using namespace lumora;

namespace {

constexpr int kSmallSide = 24;
constexpr size_t kHeaderSize = 57;
constexpr size_t kRecordSize = 13;
// The optional block after the points begins with this mark.
constexpr std::string_view kBlockMark = "LMX1";

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

bool Read(std::string_view bytes, CVantelData& data)
{
    std::stringstream stream(std::string(bytes), std::ios::in | std::ios::out | std::ios::binary);
    try {
        CArchive ar(stream, CArchive::load);
        data.Serialize(ar);
    } catch (const ArchiveException&) {
        return false;
    }
    return true;
}

std::string Write(const CVantelData& data)
{
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    CArchive ar(stream, CArchive::store);
    CVantelData(data).Serialize(ar);
    ar.Flush();
    return std::move(stream).str();
}

// Where the points end, or 0 when the bytes hold no whole header and points.
size_t PointsEnd(const uint8_t* bytes, size_t size)
{
    if (size < kHeaderSize)
        return 0;
    int32_t count;
    std::memcpy(&count, bytes + kHeaderSize - 4, 4);
    const size_t end = kHeaderSize + size_t(std::max(count, 0)) * kRecordSize;
    return end <= size ? end : 0;
}

// The header and points a reader saw, as a writer puts them: version bytes 0,
// a negative count as 0.
std::string NormalisedPoints(const uint8_t* bytes, size_t end)
{
    std::string out(reinterpret_cast<const char*>(bytes), end);
    int32_t count;
    std::memcpy(&count, out.data() + kHeaderSize - 4, 4);
    count = std::max(count, 0);
    std::memcpy(out.data() + kHeaderSize - 4, &count, 4);
    out[0] = 0;
    for (size_t i = 0; i < size_t(count); ++i)
        out[kHeaderSize + i * kRecordSize] = 0;
    return out;
}

// written with an entry of a tag no version knows, holding payload, ahead of
// the entries written after the points (pointsEnd).
std::string WithUnknownEntry(const std::string& written, size_t pointsEnd, std::string_view payload)
{
    const uint32_t length = uint32_t(payload.size());
    std::string out = written.substr(0, pointsEnd) + std::string(kBlockMark) + "?unk";
    out.append(reinterpret_cast<const char*>(&length), 4);
    out += payload;
    if (written.size() > pointsEnd)
        out += written.substr(pointsEnd + kBlockMark.size());
    return out;
}

void CheckWriteBack(const CVantelData& data, const uint8_t* bytes, size_t size)
{
    const size_t pointsEnd = PointsEnd(bytes, size);
    const std::string written = Write(data);
    if (pointsEnd == 0 || written.substr(0, pointsEnd) != NormalisedPoints(bytes, pointsEnd))
        Fail("writing back changed the points read");
    if (written.size() > pointsEnd && written.compare(pointsEnd, kBlockMark.size(), kBlockMark) != 0)
        Fail("bytes after the points that are no block");
    CVantelData again;
    if (!Read(written, again) || Write(again) != written)
        Fail("what was written does not read back to the same bytes");
    const std::string_view payload(reinterpret_cast<const char*>(bytes), size);
    CVantelData skipped;
    if (!Read(WithUnknownEntry(written, pointsEnd, payload), skipped) || Write(skipped) != written)
        Fail("an unknown entry ahead of the others changed what was read");
}

void TouchGeometry(const CVantelData& data)
{
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    const int32_t n = data.BuildStops(positions, colors);
    if (n < 2 || positions.front() != 0.0f || positions.back() != 1.0f)
        Fail("stops must run from 0 to 1");
    RectF rect;
    PointF center;
    data.GetEllipse(rect, center);
    data.GetLine();
    data.GetBrushLine();
    const int32_t selected = data.FindSingleSelected();
    if (selected < -1 || selected >= int32_t(data.m_points.size()))
        Fail("selection index out of range");
}

// Columns or rows to sample: both edges, one beyond each, and the middle.
std::vector<int> SampleIndices(int side)
{
    return {-1, 0, 1, side / 2, side - 2, side - 1, side};
}

void Sample(const GradientRenderer& renderer, int width, int height, std::vector<uint32_t>& out)
{
    const std::vector<int> cols = SampleIndices(width);
    const std::vector<int> rows = SampleIndices(height);
    out.assign(cols.size() * rows.size(), 0);
    renderer.RenderSamples(cols.data(), int(cols.size()), rows.data(), int(rows.size()), out.data(),
                           ptrdiff_t(cols.size()));
}

void RenderSmall(CVantelData small)
{
    small.m_width = std::clamp(small.m_width, -1, kSmallSide);
    small.m_height = std::clamp(small.m_height, -1, kSmallSide);
    const GradientRenderer renderer(small);
    const auto bitmap = renderer.Render();
    if (!Bitmap::FitsLimits(small.m_width, small.m_height)) {
        if (bitmap)
            Fail("a bitmap outside the limits");
        return;
    }
    if (!bitmap || bitmap->Width() != small.m_width || bitmap->Height() != small.m_height)
        Fail("no bitmap of the model's size");
    const bool alpha = small.HasTransparency();
    std::vector<int> all(kSmallSide);
    std::iota(all.begin(), all.end(), 0);
    std::vector<uint32_t> samples(size_t(small.m_width) * size_t(small.m_height));
    renderer.RenderSamples(all.data(), small.m_width, all.data(), small.m_height, samples.data(), small.m_width);
    for (int y = 0; y < small.m_height; ++y) {
        for (int x = 0; x < small.m_width; ++x) {
            const uint32_t pixel = bitmap->Row(y)[x];
            if (!alpha && (pixel >> 24) != 0xFFu)
                Fail("an opaque gradient gave a transparent pixel");
            if (samples[size_t(y) * size_t(small.m_width) + size_t(x)] != pixel)
                Fail("sampled pixel differs from the full render");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    CVantelData data;
    if (!Read(input, data)) {
        CVantelData points;
        const size_t pointsEnd = PointsEnd(bytes, size);
        if (pointsEnd > 0 && Read(input.substr(0, pointsEnd), points))
            Fail("the bytes after the points cost the points");
        return 0;
    }
    TouchGeometry(data);
    RenderSmall(data);
    const GradientRenderer renderer(data);
    if (Bitmap::FitsLimits(data.m_width, data.m_height)) {
        std::vector<uint32_t> samples;
        Sample(renderer, data.m_width, data.m_height, samples);
    }
    CheckWriteBack(data, bytes, size);
    return 0;
}
