// Per-target header: included once per SIMD target by RowShader.cpp.
#if defined(LUMORA_MODEL_COLORIZER_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef LUMORA_MODEL_COLORIZER_INL_H_
#undef LUMORA_MODEL_COLORIZER_INL_H_
#else
#define LUMORA_MODEL_COLORIZER_INL_H_
#endif

#include <hwy/highway.h>

#include "ColorRamp.h"
#include "OrderedDither.h"

// Decisions, measured on this project's 2-core AMD EPYC (AVX-512), one thread,
// 2048 x 2048, points changing colour at every one (more segments than pixels):
// - Lanes in different segments take their segments lane by lane with scalar
//   loads: a hardware gather costs about 0.7 ns a lane here (10.5 ns for 16).
// - Each lane's segment is loaded as two rows of four values that shuffles
//   transpose into field vectors, instead of being copied value by value into
//   arrays and reloaded (stores and failed store forwarding): 10,000 points
//   went from about 14x to 6.5x the time of 2 (radial and diagonal alike).
// - After a vector that went lane by lane, the next four go straight there
//   without the shared-segment test and the min/max scan, which failed anyway
//   (part of the above). Four rather than sixteen: 100 points return sooner
//   to the cheaper paths (diagonal 2.2x instead of 2.6x the time of 2).
// - Tried and dropped: the t of 256 pixels worked out before their colours,
//   so that lookups need not wait for the arithmetic (2 points lost 25 %);
//   lane values read back from memory instead of extracted by shuffles (no
//   change); one 256-bit row per lane transposed 8 x 8 (5 % in a kernel of
//   its own, within the noise here, and a third code path).
// - Also tried and dropped: a window of 32 or 64 neighbouring segments whose
//   fields (as separate arrays) sit in vector registers, each lane's segment
//   found by a search over the window's starts (binary, or two rounds of
//   independent compares) and its fields taken by two-table permutes. The
//   window stayed put while the lanes' t stayed within it. Shading alone,
//   16 pixels spanning 10 segments: 1.5 ns a pixel against 1.6 lane by lane;
//   spanning 40 (a 64 window): 2.4 against 1.8. Whole renders of 10,000
//   points: no gain for diagonal 8192, radial 8192 15 % slower, 2048 ones
//   5 to 30 % slower. The permutes and compares form chains about as long as
//   the loads they replace, and a moving window is placed again often.
// - The shared-segment test and its evaluation are inlined into the shading
//   loops, everything else sits in one function out of line. With the whole
//   call out of line, as before, every vector paid for a call and a stack
//   frame: 2 points took 0.77 ms instead of 0.67 (diagonal and radial alike).
//   The evaluation is written without a lambda, which the compiler left as a
//   call per channel once the rest moved out.
// - Tried and dropped: vectors spanning up to a vector's width of segments
//   with each field picked by a permute out of one load of a column of that
//   field (segment fields kept also as separate arrays). Within the noise of
//   the blends above; the time goes to the two lookups of the vector's first
//   and last segment and their dependent loads, not to the blending.
// - A vector that leaves the current segment finds its first and last
//   segments by comparing its least and greatest t with the starts of the 16
//   segments after the current one (or before it) in one vector compare,
//   counting those reached; only a vector further off uses the cell table.
//   Two dependent table lookups became one load: every render that changes
//   segment often gained 5 to 10 % (Standard 100 points too), in paired runs.
// - What remains is the lookup itself, about 14 instructions a lane (two
//   extracts, cell, compare, address, two row loads, a share of the inserts
//   and shuffles): 1.5 to 1.9 ns a pixel, where the whole shading of a pixel
//   in a shared segment takes 0.3 ns.

