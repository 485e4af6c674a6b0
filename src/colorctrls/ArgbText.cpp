/*
 * Formats a packed ARGB colour as four decimal bytes, alpha first.
 */
#include "ArgbText.h"

namespace lumora {

QString ArgbText(uint32_t argb)
{
    return QString::asprintf("%u,%u,%u,%u", argb >> 24, (argb >> 16) & 0xFFu, (argb >> 8) & 0xFFu, argb & 0xFFu);
}

}  // namespace lumora
