#include "RowShader.h"

#include <cfloat>
#include <cmath>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "render/RowShader_Shapes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "RowKernels-inl.h"

// The diamond and square, s = |CP| / |CB| with B where the ray from the
// centre C through the pixel P leaves the polygon, work in the box scaled to
// -1..1, where the polygon is |x| + |y| <= 1 or max(|x|, |y|) <= 1. With the
// centre u inside, the ray u + lambda v (v = P - u) leaves it at the smallest
// lambda at which it crosses a side n . x = 1 going outwards, so
// s = 1 / lambda = max over the sides of (n . v) / (1 - n . u): four
// multiply-adds a pixel, no branch. A side the centre lies beyond (1 - n . u
// <= 0) cannot be where a ray from it leaves through a point inside, and
// counts 0; so a centre outside the polygon still measures every pixel inside.
//
// The conic and spiral work out every pixel's angle (ClockwiseTurns). On AVX2
// (one thread, 2048 x 2048, 2 points) everything but the angle costs what the
// radial render does, 2.6 ms against 2.5; the angle adds 3.1 ms. Tried and
// dropped: one angle for a row and the row mirrored to it across the centre
// (each taking its own reflection, the angle A subtracted after), the two
// rows shaded in one loop. 10 % less in the kernels, but the full render was
// no faster: two colourers in one loop spill registers, and the unrotated
// angle needs a fraction the rotated one does not. (Highway 1.0.3's
// IfNegativeThenElse gave wrong lanes on SSSE3 there; a compare was right.)

