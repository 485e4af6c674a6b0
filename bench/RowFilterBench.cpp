// PNG row filtering alone (PngRowFilter::FilterRows over the whole image,
// one thread), on rendered radial gradients: the per-row trial of the five
// filters that dominates the PNG encoder's own work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "imageio/PngRowFilter.h"
#include "model/CVantelData.h"
#include "render/Bitmap.h"

namespace lumora::bench {
namespace {

std::shared_ptr<Bitmap> RadialGradient(int size, bool translucent)
{
    CVantelData data;
    data.m_width = size;
    data.m_height = size;
    data.m_type = Radial;
    const uint32_t alpha = translucent ? 0x80000000u : 0xFF000000u;
    data.m_points = {{0.0f, 0xFFFFFFFFu, 0}, {35.0f, alpha | 0x4EC0BBu, 0}, {70.0f, 0xFF203080u, 0},
                     {100.0f, alpha | 0xE07020u, 0}};
    return data.Render();
}

void BM_FilterRows(benchmark::State& state, int size, bool translucent)
{
    const std::shared_ptr<Bitmap> bitmap = RadialGradient(size, translucent);
    if (!bitmap) {
        state.SkipWithError("render failed");
        return;
    }
    PngRowFilter filter(*bitmap);
    // Bands of about 3 MiB of scanlines, as the PNG writer hands them out.
    const int band = std::max(1, int((size_t{3} << 20) / filter.ScanlineBytes()));
    std::vector<uint8_t> out(filter.ScanlineBytes() * size_t(band));
    for (auto _ : state) {
        for (int y = 0; y < size; y += band)
            filter.FilterRows(y, std::min(size, y + band), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    const double pixels = double(bitmap->PixelCount());
    state.counters["ns/pixel"] = benchmark::Counter(pixels * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

[[maybe_unused]] const bool kRegistered = [] {
    for (int size : {2048, 8192})
        for (bool translucent : {false, true}) {
            const std::string name = "FilterRows/Radial/" + std::to_string(size) + "x" + std::to_string(size) +
                                     (translucent ? "/rgba" : "/rgb");
            benchmark::RegisterBenchmark(name.c_str(), &BM_FilterRows, size, translucent)
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}();

}  // namespace
}  // namespace lumora::bench
