#include "CBackgroundPatterns.h"

namespace lumora {

CBackgroundPatterns::CBackgroundPatterns()
{
    const BackgroundPattern table[] = {
        {"明", 0xF5F5F5, 0xEBEBEB}, {"中", 0x808080, 0x767676}, {"暗", 0x404040, 0x363636},
        {"赤", 0x5E62B7, 0x595DB2}, {"緑", 0x529B42, 0x4D963D}, {"青", 0xB98C5B, 0xB48756},
    };
    for (const BackgroundPattern& p : table)
        m_patterns.push_back(std::make_shared<const BackgroundPattern>(p));
}

void CBackgroundPatterns::SetIndex(int32_t index)
{
    if (index >= 0 && index < int32_t(m_patterns.size()))
        m_patternIndex = index;
}

}  // namespace lumora
