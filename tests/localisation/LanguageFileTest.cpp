/*
 * Tests the reading and writing of language files. These are INI text with an information block
 * and sections for translated texts, statuses, default versions and descriptions, read through
 * TMemIniStream over an in-memory TMemoryStream. Texts are stored as hex, four digits per UTF-16
 * unit; the 4.0.0 case shows an older eight-bit form being read instead. ReadInformation runs
 * before ReadTexts because the block's File Version selects the text form. The writers append each
 * section to one string, and the tests also cover the two list types and the generated constant
 * unit.
 */
#include "localisation/LanguageFile.h"

#include "localisation/LanguageWriter.h"
#include "localisation/Localisation.h"
#include "localisation/MemIniStream.h"
#include "localisation/TranslatedEntry.h"

#include "localisation/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace nomenta {
namespace {

using testsupport::CrLf;

// The string's bytes are copied unchanged, so CRLF line ends and escapes reach the reader exactly
// as written.
TMemoryStream StreamOf(const std::string& text) {
    return TMemoryStream(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// ---- Text encodings ----

struct HexCase {
    const char* Name;
    std::u16string Text;
    std::string Hex;
    // gtest prints the case name in failure messages instead of dumping the struct.
    friend void PrintTo(const HexCase& c, std::ostream* os) { *os << c.Name; }
};

class HexForm : public testing::TestWithParam<HexCase> {};

TEST_P(HexForm, WritesFourUpperCaseDigitsPerUnitAndReadsThemBack) {
    const HexCase& c = GetParam();
    EXPECT_EQ(HexOfText(c.Text), c.Hex);
    EXPECT_EQ(TextOfHex(c.Hex), c.Text);
}

INSTANTIATE_TEST_SUITE_P(Texts, HexForm,
                         testing::Values(HexCase{"LetterA", u"A", "0041"}, HexCase{"Ideograph", u"\u4E2D", "4E2D"},
                                         HexCase{"Empty", u"", ""},
                                         HexCase{"HighByteAndLowByte", u"\u00FF\uFF01", "00FFFF01"},
                                         HexCase{"SurrogatePair", u"\U0001F600", "D83DDE00"}));

TEST(HexForm, ReadsLowerCaseAndStopsAtTheFirstNonDigit) {
    EXPECT_EQ(TextOfHex("4e2d0041"), u"\u4E2D"
                                     u"A");
    // Reading stops at "zz", so the 0043 after it is never read.
    EXPECT_EQ(TextOfHex("00410042zz0043"), u"AB");
    // An odd byte at the end makes no unit.
    EXPECT_EQ(TextOfHex("004100"), u"A");
}

TEST(EightBitHexForm, SkipsZeroBytesAndCountsNonDigitsAsZero) {
    // The pairs read as 41, 00, 42, 00; the zero bytes are skipped, giving "AB".
    EXPECT_EQ(TextOfEightBitHex("41004200"), u"AB");
    // "4x" reads with x as 0, giving 0x40 ('@'), and then 42 gives 'B'.
    EXPECT_EQ(TextOfEightBitHex("4x42"), u"@B");
    EXPECT_EQ(TextOfEightBitHex(""), u"");
}

// ---- Readers ----

const std::string kInformation = CrLf({
    "[<<Information>>]",
    "Language Name=Deutsch",
    "Company Name=Acme",
    "Language Font Name=Tahoma",
    "Language Font CharSet=0x1EE", // only the low 8 bits count
    "Language Ext=DEU",
    "Code Page=70000", // only the low 16 bits count
    "File Version=4.1.0",
    "File Build=4294967295",
    "Update Date Time=2024-02-29",
    "Translation Version=2.3.4",
});

TEST(ReadInformation, ReadsEveryFieldAndUpdatesTheState) {
    TMemoryStream stream = StreamOf(kInformation);
    const TMemIniStream store(&stream);
    TLInformation block;
    block.FileName = "kept";
    TLocalisation state;
    ASSERT_TRUE(ReadInformation(store, block, &state));
    EXPECT_EQ(block.LanguageName, "Deutsch");
    EXPECT_EQ(block.CompanyName, "Acme");
    EXPECT_EQ(block.FontName, "Tahoma");
    // 0x1EE masked to its low 8 bits is 0xEE.
    EXPECT_EQ(block.FontCharset, 0xEE);
    EXPECT_EQ(block.LanguageExt, "DEU");
    // 70000 masked to its low 16 bits is 4464.
    EXPECT_EQ(block.CodePage, 70000 & 0xFFFF);
    EXPECT_EQ(block.FileVersion, "4.1.0");
    // The largest 32-bit unsigned value is read without truncation.
    EXPECT_EQ(block.FileBuild, 4294967295u);
    // A date given without a time reads as midnight.
    EXPECT_EQ(FormatIniDateTime(block.UpdateDateTime), "2024-02-29 00:00:00");
    EXPECT_EQ(block.TranslationVersion, "2.3.4");
    // FileName has no key in the file, so the caller's value survives.
    EXPECT_EQ(block.FileName, "kept");
    EXPECT_EQ(state.InterfaceFontName, "Tahoma");
    // The label code page follows Language Ext rather than Code Page: DEU gives 1252 here, and CHS
    // gives 936 in the next test.
    EXPECT_EQ(state.LabelCodePage, 1252);
}

TEST(ReadInformation, MissingKeysKeepTheirValues) {
    TMemoryStream stream = StreamOf(CrLf({"[<<Information>>]", "Language Ext=CHS", "Code Page=oops"}));
    const TMemIniStream store(&stream);
    TLInformation block;
    block.CodePage = 850;
    block.FontName = "Before";
    TLocalisation state;
    ASSERT_TRUE(ReadInformation(store, block, &state));
    EXPECT_EQ(block.LanguageExt, "CHS");
    // "oops" is not a number, so the earlier value is kept.
    EXPECT_EQ(block.CodePage, 850);
    EXPECT_EQ(block.FontName, "Before");
    // Keys absent from the file leave the defaults of a new block in place.
    EXPECT_EQ(block.LanguageName, "My Language");
    EXPECT_EQ(state.LabelCodePage, 936);
}

TEST(ReadInformation, TextWithoutTheSectionIsRefusedAndChangesNothing) {
    // Only the bracketed name counts as the section, so "[Information]" is not taken for it.
    TMemoryStream stream = StreamOf(CrLf({"[Information]", "Language Name=X", "[<<Translated Text>>]", "A=0041"}));
    const TMemIniStream store(&stream);
    TLInformation block;
    TLocalisation state;
    state.InterfaceFontName = "Unchanged";
    EXPECT_FALSE(ReadInformation(store, block, &state));
    EXPECT_EQ(block.LanguageName, "My Language");
    EXPECT_EQ(state.InterfaceFontName, "Unchanged");
    // On refusal the state is not touched, and LabelCodePage stays at its initial 0.
    EXPECT_EQ(state.LabelCodePage, 0);
}

TEST(TLInformation, ResetGivesTheValuesOfANewFile) {
    TLInformation block;
    block.LanguageName = "x";
    block.CodePage = 936;
    block.FileName = "f";
    block.UpdateDateTime = 0;
    block.Reset();
    EXPECT_EQ(block.LanguageName, "My Language");
    EXPECT_EQ(block.CompanyName, "My Company");
    EXPECT_EQ(block.FontName, "Arial");
    EXPECT_EQ(block.FontCharset, 0);
    EXPECT_EQ(block.LanguageExt, "ENU");
    EXPECT_EQ(block.CodePage, 1252);
    EXPECT_EQ(block.FileVersion, "4.1.0");
    EXPECT_EQ(block.FileBuild, 0u);
    EXPECT_EQ(block.TranslationVersion, "1.0.0");
    EXPECT_TRUE(block.FileName.empty());
    // NowDateTime is measured in days, so 1/24 allows a difference of one hour.
    EXPECT_NEAR(block.UpdateDateTime, NowDateTime(), 1.0 / 24);
}

struct TextsCase {
    const char* Name;
    std::string FileVersion;
    std::vector<std::string> Lines;
    std::vector<std::pair<std::string, std::u16string>> Expected;
    friend void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.Name; }
};

class ReadTextsOf : public testing::TestWithParam<TextsCase> {};

TEST_P(ReadTextsOf, GivesOnePairPerLineInOrder) {
    const TextsCase& c = GetParam();
    // The File Version is set per case because ReadTexts chooses between the hex forms from it.
    std::string text = CrLf({"[<<Information>>]"}) + "File Version=" + c.FileVersion + "\r\n[<<Translated Text>>]\r\n";
    for (const auto& line : c.Lines)
        text += line + "\r\n";
    TMemoryStream stream = StreamOf(text);
    const TMemIniStream store(&stream);
    TLInformation block;
    // A null state is accepted when only the block is needed.
    ASSERT_TRUE(ReadInformation(store, block, nullptr));
    TLWideStringList list;
    // The stale pair shows that ReadTexts replaces the list's contents rather than appending to
    // them.
    list.Add("stale", u"stale");
    ReadTexts(store, list, block);
    ASSERT_EQ(list.Count(), static_cast<int>(c.Expected.size()));
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list[i].Key, c.Expected[i].first) << "line " << i;
        EXPECT_EQ(list[i].Text, c.Expected[i].second) << "line " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadTextsOf,
                         testing::Values(TextsCase{"Utf16",
                                                   "4.1.0",
                                                   {"Letter=0041", "Ideograph=4e2d", "Empty="},
                                                   {{"Letter", u"A"}, {"Ideograph", u"\u4E2D"}, {"Empty", u""}}},
                                         TextsCase{"EightBit",
                                                   "4.0.0",
                                                   {"AB=41004200", "Hello=48656C6C6F"},
                                                   {{"AB", u"AB"}, {"Hello", u"Hello"}}},
                                         // A line without "=" still takes its number, with an empty key and text.
                                         TextsCase{"RawLineCounts",
                                                   "4.1.0",
                                                   {"First=0031", "no separator", "Third=0033"},
                                                   {{"First", u"1"}, {"", u""}, {"Third", u"3"}}},
                                         // Every line keeps its own text, also when its key is repeated (in any case):
                                         // the text number is the line's position.
                                         TextsCase{"DuplicateKeys",
                                                   "4.1.0",
                                                   {"Same=0031", "Other=0032", "Same=0033", "SAME=0034"},
                                                   {{"Same", u"1"}, {"Other", u"2"}, {"Same", u"3"}, {"SAME", u"4"}}},
                                         TextsCase{"NoSection", "4.1.0", {}, {}}));

TEST(ReadTexts, MissingSectionEmptiesTheList) {
    TMemoryStream stream = StreamOf(CrLf({"[<<Information>>]", "Language Name=x"}));
    const TMemIniStream store(&stream);
    TLWideStringList list;
    list.Add("a", u"b");
    ReadTexts(store, list, TLInformation());
    EXPECT_EQ(list.Count(), 0);
}

TEST(ReadSections, StatusesVersionsAndDescriptionsFollowTheLines) {
    TMemoryStream stream = StreamOf(
        CrLf({"[<<Information>>]", "[<<STATUS>>]", "A=1", "B=$1F", "B=x", "C=", "[<<DEFAULT_STATUS>>]", "A=4", "B=0x10",
              "[<<DEFAULT_VERSION>>]", "A=1.0.0", "B=", "[<<Description Text>>]", "B=Shown on the card", "A=Caption"}));
    const TMemIniStream store(&stream);
    TIntegerList status;
    ReadStatus(store, status);
    ASSERT_EQ(status.Count(), 4);
    EXPECT_EQ(status[0], 1);
    EXPECT_EQ(status[1], 31);
    EXPECT_EQ(status[2], 0);
    EXPECT_EQ(status[3], 0);
    TIntegerList marks;
    ReadDefaultStatus(store, marks);
    ASSERT_EQ(marks.Count(), 2);
    EXPECT_EQ(marks[0], 4);
    // The "0x10" prefix is read as hex, giving 16.
    EXPECT_EQ(marks[1], 16);
    std::vector<std::string> versions{"stale"};
    ReadDefaultVersions(store, versions);
    // An empty value stays an empty string, and the stale entry is replaced.
    EXPECT_EQ(versions, (std::vector<std::string>{"1.0.0", ""}));
    TLWideStringList descriptions;
    ReadDescriptions(store, descriptions);
    ASSERT_EQ(descriptions.Count(), 2);
    // Descriptions keep file order, with B before A, rather than being sorted.
    EXPECT_EQ(descriptions[0].Key, "B");
    EXPECT_EQ(descriptions[0].Text, u"Shown on the card");
    EXPECT_EQ(descriptions.TextByKey("A"), u"Caption");
}

// ---- Lists ----

TEST(TLWideStringList, FindsTheFirstExactKeyAndTextsByPosition) {
    TLWideStringList list;
    list.Add("Key", u"first");
    list.Add("key", u"lower");
    list.Add("Key", u"second");
    ASSERT_NE(list.FindByKey("Key"), nullptr);
    // Lookup is case-exact and gives the first match, so the later "Key" entry is never found by
    // key.
    EXPECT_EQ(list.FindByKey("Key")->Text, u"first");
    EXPECT_EQ(list.TextByKey("key"), u"lower");
    EXPECT_EQ(list.FindByKey("KEY"), nullptr);
    // A missing key gives empty text rather than failing.
    EXPECT_EQ(list.TextByKey("KEY"), u"");
    EXPECT_EQ(list.TextAt(2), u"second");
    EXPECT_EQ(list.TextAt(3), u"");
    EXPECT_EQ(list.TextAt(-1), u"");
}

TEST(TIntegerList, RangeRefusesOutsideValuesAndSortedSearchFinds) {
    TIntegerList list;
    list.Add(-5);
    // Setting the range later does not remove the -5 added before it.
    list.SetRange(0, 10);
    EXPECT_THROW(
        {
            try {
                list.Add(11);
            } catch (const std::out_of_range& error) {
                // The message carries both range limits.
                EXPECT_STREQ(error.what(), "Value must be within 0..10");
                throw;
            }
        },
        std::out_of_range);
    list.Add(10);
    list.Add(3);
    list.ClearRange();
    // After ClearRange, 99 is accepted.
    list.Add(99);
    list.Sort();
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[0], -5);
    // After sorting, the list is -5, 3, 10, 99, so 10 is found at index 2 and the absent 4 gives
    // -1.
    EXPECT_EQ(list.FindSorted(10), 2);
    EXPECT_EQ(list.FindSorted(4), -1);
}

