#include "RampKnots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "ColorMixer.h"
#include "ColorRamp.h"

// Decisions:
// - Each span between two stops is walked from its start, each knot placed as
//   far on as the tolerance allows: a failed try shrinks the step by the
//   square root of its excess (the distance to a curve grows with the square
//   of the step), a passed one lets the next try be twice as long, and once a
//   step has passed and a longer one failed, the knot goes where halving the
//   gap between them (geometrically) leaves them within kCloseEnough. Every
//   knot fewer is a segment boundary fewer for the renderer to cross: 100
//   random points in OkLCh became 907 knots instead of 1,246.
// - A knot's channel need not be the exact level rounded: of the two whole
//   levels around it, both within the tolerance, it takes the one that keeps
//   the line from the last knot nearer the curve (the line then strays to
//   both sides of a bend, not to one). 10 to 12 % fewer knots: 100 random
//   points became 615 (Linear), 525 (Oklab) and 810 (OkLCh) instead of 692,
//   579 and 907.
// - Alpha keeps the last knot's level where that is one of the two and the
//   knot then strays less in all: a change of alpha between knots parts the
//   straight and the premultiplied readings unless the colours are nearly
//   equal. Choosing alpha by its own line alone, a stop of alpha 0 next to
//   one of alpha 1 flipped alpha between 0 and 1 at nearly every knot: 152,355
//   knots in OkLCh (green to blue), each a tiny step.
// - The canvas renders the same snapshot on every paint: each thread keeps
//   the knots of the last stops it expanded and hands them out again for the
//   same stops and method.
// - A shaped segment is followed as the curve of its mixing fraction, in two
//   halves that meet at its midpoint (where Linear and the eased curves turn
//   a corner); a straight half costs no knot in between. Step is a hard edge
//   at its midpoint.
// - Follow places knots the same way along any colour curve its caller
//   gives (the hue turns of a GIMP gradient's HSV segments), judged as
//   straight sRGB mixing.
// - For CSS, which mixes in the method's space between stops, a knot's
//   colour is its exact colour rounded and the line between knots is mixed
//   in that space.
// - A try is judged at kSamples points evenly inside it against the exact
//   colour, with a margin to 1 level that covers the curve between samples
//   and the renderer's float arithmetic. Where a channel is clamped to the
//   sRGB gamut the curve has corners, and a corner between two samples
//   strays at most 1/13 further than the nearer sample shows: 0.85 becomes
//   0.92 at worst.

