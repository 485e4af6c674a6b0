#pragma once

#include <string>
#include <vector>

#include "model/CVantelData.h"

namespace lumora {

// A gradient read from another program's form, as a whole project: points,
// segment curves, interpolation method, shape, geometry and image size.
struct ImportedGradient {
    CVantelData data;
    // The gradient's own name when the form has one (a .ggr's Name, an SVG
    // gradient's id), else empty.
    std::string name;
    // What the user is told, one English line each: the first of a layer
    // list taken, colours brought into sRGB, stops clipped.
    std::vector<std::string> notices;
};

}  // namespace lumora
