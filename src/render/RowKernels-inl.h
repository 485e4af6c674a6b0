// Per-target header: the helpers that RowShader's kernel files share.
#if defined(LUMORA_RENDER_ROWKERNELS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef LUMORA_RENDER_ROWKERNELS_INL_H_
#undef LUMORA_RENDER_ROWKERNELS_INL_H_
#else
#define LUMORA_RENDER_ROWKERNELS_INL_H_
#endif

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstring>

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

#include "Colorizer-inl.h"

HWY_BEFORE_NAMESPACE();
namespace lumora {
namespace HWY_NAMESPACE {

// Lanes before the first vector-aligned address of out (all of them if none).
HWY_INLINE size_t LanesToAlignment(const uint32_t* out, size_t count, size_t lanes)
{
    const size_t misalignment = (reinterpret_cast<uintptr_t>(out) / sizeof(uint32_t)) % lanes;
    return std::min(count, misalignment == 0 ? 0 : lanes - misalignment);
}

// Runs shade(x, i) over the first count lanes of xs into out, i the index of
// the vector's first lane, whole vectors stored at aligned addresses; a head
// or tail shorter than a vector goes through the same code on a padded copy.
template <class Shade>
HWY_INLINE void ForEachVector(const float* xs, size_t count, uint32_t* out, const Shade& shade)
{
    const DF df;
    const DU du;
    const size_t lanes = hn::Lanes(df);
    const auto partial = [&](size_t first, size_t n) {
        HWY_ALIGN float xt[HWY_MAX_BYTES / sizeof(float)] = {};
        HWY_ALIGN uint32_t ot[HWY_MAX_BYTES / sizeof(float)];
        std::memcpy(xt, xs + first, n * sizeof(float));
        hn::Store(shade(hn::Load(df, xt), first), du, ot);
        std::memcpy(out + first, ot, n * sizeof(uint32_t));
    };
    size_t i = LanesToAlignment(out, count, lanes);
    if (i > 0)
        partial(0, i);
    for (; i + lanes <= count; i += lanes)
        hn::Store(shade(hn::LoadU(df, xs + i), i), du, out + i);
    if (i < count)
        partial(i, count - i);
}

// The mirrored continuation of t: t - 2 * round(t / 2), exact and within
// -1..1, folded to its magnitude; a NaN becomes 0.
HWY_INLINE VF Mirror(VF t)
{
    const DF df;
    t = hn::Abs(hn::NegMulAdd(hn::Set(df, 2.0f), hn::Round(hn::Mul(t, hn::Set(df, 0.5f))), t));
    return hn::IfThenElseZero(hn::Ge(t, hn::Zero(df)), t);
}

// The repeated continuation of t: its fraction, in 0..1; a NaN or infinity
// becomes 0.
HWY_INLINE VF Fraction(VF t)
{
    const DF df;
    t = hn::Sub(t, hn::Floor(t));
    return hn::IfThenElseZero(hn::Ge(t, hn::Zero(df)), t);
}

// The arctangent of x in 0..1, in turns: Highway's polynomial for it
// (x + x^3 P(x^2), P of degree 7, a few ulp) with its coefficients divided by
// 2 pi, so that no multiplication follows it. Evaluated as Estrin's scheme.
HWY_INLINE VF ArctangentTurns(VF x)
{
    const DF df;
    const auto k = [&df](float v) { return hn::Set(df, v); };
    const VF y = hn::Mul(x, x);
    const VF y2 = hn::Mul(y, y);
    const VF y4 = hn::Mul(y2, y2);
    const VF low = hn::MulAdd(hn::MulAdd(k(1.692579929e-02f), y, k(-2.260435690e-02f)), y2,
                              hn::MulAdd(k(3.181936354e-02f), y, k(-5.305127931e-02f)));
    const VF high = hn::MulAdd(hn::MulAdd(k(4.493960984e-04f), y, k(-2.539619969e-03f)), y2,
                               hn::MulAdd(k(6.764879043e-03f), y, k(-1.191912833e-02f)));
    return hn::MulAdd(hn::MulAdd(high, y4, low), hn::Mul(y, x), hn::Mul(x, k(1.591549431e-01f)));
}

// The angle from the direction (0, 1) of (n, e) clockwise to the direction
// (n, e), in turns, 0..1: atan2(n, e) / 2 pi with the negative half moved up
// by a turn. The quotient of the smaller and larger magnitude goes through
// ArctangentTurns, and the octant is restored by reflections that are exact.
// The quotient takes the processor's approximate reciprocal and one Newton
// step (about 2^-23 relative, which moves the angle by less than 1e-7
// radians) instead of a division, which costs a third of the whole.
// The conic waits on the chain of dependent steps from a pixel to its colour
// more than on the count of operations, so the chain is kept short: the
// Newton step's two products run side by side, the scaling to turns lies in
// the polynomial's coefficients, and the three reflections are one offset
// and one sign worked out from the comparisons alone, leaving a sign flip and
// an addition after the polynomial. Together the conic 11 % faster and the
// spiral 11 % (AVX2, interleaved runs). (0, 0) gives 0.
HWY_INLINE VF ClockwiseTurns(VF n, VF e)
{
    const DF df;
    const VF zero = hn::Zero(df);
    const VF an = hn::Abs(n);
    const VF ae = hn::Abs(e);
    const VF high = hn::Max(an, hn::Max(ae, hn::Set(df, FLT_MIN)));
    const VF low = hn::Min(an, ae);
    const VF estimate = hn::ApproximateReciprocal(high);
    const VF refinement = hn::NegMulAdd(high, estimate, hn::Set(df, 2.0f));
    const VF ratio = hn::Min(hn::Mul(hn::Mul(low, estimate), refinement), hn::Set(df, 1.0f));
    const VF octant = ArctangentTurns(ratio);
    // Past the diagonal the angle is a quarter turn less the octant's; with e
    // negative, half a turn less that; with n negative, a turn less that.
    const auto steep = hn::Gt(an, ae);
    const auto back = hn::Lt(e, zero);
    const auto left = hn::Lt(n, zero);
    VF offset = hn::IfThenElseZero(steep, hn::Set(df, 0.25f));
    offset = hn::IfThenElse(back, hn::Sub(hn::Set(df, 0.5f), offset), offset);
    offset = hn::IfThenElse(left, hn::Sub(hn::Set(df, 1.0f), offset), offset);
    const VF flips = hn::Xor(hn::Xor(hn::VecFromMask(df, steep), hn::VecFromMask(df, back)), hn::VecFromMask(df, left));
    return hn::Add(offset, hn::Xor(octant, hn::And(flips, hn::SignBit(df))));
}

}  // namespace HWY_NAMESPACE
}  // namespace lumora
HWY_AFTER_NAMESPACE();

#endif  // LUMORA_RENDER_ROWKERNELS_INL_H_
