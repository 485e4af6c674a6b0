#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <string>

namespace lumora {

class CVantelData;

// A CSS background value that draws a model's gradient at its image size,
// for the pictures CSS expresses exactly.
class CssWriter {
public:
    // Why CSS cannot draw a gradient, for front ends that word it themselves.
    enum class Problem { None, CenterAway, AlphaWithColor, NoSuchShape };
    struct Result {
        std::string value;    // the background value, when exact
        std::string problem;  // otherwise why CSS cannot draw it
        Problem kind = Problem::None;
    };
    static Result Background(const CVantelData& data);
};

}  // namespace lumora