namespace lumora {

namespace {

constexpr int kSamples = 12;
constexpr double kGrowth = 2.0;
// A knot is placed once the longest step known to pass is this close to
// the shortest known to fail.
constexpr double kCloseEnough = 1.1;

uint32_t Pack(const ColorMixer::Levels& levels)
{
    uint32_t color = 0;
    for (int c = 0; c < 4; ++c)
        color |= uint32_t(std::lround(levels[size_t(c)])) << (8 * c);
    return color;
}

double Channel(uint32_t color, int c) { return double((color >> (8 * c)) & 0xFFu); }

using Samples = std::array<ColorMixer::Levels, kSamples>;

// Where sample j lies between two knots, as a fraction of the way.
double Fraction(int j) { return double(j) / double(kSamples + 1); }

// The largest distance of channel c from the samples, on the line from
// level a to level b.
double Stray(const Samples& exact, int c, double a, double b)
{
    double worst = 0.0;
    for (int j = 1; j <= kSamples; ++j)
        worst = std::max(worst, std::fabs(a + (b - a) * Fraction(j) - exact[size_t(j - 1)][size_t(c)]));
    return worst;
}

// How far mixing knot a to knot b premultiplied strays from mixing them
// straight, as a multiple of what is allowed: renderers of SVG do either.
double PremultipliedExcess(uint32_t a, uint32_t b)
{
    const double alphaA = Channel(a, 3);
    const double alphaB = Channel(b, 3);
    double worst = 0.0;
    if (alphaA == alphaB)
        return worst;
    for (int j = 1; j <= kSamples; ++j) {
        const double f = Fraction(j);
        const double alpha = alphaA + (alphaB - alphaA) * f;
        for (int c = 0; c < 3 && alpha > 0.0; ++c) {
            const double straight = Channel(a, c) + (Channel(b, c) - Channel(a, c)) * f;
            const double premultiplied = (Channel(a, c) * alphaA * (1.0 - f) + Channel(b, c) * alphaB * f) / alpha;
            worst = std::max(worst, std::fabs(premultiplied - straight) / RampKnots::kPremultipliedTolerance);
        }
    }
    return worst;
}

// The exact colours of one span as a function of u, its fraction: the mixer
// at the mixing fraction of a stretch x0..x1 of a shaped segment.
class SpanCurve {
public:
    SpanCurve(const ColorMixer& mixer, const SegmentShape& shape, double x0, double x1)
        : m_mixer(mixer), m_shape(shape), m_x0(x0), m_x1(x1)
    {
    }
    ColorMixer::Levels At(double u) const
    {
        if (m_shape.IsDefault())
            return m_mixer.At(u);
        return m_mixer.At(m_shape.Mix(m_x0 + (m_x1 - m_x0) * u));
    }

private:
    const ColorMixer& m_mixer;
    SegmentShape m_shape;
    double m_x0, m_x1;
};

// A knot's colour and how far the straight line to it from the last knot
// strays, as a multiple of what is allowed: at most 1 passes.
struct Fit {
    uint32_t color;
    double excess;
};

// A knot's level for channel c of the exact one, and the largest distance
// of the line to it from level a: the rounded level, or the other whole level
// around the exact one when that is within the tolerance and keeps the line
// nearer the samples. final: the span's end, which keeps the stop's own colour.
std::pair<double, double> ChooseLevel(const Samples& exact, int c, double a, double level, bool final)
{
    const double rounded = double(std::lround(level));
    const double stray = Stray(exact, c, a, rounded);
    const double other = rounded == std::floor(level) ? std::ceil(level) : std::floor(level);
    if (final || other == rounded || other < 0.0 || other > 255.0 || std::fabs(other - level) > RampKnots::kTolerance)
        return {rounded, stray};
    const double otherStray = Stray(exact, c, a, other);
    return otherStray < stray ? std::pair{other, otherStray} : std::pair{rounded, stray};
}

// Any colour as a function of u, 0..1: a curve for AddSpan.
class FunctionCurve {
public:
    explicit FunctionCurve(const RampKnots::Curve& curve) : m_curve(curve) {}
    ColorMixer::Levels At(double u) const { return m_curve(u); }

private:
    const RampKnots::Curve& m_curve;
};

// The knot at u = ub after knot a at ua, each channel's level by ChooseLevel;
// alpha keeps the level of knot a instead where that is the other level
// around the exact one and strays less in all.
template <class Curve>
Fit FitKnot(const Curve& curve, double ua, uint32_t a, double ub)
{
    Samples exact;
    for (int j = 1; j <= kSamples; ++j)
        exact[size_t(j - 1)] = curve.At(ua + (ub - ua) * Fraction(j));
    const ColorMixer::Levels atB = curve.At(ub);
    const bool final = ub >= 1.0;
    Fit colour{0u, 0.0};
    for (int c = 0; c < 3; ++c) {
        const double level = atB[size_t(c)];
        const auto [chosen, stray] = ChooseLevel(exact, c, Channel(a, c), level, final);
        colour.color |= uint32_t(chosen) << (8 * c);
        colour.excess = std::max(colour.excess, std::max(stray, std::fabs(chosen - level)) / RampKnots::kTolerance);
    }
    const double alphaA = Channel(a, 3);
    const double alphaLevel = atB[3];
    const auto withAlpha = [&](double alpha) {
        const uint32_t color = colour.color | uint32_t(alpha) << 24;
        const double alphaExcess =
            std::max(Stray(exact, 3, alphaA, alpha), std::fabs(alpha - alphaLevel)) / RampKnots::kTolerance;
        return Fit{color, std::max({colour.excess, alphaExcess, PremultipliedExcess(a, color)})};
    };
    const Fit fit = withAlpha(ChooseLevel(exact, 3, alphaA, alphaLevel, final).first);
    if (final || Channel(fit.color, 3) == alphaA || std::fabs(alphaA - alphaLevel) > RampKnots::kTolerance)
        return fit;
    const Fit held = withAlpha(alphaA);
    return held.excess < fit.excess ? held : fit;
}

// The knot at u = ub after knot a at ua for mixing in the method's space:
// the exact colour rounded.
Fit FitKnotInSpace(const SpanCurve& curve, Interpolation method, double ua, uint32_t a, double ub)
{
    const ColorMixer::Levels atB = curve.At(ub);
    Fit fit{Pack(atB), 0.0};
    const ColorMixer drawn(a, fit.color, method);
    for (int j = 1; j <= kSamples; ++j) {
        const ColorMixer::Levels exact = curve.At(ua + (ub - ua) * Fraction(j));
        const ColorMixer::Levels line = drawn.At(Fraction(j));
        for (size_t c = 0; c < 4; ++c)
            fit.excess = std::max(fit.excess, std::fabs(line[c] - exact[c]) / RampKnots::kTolerance);
    }
    return fit;
}

struct Knots {
    std::vector<float> positions;
    std::vector<uint32_t> colors;

