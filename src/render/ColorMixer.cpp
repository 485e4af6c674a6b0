#include "ColorMixer.h"

#include <algorithm>
#include <cmath>

// Decisions:
// - Oklab uses the published matrices between linear-light sRGB, the cone
//   responses and Lab; sRGB's transfer curve is the standard piecewise one.
// - A colour whose OkLCh chroma is below kPowerlessChroma has no hue: greys
//   come out of the matrices with a chroma near 1e-8, the least coloured
//   8-bit colours near 5e-4. Its hue takes the other stop's, as CSS does
//   for a powerless hue; with both powerless the chroma stays 0 and the hue
//   does not matter.
// - Back in sRGB each channel is clamped to 0..1 (what browsers do when they
//   draw such gradients into sRGB); linear light is clamped before it is
//   encoded, which is the same thing.

namespace lumora {

namespace {

constexpr double kPowerlessChroma = 1e-4;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

double Decode(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

double Encode(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

using Triple = std::array<double, 3>;

Triple LinearToOklab(const Triple& rgb)
{
    const double l = std::cbrt(0.4122214708 * rgb[0] + 0.5363325363 * rgb[1] + 0.0514459929 * rgb[2]);
    const double m = std::cbrt(0.2119034982 * rgb[0] + 0.6806995451 * rgb[1] + 0.1073969566 * rgb[2]);
    const double s = std::cbrt(0.0883024619 * rgb[0] + 0.2817188376 * rgb[1] + 0.6299787005 * rgb[2]);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Triple OklabToLinear(const Triple& lab)
{
    const double l = lab[0] + 0.3963377774 * lab[1] + 0.2158037573 * lab[2];
    const double m = lab[0] - 0.1055613458 * lab[1] - 0.0638541728 * lab[2];
    const double s = lab[0] - 0.0894841775 * lab[1] - 1.2914855480 * lab[2];
    const double l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
    return {4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3,
            -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3,
            -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3};
}

double Unit(uint32_t color, int shift) { return double((color >> shift) & 0xFFu) / 255.0; }

}  // namespace

ColorMixer::ColorMixer(uint32_t from, uint32_t to, Interpolation method)
    : m_method(method),
      m_premultiplied(method != Interpolation::Standard),
      m_from(ToSpace(from, method)),
      m_to(ToSpace(to, method))
{
    if (method != Interpolation::OkLCh)
        return;
    double& h0 = m_from[2];
    double& h1 = m_to[2];
    if (std::isnan(h0) && std::isnan(h1))
        h0 = h1 = 0.0;
    else if (std::isnan(h0))
        h0 = h1;
    else if (std::isnan(h1))
        h1 = h0;
    // The shorter arc.
    if (h1 - h0 > 180.0)
        h0 += 360.0;
    else if (h1 - h0 < -180.0)
        h1 += 360.0;
}

ColorMixer ColorMixer::Premultiplied(uint32_t from, uint32_t to, Interpolation method)
{
    ColorMixer mixer(from, to, method);
    mixer.m_premultiplied = true;
    return mixer;
}

ColorMixer::Coords ColorMixer::ToSpace(uint32_t color, Interpolation method)
{
    const Triple srgb{Unit(color, 16), Unit(color, 8), Unit(color, 0)};
    const double alpha = Unit(color, 24);
    if (method == Interpolation::Standard)
        return {srgb[0], srgb[1], srgb[2], alpha};
    const Triple linear{Decode(srgb[0]), Decode(srgb[1]), Decode(srgb[2])};
    if (method == Interpolation::Linear)
        return {linear[0], linear[1], linear[2], alpha};
    const Triple lab = LinearToOklab(linear);
    if (method == Interpolation::Oklab)
        return {lab[0], lab[1], lab[2], alpha};
    const double chroma = std::hypot(lab[1], lab[2]);
    double hue = NAN;
    if (chroma >= kPowerlessChroma) {
        hue = std::atan2(lab[2], lab[1]) * kDegreesPerRadian;
        if (hue < 0.0)
            hue += 360.0;
    }
    return {lab[0], chroma, hue, alpha};
}

ColorMixer::Levels ColorMixer::FromSpace(const Coords& c, Interpolation method)
{
    Triple rgb{c[0], c[1], c[2]};
    if (method == Interpolation::OkLCh) {
        const double hue = c[2] / kDegreesPerRadian;
        rgb = OklabToLinear({c[0], c[1] * std::cos(hue), c[1] * std::sin(hue)});
    } else if (method == Interpolation::Oklab) {
        rgb = OklabToLinear(rgb);
    }
    if (method != Interpolation::Standard) {
        for (double& v : rgb)
            v = Encode(v);
    }
    const auto level = [](double v) { return std::clamp(v, 0.0, 1.0) * 255.0; };
    return {level(rgb[2]), level(rgb[1]), level(rgb[0]), level(c[3])};
}

ColorMixer::Levels ColorMixer::At(double u) const
{
    return FromSpace(CoordsAt(u), m_method);
}

ColorMixer::Coords ColorMixer::CoordsAt(double u) const
{
    const double a0 = m_from[3];
    const double a1 = m_to[3];
    const double alpha = a0 + (a1 - a0) * u;
    // Weights of the two stops: their alphas, or plain when straight.
    double w0 = 1.0 - u;
    double w1 = u;
    if (m_premultiplied && (a0 > 0.0 || a1 > 0.0)) {
        w0 *= a0;
        w1 *= a1;
        if (w0 + w1 == 0.0) {
            // An end whose alpha is 0: the limit from inside.
            w0 = a0 > 0.0 ? 1.0 : 0.0;
            w1 = a1 > 0.0 ? 1.0 : 0.0;
        }
    }
    const double sum = w0 + w1;
    Coords mixed{};
    for (int k = 0; k < 3; ++k)
        mixed[size_t(k)] = (w0 * m_from[size_t(k)] + w1 * m_to[size_t(k)]) / sum;
    if (m_method == Interpolation::OkLCh)  // the hue is not premultiplied
        mixed[2] = m_from[2] + (m_to[2] - m_from[2]) * u;
    mixed[3] = alpha;
    return mixed;
}

}  // namespace lumora
