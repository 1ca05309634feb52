#include "localisation/CodePages.h"

#include "platform/CodePageConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace nomenta {
namespace {

std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// ---- UnicodeToGB2312 ----

struct TGB2312Case {
    const char* Name;
    char16_t Unit;
    std::uint16_t Code;
    friend void PrintTo(const TGB2312Case& c, std::ostream* os) { *os << c.Name; }
};

class UnicodeToGB2312Test : public testing::TestWithParam<TGB2312Case> {};

TEST_P(UnicodeToGB2312Test, GivesTheCode) {
    EXPECT_EQ(UnicodeToGB2312(GetParam().Unit), GetParam().Code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnicodeToGB2312Test,
    testing::Values(TGB2312Case{"Zhong", u'\u4E2D', 0xD6D0}, TGB2312Case{"FirstHanzi", u'\u554A', 0xB0A1},
                    TGB2312Case{"LastCode", u'\u9F44', 0xF7FE}, TGB2312Case{"FullWidthJ", u'\uFF2A', 0xA3CA},
                    TGB2312Case{"FullWidthYuan", u'\uFFE5', 0xA3A4}, TGB2312Case{"IdeographicSpace", u'\u3000', 0xA1A1},
                    TGB2312Case{"KatakanaMiddleDot", u'\u30FB', 0xA1A4},
                    TGB2312Case{"HorizontalBar", u'\u2015', 0xA1AA}, TGB2312Case{"AsciiA", u'A', 0xA3C1},
                    TGB2312Case{"AsciiExclamation", u'!', 0xA3A1}, TGB2312Case{"AsciiRightBrace", u'}', 0xA3FD},
                    TGB2312Case{"AsciiBlank", u' ', 0xA1A1}, TGB2312Case{"AsciiTilde", u'~', 0xA1AB},
                    TGB2312Case{"AsciiDollar", u'$', 0}, TGB2312Case{"AsciiControl", u'\x1F', 0},
                    TGB2312Case{"AsciiDelete", u'\x7F', 0}, TGB2312Case{"Nul", u'\0', 0},
                    TGB2312Case{"MiddleDot", u'\u00B7', 0}, TGB2312Case{"EmDash", u'\u2014', 0},
                    TGB2312Case{"GbkOnlyHanzi", u'\u72DC', 0}, TGB2312Case{"Euro", u'\u20AC', 0},
                    TGB2312Case{"LoneSurrogate", u'\xD800', 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// Checks the generated table against the C library's own GB2312 converter (code
// page 20936): every character it decodes maps back to its code, and the table
// holds nothing else.
TEST(UnicodeToGB2312Table, MatchesTheCLibraryGB2312Mapping) {
    ASSERT_TRUE(platform::IsCodePageSupported(20936));
    int decoded = 0;
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string unit = platform::CodePageToUtf16(std::string_view(pair, 2), 20936);
            if (unit.size() != 1 || unit[0] < 0x80)
                continue; // an empty place of GB2312
            ++decoded;
            EXPECT_EQ(UnicodeToGB2312(unit[0]), lead * 256 + trail) << std::hex << lead << trail;
        }
    }
    EXPECT_EQ(decoded, 7445);

    int coded = 0;
    std::set<std::uint16_t> codes;
    for (std::uint32_t unit = 0x80; unit <= 0xFFFF; ++unit) {
        const std::uint16_t code = UnicodeToGB2312(static_cast<char16_t>(unit));
        if (code == 0)
            continue;
        ++coded;
        codes.insert(code);
        EXPECT_TRUE((code >> 8) >= 0xA1 && (code >> 8) <= 0xF7 && (code & 0xFF) >= 0xA1 && (code & 0xFF) <= 0xFE)
            << std::hex << unit;
    }
    EXPECT_EQ(coded, 7445);
    EXPECT_EQ(codes.size(), 7445u);
}

// ---- EncodeCardText ----

struct TCardCase {
    const char* Name;
    std::string Text; // code page 936
    std::string Card;
    friend void PrintTo(const TCardCase& c, std::ostream* os) { *os << c.Name; }
};

class EncodeCardTextTest : public testing::TestWithParam<TCardCase> {};

TEST_P(EncodeCardTextTest, GivesTheCardBytes) {
    EXPECT_EQ(EncodeCardText(GetParam().Text), GetParam().Card);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeCardTextTest,
    testing::Values(TCardCase{"Empty", "", ""},
                    TCardCase{"LetterThenZhong", Bytes({'A', 0xD6, 0xD0}), Bytes({0x41, 0, 0xD0, 0xD6})},
                    TCardCase{"TwoHanzi", Bytes({0xD6, 0xD0, 0xCE, 0xC4}), Bytes({0xD0, 0xD6, 0xC4, 0xCE})},
                    // ASCII keeps its own value, "$" and controls included; only double-byte text goes through GB2312.
                    TCardCase{"AsciiAsItself", "$a~\x01", Bytes({'$', 0, 'a', 0, '~', 0, 1, 0})},
                    TCardCase{"IdeographicSpaceIsBlank", Bytes({0xA1, 0xA1, 'x'}), Bytes({0x20, 0, 'x', 0})},
                    TCardCase{"FullWidthLetterKeepsItsCode", Bytes({0xA3, 0xC1}), Bytes({0xC1, 0xA3})},
                    // CP936 reads these two as U+00B7 and U+2014, which GB2312's table lacks.
                    TCardCase{"MiddleDotPairHasNoCode", Bytes({0xA1, 0xA4}), Bytes({0, 0})},
                    TCardCase{"DashPairHasNoCode", Bytes({0xA1, 0xAA, 'B'}), Bytes({0, 0, 'B', 0})},
                    TCardCase{"GbkOnlyCharacterHasNoCode", Bytes({0xAA, 0x40}), Bytes({0, 0})},
                    // 0x80 stands alone (the euro sign); so does a byte from 0x81 to 0x9F
                    // without a trail byte after it (0x7F and a blank are none, nor is the end).
                    TCardCase{"HighControlBytesDropped", Bytes({'A', 0x80, 0x9F, 0x7F, 0x85, ' '}),
                              Bytes({'A', 0, 0x7F, 0, ' ', 0})},
                    TCardCase{"LoneLeadBelowA0AtEndDropped", Bytes({'A', 0x9F}), Bytes({'A', 0})},
                    // From 0x81 up a byte with a trail after it leads a code page 936 character
                    // beyond GB2312: the two are one character without a code, not a dropped
                    // byte and the letter "C".
                    TCardCase{"GbkLeadBelowA0IsOneCharacter", Bytes({0x81, 'C', 'D'}), Bytes({0, 0, 'D', 0})},
                    // The pair (lead, 0) is invalid in CP936: the lead reads as "?" (full-width on
                    // the card) and the 0 as U+0000, which has no code.
                    TCardCase{"LoneLeadAtEndPairedWithZero", Bytes({'A', 0xD6}), Bytes({'A', 0, 0xBF, 0xA3, 0, 0})},
                    TCardCase{"LeadBeforeAsciiTakesItAsTrail", Bytes({0xB0, 'A'}),
                              Bytes({0, 0})}), // 0xB041 is a GBK-only character
    [](const auto& info) { return std::string(info.param.Name); });

// ---- GB2312ToUnicode and ReadCardName ----

// Every character of the table reads back from its code; the places between give none.
TEST(GB2312ToUnicode, IsTheInverseOfTheTable) {
    int characters = 0;
    for (std::uint32_t unit = 0x80; unit <= 0xFFFF; ++unit) {
        const std::uint16_t code = UnicodeToGB2312(static_cast<char16_t>(unit));
        if (code == 0)
            continue;
        ++characters;
        EXPECT_EQ(GB2312ToUnicode(code), static_cast<char16_t>(unit)) << std::hex << unit;
    }
    EXPECT_EQ(characters, 7445);
    EXPECT_EQ(GB2312ToUnicode(0xA3C1), u'\uFF21');
    EXPECT_EQ(GB2312ToUnicode(0xA1A1), u'\u3000');
    EXPECT_EQ(GB2312ToUnicode(0xAAA1), 0); // row 10 is empty
    EXPECT_EQ(GB2312ToUnicode(0x4100), 0);
    EXPECT_EQ(GB2312ToUnicode(0xA1FF), 0);
}

TEST(ReadCardName, ReadsUpToTheEndOfTheName) {
    const auto read = [](std::initializer_list<std::uint8_t> bytes) {
        const std::vector<std::uint8_t> record(bytes);
        return ReadCardName(record);
    };
    EXPECT_EQ(read({0x41, 0, 0xD0, 0xD6, 0x20, 0, 0, 0, 0x42, 0}), u"A\u4E2D ");
    EXPECT_EQ(read({0x41, 0, 0x42, 0}), u"AB"); // a full record has no end mark
    EXPECT_EQ(read({0x41, 0, 0x42}), u"A");     // half a value is none
    EXPECT_EQ(read({0, 0, 0x41, 0}), u"");
    // Values that are neither ASCII nor a GB2312 character: DL/NX fill read as a name, and
    // a place of the empty row 10.
    EXPECT_EQ(read({0x10, 0x10, 0xA1, 0xAA}), u"\uFFFD\uFFFD");
    EXPECT_EQ(read({}), u"");
}

// ---- WriteCardName ----

// The card bytes of a name the long way: the name written in the code page, then every
// character of that text looked up.
std::string CardBytesTheLongWay(std::u16string_view name, int codePage = 936) {
    return EncodeCardText(WideToCodePage(name, codePage));
}

// What WriteCardName writes into room bytes (by default enough for any name); the bytes
// after what it says it wrote must be untouched.
std::string CardBytes(std::u16string_view name, int codePage = 936, std::size_t room = 0) {
    std::vector<std::uint8_t> out(room ? room : name.size() * 4 + 4, 0xEE);
    const std::size_t used = WriteCardName(name, codePage, out);
    EXPECT_LE(used, out.size());
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(std::min(used, out.size())), out.end(),
                            [](std::uint8_t byte) { return byte == 0xEE; }));
    return std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(used, out.size())));
}