// ---- Writers ----

TLTranslatedList EntriesOf(std::initializer_list<std::pair<std::string, std::u16string>> defaults) {
    TLTranslatedList entries;
    for (const auto& [key, text] : defaults) {
        // The list takes ownership of each entry as it is moved in.
        auto entry = std::make_unique<TLTranslated>();
        entry->SetKey(key);
        entry->SetDefaultText(text);
        entries.Add(std::move(entry));
    }
    return entries;
}

TEST(Writers, ComposeTheSectionsLineByLine) {
    TLTranslatedList entries = EntriesOf({{"One", u"A"}, {"Two", u"\u4E2D"}});
    entries[0].SetTranslatedText(u"B");
    entries[0].SetStatus(2);
    entries[1].SetDefaultStatus(1);
    entries[1].SetDefaultVersion("1.2.0");
    entries[1].SetDescription("Second text");
    TLInformation block;
    block.TranslationVersion = "9.9.9";
    block.UpdateDateTime = 0;
    // With the time at midnight, the date is written without a time, as the expected text shows.
    ASSERT_TRUE(TryEncodeDate(2025, 6, 1, block.UpdateDateTime));
    std::string text;
    TLocalisation state;
    WriteInformation(text, block, &state);
    WriteDefaultTexts(text, entries);
    WriteTranslatedTexts(text, entries);
    WriteStatus(text, entries);
    WriteDefaultStatus(text, entries);
    WriteDefaultVersions(text, entries, block);
    WriteDescriptions(text, entries);
    // Default and translated texts share the same section header. A missing translation writes an
    // empty value, and an entry without its own default version falls back to the block's
    // TranslationVersion (One=9.9.9). Only entries that have a description get a line in that
    // section.
    EXPECT_EQ(text, CrLf({"[<<Information>>]",
                          "Language Name=My Language",
                          "Company Name=My Company",
                          "Language Font Name=Arial",
                          "Language Font CharSet=0",
                          "Language Ext=ENU",
                          "Code Page=1252",
                          "File Version=4.1.0",
                          "File Build=0",
                          "Update Date Time=2025-06-01",
                          "Translation Version=9.9.9",
                          "[<<Translated Text>>]",
                          "One=0041",
                          "Two=4E2D",
                          "[<<Translated Text>>]",
                          "One=0042",
                          "Two=",
                          "[<<STATUS>>]",
                          "One=2",
                          "Two=0",
                          "[<<DEFAULT_STATUS>>]",
                          "One=0",
                          "Two=1",
                          "[<<DEFAULT_VERSION>>]",
                          "One=9.9.9",
                          "Two=1.2.0",
                          "[<<Description Text>>]",
                          "Two=Second text"}));
    // WriteInformation also passes the block's font to the state, as ReadInformation does.
    EXPECT_EQ(state.InterfaceFontName, "Arial");
    EXPECT_EQ(state.LabelCharset, 0);
}

