#include "GradientRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "Bitmap.h"
#include "ColorRamp.h"
#include "FreeformField.h"
#include "OrderedDither.h"
#include "RowShader.h"
#include "model/CVantelData.h"
#include "platform/TaskProgress.h"

// Decisions for inputs the pictures do not cover:
// - Stops whose positions are out of order (a project file may hold them) are
//   drawn in ascending order of position; equal positions keep list order.
// - A Diagonal brush line that is not finite (a NaN or infinite user line)
//   falls back to the left-to-right line, as a zero-length line does.
// - Radial: the ellipse is the one inscribed in the rectangle, also when a
//   side is negative. A zero, NaN or infinite size or corner gives an ellipse
//   with no inside: every pixel takes the last colour. A centre that is not a
//   finite point sits in the middle of the ellipse. A centre outside the
//   ellipse still measures each inside pixel along the ray from the centre, up
//   to where the ray leaves the ellipse. A pixel is inside when its centre lies
//   strictly within the ellipse.
// - The shapes of the Radial type (CVantelData::DrawnShape), in centred
//   pixel coordinates P, with C the radial type's centre and A the angle in
//   degrees clockwise on screen from straight up:
//   conic: t = (angle of P - C clockwise from up - A) / 360, modulo 1;
//   diamond: the radial rule with the ellipse replaced by the rhombus whose
//   corners are the midpoints of the ellipse box's sides, s = |CP| / |CB|,
//   B where the ray from C through P leaves the rhombus; square: the same
//   with the box itself; spiral: t = (conic t) + |P - C| / L, modulo 1, L
//   the signed turn length (pixels per turn).
// - Spread past the edge (s above 1): Pad takes the last colour, Repeat the
//   fraction of s, Reflect s mirrored (0 to 1 and back, and so on). The conic
//   repeats, or with Reflect goes 0 to 1 over half a turn and back; the spiral
//   always repeats. A repeat falls on its first colour at each whole s.
// - A centre outside the ellipse, rhombus or square has no continuation past
//   the edge: every spread draws the outside as Pad does.
// - Conic and spiral: a centre that is not a finite point sits in the middle
//   of the box, or of the image when that is not finite either; an angle that
//   is not finite counts as 0; a turn length of 0 or not finite winds nothing
//   (the conic). The pixel at the centre itself takes t = 0 (the conic) or
//   its spiral value.
// - Freeform: the colour at P is sum w_k c_k / sum w_k over the points, with
//   w_k = 1 / |P - X_k|^p, X_k the point's place and p the falloff, mixed in
//   the project's method (FreeformField; no ramp). At a point's own place,
//   its colour.
// - A type outside 0..3 draws nothing: every pixel is 0, with alpha 0xFF when
//   the image has no alpha channel.
// - An interpolation method other than Standard is drawn by the Standard
//   ramp through the knots of RampKnots, which keep every pixel within one
//   level of the method's exact colour: the kernels, their speed and the
//   dithering stay those of Standard.
// - Dithering keeps the shortcuts of the plain render where the pattern
//   allows: a row of uniform colour repeats its first pattern period along the
//   row, and identical rows repeat the first pattern period of rows.

