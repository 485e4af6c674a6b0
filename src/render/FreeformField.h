#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Interpolation.h"

namespace lumora {

class CVantelData;

// The freeform shape's points ready for the kernels: each point's place and
// its colour in the space of the project's interpolation method, and the
// rule that blends them. The colour at P is sum w_k c_k / sum w_k with
// w_k = 1 / |P - X_k|^p, premultiplied by alpha for the methods other than
// Standard; OkLCh takes the Oklab rule. At a point's own place, its colour.
class FreeformField {
public:
    explicit FreeformField(const CVantelData& data);

    // The pixel at centred coordinates (x, y), evaluated in double precision
    // (the kernels' way for pixels they cannot weigh in float: at or right
    // beside a point, or far from all of them). Levels unrounded, 0..255:
    // blue, green, red, alpha.
    void Levels(double x, double y, double levels[4]) const;

    size_t Count() const { return m_x.size(); }
    Interpolation Space() const { return m_space; }
    // The kernels weigh distances in units of scale pixels, so that the
    // weights of near and far points both stay within the float range.
    float Scale() const { return m_scale; }
    float Falloff() const { return m_falloff; }
    // Colours mixed premultiplied by alpha.
    bool Premultiplied() const { return m_premultiplied; }

    // Per point, the place in centred pixels, the colour's three coordinates
    // (premultiplied when Premultiplied()) and its alpha (0..1).
    const float* X() const { return m_x.data(); }
    const float* Y() const { return m_y.data(); }
    const float* C0() const { return m_c[0].data(); }
    const float* C1() const { return m_c[1].data(); }
    const float* C2() const { return m_c[2].data(); }
    const float* A() const { return m_a.data(); }

private:
    Interpolation m_space;
    float m_scale = 1.0f;
    float m_falloff = 2.0f;
    bool m_premultiplied = false;
    std::vector<float> m_x, m_y, m_a;
    std::vector<float> m_c[3];
    // The straight colours in double, for Levels.
    std::vector<std::array<double, 4>> m_coords;
};

}  // namespace lumora
