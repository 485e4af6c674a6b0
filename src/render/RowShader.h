#pragma once

#include <cstddef>
#include <cstdint>

#include "ColorRamp.h"
#include "model/Geometry.h"
#include "model/GradientShape.h"

namespace lumora {

class FreeformField;

// Evaluates one gradient shape at pixel centres, a row at a time, with SIMD
// kernels chosen at run time. Every pixel's value depends only on its own
// coordinates, so a pixel comes out the same whichever row slice asks for it.
// The ramp must outlive the shader.
class RowShader {
public:
    // Pixel (i, j) of a w x h image has its centre at (i - ox, j - oy).
    static RowShader Linear(const ColorRamp& ramp, int width, int height, PointF start, PointF end);
    // The shapes of the Radial type. spread: Pad, Repeat or Reflect past the
    // edge (Default is not taken); the conic's is Repeat or Reflect.
    static RowShader Radial(const ColorRamp& ramp, int width, int height, const RectF& ellipse, PointF center,
                            Spread spread = Spread::Pad);
    // shape: Diamond or Square, the box's rhombus or the box itself.
    static RowShader Polygon(const ColorRamp& ramp, int width, int height, GradientShape shape, const RectF& box,
                             PointF center, Spread spread);
    // angle: degrees clockwise from straight up.
    static RowShader Conic(const ColorRamp& ramp, int width, int height, PointF center, float angle, Spread spread);
    // turnLength: pixels per turn, its sign the winding.
    static RowShader Spiral(const ColorRamp& ramp, int width, int height, PointF center, float angle,
                            float turnLength);
    // The freeform shape's points; field must outlive the shader. The ramp
    // is not drawn.
    static RowShader Freeform(const ColorRamp& ramp, int width, int height, const FreeformField& field);

    // Pixel runs with the widest stores the processor has. The rows functions
    // write rows consecutive rows of width pixels from out: FillRows row r
    // with colors[r], CopyRow each with a copy of from.
    static void Fill(uint32_t* out, size_t count, uint32_t value);
    static void FillRows(uint32_t* out, size_t width, const uint32_t* colors, size_t rows);
    static void CopyRow(const uint32_t* from, size_t width, uint32_t* out, size_t rows);

    // x coordinates of some image columns, and their range.
    struct Columns {
        const float* xs = nullptr;
        size_t count = 0;
        float min = 0.0f;
        float max = 0.0f;
    };
    // Writes the x coordinates of count image columns into xs.
    Columns ColumnsToX(const int* cols, size_t count, float* xs) const;
    // Writes the pixels of image row j at the given columns into out. With
    // dither, the channels are dithered to 8 bits (OrderedDither); the columns
    // must then be 0, 1, 2, ... in order.
    void ShadeRow(int j, const Columns& columns, uint32_t* out, bool dither = false) const;

    // For uniform rows: the colour of each of the count rows from row first on,
    // the same value ShadeRow gives every pixel of that row.
    void ShadeRowColors(int first, size_t count, uint32_t* out) const;
    // For uniform rows, dithered (OrderedDither): the first kPeriod pixels of
    // each of the count rows from row first on, kPeriod values a row; the
    // rest of each row repeats them.
    void ShadeDitheredRowPeriods(int first, size_t count, uint32_t* out) const;

    // Length of the stack buffers in which columns or rows are handed over.
    static constexpr size_t kChunk = 1024;

    // Linear shapes whose colour does not change along a row, or down a column.
    bool UniformRows() const { return m_params.kind == kLinear && m_params.ax == 0.0f; }
    bool IdenticalRows() const { return m_params.kind == kLinear && m_ay == 0.0; }

    enum Kind { kLinear, kRadial, kDiamond, kSquare, kConic, kSpiral, kFreeform };

    // What the kernels read. Linear: t = x * ax + rowT, mirrored into 0..1.
    // Radial, diamond and square: the box scaled to -1..1 on both axes; (px,
    // py) the pixel and (ux, uy) the centre in that space. Conic and spiral:
    // (n, e), the pixel's offset from the centre along the directions to the
    // right of and along the angle.
    struct Params {
        Kind kind = kLinear;
        const ColorRamp* ramp = nullptr;
        float ax = 0.0f;
        float rowT = 0.0f;
        float ex = 0.0f, irx = 0.0f;  // px = (x - ex) * irx
        float ux = 0.0f, uy = 0.0f, oneMinusUu = 1.0f;
        // Row constants: py^2, and with vy = py - uy: vy^2, uy * vy, ux * vy.
        float py2 = 0.0f, vy2 = 0.0f, uyvy = 0.0f, uxvy = 0.0f;
        bool empty = false;  // no pixel lies inside the ellipse or polygon
        Spread spread = Spread::Pad;
        // Diamond and square: s is the largest of x * facetX[k] + facetRow[k],
        // over the four sides k, and 0; |py| of the row.
        float facetX[4] = {}, facetRow[4] = {}, apy = 0.0f;
        // Conic and spiral: n = x * cosA + rowN, e = x * sinA + rowE; the
        // spiral adds the distance times turnsPerPixel.
        float cosA = 0.0f, sinA = 0.0f, rowN = 0.0f, rowE = 0.0f, turnsPerPixel = 0.0f;
        // Freeform: the points, and the row's y in centred pixels.
        const FreeformField* field = nullptr;
        float rowY = 0.0f;
        const float* dither = nullptr;  // OrderedDither::Row of the row, or none
    };

private:
    RowShader(const ColorRamp& ramp, int width, int height);
    Params RowParams(int j, bool dither) const;
    float RowT(int j) const;
    // The box scaled to -1..1 and the centre (ux, uy) in that space; false
    // when the box has no inside.
    bool SetBox(const RectF& box, PointF center, double& ux, double& uy);
    void SetAngle(PointF center, float angle);
    // The row constants of the shapes past the radial one.
    void ShapeRowParams(Params& p, double y) const;
    void ShadeShape(const Params& p, const Columns& columns, uint32_t* out) const;
    static void ShadeFreeformRow(const Params& p, const Columns& columns, uint32_t* out);
    // double to float without the undefined conversion of finite values
    // beyond the float range: those become infinities.
    static float Narrow(double v);

    Params m_params;
    float m_ox = 0.0f;
    float m_oy = 0.0f;
    // Linear: rowT = (y - sy) * ay - sx * ax, in double.
    double m_sx = 0.0, m_sy = 0.0, m_ay = 0.0;
    // Radial, diamond and square: py = (y - ey) * iry.
    double m_ey = 0.0, m_iry = 0.0;
    // Diamond and square: facetRow[k] = (py - uy) * m_facetY[k].
    double m_facetY[4] = {};
    // Conic and spiral: the centre, and the angle's sine and cosine.
    double m_cx = 0.0, m_cy = 0.0, m_sinA = 0.0, m_cosA = 0.0;
};

}  // namespace lumora
