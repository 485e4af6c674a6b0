#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "model/CVantelData.h"
#include "render/Bitmap.h"
#include "render/GradientRenderer.h"
#include "render/RendererFixture.h"

// The picture computed independently in double precision: t (or s) at a pixel
// centre, and the exact, unrounded channel values there.
class Reference {
public:
    explicit Reference(const lumora::CVantelData& d) : m_data(d)
    {
        std::vector<float> p;
        std::vector<uint32_t> c;
        d.BuildStops(p, c);
        std::vector<size_t> order(p.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return p[a] < p[b]; });
        for (size_t i : order) {
            m_pos.push_back(p[i]);
            m_col.push_back(c[i]);
        }
        for (size_t k = 0; k + 1 < m_pos.size(); ++k)
            if (m_pos[k] == m_pos[k + 1] && m_col[k] != m_col[k + 1])
                m_edges.push_back(m_pos[k]);
    }

    size_t SegmentAt(double t) const
    {
        const auto after = std::upper_bound(m_pos.begin(), m_pos.end(), t, [](double v, float p) { return v < p; });
        return after == m_pos.begin() ? 0 : size_t(after - m_pos.begin()) - 1;
    }

    // Exact value of channel c at t in 0..1: the last stop at or below t starts the segment.
    double ChannelAt(double t, int c) const
    {
        const size_t k = SegmentAt(t);
        if (k + 1 == m_pos.size())
            return Channel(m_col.back(), c);
        const double f = (t - m_pos[k]) / (double(m_pos[k + 1]) - m_pos[k]);
        return Channel(m_col[k], c) + (Channel(m_col[k + 1], c) - Channel(m_col[k], c)) * f;
    }

    // How far channel c may be off at t: one level, plus what the float
    // error of t (tError, by default well below 1e-6) moves the value on a
    // steep segment.
    double ToleranceAt(double t, int c, double tError = 1e-6) const
    {
        const size_t k = SegmentAt(t);
        if (k + 1 == m_pos.size())
            return 1.0;
        const double slope = (Channel(m_col[k + 1], c) - Channel(m_col[k], c)) / (double(m_pos[k + 1]) - m_pos[k]);
        return 1.0 + std::fabs(slope) * tError;
    }

    // True when t lies within eps of a hard edge.
    bool NearEdge(double t, double eps) const
    {
        const auto near = std::lower_bound(m_edges.begin(), m_edges.end(), t - eps);
        return near != m_edges.end() && *near < t + eps;
    }

    static double Mirror(double t)
    {
        t = std::fmod(std::fabs(t), 2.0);
        return t > 1.0 ? 2.0 - t : t;
    }

    double LinearT(int i, int j) const
    {
        const double w = m_data.m_width, h = m_data.m_height;
        double sx = -w / 2, sy = -h / 2, ex = -w / 2, ey = h / 2;
        if (m_data.m_type == lumora::LeftToRight) {
            ex = w / 2;
            ey = -h / 2;
        } else if (m_data.m_type == lumora::Diagonal) {
            const auto [s, e] = m_data.GetBrushLine();
            sx = s.x, sy = s.y, ex = e.x, ey = e.y;
        }
        const double px = i - (w - 1) / 2, py = j - (h - 1) / 2;
        const double dx = ex - sx, dy = ey - sy;
        return Mirror(((px - sx) * dx + (py - sy) * dy) / (dx * dx + dy * dy));
    }

    // s along the ray from the centre; 1 outside. q is the pixel's ellipse
    // measure (1 on the outline).
    double RadialS(int i, int j, double* q) const
    {
        lumora::RectF r;
        lumora::PointF c;
        m_data.GetEllipse(r, c);
        const double rx = std::fabs(double(r.width)) / 2, ry = std::fabs(double(r.height)) / 2;
        const double ex = r.x + double(r.width) / 2, ey = r.y + double(r.height) / 2;
        const double px = i - (m_data.m_width - 1) / 2.0, py = j - (m_data.m_height - 1) / 2.0;
        *q = ((px - ex) / rx) * ((px - ex) / rx) + ((py - ey) / ry) * ((py - ey) / ry);
        if (!(*q < 1.0))
            return 1.0;
        const double dx = (px - c.x) / rx, dy = (py - c.y) / ry;
        const double ux = (c.x - ex) / rx, uy = (c.y - ey) / ry;
        const double a = dx * dx + dy * dy;
        if (a == 0.0)
            return 0.0;
        const double b = 2 * (ux * dx + uy * dy), cc = ux * ux + uy * uy - 1;
        const double lambda = (-b + std::sqrt(b * b - 4 * a * cc)) / (2 * a);
        return std::min(1.0, 1.0 / lambda);
    }

    // Where a pixel of the shapes of the Radial type takes its colour, from
    // their rules: t, how far a float computation of it may stray (tError),
    // and whether the pixel lies too close to a jump of t (an outline drawn
    // as Pad, the seam of a repeat, the centre of a conic) to be compared.
    struct ShapeSample {
        double t = 0.0;
        double tError = 1e-6;
        bool skip = false;
    };

    // Any type's sample; a radial drawn as Pad skips its outline, and every
    // type skips its hard edges.
    ShapeSample SampleAt(int i, int j) const
    {
        ShapeSample sample;
        if (m_data.DrawnShape() != lumora::GradientShape::OfType || m_data.DrawnSpread() == lumora::Spread::Repeat ||
            m_data.DrawnSpread() == lumora::Spread::Reflect) {
            sample = ShapeAt(i, j);
        } else if (m_data.m_type == lumora::Radial) {
            double q;
            sample.t = RadialS(i, j, &q);
            sample.skip = std::fabs(q - 1.0) < 1e-3;
        } else {
            sample.t = LinearT(i, j);
        }
        sample.skip = sample.skip || NearEdge(sample.t, std::max(1e-5, 4.0 * sample.tError));
        return sample;
    }

    ShapeSample ShapeAt(int i, int j) const
    {
        using lumora::GradientShape;
        const GradientShape shape = m_data.DrawnShape();
        if (shape == GradientShape::Conic || shape == GradientShape::Spiral)
            return AngleAt(i, j, shape == GradientShape::Spiral);
        double q;
        const double s = BoxS(i, j, shape, &q);
        ShapeSample sample{.tError = 4e-6 * std::max(1.0, s)};
        switch (m_data.DrawnSpread()) {
        case lumora::Spread::Repeat:
            sample.t = std::isnan(s) ? 1.0 : s - std::floor(s);
            sample.skip = std::isnan(s) ? std::fabs(q - 1.0) < 1e-3 : std::fabs(s - std::round(s)) < 1e-4;
            break;
        case lumora::Spread::Reflect:
            sample.t = std::isnan(s) ? 1.0 : Mirror(s);
            sample.skip = std::isnan(s) && std::fabs(q - 1.0) < 1e-3;
            break;
        default:
            sample.t = std::isnan(s) || q >= 1.0 ? 1.0 : std::min(s, 1.0);
            sample.skip = std::fabs(q - 1.0) < 1e-3;
            break;
        }
        return sample;
    }

    // The box's shape in the box scaled to -1..1: 1 on its outline.
    static double ShapeNorm(lumora::GradientShape shape, double x, double y)
    {
        if (shape == lumora::GradientShape::Diamond)
            return std::fabs(x) + std::fabs(y);
        if (shape == lumora::GradientShape::Square)
            return std::max(std::fabs(x), std::fabs(y));
        return std::hypot(x, y);
    }

    // s = |CP| / |CB|, B where the ray from the centre C through P leaves the
    // shape, found by bisection along the ray (ratios along a ray survive the
    // scaling to -1..1); NaN for a pixel outside when the centre is outside
    // too. q is the pixel's norm.
    double BoxS(int i, int j, lumora::GradientShape shape, double* q) const
    {
        lumora::RectF r;
        lumora::PointF c;
        m_data.GetEllipse(r, c);
        const double rx = std::fabs(double(r.width)) / 2, ry = std::fabs(double(r.height)) / 2;
        const double ex = r.x + double(r.width) / 2, ey = r.y + double(r.height) / 2;
        const double x = (i - (m_data.m_width - 1) / 2.0 - ex) / rx, y = (j - (m_data.m_height - 1) / 2.0 - ey) / ry;
        const double ux = (c.x - ex) / rx, uy = (c.y - ey) / ry;
        const double vx = x - ux, vy = y - uy;
        *q = ShapeNorm(shape, x, y);
        if (vx == 0.0 && vy == 0.0)
            return 0.0;
        const bool centerInside = ShapeNorm(shape, ux, uy) < 1.0;
        if (!centerInside && *q >= 1.0)
            return std::nan("");
        double lo = centerInside ? 0.0 : 1.0, hi = 1.0;
        while (ShapeNorm(shape, ux + hi * vx, uy + hi * vy) <= 1.0)
            hi *= 2.0;
        for (int k = 0; k < 64; ++k) {
            const double mid = (lo + hi) / 2;
            (ShapeNorm(shape, ux + mid * vx, uy + mid * vy) <= 1.0 ? lo : hi) = mid;
        }
        return 1.0 / lo;
    }

    // Conic and spiral: the angle of P - C clockwise on screen from straight
    // up, less A, in turns modulo 1; the spiral adds |P - C| / L.
    ShapeSample AngleAt(int i, int j, bool spiral) const
    {
        constexpr double kPi = 3.14159265358979323846;
        lumora::RectF r;
        lumora::PointF c;
        m_data.GetEllipse(r, c);
        const double dx = i - (m_data.m_width - 1) / 2.0 - c.x, dy = j - (m_data.m_height - 1) / 2.0 - c.y;
        const double distance = std::hypot(dx, dy);
        const double degrees = std::atan2(dx, -dy) * 180.0 / kPi;
        double u = (degrees - double(m_data.m_angle)) / 360.0;
        u -= std::floor(u);
        // Float pixel offsets from a centre up to a few thousand pixels away.
        ShapeSample sample{.tError = 1e-6 + 2e-4 / std::max(distance, 1e-9)};
        if (spiral) {
            const double turns = distance / double(m_data.GetTurnLength());
            sample.tError += std::fabs(turns) * 1e-6;
            u += turns;
            u -= std::floor(u);
        }
        if (!spiral && m_data.DrawnSpread() == lumora::Spread::Reflect) {
            sample.t = Mirror(2.0 * u);
            sample.tError *= 2.0;
            sample.skip = distance < 0.5;
            return sample;
        }
        sample.t = u;
        sample.skip = distance < 0.5 || std::min(u, 1.0 - u) < 4.0 * sample.tError;
        return sample;
    }

    const lumora::CVantelData& m_data;
    std::vector<float> m_pos;
    std::vector<uint32_t> m_col;
    std::vector<double> m_edges;  // positions of hard edges, ascending
};

