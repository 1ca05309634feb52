/*
 * Tests an ini store that parses a byte stream into sections of lines, answers typed lookups,
 * edits in memory, and writes canonical CR LF text back only on Flush. Most tests build a memory
 * stream from literal text, hand it to the store, then check lookups, rendered bytes and the
 * stream position. A null stream gives a store that lives only in memory. Integers, booleans, hex
 * binary, dates and floats are stored as text and read back with a default when the text is
 * missing or does not parse. The last group tests the string hash and the hashed line list that
 * AddSection returns.
 */
#include "localisation/MemIniStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace nomenta {
namespace {

// The vector takes every byte of the view, so a string built with an explicit length keeps an
// embedded NUL.
TMemoryStream StreamOf(std::string_view text) {
    return TMemoryStream(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Reads the whole buffer regardless of the stream's position, so it shows exactly what Flush left
// behind.
std::string TextOf(const TMemoryStream& stream) {
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// A sentinel no case expects, so a found empty value can be told apart from a missing one.
constexpr std::string_view kDefault = "<default>";

// ---- Lookups over parsed text ----

struct LookupCase {
    // Also used as the gtest name of the case by the instantiation's lambda, so it must be unique
    // and made only of letters, digits and underscores.
    const char* Name;
    std::string Text;
    const char* Section;
    std::string Key;
    std::optional<std::string> Expected; // nullopt: the default comes back
    friend void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.Name; }
};

class IniLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(IniLookup, FindsValueOrDefault) {
    const LookupCase& c = GetParam();
    TMemoryStream stream = StreamOf(c.Text);
    // Parsing happens in the constructor, so a const store can answer every lookup.
    const TMemIniStream ini(&stream);
    EXPECT_EQ(ini.GetString(c.Section, c.Key, kDefault), c.Expected.value_or(std::string(kDefault)));
    // The by-index form reaches the same section as the by-name form.
    EXPECT_EQ(ini.GetString(ini.FindSection(c.Section), c.Key, kDefault), c.Expected.value_or(std::string(kDefault)));
}

// Keys and sections fold a to z only, and surrounding blanks and control bytes are trimmed. The
// later of duplicate sections hides the earlier one entirely, and the last of duplicate keys wins.
// Lines before the first header and comment lines are dropped. A NUL ends the text. The value is
// split at the first '=', so "k = a = b" gives "a = b".
INSTANTIATE_TEST_SUITE_P(
    MemIniStream, IniLookup,
    testing::Values(LookupCase{"Plain", "[A]\r\nk=v\r\n", "A", "k", "v"},
                    LookupCase{"SectionAndKeyIgnoreCase", "[Main]\nKey=1\n", "mAIN", "kEY", "1"},
                    LookupCase{"BlanksAroundSeparatorTrimmed", "[A]\n  k  =  v w  \n", "A", "k", "v w"},
                    LookupCase{"TabsAndControlsTrimmed", "\t[A]\t\n\tk\t=\t1\x01\n", "A", "k", "1"},
                    LookupCase{"HeaderWithBlanks", "[  My Sect  ]\nk=1\n", "My Sect", "k", "1"},
                    LookupCase{"DuplicateSectionReachesLater", "[A]\nk=1\n[a]\nk=2\n", "A", "k", "2"},
                    LookupCase{"DuplicateSectionHidesEarlierKeys", "[A]\nx=1\n[A]\nk=2\n", "A", "x", std::nullopt},
                    LookupCase{"DuplicateKeyFindsLast", "[A]\nk=1\nK=2\n", "A", "k", "2"},
                    LookupCase{"EmptyValueIsNotDefault", "[A]\nk=\n", "A", "k", ""},
                    LookupCase{"MissingKey", "[A]\nk=1\n", "A", "j", std::nullopt},
                    LookupCase{"MissingSection", "[A]\nk=1\n", "B", "k", std::nullopt},
                    LookupCase{"LinesBeforeFirstSectionDropped", "k=0\n[A]\n", "A", "k", std::nullopt},
                    LookupCase{"CommentDropped", "[A]\n ; k=1\n", "A", "; k", std::nullopt},
                    LookupCase{"LoneCarriageReturns", "[A]\rk=1\rj=2", "A", "j", "2"},
                    LookupCase{"MixedLineEnds", "[A]\r\n\rk=1\n\r\nj=2\r", "A", "j", "2"},
                    LookupCase{"NulEndsText", std::string("[A]\nk=1\0\nj=2\n", 13), "A", "j", std::nullopt},
                    LookupCase{"TextBeforeNulKept", std::string("[A]\nk=1\0\nj=2\n", 13), "A", "k", "1"},
                    LookupCase{"ValueSplitAtFirstSeparator", "[A]\nk = a = b\n", "A", "k", "a = b"},
                    LookupCase{"OpenBracketIsRawLine", "[A]\n[oops\nk=1\n", "A", "k", "1"},
                    LookupCase{"EightBitKey", "[A]\n\xC4\xE3=\xBA\xC3\n", "A", "\xC4\xE3", "\xBA\xC3"},
                    // Only a to z fold: 0xE4 and 0xC4 are different letters in some code pages
                    // and halves of different characters in others.
                    LookupCase{"EightBitBytesDoNotFold", "[A]\n\xE4=1\n", "A", "\xC4", std::nullopt},
                    LookupCase{"EmptyKeyName", "[A]\n=v\n", "A", "", "v"}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.Name); });

// ---- Integers ----

struct IntegerCase {
    const char* Name;
    const char* Value;
    std::int32_t Expected; // the default is 7
    friend void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.Name; }
};

class IniInteger : public testing::TestWithParam<IntegerCase> {};

// With no stream, SetString only fills memory, and GetInteger then parses the stored text.
TEST_P(IniInteger, ReadsTextOrDefault) {
    TMemIniStream ini(nullptr);
    ini.SetString("S", "k", GetParam().Value);
    EXPECT_EQ(ini.GetInteger("S", "k", 7), GetParam().Expected);
}

// Decimal, 0x, 0X and $ forms parse, with a sign allowed only before the prefix. Leading blanks
// are skipped, but trailing blanks or letters reject the text. Decimal text must fit 32 bits. Hex
// may use all 32 bits and wraps, so 0xFFFFFFFF gives -1, while 0x100000000 is rejected and 7 comes
// back.
INSTANTIATE_TEST_SUITE_P(
    MemIniStream, IniInteger,
    testing::Values(IntegerCase{"Decimal", "31", 31}, IntegerCase{"HexWith0x", "0x1F", 31},
                    IntegerCase{"HexWith0XLower", "0X1f", 31}, IntegerCase{"HexWithDollar", "$1F", 31},
                    IntegerCase{"NegativeDollarHex", "-$1F", -31}, IntegerCase{"PlusSign", "+5", 5},
                    IntegerCase{"MinusSign", "-5", -5}, IntegerCase{"LeadingBlanks", "  12", 12},
                    IntegerCase{"Empty", "", 7}, IntegerCase{"PrefixOnly", "0x", 7}, IntegerCase{"DollarOnly", "$", 7},
                    IntegerCase{"Letters", "abc", 7}, IntegerCase{"TrailingJunk", "12a", 7},
                    IntegerCase{"TrailingBlank", "12 ", 7}, IntegerCase{"Largest", "2147483647", 2147483647},
                    IntegerCase{"Smallest", "-2147483648", -2147483647 - 1}, IntegerCase{"TooLarge", "2147483648", 7},
                    IntegerCase{"FarTooLarge", "99999999999999999999", 7},
                    IntegerCase{"FullWidthHexWraps", "0xFFFFFFFF", -1}, IntegerCase{"HexTooLarge", "0x100000000", 7},
                    IntegerCase{"SignAfter0x", "0x-1", 7}),
    [](const testing::TestParamInfo<IntegerCase>& info) { return std::string(info.param.Name); });

// The empty string is a found value for GetString, but it does not parse as a number, so
// GetInteger returns its default.
TEST(MemIniStream, EmptyValueGivesIntegerDefaultButEmptyString) {
    TMemoryStream stream = StreamOf("[A]\nk=\n");
    const TMemIniStream ini(&stream);
    EXPECT_EQ(ini.GetString("A", "k", "x"), "");
    EXPECT_EQ(ini.GetInteger("A", "k", 42), 42);
}

TEST(MemIniStream, SetIntegerWritesDecimal) {
    TMemIniStream ini(nullptr);
    ini.SetInteger("A", "k", -31);
    EXPECT_EQ(ini.GetString("A", "k"), "-31");
}

// GetBool goes through the integer reader, so "yes" gives back whichever default is passed.
// SetBool writes 1 or 0.
TEST(MemIniStream, BoolIsAnyNonZeroInteger) {
    TMemoryStream stream = StreamOf("[A]\ntwo=2\nzero=0\nbad=yes\n");
    TMemIniStream ini(&stream);
    EXPECT_TRUE(ini.GetBool("A", "two"));
    EXPECT_FALSE(ini.GetBool("A", "zero", true));
    EXPECT_TRUE(ini.GetBool("A", "bad", true));
    EXPECT_FALSE(ini.GetBool("A", "bad", false));
    EXPECT_TRUE(ini.GetBool("A", "missing", true));
    ini.SetBool("A", "t", true);
    ini.SetBool("A", "f", false);
    EXPECT_EQ(ini.GetString("A", "t"), "1");
    EXPECT_EQ(ini.GetString("A", "f"), "0");
}

// ---- Missing stream, empty stream ----

TEST(MemIniStream, NoStreamStartsEmptyAndNeverWrites) {
    // With no stream, Flush has nothing to write and Reload clears memory. That is why the section
    // SetString added is gone at the end.
    TMemIniStream ini(nullptr);
    EXPECT_EQ(ini.SectionCount(), 0);
    EXPECT_EQ(ini.FindSection("A"), -1);
    EXPECT_EQ(ini.GetString("A", "k", "d"), "d");
    EXPECT_EQ(ini.GetInteger("A", "k", 5), 5);
    EXPECT_EQ(ini.GetFloat("A", "k", 1.5), 1.5);
    ini.SetString("A", "k", "v");
    EXPECT_EQ(ini.GetString("A", "k"), "v");
    ini.Flush();
    ini.Reload();
    EXPECT_EQ(ini.SectionCount(), 0);
}

TEST(MemIniStream, EmptyStreamHasNoSectionsAndFlushesNothing) {
    // An empty stream yields no sections at all, not even one with an empty name. Flush of an
    // empty store writes zero bytes and adds no line break.
    TMemoryStream stream;
    TMemIniStream ini(&stream);
    EXPECT_EQ(ini.FindSection(""), -1);
    EXPECT_EQ(ini.GetString("", "", "d"), "d");
    EXPECT_EQ(ini.GetDate("A", "k", 3.0), 3.0);
    ini.Flush();
    EXPECT_EQ(stream.Size(), 0u);
}

// ---- Load ----

TEST(MemIniStream, LoadsFromPositionAndRewindsToStart) {
    // Position 14 is just past "[Skipped]\nk=0\n", so loading starts at "[A]". The constructor
    // then rewinds the stream to 0.
    TMemoryStream stream = StreamOf("[Skipped]\nk=0\n[A]\nk=1\n");
    stream.SetPosition(14);
    TMemIniStream ini(&stream);
    EXPECT_EQ(stream.Position(), 0u);
    EXPECT_EQ(ini.FindSection("Skipped"), -1);
    EXPECT_EQ(ini.GetString("A", "k"), "1");
}

TEST(MemIniStream, PositionBeyondEndLoadsNothing) {
    TMemoryStream stream = StreamOf("[A]\nk=1\n");
    // A position past the 8 bytes reads nothing, and the stream is still rewound to 0.
    stream.SetPosition(100);
    TMemIniStream ini(&stream);
    EXPECT_EQ(ini.SectionCount(), 0);
    EXPECT_EQ(stream.Position(), 0u);
}

TEST(MemIniStream, ReloadDropsUnflushedChanges) {
    TMemoryStream stream = StreamOf("[A]\nk=1\n");
    TMemIniStream ini(&stream);
    ini.SetString("A", "k", "2");
    // Reload parses the stream again, so the change that was never flushed is lost.
    ini.Reload();
    EXPECT_EQ(ini.GetString("A", "k"), "1");
}

// Each store holds its own parsed copy. The writer's Flush rewrites the stream, but the reader
// still sees "1" until it reloads.
TEST(MemIniStream, TwoStoresSeeEachOtherOnlyAfterFlushAndRebuild) {
    TMemoryStream stream = StreamOf("[A]\nk=1\n");
    TMemIniStream reader(&stream);
    {
        TMemIniStream writer(&stream);
        writer.SetString("A", "k", "2");
        writer.Flush();
    }
    EXPECT_EQ(reader.GetString("A", "k"), "1");
    // Loading starts at the current position, and Flush leaves it at the end, so the stream must
    // be rewound first.
    stream.SetPosition(0);
    reader.Reload();
    EXPECT_EQ(reader.GetString("A", "k"), "2");
}

// ---- Flush ----

TEST(MemIniStream, FlushRendersCanonicalText) {
    // Expected output: lines before the first header and comments are gone, and the header and
    // key=value blanks are trimmed. The raw line and "[oops" are kept as they are. Each section
    // ends with a single empty line, and every line ends with CR LF.
    TMemoryStream stream = StreamOf("; header comment\n"
                                    "orphan=1\n"
                                    "[  A  ]\n"
                                    "  k  =  v  \n"
                                    "; comment\n"
                                    "raw line\n"
                                    "[oops\n"
                                    "\n"
                                    "[B]\n");
    TMemIniStream ini(&stream);
    ini.Flush();
    EXPECT_EQ(TextOf(stream), "[A]\r\nk=v\r\nraw line\r\n[oops\r\n\r\n[B]\r\n\r\n");
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(MemIniStream, DuplicateSectionsAreWrittenBackInPlace) {
    // The lookup for "a" reaches the later [A], so only that copy changes. Both copies are written
    // back in their original order.
    TMemoryStream stream = StreamOf("[A]\nk=1\n[B]\n[A]\nk=2\n");
    TMemIniStream ini(&stream);
    ini.SetString("a", "k", "3");
    ini.Flush();
    EXPECT_EQ(TextOf(stream), "[A]\r\nk=1\r\n\r\n[B]\r\n\r\n[A]\r\nk=3\r\n\r\n");
}

TEST(MemIniStream, FlushAfterShorteningLeavesNoOldBytes) {
    // Flush writes the whole text from offset 0 whatever the current position is, and truncates
    // the stream to the new length. That is why no bytes of the erased [Long] section survive and
    // the position ends at the new size.
    TMemoryStream stream = StreamOf("[Long]\nkey=a rather long value that will go away\n[S]\nk=1\n");
    TMemIniStream ini(&stream);
    ini.EraseSection("long");
    stream.SetPosition(5);
    ini.Flush();
    EXPECT_EQ(TextOf(stream), "[S]\r\nk=1\r\n\r\n");
    EXPECT_EQ(stream.Position(), stream.Size());
}

// SetString stores line breaks raw. After Flush and Reload, "two" becomes a separate raw line, and
// k reads only "one".
TEST(MemIniStream, ValueWithLineBreakIsWrittenAsIsAndSplitOnReload) {
    TMemoryStream stream;
    TMemIniStream ini(&stream);
    ini.SetString("A", "k", "one\r\ntwo");
    EXPECT_EQ(ini.GetString("A", "k"), "one\r\ntwo");
    ini.Flush();
    EXPECT_EQ(TextOf(stream), "[A]\r\nk=one\r\ntwo\r\n\r\n");
    stream.SetPosition(0);
    ini.Reload();
    EXPECT_EQ(ini.GetString("A", "k"), "one");
    std::vector<std::string> lines;
    ini.GetSectionLines("A", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"k=one", "two"}));
}

