#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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

// The code page whose characters the touchscreen's GB2312 card text holds.
inline constexpr int kCardCodePage = 936;

// The touchscreen's card bytes of an 8-bit text in code page 936: every character
// as a 16-bit value, low byte first.
std::string EncodeCardText(std::string_view text);

// Writes the card bytes of a UTF-16 name written in the 8-bit code page codePage, the
// bytes of EncodeCardText(WideToCodePage(name, codePage)), into out: as many whole
// two-byte characters as fit. Returns the number of bytes written. For code page 936,
// the label code page of every Chinese language, each character's card bytes come from
// a table made once from those two conversions, without converting the name.
std::size_t WriteCardName(std::u16string_view name, int codePage, std::span<std::uint8_t> out);

// The character of a GB2312 code (EUC-CN form), the inverse of the standard mapping
// UnicodeToGB2312 holds: 0 for a code GB2312 gives no character. The full-width forms
// of row 3 read back as themselves (0xA3C1 is U+FF21), not as ASCII.
char16_t GB2312ToUnicode(std::uint16_t code);

// The name a card record holds, as the touchscreen reads it: 16-bit values, low byte
// first, up to 00 00 or the end of the bytes (an odd last byte is left out). A value
// below 0x80 is that character, a GB2312 code its character, anything else U+FFFD.
std::u16string ReadCardName(std::span<const std::uint8_t> bytes);

// 936 for the Chinese language ids (1028, 1086, 2052, 3076, 4100, 5124), else 1252.
int CodePageOfLanguage(int languageId);
// The font character set of a code page (936 -> 134, 950 -> 136, ...), 0 for any other.
int CharsetOfCodePage(int codePage);

} // namespace nomenta
