#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nomenta {

// The decimal digits of number, padded on the left with zeros to width; a longer
// number keeps only its last width characters (123 with width 2 gives "23").
std::string ZeroPad(int number, int width);

// Exchanges the lowest and the third byte of a colour, keeps the second, clears the highest.
std::uint32_t SwapRedBlue(std::uint32_t colour);

// The sort order of every grid: a trailing number sorts by value (Zone 2 before
// Zone 10); compares 8-bit texts, letters a to z folded to upper case.
// Negative, zero or positive.
int NaturalCompareText(std::string_view a, std::string_view b);
// The text a row sorts by, made once: comparing two keys byte by byte (unsigned, as
// std::string does) orders as NaturalCompareText orders the texts. Sorting large
// grids compares keys made ahead instead of remaking both for every comparison.
std::string NaturalSortKey(std::string_view text);
// NaturalSortKey(std::to_string(number)) packed into an integer that orders the same,
// for grids whose numbers are sorted in the hundreds of thousands: no text is made.
std::uint64_t NaturalNumberSortKey(std::int32_t number);

// The value of a hexadecimal digit in either case, or -1.
int HexDigitValue(char c);

// The text without the characters at or below the blank at either end, as ini lines
// and values are read.
std::string_view TrimControls(std::string_view text);

} // namespace nomenta
