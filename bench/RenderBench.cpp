// Gradient rendering against its anchors: memset of the output's size and
// Qt's QPainter filling a QImage with the equivalent QLinearGradient or
// QRadialGradient. Every iteration allocates its output fresh, as the program
// does on every render.
#include "RenderBench.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cstring>
#include <memory>
#include <vector>

#include "model/Bitmap.h"
#include "model/CVantelData.h"
#include "model/GradientRenderer.h"

namespace lumora::bench {
namespace {

constexpr int kSizes[] = {400, 2048, 8192};

struct TypeName {
    GradientType type;
    const char* name;
};
constexpr TypeName kTypes[] = {
    {TopToBottom, "TopToBottom"}, {LeftToRight, "LeftToRight"}, {Diagonal, "Diagonal"}, {Radial, "Radial"}};

// Three opaque stops over a square image with the default geometry.
CVantelData BenchModel(int size, GradientType type)
{
    CVantelData data;
    data.m_width = size;
    data.m_height = size;
    data.m_type = type;
    data.m_points = {{0.0f, 0xFFFFFFFFu, 0}, {40.0f, 0xFF203080u, 0}, {100.0f, 0xFF4EC0BBu, 0}};
    return data;
}

void SetQtStops(QGradient& gradient, const CVantelData& data)
{
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    data.BuildStops(positions, colors);
    QGradientStops stops;
    for (size_t i = 0; i < positions.size(); ++i)
        stops.append({positions[i], QColor::fromRgba(colors[i])});
    gradient.setStops(stops);
}

void FillWithQt(benchmark::State& state, int size, const QBrush& brush)
{
    for (auto _ : state) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.fillRect(image.rect(), brush);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_Render(benchmark::State& state, GradientType type, int size, GradientRenderer::Quantize quantize)
{
    const CVantelData data = BenchModel(size, type);
    for (auto _ : state) {
        std::shared_ptr<Bitmap> bitmap = GradientRenderer(data).Render(quantize);
        if (!bitmap) {
            state.SkipWithError("render failed");
            break;
        }
        benchmark::DoNotOptimize(bitmap->Pixels());
    }
}

void BM_Memset(benchmark::State& state, int size)
{
    const size_t count = size_t(size) * size_t(size);
    for (auto _ : state) {
        std::unique_ptr<uint32_t[]> pixels(new uint32_t[count]);
        std::memset(pixels.get(), 0xA5, count * sizeof(uint32_t));
        benchmark::DoNotOptimize(pixels.get());
        benchmark::ClobberMemory();
    }
}

void BM_QLinearGradient(benchmark::State& state, int size)
{
    const CVantelData data = BenchModel(size, Diagonal);
    const auto [start, end] = data.GetBrushLine();
    const qreal half = (size - 1) * 0.5;
    QLinearGradient gradient(start.x + half, start.y + half, end.x + half, end.y + half);
    gradient.setSpread(QGradient::ReflectSpread);
    SetQtStops(gradient, data);
    FillWithQt(state, size, QBrush(gradient));
}

void BM_QRadialGradient(benchmark::State& state, int size)
{
    const CVantelData data = BenchModel(size, Radial);
    RectF rect;
    PointF center;
    data.GetEllipse(rect, center);
    const qreal half = (size - 1) * 0.5;
    QRadialGradient gradient(center.x + half, center.y + half, rect.width * 0.5);
    SetQtStops(gradient, data);
    FillWithQt(state, size, QBrush(gradient));
}

std::string Name(const char* what, int size) { return std::string(what) + "/" + std::to_string(size); }

template <class Fn>
void Register(const std::string& name, Fn fn)
{
    benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime();
}

[[maybe_unused]] const bool kRegistered = [] {
    for (int size : kSizes) {
        for (const TypeName& t : kTypes) {
            Register(Name((std::string("Render/") + t.name).c_str(), size), [type = t.type, size](benchmark::State& s) {
                BM_Render(s, type, size, GradientRenderer::Quantize::Round);
            });
            Register(Name((std::string("RenderDithered/") + t.name).c_str(), size),
                     [type = t.type, size](benchmark::State& s) {
                         BM_Render(s, type, size, GradientRenderer::Quantize::Dither);
                     });
        }
        Register(Name("Memset", size), [size](benchmark::State& s) { BM_Memset(s, size); });
        Register(Name("QLinearGradient", size), [size](benchmark::State& s) { BM_QLinearGradient(s, size); });
        Register(Name("QRadialGradient", size), [size](benchmark::State& s) { BM_QRadialGradient(s, size); });
    }
    return true;
}();

}  // namespace

std::vector<RatioPair> RenderRatioPairs()
{
    std::vector<RatioPair> pairs;
    for (int size : kSizes) {
        pairs.push_back({Name("Render/TopToBottom", size), Name("Memset", size)});
        pairs.push_back({Name("Render/LeftToRight", size), Name("Memset", size)});
        pairs.push_back({Name("Render/Diagonal", size), Name("QLinearGradient", size)});
        pairs.push_back({Name("Render/Radial", size), Name("QRadialGradient", size)});
    }
    // The cost of dithering: each type against its plain render.
    for (int size : kSizes)
        for (const TypeName& t : kTypes)
            pairs.push_back({Name((std::string("RenderDithered/") + t.name).c_str(), size),
                             Name((std::string("Render/") + t.name).c_str(), size)});
    return pairs;
}

}  // namespace lumora::bench
