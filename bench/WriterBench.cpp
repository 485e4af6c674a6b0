// Image writers at 2048 x 2048 on a rendered gradient, encoding into memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "document/BmpWriter.h"
#include "document/JpegWriter.h"
#include "document/PngWriter.h"
#include "model/Bitmap.h"
#include "model/CVantelData.h"

namespace {

using lumora::Bitmap;

constexpr int kSide = 2048;

std::shared_ptr<Bitmap> RenderedGradient(bool transparent)
{
    lumora::CVantelData data;
    data.m_width = kSide;
    data.m_height = kSide;
    data.m_type = lumora::Radial;
    const uint32_t alpha = transparent ? 0x80000000u : 0xFF000000u;
    data.m_points = {{0.0f, 0xFFFFFFFFu, 0}, {35.0f, alpha | 0x4EC0BBu, 0}, {70.0f, 0xFF203080u, 0},
                     {100.0f, alpha | 0xE07020u, 0}};
    return data.Render();
}

using Writer = bool (*)(const Bitmap&, FILE*);

void BM_Writer(benchmark::State& state, Writer write, bool transparent)
{
    const std::shared_ptr<Bitmap> bitmap = RenderedGradient(transparent);
    if (!bitmap) {
        state.SkipWithError("render failed");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        char* buffer = nullptr;
        size_t size = 0;
        FILE* out = open_memstream(&buffer, &size);
        const bool ok = out && write(*bitmap, out);
        if (out)
            std::fclose(out);
        std::free(buffer);
        if (!ok) {
            state.SkipWithError("encoder failed");
            return;
        }
        bytes = size;
    }
    const double pixels = double(bitmap->PixelCount());
    state.counters["Mpixel/s"] =
        benchmark::Counter(pixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["file_KiB"] = double(bytes) / 1024.0;
}

BENCHMARK_CAPTURE(BM_Writer, png_opaque, lumora::PngWriter::Write, false)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Writer, png_alpha, lumora::PngWriter::Write, true)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Writer, jpeg, lumora::JpegWriter::Write, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Writer, bmp, lumora::BmpWriter::Write, false)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