// SetString does not trim, and a lookup compares the key as given, so " k " is found but "k" is
// not.
TEST(MemIniStream, SetStringKeepsBlanksOfKeyAndValue) {
    TMemoryStream stream;
    TMemIniStream ini(&stream);
    ini.SetString("A", " k ", " v ");
    EXPECT_EQ(ini.GetString("A", " k "), " v ");
    EXPECT_EQ(ini.GetString("A", "k", "d"), "d");
    ini.Flush();
    EXPECT_EQ(TextOf(stream), "[A]\r\n k = v \r\n\r\n");
}

// ---- Editing ----

TEST(MemIniStream, SetStringReplacesInPlaceOrAppends) {
    // K replaces the existing k line in place because names fold. A new key goes to the end of its
    // section, and a new section goes after the existing ones.
    TMemoryStream stream = StreamOf("[A]\nx=1\nk=2\nz=3\n");
    TMemIniStream ini(&stream);
    ini.SetString("A", "K", "9");
    ini.SetString("A", "new", "4");
    ini.SetString("C", "c", "5");
    std::vector<std::string> lines;
    ini.GetSectionLines("A", lines);
    // The line takes the key as given, so its name now has the caller's spelling.
    EXPECT_EQ(lines, (std::vector<std::string>{"x=1", "K=9", "z=3", "new=4"}));
    std::vector<std::string> names;
    ini.GetSectionNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C"}));
}

