/*
 * Checks ColorMixer, which blends two ARGB stops at a fraction u, in four ways. It compares the
 * results with hand-worked colours, with the stops themselves at u = 0 and 1, and with the
 * double-precision functions of OklabReference.h over many pseudo-random pairs. At returns
 * unrounded Levels in blue, green, red, alpha order. Rounded packs these into one ARGB word so
 * they compare directly with hex constants, and Name gives the method string the reference
 * functions take. Translucent and clear stops check that the non-standard methods mix
 * premultiplied by alpha and that clear ends take the colour approached from inside.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "OklabReference.h"
#include "render/ColorMixer.h"

using namespace lumora;

namespace {

// Packs blue, green, red and alpha levels (indices 0 to 3) into 0xAARRGGBB, rounding half away
// from zero; for example, a level of 127.5 becomes 128, which is 0x80, so standard black to white
// at 0.5 reads 0xFF808080.
uint32_t Rounded(const ColorMixer::Levels& v)
{
    const auto level = [](double x) { return uint32_t(std::lround(x)); };
    return level(v[3]) << 24 | level(v[2]) << 16 | level(v[1]) << 8 | level(v[0]);
}

// Maps each method to the string the reference functions expect; "?" is reached only for a value
// outside the four enumerators.
const char* Name(Interpolation m)
{
    switch (m) {
    case Interpolation::Standard: return "standard";
    case Interpolation::Linear: return "linear";
    case Interpolation::Oklab: return "oklab";
    case Interpolation::OkLCh: return "oklch";
    }
    return "?";
}

// One stop pair, a method and a fraction u, with the packed ARGB colour the mixer must round to.
struct MixCase {
    const char* name;
    uint32_t from, to;
    Interpolation method;
    double u;
    uint32_t expected;
};

// In-between colours worked out by hand from the published definitions.
const MixCase kMixCases[] = {
    {.name = "standard black to white", .from = 0xFF000000, .to = 0xFFFFFFFF, .method = Interpolation::Standard, .u = 0.5, .expected = 0xFF808080},
    {.name = "standard keeps straight alpha", .from = 0x00FF0000, .to = 0xFF0000FF, .method = Interpolation::Standard, .u = 0.5, .expected = 0x80800080},
    {.name = "linear black to white", .from = 0xFF000000, .to = 0xFFFFFFFF, .method = Interpolation::Linear, .u = 0.5, .expected = 0xFFBCBCBC},
    {.name = "linear quarter", .from = 0xFF000000, .to = 0xFFFFFFFF, .method = Interpolation::Linear, .u = 0.25, .expected = 0xFF898989},
    {.name = "linear blue to yellow is grey", .from = 0xFF0000FF, .to = 0xFFFFFF00, .method = Interpolation::Linear, .u = 0.5, .expected = 0xFFBCBCBC},
    {.name = "oklab black to white", .from = 0xFF000000, .to = 0xFFFFFFFF, .method = Interpolation::Oklab, .u = 0.5, .expected = 0xFF636363},
    {.name = "oklab blue to yellow", .from = 0xFF0000FF, .to = 0xFFFFFF00, .method = Interpolation::Oklab, .u = 0.5, .expected = 0xFF6CABC7},
    {.name = "oklab red to green", .from = 0xFFFF0000, .to = 0xFF00FF00, .method = Interpolation::Oklab, .u = 0.5, .expected = 0xFFD0A800},
    {.name = "oklab red to blue quarter", .from = 0xFFFF0000, .to = 0xFF0000FF, .method = Interpolation::Oklab, .u = 0.25, .expected = 0xFFC6496D},
    {.name = "oklab white to blue", .from = 0xFFFFFFFF, .to = 0xFF0000FF, .method = Interpolation::Oklab, .u = 0.5, .expected = 0xFF74A3FF},
    {.name = "oklch blue to yellow keeps chroma", .from = 0xFF0000FF, .to = 0xFFFFFF00, .method = Interpolation::OkLCh, .u = 0.5, .expected = 0xFF00CFBD},
    {.name = "oklch red to green", .from = 0xFFFF0000, .to = 0xFF00FF00, .method = Interpolation::OkLCh, .u = 0.25, .expected = 0xFFFF5600},
    {.name = "oklch red to blue by magenta", .from = 0xFFFF0000, .to = 0xFF0000FF, .method = Interpolation::OkLCh, .u = 0.5, .expected = 0xFFBA00C2},
    {.name = "oklch white takes blue's hue", .from = 0xFFFFFFFF, .to = 0xFF0000FF, .method = Interpolation::OkLCh, .u = 0.5, .expected = 0xFF74A3FF},
    {.name = "oklch greys stay grey", .from = 0xFF000000, .to = 0xFFFFFFFF, .method = Interpolation::OkLCh, .u = 0.5, .expected = 0xFF636363},
    {.name = "premultiplied: clear red adds no red", .from = 0x00FF0000, .to = 0xFF0000FF, .method = Interpolation::Oklab, .u = 0.5, .expected = 0x800000FF},
    {.name = "premultiplied linear", .from = 0x00FF0000, .to = 0xFF0000FF, .method = Interpolation::Linear, .u = 0.25, .expected = 0x400000FF},
    {.name = "premultiplied half white to black", .from = 0x80FFFFFF, .to = 0xFF000000, .method = Interpolation::Oklab, .u = 0.5, .expected = 0xC0363636},
    {.name = "oklch clear red keeps its hue", .from = 0x00FF0000, .to = 0xFF0000FF, .method = Interpolation::OkLCh, .u = 0.5, .expected = 0x80A200AC},
};

}  // namespace

TEST(ColorMixer, InBetweenColoursOfStopPairs)
{
    // SCOPED_TRACE tags each failure with the case name, since all cases share one test.
    for (const MixCase& c : kMixCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rounded(ColorMixer(c.from, c.to, c.method).At(c.u)), c.expected);
        // Only the three non-standard methods are also checked against the reference, so the
        // hand-worked constants and the reference must agree on them as well.
        if (c.method != Interpolation::Standard) {
            EXPECT_EQ(reference::MixedArgb(c.from, c.to, c.u, Name(c.method)), c.expected);
        }
    }
}

TEST(ColorMixer, EndsAreTheStopsThemselves)
{
    // Stops include a translucent white and an almost clear magenta with alpha 1, whose colour
    // must survive the round trip exactly at both ends.
    for (Interpolation m : {Interpolation::Standard, Interpolation::Linear, Interpolation::Oklab, Interpolation::OkLCh}) {
        for (uint32_t from : {0xFF000000u, 0xFF123456u, 0x80FFFFFFu, 0x01FF00FFu}) {
            SCOPED_TRACE(std::string(Name(m)) + " " + std::to_string(from));
            const ColorMixer mixer(from, 0xFFFEDCBAu, m);
            EXPECT_EQ(Rounded(mixer.At(0.0)), from);
            EXPECT_EQ(Rounded(mixer.At(1.0)), 0xFFFEDCBAu);
        }
    }
}

// Many pairs, translucent ones included, against the reference in double precision.
TEST(ColorMixer, AgreesWithTheReferenceEverywhere)
{
    // A fixed seed gives the same 400 pairs on every run, so a failure can be reproduced; the
    // unsigned multiply and add wrap modulo 2^32.
    uint32_t seed = 12345;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    const std::pair<Interpolation, const char*> methods[] = {
        {Interpolation::Linear, "linear"}, {Interpolation::Oklab, "oklab"}, {Interpolation::OkLCh, "oklch"}};
    for (int pair = 0; pair < 400; ++pair) {
        uint32_t from = next(), to = next();
        // Three pairs in four are forced opaque; every fourth keeps its random alpha.
        if (pair % 4 != 0) {  // mostly opaque, some greys
            from |= 0xFF000000u;
            to |= 0xFF000000u;
        }
        // Every seventh pair starts from an opaque grey made by copying the low byte into red,
        // green and blue, e.g. a low byte of 0x5A gives 0xFF5A5A5A. Pair 0 hits both rules.
        if (pair % 7 == 0)
            from = 0xFF000000u | (from & 0xFFu) * 0x010101u;
        // Setting the lowest alpha bit makes alpha odd, so it is at least 1.
        from |= 0x01000000u;  // never fully transparent: the reference divides by alpha
        to |= 0x01000000u;
        for (const auto& [method, name] : methods) {
            const ColorMixer mixer(from, to, method);
            for (double u : {0.1, 0.37, 0.5, 0.81}) {
                const ColorMixer::Levels ours = mixer.At(u);
                const std::array<double, 4> ref = reference::Mix(from, to, u, name);
                // Channel c of ours maps to reference index 2 - c for the colours (blue to 2, red
                // to 0) and to 3 for alpha; the tolerance of 1e-3 is in levels of 0 to 255, and
                // ASSERT stops at the first mismatch.
                for (int c = 0; c < 4; ++c)  // ours: blue, green, red, alpha; the reference: red first
                    ASSERT_NEAR(ours[size_t(c)], ref[c == 3 ? 3 : size_t(2 - c)], 1e-3)
                        << name << " " << std::hex << from << " " << to << " u " << u << " channel " << c;
            }
        }
    }
}

// Where alpha is 0 at an end the colour is the limit from inside, so that the
// ramp has no jump there; with both ends transparent the colours mix as if opaque.
TEST(ColorMixer, TransparentEndsTakeTheLimitFromInside)
{
    for (Interpolation m : {Interpolation::Linear, Interpolation::Oklab, Interpolation::OkLCh}) {
        SCOPED_TRACE(Name(m));
        const ColorMixer fromClear(0x00FF0000u, 0xFF0000FFu, m);
        // At u = 0 the clear end must round to the colour just inside the ramp, with only its
        // alpha byte cleared by the mask.
        EXPECT_EQ(Rounded(fromClear.At(0.0)), Rounded(fromClear.At(1e-9)) & 0x00FFFFFFu);
        const ColorMixer toClear(0xFF0000FFu, 0x00FF0000u, m);
        EXPECT_EQ(Rounded(toClear.At(1.0)), Rounded(toClear.At(1.0 - 1e-9)) & 0x00FFFFFFu);
        // With both ends clear, the ends still give back their own colours, black and white, with
        // alpha 0.
        EXPECT_EQ(Rounded(ColorMixer(0x00000000u, 0x00FFFFFFu, m).At(0.0)), 0x00000000u);
        EXPECT_EQ(Rounded(ColorMixer(0x00000000u, 0x00FFFFFFu, m).At(1.0)), 0x00FFFFFFu);
    }
    // Without hue, the limit is the other stop's colour.
    EXPECT_EQ(Rounded(ColorMixer(0x00FF0000u, 0xFF0000FFu, Interpolation::Oklab).At(0.0)), 0x000000FFu);
}
