#include "RowShader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "OrderedDither.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "render/RowShader.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "RowKernels-inl.h"

HWY_BEFORE_NAMESPACE();
namespace lumora {
namespace HWY_NAMESPACE {

void FillPixels(uint32_t* out, size_t count, uint32_t value)
{
    const DU du;
    const size_t lanes = hn::Lanes(du);
    const VU v = hn::Set(du, value);
    size_t i = LanesToAlignment(out, count, lanes);
    std::fill_n(out, i, value);
    for (; i + lanes <= count; i += lanes)
        hn::Store(v, du, out + i);
    std::fill_n(out + i, count - i, value);
}

// Row r of the rows consecutive rows of width pixels from out gets colors[r].
void FillRowsWith(uint32_t* out, size_t width, const uint32_t* colors, size_t rows)
{
    for (size_t r = 0; r < rows; ++r)
        FillPixels(out + r * width, width, colors[r]);
}

// Each of the rows consecutive rows of width pixels from out becomes a copy of from.
void CopyRowInto(const uint32_t* from, size_t width, uint32_t* out, size_t rows)
{
    const DU du;
    const size_t lanes = hn::Lanes(du);
    for (size_t r = 0; r < rows; ++r) {
        uint32_t* row = out + r * width;
        size_t i = LanesToAlignment(row, width, lanes);
        std::copy_n(from, i, row);
        for (; i + lanes <= width; i += lanes)
            hn::Store(hn::LoadU(du, from + i), du, row + i);
        std::copy_n(from + i, width - i, row + i);
    }
}

// xmin and xmax bound xs.
void ShadeLinear(const RowShader::Params& p, const float* xs, size_t count, float xmin, float xmax, uint32_t* out)
{
    const DF df;
    const VF ax = hn::Set(df, p.ax);
    const VF rowT = hn::Set(df, p.rowT);
    // t rounds monotonically in x, so the ends bound every lane; within 0..1
    // the mirroring below leaves t unchanged and can be skipped.
    const float tA = hn::GetLane(hn::MulAdd(hn::Set(df, xmin), ax, rowT));
    const float tB = hn::GetLane(hn::MulAdd(hn::Set(df, xmax), ax, rowT));
    Colorizer colorize(*p.ramp, p.dither, count > 1 ? std::fabs(tB - tA) / float(count - 1) : 0.0f);
    if (tA >= 0.0f && tA <= 1.0f && tB >= 0.0f && tB <= 1.0f) {
        ForEachVector(xs, count, out, [&](VF x, size_t i) { return colorize(hn::MulAdd(x, ax, rowT), i); });
        return;
    }
    ForEachVector(xs, count, out, [&](VF x, size_t i) { return colorize(Mirror(hn::MulAdd(x, ax, rowT)), i); });
}

// For rows of uniform colour: row r, with t = ts[r], is image row firstRow + r;
// writes its first OrderedDither::kPeriod pixels, dithered, to out + r * kPeriod.
void ShadeDitheredPeriods(const ColorRamp& ramp, const float* ts, size_t rows, int firstRow, uint32_t* out)
{
    const DF df;
    const DU du;
    const size_t period = size_t(OrderedDither::kPeriod);
    Colorizer colorize(ramp, nullptr, 0.0f);
    for (size_t r = 0; r < rows; ++r) {
        colorize.SetDither(OrderedDither::Row(firstRow + int(r)));
        const VF t = Mirror(hn::Set(df, ts[r]));
        for (size_t i = 0; i < period; i += hn::Lanes(df))
            hn::StoreU(colorize(t, i), du, out + r * period + i);
    }
}

// The ray from the centre u through a pixel, both in the ellipse's unit
// circle and v = pixel - u, leaves the circle at u + v / s, s = num / den
// (den is not positive at the centre only). The row's constants, broadcast
// once.
class RadialRay {
public:
    struct Ratio {
        VF vv, num, den;
    };