// Deleting removes the last of a duplicated key, the same line a lookup reaches, so the earlier
// k=1 shows again. A missing key or section changes nothing.
TEST(MemIniStream, DeleteKeyOfDuplicateRemovesTheLast) {
    TMemoryStream stream = StreamOf("[A]\nk=1\nx=2\nk=3\n");
    TMemIniStream ini(&stream);
    ini.DeleteKey("a", "K");
    std::vector<std::string> lines;
    ini.GetSectionLines("A", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"k=1", "x=2"}));
    EXPECT_EQ(ini.GetString("A", "k"), "1");
    ini.DeleteKey("A", "missing");
    ini.DeleteKey("Missing", "k");
    ini.GetSectionLines("A", lines);
    EXPECT_EQ(lines.size(), 2u);
}

// The renamed line stays in place with its value. Renaming in a missing section leaves everything
// unchanged and does not create the section.
TEST(MemIniStream, RenameKeyKeepsPositionAndValue) {
    TMemoryStream stream = StreamOf("[A]\nx=1\nold=value\nz=3\n");
    TMemIniStream ini(&stream);
    ini.RenameKey("A", "OLD", "fresh");
    std::vector<std::string> lines;
    ini.GetSectionLines("A", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"x=1", "fresh=value", "z=3"}));
    EXPECT_EQ(ini.GetString("A", "old", "gone"), "gone");
    EXPECT_EQ(ini.GetString("A", "fresh"), "value");

    ini.RenameKey("A", "missing", "other");
    ini.RenameKey("B", "x", "other");
    ini.GetSectionLines("A", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"x=1", "fresh=value", "z=3"}));
    EXPECT_EQ(ini.FindSection("B"), -1);
}

