/*
 * Names the four gradient types by fixed integer values, Radial being 3.
 */
#pragma once

#include <cstdint>

namespace lumora {

enum GradientType : int32_t {
    TopToBottom = 0,
    LeftToRight = 1,
    Diagonal = 2,
    Radial = 3,
};

}  // namespace lumora
