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
// - A vector that leaves the current segment finds its first and last
//   segments by comparing its least and greatest t with the starts of the 16
//   segments after the current one (or before it) in one vector compare,
//   counting those reached; only a vector further off uses the cell table.
//   Two dependent table lookups became one load: every render that changes
//   segment often gained 5 to 10 % (Standard 100 points too), in paired runs.
// - The current segment is held as pointers to its fields, which the inlined
//   path reads as broadcast operands, not as ten vectors that each change of
//   segment rewrote in memory: 5 to 10 % on renders of 100 points.
// - Vectors spanning fewer segments than lanes take each lane's fields by
//   permutes out of one load of each field's column from the first segment,
//   the lane's offset in the column being the starts it reaches. Counted
//   start by start, that is two operations a segment instead of the seven of
//   blending every field; where vectors span four or more segments on
//   average, a binary search over the starts in registers finds the offsets
//   in a fixed four steps, with no branch on how many there are (radial
//   gradients vary that along every row). Method renders of 100 points, in
//   paired runs: diagonal 10 to 25 % faster, radial 30 %; Standard and 2
//   points unchanged. The search for every vector cost Standard 20 %.
// - Tried and dropped earlier: the same permutes with a fixed count over all
//   sixteen starts (slower on the diagonal), and blends over a fixed four
//   segments (slower than the counting loop).
// - A vector whose lanes lie in the current segment and the one after or
//   before it (where a row crosses from one segment into the next) blends
//   the two segments' fields by a compare, before the search for its first
//   and last segments, whose lane minimum and maximum alone cost more.
//   Interleaved runs on AVX2, one thread, 2048 x 2048, 100 points: radial
//   32 % faster, diagonal 15 %, conic and spiral 13 %, every curve on the
//   diagonal 14 %; 2 and 10,000 points unchanged.
// - Vectors spanning more segments than lanes (thousands of points) look up
//   each lane in the cell table: about 14 instructions a lane (two extracts,
//   cell, compare, address, two row loads, a share of the inserts and
//   shuffles), 1.5 to 1.9 ns a pixel, where the whole shading of a pixel in a
//   shared segment takes 0.3 ns.
// - Tried and dropped (AVX2, one thread, 2048 x 2048, 100 points): for ramps
//   dense in segments, a window of eight segments from an anchor that follows
//   the row (two back, or five where t falls), each lane's segment counted by
//   seven compares and its fields taken by permutes of nine columns, with no
//   lane minimum or maximum and no branch but a rare re-anchoring. Every
//   segment curved: the diagonal 0 to 10 % faster, the radial 25 %; straight
//   ramps 40 to 80 % slower, so it would have been a second path for the
//   densest ramps only.

HWY_BEFORE_NAMESPACE();
namespace lumora {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DU = hn::RebindToUnsigned<DF>;
using VF = hn::Vec<DF>;
using VU = hn::Vec<DU>;
using DI = hn::RebindToSigned<DF>;
using VI = hn::Vec<DI>;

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
// the previous one takes that segment's coefficients directly, and one whose
// lanes lie in that segment and a neighbour of it chooses between the two
// lane by lane. Others find each lane's segment among the few the vector
// spans, or, spanning more segments than lanes, in the ramp's cell table, at
// a cost that does not grow with the number of stops. All give the same
// value for a given t.
// With a dither row, each lane's offset from it is added before rounding, in
// every one of these paths alike.
class Colorizer {
public:
    // tPerLane: about how far t moves from one lane to the next.
    Colorizer(const ColorRamp& ramp, const float* dither, float tPerLane)
        : m_ramp(ramp), m_dither(dither),
          m_search(float(ramp.Count()) * tPerLane * float(hn::Lanes(DF())) >= kSearchedSegments)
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
            return EvaluateCurrent(t, DitherOf(column));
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
        if (m_segment + 1 < m_ramp.Count() && InSegments(t, m_segment, m_segment + 1))
            return EvaluatePair(t, m_segment, dither);
        if (m_segment > 0 && InSegments(t, m_segment - 1, m_segment))
            return EvaluatePair(t, m_segment - 1, dither);
        const DF df;
        const float low = std::clamp(hn::GetLane(hn::MinOfLanes(df, t)), 0.0f, 1.0f);
        const float high = std::clamp(hn::GetLane(hn::MaxOfLanes(df, t)), 0.0f, 1.0f);
        size_t first, last;
        if (!Near(low, high, first, last)) {
            first = m_ramp.SegmentAt(low);
            last = m_ramp.SegmentAt(high);
        }
        if (last - first >= hn::Lanes(df)) {
            m_perLaneRun = kPerLaneRun;
            return PerLane(t, dither);
        }
        const VU packed = Pick(t, first, last, dither);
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

    // From this many segments a vector on average (by the ramp's count and
    // how fast t moves), the lanes find theirs by a binary search.
    static constexpr float kSearchedSegments = 4.0f;
    // Segments denser than pixels stay so for a while: after a vector that
    // went lane by lane, this many more do so without trying the others.
    static constexpr int kPerLaneRun = 4;