// Sections are A(0), B(1), A(2). Erasing removes index 2, the earlier A becomes visible again, and
// B keeps index 1.
TEST(MemIniStream, EraseSectionRemovesTheLastOfItsName) {
    TMemoryStream stream = StreamOf("[A]\nk=1\n[B]\nk=2\n[A]\nk=3\n");
    TMemIniStream ini(&stream);
    ini.EraseSection("A");
    EXPECT_EQ(ini.GetString("A", "k"), "1");
    EXPECT_EQ(ini.FindSection("B"), 1);
    ini.EraseSection("missing");
    EXPECT_EQ(ini.SectionCount(), 2);
}

// The new empty [A] becomes the last of its name, so it hides k from the first one.
TEST(MemIniStream, AddSectionAppendsEvenWhenNamePresent) {
    TMemoryStream stream = StreamOf("[A]\nk=1\n");
    TMemIniStream ini(&stream);
    TSHashedStringList& lines = ini.AddSection("A");
    EXPECT_TRUE(lines.Empty());
    EXPECT_EQ(ini.SectionCount(), 2);
    EXPECT_EQ(ini.FindSection("A"), 1);
    EXPECT_EQ(ini.GetString("A", "k", "d"), "d");
    ini.Clear();
    EXPECT_EQ(ini.SectionCount(), 0);
}

