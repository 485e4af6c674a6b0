#pragma once

#include <cstdint>

#include <QString>

namespace lumora {

// The colour text of the point list, the status bar and the accessible
// descriptions: alpha, red, green and blue in decimal, "255,255,224,221".
QString ArgbText(uint32_t argb);

}  // namespace lumora
