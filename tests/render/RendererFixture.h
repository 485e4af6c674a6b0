#pragma once

// Shared by the renderer's tests: colours, gradients to draw, and running a
// check on every SIMD target the renderer was compiled for.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include "SimdTargets.h"
#include "model/CVantelData.h"
#include "model/ModelOf.h"
#include "render/Bitmap.h"

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

inline int Channel(uint32_t color, int c) { return int((color >> (8 * c)) & 0xFFu); }

inline std::vector<uint32_t> Pixels(const lumora::Bitmap& bmp)
{
    return {bmp.Pixels(), bmp.Pixels() + bmp.PixelCount()};
}

inline const std::vector<lumora::GradientPoint> kThreeStops = {
    {0.0f, 0xFFFFFFFFu, 0}, {37.5f, 0xC0203080u, 0}, {100.0f, 0xFF4EC0BBu, 0}};
inline const std::vector<lumora::GradientPoint> kBlackToWhite = {{0.0f, kBlack, 0}, {100.0f, kWhite, 0}};

inline lumora::CVantelData WithLine(lumora::CVantelData d, float x1, float y1, float x2, float y2)
{
    d.m_lineStart = {x1, y1};
    d.m_lineEnd = {x2, y2};
    return d;
}

inline lumora::CVantelData WithEllipse(lumora::CVantelData d, lumora::RectF ellipse)
{
    d.m_ellipse = ellipse;
    return d;
}

inline lumora::CVantelData WithCenter(lumora::CVantelData d, lumora::PointF center)
{
    d.m_center = center;
    return d;
}

// Many stops of assorted colours at uneven places, including a hard edge.
inline std::vector<lumora::GradientPoint> ManyStops()
{
    std::vector<lumora::GradientPoint> pts;
    uint32_t color = 0x80FF2040u;
    for (int i = 0; i <= 40; ++i) {
        const float pos = i == 21 ? pts.back().position : float(i * i) / 16.0f;
        pts.push_back({pos, color, 0});
        color = color * 1664525u + 1013904223u;
    }
    return pts;
}

// Thousands of points: count positions spread evenly over from..to percent,
// each taken by repeat points of different colours (hard edges), the list
// order scrambled when asked (the renderer draws by position).
struct StopSpread {
    int count;
    float from;
    float to;
    int repeat = 1;
    bool scrambled = false;
};

inline std::vector<lumora::GradientPoint> Stops(const StopSpread& spread)
{
    std::vector<lumora::GradientPoint> pts;
    uint32_t color = 0xC0FF2040u;
    for (int i = 0; i < spread.count; ++i) {
        const float pos = spread.from + (spread.to - spread.from) * float(i) / float(std::max(spread.count - 1, 1));
        for (int r = 0; r < spread.repeat; ++r) {
            pts.push_back({pos, color, 0});
            color = color * 1664525u + 1013904223u;
        }
    }
    if (spread.scrambled) {
        // 7919 is prime and no divisor of these sizes: a permutation.
        std::vector<lumora::GradientPoint> scrambled(pts.size());
        for (size_t i = 0; i < pts.size(); ++i)
            scrambled[i * 7919 % pts.size()] = pts[i];
        pts = scrambled;
    }
    return pts;
}

// Cases large enough to be shared between two threads run on the best target
// alone: rows are shared the same way on every target, and smaller cases of
// the same shapes run the same kernels on the others.
inline std::vector<int64_t> TargetsFor(bool bestTargetOnly)
{
    const std::vector<int64_t> all = SimdTargets();
    return bestTargetOnly ? std::vector<int64_t>{all.front()} : all;
}

// Names a parameterised test after its case's name.
template <class CaseT>
std::string CaseName(const testing::TestParamInfo<CaseT>& info)
{
    return info.param.name;
}
