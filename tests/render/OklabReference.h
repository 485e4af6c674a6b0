#pragma once

// An independent reference of perceptual colour mixing for the tests, written
// from the published definitions: sRGB's transfer curve, Oklab's two
// matrices (linear sRGB to cone responses, cube roots to Lab), their inverses
// worked out here by Cramer's rule, and CSS's premultiplied interpolation
// with the shorter hue arc. Plain double precision, no shortcuts.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace reference {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

inline constexpr Mat3 kLinearToLms{{{0.4122214708, 0.5363325363, 0.0514459929},
                                    {0.2119034982, 0.6806995451, 0.1073969566},
                                    {0.0883024619, 0.2817188376, 0.6299787005}}};
inline constexpr Mat3 kLmsToLab{{{0.2104542553, 0.7936177850, -0.0040720468},
                                 {1.9779984951, -2.4285922050, 0.4505937099},
                                 {0.0259040371, 0.7827717662, -0.8086757660}}};

inline Vec3 Apply(const Mat3& m, const Vec3& v)
{
    Vec3 r{};
    for (int i = 0; i < 3; ++i)
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

inline Mat3 Inverse(const Mat3& m)
{
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    return {{{(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
             {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
             {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}}};
}

inline double ToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
inline double ToGamma(double v)
{
    v = v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v;
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

inline Vec3 SrgbOf(uint32_t argb)
{
    return {double((argb >> 16) & 255) / 255.0, double((argb >> 8) & 255) / 255.0, double(argb & 255) / 255.0};
}

inline Vec3 LinearOf(uint32_t argb)
{
    const Vec3 s = SrgbOf(argb);
    return {ToLinear(s[0]), ToLinear(s[1]), ToLinear(s[2])};
}

inline Vec3 OklabOf(uint32_t argb)
{
    Vec3 lms = Apply(kLinearToLms, LinearOf(argb));
    for (double& x : lms)
        x = std::cbrt(x);
    return Apply(kLmsToLab, lms);
}

inline Vec3 LinearFromOklab(const Vec3& lab)
{
    Vec3 lms = Apply(Inverse(kLmsToLab), lab);
    for (double& x : lms)
        x = x * x * x;
    return Apply(Inverse(kLinearToLms), lms);
}

// Straight sRGB levels (red, green, blue, alpha), unrounded, of the colour a
// fraction u from c0 to c1 mixed in method "linear", "oklab" or "oklch".
inline std::array<double, 4> Mix(uint32_t c0, uint32_t c1, double u, const std::string& method)
{
    constexpr double pi = 3.14159265358979323846;
    const double a0 = double(c0 >> 24) / 255.0;
    const double a1 = double(c1 >> 24) / 255.0;
    const double alpha = a0 + (a1 - a0) * u;
    const double w0 = (1.0 - u) * a0, w1 = u * a1;
    Vec3 linear{};
    if (method == "linear" || method == "oklab") {
        const bool lab = method == "oklab";
        const Vec3 x0 = lab ? OklabOf(c0) : LinearOf(c0);
        const Vec3 x1 = lab ? OklabOf(c1) : LinearOf(c1);
        Vec3 x{};
        for (int k = 0; k < 3; ++k)
            x[k] = (w0 * x0[k] + w1 * x1[k]) / (w0 + w1);
        linear = lab ? LinearFromOklab(x) : x;
    } else {
        // OkLCh: an 8-bit grey has no hue and takes the other one's.
        const auto grey = [](uint32_t c) { return ((c >> 16) & 255) == ((c >> 8) & 255) && ((c >> 8) & 255) == (c & 255); };
        const Vec3 l0 = OklabOf(c0), l1 = OklabOf(c1);
        double h0 = std::atan2(l0[2], l0[1]) * 180.0 / pi, h1 = std::atan2(l1[2], l1[1]) * 180.0 / pi;
        if (grey(c0) && grey(c1))
            h0 = h1 = 0.0;
        else if (grey(c0))
            h0 = h1;
        else if (grey(c1))
            h1 = h0;
        if (h1 - h0 > 180.0)
            h1 -= 360.0;
        else if (h1 - h0 < -180.0)
            h1 += 360.0;
        const double chroma0 = grey(c0) ? 0.0 : std::hypot(l0[1], l0[2]);
        const double chroma1 = grey(c1) ? 0.0 : std::hypot(l1[1], l1[2]);
        const double L = (w0 * l0[0] + w1 * l1[0]) / (w0 + w1);
        const double C = (w0 * chroma0 + w1 * chroma1) / (w0 + w1);
        const double h = (h0 + (h1 - h0) * u) * pi / 180.0;
        linear = LinearFromOklab({L, C * std::cos(h), C * std::sin(h)});
    }
    return {ToGamma(linear[0]) * 255.0, ToGamma(linear[1]) * 255.0, ToGamma(linear[2]) * 255.0, alpha * 255.0};
}

// The same, rounded and packed as ARGB.
inline uint32_t MixedArgb(uint32_t c0, uint32_t c1, double u, const std::string& method)
{
    const std::array<double, 4> v = Mix(c0, c1, u, method);
    const auto level = [](double x) { return uint32_t(std::lround(x)); };
    return level(v[3]) << 24 | level(v[0]) << 16 | level(v[1]) << 8 | level(v[2]);
}

}  // namespace reference
