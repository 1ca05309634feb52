#include "localisation/Utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <vector>

namespace nomenta {
namespace {

// ---- NaturalCompareText ----

struct TOrderCase {
    const char* Name;
    std::string Lesser;
    std::string Greater; // equal to Lesser's key when Equal
    bool Equal = false;
    friend void PrintTo(const TOrderCase& c, std::ostream* os) { *os << c.Name; }
};

class NaturalCompareTextTest : public testing::TestWithParam<TOrderCase> {};

TEST_P(NaturalCompareTextTest, OrdersThePair) {
    const TOrderCase& c = GetParam();
    if (c.Equal) {
        EXPECT_EQ(NaturalCompareText(c.Lesser, c.Greater), 0);
        EXPECT_EQ(NaturalCompareText(c.Greater, c.Lesser), 0);
    } else {
        EXPECT_LT(NaturalCompareText(c.Lesser, c.Greater), 0);
        EXPECT_GT(NaturalCompareText(c.Greater, c.Lesser), 0);
    }
}

TEST_P(NaturalCompareTextTest, SortKeysOrderTheSame) {
    const TOrderCase& c = GetParam();
    const std::string lesser = NaturalSortKey(c.Lesser);
    const std::string greater = NaturalSortKey(c.Greater);
    if (c.Equal)
        EXPECT_EQ(lesser, greater);
    else
        EXPECT_LT(lesser, greater);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NaturalCompareTextTest,
    testing::Values(TOrderCase{"TrailingNumberByValue", "Zone 2", "Zone 10"},
                    TOrderCase{"CaseFolded", "Zone 2", "zone 3"},
                    TOrderCase{"CaseOnlyIsEqual", "zone 3", "ZONE 3", true},
                    TOrderCase{"BareNumbersByValue", "9", "10"}, TOrderCase{"LeadingZerosAreEqual", "7", "0007", true},
                    TOrderCase{"PaddedToFourIsEqual", "Zone 7", "Zone 0007", true},
                    // Both words numeric: only the last number counts.
                    TOrderCase{"BothNumericUsesLastWord", "9 Garage 5", "3 Garage 6"},
                    TOrderCase{"BothNumericSameLastIsEqual", "3 Garage 5", "8 Hall 5", true},
                    // The number leaves its place and goes to the end of the key.
                    TOrderCase{"NumberMovesToTheEnd", "Door 12 (", "Door 3 -"},
                    // Past four digits the number is no longer padded, so it compares as text.
                    TOrderCase{"LongNumberComparesAsText", "Zone 12345", "Zone 9999"},
                    TOrderCase{"NumberBeforeTextWordIsText", "Zone 10 b", "Zone 9 a"},
                    TOrderCase{"FirstWordNumericLastNot", "10 Zone", "9 Zone"}, TOrderCase{"DelimitersOnly", "-", "--"},
                    TOrderCase{"DelimitersOnlyByByte", "!!", "--"}, TOrderCase{"EmptyTexts", "", "", true},
                    TOrderCase{"EmptyBeforeAnything", "", "-"}, TOrderCase{"EmptyBeforeNumber", "", "0"},
                    // Underscore and the brackets are delimiters, so the digits form the last word.
                    TOrderCase{"UnderscoreDelimits", "Zone_2", "Zone_10"},
                    // Bytes of 8-bit text above 0x7F are letters, and compare unsigned.
                    TOrderCase{"HighBytesAfterAscii", "Zone", "\xD6\xD0"},
                    TOrderCase{"HighByteWordsWithNumbers", "\xD6\xD0 2", "\xD6\xD0 10"},
                    // "[" (91) lies between the upper and lower case letters; folded, "a" comes before it.
                    TOrderCase{"FoldedLetterBeforeBracket", "a", "["}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(NaturalCompareTextSort, SortsAGridColumn) {
    std::vector<std::string> names{"Zone 10", "zone 3", "Door", "Zone 2", "12", "3 Garage 5", "Zone 1000"};
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return NaturalCompareText(a, b) < 0; });
    // Keys: "Door", "0012", "0005", "Zone 0010", "zone 0003", "Zone 0002", "Zone 1000".
    EXPECT_EQ(names,
              (std::vector<std::string>{"3 Garage 5", "12", "Door", "Zone 2", "zone 3", "Zone 10", "Zone 1000"}));
}

// ---- NaturalNumberSortKey ----

// Every pair of these numbers compares through the packed keys as through the text keys:
// around the padding to four digits, where longer numbers start comparing as text, the
// signs and the extremes of 32 bits.
TEST(NaturalNumberSortKey, OrdersEveryPairAsTheTextKeys) {
    const std::vector<std::int32_t> numbers{
        0,       1,          -1,         5,           -5,        9,     10,    99,     100,    999,
        1000,    1001,       9999,       10000,       10001,     12345, 99999, 100000, 111112, 999999,
        1000000, 1234567890, 2147483647, -2147483647, INT32_MIN, 20,    200,   2000,   20000,  200000};
    for (const std::int32_t a : numbers)
        for (const std::int32_t b : numbers) {
            const std::string textA = NaturalSortKey(std::to_string(a));
            const std::string textB = NaturalSortKey(std::to_string(b));
            const auto expected = textA.compare(textB);
            const std::uint64_t keyA = NaturalNumberSortKey(a);
            const std::uint64_t keyB = NaturalNumberSortKey(b);
            EXPECT_EQ(expected < 0, keyA < keyB) << a << " " << b;
            EXPECT_EQ(expected == 0, keyA == keyB) << a << " " << b;
        }
}

// ---- ZeroPad ----

struct TPadCase {
    int Number;
    int Width;
    const char* Text;
    friend void PrintTo(const TPadCase& c, std::ostream* os) { *os << c.Number << "_" << c.Width; }
};

class ZeroPadTest : public testing::TestWithParam<TPadCase> {};

TEST_P(ZeroPadTest, PadsOrKeepsTheLastDigits) {
    EXPECT_EQ(ZeroPad(GetParam().Number, GetParam().Width), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZeroPadTest,
                         testing::Values(TPadCase{7, 2, "07"}, TPadCase{123, 2, "23"}, TPadCase{1000, 3, "000"},
                                         TPadCase{7, 3, "007"}, TPadCase{42, 2, "42"}, TPadCase{0, 2, "00"},
                                         TPadCase{5, 1, "5"}, TPadCase{5, 0, ""}));

// ---- SwapRedBlue ----

TEST(SwapRedBlue, ExchangesLowAndThirdByteAndClearsTheHighest) {
    EXPECT_EQ(SwapRedBlue(0x00112233u), 0x00332211u);
    EXPECT_EQ(SwapRedBlue(0xFF0000FFu), 0x00FF0000u);
    EXPECT_EQ(SwapRedBlue(0x8000FF00u), 0x0000FF00u);
    EXPECT_EQ(SwapRedBlue(SwapRedBlue(0x00ABCDEFu)), 0x00ABCDEFu);
}

} // namespace
} // namespace nomenta