// The result 1 is the place of [A] after [X]. The names list is replaced, not appended to, with
// one entry per line. Both the raw line and "=v" give an empty name. A missing section gives -1
// and an empty list.
TEST(MemIniStream, GetKeyNamesReportsEmptyNameForRawLine) {
    TMemoryStream stream = StreamOf("[X]\n[A]\nk=1\nraw\n=v\nj = 2\n");
    const TMemIniStream ini(&stream);
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(ini.GetKeyNames("a", names), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"k", "", "", "j"}));
    EXPECT_EQ(ini.GetKeyNames("missing", names), -1);
    EXPECT_TRUE(names.empty());
}

// Indexes outside 0 to SectionCount-1 read the default, and writes through them are ignored.
TEST(MemIniStream, ByIndexAccessors) {
    TMemoryStream stream = StreamOf("[A]\nk=1\n[B]\nk=2\n");
    TMemIniStream ini(&stream);
    const int b = ini.FindSection("b");
    ASSERT_EQ(b, 1);
    EXPECT_EQ(ini.GetInteger(b, "k"), 2);
    ini.SetInteger(b, "j", 5);
    EXPECT_EQ(ini.GetString("B", "j"), "5");
    EXPECT_EQ(ini.GetString(-1, "k", "d"), "d");
    EXPECT_EQ(ini.GetString(2, "k", "d"), "d");
    // Writing through an index that names no section changes nothing.
    ini.SetString(2, "k", "x");
    ini.SetString(-1, "k", "x");
    EXPECT_EQ(ini.SectionCount(), 2);
    EXPECT_EQ(ini.GetString("A", "k"), "1");
}

// FromLines parses like a load, and ToLines gives Flush's form without line ends. Once normalised,
// a second round trip gives the same lines.
TEST(MemIniStream, ToLinesAndFromLinesRoundTrip) {
    TMemIniStream ini(nullptr);
    ini.FromLines({"pre", "[ A ]", " k = v ", ";c", "raw", "[B]"});
    std::vector<std::string> lines;
    ini.ToLines(lines);
    const std::vector<std::string> expected{"[A]", "k=v", "raw", "", "[B]", ""};
    EXPECT_EQ(lines, expected);
    TMemIniStream copy(nullptr);
    copy.FromLines(lines);
    copy.ToLines(lines);
    EXPECT_EQ(lines, expected);
}

TEST(MemIniStream, LookupsFollowChangesToTheList) {
    // Every change must invalidate the index: a stale one would point at the wrong line.
    TMemIniStream ini(nullptr);
    for (int i = 0; i < 300; ++i)
        ini.SetInteger("S", "key" + std::to_string(i), i);
    // The upper-case "KEY" checks that deletes fold names. Afterwards odd keys keep their values
    // and even keys read the default -1.
    for (int i = 0; i < 300; i += 2)
        ini.DeleteKey("S", "KEY" + std::to_string(i));
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(ini.GetInteger("S", "key" + std::to_string(i), -1), i % 2 ? i : -1) << i;
}

// ---- Binary ----

TEST(MemIniStream, BinaryRoundTripFromSourcePosition) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i));
    TMemoryStream source(bytes);
    // SetBinary encodes from the source's position to its end as upper-case hex, then puts the
    // position back. Bytes 250 to 255 give "FAFBFCFDFEFF".
    source.SetPosition(250);
    TMemIniStream ini(nullptr);
    ini.SetBinary("A", "b", source);
    EXPECT_EQ(source.Position(), 250u);
    EXPECT_EQ(ini.GetString("A", "b"), "FAFBFCFDFEFF");

    source.SetPosition(0);
    ini.SetBinary("A", "all", source);
    TMemoryStream target = StreamOf("XYZ");
    target.SetPosition(1);
    // GetBinary writes the decoded bytes at the target's position, growing it from 3 to 257 bytes,
    // and puts the position back. The result is the target size minus that position, 257 - 1 =
    // 256.
    EXPECT_EQ(ini.GetBinary("A", "all", target), 256);
    EXPECT_EQ(target.Position(), 1u);
    ASSERT_EQ(target.Size(), 257u);
    EXPECT_EQ(target.Bytes()[0], 'X');
    EXPECT_EQ(std::vector<std::uint8_t>(target.Bytes().begin() + 1, target.Bytes().end()), bytes);
}

