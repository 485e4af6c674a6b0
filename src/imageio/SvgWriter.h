#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <string>

namespace lumora {

class CVantelData;

// An SVG document that draws a model's gradient at its image size: a
// linearGradient with spreadMethod="reflect" for the linear types (the
// mirrored continuation), a radialGradient for Radial whose unit circle is
// transformed onto the ellipse with the centre as its focal point (which, as
// in the renderer, measures each pixel along the ray from the centre), its
// spreadMethod repeat or reflect for those spreads.
class SvgWriter {
public:
    // False for the shapes SVG has no gradient for: the conic, diamond,
    // square and spiral.
    static bool CanDraw(const CVantelData& data);
    // The document; data must be one SVG can draw.
    static std::string Document(const CVantelData& data);
};

}  // namespace lumora
