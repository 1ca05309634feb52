#pragma once

#include <string>
#include <string_view>

namespace nomenta::platform {

// Raw conversions between UTF-16 and a Windows code page (874, 932, 936, 949, 950,
// 1250 to 1258; also 20936 GB2312 and 65001 UTF-8). Code page 0 is not resolved
// here. Both are safe to call from several threads at once.
//
// - A character the code page cannot hold becomes "?", one per character (a
//   surrogate pair counts as one); so does a lone surrogate.
// - A byte sequence that is invalid in the code page becomes U+003F "?": one per
//   offending byte, the bytes after it being read afresh, and one for an incomplete
//   character at the end. "?" rather than U+FFFD because it survives the way back
//   into every code page unchanged.
// - An unknown code page is read and written as US-ASCII, with the same replacements.
// - Results carry no terminator; an empty text gives an empty result.
std::string Utf16ToCodePage(std::u16string_view text, int codePage);
std::u16string CodePageToUtf16(std::string_view text, int codePage);

// Whether the conversions know the code page (rather than falling back to US-ASCII).
bool IsCodePageSupported(int codePage);

} // namespace nomenta::platform
