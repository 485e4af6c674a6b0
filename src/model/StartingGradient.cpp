/*
 * Builds the two default colour points, the first focused and selected.
 */
#include "StartingGradient.h"

namespace lumora {

std::vector<GradientPoint> StartingGradient::Points()
{
    return {
        {0.0f, 0xFFFFFFFFu, GPF_FOCUSED | GPF_SELECTED},
        {100.0f, 0xFF4EC0BBu, 0},
    };
}

}  // namespace lumora
