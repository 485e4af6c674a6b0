#pragma once

#include <utility>
#include <vector>

#include "model/CVantelData.h"

// A gradient of the type and size with the points, geometry left unset.
inline lumora::CVantelData Model(lumora::GradientType type, int w, int h, std::vector<lumora::GradientPoint> points)
{
    lumora::CVantelData d;
    d.m_type = type;
    d.m_width = w;
    d.m_height = h;
    d.m_points = std::move(points);
    return d;
}
