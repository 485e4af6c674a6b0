// Gradient rendering against its anchors: memset of the output's size and
// Qt's QPainter filling a QImage with the equivalent QLinearGradient or
// QRadialGradient. Every iteration allocates its output fresh, as the program
// does on every render, and the anchors write into the same kind of memory
// as the renderer (a Bitmap's buffer: huge pages from 32 MiB on), so that a
// ratio compares the work and not the cost of first touching new pages.
#include "Ratios.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cstring>
#include <memory>
#include <vector>

#include "model/CVantelData.h"
#include "render/Bitmap.h"
#include "render/GradientRenderer.h"
#include "render/RampKnots.h"

namespace lumora::bench {
namespace {

constexpr int kSizes[] = {400, 2048, 8192};
// Colour points of the gradients: the cost per pixel must not grow with them.
constexpr int kPointCounts[] = {2, 100, 10000};

// The interpolation methods against Standard: at one size, few and many points.
constexpr int kMethodSize = 2048;
constexpr int kMethodPointCounts[] = {2, 100};
struct MethodName {
    Interpolation method;
    const char* name;
};
constexpr MethodName kMethods[] = {
    {Interpolation::Linear, "Linear"}, {Interpolation::Oklab, "Oklab"}, {Interpolation::OkLCh, "OkLCh"}};

struct TypeName {
    GradientType type;
    const char* name;
};
constexpr TypeName kTypes[] = {
    {TopToBottom, "TopToBottom"}, {LeftToRight, "LeftToRight"}, {Diagonal, "Diagonal"}, {Radial, "Radial"}};

// The shapes of the Radial type against the radial itself: at the two large
// sizes, few and many points.
constexpr int kShapeSizes[] = {2048, 8192};
constexpr int kShapePointCounts[] = {2, 100};
struct ShapeName {
    GradientShape shape;
    Spread spread;
    const char* name;
};
constexpr ShapeName kShapes[] = {
    {GradientShape::Conic, Spread::Default, "Conic"},
    {GradientShape::Diamond, Spread::Default, "Diamond"},
    {GradientShape::Square, Spread::Default, "Square"},
    {GradientShape::Spiral, Spread::Default, "Spiral"},
    {GradientShape::OfType, Spread::Repeat, "RadialRepeat"},
    {GradientShape::Diamond, Spread::Reflect, "DiamondReflect"},
};

// The freeform shape against the radial of the same colours: at 2048², with
// 4, 16 and 64 points placed all over the image (and 16 in Oklab).
constexpr int kFreeformSize = 2048;
constexpr int kFreeformPointCounts[] = {4, 16, 64};

// Opaque points evenly spread over a square image with the default geometry,
// the colour changing at every point.
CVantelData BenchModel(int size, GradientType type, int points)
{
    CVantelData data;
    data.m_width = size;
    data.m_height = size;
    data.m_type = type;
    uint32_t color = 0xFF4EC0BBu;
    for (int i = 0; i < points; ++i) {
        data.m_points.push_back({100.0f * float(i) / float(points - 1), 0xFF000000u | color, 0});
        color = color * 1664525u + 1013904223u;
    }
    return data;
}

// A fresh buffer of the renderer's kind for size x size pixels.
std::shared_ptr<Bitmap> FreshBuffer(benchmark::State& state, int size)
{
    std::shared_ptr<Bitmap> buffer = Bitmap::Create(size, size, true);
    if (!buffer)
        state.SkipWithError("no memory");
    return buffer;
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
        const std::shared_ptr<Bitmap> buffer = FreshBuffer(state, size);
        if (!buffer)
            break;
        QImage image(reinterpret_cast<uchar*>(buffer->Pixels()), size, size, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.fillRect(image.rect(), brush);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Renders data afresh on every iteration, as the program does on every change.
void RenderEveryIteration(benchmark::State& state, const CVantelData& data,
                          GradientRenderer::Quantize quantize = GradientRenderer::Quantize::Round)
{
    for (auto _ : state) {
        std::shared_ptr<Bitmap> bitmap = GradientRenderer(data).Render(quantize);
        if (!bitmap) {
            state.SkipWithError("render failed");
            break;
        }
        benchmark::DoNotOptimize(bitmap->Pixels());
    }
}

// Every segment shaped: the six curves in turn, midpoints away from the middle.
void ShapeEverySegment(CVantelData& data)
{
    for (size_t i = 0; i + 1 < data.m_points.size(); ++i)
        data.SetSegment(i, {i % 2 == 0 ? 0.3f : 0.65f, SegmentCurve(i % kSegmentCurveCount)});
}

void BM_Render(benchmark::State& state, GradientType type, int size, int points, GradientRenderer::Quantize quantize,
               Interpolation method = Interpolation::Standard, bool curves = false)
{
    CVantelData data = BenchModel(size, type, points);
    data.m_interpolation = method;
    if (curves)
        ShapeEverySegment(data);
    RenderEveryIteration(state, data, quantize);
}

void BM_RenderShape(benchmark::State& state, const ShapeName& shape, int size, int points)
{
    CVantelData data = BenchModel(size, Radial, points);
    data.m_shape = shape.shape;
    data.m_spread = shape.spread;
    data.m_angle = 30.0f;
    RenderEveryIteration(state, data);
}

// The points of BenchModel placed at scattered spots of the image.
void BM_RenderFreeform(benchmark::State& state, int size, int points, Interpolation method)
{
    CVantelData data = BenchModel(size, Radial, points);
    data.m_shape = GradientShape::Freeform;
    data.m_interpolation = method;
    uint32_t seed = 12345u;
    for (GradientPoint& p : data.m_points) {
        const auto next = [&seed, size] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24) * float(size) - float(size) * 0.5f;
        };
        p.place.x = next();
        p.place.y = next();
    }
    RenderEveryIteration(state, data);
}

// Working out a method's knots, as every render of changed stops does (the
// renders above reuse those of the previous one).
void BM_Knots(benchmark::State& state, int points, Interpolation method)
{
    const CVantelData data = BenchModel(kMethodSize, TopToBottom, points);
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    data.BuildStops(positions, colors);
    size_t knots = 0;
    for (auto _ : state) {
        std::vector<float> p = positions;
        std::vector<uint32_t> c = colors;
        RampKnots::ExpandAfresh(method, p, c);
        benchmark::DoNotOptimize(p.data());
        knots = p.size();
    }
    state.counters["knots"] = double(knots);
}

void BM_Memset(benchmark::State& state, int size)
{
    for (auto _ : state) {
        const std::shared_ptr<Bitmap> buffer = FreshBuffer(state, size);
        if (!buffer)
            break;
        std::memset(buffer->Pixels(), 0xA5, buffer->PixelCount() * sizeof(uint32_t));
        benchmark::DoNotOptimize(buffer->Pixels());
        benchmark::ClobberMemory();
    }
}

void BM_QLinearGradient(benchmark::State& state, int size)
{
    const CVantelData data = BenchModel(size, Diagonal, 2);
    const auto [start, end] = data.GetBrushLine();
    const qreal half = (size - 1) * 0.5;
    QLinearGradient gradient(start.x + half, start.y + half, end.x + half, end.y + half);
    gradient.setSpread(QGradient::ReflectSpread);
    SetQtStops(gradient, data);
    FillWithQt(state, size, QBrush(gradient));
}

void BM_QRadialGradient(benchmark::State& state, int size)
{
    const CVantelData data = BenchModel(size, Radial, 2);
    RectF rect;
    PointF center;
    data.GetEllipse(rect, center);
    const qreal half = (size - 1) * 0.5;
    QRadialGradient gradient(center.x + half, center.y + half, rect.width * 0.5);
    SetQtStops(gradient, data);
    FillWithQt(state, size, QBrush(gradient));
}

std::string Name(const std::string& what, int size) { return what + "/" + std::to_string(size); }

// kind is Render or RenderDithered.
std::string RenderName(const char* kind, const char* type, int size, int points)
{
    return Name(std::string(kind) + "/" + type, size) + "/" + std::to_string(points) + "pt";
}

template <class Fn>
void Register(const std::string& name, Fn fn)
{
    benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime();
}

std::string MethodRenderName(const TypeName& t, int points, const MethodName& m)
{
    return RenderName("Render", t.name, kMethodSize, points) + "/" + m.name;
}

std::string CurveRenderName(const TypeName& t, int points)
{
    return RenderName("Render", t.name, kMethodSize, points) + "/Curves";
}

void RegisterMethods()
{
    for (const TypeName& t : kTypes)
        for (int points : kMethodPointCounts)
            Register(CurveRenderName(t, points), [type = t.type, points](benchmark::State& s) {
                BM_Render(s, type, kMethodSize, points, GradientRenderer::Quantize::Round, Interpolation::Standard, true);
            });
    for (const TypeName& t : kTypes)
        for (int points : kMethodPointCounts)
            for (const MethodName& m : kMethods)
                Register(MethodRenderName(t, points, m), [type = t.type, points, method = m.method](benchmark::State& s) {
                    BM_Render(s, type, kMethodSize, points, GradientRenderer::Quantize::Round, method);
                });
    for (int points : kPointCounts)
        for (const MethodName& m : kMethods)
            Register("Knots/" + std::to_string(points) + "pt/" + m.name,
                     [points, method = m.method](benchmark::State& s) { BM_Knots(s, points, method); });
}

void RegisterShapes()
{
    for (int size : kShapeSizes)
        for (const ShapeName& shape : kShapes)
            for (int points : kShapePointCounts)
                Register(RenderName("Render", shape.name, size, points), [&shape, size, points](benchmark::State& s) {
                    BM_RenderShape(s, shape, size, points);
                });
}

void RegisterFreeform()
{
    constexpr int size = kFreeformSize;
    for (int points : kFreeformPointCounts) {
        Register(RenderName("Render", "Freeform", size, points), [points](benchmark::State& s) {
            BM_RenderFreeform(s, size, points, Interpolation::Standard);
        });
        Register(RenderName("Render", "Radial", size, points), [points](benchmark::State& s) {
            BM_Render(s, Radial, size, points, GradientRenderer::Quantize::Round);
        });
    }
    Register(RenderName("Render", "Freeform", size, 16) + "/Oklab",
             [](benchmark::State& s) { BM_RenderFreeform(s, size, 16, Interpolation::Oklab); });
}

[[maybe_unused]] const bool kRegistered = [] {
    for (int size : kSizes) {
        for (const TypeName& t : kTypes)
            for (int points : kPointCounts) {
                Register(RenderName("Render", t.name, size, points), [type = t.type, size, points](benchmark::State& s) {
                    BM_Render(s, type, size, points, GradientRenderer::Quantize::Round);
                });
                Register(RenderName("RenderDithered", t.name, size, points),
                         [type = t.type, size, points](benchmark::State& s) {
                             BM_Render(s, type, size, points, GradientRenderer::Quantize::Dither);
                         });
            }
        Register(Name("Memset", size), [size](benchmark::State& s) { BM_Memset(s, size); });
        if (size == kMethodSize)
            RegisterMethods();
        Register(Name("QLinearGradient", size), [size](benchmark::State& s) { BM_QLinearGradient(s, size); });
        Register(Name("QRadialGradient", size), [size](benchmark::State& s) { BM_QRadialGradient(s, size); });
    }
    RegisterShapes();
    RegisterFreeform();
    return true;
}();

}  // namespace

std::vector<RatioPair> RenderRatioPairs()
{
    std::vector<RatioPair> pairs;
    for (int size : kSizes) {
        for (const TypeName& t : kTypes) {
            const char* anchor = t.type == Diagonal ? "QLinearGradient" : t.type == Radial ? "QRadialGradient" : "Memset";
            pairs.push_back({RenderName("Render", t.name, size, 2), Name(anchor, size)});
        }
    }
    // The cost of many points: against the same render with two.
    for (int size : kSizes)
        for (const TypeName& t : kTypes)
            for (int points : kPointCounts)
                if (points != 2)
                    pairs.push_back({RenderName("Render", t.name, size, points), RenderName("Render", t.name, size, 2)});
    // The cost of an interpolation method: against the same render in Standard.
    for (const TypeName& t : kTypes)
        for (int points : kMethodPointCounts)
            for (const MethodName& m : kMethods)
                pairs.push_back({MethodRenderName(t, points, m), RenderName("Render", t.name, kMethodSize, points)});
    // The cost of shaped segments: every segment curved against straight ones.
    for (const TypeName& t : kTypes)
        for (int points : kMethodPointCounts)
            pairs.push_back({CurveRenderName(t, points), RenderName("Render", t.name, kMethodSize, points)});
    // Each shape against the radial of the same size and points.
    for (int size : kShapeSizes)
        for (const ShapeName& shape : kShapes)
            for (int points : kShapePointCounts)
                pairs.push_back({RenderName("Render", shape.name, size, points), RenderName("Render", "Radial", size, points)});
    // The freeform shape against the radial of the same colours.
    for (int points : kFreeformPointCounts)
        pairs.push_back({RenderName("Render", "Freeform", kFreeformSize, points),
                         RenderName("Render", "Radial", kFreeformSize, points)});
    pairs.push_back({RenderName("Render", "Freeform", kFreeformSize, 16) + "/Oklab",
                     RenderName("Render", "Freeform", kFreeformSize, 16)});
    // The cost of dithering: each type and point count against its plain render.
    for (int size : kSizes)
        for (const TypeName& t : kTypes)
            for (int points : kPointCounts)
                pairs.push_back({RenderName("RenderDithered", t.name, size, points),
                                 RenderName("Render", t.name, size, points)});
    return pairs;
}

}  // namespace lumora::bench