HWY_BEFORE_NAMESPACE();
namespace lumora {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DU = hn::RebindToUnsigned<DF>;
using VF = hn::Vec<DF>;
using VU = hn::Vec<DU>;

#if HWY_TARGET != HWY_SCALAR
// Vectors whose 128-bit block k holds floats 0..3 (a) and 4..7 (b) of
// row(4 * k + r).
template <class D, class Row>
HWY_INLINE void Blocks(D d, const Row& row, size_t r, hn::Vec<D>& a, hn::Vec<D>& b)
{
    if constexpr (hn::MaxLanes(D()) <= 4) {
        const float* p = row(r);
        a = hn::LoadU(d, p);
        b = hn::LoadU(d, p + 4);
    } else {
        const hn::Half<D> half;
        hn::Vec<decltype(half)> a0, b0, a1, b1;
        Blocks(half, row, r, a0, b0);
        Blocks(half, [&](size_t lane) { return row(lane + hn::MaxLanes(half)); }, r, a1, b1);
        a = hn::Combine(d, a1, a0);
        b = hn::Combine(d, b1, b0);
    }
}

// Within each block: the lower pair of floats of x, then that of y.
HWY_INLINE VF LowerPairs(VF x, VF y)
{
    const hn::RepartitionToWide<DF> dd;
    return hn::BitCast(DF(), hn::InterleaveLower(dd, hn::BitCast(dd, x), hn::BitCast(dd, y)));
}

// Within each block: the upper pair of floats of x, then that of y.
HWY_INLINE VF UpperPairs(VF x, VF y)
{
    const hn::RepartitionToWide<DF> dd;
    return hn::BitCast(DF(), hn::InterleaveUpper(dd, hn::BitCast(dd, x), hn::BitCast(dd, y)));
}
#endif

// Packed straight ARGB of each lane's t in 0..1. Neighbouring pixels mostly
// share a segment of the ramp: a vector whose lanes all lie in the segment of
// the previous one takes that segment's coefficients directly. Others look up
// each lane's segment in the ramp's cell table, at a cost that does not grow
// with the number of stops. Both give the same value for a given t.
// With a dither row, each lane's offset from it is added before rounding, in
// every one of these paths alike.
class Colorizer {
public:
    Colorizer(const ColorRamp& ramp, const float* dither) : m_ramp(ramp), m_dither(dither)
    {
        Load(0);
        // Same bits as evaluating the alpha channel with a zero slope.
        m_alphaBits = hn::Set(DU(), ramp.At(0).color & 0xFF000000u);
    }

    void SetDither(const float* dither) { m_dither = dither; }

    // t of the lanes of image columns column, column + 1, ...
    HWY_INLINE VU operator()(VF t, size_t column)
    {
        if (m_perLaneRun == 0 && InSegment(t))
            return Evaluate(t, m_start, m_offset, m_slope, DitherOf(column));
        return Elsewhere(t, column);
    }

private:
    // The lanes of a vector not all in the segment of the previous one. Kept
    // out of line, so that the common case above stays small where it is inlined.
    HWY_NOINLINE VU Elsewhere(VF t, size_t column)
    {
        const VF dither = DitherOf(column);
        if (m_perLaneRun > 0) {
            --m_perLaneRun;
            return PerLane(t, dither);
        }
        const DF df;
        const float low = std::clamp(hn::GetLane(hn::MinOfLanes(df, t)), 0.0f, 1.0f);
        const float high = std::clamp(hn::GetLane(hn::MaxOfLanes(df, t)), 0.0f, 1.0f);
        size_t first, last;
        if (!Near(low, high, first, last)) {
            first = m_ramp.SegmentAt(low);
            last = m_ramp.SegmentAt(high);
        }
        if (last - first >= kMaxScan) {
            m_perLaneRun = kPerLaneRun;
            return PerLane(t, dither);
        }
        const VU packed = Scan(t, first, last, dither);
        Load(last);
        return packed;
    }

    // The segments of low and high (in 0..1) when both lie within a vector's
    // width of segments after the current one, or before it: each is the
    // current one moved by the number of starts in that window it reaches.
    bool Near(float low, float high, size_t& first, size_t& last) const
    {
        static_assert(kMaxLanes <= ColorRamp::kStartsPadding);
        const DF df;
        const size_t k = m_segment;
        const size_t lanes = hn::Lanes(df);
        if (low >= m_ramp.At(k).start) {
            const VF after = hn::LoadU(df, m_ramp.Starts() + k + 1);
            last = k + hn::CountTrue(df, hn::Le(after, hn::Set(df, high)));
            first = k + hn::CountTrue(df, hn::Le(after, hn::Set(df, low)));
            return last - k < lanes;
        }
        if (high < m_ramp.At(k).end && k + 1 >= lanes) {
            const VF before = hn::LoadU(df, m_ramp.Starts() + k + 1 - lanes);
            first = k - hn::CountTrue(df, hn::Gt(before, hn::Set(df, low)));
            last = k - hn::CountTrue(df, hn::Gt(before, hn::Set(df, high)));
            return k - first < lanes;
        }
        return false;
    }

    // Up to this many segments in one vector are chosen per lane by comparing
    // with their starts; more are looked up lane by lane.
    static constexpr size_t kMaxScan = 8;
    // Segments denser than pixels stay so for a while: after a vector that
    // went lane by lane, this many more do so without trying the others.
    static constexpr int kPerLaneRun = 4;

