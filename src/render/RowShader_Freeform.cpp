// The freeform shape's kernel: the inverse-distance sum over every point, a
// vector of pixels at a time.
#include "RowShader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "FreeformField.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "render/RowShader_Freeform.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "RowKernels-inl.h"

// Decisions:
// - Pixels outer, points inner: the five sums of a vector of pixels stay in
//   registers, and each point's values are broadcast from memory.
// - Distances are measured in pixels, so that a pixel at a point's place is
//   at 0 exactly, and 1 / d^2 is then taken in units of the image's longer
//   side (FreeformField::Scale): the weights of points within the image and
//   well beyond it fit a float for every falloff. A vector whose weights do
//   not (a pixel at or right beside a point, or every point very far away)
//   is evaluated lane by lane in double precision by FreeformField::Levels,
//   which also gives a point's own place its own colour.
// - 1 / d^2 takes the processor's approximate reciprocal and one Newton step
//   instead of a division: about 2^-22 relative, far below a level. The
//   weight is a power of it: multiplications for whole falloffs (a square
//   root for odd ones), exp and log otherwise.
// - The colour goes back to sRGB in the kernel (Oklab's matrices and cube,
//   the sRGB curve by exp and log): a few ulp of float, within a hundredth
//   of a level.

HWY_BEFORE_NAMESPACE();
namespace lumora {
namespace HWY_NAMESPACE {

namespace {

// Sums beyond these are left to the double-precision path.
constexpr float kLowestSum = 1e-30f;
constexpr float kHighestSum = 1e30f;

uint32_t PackLane(const double levels[4], float dither)
{
    uint32_t packed = 0;
    for (int c = 0; c < 4; ++c) {
        const double v = std::clamp(levels[c] + double(dither), 0.0, 255.0);
        packed |= uint32_t(std::nearbyint(v)) << (8 * c);
    }
    return packed;
}

VF Clamp01(VF v)
{
    const DF df;
    return hn::Min(hn::Max(v, hn::Zero(df)), hn::Set(df, 1.0f));
}

// sRGB's transfer curve from linear light, clamped to 0..1.
VF Encode(VF v)
{
    const DF df;
    v = Clamp01(v);
    const VF curve = hn::MulSub(hn::Set(df, 1.055f),
                                hn::Exp(df, hn::Mul(hn::Log(df, hn::Max(v, hn::Set(df, 1e-30f))),
                                                    hn::Set(df, float(1.0 / 2.4)))),
                                hn::Set(df, 0.055f));
    return hn::IfThenElse(hn::Le(v, hn::Set(df, 0.0031308f)), hn::Mul(v, hn::Set(df, 12.92f)), curve);
}

// The mixed coordinates of space as sRGB red, green and blue in 0..1.
void ToSrgb(Interpolation space, VF& r, VF& g, VF& b)
{
    const DF df;
    if (space == Interpolation::Standard) {
        r = Clamp01(r), g = Clamp01(g), b = Clamp01(b);
        return;
    }
    if (space == Interpolation::Oklab) {
        const auto mix = [&](float x, float y, float z) {
            return hn::MulAdd(b, hn::Set(df, z), hn::MulAdd(g, hn::Set(df, y), hn::Mul(r, hn::Set(df, x))));
        };
        const VF l = mix(1.0f, 0.3963377774f, 0.2158037573f);
        const VF m = mix(1.0f, -0.1055613458f, -0.0638541728f);
        const VF s = mix(1.0f, -0.0894841775f, -1.2914855480f);
        const VF l3 = hn::Mul(hn::Mul(l, l), l), m3 = hn::Mul(hn::Mul(m, m), m), s3 = hn::Mul(hn::Mul(s, s), s);
        const auto back = [&](float x, float y, float z) {
            return hn::MulAdd(s3, hn::Set(df, z), hn::MulAdd(m3, hn::Set(df, y), hn::Mul(l3, hn::Set(df, x))));
        };
        r = back(4.0767416621f, -3.3077115913f, 0.2309699292f);
        g = back(-1.2684380046f, 2.6097574011f, -0.3413193965f);
        b = back(-0.0041960863f, -0.7034186147f, 1.7076147010f);
    }
    r = Encode(r), g = Encode(g), b = Encode(b);
}

// One channel 0..1 as a level in the low byte, with the dither offset added
// before the rounding.
VU Level(VF v, VF dither)
{
    const DF df;
    const DU du;
    const VF level = hn::MulAdd(v, hn::Set(df, 255.0f), dither);
    return hn::BitCast(du, hn::NearestInt(hn::Min(hn::Max(level, hn::Zero(df)), hn::Set(df, 255.0f))));
}

template <class Weigh>
void ShadeFreeformWith(const RowShader::Params& p, const float* xs, size_t count, uint32_t* out, const Weigh& weigh)
{
    const DF df;
    const DU du;
    const FreeformField& f = *p.field;
    const size_t n = f.Count();
    std::vector<float> dy2(n);
    // At least the smallest normal float: a pixel at a point's place gets
    // a weight too large to sum, never a reciprocal of 0.
    for (size_t k = 0; k < n; ++k)
        dy2[k] = std::max((p.rowY - f.Y()[k]) * (p.rowY - f.Y()[k]), FLT_MIN);
    const bool premultiplied = f.Premultiplied();
    const float* const X = f.X();
    const float* const A = f.A();
    const float* const C0 = f.C0();
    const float* const C1 = f.C1();
    const float* const C2 = f.C2();
    const VF two = hn::Set(df, 2.0f);
    const float scale = f.Scale();
    const VF scale2 = hn::Set(df, scale * scale);
    ForEachVector(xs, count, out, [&](VF x, size_t i) {
        const VF dither = p.dither ? hn::LoadU(df, p.dither + i % OrderedDither::kPeriod) : hn::Zero(df);
        VF w = hn::Zero(df), wa = w, s0 = w, s1 = w, s2 = w;
        for (size_t k = 0; k < n; ++k) {
            const VF dx = hn::Sub(x, hn::Set(df, X[k]));
            const VF d2 = hn::MulAdd(dx, dx, hn::Set(df, dy2[k]));
            const VF estimate = hn::ApproximateReciprocal(d2);
            const VF r = hn::Mul(estimate, hn::NegMulAdd(d2, estimate, two));
            const VF weight = weigh(hn::Mul(r, scale2));
            w = hn::Add(w, weight);
            wa = hn::MulAdd(weight, hn::Set(df, A[k]), wa);
            s0 = hn::MulAdd(weight, hn::Set(df, C0[k]), s0);
            s1 = hn::MulAdd(weight, hn::Set(df, C1[k]), s1);
            s2 = hn::MulAdd(weight, hn::Set(df, C2[k]), s2);
        }
        auto usable = hn::And(hn::Gt(w, hn::Set(df, kLowestSum)), hn::Lt(w, hn::Set(df, kHighestSum)));
        if (premultiplied)
            usable = hn::And(usable, hn::Gt(wa, hn::Zero(df)));
        if (!hn::AllTrue(df, usable)) {
            HWY_ALIGN float lanes[HWY_MAX_BYTES / sizeof(float)];
            HWY_ALIGN float offsets[HWY_MAX_BYTES / sizeof(float)];
            HWY_ALIGN uint32_t packed[HWY_MAX_BYTES / sizeof(float)];
            hn::Store(x, df, lanes);
            hn::Store(dither, df, offsets);
            for (size_t lane = 0; lane < hn::Lanes(df); ++lane) {
                double levels[4];
                f.Levels(lanes[lane], p.rowY, levels);
                packed[lane] = PackLane(levels, offsets[lane]);
            }
            return hn::Load(du, packed);
        }
        const VF q = hn::Div(hn::Set(df, 1.0f), premultiplied ? wa : w);
        VF r = hn::Mul(s0, q), g = hn::Mul(s1, q), b = hn::Mul(s2, q);
        ToSrgb(f.Space(), r, g, b);
        const VF alpha = Clamp01(hn::Div(wa, w));
        VU packed = Level(b, dither);
        packed = hn::Or(packed, hn::ShiftLeft<8>(Level(g, dither)));
        packed = hn::Or(packed, hn::ShiftLeft<16>(Level(r, dither)));
        return hn::Or(packed, hn::ShiftLeft<24>(Level(alpha, dither)));
    });
}

}  // namespace

void ShadeFreeform(const RowShader::Params& p, const float* xs, size_t count, uint32_t* out)
{
    const DF df;
    const float falloff = p.field->Falloff();
    if (falloff == 2.0f) {
        ShadeFreeformWith(p, xs, count, out, [](VF r) { return r; });
    } else if (falloff == std::round(falloff)) {
        // r = 1 / d^2: d^-p is r^(p / 2), with a square root for odd p.
        const int whole = int(falloff) / 2;
        const bool odd = int(falloff) % 2 != 0;
        ShadeFreeformWith(p, xs, count, out, [whole, odd](VF r) {
            VF weight = odd ? hn::Sqrt(r) : r;
            for (int e = odd ? 0 : 1; e < whole; ++e)
                weight = hn::Mul(weight, r);
            return weight;
        });
    } else {
        const VF half = hn::Set(df, falloff * 0.5f);
        // Highway's exp takes arguments up to 104 and its log finite ones: a
        // weight beyond the float range becomes an infinity, which the sum
        // leaves to the double-precision path.
        ShadeFreeformWith(p, xs, count, out, [half](VF r) {
            const DF d;
            const VF e = hn::Mul(half, hn::Log(d, hn::Min(r, hn::Set(d, FLT_MAX))));
            return hn::IfThenElse(hn::Gt(e, hn::Set(d, 88.0f)), hn::Inf(d), hn::Exp(d, e));
        });
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace lumora
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace lumora {

HWY_EXPORT(ShadeFreeform);

RowShader RowShader::Freeform(const ColorRamp& ramp, int width, int height, const FreeformField& field)
{
    RowShader shader(ramp, width, height);
    shader.m_params.kind = kFreeform;
    shader.m_params.field = &field;
    return shader;
}

void RowShader::ShadeFreeformRow(const Params& p, const Columns& columns, uint32_t* out)
{
    HWY_DYNAMIC_DISPATCH(ShadeFreeform)(p, columns.xs, columns.count, out);
}

}  // namespace lumora
#endif  // HWY_ONCE