HWY_BEFORE_NAMESPACE();
namespace lumora {
namespace HWY_NAMESPACE {

template <bool kDiamond>
void ShadePolygonOf(const RowShader::Params& p, const float* xs, size_t count, uint32_t* out)
{
    const DF df;
    const VF zero = hn::Zero(df);
    const VF one = hn::Set(df, 1.0f);
    Colorizer colorize(*p.ramp, p.dither, p.irx);
    if (p.empty) {
        ForEachVector(xs, count, out, [&](VF, size_t i) { return colorize(one, i); });
        return;
    }
    const VF ex = hn::Set(df, p.ex);
    const VF irx = hn::Set(df, p.irx);
    const VF ux = hn::Set(df, p.ux);
    const VF apy = hn::Set(df, p.apy);
    VF facetX[4], facetRow[4];
    for (int k = 0; k < 4; ++k) {
        facetX[k] = hn::Set(df, p.facetX[k]);
        facetRow[k] = hn::Set(df, p.facetRow[k]);
    }
    const auto measure = [&](VF px) {
        const VF vx = hn::Sub(px, ux);
        const VF s01 = hn::Max(hn::MulAdd(vx, facetX[0], facetRow[0]), hn::MulAdd(vx, facetX[1], facetRow[1]));
        const VF s23 = hn::Max(hn::MulAdd(vx, facetX[2], facetRow[2]), hn::MulAdd(vx, facetX[3], facetRow[3]));
        return hn::Max(hn::Max(s01, s23), zero);
    };
    if (p.spread == Spread::Pad) {
        ForEachVector(xs, count, out, [&](VF x, size_t i) {
            const VF px = hn::Mul(hn::Sub(x, ex), irx);
            const VF apx = hn::Abs(px);
            const auto inside = hn::Lt(kDiamond ? hn::Add(apx, apy) : hn::Max(apx, apy), one);
            return colorize(hn::IfThenElse(inside, hn::Min(measure(px), one), one), i);
        });
        return;
    }
    const bool reflect = p.spread == Spread::Reflect;
    ForEachVector(xs, count, out, [&](VF x, size_t i) {
        const VF s = measure(hn::Mul(hn::Sub(x, ex), irx));
        return colorize(reflect ? Mirror(s) : Fraction(s), i);
    });
}

void ShadePolygon(const RowShader::Params& p, const float* xs, size_t count, uint32_t* out)
{
    if (p.kind == RowShader::kDiamond)
        ShadePolygonOf<true>(p, xs, count, out);
    else
        ShadePolygonOf<false>(p, xs, count, out);
}

void ShadeConic(const RowShader::Params& p, const float* xs, size_t count, uint32_t* out)
{
    const DF df;
    const VF cosA = hn::Set(df, p.cosA);
    const VF sinA = hn::Set(df, p.sinA);
    const VF rowN = hn::Set(df, p.rowN);
    const VF rowE = hn::Set(df, p.rowE);
    const VF two = hn::Set(df, 2.0f);
    Colorizer colorize(*p.ramp, p.dither, 0.0f);
    const auto turns = [&](VF x) { return ClockwiseTurns(hn::MulAdd(x, cosA, rowN), hn::MulAdd(x, sinA, rowE)); };
    if (p.spread == Spread::Reflect) {
        // 0 to 1 over the first half turn and back over the second.
        ForEachVector(xs, count, out, [&](VF x, size_t i) { return colorize(Mirror(hn::Mul(turns(x), two)), i); });
        return;
    }
    ForEachVector(xs, count, out, [&](VF x, size_t i) { return colorize(turns(x), i); });
}

void ShadeSpiral(const RowShader::Params& p, const float* xs, size_t count, uint32_t* out)
{
    const DF df;
    const VF cosA = hn::Set(df, p.cosA);
    const VF sinA = hn::Set(df, p.sinA);
    const VF rowN = hn::Set(df, p.rowN);
    const VF rowE = hn::Set(df, p.rowE);
    const VF turnsPerPixel = hn::Set(df, p.turnsPerPixel);
    Colorizer colorize(*p.ramp, p.dither, std::fabs(p.turnsPerPixel));
    ForEachVector(xs, count, out, [&](VF x, size_t i) {
        const VF n = hn::MulAdd(x, cosA, rowN);
        const VF e = hn::MulAdd(x, sinA, rowE);
        const VF distance = hn::Sqrt(hn::MulAdd(n, n, hn::Mul(e, e)));
        return colorize(Fraction(hn::MulAdd(distance, turnsPerPixel, ClockwiseTurns(n, e))), i);
    });
}

}  // namespace HWY_NAMESPACE
}  // namespace lumora
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace lumora {

HWY_EXPORT(ShadePolygon);
HWY_EXPORT(ShadeConic);
HWY_EXPORT(ShadeSpiral);

RowShader RowShader::Polygon(const ColorRamp& ramp, int width, int height, GradientShape shape, const RectF& box,
                             PointF center, Spread spread)
{
    RowShader shader(ramp, width, height);
    Params& p = shader.m_params;
    p.kind = shape == GradientShape::Diamond ? kDiamond : kSquare;
    double ux, uy;
    if (!shader.SetBox(box, center, ux, uy))
        return shader;
    // Outward normals of the sides: the rhombus's four diagonals' directions,
    // or the square's axes.
    static constexpr double kDiamondSides[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    static constexpr double kSquareSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const auto& sides = p.kind == kDiamond ? kDiamondSides : kSquareSides;
    bool centerInside = true;
    for (int k = 0; k < 4; ++k) {
        const double room = 1.0 - (sides[k][0] * ux + sides[k][1] * uy);
        const double scale = room > 0.0 ? 1.0 / room : 0.0;
        centerInside = centerInside && room > 0.0;
        p.facetX[k] = Narrow(sides[k][0] * scale);
        shader.m_facetY[k] = sides[k][1] * scale;
    }
    // Only a centre inside the polygon has a continuation past it.
    p.spread = centerInside ? spread : Spread::Pad;
    return shader;
}

void RowShader::SetAngle(PointF center, float angle)
{
    constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
    const double a = std::isfinite(angle) ? double(angle) * kRadiansPerDegree : 0.0;
    m_cx = center.x;
    m_cy = center.y;
    m_sinA = std::sin(a);
    m_cosA = std::cos(a);
    m_params.sinA = Narrow(m_sinA);
    m_params.cosA = Narrow(m_cosA);
}

RowShader RowShader::Conic(const ColorRamp& ramp, int width, int height, PointF center, float angle, Spread spread)
{
    RowShader shader(ramp, width, height);
    shader.m_params.kind = kConic;
    shader.m_params.spread = spread == Spread::Reflect ? Spread::Reflect : Spread::Repeat;
    shader.SetAngle(center, angle);
    return shader;
}

RowShader RowShader::Spiral(const ColorRamp& ramp, int width, int height, PointF center, float angle,
                            float turnLength)
{
    RowShader shader(ramp, width, height);
    shader.m_params.kind = kSpiral;
    shader.m_params.spread = Spread::Repeat;
    shader.SetAngle(center, angle);
    // A length of 0, or one that is not finite, winds nothing: the conic.
    const double turns = 1.0 / double(turnLength);
    shader.m_params.turnsPerPixel = std::isfinite(turns) ? Narrow(turns) : 0.0f;
    return shader;
}

void RowShader::ShapeRowParams(Params& p, double y) const
{
    if (p.kind == kFreeform) {
        p.rowY = float(y);
    } else if (p.kind == kConic || p.kind == kSpiral) {
        // The offset from the centre, along the angle's right and forward
        // directions: n = dx cos A + dy sin A, e = dx sin A - dy cos A.
        const double dy = y - m_cy;
        p.rowN = Narrow(dy * m_sinA - m_cx * m_cosA);
        p.rowE = Narrow(-dy * m_cosA - m_cx * m_sinA);
    } else if (!p.empty) {
        const double py = (y - m_ey) * m_iry;
        const double vy = py - double(p.uy);
        p.apy = Narrow(std::fabs(py));
        for (int k = 0; k < 4; ++k)
            p.facetRow[k] = Narrow(vy * m_facetY[k]);
    }
}

void RowShader::ShadeShape(const Params& p, const Columns& columns, uint32_t* out) const
{
    if (p.kind == kConic)
        HWY_DYNAMIC_DISPATCH(ShadeConic)(p, columns.xs, columns.count, out);
    else if (p.kind == kSpiral)
        HWY_DYNAMIC_DISPATCH(ShadeSpiral)(p, columns.xs, columns.count, out);
    else if (p.kind == kFreeform)
        ShadeFreeformRow(p, columns, out);
    else
        HWY_DYNAMIC_DISPATCH(ShadePolygon)(p, columns.xs, columns.count, out);
}

}  // namespace lumora
#endif  // HWY_ONCE