    explicit RadialRay(const RowShader::Params& p)
        : m_ux(hn::Set(DF(), p.ux)), m_uy(hn::Set(DF(), p.uy)), m_oneMinusUu(hn::Set(DF(), p.oneMinusUu)),
          m_vy2(hn::Set(DF(), p.vy2)), m_uyvy(hn::Set(DF(), p.uyvy)), m_uxvy(hn::Set(DF(), p.uxvy))
    {
    }

    // px: the pixel's x in the unit circle.
    HWY_INLINE Ratio At(VF px) const
    {
        const VF zero = hn::Zero(DF());
        const VF vx = hn::Sub(px, m_ux);
        const VF vv = hn::MulAdd(vx, vx, m_vy2);
        const VF uv = hn::MulAdd(m_ux, vx, m_uyvy);
        const VF cross = hn::NegMulAdd(m_uy, vx, m_uxvy);
        const VF h = hn::Sqrt(hn::Max(hn::NegMulAdd(cross, cross, vv), zero));
        const auto away = hn::Gt(uv, zero);
        return {vv, hn::IfThenElse(away, hn::Add(h, uv), vv), hn::IfThenElse(away, m_oneMinusUu, hn::Sub(h, uv))};
    }

private:
    const VF m_ux, m_uy, m_oneMinusUu, m_vy2, m_uyvy, m_uxvy;
};

// Radial past the ellipse, Repeat or Reflect: the centre lies inside the
// ellipse, so every ray leaves it once, and s = 1 / lambda there for pixels
// outside too.
HWY_INLINE void ShadeRadialSpread(const RowShader::Params& p, const float* xs, size_t count, Colorizer& colorize,
                                  uint32_t* out)
{
    const DF df;
    const VF zero = hn::Zero(df);
    const VF ex = hn::Set(df, p.ex);
    const VF irx = hn::Set(df, p.irx);
    const VF py2 = hn::Set(df, p.py2);
    const bool reflect = p.spread == Spread::Reflect;
    const auto spread = [reflect](VF s) { return reflect ? Mirror(s) : Fraction(s); };
    if (p.ux == 0.0f && p.uy == 0.0f) {
        ForEachVector(xs, count, out, [&](VF x, size_t i) {
            const VF px = hn::Mul(hn::Sub(x, ex), irx);
            return colorize(spread(hn::Sqrt(hn::MulAdd(px, px, py2))), i);
        });
        return;
    }
    const RadialRay ray(p);
    ForEachVector(xs, count, out, [&](VF x, size_t i) {
        const RadialRay::Ratio r = ray.At(hn::Mul(hn::Sub(x, ex), irx));
        // den is positive but at the centre, where s is 0.
        const VF s =
            hn::IfThenElseZero(hn::Gt(r.den, zero), hn::Div(r.num, hn::Max(r.den, hn::Set(df, FLT_MIN))));
        return colorize(spread(s), i);
    });
}

void ShadeRadial(const RowShader::Params& p, const float* xs, size_t count, uint32_t* out)
{
    const DF df;
    const VF zero = hn::Zero(df);
    const VF one = hn::Set(df, 1.0f);
    Colorizer colorize(*p.ramp, p.dither, p.irx);
    if (p.empty) {
        ForEachVector(xs, count, out, [&](VF, size_t i) { return colorize(one, i); });
        return;
    }
    if (p.spread != Spread::Pad) {
        ShadeRadialSpread(p, xs, count, colorize, out);
        return;
    }
    const VF ex = hn::Set(df, p.ex);
    const VF irx = hn::Set(df, p.irx);
    const VF py2 = hn::Set(df, p.py2);
    if (p.ux == 0.0f && p.uy == 0.0f) {
        // Centre in the middle of the ellipse: s is the pixel's distance from it.
        ForEachVector(xs, count, out, [&](VF x, size_t i) {
            const VF px = hn::Mul(hn::Sub(x, ex), irx);
            const VF ss = hn::MulAdd(px, px, py2);
            return colorize(hn::IfThenElse(hn::Lt(ss, one), hn::Sqrt(ss), one), i);
        });
        return;
    }
    const RadialRay ray(p);
    ForEachVector(xs, count, out, [&](VF x, size_t i) {
        const VF px = hn::Mul(hn::Sub(x, ex), irx);
        const auto inside = hn::Lt(hn::MulAdd(px, px, py2), one);
        const RadialRay::Ratio r = ray.At(px);
        const auto atCenter = hn::Eq(r.vv, zero);
        const auto usable = hn::And(inside, hn::Or(hn::Gt(r.den, zero), atCenter));
        VF s = hn::Div(r.num, hn::IfThenElse(hn::Gt(r.den, zero), r.den, one));
        s = hn::IfThenElseZero(hn::Not(atCenter), s);
        const VF t = hn::IfThenElse(hn::And(usable, hn::Lt(s, one)), s, one);
        return colorize(t, i);
    });
}

}  // namespace HWY_NAMESPACE
}  // namespace lumora
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace lumora {

HWY_EXPORT(ShadeLinear);
HWY_EXPORT(ShadeDitheredPeriods);
HWY_EXPORT(ShadeRadial);
HWY_EXPORT(FillPixels);
HWY_EXPORT(FillRowsWith);
HWY_EXPORT(CopyRowInto);

float RowShader::Narrow(double v)
{
    if (v > double(FLT_MAX))
        return INFINITY;
    if (v < -double(FLT_MAX))
        return -INFINITY;
    return float(v);
}

RowShader::RowShader(const ColorRamp& ramp, int width, int height)
{
    m_params.ramp = &ramp;
    m_ox = (float(width) - 1.0f) * 0.5f;
    m_oy = (float(height) - 1.0f) * 0.5f;
}

RowShader RowShader::Linear(const ColorRamp& ramp, int width, int height, PointF start, PointF end)
{
    RowShader shader(ramp, width, height);
    const double dx = double(end.x) - start.x;
    const double dy = double(end.y) - start.y;
    const double len2 = dx * dx + dy * dy;
    // A line without a usable length keeps t at 0: the first colour everywhere.
    if (len2 > 0.0 && std::isfinite(len2) && std::isfinite(start.x) && std::isfinite(start.y)) {
        shader.m_sx = start.x;
        shader.m_sy = start.y;
        shader.m_params.ax = Narrow(dx / len2);
        shader.m_ay = dy / len2;
    }
    shader.m_params.kind = kLinear;
    return shader;
}

bool RowShader::SetBox(const RectF& box, PointF center, double& ux, double& uy)
{
    Params& p = m_params;
    // The shape inscribed in the rectangle, whichever way its sides point.
    const double rx = std::fabs(double(box.width)) * 0.5;
    const double ry = std::fabs(double(box.height)) * 0.5;
    const double ex = double(box.x) + double(box.width) * 0.5;
    const double ey = double(box.y) + double(box.height) * 0.5;
    p.empty = !(rx > 0.0 && ry > 0.0 && std::isfinite(ex) && std::isfinite(ey));
    if (p.empty)
        return false;
    const double irx = 1.0 / rx;
    const double iry = 1.0 / ry;
    // A centre that is not a finite point sits in the middle of the box.
    const bool centerUsable = std::isfinite(center.x) && std::isfinite(center.y);
    ux = centerUsable ? (double(center.x) - ex) * irx : 0.0;
    uy = centerUsable ? (double(center.y) - ey) * iry : 0.0;
    p.ex = Narrow(ex);
    p.irx = Narrow(irx);
    p.ux = Narrow(ux);
    p.uy = Narrow(uy);
    m_ey = ey;
    m_iry = iry;
    return true;
}

RowShader RowShader::Radial(const ColorRamp& ramp, int width, int height, const RectF& ellipse, PointF center,
                            Spread spread)
{
    RowShader shader(ramp, width, height);
    Params& p = shader.m_params;
    p.kind = kRadial;
    double ux, uy;
    if (!shader.SetBox(ellipse, center, ux, uy))
        return shader;
    p.oneMinusUu = Narrow(1.0 - (ux * ux + uy * uy));
    // Only a centre inside the ellipse has a continuation past it.
    p.spread = p.oneMinusUu > 0.0f ? spread : Spread::Pad;
    return shader;
}

void RowShader::Fill(uint32_t* out, size_t count, uint32_t value)
{
    HWY_DYNAMIC_DISPATCH(FillPixels)(out, count, value);
}

void RowShader::FillRows(uint32_t* out, size_t width, const uint32_t* colors, size_t rows)
{
    HWY_DYNAMIC_DISPATCH(FillRowsWith)(out, width, colors, rows);
}

void RowShader::CopyRow(const uint32_t* from, size_t width, uint32_t* out, size_t rows)
{
    HWY_DYNAMIC_DISPATCH(CopyRowInto)(from, width, out, rows);
}

RowShader::Columns RowShader::ColumnsToX(const int* cols, size_t count, float* xs) const
{
    Columns columns{xs, count, 0.0f, 0.0f};
    for (size_t i = 0; i < count; ++i) {
        xs[i] = float(double(cols[i]) - m_ox);
        columns.min = i == 0 ? xs[i] : std::min(columns.min, xs[i]);
        columns.max = i == 0 ? xs[i] : std::max(columns.max, xs[i]);
    }
    return columns;
}

float RowShader::RowT(int j) const
{
    const double y = double(j) - m_oy;
    return Narrow((y - m_sy) * m_ay - m_sx * double(m_params.ax));
}

void RowShader::ShadeRowColors(int first, size_t count, uint32_t* out) const
{
    // With ax = 0 a pixel's t is exactly its row's rowT; shading the rowT
    // values as x with ax = 1 and rowT = 0 gives those same t.
    Params p = m_params;
    p.ax = 1.0f;
    p.rowT = 0.0f;
    float ts[kChunk];
    for (size_t done = 0; done < count; done += kChunk) {
        const size_t n = std::min(kChunk, count - done);
        float tmin = 0.0f, tmax = 0.0f;
        for (size_t k = 0; k < n; ++k) {
            ts[k] = RowT(first + int(done + k));
            tmin = k == 0 ? ts[k] : std::min(tmin, ts[k]);
            tmax = k == 0 ? ts[k] : std::max(tmax, ts[k]);
        }
        HWY_DYNAMIC_DISPATCH(ShadeLinear)(p, ts, n, tmin, tmax, out + done);
    }
}

void RowShader::ShadeDitheredRowPeriods(int first, size_t count, uint32_t* out) const
{
    float ts[kChunk];
    for (size_t done = 0; done < count; done += kChunk) {
        const size_t n = std::min(kChunk, count - done);
        for (size_t k = 0; k < n; ++k)
            ts[k] = RowT(first + int(done + k));
        HWY_DYNAMIC_DISPATCH(ShadeDitheredPeriods)
        (*m_params.ramp, ts, n, first + int(done), out + done * OrderedDither::kPeriod);
    }
}

RowShader::Params RowShader::RowParams(int j, bool dither) const
{
    Params p = m_params;
    p.dither = dither ? OrderedDither::Row(j) : nullptr;
    const double y = double(j) - m_oy;
    if (p.kind == kLinear) {
        p.rowT = RowT(j);
    } else if (p.kind != kRadial) {
        ShapeRowParams(p, y);
    } else if (!p.empty) {
        const double py = (y - m_ey) * m_iry;
        const double vy = py - double(p.uy);
        p.py2 = Narrow(py * py);
        p.vy2 = Narrow(vy * vy);
        p.uyvy = Narrow(double(p.uy) * vy);
        p.uxvy = Narrow(double(p.ux) * vy);
    }
    return p;
}

void RowShader::ShadeRow(int j, const Columns& columns, uint32_t* out, bool dither) const
{
    const Params p = RowParams(j, dither);
    if (p.kind == kLinear)
        HWY_DYNAMIC_DISPATCH(ShadeLinear)(p, columns.xs, columns.count, columns.min, columns.max, out);
    else if (p.kind == kRadial)
        HWY_DYNAMIC_DISPATCH(ShadeRadial)(p, columns.xs, columns.count, out);
    else
        ShadeShape(p, columns, out);
}

}  // namespace lumora
#endif  // HWY_ONCE