// Compares every pixel of d's rendering (rounded or dithered) with the
// reference picture of `picture` (d itself unless given): each channel within
// one level, except pixels on an outline drawn as Pad, right at a hard edge,
// on the seam of a repeat or at the centre of a conic.
inline void ExpectMatchesReference(
    const lumora::CVantelData& d, const lumora::CVantelData& picture,
    lumora::GradientRenderer::Quantize quantize = lumora::GradientRenderer::Quantize::Round)
{
    const Reference ref(picture);
    const std::shared_ptr<lumora::Bitmap> bmp = lumora::GradientRenderer(d).Render(quantize);
    ASSERT_TRUE(bmp);
    ASSERT_EQ(bmp->Width(), d.m_width);
    ASSERT_EQ(bmp->Height(), d.m_height);
    int failures = 0;
    for (int j = 0; j < d.m_height && failures < 5; ++j) {
        for (int i = 0; i < d.m_width && failures < 5; ++i) {
            const Reference::ShapeSample sample = ref.SampleAt(i, j);
            if (sample.skip)
                continue;
            const double t = sample.t, tError = sample.tError;
            const uint32_t got = bmp->Row(j)[i];
            for (int c = 0; c < 4; ++c) {
                const double want = ref.ChannelAt(t, c);
                if (std::fabs(Channel(got, c) - want) > ref.ToleranceAt(t, c, tError)) {
                    ADD_FAILURE() << "pixel (" << i << ", " << j << ") channel " << c << ": got " << Channel(got, c)
                                  << ", exact " << want << " at t " << t;
                    ++failures;
                    break;
                }
            }
        }
    }
}

inline void ExpectMatchesReference(const lumora::CVantelData& d)
{
    ExpectMatchesReference(d, d);
}
