// Interchange library (src/interchange/, lumora_interchange): no Qt.
#include "GimpSegment.h"

#include <algorithm>
#include <cmath>

// Decisions (GIMP's public description of the .ggr format):
// - The factor of a segment runs from 0 at its left end to 1 at its right,
//   passing 0.5 at the midpoint: Linear in two straight pieces, Curved as
//   pos ^ (log 0.5 / log m), Sine, SphereIncreasing and SphereDecreasing as
//   bends of the linear factor, Step 0 before the midpoint and 1 from it.
// - Alpha mixes by the factor in every colouring. The HSV colourings mix
//   saturation and value by it and turn the hue counter-clockwise (rising)
//   or clockwise (falling), the way round the colouring names; two equal
//   hues do not turn. A grey's hue is 0.
// - A midpoint at an end of its segment puts the half-way colour there.

namespace lumora {

namespace {

constexpr double kPi = 3.14159265358979323846;

double LinearFactor(double pos, double m)
{
    if (pos <= m)
        return m > 0.0 ? 0.5 * pos / m : 0.5;
    return m < 1.0 ? 0.5 + 0.5 * (pos - m) / (1.0 - m) : 0.5;
}

double Factor(int blending, double pos, double m)
{
    const double linear = LinearFactor(pos, m);
    switch (blending) {
    case GimpSegment::Curved: {
        const double mm = std::clamp(m, 1e-10, 1.0 - 1e-10);
        return std::pow(pos, std::log(0.5) / std::log(mm));
    }
    case GimpSegment::Sine: return (std::sin(-kPi / 2.0 + kPi * linear) + 1.0) / 2.0;
    case GimpSegment::SphereIncreasing: return std::sqrt(std::max(0.0, 1.0 - (linear - 1.0) * (linear - 1.0)));
    case GimpSegment::SphereDecreasing: return 1.0 - std::sqrt(std::max(0.0, 1.0 - linear * linear));
    case GimpSegment::Step: return pos >= m ? 1.0 : 0.0;
    default: return linear;
    }
}

// Hue, saturation, value in 0..1.
std::array<double, 3> ToHsv(const GimpSegment::Color& c)
{
    const double r = c[0], g = c[1], b = c[2];
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    double h = 0.0;
    if (delta > 0.0) {
        if (max == r)
            h = (g - b) / delta;
        else if (max == g)
            h = 2.0 + (b - r) / delta;
        else
            h = 4.0 + (r - g) / delta;
        h /= 6.0;
        if (h < 0.0)
            h += 1.0;
    }
    return {h, max > 0.0 ? delta / max : 0.0, max};
}

GimpSegment::Color FromHsv(double h, double s, double v, double alpha)
{
    h = (h - std::floor(h)) * 6.0;
    const int sector = std::min(int(h), 5);
    const double f = h - sector;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
    }
}

}  // namespace

GimpSegment::Color GimpSegment::At(double x) const
{
    const double width = right - left;
    const double pos = width > 0.0 ? std::clamp((x - left) / width, 0.0, 1.0) : 0.5;
    const double m = width > 0.0 ? std::clamp((middle - left) / width, 0.0, 1.0) : 0.5;
    const double f = Factor(blending, pos, m);
    const double alpha = leftColor[3] + (rightColor[3] - leftColor[3]) * f;
    if (coloring == Rgb) {
        Color c;
        for (size_t i = 0; i < 3; ++i)
            c[i] = leftColor[i] + (rightColor[i] - leftColor[i]) * f;
        c[3] = alpha;
        return c;
    }
    const auto a = ToHsv(leftColor);
    const auto b = ToHsv(rightColor);
    double turn = b[0] - a[0];
    if (coloring == HsvCounterClockwise && turn < 0.0)
        turn += 1.0;
    else if (coloring == HsvClockwise && turn > 0.0)
        turn -= 1.0;
    return FromHsv(a[0] + turn * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f, alpha);
}

}  // namespace lumora