    // Lanes whose segments lie in first .. last, fewer than a vector's width
    // apart: each lane's offset from first picks the fields of its segment out
    // of the ramp's columns from first, by permutes.
    HWY_INLINE VU Pick(VF t, size_t first, size_t last, VF dither) const
    {
        const DF df;
        const DU du;
        const VI offset = m_search ? SearchOffsets(t, first) : CountOffsets(t, first, last);
        const auto lanes = hn::IndicesFromVec(df, offset);
        const VF start = hn::TableLookupLanes(hn::LoadU(df, m_ramp.Starts() + first), lanes);
        const VU color = hn::TableLookupLanes(hn::LoadU(du, m_ramp.Colors() + first), hn::IndicesFromVec(du, offset));
        VF slope[4];
        for (int c = 0; c < 4; ++c)
            slope[c] = hn::TableLookupLanes(hn::LoadU(df, m_ramp.Slopes(c) + first), lanes);
        return EvaluateAt(t, start, color, slope, dither);
    }

    // Each lane's count of the starts after first's up to last's that it reaches.
    HWY_INLINE VI CountOffsets(VF t, size_t first, size_t last) const
    {
        const DF df;
        const DI di;
        VI offset = hn::Zero(di);
        for (size_t k = first + 1; k <= last; ++k)
            offset = hn::Sub(offset, hn::VecFromMask(di, hn::RebindMask(di, hn::Ge(t, hn::Set(df, m_ramp.Starts()[k])))));
        return offset;
    }

    // The same count by a binary search over the starts after first's, in a
    // fixed number of steps: no branch on how many segments the lanes span.
    HWY_INLINE VI SearchOffsets(VF t, size_t first) const
    {
        const DF df;
        const DI di;
        const VF after = hn::LoadU(df, m_ramp.Starts() + first + 1);
        VI offset = hn::Zero(di);
        for (int step = int(hn::Lanes(df)) / 2; step >= 1; step /= 2) {
            const VF bound = hn::TableLookupLanes(after, hn::IndicesFromVec(df, hn::Add(offset, hn::Set(di, step - 1))));
            offset = hn::IfThenElse(hn::RebindMask(di, hn::Ge(t, bound)), hn::Add(offset, hn::Set(di, step)), offset);
        }
        return offset;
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
            const DI di;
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
        m_segment = k;
        m_current = &m_ramp.At(k);
        m_offsets = m_ramp.Offsets(k);
    }

    HWY_INLINE bool InSegment(VF t) const { return Within(t, *m_current, *m_current); }

    // Whether every lane lies in segments first .. last.
    HWY_INLINE bool InSegments(VF t, size_t first, size_t last) const
    {
        return Within(t, m_ramp.At(first), m_ramp.At(last));
    }

    // Whether every lane lies from first's start up to last's end.
    static HWY_INLINE bool Within(VF t, const ColorRamp::Segment& first, const ColorRamp::Segment& last)
    {
        const DF df;
        return hn::AllTrue(df, hn::Ge(t, hn::Set(df, first.start))) &&
               hn::AllFalse(df, hn::Ge(t, hn::Set(df, last.end)));
    }

    // Evaluate lanes that lie in segment low or the next one, each with its
    // segment's fields; the last lane's segment becomes the current one.
    HWY_INLINE VU EvaluatePair(VF t, size_t low, VF dither)
    {
        const DF df;
        const ColorRamp::Segment& a = m_ramp.At(low);
        const ColorRamp::Segment& b = m_ramp.At(low + 1);
        const float* offsetsA = m_ramp.Offsets(low);
        const float* offsetsB = m_ramp.Offsets(low + 1);
        const auto upper = hn::Ge(t, hn::Set(df, b.start));
        VF offset[4], slope[4];
        for (int c = 0; c < 4; ++c) {
            offset[c] = hn::IfThenElse(upper, hn::Set(df, offsetsB[c]), hn::Set(df, offsetsA[c]));
            slope[c] = hn::IfThenElse(upper, hn::Set(df, b.slope[c]), hn::Set(df, a.slope[c]));
        }
        const VF start = hn::IfThenElse(upper, hn::Set(df, b.start), hn::Set(df, a.start));
        const VU packed = Evaluate(t, start, offset, slope, dither);
        Load(hn::ExtractLane(t, hn::Lanes(df) - 1) >= b.start ? low + 1 : low);
        return packed;
    }

    // Evaluate in the current segment.
    HWY_INLINE VU EvaluateCurrent(VF t, VF dither) const
    {
        const DF df;
        VF offset[4], slope[4];
        for (int c = 0; c < 4; ++c) {
            offset[c] = hn::Set(df, m_offsets[c]);
            slope[c] = hn::Set(df, m_current->slope[c]);
        }
        return Evaluate(t, hn::Set(df, m_current->start), offset, slope, dither);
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
    const bool m_search;  // Pick by SearchOffsets rather than CountOffsets
    int m_perLaneRun = 0;  // vectors left to go lane by lane straight away
    size_t m_segment = 0;
    const ColorRamp::Segment* m_current = nullptr;  // segment m_segment
    const float* m_offsets = nullptr;  // its ColorRamp::Offsets
};

}  // namespace HWY_NAMESPACE
}  // namespace lumora
HWY_AFTER_NAMESPACE();

#endif  // LUMORA_MODEL_COLORIZER_INL_H_
