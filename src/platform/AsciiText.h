#pragma once

#include <string>
#include <string_view>

// Shared by every system's code-page conversion: the rule for a code page the system
// cannot convert, and the surrogate tests the conversions need.
namespace nomenta::platform {

inline bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// ASCII stays, every other character (a surrogate pair counting as one) becomes "?".
std::string AsciiFromUtf16(std::u16string_view text);
// ASCII bytes stay, every other byte becomes "?".
std::u16string Utf16FromAscii(std::string_view text);

} // namespace nomenta::platform