    // Lanes whose segments lie in first .. last: each lane takes the last
    // segment whose start it reaches.
    HWY_INLINE VU Scan(VF t, size_t first, size_t last, VF dither) const
    {
        const DF df;
        const DU du;
        const ColorRamp::Segment& s = m_ramp.At(first);
        VF start = hn::Set(df, s.start);
        VU color = hn::Set(du, s.color);
        VF slope[4];
        for (int c = 0; c < 4; ++c)
            slope[c] = hn::Set(df, s.slope[c]);
        for (size_t k = first + 1; k <= last; ++k) {
            const ColorRamp::Segment& next = m_ramp.At(k);
            const auto reached = hn::Ge(t, hn::Set(df, next.start));
            start = hn::IfThenElse(reached, hn::Set(df, next.start), start);
            color = hn::IfThenElse(hn::RebindMask(du, reached), hn::Set(du, next.color), color);
            for (int c = 0; c < 4; ++c)
                slope[c] = hn::IfThenElse(reached, hn::Set(df, next.slope[c]), slope[c]);
        }
        return EvaluateAt(t, start, color, slope, dither);
    }

    // Each lane's segment looked up on its own; a vector with a lane beyond
    // its candidate's end, in a cell where several segments start, is looked
    // up again lane by lane.
    HWY_NOINLINE VU PerLane(VF t, VF dither) const
    {
#if HWY_TARGET == HWY_SCALAR
        return PerLaneExact(t, dither);  // one lane: nothing to transpose
#else
        const DF df;
        const VF clamped = hn::Min(hn::IfThenElseZero(hn::Gt(t, hn::Zero(df)), t), hn::Set(df, 1.0f));
        const Candidates c(m_ramp, clamped);
        if (!hn::AllTrue(df, hn::Lt(clamped, c.end))) [[unlikely]]
            return PerLaneExact(t, dither);
        return EvaluateAt(t, c.start, c.color, c.slope, dither);
#endif
    }

#if HWY_TARGET != HWY_SCALAR
    // The fields of each lane's ColorRamp::Candidate for t in 0..1. Each
    // lane's segment is loaded as two rows of four values, and the rows are
    // transposed into field vectors by shuffles.
    struct Candidates {
        VF start;
        VU color;
        VF slope[4];
        VF end;

        HWY_INLINE Candidates(const ColorRamp& ramp, VF t)
        {
            const DF df;
            const DU du;
            const hn::RebindToSigned<DF> di;
            HWY_ALIGN uint32_t cells[kMaxLanes];
            HWY_ALIGN uint32_t bits[kMaxLanes];
            hn::Store(hn::BitCast(du, hn::ConvertTo(di, hn::Mul(t, hn::Set(df, ramp.CellScale())))), du, cells);
            hn::Store(hn::BitCast(du, t), du, bits);
            const auto row = [&](size_t lane) { return &ramp.Candidate(cells[lane], bits[lane]).start; };
            VF a[4], b[4];
            for (size_t r = 0; r < 4; ++r)
                Blocks(df, row, r, a[r], b[r]);
            // a: start, color, slope 0, slope 1; b: slope 2, slope 3, end, padding.
            const VF a01 = hn::InterleaveLower(df, a[0], a[1]);
            const VF a23 = hn::InterleaveLower(df, a[2], a[3]);
            const VF a01Upper = hn::InterleaveUpper(df, a[0], a[1]);
            const VF a23Upper = hn::InterleaveUpper(df, a[2], a[3]);
            const VF b01 = hn::InterleaveLower(df, b[0], b[1]);
            const VF b23 = hn::InterleaveLower(df, b[2], b[3]);
            start = LowerPairs(a01, a23);
            color = hn::BitCast(du, UpperPairs(a01, a23));
            slope[0] = LowerPairs(a01Upper, a23Upper);
            slope[1] = UpperPairs(a01Upper, a23Upper);
            slope[2] = LowerPairs(b01, b23);
            slope[3] = UpperPairs(b01, b23);
            end = LowerPairs(hn::InterleaveUpper(df, b[0], b[1]), hn::InterleaveUpper(df, b[2], b[3]));
        }
    };
#endif

