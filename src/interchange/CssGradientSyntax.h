#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CssGradient.h"

namespace lumora {

class CssTokens;
struct CssToken;

// Reads one gradient function (CSS Images 3 and 4) at the tokens' cursor,
// its lengths and keywords resolved for an element of width x height
// pixels. Throws ImportError.
class CssGradientSyntax {
public:
    static CssGradient Read(CssTokens& tokens, int32_t width, int32_t height, std::vector<std::string>& notices);

private:
    CssGradientSyntax(CssTokens& tokens, int32_t width, int32_t height, std::vector<std::string>& notices);

    struct Length {
        double pixels = 0.0;  // the part in pixels
        double percent = 0.0; // the part in percent of the reference
        double Of(double reference) const { return pixels + percent / 100.0 * reference; }
    };
    struct RawStop {
        std::optional<double> position;
        uint32_t color = 0;
        bool hint = false;
        const CssToken* token = nullptr;
    };

    void ReadFunction(const CssToken& function);
    void ReadLinearPreamble();
    void ReadRadialPreamble();
    void ReadConicPreamble();
    // `in <space> [<hue> hue]`, when the next token is `in`.
    bool ReadMethod();
    void ReadPosition(double& x, double& y);
    std::optional<Length> TryLength(bool percentAllowed);
    std::optional<double> TryAngle();
    // A stop position as a fraction of the gradient's length.
    std::optional<double> TryStopPosition();
    void ReadStops();
    void FixStops(std::vector<RawStop>& raw);
    double GradientLength() const;

    CssTokens& m_tokens;
    double m_width, m_height;
    std::vector<std::string>& m_notices;
    CssGradient m_gradient;
    bool m_methodGiven = false;
    bool m_allLegacy = true;
};

}  // namespace lumora
