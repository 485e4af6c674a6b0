#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumora {

// One checkerboard pattern shown behind transparent parts. Colours are
// 0x00BBGGRR (red in the low byte).
struct BackgroundPattern {
    std::string name;
    uint32_t color1;
    uint32_t color2;
};

// Opaque ARGB of a 0x00BBGGRR colour.
inline uint32_t PatternColorToArgb(uint32_t bgr)
{
    return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

// The application-wide pattern list and the chosen pattern. The list never
// changes; only the index does. Nothing is kept between runs.
class CBackgroundPatterns {
public:
    CBackgroundPatterns();

    const std::vector<std::shared_ptr<const BackgroundPattern>>& Patterns() const { return m_patterns; }
    int32_t Index() const { return m_patternIndex; }
    void SetIndex(int32_t index);
    const BackgroundPattern& Current() const { return *m_patterns[size_t(m_patternIndex)]; }

private:
    std::vector<std::shared_ptr<const BackgroundPattern>> m_patterns;
    int32_t m_patternIndex = 1;
};

}  // namespace lumora
