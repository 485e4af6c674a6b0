#pragma once

#include <cstdint>
#include <string_view>

namespace lumora {

// Readers of the numbers typed into the point editor pane. Each reads the
// number at the start of the text as the named C routine does and ignores
// whatever follows it; none of them rejects anything. Texts are UTF-8;
// white space is the ASCII set of isspace.

// As wcstof: white space, a sign, a decimal or hexadecimal floating number,
// "inf" or "nan"; 0 without a number, an infinity beyond the float range.
float ReadFloatField(std::string_view text);

// As the signed dialog-integer read: white space, an optional minus sign,
// decimal digits up to the first other character. A text without digits,
// or a number outside the 32-bit signed range, reads as 0.
int32_t ReadDialogInt(std::string_view text);

// As wcstoul with base 16 on a 32-bit unsigned long: white space, a sign,
// an optional 0x or 0X, hexadecimal digits. No number gives 0 with nothing
// consumed; a number beyond 32 bits gives 0xFFFFFFFF; a minus sign negates
// modulo 2^32. consumed counts the characters read, white space included.
struct HexFieldValue {
    uint32_t value = 0;
    int32_t consumed = 0;
};
HexFieldValue ReadHexField(std::string_view text);

// As wcstol with base 10, limited to the 32-bit range: white space, a sign,
// decimal digits. No digits give 0; a number beyond the range gives the
// largest or smallest 32-bit value.
int32_t ReadLongField(std::string_view text);

}  // namespace lumora
