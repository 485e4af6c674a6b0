/*
 * Parses the number at the start of a field's text: floats through the C library, integers by
 * hand, character by character. The integer readers share one way of skipping white space. They
 * accumulate digits with saturation at a limit just past their range, so an overlong number never
 * wraps and its overflow stays visible to the range checks that follow.
 */
#include "FieldTextReaders.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace lumora {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Value of a hexadecimal digit, or -1.
int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

size_t SkipSpace(std::string_view text, size_t i)
{
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    return i;
}

// Reads decimal digits from i, saturating at `limit`; `digits` tells
// whether there were any.
void ReadDecimal(std::string_view text, size_t i, uint64_t limit, uint64_t& value, bool& digits)
{
    value = 0;
    digits = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        digits = true;
        value = std::min(limit, value * 10 + uint64_t(text[i] - '0'));
    }
}

}  // namespace

float ReadFloatField(std::string_view text)
{
    // The decimal point is '.' whatever the user's locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // strtof_l needs a terminated string, which a string_view need not be; the C locale is made
    // once and reused for every call.
    const std::string terminated(text);
    return strtof_l(terminated.c_str(), nullptr, cLocale);
}

int32_t ReadDialogInt(std::string_view text)
{
    size_t i = SkipSpace(text, 0);
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    // Saturating two past the maximum keeps every overflow outside the range: "-99999999999"
    // saturates to 2147483649 and reads as 0, while "-2147483648" is in range and kept.
    constexpr uint64_t limit = uint64_t(std::numeric_limits<int32_t>::max()) + 2;
    uint64_t value = 0;
    bool digits = false;
    ReadDecimal(text, i, limit, value, digits);
    const int64_t signedValue = negative ? -int64_t(value) : int64_t(value);
    if (!digits || signedValue < std::numeric_limits<int32_t>::min() ||
        signedValue > std::numeric_limits<int32_t>::max())
        return 0;
    return int32_t(signedValue);
}

HexFieldValue ReadHexField(std::string_view text)
{
    size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The prefix counts only when a digit follows it; "0x" alone is the 0.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        HexDigit(text[i + 2]) >= 0)
        i += 2;
    // Saturating at 2^32 marks any number beyond 32 bits, which then gives 0xFFFFFFFF whatever its
    // sign.
    constexpr uint64_t limit = uint64_t(std::numeric_limits<uint32_t>::max()) + 1;
    uint64_t value = 0;
    const size_t first = i;
    for (int digit; i < text.size() && (digit = HexDigit(text[i])) >= 0; ++i)
        value = std::min(limit, value * 16 + uint64_t(digit));
    // No digits gives 0 with consumed 0, even when white space or a sign came before.
    if (i == first)
        return {};
    HexFieldValue result;
    // Counted from the start of the text, so "  -1" gives consumed 4 and value 0xFFFFFFFF.
    result.consumed = int32_t(i);
    if (value >= limit)
        result.value = std::numeric_limits<uint32_t>::max();
    else
        result.value = negative ? uint32_t(0u - uint32_t(value)) : uint32_t(value);
    return result;
}

int32_t ReadLongField(std::string_view text)
{
    size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Saturating one past the maximum lets "-2147483648" read exactly as the smallest value, while
    // a positive overflow is clamped to the largest.
    constexpr uint64_t limit = uint64_t(std::numeric_limits<int32_t>::max()) + 1;
    uint64_t value = 0;
    bool digits = false;
    ReadDecimal(text, i, limit, value, digits);
    if (negative)
        return int32_t(std::max(-int64_t(value), int64_t(std::numeric_limits<int32_t>::min())));
    return int32_t(std::min(value, uint64_t(std::numeric_limits<int32_t>::max())));
}

}  // namespace lumora