// Two bytes overwrite "23" at position 1. The result counts every byte from the position to the
// end, 5 - 1 = 4, including the untouched "45".
TEST(MemIniStream, BinaryResultCountsBytesAlreadyBehindTarget) {
    TMemIniStream ini(nullptr);
    ini.SetString("A", "b", "0a0b");
    TMemoryStream target = StreamOf("12345");
    target.SetPosition(1);
    EXPECT_EQ(ini.GetBinary("A", "b", target), 4);
    EXPECT_EQ(TextOf(target), "1\x0A\x0B"
                              "45");
}

// Lower-case hex decodes too. Decoding stops at the first bad character, so the "2C" after "ZZ" is
// lost, and a trailing half pair is dropped.
TEST(MemIniStream, MalformedHexDecodesPairsBeforeTheBadCharacter) {
    TMemIniStream ini(nullptr);
    ini.SetString("A", "bad", "0A1bZZ2C");
    ini.SetString("A", "odd", "0A1");
    ini.SetString("A", "empty", "");
    TMemoryStream target;
    EXPECT_EQ(ini.GetBinary("A", "bad", target), 2);
    EXPECT_EQ(target.Bytes(), (std::vector<std::uint8_t>{0x0A, 0x1B}));
    TMemoryStream odd;
    EXPECT_EQ(ini.GetBinary("A", "odd", odd), 1);
    EXPECT_EQ(odd.Bytes(), (std::vector<std::uint8_t>{0x0A}));

    TMemoryStream untouched = StreamOf("abc");
    untouched.SetPosition(2);
    // When nothing decodes, the result is 0 and the target is untouched, even with a byte behind
    // its position.
    EXPECT_EQ(ini.GetBinary("A", "empty", untouched), 0);
    EXPECT_EQ(ini.GetBinary("A", "missing", untouched), 0);
    EXPECT_EQ(TextOf(untouched), "abc");
    EXPECT_EQ(untouched.Position(), 2u);
}

// ---- Dates, times and floats ----

// NaN for a date or time that does not exist, which fails every comparison.
TDateTime Date(int y, int m, int d) {
    TDateTime value = 0;
    // TryEncodeDate fills value only when the date exists.
    return TryEncodeDate(y, m, d, value) ? value : std::nan("");
}

TDateTime Time(int h, int n, int s, int ms = 0) {
    TDateTime value = 0;
    return TryEncodeTime(h, n, s, ms, value) ? value : std::nan("");
}

// Dates count days from 1899-12-30, so 1900-01-01 is day 2 and the time of day is a fraction, with
// noon as 0.5. Before the epoch the fraction is taken away from the day. Day -1 with 06:00 gives
// -1.25, not -0.75, and formats back as 1899-12-29 06:00:00.
TEST(MemIniStream, DateTimeConventionCountsDaysFrom18991230) {
    EXPECT_EQ(Date(1899, 12, 30), 0.0);
    EXPECT_EQ(Date(1900, 1, 1), 2.0);
    EXPECT_EQ(Date(2000, 1, 1), 36526.0);
    EXPECT_EQ(Time(12, 0, 0), 0.5);
    EXPECT_EQ(CombineDateTime(Date(1899, 12, 29), Time(6, 0, 0)), -1.25);
    EXPECT_EQ(FormatIniDateTime(-1.25), "1899-12-29 06:00:00");
}

struct DateTimeCase {
    const char* Name;
    TDateTime Value;
    const char* DateText;
    const char* TimeText;
    friend void PrintTo(const DateTimeCase& c, std::ostream* os) { *os << c.Name; }
};

class IniDateTime : public testing::TestWithParam<DateTimeCase> {};

TEST_P(IniDateTime, RoundTrips) {
    const DateTimeCase& c = GetParam();
    TMemIniStream ini(nullptr);
    ini.SetDate("A", "d", c.Value);
    ini.SetTime("A", "t", c.Value);
    ini.SetDateTime("A", "dt", c.Value);
    EXPECT_EQ(ini.GetString("A", "d"), c.DateText);
    EXPECT_EQ(ini.GetString("A", "t"), c.TimeText);
    EXPECT_EQ(ini.GetString("A", "dt"), std::string(c.DateText) + " " + c.TimeText);

    // trunc keeps the day and fabs recovers the time for negative values. For example, -1.25 gives
    // day -1 and time 0.25.
    const TDateTime day = std::trunc(c.Value);
    const TDateTime time = std::fabs(c.Value - day);
    EXPECT_DOUBLE_EQ(ini.GetDate("A", "d", -7), day);
    EXPECT_NEAR(ini.GetTime("A", "t", -7), time, 1e-9);
    EXPECT_NEAR(ini.GetDateTime("A", "dt", -7), c.Value, 1e-9);
    // Each reader also accepts the other forms the store writes.
    EXPECT_DOUBLE_EQ(ini.GetDate("A", "dt", -7), day);
    EXPECT_NEAR(ini.GetTime("A", "dt", -7), time, 1e-9);
    EXPECT_DOUBLE_EQ(ini.GetDateTime("A", "d", -7), day);
}

