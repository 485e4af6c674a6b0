/*
 * Builds the fixed pattern list once from a static table and keeps the chosen index inside that
 * list.
 */
#include "CBackgroundPatterns.h"

#include "DocText.h"

namespace lumora {

namespace {

// Marked for translation here, at namespace scope.
const BackgroundPattern kPatterns[] = {
    {DocText("明"), 0xF5F5F5, 0xEBEBEB}, {DocText("中"), 0x808080, 0x767676}, {DocText("暗"), 0x404040, 0x363636},
    {DocText("赤"), 0x5E62B7, 0x595DB2}, {DocText("緑"), 0x529B42, 0x4D963D}, {DocText("青"), 0xB98C5B, 0xB48756},
};

}  // namespace

CBackgroundPatterns::CBackgroundPatterns()
{
    for (const BackgroundPattern& p : kPatterns)
        m_patterns.push_back(std::make_shared<const BackgroundPattern>(p));
}

void CBackgroundPatterns::SetIndex(int32_t index)
{
    // An out-of-range index is ignored and the previous choice is kept, so Current() indexes a
    // valid entry.
    if (index >= 0 && index < int32_t(m_patterns.size()))
        m_patternIndex = index;
}

}  // namespace lumora
