/*
 * Composes the canvas picture into one reused RGB32 buffer. Compose grows the buffer if needed and
 * builds two background rows, one for each parity of cell row. It then maps every client column
 * and row to an image index through SampleIndex, storing the visible ones in m_cols and m_rows.
 * Background is filled only outside the image rectangle, and the gradient is drawn inside it in
 * one of three ways: coarse samples when step is above 1, blended over the checkerboard when the
 * renderer has alpha, or written straight into the buffer. The Draw methods read m_cols, m_rows
 * and m_background, so Compose must fill these first.
 */
#include "CCanvasRaster.h"

#include <algorithm>
#include <cstring>

#include "model/CVantelData.h"
#include "render/Bitmap.h"
#include "render/BlendOver.h"
#include "render/GradientRenderer.h"

namespace lumora {

namespace {

// Floor for the buffer size: any frame up to this size fits the first allocation, so no new buffer
// is needed.
constexpr int kInitialWidth = 1920;
constexpr int kInitialHeight = 1200;

}  // namespace

int CCanvasRaster::SampleIndex(int c, int scroll, float origin, float zoom, int size)
{
    // The client pixel plus the scroll gives a scroll-area position. Subtracting the image centre
    // and dividing by the scale (zoom is in percent) gives an offset from the centre, and adding
    // half the size turns it into an index. Example: origin 100, zoom 200, size 40, scroll 0: c
    // 100 gives 20, c 10 gives -25 (so -1), and c 140 gives 40 (so size).
    const double u = (double(c) + double(scroll) - double(origin)) / (double(zoom) / 100.0) + double(size) * 0.5;
    // Written as a negation so that NaN, as from a zero offset divided by a zero zoom, also counts
    // as before the image.
    if (!(u >= 0.0))
        return -1;
    if (u >= double(size))
        return size;
    // u is now in [0, size), so truncation is a floor.
    return int(u);
}

uint32_t CCanvasRaster::CellColor(int x, int y, uint32_t color1, uint32_t color2)
{
    // Cell column parity XOR cell row parity. Example with 16-pixel cells: (20, 5) gives 1 ^ 0, so
    // color2; (0, 0) gives color1.
    return (((x / kCell) ^ (y / kCell)) & 1) ? color2 : color1;
}

int CCanvasRaster::VisibleIndices(int clientSize, int scroll, float origin, float zoom, int size,
                                  std::vector<int>& indices)
{
    indices.clear();
    int first = 0;
    // With a positive zoom the results rise with c: -1s first, then the image indices, then size.
    // The first size therefore ends the scan, and the indices cover consecutive client pixels
    // starting at first.
    for (int c = 0; c < clientSize; ++c) {
        const int i = SampleIndex(c, scroll, origin, zoom, size);
        if (i < 0)
            continue;
        if (i >= size)
            break;
        if (indices.empty())
            first = c;
        indices.push_back(i);
    }
    // 0 when nothing is visible; callers test indices for emptiness, not this value.
    return first;
}

void CCanvasRaster::EnsureBuffer(int width, int height)
{
    // Each axis only grows, so alternating wide and tall frames settle on one buffer.
    if (!m_buffer.isNull() && m_buffer.width() >= width && m_buffer.height() >= height)
        return;
    // Example: a 1920 x 1200 buffer asked for 2500 x 800 becomes 2500 x 1200.
    const int w = std::max({width, m_buffer.width(), kInitialWidth});
    const int h = std::max({height, m_buffer.height(), kInitialHeight});
    // Old contents are dropped; this is harmless because Compose rewrites every pixel of the frame
    // area.
    m_buffer = QImage(w, h, QImage::Format_RGB32);
}

void CCanvasRaster::PrepareBackgroundRows(const CanvasFrame& frame)
{
    // Row 1 is built from y = kCell, so its cells are swapped against row 0. Client row y uses row
    // (y / kCell) & 1. The rows are rebuilt each call because the width and colours can change.
    for (int parity = 0; parity < 2; ++parity) {
        std::vector<uint32_t>& row = m_background[parity];
        row.resize(size_t(frame.width));
        for (int x = 0; x < frame.width; ++x)
            row[size_t(x)] = CellColor(x, parity * kCell, frame.color1, frame.color2);
    }
}

void CCanvasRaster::FillBackground(const CanvasFrame& frame, int x0, int y0, int x1, int y1)
{
    for (int y = 0; y < frame.height; ++y) {
        const uint32_t* bg = m_background[(y / kCell) & 1].data();
        auto* dst = reinterpret_cast<uint32_t*>(m_buffer.scanLine(y));
        // Rows outside [y0, y1) take the whole background row. With the empty rectangle (0, 0, 0,
        // 0) every row does.
        if (y < y0 || y >= y1) {
            std::memcpy(dst, bg, size_t(frame.width) * sizeof(uint32_t));
            continue;
        }
        // Only [0, x0) and [x1, width) are written; the image columns between them are left for a
        // Draw method.
        std::memcpy(dst, bg, size_t(x0) * sizeof(uint32_t));
        std::memcpy(dst + x1, bg + x1, size_t(frame.width - x1) * sizeof(uint32_t));
    }
}

void CCanvasRaster::DrawOpaque(const GradientRenderer& renderer, int x0, int y0)
{
    // The buffer row stride in pixels. The opaque gradient is rendered in place at (x0, y0), one
    // sample per listed column and row, with no background under it.
    const ptrdiff_t stride = m_buffer.bytesPerLine() / ptrdiff_t(sizeof(uint32_t));
    auto* dst = reinterpret_cast<uint32_t*>(m_buffer.scanLine(y0)) + x0;
    renderer.RenderSamples(m_cols.data(), int(m_cols.size()), m_rows.data(), int(m_rows.size()), dst, stride);
}

void CCanvasRaster::DrawBlended(const GradientRenderer& renderer, int x0, int y0)
{
    const size_t ncols = m_cols.size();
    const size_t nrows = m_rows.size();
    // Samples are packed ncols per row into m_samples, then blended over the background row whose
    // parity matches each client row.
    m_samples.resize(ncols * nrows);
    renderer.RenderSamples(m_cols.data(), int(ncols), m_rows.data(), int(nrows), m_samples.data(),
                           ptrdiff_t(ncols));
    for (size_t v = 0; v < nrows; ++v) {
        const int y = y0 + int(v);
        const uint32_t* src = m_samples.data() + v * ncols;
        const uint32_t* bg = m_background[(y / kCell) & 1].data() + x0;
        auto* dst = reinterpret_cast<uint32_t*>(m_buffer.scanLine(y)) + x0;
        for (size_t u = 0; u < ncols; ++u)
            dst[u] = BlendOver(src[u], bg[u]);
    }
}

void CCanvasRaster::DrawCoarse(const GradientRenderer& renderer, int x0, int y0, int step)
{
    // Keeps every step-th index starting from the first. Example: 10 columns with step 4 keep
    // indices 0, 4 and 8, giving 3 samples.
    const auto every = [step](const std::vector<int>& all, std::vector<int>& some) {
        some.clear();
        for (size_t i = 0; i < all.size(); i += size_t(step))
            some.push_back(all[i]);
    };
    every(m_cols, m_coarseCols);
    every(m_rows, m_coarseRows);
    const size_t ncols = m_coarseCols.size();
    m_samples.resize(ncols * m_coarseRows.size());
    renderer.RenderSamples(m_coarseCols.data(), int(ncols), m_coarseRows.data(), int(m_coarseRows.size()),
                           m_samples.data(), ptrdiff_t(ncols));
    const bool blend = renderer.HasAlpha();
    const size_t width = m_cols.size();
    for (size_t v = 0; v < m_rows.size(); ++v) {
        const int y = y0 + int(v);
        auto* dst = reinterpret_cast<uint32_t*>(m_buffer.scanLine(y)) + x0;
        // An opaque row within a sample's rows repeats the one above.
        if (!blend && v % size_t(step) != 0) {
            // v % step != 0 means v >= 1, so row y - 1 was already written in this loop.
            // Translucent rows cannot be copied this way because the background under them can
            // change parity between rows.
            std::memcpy(dst, reinterpret_cast<const uint32_t*>(m_buffer.scanLine(y - 1)) + x0, width * sizeof(uint32_t));
            continue;
        }
        // Each sample row covers client rows v in [k * step, (k + 1) * step).
        const uint32_t* src = m_samples.data() + (v / size_t(step)) * ncols;
        const uint32_t* bg = m_background[(y / kCell) & 1].data() + x0;
        // Sample s spans step columns and the last span may be shorter. Example: width 10, step 4:
        // s 0 covers u 0–3, s 1 covers 4–7, s 2 covers 8–9.
        for (size_t u = 0, s = 0; u < width; ++s) {
            const size_t end = std::min(width, u + size_t(step));
            for (; u < end; ++u)
                dst[u] = blend ? BlendOver(src[s], bg[u]) : src[s];
        }
    }
}

const QImage& CCanvasRaster::Compose(const CanvasFrame& frame, const CVantelData* data, int step)
{
    // The buffer and the background rows must be ready before any fill or draw, and the index
    // lists are cleared so that a frame without an image leaves them empty.
    EnsureBuffer(frame.width, frame.height);
    PrepareBackgroundRows(frame);
    m_cols.clear();
    m_rows.clear();
    int x0 = 0;
    int y0 = 0;
    // A size that the renderer makes no bitmap of shows no image either.
    if (data && Bitmap::FitsLimits(data->m_width, data->m_height)) {
        x0 = VisibleIndices(frame.width, frame.scrollX, frame.originX, frame.zoom, data->m_width, m_cols);
        y0 = VisibleIndices(frame.height, frame.scrollY, frame.originY, frame.zoom, data->m_height, m_rows);
    }
    // Empty when data is null, the size is beyond the limits, or the image lies entirely outside
    // the client area.
    if (m_cols.empty() || m_rows.empty()) {
        FillBackground(frame, 0, 0, 0, 0);
        return m_buffer;
    }
    // The renderer is built only once there is something to draw.
    const GradientRenderer renderer(*data);
    FillBackground(frame, x0, y0, x0 + int(m_cols.size()), y0 + int(m_rows.size()));
    // Coarse drawing handles both the opaque and the translucent case itself, so it is chosen
    // before the alpha test.
    if (step > 1)
        DrawCoarse(renderer, x0, y0, step);
    else if (renderer.HasAlpha())
        DrawBlended(renderer, x0, y0);
    else
        DrawOpaque(renderer, x0, y0);
    return m_buffer;
}

}  // namespace lumora