    // Each lane's segment by the ramp's exact lookup, its coefficients
    // collected in lane order and evaluated as one vector.
    VU PerLaneExact(VF t, VF dither) const
    {
        const DF df;
        const DU du;
        const size_t lanes = hn::Lanes(df);
        HWY_ALIGN float ts[kMaxLanes];
        HWY_ALIGN float starts[kMaxLanes];
        HWY_ALIGN uint32_t colors[kMaxLanes];
        HWY_ALIGN float slopes[4][kMaxLanes];
        hn::Store(t, df, ts);
        for (size_t lane = 0; lane < lanes; ++lane) {
            const ColorRamp::Segment& s = m_ramp.At(m_ramp.SegmentAt(ts[lane]));
            starts[lane] = s.start;
            colors[lane] = s.color;
            for (int c = 0; c < 4; ++c)
                slopes[c][lane] = s.slope[c];
        }
        VF slope[4];
        for (int c = 0; c < 4; ++c)
            slope[c] = hn::Load(df, slopes[c]);
        return EvaluateAt(t, hn::Load(df, starts), hn::Load(du, colors), slope, dither);
    }

    // Evaluate with each lane's segment given by its start, colour and slopes.
    HWY_INLINE VU EvaluateAt(VF t, VF start, VU color, const VF* slope, VF dither) const
    {
        const DF df;
        const DU du;
        VF offset[4];
        for (int c = 0; c < 4; ++c) {
            const VU channel = hn::And(hn::ShiftRightSame(color, 8 * c), hn::Set(du, 0xFFu));
            offset[c] = hn::BitCast(df, hn::Or(channel, hn::Set(du, ColorRamp::kRoundingBits)));
        }
        return Evaluate(t, start, offset, slope, dither);
    }

    static constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(float);

    void Load(size_t k)
    {
        const DF df;
        m_segment = k;
        const ColorRamp::Segment& s = m_ramp.At(k);
        m_start = hn::Set(df, s.start);
        m_end = hn::Set(df, s.end);
        for (int c = 0; c < 4; ++c) {
            m_offset[c] = hn::Set(df, float((s.color >> (8 * c)) & 0xFFu) + ColorRamp::kRoundingOffset);
            m_slope[c] = hn::Set(df, s.slope[c]);
        }
    }

    bool InSegment(VF t) const
    {
        const DF df;
        return hn::AllTrue(df, hn::Ge(t, m_start)) && hn::AllFalse(df, hn::Ge(t, m_end));
    }

    VF DitherOf(size_t column) const
    {
        static_assert(HWY_MAX_BYTES / sizeof(float) <= size_t(OrderedDither::kPeriod));
        const DF df;
        return m_dither ? hn::LoadU(df, m_dither + column % OrderedDither::kPeriod) : hn::Zero(df);
    }

    // A channel is offset + slope * d, where the offset carries 2^23: the sum
    // rounds to a whole number and its float bits end in that number. Within
    // its segment a channel lies between the segment's two colours up to a few
    // float ulps, so the rounded value is 0..255 and fills the low byte; the
    // shifts drop the constant high bits of all but the first channel.
    // Dithering adds an offset below 0.5 before the rounding, which moves a
    // channel by at most one level; the floor keeps a channel near 0 from
    // rounding below 2^23, where the float bits no longer end in the level.
    HWY_INLINE VU Evaluate(VF t, VF origin, const VF* offset, const VF* slope, VF dither) const
    {
        const DU du;
        const VF d = hn::Sub(t, origin);
        VU packed = hn::And(Bits(offset[0], slope[0], d, dither), hn::Set(du, 0xFFu));
        packed = hn::Or(packed, hn::ShiftLeft<8>(Bits(offset[1], slope[1], d, dither)));
        packed = hn::Or(packed, hn::ShiftLeft<16>(Bits(offset[2], slope[2], d, dither)));
        return hn::Or(packed, m_ramp.ConstantAlpha() ? m_alphaBits : hn::ShiftLeft<24>(Bits(offset[3], slope[3], d, dither)));
    }

    // The float bits of one channel at d from the segment's origin.
    HWY_INLINE VU Bits(VF offset, VF slope, VF d, VF dither) const
    {
        const DF df;
        const DU du;
        if (m_dither)
            return hn::BitCast(du, hn::Max(hn::Add(hn::MulAdd(slope, d, dither), offset), hn::Set(df, ColorRamp::kRoundingOffset)));
        return hn::BitCast(du, hn::MulAdd(slope, d, offset));
    }

    const ColorRamp& m_ramp;
    const float* m_dither;  // OrderedDither row, or none
    VU m_alphaBits;  // the alpha of every pixel when the ramp's alpha is constant
    int m_perLaneRun = 0;  // vectors left to go lane by lane straight away
    size_t m_segment = 0;  // the segment of m_start .. m_end
    VF m_start, m_end;
    VF m_offset[4], m_slope[4];
};

}  // namespace HWY_NAMESPACE
}  // namespace lumora
HWY_AFTER_NAMESPACE();

#endif  // LUMORA_MODEL_COLORIZER_INL_H_
