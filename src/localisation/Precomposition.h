#pragma once

#include <string>
#include <string_view>

namespace nomenta {

// Joins each base character with the combining marks after it (U+0300..U+036F and
// the kana voicing marks) into a precomposed character, one mark at a time, as long
// as the code page holds the result as one character; marks that do not join stay
// in place after it. Marks are taken in the order canonical composition allows (a
// mark is skipped over only by one of a higher combining class), so "e" + U+0323 +
// U+0302 in code page 1258 gives "ê" + U+0323. Covers the Latin, Greek and
// Cyrillic letters and the kana of the supported code pages; not Hangul jamo.
// Code pages without a table entry get the text back unchanged.
std::u16string PrecomposeForCodePage(std::u16string_view text, int codePage);

// The canonical combining class of a unit of U+0300..U+036F, 0 for one that does not
// combine.
int CombiningClassOfMark(char16_t unit);

// Whether PrecomposeForCodePage may join the unit with the character before it. Inline:
// names are gone through unit by unit, and hardly any unit is a mark.
inline bool IsCombiningMark(char16_t unit) {
    if (unit >= 0x0300 && unit <= 0x036F)
        return CombiningClassOfMark(unit) != 0;
    return unit == 0x3099 || unit == 0x309A;
}

} // namespace nomenta