namespace lumora {

namespace {

// Below this many pixels a second thread costs more than it saves.
constexpr int64_t kParallelPixels = 1 << 18;
// Images from this many pixels on (32 MiB) are written on two threads whatever
// their shape: allocations that large come as fresh memory.
constexpr size_t kFreshMemoryPixels = size_t{1} << 23;
// Rows are handed out in chunks of about this many pixels, so that a thread
// that starts late or is slowed by other work leaves the rest to the other.
constexpr int64_t kChunkPixels = 1 << 15;
// Slices of a render that tells its progress.
constexpr int kProgressSlices = 64;

// Rows handed out to the two threads of ForRowRanges. The helper thread owns a
// share of it, so that it may still look for work after the caller is done.
struct RowQueue {
    std::atomic<int> next{0};  // first row not yet taken
    std::atomic<int> done{0};  // rows finished
};

// Takes chunks of rows from the queue and runs rowsFn on them until none is left.
template <class Fn>
void WorkOnRows(RowQueue& queue, int rows, int chunk, const Fn& rowsFn)
{
    for (int first = queue.next.fetch_add(chunk); first < rows; first = queue.next.fetch_add(chunk)) {
        const int last = std::min(rows, first + chunk);
        rowsFn(first, last);
        queue.done.fetch_add(last - first);
        queue.done.notify_one();
    }
}

// Runs rowsFn(first, last) over consecutive ranges covering [0, rows), on two
// threads for large images. The calling thread works too and returns as soon
// as every row is finished: a helper that starts late, when other programs
// keep the second core busy, finds nothing left and ends on its own; rowsFn
// is only called for rows taken before that.
template <class Fn>
void ForRowRanges(int rows, int width, const Fn& rowsFn)
{
    const int64_t pixels = int64_t{rows} * width;
    if (pixels < kParallelPixels || rows < 2 || std::thread::hardware_concurrency() < 2) {
        rowsFn(0, rows);
        return;
    }
    const int chunk = int(std::max<int64_t>(1, kChunkPixels / width));
    std::shared_ptr<RowQueue> queue;
    try {
        queue = std::make_shared<RowQueue>();
        std::thread([queue, rows, chunk, &rowsFn] { WorkOnRows(*queue, rows, chunk, rowsFn); }).detach();
    } catch (const std::exception&) {
        // No second thread: this one takes every row.
        rowsFn(0, rows);
        return;
    }
    WorkOnRows(*queue, rows, chunk, rowsFn);
    for (int done = queue->done.load(); done < rows; done = queue->done.load())
        queue->done.wait(done);
}

}  // namespace

struct GradientRenderer::Impl {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::optional<ColorRamp> ramp;
    std::optional<FreeformField> field;  // the freeform shape's points
    std::optional<RowShader> shader;  // none for a type that draws nothing