// The cases cover years 1 to 9999 and values before the epoch. Milliseconds are written only when
// they are non-zero, as ".007".
INSTANTIATE_TEST_SUITE_P(
    MemIniStream, IniDateTime,
    testing::Values(
        DateTimeCase{"LeapDayAfternoon", Date(2024, 2, 29) + Time(15, 4, 5), "2024-02-29", "15:04:05"},
        DateTimeCase{"Milliseconds", Date(2010, 12, 31) + Time(23, 59, 59, 7), "2010-12-31", "23:59:59.007"},
        DateTimeCase{"Epoch", 0.0, "1899-12-30", "00:00:00"},
        DateTimeCase{"BeforeEpoch", CombineDateTime(Date(1800, 1, 1), Time(8, 30, 0)), "1800-01-01", "08:30:00"},
        DateTimeCase{"FirstDay", Date(1, 1, 1), "0001-01-01", "00:00:00"},
        DateTimeCase{"LastDay", Date(9999, 12, 31) + Time(23, 59, 59), "9999-12-31", "23:59:59"}),
    [](const testing::TestParamInfo<DateTimeCase>& info) { return std::string(info.param.Name); });

TEST(MemIniStream, DateValueCarriesRoundingIntoNextDay) {
    TMemIniStream ini(nullptr);
    // 0.6 / 86400000 days is 0.6 ms. With 23:59:59.999 that rounds up to a whole day, and the
    // carry is written as the next date at 00:00:00.
    ini.SetDateTime("A", "k", Date(1900, 1, 1) + Time(23, 59, 59, 999) + 0.6 / 86400000);
    EXPECT_EQ(ini.GetString("A", "k"), "1900-01-02 00:00:00");
}

// A value outside the supported years, or NaN, is stored as an empty string. The key then exists,
// so GetString returns "" rather than "d", and GetDate returns its default.
TEST(MemIniStream, DateOutsideSupportedYearsIsWrittenEmpty) {
    TMemIniStream ini(nullptr);
    ini.SetDate("A", "big", 1e12);
    ini.SetDateTime("A", "nan", std::nan(""));
    EXPECT_EQ(ini.GetString("A", "big", "d"), "");
    EXPECT_EQ(ini.GetString("A", "nan", "d"), "");
    EXPECT_EQ(ini.GetDate("A", "big", 5.0), 5.0);
}

TEST(MemIniStream, MissingOrEmptyDateGivesDefault) {
    TMemoryStream stream = StreamOf("[A]\nempty=\n");
    const TMemIniStream ini(&stream);
    EXPECT_EQ(ini.GetDate("A", "empty", 12.0), 12.0);
    EXPECT_EQ(ini.GetDateTime("A", "missing", 12.5), 12.5);
    EXPECT_EQ(ini.GetTime("A", "empty", 0.25), 0.25);
}

// Text that is present but does not parse, like the non-existent 30 February or "noon", gives the
// current date, date-time or time of day, never the default. The results are compared with clock
// readings taken before and after.
TEST(MemIniStream, UnparseableDateGivesNow) {
    TMemoryStream stream = StreamOf("[A]\nbad=2024-02-30\nworse=noon\n");
    const TMemIniStream ini(&stream);
    const TDateTime before = NowDateTime();
    const TDateTime date = ini.GetDate("A", "bad", 1.0);
    const TDateTime dateTime = ini.GetDateTime("A", "worse", 1.0);
    const TDateTime time = ini.GetTime("A", "worse", 1.0);
    const TDateTime after = NowDateTime();
    // Midnight may pass between the two readings, so either day is accepted.
    EXPECT_TRUE(date == std::trunc(before) || date == std::trunc(after)) << date;
    EXPECT_GE(dateTime, before);
    EXPECT_LE(dateTime, after);
    // The time of day, unless midnight passed during the test.
    if (std::trunc(before) == std::trunc(after)) {
        EXPECT_GE(time, before - std::trunc(before));
        EXPECT_LE(time, after - std::trunc(after));
    }
}

TEST(MemIniStream, FloatRoundTripsWithPointSeparator) {
    TMemIniStream ini(nullptr);
    // Each value has at most 15 significant digits, the precision seen for 1/3 below, so reading
    // it back gives exactly the same double.
    const double values[] = {0.1, -1234.5678, 1e300, -2.5e-300, 0.0, 123456789012345.0, 3.14159265358979};
    for (const double v : values) {
        ini.SetFloat("A", "f", v);
        EXPECT_EQ(ini.GetFloat("A", "f", 99), v) << ini.GetString("A", "f");
    }
    ini.SetFloat("A", "third", 1.0 / 3);
    EXPECT_EQ(ini.GetString("A", "third"), "0.333333333333333");
    ini.SetFloat("A", "half", 0.5);
    EXPECT_EQ(ini.GetString("A", "half"), "0.5");
}

