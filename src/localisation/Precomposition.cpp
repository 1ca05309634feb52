/*
 * Rewrites UTF-16 text so that each base character absorbs the combining marks after it that the
 * chosen code page can show as one precomposed character. CodePageBit turns the code page into a
 * bit of each table entry's mask, CombiningClass decides which units count as marks, and Compose
 * looks up one base and mark pair in the sorted composition table. PrecomposeForCodePage drives
 * these over each run of a starter and its marks.
 */
#include "localisation/Precomposition.h"

#include "localisation/PrecompositionTable.h"

#include <algorithm>
#include <iterator>

namespace nomenta {

namespace {

using precomposition::kCompositions;

int CombiningClass(char16_t unit) {
    if (unit >= 0x0300 && unit <= 0x036F)
        return CombiningClassOfMark(unit);
    // The kana voicing marks get class 8 here, although CombiningClassOfMark gives 0 for them, so
    // they still count as marks in this file.
    if (unit == 0x3099 || unit == 0x309A)
        return 8;
    return 0;
}

int CodePageBit(int codePage) {
    const auto* end = std::end(precomposition::kCodePages);
    const auto* found = std::find(std::begin(precomposition::kCodePages), end, codePage);
    // The code page's position in the list is the bit that Compose tests in each entry's CodePages
    // mask.
    return found == end ? -1 : static_cast<int>(found - std::begin(precomposition::kCodePages));
}

// The precomposed character of base and mark when the code page (bit) holds it, else 0.
char16_t Compose(char16_t base, char16_t mark, int bit) {
    const auto* end = kCompositions + precomposition::kCompositionCount;
    // The binary search needs the table ordered by base, then by mark.
    const auto* found =
        std::lower_bound(kCompositions, end, std::pair(base, mark),
                         [](const precomposition::TComposition& entry, std::pair<char16_t, char16_t> key) {
                             return std::pair(entry.Base, entry.Mark) < key;
                         });
    if (found == end || found->Base != base || found->Mark != mark || !(found->CodePages & (1u << bit)))
        return 0;
    return found->Composed;
}

} // namespace

int CombiningClassOfMark(char16_t unit) {
    return unit >= 0x0300 && unit <= 0x036F ? precomposition::kCombiningClass[unit - 0x0300] : 0;
}

std::u16string PrecomposeForCodePage(std::u16string_view text, int codePage) {
    const int bit = CodePageBit(codePage);
    if (bit < 0 || std::none_of(text.begin(), text.end(), [](char16_t unit) { return CombiningClass(unit) != 0; }))
        return std::u16string(text);

    std::u16string out;
    out.reserve(text.size());
    std::u16string leftover;
    std::size_t i = 0;
    while (i < text.size()) {
        char16_t starter = text[i++];
        if (CombiningClass(starter) != 0) { // a mark with no base before it
            out.push_back(starter);
            continue;
        }
        leftover.clear();
        int highestLeftoverClass = 0;
        while (i < text.size()) {
            const char16_t mark = text[i];
            const int markClass = CombiningClass(mark);
            if (markClass == 0)
                break;
            ++i;
            // A mark that stayed behind blocks later marks of the same or a lower class.
            const bool blocked = !leftover.empty() && highestLeftoverClass >= markClass;
            const char16_t composed = blocked ? 0 : Compose(starter, mark, bit);
            if (composed) {
                starter = composed;
            } else {
                leftover.push_back(mark);
                highestLeftoverClass = std::max(highestLeftoverClass, markClass);
            }
        }
        out.push_back(starter);
        out += leftover;
    }
    return out;
}

} // namespace nomenta
