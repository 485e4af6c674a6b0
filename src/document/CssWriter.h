#pragma once

#include <string>

namespace lumora {

class CVantelData;

// A CSS background value that draws a model's gradient at its image size,
// for the pictures CSS expresses exactly.
class CssWriter {
public:
    struct Result {
        std::string value;    // the background value, when exact
        std::string problem;  // otherwise why CSS cannot draw it
    };
    static Result Background(const CVantelData& data);
};

}  // namespace lumora
