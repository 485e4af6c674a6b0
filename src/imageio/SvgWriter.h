#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <string>

namespace lumora {

class CVantelData;

// An SVG document that draws a model's gradient at its image size: a
// linearGradient with spreadMethod="reflect" for the linear types (the
// mirrored continuation), a radialGradient for Radial whose unit circle is
// transformed onto the ellipse with the centre as its focal point (which, as
// in the renderer, measures each pixel along the ray from the centre).
class SvgWriter {
public:
    static std::string Document(const CVantelData& data);
};

}  // namespace lumora
