// Fuzz target of the SVG gradient reader: bytes are read as an SVG document.
//
// Decisions:
// - Every input either reads or is refused with ImportError; nothing else
//   may escape.
// - What reads is a project the renderer can draw: its size within the
//   bitmap limits, its points within 0..100. It is drawn at a small size so
//   that one input costs microseconds.
// - The list and the reader agree: each listed gradient reads by its id.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "interchange/ImportError.h"
#include "interchange/SvgGradientReader.h"
#include "render/Bitmap.h"

using namespace lumora;

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void Check(const ImportedGradient& g)
{
    if (!Bitmap::FitsLimits(g.data.m_width, g.data.m_height))
        Fail("image size outside the bitmap limits");
    for (const GradientPoint& p : g.data.m_points)
        if (!(p.position >= 0.0f && p.position <= 100.0f))
            Fail("point outside 0..100");
    if (!g.data.ScaledTo(16, 16).Render())
        Fail("no picture");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const std::string_view xml(reinterpret_cast<const char*>(bytes), size);
    try {
        Check(SvgGradientReader::Read(xml, "", 64, 48));
    } catch (const ImportError&) {
    }
    try {
        for (const SvgGradientReader::Entry& entry : SvgGradientReader::List(xml)) {
            try {
                Check(SvgGradientReader::Read(xml, entry.id, 64, 48));
            } catch (const ImportError&) {
                Fail("a listed gradient does not read");
            }
        }
    } catch (const ImportError&) {
    }
    return 0;
}
