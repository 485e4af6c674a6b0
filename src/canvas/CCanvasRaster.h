#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

namespace lumora {

class CVantelData;
class GradientRenderer;

// What the canvas shows: its client size, the scroll position, the scroll-area
// position of the image centre, the zoom and the two background colours.
struct CanvasFrame {
    int width = 0;
    int height = 0;
    int scrollX = 0;
    int scrollY = 0;
    float originX = 0.0f;
    float originY = 0.0f;
    float zoom = 100.0f;
    uint32_t color1 = 0xFF000000u;  // opaque ARGB of the top-left cell
    uint32_t color2 = 0xFF000000u;
};

// Composes the canvas picture: a checkerboard of 16-pixel cells fixed to the
// client area, and over it the gradient, each client pixel showing the image
// pixel whose square covers its centre. Only the visible pixels are
// evaluated, at screen resolution. The buffer is reused and only grows.
class CCanvasRaster {
public:
    static constexpr int kCell = 16;

    // The picture in the top-left frame.width x frame.height pixels of the
    // returned image (Format_RGB32). data may be null: background only, as
    // for a size that the renderer makes no bitmap of. With a step above 1
    // the gradient is sampled at every step-th client column and row only,
    // each sample covering step x step client pixels: a quick, coarser
    // picture.
    const QImage& Compose(const CanvasFrame& frame, const CVantelData* data, int step = 1);

    // Index of the image pixel (0 .. size - 1) whose square covers the client
    // pixel c; -1 before the image, size after it.
    static int SampleIndex(int c, int scroll, float origin, float zoom, int size);
    // The background colour of client pixel (x, y).
    static uint32_t CellColor(int x, int y, uint32_t color1, uint32_t color2);

private:
    void EnsureBuffer(int width, int height);
    void PrepareBackgroundRows(const CanvasFrame& frame);
    // The background outside the image rectangle [x0, x1) x [y0, y1).
    void FillBackground(const CanvasFrame& frame, int x0, int y0, int x1, int y1);
    void DrawOpaque(const GradientRenderer& renderer, int x0, int y0);
    void DrawBlended(const GradientRenderer& renderer, int x0, int y0);
    void DrawCoarse(const GradientRenderer& renderer, int x0, int y0, int step);
    // Fills indices with the visible image indices; returns the first client
    // coordinate that shows one (indices empty when none does).
    static int VisibleIndices(int clientSize, int scroll, float origin, float zoom, int size,
                              std::vector<int>& indices);

    QImage m_buffer;
    std::vector<int> m_cols;
    std::vector<int> m_rows;
    std::vector<uint32_t> m_samples;
    std::vector<int> m_coarseCols;
    std::vector<int> m_coarseRows;
    std::vector<uint32_t> m_background[2];  // client rows with even and odd cell row
};

}  // namespace lumora
