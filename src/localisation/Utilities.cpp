#include "localisation/Utilities.h"

#include <algorithm>

namespace nomenta {

std::string ZeroPad(int number, int width) {
    if (width <= 0)
        return {};
    std::string text = std::to_string(number);
    const auto size = static_cast<std::size_t>(width);
    if (text.size() < size)
        text.insert(0, size - text.size(), '0');
    return text.substr(text.size() - size);
}

std::uint32_t SwapRedBlue(std::uint32_t colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

namespace {

bool IsDelimiter(unsigned char c) {
    return (c >= 1 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 95) || (c >= 123 && c <= 126);
}

bool IsNumeric(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A numeric word stands for its value as long as it has at most four digits.
std::string PaddedNumber(std::string_view digits) {
    std::string padded(digits.size() < 4 ? 4 - digits.size() : 0, '0');
    padded += digits;
    return padded;
}

// The text that stands for a grid cell in sorting: a trailing number moves to the
// end, padded, so "Zone 7" sorts as "Zone 0007" and "12" as "0012".
std::string SortKey(std::string_view text) {
    const auto delimiter = [](char c) { return IsDelimiter(static_cast<unsigned char>(c)); };
    const auto firstStart = std::find_if_not(text.begin(), text.end(), delimiter);
    const auto firstEnd = std::find_if(firstStart, text.end(), delimiter);
    const std::string_view first(firstStart, firstEnd);

    const auto lastEnd = std::find_if_not(text.rbegin(), text.rend(), delimiter).base();
    const auto lastStart = std::find_if(std::make_reverse_iterator(lastEnd), text.rend(), delimiter).base();
    const std::string_view last(lastStart, lastEnd);

    if (!IsNumeric(last))
        return std::string(text);
    if (IsNumeric(first))
        return PaddedNumber(last);
    // The last occurrence of an all-digit last word is the word itself: a later one
    // would have to run into the delimiters after it.
    std::string key(text.begin(), lastStart);
    key.append(lastEnd, text.end());
    key += PaddedNumber(last);
    return key;
}

unsigned char Folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

} // namespace

int NaturalCompareText(std::string_view a, std::string_view b) {
    const std::string keyA = SortKey(a);
    const std::string keyB = SortKey(b);
    const std::size_t common = std::min(keyA.size(), keyB.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = Folded(keyA[i]);
        const unsigned char y = Folded(keyB[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return keyA.size() < keyB.size() ? -1 : (keyA.size() > keyB.size() ? 1 : 0);
}

std::string NaturalSortKey(std::string_view text) {
    std::string key = SortKey(text);
    for (char& c : key)
        c = static_cast<char>(Folded(c));
    return key;
}

std::uint64_t NaturalNumberSortKey(std::int32_t number) {
    // The text of a number is one word of digits (a minus sign is a delimiter), so its
    // key is those digits, padded to four. Keys of digits only order as the digit
    // strings do, a shorter one before every longer one it begins: read as base 11
    // with the digit d as d + 1 and the places after the end as 0, every key filled to
    // the longest (ten digits), they order as these numbers do.
    std::uint32_t magnitude = number < 0 ? 0u - static_cast<std::uint32_t>(number) : static_cast<std::uint32_t>(number);
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>(magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    constexpr int kPadded = 4;
    constexpr int kPlaces = 10;
    const int length = count < kPadded ? kPadded : count;
    std::uint64_t key = 0;
    for (int place = 0; place < kPlaces; ++place) {
        std::uint64_t value = 0;
        if (place < length) {
            // The places left of the digits are the padding zeros.
            const int fromRight = length - 1 - place;
            value = (fromRight < count ? static_cast<std::uint64_t>(digits[fromRight]) : 0) + 1;
        }
        key = key * 11 + value;
    }
    return key;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string_view TrimControls(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace nomenta