    void Add(float position, uint32_t color)
    {
        if (!positions.empty() && positions.back() == position && colors.back() == color)
            return;
        positions.push_back(position);
        colors.push_back(color);
    }
};

// A knot tried at a step from the last one.
struct Try {
    float position;
    double u;  // its fraction of the span
    Fit fit;
};

// How the knots of a span are judged: straight sRGB between them, or mixed
// in the method's space.
struct Judge {
    Interpolation method;
    RampKnots::Drawing drawing;

    Fit operator()(const SpanCurve& curve, double ua, uint32_t a, double ub) const
    {
        return drawing == RampKnots::Drawing::Straight ? FitKnot(curve, ua, a, ub)
                                                       : FitKnotInSpace(curve, method, ua, a, ub);
    }
    Fit operator()(const FunctionCurve& curve, double ua, uint32_t a, double ub) const
    {
        return FitKnot(curve, ua, a, ub);
    }
};

// The knots of the span from p0 to p1 (p0 < p1) along the curve.
template <class Curve>
void AddSpan(const Curve& curve, const Judge& judge, float p0, float p1, Knots& knots)
{
    const double width = double(p1) - double(p0);
    const double minStep = RampKnots::kMinSpacing / width;
    double u = 0.0;
    uint32_t a = Pack(curve.At(0.0));
    knots.Add(p0, a);
    // The knot's colour is that of its position as a float, where the
    // renderer puts it.
    const auto tryStep = [&](double step) {
        const float position = step >= 1.0 - u ? p1 : float(double(p0) + (u + step) * width);
        const double ub = position == p1 ? 1.0 : (double(position) - double(p0)) / width;
        return Try{position, ub, judge(curve, u, a, ub)};
    };
    double step = 1.0;
    while (u < 1.0) {
        double passed = 0.0, failed = INFINITY;
        Try knot{};
        for (;;) {
            const Try next = tryStep(step);
            const double excess = next.fit.excess;
            if (excess <= 1.0 || step <= minStep) {
                passed = step;
                knot = next;
                if (next.u >= 1.0 || failed / passed <= kCloseEnough)
                    break;
                step = std::min(failed == INFINITY ? step * kGrowth : std::sqrt(passed * failed), 1.0 - u);
            } else {
                failed = step;
                if (passed > 0.0 && failed / passed <= kCloseEnough)
                    break;
                const double guess = step * std::max(0.25, 0.9 / std::sqrt(excess));
                step = std::max({minStep, guess, passed > 0.0 ? std::sqrt(passed * failed) : 0.0});
            }
        }
        knots.Add(knot.position, knot.fit.color);
        u = knot.u;
        a = knot.fit.color;
        step = passed;
    }
}

// The knots of a shaped segment from stop (p0, c0) to (p1, c1), p0 < p1: its
// two halves either side of the midpoint, or a hard edge there for Step.
void AddShapedSpan(const SegmentShape& shape, const Judge& judge, float p0, uint32_t c0, float p1, uint32_t c1,
                   Knots& knots)
{
    const float middle = std::clamp(float(double(p0) + double(shape.midpoint) * (double(p1) - double(p0))), p0, p1);
    if (shape.curve == SegmentCurve::Step) {
        knots.Add(p0, c0);
        knots.Add(middle, c0);
        knots.Add(middle, c1);
        return;
    }
    const ColorMixer mixer(c0, c1, judge.method);
    if (middle > p0)
        AddSpan(SpanCurve(mixer, shape, 0.0, shape.midpoint), judge, p0, middle, knots);
    if (p1 > middle)
        AddSpan(SpanCurve(mixer, shape, shape.midpoint, 1.0), judge, middle, p1, knots);
}

// The stops in drawing order with the knots between them. A span whose
// segment is the default gets knots when straight drawing needs them (a
// method other than Standard).
Knots Between(Interpolation method, const std::vector<SegmentShape>& segments, RampKnots::Drawing drawing,
              const std::vector<float>& positions, const std::vector<uint32_t>& colors)
{
    const size_t n = std::min(positions.size(), colors.size());
    std::vector<float> clamped;
    const std::vector<size_t> order = ColorRamp::DrawingOrder(positions, n, clamped);
    const Judge judge{method, drawing};
    const bool straightNeedsKnots = drawing == RampKnots::Drawing::Straight && method != Interpolation::Standard;
    Knots knots;
    for (size_t k = 0; k + 1 < n; ++k) {
        const size_t i = order[k];
        const size_t j = order[k + 1];
        const SegmentShape shape = i < segments.size() ? segments[i] : SegmentShape{};
        if (!(clamped[j] > clamped[i]))
            knots.Add(clamped[i], colors[i]);  // a hard edge
        else if (!shape.IsDefault())
            AddShapedSpan(shape, judge, clamped[i], colors[i], clamped[j], colors[j], knots);
        else if (straightNeedsKnots)
            AddSpan(SpanCurve(ColorMixer(colors[i], colors[j], method), shape, 0.0, 1.0), judge, clamped[i],
                    clamped[j], knots);
        else
            knots.Add(clamped[i], colors[i]);
    }
    knots.Add(clamped[order[n - 1]], colors[order[n - 1]]);
    return knots;
}

}  // namespace

void RampKnots::Expand(Interpolation method, std::vector<float>& positions, std::vector<uint32_t>& colors)
{
    Expand(method, {}, Drawing::Straight, positions, colors);
}

void RampKnots::ExpandAfresh(Interpolation method, std::vector<float>& positions, std::vector<uint32_t>& colors)
{
    if (method == Interpolation::Standard || positions.empty() || colors.empty())
        return;
    Knots knots = Between(method, {}, Drawing::Straight, positions, colors);
    positions = std::move(knots.positions);
    colors = std::move(knots.colors);
}

void RampKnots::Follow(const Curve& curve, float p0, float p1, std::vector<float>& positions,
                       std::vector<uint32_t>& colors)
{
    Knots knots;
    if (p1 > p0)
        AddSpan(FunctionCurve(curve), Judge{Interpolation::Standard, Drawing::Straight}, p0, p1, knots);
    else
        knots.Add(p0, Pack(curve(0.0)));
    positions.insert(positions.end(), knots.positions.begin(), knots.positions.end());
    colors.insert(colors.end(), knots.colors.begin(), knots.colors.end());
}

void RampKnots::Expand(Interpolation method, const std::vector<SegmentShape>& segments, Drawing drawing,
                       std::vector<float>& positions, std::vector<uint32_t>& colors)
{
    const bool shaped = std::any_of(segments.begin(), segments.end(), [](const SegmentShape& s) { return !s.IsDefault(); });
    const bool straightNeedsKnots = drawing == Drawing::Straight && method != Interpolation::Standard;
    if (!(shaped || straightNeedsKnots) || positions.empty() || colors.empty())
        return;
    struct Expansion {
        Interpolation method = Interpolation::Standard;
        Drawing drawing = Drawing::Straight;
        std::vector<SegmentShape> segments;
        std::vector<float> positions;
        std::vector<uint32_t> colors;
        Knots knots;
    };
    thread_local Expansion last;
    if (last.method != method || last.drawing != drawing || last.segments != segments ||
        last.positions != positions || last.colors != colors)
        last = {method, drawing, segments, positions, colors, Between(method, segments, drawing, positions, colors)};
    positions = last.knots.positions;
    colors = last.knots.colors;
}

}  // namespace lumora
