// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "PngFilterTrials.h"

#include <algorithm>
#include <cstring>

// Decisions:
// - One pass tries the four filters a vector at a time: each vector's
//   residuals go to the trial rows and into per-filter sums, so the row is
//   read once and the caller copies the winner instead of filtering again.
//   Plain loops left to the compiler were measured first: on the baseline
//   target (SSE2) Paeth ran in 32-bit lanes, 34 us for an 8192-pixel RGBA
//   row, and counting took 6 us a filter, where 4x the old speed leaves
//   20 us for everything. Hence Highway, with run-time dispatch to the
//   widest vectors the processor has.
// - Paeth's predictor in bytes, from the saturated differences b - c,
//   c - b, a - c and c - a (one of each pair is 0): pa and pb are the sums
//   of a pair, pc = |(b - c) + (a - c)| the distance between the sum of the
//   upward differences and that of the downward ones. When b - c and a - c
//   have the same sign, one sum is 0 and the other pa + pb, which may
//   saturate at 255 without changing its order against pa and pb (never
//   above 255); otherwise each sum is one difference. Checked against the
//   plain definition on all 2^24 inputs. x <= y is "x - y saturates to 0":
//   before AVX-512 there is no unsigned byte compare, and the SSE4 target
//   ran about 1.4x faster than with the compares Highway emulates.
// - Counts as sums of 8 bytes into 64-bit lanes: non-zero bytes as min(r, 1),
//   magnitudes as |r| of the byte as a signed one (128 for 0x80).
// - Vectors that reach before the row (the first pixel's left neighbours are
//   zeros) or past its end go through zero-padded copies, and their lanes
//   past the end stay out of the sums.

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imageio/PngFilterTrials.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace lumora {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<uint8_t>;
using V = hn::Vec<D>;
using D64 = hn::Repartition<uint64_t, D>;
using V64 = hn::Vec<D64>;

// Room before a padded copy for the left neighbours: the largest pixel.
constexpr size_t kMaxBpp = 8;

HWY_INLINE V Distance(V x, V y) { return hn::Or(hn::SaturatedSub(x, y), hn::SaturatedSub(y, x)); }

// x <= y.
HWY_INLINE auto NotAbove(V x, V y) { return hn::Eq(hn::SaturatedSub(x, y), hn::Zero(D())); }

// Of a (left), b (above) and c (above left), the one nearest a + b - c;
// ties go to a, then b.
HWY_INLINE V PaethPredictor(V a, V b, V c)
{
    const V bc = hn::SaturatedSub(b, c), cb = hn::SaturatedSub(c, b);
    const V ac = hn::SaturatedSub(a, c), ca = hn::SaturatedSub(c, a);
    const V pa = hn::Or(bc, cb);
    const V pb = hn::Or(ac, ca);
    const V pc = Distance(hn::SaturatedAdd(bc, ac), hn::SaturatedAdd(cb, ca));
    return hn::IfThenElse(NotAbove(pa, hn::Min(pb, pc)), a, hn::IfThenElse(NotAbove(pb, pc), b, c));
}

// (a + b) / 2 rounded down, from the average rounded up.
HWY_INLINE V FloorAverage(V a, V b)
{
    return hn::Sub(hn::AverageRound(a, b), hn::And(hn::Xor(a, b), hn::Set(D(), 1)));
}

// Residuals of the five filters for the bytes x, their left neighbours a,
// the bytes above b and those left of them c.
struct Residuals {
    V r[kPngFilters];

    HWY_INLINE Residuals(V x, V a, V b, V c)
        : r{x, hn::Sub(x, a), hn::Sub(x, b), hn::Sub(x, FloorAverage(a, b)), hn::Sub(x, PaethPredictor(a, b, c))}
    {
    }
};

// Running sums of what each filter leaves, 8 bytes a lane.
struct Sums {
    V64 nonZero[kPngFilters];
    V64 magnitude[kPngFilters];

    // Not a loop: that became a call of memset, 10 % of a narrow row's time.
    HWY_INLINE Sums(V64 zero)
        : nonZero{zero, zero, zero, zero, zero}, magnitude{zero, zero, zero, zero, zero}
    {
    }

    HWY_INLINE void Add(size_t f, V r)
    {
        const D d;
        nonZero[f] = hn::Add(nonZero[f], hn::SumsOf8(hn::Min(r, hn::Set(d, 1))));
        const hn::RebindToSigned<D> di;
        magnitude[f] = hn::Add(magnitude[f], hn::SumsOf8(hn::BitCast(d, hn::Abs(hn::BitCast(di, r)))));
    }

    // Both sums in one reduction: neither reaches 2^32 (a row of the widest
    // bitmap with 8 bytes a pixel sums to 2^25 at most).
    FilterResiduals Total(size_t f) const
    {
        const D64 d64;
        const uint64_t both = hn::GetLane(hn::SumOfLanes(d64, hn::Add(nonZero[f], hn::ShiftLeft<32>(magnitude[f]))));
        return {uint32_t(both), uint32_t(both >> 32)};
    }
};

// Bytes [i - kMaxBpp, i + lanes) of a row of n bytes, zeros outside it.
struct PaddedPart {
    HWY_ALIGN uint8_t bytes[kMaxBpp + HWY_MAX_BYTES] = {};

    PaddedPart(const uint8_t* row, size_t n, size_t i, size_t lanes)
    {
        const size_t from = i > kMaxBpp ? i - kMaxBpp : 0;
        const size_t to = std::min(n, i + lanes);
        std::memcpy(bytes + kMaxBpp - (i - from), row + from, to - from);
    }

    V At(size_t back) const { return hn::LoadU(D(), bytes + kMaxBpp - back); }
};

void TryFiltersImpl(const uint8_t* row, const uint8_t* above, size_t n, size_t bpp, uint8_t* trials,
                    FilterResiduals* out)
{
    const D d;
    const size_t lanes = hn::Lanes(d);
    Sums sums(hn::Zero(D64()));
    size_t i = 0;
    const auto paddedVector = [&] {
        const PaddedPart x(row, n, i, lanes), b(above, n, i, lanes);
        const Residuals res(x.At(0), x.At(bpp), b.At(0), b.At(bpp));
        const size_t count = std::min(lanes, n - i);
        const auto inRow = hn::FirstN(d, count);
        sums.Add(kNone, hn::IfThenElseZero(inRow, res.r[kNone]));
        for (size_t f = kSub; f < kPngFilters; ++f) {
            HWY_ALIGN uint8_t part[HWY_MAX_BYTES];
            hn::Store(res.r[f], d, part);
            std::memcpy(TrialOf(trials, PngFilter(f), n) + i, part, count);
            sums.Add(f, hn::IfThenElseZero(inRow, res.r[f]));
        }
        i += count;
    };
    while (i < bpp && i < n)
        paddedVector();
    for (; i + lanes <= n; i += lanes) {
        const Residuals res(hn::LoadU(d, row + i), hn::LoadU(d, row + i - bpp), hn::LoadU(d, above + i),
                            hn::LoadU(d, above + i - bpp));
        sums.Add(kNone, res.r[kNone]);
        for (size_t f = kSub; f < kPngFilters; ++f) {
            hn::StoreU(res.r[f], d, TrialOf(trials, PngFilter(f), n) + i);
            sums.Add(f, res.r[f]);
        }
    }
    if (i < n)
        paddedVector();
    for (size_t f = 0; f < kPngFilters; ++f)
        out[f] = sums.Total(f);
}

}  // namespace HWY_NAMESPACE
}  // namespace lumora
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace lumora {

HWY_EXPORT(TryFiltersImpl);

std::array<FilterResiduals, kPngFilters> TryFilters(const uint8_t* row, const uint8_t* above, size_t n, size_t bpp,
                                                    uint8_t* trials)
{
    std::array<FilterResiduals, kPngFilters> residuals;
    HWY_DYNAMIC_DISPATCH(TryFiltersImpl)(row, above, n, bpp, trials, residuals.data());
    return residuals;
}

}  // namespace lumora
#endif
