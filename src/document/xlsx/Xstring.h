#pragma once

#include <string>
#include <string_view>

// The escapes of a workbook's cell text. XML cannot hold most control characters, so
// spreadsheet programs write a character as "_x" + four hexadecimal digits (its UTF-16
// code unit, digits in either letter case) + "_": a carriage return as "_x000D_". A
// text that itself looks like such an escape keeps its first underscore escaped:
// "_x005F_x0041_" is the text "_x0041_", not "A".
namespace nomenta::xlsx {

// UTF-8 cell text as a <t> or <v> element holds it -> the text it stands for. Escapes
// are read from left to right, each ending where it closes; anything that is no
// complete escape ("_x12_", "_xZZZZ_", "_x0041") stays as written. Two escapes of a
// surrogate pair give their one character; an unpaired surrogate gives U+FFFD.
std::string DecodeXstring(std::string_view text);

// The other way, for writing: the control characters other than tab and line feed and
// the non-characters U+FFFE and U+FFFF as escapes, and the underscore of everything the
// result would otherwise read as an escape as "_x005F_". DecodeXstring gives the
// text back.
std::string EncodeXstring(std::string_view text);

} // namespace nomenta::xlsx