std::string Hex(const std::string& bytes) {
    std::string text;
    char digits[4];
    for (const char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(byte));
        text += digits;
    }
    return text;
}

// Every UTF-16 unit gives the bytes of the long way: alone (a lead byte it leaves is
// paired with 0), before a hanzi whose lead byte would pair with such a waiting byte,
// and twice. The units the short way cannot take on their own (combining marks, and the
// characters that leave a lead byte waiting) are checked here too: whole names with them
// go the long way.
TEST(WriteCardNameTable, EveryUnitGivesTheBytesOfTheLongWay) {
    int differences = 0;
    for (std::uint32_t code = 0; code <= 0xFFFF && differences < 20; ++code) {
        const std::u16string unit(1, static_cast<char16_t>(code));
        for (const std::u16string& name : {unit, u"A" + unit + u"\u4E2D", unit + unit}) {
            const std::string expected = CardBytesTheLongWay(name);
            const std::string actual = CardBytes(name);
            if (actual != expected) {
                ++differences;
                ADD_FAILURE() << "U+" << std::hex << code << " in a name of " << std::dec << name.size()
                              << " units: " << Hex(actual) << "instead of " << Hex(expected);
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

// Names drawn from characters that each take a different road: ASCII, controls, GB2312
// characters, characters of code page 936 outside GB2312 (some leave a lead byte waiting,
// some are dropped), characters code page 936 lacks, combining marks that join the letter
// before them, surrogate pairs and lone surrogates. Written whole and into records of
// every size up to one character more than the name.
TEST(WriteCardNameTable, MixedNamesGiveTheBytesOfTheLongWay) {
    const std::u16string pool = u"Az9 $~\n\u007F\u3000\u4E2D\u554A\u00B7\u2014\u30FB\u2015\u20AC\u00E9\u4EED\u4E9D"
                                u"\u4E02\u6703\u0E44\uE000\uFFFF\u0301\u0308\u0304\u3099\u304Beu\xD83D\xDE00";
    std::mt19937 random(20261213);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 12);
    int differences = 0;
    for (int round = 0; round < 3000 && differences < 20; ++round) {
        std::u16string name;
        for (std::size_t n = length(random); n > 0; --n)
            name += pool[pick(random)];
        const std::string expected = CardBytesTheLongWay(name);
        for (std::size_t room = 0; room <= expected.size() + 2; ++room) {
            const std::string cut = expected.substr(0, std::min(expected.size(), room & ~std::size_t{1}));
            const std::string actual = room == 0 ? CardBytes(name) : CardBytes(name, 936, room);
            if (actual != (room == 0 ? expected : cut)) {
                ++differences;
                ADD_FAILURE() << "name of " << name.size() << " units into " << room << " bytes: " << Hex(actual);
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

struct TCardNameCase {
    const char* Name;
    std::u16string LabelName;
    int CodePage;
    std::size_t Room; // 0: room enough
    std::string Card;
    friend void PrintTo(const TCardNameCase& c, std::ostream* os) { *os << c.Name; }
};

class WriteCardNameTest : public testing::TestWithParam<TCardNameCase> {};

TEST_P(WriteCardNameTest, GivesTheCardBytes) {
    const TCardNameCase& c = GetParam();
    EXPECT_EQ(Hex(CardBytes(c.LabelName, c.CodePage, c.Room)), Hex(c.Card));
    if (c.Room == 0) {
        EXPECT_EQ(Hex(c.Card), Hex(CardBytesTheLongWay(c.LabelName, c.CodePage)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteCardNameTest,
    testing::Values(
        TCardNameCase{"Empty", u"", 936, 0, ""},
        TCardNameCase{"LetterThenZhong", u"A\u4E2D", 936, 0, Bytes({0x41, 0, 0xD0, 0xD6})},
        TCardNameCase{"IdeographicSpaceIsABlank", u"\u3000", 936, 0, Bytes({0x20, 0})},
        TCardNameCase{"MiddleDotHasNoCode", u"\u00B7", 936, 0, Bytes({0, 0})},
        TCardNameCase{"SurrogatePairIsOneQuestionMark", u"a\U0001F600b", 936, 0, Bytes({'a', 0, '?', 0, 'b', 0})},
        TCardNameCase{"LoneSurrogatesAreQuestionMarks", u"\xDC00\xD800", 936, 0, Bytes({'?', 0, '?', 0})},
        // Code page 936 characters outside GB2312 whose lead byte is below 0xA0, whatever
        // their trail byte (0x40, 0x9B, 0xA0), are one character without a code each;
        // the next character stays whole.
        TCardNameCase{"GbkOnlyAsciiTrailIsNoLetter", u"\u4E02A", 936, 0, Bytes({0, 0, 'A', 0})},
        TCardNameCase{"GbkOnlyHighTrail", u"\u4E9D", 936, 0, Bytes({0, 0})},
        TCardNameCase{"GbkOnlyTrailLeavesTheNextCharacter", u"\u4EED\u4E2D", 936, 0, Bytes({0, 0, 0xD0, 0xD6})},
        TCardNameCase{"MarksJoinTheLetter", u"u\u0308\u0304", 936, 0, Bytes({0xB5, 0xA8})},
        TCardNameCase{"CutAtAWholeCharacter", u"AB\u4E2D", 936, 5, Bytes({'A', 0, 'B', 0})},
        // The mark after the last character that fits still joins it.
        TCardNameCase{"MarkAfterTheCutJoinsTheLastCharacter", u"ABe\u0301", 936, 6,
                      Bytes({'A', 0, 'B', 0, 0xA6, 0xA8})},
        // Code page 1252 writes "é" as 0xE9, which the card reads as a lead byte paired with 0.
        TCardNameCase{"OtherCodePageTakesTheLongWay", u"caf\u00E9", 1252, 0,
                      Bytes({'c', 0, 'a', 0, 'f', 0, 0xBF, 0xA3, 0, 0})}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- WideToCodePage and CodePageToWide ----

struct TConversionCase {
    const char* Name;
    int CodePage;
    std::u16string Wide;
    std::string Narrow;
    friend void PrintTo(const TConversionCase& c, std::ostream* os) { *os << c.Name; }
};

class RoundTripTest : public testing::TestWithParam<TConversionCase> {};

TEST_P(RoundTripTest, ConvertsBothWays) {
    EXPECT_EQ(WideToCodePage(GetParam().Wide, GetParam().CodePage), GetParam().Narrow);
    EXPECT_EQ(CodePageToWide(GetParam().Narrow, GetParam().CodePage), GetParam().Wide);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTripTest,
    testing::Values(TConversionCase{"Chinese936", 936, u"\u4E2D\u6587 A1",
                                    Bytes({0xD6, 0xD0, 0xCE, 0xC4, ' ', 'A', '1'})},
                    TConversionCase{"Euro936", 936, u"\u20AC", Bytes({0x80})},
                    TConversionCase{"Latin1252", 1252, u"caf\u00E9 \u20AC", Bytes({'c', 'a', 'f', 0xE9, ' ', 0x80})},
                    TConversionCase{"Polish1250", 1250, u"\u0141\u00F3d\u017A", Bytes({0xA3, 0xF3, 0x64, 0x9F})},
                    TConversionCase{"Cyrillic1251", 1251, u"\u041F\u0440\u0438", Bytes({0xCF, 0xF0, 0xE8})},
                    TConversionCase{"Greek1253", 1253, u"\u0395\u03BB\u03AC", Bytes({0xC5, 0xEB, 0xDC})},
                    TConversionCase{"Turkish1254", 1254, u"\u0130\u011F", Bytes({0xDD, 0xF0})},
                    TConversionCase{"Hebrew1255", 1255, u"\u05E9\u05DC", Bytes({0xF9, 0xEC})},
                    TConversionCase{"Arabic1256", 1256, u"\u0645\u0631", Bytes({0xE3, 0xD1})},
                    TConversionCase{"Baltic1257", 1257, u"\u0104\u017E", Bytes({0xC0, 0xFE})},
                    TConversionCase{"Thai874", 874, u"\u0E44\u0E17", Bytes({0xE4, 0xB7})},
                    TConversionCase{"Japanese932", 932, u"\u65E5\u672C", Bytes({0x93, 0xFA, 0x96, 0x7B})},
                    TConversionCase{"Korean949", 949, u"\uD55C\uAD6D", Bytes({0xC7, 0xD1, 0xB1, 0xB9})},
                    TConversionCase{"Traditional950", 950, u"\u4E2D\u6587", Bytes({0xA4, 0xA4, 0xA4, 0xE5})},
                    // CP1258 holds Vietnamese as base letters with combining marks; reading it back composes them.
                    TConversionCase{"Vietnamese1258", 1258, u"Vi\u1EC7t", Bytes({'V', 'i', 0xEA, 0xF2, 't'})}),
    [](const auto& info) { return std::string(info.param.Name); });

class ToCodePageTest : public testing::TestWithParam<TConversionCase> {};

TEST_P(ToCodePageTest, GivesTheBytes) {
    EXPECT_EQ(WideToCodePage(GetParam().Wide, GetParam().CodePage), GetParam().Narrow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToCodePageTest,
    testing::Values(TConversionCase{"EmptyStaysEmpty936", 936, u"", ""},
                    TConversionCase{"EmptyStaysEmpty1252", 1252, u"", ""},
                    TConversionCase{"HanziIn1252", 1252, u"a\u4E2Db", "a?b"},
                    TConversionCase{"CyrillicIn936IsHeld", 936, u"\u0416", Bytes({0xA7, 0xA8})},
                    TConversionCase{"ThaiIn936", 936, u"\u0E44", "?"},
                    TConversionCase{"SurrogatePairIsOneCharacter", 1252, u"a\U0001F600b", "a?b"},
                    TConversionCase{"LoneHighSurrogate", 936, u"a\xD800z", "a?z"},
                    TConversionCase{"LoneLowSurrogate", 1252, u"a\xDC00z", "a?z"},
                    TConversionCase{"HighSurrogateAtEnd", 1252, u"a\xD83D", "a?"},
                    TConversionCase{"NulIsKept", 1252, std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
                    TConversionCase{"AcuteComposed1252", 1252, u"e\u0301A\u030A", Bytes({0xE9, 0xC5})},
                    TConversionCase{"CaronComposed1250", 1250, u"c\u030C", Bytes({0xE8})},
                    TConversionCase{"BreveComposed1251", 1251, u"\u0438\u0306", Bytes({0xE9})},
                    TConversionCase{"TonosComposed1253", 1253, u"\u03B1\u0301", Bytes({0xDC})},
                    TConversionCase{"PinyinTwoMarksComposed936", 936, u"u\u0308\u0304", Bytes({0xA8, 0xB5})},
                    TConversionCase{"KanaVoicingComposed932", 932, u"\u304B\u3099", Bytes({0x82, 0xAA})},
                    TConversionCase{"NoComposedFormLeavesMark", 1252, u"q\u0301", "q?"},
                    // The dot below (class 220) does not join "e" in CP1258, and does not stop the
                    // circumflex (class 230) after it from joining.
                    TConversionCase{"MarkSkipsOverLowerClass1258", 1258, u"e\u0323\u0302", Bytes({0xEA, 0xF2})},
                    TConversionCase{"MarkWithoutBase", 1252, u"\u0301a", "?a"},
                    TConversionCase{"UnknownCodePageIsAscii", 4242, u"a\u00E9", "a?"}),
    [](const auto& info) { return std::string(info.param.Name); });

class ToWideTest : public testing::TestWithParam<TConversionCase> {};

TEST_P(ToWideTest, GivesTheText) {
    EXPECT_EQ(CodePageToWide(GetParam().Narrow, GetParam().CodePage), GetParam().Wide);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToWideTest,
    testing::Values(TConversionCase{"EmptyStaysEmpty936", 936, u"", ""},
                    TConversionCase{"EmptyStaysEmpty1252", 1252, u"", ""},
                    TConversionCase{"MiddleDotPair936", 936, u"\u00B7\u2014", Bytes({0xA1, 0xA4, 0xA1, 0xAA})},
                    TConversionCase{"UndefinedByte1252", 1252, u"a?b", Bytes({'a', 0x81, 'b'})},
                    TConversionCase{"InvalidLead936", 936, u"?x", Bytes({0xFF, 'x'})},
                    TConversionCase{"InvalidTrailReadAfresh936", 936, u"?\x7F", Bytes({0xD6, 0x7F})},
                    TConversionCase{"LeadAtEnd936", 936, u"A?", Bytes({'A', 0xD6})},
                    TConversionCase{"CombiningByteComposed1258", 1258, u"\u00E1", Bytes({'a', 0xEC})},
                    // The base letter CP1258 holds back to join a mark comes before the "?".
                    TConversionCase{"HeldBackLetterKeepsItsPlace1258", 1258, u"a?", Bytes({'a', 0x81})},
                    TConversionCase{"UnknownCodePageIsAscii", 4242, u"a?", Bytes({'a', 0xE9})}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Code page 0: the system's ----

class SystemCodePageTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(SystemCodePageTest, ChineseLocaleGives936) {
    setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(SystemCodePage(), 936);
    EXPECT_EQ(WideToCodePage(u"\u4E2D", 0), Bytes({0xD6, 0xD0}));
    EXPECT_EQ(CodePageToWide(Bytes({0xD6, 0xD0}), 0), u"\u4E2D");
}

TEST_F(SystemCodePageTest, EnglishLocaleGives1252) {
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(SystemCodePage(), 1252);
    EXPECT_EQ(WideToCodePage(u"\u4E2D\u00E9", 0), Bytes({'?', 0xE9}));
    EXPECT_EQ(CodePageToWide(Bytes({0xD6, 0xD0}), 0), u"\u00D6\u00D0");
}

TEST_F(SystemCodePageTest, UnknownLocaleGives1252) {
    setenv("LANG", "C", 1);
    EXPECT_EQ(SystemCodePage(), 1252);
}

// The transfer worker converts while the interface thread does; each must get its own answers.
TEST(CodePageThreads, ConcurrentConversionsKeepTheirResults) {
    const auto work = [](int codePage, std::u16string text, std::string bytes, bool* ok) {
        for (int i = 0; i < 2000 && *ok; ++i)
            *ok = WideToCodePage(text, codePage) == bytes && CodePageToWide(bytes, codePage) == text;
    };
    bool chinese = true, latin = true;
    std::thread first(work, 936, u"\u4E2D\u6587", Bytes({0xD6, 0xD0, 0xCE, 0xC4}), &chinese);
    std::thread second(work, 1252, u"caf\u00E9", Bytes({'c', 'a', 'f', 0xE9}), &latin);
    first.join();
    second.join();
    EXPECT_TRUE(chinese);
    EXPECT_TRUE(latin);
}

// ---- Code page and character set tables ----

struct TTableCase {
    int Key;
    int Value;
    friend void PrintTo(const TTableCase& c, std::ostream* os) { *os << c.Key; }
};

class CodePageOfLanguageTest : public testing::TestWithParam<TTableCase> {};

TEST_P(CodePageOfLanguageTest, GivesTheCodePage) {
    EXPECT_EQ(CodePageOfLanguage(GetParam().Key), GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(Cases, CodePageOfLanguageTest,
                         testing::Values(TTableCase{1028, 936}, TTableCase{1086, 936}, TTableCase{2052, 936},
                                         TTableCase{3076, 936}, TTableCase{4100, 936}, TTableCase{5124, 936},
                                         TTableCase{1033, 1252}, TTableCase{1041, 1252}, TTableCase{0, 1252},
                                         // A whole locale id: only its language id counts.
                                         TTableCase{0x10000 + 2052, 936}));

class CharsetOfCodePageTest : public testing::TestWithParam<TTableCase> {};

TEST_P(CharsetOfCodePageTest, GivesTheCharset) {
    EXPECT_EQ(CharsetOfCodePage(GetParam().Key), GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharsetOfCodePageTest,
                         testing::Values(TTableCase{936, 134}, TTableCase{949, 129}, TTableCase{950, 136},
                                         TTableCase{1250, 238}, TTableCase{1251, 204}, TTableCase{1253, 161},
                                         TTableCase{1254, 162}, TTableCase{1255, 177}, TTableCase{1256, 178},
                                         TTableCase{1257, 186}, TTableCase{1258, 163}, TTableCase{1252, 0},
                                         TTableCase{932, 0}, TTableCase{874, 0}, TTableCase{0, 0}));

} // namespace
} // namespace nomenta