    uint32_t Blank() const { return hasAlpha ? 0u : 0xFF000000u; }
    void RenderRows(Bitmap& bitmap, const RowShader::Columns& columns, int first, int last) const;
    void RenderDitheredRows(Bitmap& bitmap, const RowShader::Columns& columns, int first, int last) const;
};

namespace {

// Fills a row of width pixels with copies of the OrderedDither::kPeriod
// pixels of period, in copies of fixed size that the compiler makes a few
// vector moves.
void RepeatAlongRow(const uint32_t* period, uint32_t* row, size_t width)
{
    constexpr size_t n = OrderedDither::kPeriod;
    size_t i = 0;
    for (; i + n <= width; i += n)
        std::memcpy(row + i, period, n * sizeof(uint32_t));
    std::memcpy(row + i, period, (width - i) * sizeof(uint32_t));
}

}  // namespace

void GradientRenderer::Impl::RenderRows(Bitmap& bitmap, const RowShader::Columns& columns, int first, int last) const
{
    const size_t w = size_t(width);
    if (!shader) {
        RowShader::Fill(bitmap.Row(first), w * size_t(last - first), Blank());
    } else if (shader->UniformRows()) {
        uint32_t colors[RowShader::kChunk];
        for (int j = first; j < last; j += int(RowShader::kChunk)) {
            const size_t n = size_t(std::min(last - j, int(RowShader::kChunk)));
            shader->ShadeRowColors(j, n, colors);
            RowShader::FillRows(bitmap.Row(j), w, colors, n);
        }
    } else if (shader->IdenticalRows()) {
        shader->ShadeRow(first, columns, bitmap.Row(first));
        RowShader::CopyRow(bitmap.Row(first), w, bitmap.Row(first + 1), size_t(last - first - 1));
    } else {
        for (int j = first; j < last; ++j)
            shader->ShadeRow(j, columns, bitmap.Row(j));
    }
}

void GradientRenderer::Impl::RenderDitheredRows(Bitmap& bitmap, const RowShader::Columns& columns, int first,
                                                int last) const
{
    const size_t w = size_t(width);
    const size_t period = size_t(OrderedDither::kPeriod);
    if (shader->UniformRows()) {
        constexpr int kRows = 256;
        uint32_t periods[kRows * OrderedDither::kPeriod];
        for (int j = first; j < last; j += kRows) {
            const int n = std::min(last - j, kRows);
            shader->ShadeDitheredRowPeriods(j, size_t(n), periods);
            for (int r = 0; r < n; ++r)
                RepeatAlongRow(periods + size_t(r) * period, bitmap.Row(j + r), w);
        }
    } else if (shader->IdenticalRows()) {
        // Rows from kPeriod on copy those above, made first (Render).
        for (int j = first; j < last; ++j) {
            if (j < OrderedDither::kPeriod)
                shader->ShadeRow(j, columns, bitmap.Row(j), true);
            else
                std::copy_n(bitmap.Row(j % OrderedDither::kPeriod), w, bitmap.Row(j));
        }
    } else {
        for (int j = first; j < last; ++j)
            shader->ShadeRow(j, columns, bitmap.Row(j), true);
    }
}

namespace {

RowShader ShapeShader(const CVantelData& data, const ColorRamp& ramp, std::optional<FreeformField>& field)
{
    RectF box;
    PointF center;
    data.GetEllipse(box, center);
    const int w = data.m_width, h = data.m_height;
    const Spread spread = data.DrawnSpread();
    switch (data.DrawnShape()) {
    case GradientShape::Diamond:
    case GradientShape::Square:
        return RowShader::Polygon(ramp, w, h, data.DrawnShape(), box, center, spread);
    case GradientShape::Conic:
        return RowShader::Conic(ramp, w, h, GradientRenderer::AngleCenter(data), data.m_angle, spread);
    case GradientShape::Spiral:
        return RowShader::Spiral(ramp, w, h, GradientRenderer::AngleCenter(data), data.m_angle,
                                 data.GetTurnLength());
    case GradientShape::Freeform:
        return RowShader::Freeform(ramp, w, h, field.emplace(data));
    default:
        return RowShader::Radial(ramp, w, h, box, center, spread);
    }
}

}  // namespace

GradientRenderer::GradientRenderer(const CVantelData& data) : m_impl(std::make_unique<Impl>())
{
    Impl& m = *m_impl;
    m.width = data.m_width;
    m.height = data.m_height;
    m.hasAlpha = data.HasTransparency();
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    data.BuildDrawnStops(positions, colors);
    m.ramp.emplace(positions, colors);

    switch (data.m_type) {
    case TopToBottom:
    case LeftToRight:
    case Diagonal: {
        const auto [start, end] = LinearBrushLine(data);
        m.shader = RowShader::Linear(*m.ramp, m.width, m.height, start, end);
        break;
    }
    case Radial:
        m.shader = ShapeShader(data, *m.ramp, m.field);
        break;
    default:
        break;
    }
}

GradientRenderer::~GradientRenderer() = default;

std::pair<PointF, PointF> GradientRenderer::LinearBrushLine(const CVantelData& data)
{
    const float w = float(data.m_width);
    const float h = float(data.m_height);
    const PointF topLeft{-w * 0.5f, -h * 0.5f};
    const PointF leftToRightEnd{w * 0.5f, -h * 0.5f};
    if (data.m_type == TopToBottom)
        return {topLeft, PointF{-w * 0.5f, h * 0.5f}};
    if (data.m_type == Diagonal) {
        const auto [start, end] = data.GetBrushLine();
        if (std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(end.x) && std::isfinite(end.y))
            return {start, end};
    }
    return {topLeft, leftToRightEnd};
}

PointF GradientRenderer::AngleCenter(const CVantelData& data)
{
    RectF box;
    PointF center;
    data.GetEllipse(box, center);
    if (std::isfinite(center.x) && std::isfinite(center.y))
        return center;
    const PointF middle{box.x + box.width * 0.5f, box.y + box.height * 0.5f};
    if (std::isfinite(middle.x) && std::isfinite(middle.y))
        return middle;
    return PointF{0.0f, 0.0f};
}

bool GradientRenderer::HasAlpha() const { return m_impl->hasAlpha; }

std::shared_ptr<Bitmap> GradientRenderer::Render(Quantize quantize, TaskProgress* progress) const
{
    const Impl& m = *m_impl;
    std::shared_ptr<Bitmap> bitmap = Bitmap::Create(m.width, m.height, m.hasAlpha);
    if (!bitmap)
        return nullptr;
    std::vector<float> xs;
    std::vector<int> cols;
    try {
        xs.resize(size_t(m.width));
        cols.resize(size_t(m.width));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    RowShader::Columns columns;
    if (m.shader) {
        std::iota(cols.begin(), cols.end(), 0);
        columns = m.shader->ColumnsToX(cols.data(), cols.size(), xs.data());
    }
    // Rows that are filled or copied are limited by memory bandwidth, which a
    // second thread does not add to, except on very large images: their fresh
    // memory is mapped page by page as it is first written, and two threads
    // take those faults faster. Shaded rows are split between two.
    const bool dither = m.shader && quantize == Quantize::Dither;
    const auto renderRows = [&](int first, int last) {
        if (dither)
            m.RenderDitheredRows(*bitmap, columns, first, last);
        else
            m.RenderRows(*bitmap, columns, first, last);
    };
    // Dithered identical rows repeat the first pattern period of rows, which
    // are made before the others.
    const int made = dither && m.shader->IdenticalRows() ? std::min(m.height, OrderedDither::kPeriod) : 0;
    if (made > 0)
        renderRows(0, made);
    const bool shaded = m.shader && !m.shader->UniformRows() && !m.shader->IdenticalRows();
    const bool parallel = shaded || bitmap->PixelCount() >= kFreshMemoryPixels;
    // With progress to tell, the rows go in slices, and a stop is seen
    // between them.
    const int slice = progress ? std::max(1, m.height / kProgressSlices) : m.height;
    for (int first = made; first < m.height; first += slice) {
        const int last = std::min(m.height, first + slice);
        if (parallel)
            ForRowRanges(last - first, m.width, [&](int a, int b) { renderRows(first + a, first + b); });
        else
            renderRows(first, last);
        if (progress && !progress->Report(double(last) / double(m.height)))
            return nullptr;
    }
    return bitmap;
}

void GradientRenderer::RenderSamples(const int* cols, int ncols, const int* rows, int nrows, uint32_t* dst,
                                     ptrdiff_t dstStride) const
{
    const Impl& m = *m_impl;
    if (ncols <= 0 || nrows <= 0)
        return;
    if (!m.shader) {
        for (int v = 0; v < nrows; ++v)
            std::fill_n(dst + v * dstStride, ncols, m.Blank());
        return;
    }
    // The canvas asks for a screenful at a time: both cores share the rows.
    // A row repeated (a zoom above 100 %) is copied from the one before.
    ForRowRanges(nrows, ncols, [&](int first, int last) {
        float xs[RowShader::kChunk];
        for (int from = 0; from < ncols; from += int(RowShader::kChunk)) {
            const size_t n = size_t(std::min(ncols - from, int(RowShader::kChunk)));
            const RowShader::Columns columns = m.shader->ColumnsToX(cols + from, n, xs);
            for (int v = first; v < last; ++v) {
                uint32_t* out = dst + v * dstStride + from;
                if (v > first && rows[v] == rows[v - 1])
                    std::copy_n(out - dstStride, n, out);
                else
                    m.shader->ShadeRow(rows[v], columns, out);
            }
        }
    });
}

}  // namespace lumora