// Only '.' is a decimal separator. One leading '+' is allowed, but "+-2" is rejected.
TEST(MemIniStream, FloatTextThatDoesNotParseGivesDefault) {
    TMemoryStream stream = StreamOf("[A]\ncomma=1,5\nword=one\nempty=\nplus=+2.5\nsign=+-2\n");
    const TMemIniStream ini(&stream);
    EXPECT_EQ(ini.GetFloat("A", "comma", 9), 9);
    EXPECT_EQ(ini.GetFloat("A", "word", 9), 9);
    EXPECT_EQ(ini.GetFloat("A", "empty", 9), 9);
    EXPECT_EQ(ini.GetFloat("A", "missing", 9), 9);
    EXPECT_EQ(ini.GetFloat("A", "plus", 9), 2.5);
    EXPECT_EQ(ini.GetFloat("A", "sign", 9), 9);
}

// ---- The hash table ----

class ExposedHash : public TSStringHash {
public:
    using TSStringHash::HashOf;
};

// Names of a large ini file differ in a few digits only; a hash that folds them
// together makes long chains whatever the table's size.
TEST(SStringHash, SpreadsNamesThatDifferInTheirDigits) {
    // The names run from SECTION000000 upwards and differ only in their digits. At least 99 in 100
    // must get distinct hash values.
    const ExposedHash hash;
    std::set<std::uint32_t> seen;
    constexpr int kNames = 140000;
    for (int i = 0; i < kNames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "SECTION%06d", i);
        seen.insert(hash.HashOf(name));
    }
    EXPECT_GE(seen.size(), static_cast<std::size_t>(kNames) * 99 / 100);
}

// Adding a key again makes the newest value win. This hash matches exact case only and gives -1
// for a missing key.
TEST(SStringHash, NewestEntryOfAKeyWins) {
    TSStringHash hash;
    hash.Add("K", 1);
    hash.Add("K", 4);
    hash.Add("L", 2);
    EXPECT_EQ(hash.ValueOf("K"), 4);
    EXPECT_EQ(hash.ValueOf("L"), 2);
    EXPECT_EQ(hash.ValueOf("k"), -1);
    hash.Clear();
    EXPECT_EQ(hash.ValueOf("K"), -1);
}

// No buckets exist until the first Add, and Clear frees them again. After 1000 items the table
// holds between 1000 and 2048 buckets, at least one per item.
TEST(SStringHash, CostsNothingUntilUsedAndGrowsWithItsItems) {
    TSStringHash hash;
    EXPECT_EQ(hash.BucketCount(), 0u);
    EXPECT_EQ(hash.ValueOf("K"), -1);
    hash.Add("K", 0);
    EXPECT_LE(hash.BucketCount(), 4u);
    for (int i = 1; i < 1000; ++i)
        hash.Add("K" + std::to_string(i), i);
    EXPECT_GE(hash.BucketCount(), 1000u);
    EXPECT_LE(hash.BucketCount(), 2048u);
    hash.Clear();
    EXPECT_EQ(hash.BucketCount(), 0u);
}

// Regrowing the table relinks every chain: the newest item of a key must still win,
// whether the table grew while adding or was sized in advance.
class SStringHashGrowth : public testing::TestWithParam<std::size_t> {};

TEST_P(SStringHashGrowth, FindsEveryKeyAndItsNewestValue) {
    TSStringHash hash;
    hash.Reserve(GetParam());
    constexpr int kKeys = 3000;
    // The second round adds every key again with value 3000 + i, and that value must be the one
    // found.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kKeys; ++i)
            hash.Add("Key" + std::to_string(i), round * kKeys + i);
    for (int i = 0; i < kKeys; ++i)
        ASSERT_EQ(hash.ValueOf("Key" + std::to_string(i)), kKeys + i) << i;
    EXPECT_EQ(hash.ValueOf("Key" + std::to_string(kKeys)), -1);
}

// The reserve sizes cover none, a tiny table, growth while adding, room for all 6000 adds, and far
// more than needed.
INSTANTIATE_TEST_SUITE_P(Reserved, SStringHashGrowth, testing::Values(0u, 1u, 100u, 6000u, 100000u));

TEST(SHashedStringList, IndexFollowsAppendedAndChangedLines) {
    TSHashedStringList list;
    list.Add("A=1");
    list.Add("B=2");
    ASSERT_EQ(list.IndexOfName("b"), 1);
    ASSERT_EQ(list.IndexOf("a=1"), 0);
    // Appended after the indexes were built: found, and the newest of its name.
    list.Add("a=3");
    EXPECT_EQ(list.IndexOfName("A"), 2);
    EXPECT_EQ(list.IndexOf("A=3"), 2);
    list.Add("raw");
    EXPECT_EQ(list.IndexOf("RAW"), 3);
    EXPECT_EQ(list.IndexOfName("raw"), -1);
    // A line changed in place or removed takes the indexes with it.
    list.Put(2, "C=3");
    EXPECT_EQ(list.IndexOfName("A"), 0);
    EXPECT_EQ(list.IndexOfName("C"), 2);
    list.Delete(0);
    EXPECT_EQ(list.IndexOfName("A"), -1);
    EXPECT_EQ(list.IndexOfName("C"), 1);
    EXPECT_EQ(list.IndexOf("raw"), 2);
}

} // namespace
} // namespace nomenta
