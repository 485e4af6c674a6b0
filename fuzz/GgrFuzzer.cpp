// Fuzz target of the GIMP gradient reader and writer: bytes are read as a
// .ggr file.
//
// Decisions:
// - Every input either reads or is refused with ImportError; nothing else
//   may escape.
// - What reads has its points within 0..100 in ascending order (segments
//   follow each other) and is drawn at a small size.
// - What the writer makes of it reads back, and writing and reading that
//   again gives the same points and curves: positions and midpoints may move
//   by float rounding (1e-4 percent, 1e-5), colours and curves not at all.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "interchange/GgrReader.h"
#include "interchange/GgrWriter.h"
#include "interchange/ImportError.h"
#include "render/Bitmap.h"

using namespace lumora;

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

bool Same(const CVantelData& a, const CVantelData& b)
{
    if (a.m_points.size() != b.m_points.size())
        return false;
    const std::vector<SegmentShape> sa = a.SortedSegments();
    const std::vector<SegmentShape> sb = b.SortedSegments();
    for (size_t i = 0; i < a.m_points.size(); ++i) {
        if (std::fabs(a.m_points[i].position - b.m_points[i].position) > 1e-4f ||
            a.m_points[i].color != b.m_points[i].color)
            return false;
        if (i < sa.size() && (sa[i].curve != sb[i].curve || std::fabs(sa[i].midpoint - sb[i].midpoint) > 1e-5f))
            return false;
    }
    return true;
}

// The project the writer's text of data reads back as.
CVantelData WrittenAndRead(const CVantelData& data)
{
    try {
        return GgrReader::Read(GgrWriter::Write(data, "fuzz")).data;
    } catch (const ImportError&) {
        Fail("what the writer wrote does not read");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    ImportedGradient g;
    try {
        g = GgrReader::Read(std::string_view(reinterpret_cast<const char*>(bytes), size));
    } catch (const ImportError&) {
        return 0;
    }
    float before = 0.0f;
    for (const GradientPoint& p : g.data.m_points) {
        if (!(p.position >= 0.0f && p.position <= 100.0f))
            Fail("point outside 0..100");
        if (p.position < before)
            Fail("points out of order");
        before = p.position;
    }
    if (!g.data.ScaledTo(4, 16).Render())
        Fail("no picture");
    const CVantelData once = WrittenAndRead(g.data);
    if (!Same(once, WrittenAndRead(once)))
        Fail("writing and reading what was written changes it");
    return 0;
}
