// Fuzz target of the CSS readers: the bytes after the first two are read as
// a CSS gradient at an element of (1 + byte 0 % 64) x (1 + byte 1 % 64)
// pixels, and as a CSS colour.
//
// Decisions:
// - Only ImportError may leave a reader: anything else (std::bad_alloc from
//   unbounded memory among them) fails the run.
// - A gradient read is a model the renderer takes: at most kMaxPoints
//   points, in 0..100 % in ascending order, one segment per point, the
//   element's size; it is rendered in full. HoldsGradient agrees that the
//   text holds a gradient.
// - A colour read writes back (Text) to a colour that reads as the same.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <vector>

#include "interchange/CssColorReader.h"
#include "interchange/CssGradientModel.h"
#include "interchange/CssGradientReader.h"
#include "interchange/ImportError.h"
#include "render/Bitmap.h"

using namespace lumora;

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void CheckGradient(std::string_view text, int32_t width, int32_t height)
{
    ImportedGradient imported;
    try {
        imported = CssGradientReader::Read(text, width, height);
    } catch (const ImportError&) {
        return;
    }
    const CVantelData& data = imported.data;
    if (!CssGradientReader::HoldsGradient(text))
        Fail("a gradient was read from text that holds none");
    if (data.m_width != width || data.m_height != height)
        Fail("the model is not of the element's size");
    if (data.m_points.size() < 2 || data.m_points.size() > CssGradientModel::kMaxPoints)
        Fail("the point count is out of range");
    if (data.m_segments.size() > data.m_points.size())
        Fail("more segments than points");
    float last = 0.0f;
    for (const GradientPoint& point : data.m_points) {
        if (!(point.position >= last && point.position <= 100.0f))
            Fail("points out of order or out of 0..100 %");
        last = point.position;
    }
    if (!data.Render())
        Fail("the model does not render");
}

void CheckColor(std::string_view text)
{
    std::vector<std::string> notices;
    uint32_t color = 0;
    try {
        color = CssColorReader::Read(text, notices);
    } catch (const ImportError&) {
        return;
    }
    if (CssColorReader::Read(CssColorReader::Text(color), notices) != color)
        Fail("a colour does not read back from its text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size < 2)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(bytes + 2), size - 2);
    try {
        CheckGradient(text, 1 + bytes[0] % 64, 1 + bytes[1] % 64);
        CheckColor(text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz check failed: %s escaped a reader\n", e.what());
        std::abort();
    }
    return 0;
}
