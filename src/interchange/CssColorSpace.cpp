/*
 * Converts CSS colour coordinates to sRGB and packs them as ARGB. ToLinearSrgb takes each
 * supported space through its transfer curve and matrices to linear-light sRGB, and Encode applies
 * sRGB's curve. InGamut decides whether an encoded result fits, and GamutMap brings one that does
 * not into 0..1 by lowering its Oklab chroma. Pack rounds to 8-bit levels, while Hsl and Hwb build
 * encoded sRGB straight from hue coordinates. Matrices are row-major and Apply multiplies them
 * with column vectors.
 */
#include "CssColorSpace.h"

#include <algorithm>
#include <cmath>

// Decisions:
// - Matrices and transfer curves are those CSS Color 4 publishes; every
//   space goes through CIE XYZ (D65, D50 spaces through the Bradford
//   adaptation) to linear sRGB.
// - Gamut mapping is CSS Color 4's binary search in OkLCh for sRGB output:
//   lightness 1 or more is white, 0 or less black; otherwise the chroma is
//   lowered until the clipped colour lies within a just noticeable
//   difference (0.02 in deltaEOK) of the unclipped one.

namespace lumora {

namespace {

using Triple = CssColorSpace::Triple;
using Matrix = std::array<Triple, 3>;

Triple Apply(const Matrix& m, const Triple& v)
{
    Triple out{};
    for (size_t r = 0; r < 3; ++r)
        out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
    return out;
}

// XYZ D65 to linear sRGB: the last step of every path through XYZ in ToLinearSrgb.
constexpr Matrix kXyz65ToSrgb{{{3.2409699419045226, -1.537383177570094, -0.4986107602930034},
                               {-0.9692436362808796, 1.8759675015077202, 0.04155505740717559},
                               {0.05563007969699366, -0.20397695888897652, 1.0569715142428786}}};
constexpr Matrix kSrgbToXyz65{{{0.41239079926595934, 0.357584339383878, 0.1804807884018343},
                               {0.21263900587151027, 0.715168678767756, 0.07219231536073371},
                               {0.01933081871559182, 0.11919477979462598, 0.9505321522496607}}};
// Adapts D50 XYZ to D65; ProPhoto, D50 XYZ and Lab go through it.
constexpr Matrix kD50ToD65{{{0.955473421488075, -0.02309845494876471, 0.06325924320057072},
                            {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
                            {0.012314014864481998, -0.020507649298898964, 1.330365926242124}}};
constexpr Matrix kP3ToXyz65{{{0.4865709486482162, 0.26566769316909306, 0.1982172852343625},
                             {0.2289745640697488, 0.6917385218365064, 0.079286914093745},
                             {0.0, 0.04511338185890264, 1.043944368900976}}};
constexpr Matrix kA98ToXyz65{{{0.5766690429101305, 0.1855582379065463, 0.1882286462349947},
                              {0.29734497525053605, 0.6273635662554661, 0.07529145849399788},
                              {0.02703136138641234, 0.07068885253582723, 0.9913375368376388}}};
constexpr Matrix kProPhotoToXyz50{{{0.7977604896723027, 0.13518583717574031, 0.0313493495815248},
                                   {0.2880711282292934, 0.7118432178101014, 0.00008565396060525902},
                                   {0.0, 0.0, 0.8251046025104601}}};
constexpr Matrix kRec2020ToXyz65{{{0.6369580483012914, 0.14461690358620832, 0.1688809751634625},
                                  {0.2627002120112671, 0.6779980715188708, 0.05930171646986196},
                                  {0.0, 0.028072693049087428, 1.060985057710791}}};
// This pair of matrices, with the cube between them, takes Oklab to XYZ D65. The two matrices
// below, with a cube root, take it back.
constexpr Matrix kOklabToLms{{{1.0, 0.3963377773761749, 0.2158037573099136},
                              {1.0, -0.1055613458156586, -0.0638541728258133},
                              {1.0, -0.0894841775298119, -1.2914855480194092}}};
constexpr Matrix kLmsToXyz65{{{1.2268798758459243, -0.5578149944602171, 0.2813910456659647},
                              {-0.0405757452148008, 1.1122868032803170, -0.0717110580655164},
                              {-0.0763729366746601, -0.4214933324022432, 1.5869240198367816}}};
constexpr Matrix kXyz65ToLms{{{0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
                              {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
                              {0.0481771893596242, 0.2642395317527308, 0.6335478284694309}}};
constexpr Matrix kLmsToOklab{{{0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
                              {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
                              {0.0259040424655478, 0.7827717124575296, -0.8086757549230774}}};
// The D50 white point from its chromaticity x 0.3457, y 0.3585, scaled so that Y is 1.
constexpr Triple kD50White{0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

template <class Curve>
Triple EachChannel(const Triple& v, Curve curve)
{
    return {curve(v[0]), curve(v[1]), curve(v[2])};
}

// The transfer curve of sRGB and Display P3, mirrored for negative values.
double SrgbDecode(double v)
{
    const double a = std::fabs(v);
    return a <= 0.04045 ? v / 12.92 : std::copysign(std::pow((a + 0.055) / 1.055, 2.4), v);
}

// The inverse of SrgbDecode: about 0.214 encodes back to 0.5. Below 0.0031308 the curve is linear.
double SrgbEncode(double v)
{
    const double a = std::fabs(v);
    return a <= 0.0031308 ? v * 12.92 : std::copysign(1.055 * std::pow(a, 1.0 / 2.4) - 0.055, v);
}

// A pure power of 563/256, about 2.199, with no linear toe.
double A98Decode(double v) { return std::copysign(std::pow(std::fabs(v), 563.0 / 256.0), v); }

// Linear below 16/512 of the encoded value, then a power of 1.8.
double ProPhotoDecode(double v)
{
    const double a = std::fabs(v);
    return a <= 16.0 / 512.0 ? v / 16.0 : std::copysign(std::pow(a, 1.8), v);
}

// Linear below beta × 4.5, about 0.081 encoded; above it, the inverse of the Rec. 2020 power
// curve.
double Rec2020Decode(double v)
{
    constexpr double alpha = 1.09929682680944, beta = 0.018053968510807;
    const double a = std::fabs(v);
    return a < beta * 4.5 ? v / 4.5 : std::copysign(std::pow((a + alpha - 1.0) / alpha, 1.0 / 0.45), v);
}

// Inverse CIE Lab against the D50 white. For L 50 with a and b 0, f1 is 66/116, so Y is about
// 0.184, and X and Z follow from the white point.
Triple LabToXyz50(const Triple& lab)
{
    constexpr double kappa = 24389.0 / 27.0, epsilon = 216.0 / 24389.0;
    const double f1 = (lab[0] + 16.0) / 116.0;
    const double f0 = lab[1] / 500.0 + f1;
    const double f2 = f1 - lab[2] / 200.0;
    const auto cube = [&](double f) { return f * f * f > epsilon ? f * f * f : (116.0 * f - 16.0) / kappa; };
    // Y uses the cube only above L of kappa × epsilon, which is 8, and the linear segment below
    // it.
    const double y = lab[0] > kappa * epsilon ? f1 * f1 * f1 : lab[0] / kappa;
    return {cube(f0) * kD50White[0], y * kD50White[1], cube(f2) * kD50White[2]};
}

Triple OklabToXyz65(const Triple& lab)
{
    return Apply(kLmsToXyz65, EachChannel(Apply(kOklabToLms, lab), [](double v) { return v * v * v; }));
}

// Encoded sRGB to Oklab. cbrt keeps the sign for the negative LMS values of colours outside sRGB.
Triple EncodedToOklab(const Triple& srgb)
{
    const Triple lms = Apply(kXyz65ToLms, Apply(kSrgbToXyz65, EachChannel(srgb, SrgbDecode)));
    return Apply(kLmsToOklab, EachChannel(lms, [](double v) { return std::cbrt(v); }));
}

Triple OklabToEncoded(const Triple& lab)
{
    return CssColorSpace::Encode(Apply(kXyz65ToSrgb, OklabToXyz65(lab)));
}

Triple Clip(const Triple& srgb)
{
    return EachChannel(srgb, [](double v) { return std::clamp(v, 0.0, 1.0); });
}

// The Euclidean distance in Oklab between two encoded sRGB colours.
double DeltaEok(const Triple& a, const Triple& b)
{
    const Triple la = EncodedToOklab(a), lb = EncodedToOklab(b);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

}  // namespace

Triple CssColorSpace::ToLinearSrgb(Space space, const Triple& c)
{
    switch (space) {
    case Space::Srgb: return EachChannel(c, SrgbDecode);
    case Space::SrgbLinear: return c;
    case Space::DisplayP3: return Apply(kXyz65ToSrgb, Apply(kP3ToXyz65, EachChannel(c, SrgbDecode)));
    case Space::A98Rgb: return Apply(kXyz65ToSrgb, Apply(kA98ToXyz65, EachChannel(c, A98Decode)));
    case Space::ProPhotoRgb:
        return Apply(kXyz65ToSrgb, Apply(kD50ToD65, Apply(kProPhotoToXyz50, EachChannel(c, ProPhotoDecode))));
    case Space::Rec2020: return Apply(kXyz65ToSrgb, Apply(kRec2020ToXyz65, EachChannel(c, Rec2020Decode)));
    case Space::XyzD50: return Apply(kXyz65ToSrgb, Apply(kD50ToD65, c));
    case Space::XyzD65: return Apply(kXyz65ToSrgb, c);
    case Space::Lab: return Apply(kXyz65ToSrgb, Apply(kD50ToD65, LabToXyz50(c)));
    case Space::Oklab: return Apply(kXyz65ToSrgb, OklabToXyz65(c));
    }
    return c;
}

Triple CssColorSpace::Encode(const Triple& linear) { return EachChannel(linear, SrgbEncode); }

// Allows half a level either side, from about -0.00196 to 1.00196.
bool CssColorSpace::InGamut(const Triple& srgb)
{
    // Within half a level: clipping then changes no level.
    constexpr double epsilon = 0.5 / 255.0;
    return std::all_of(srgb.begin(), srgb.end(), [](double v) { return v >= -epsilon && v <= 1.0 + epsilon; });
}

// Binary search on chroma at fixed Oklab lightness and hue, to a precision of 0.0001.
Triple CssColorSpace::GamutMap(const Triple& srgb)
{
    constexpr double jnd = 0.02, epsilon = 0.0001;
    if (InGamut(srgb))
        return Clip(srgb);
    const Triple lab = EncodedToOklab(srgb);
    // Lightness at or past either end has no chroma to trade, so the result is white or black.
    if (lab[0] >= 1.0)
        return {1.0, 1.0, 1.0};
    if (lab[0] <= 0.0)
        return {0.0, 0.0, 0.0};
    const double chroma = std::hypot(lab[1], lab[2]);
    // Scales a and b together to chroma c, keeping the hue. With chroma 0 the colour stays grey.
    const auto withChroma = [&](double c) {
        const double scale = chroma > 0.0 ? c / chroma : 0.0;
        return OklabToEncoded({lab[0], lab[1] * scale, lab[2] * scale});
    };
    // If plain clipping already lands within the just noticeable difference, no search is needed.
    Triple clipped = Clip(srgb);
    if (DeltaEok(clipped, srgb) < jnd)
        return clipped;
    double low = 0.0, high = chroma;
    bool lowInGamut = true;
    while (high - low > epsilon) {
        const double c = (low + high) * 0.5;
        const Triple current = withChroma(c);
        // As long as no clipped candidate has been accepted, an in-gamut midpoint simply raises
        // the lower bound.
        if (lowInGamut && InGamut(current)) {
            low = c;
            continue;
        }
        clipped = Clip(current);
        const double e = DeltaEok(clipped, current);
        // A clipped result within the difference moves low up; once it comes within epsilon of the
        // difference itself, it is returned at once.
        if (e < jnd) {
            if (jnd - e < epsilon)
                return clipped;
            lowInGamut = false;
            low = c;
        } else {
            high = c;
        }
    }
    return clipped;
}

uint32_t CssColorSpace::Pack(const Triple& srgb, double alpha)
{
    // Each channel and the alpha are clamped to 0..1 and rounded to a level: an alpha of 0.5 gives
    // lround(127.5), which is 128, so 0x80.
    const auto level = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return level(alpha) << 24 | level(srgb[0]) << 16 | level(srgb[1]) << 8 | level(srgb[2]);
}

// CSS's HSL formula, with red at n 0, green at 8 and blue at 4. hsl(120, 1, 0.5) gives a = 0.5 and
// the channels (0, 1, 0).
Triple CssColorSpace::Hsl(double hue, double saturation, double lightness)
{
    // Brings the hue into 0..360, so that -30 becomes 330.
    hue = std::fmod(hue, 360.0);
    if (hue < 0.0)
        hue += 360.0;
    const double a = saturation * std::min(lightness, 1.0 - lightness);
    const auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30.0, 12.0);
        return lightness - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
    };
    return {f(0.0), f(8.0), f(4.0)};
}

Triple CssColorSpace::Hwb(double hue, double whiteness, double blackness)
{
    // When whiteness and blackness together reach 1 the colour is grey: 0.6 and 0.6 give 0.5.
    // Otherwise the pure hue is scaled by 1 - w - b and lifted by w.
    if (whiteness + blackness >= 1.0) {
        const double grey = whiteness / (whiteness + blackness);
        return {grey, grey, grey};
    }
    return EachChannel(Hsl(hue, 1.0, 0.5), [&](double v) { return v * (1.0 - whiteness - blackness) + whiteness; });
}

}  // namespace lumora