TEST(Writers, DropTrailingEmptyDefaultsStopsAtTheLastText) {
    TLTranslatedList entries = EntriesOf({{"A", u""}, {"B", u"b"}, {"C", u""}, {"D", u""}});
    // Only the run of empty defaults at the end is dropped; the empty A at the front stays.
    DropTrailingEmptyDefaults(entries);
    ASSERT_EQ(entries.Count(), 2);
    EXPECT_EQ(entries[1].Key(), "B");
    TLTranslatedList empty = EntriesOf({{"A", u""}});
    DropTrailingEmptyDefaults(empty);
    // A list with only empty defaults becomes empty.
    EXPECT_EQ(empty.Count(), 0);
}

TEST(Writers, ConstantUnitNamesEveryEntryByPosition) {
    const TLTranslatedList entries = EntriesOf({{"Untitled", u"Untitled"}, {"Unused1", u""}, {"Done", u"Done"}});
    const std::string text = ConstantUnitText(entries);
    // Each constant's value is the entry's position, so unused entries still take a number and
    // keep the later numbers stable.
    EXPECT_NE(text.find("namespace TLConstant {\n\nconstexpr int Untitled = 0;\nconstexpr int Unused1 = 1;\n"
                        "constexpr int Done = 2;\n\n} // namespace TLConstant\n"),
              std::string::npos)
        << text;
}

} // namespace
} // namespace nomenta
