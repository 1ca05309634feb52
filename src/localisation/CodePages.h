#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nomenta {

// Conversions between UTF-16 and 8-bit text in a Windows code page. Code page 0
// means the system's 8-bit code page. Characters a code page cannot hold become
// its default character "?"; results carry no terminator.
std::string WideToCodePage(std::u16string_view text, int codePage);
std::u16string CodePageToWide(std::string_view text, int codePage);

// The system's 8-bit code page: CodePageOfLanguage of the system's default language.
int SystemCodePage();

// The GB2312 code (EUC-CN form, 0xA1A1..0xF7FE) of a UTF-16 unit, or 0 when GB2312
// has none. Printable ASCII maps to the full-width forms, a blank to the ideographic space.
std::uint16_t UnicodeToGB2312(char16_t unit);

// The touchscreen's card bytes of an 8-bit text in code page 936: every character
// as a 16-bit value, low byte first.
std::string EncodeCardText(std::string_view text);

// 936 for the Chinese language ids (1028, 1086, 2052, 3076, 4100, 5124), else 1252.
int CodePageOfLanguage(int languageId);
// The font character set of a code page (936 -> 134, 950 -> 136, ...), 0 for any other.
int CharsetOfCodePage(int codePage);

} // namespace nomenta
