#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "model/Geometry.h"

namespace lumora {

class Bitmap;
class CVantelData;
class TaskProgress;

// Turns one model into pixels. Built once per render from a snapshot; the
// snapshot is not referenced after construction.
class GradientRenderer {
public:
    explicit GradientRenderer(const CVantelData& data);
    ~GradientRenderer();

    // How the exact colours become 8-bit levels: rounded to the nearest, or
    // dithered with OrderedDither (each channel within one level of rounded).
    enum class Quantize { Round, Dither };

    // The full picture, or nullptr when no bitmap of the model's size can be
    // had or progress asked to stop.
    std::shared_ptr<Bitmap> Render(Quantize quantize = Quantize::Round, TaskProgress* progress = nullptr) const;

    // Evaluates the pixels at image columns cols[0..ncols) of image rows
    // rows[0..nrows) into dst (straight ARGB, row v at dst + v * dstStride).
    // Indices may lie outside the image; they are evaluated like pixels
    // inside. Large requests are shared between two threads. Used by the
    // canvas to draw only what is visible.
    void RenderSamples(const int* cols, int ncols, const int* rows, int nrows,
                       uint32_t* dst, ptrdiff_t dstStride) const;

    bool HasAlpha() const;

    // The brush line (start, end) of the linear types in centred coordinates,
    // as drawn: TopToBottom and LeftToRight along the image's edges, Diagonal
    // from GetBrushLine, falling back to LeftToRight when that is not finite.
    static std::pair<PointF, PointF> LinearBrushLine(const CVantelData& data);
    // The centre of the conic and spiral in centred coordinates, as drawn:
    // the effective centre, or where that is not a finite point the middle
    // of the box, or where that is not finite either the image's centre.
    static PointF AngleCenter(const CVantelData& data);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace lumora
