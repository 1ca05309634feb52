/*
 * Tests the names table, which carries a document's label names out to a CSV or .xlsx file and
 * back. Names are exported with NamesCsvText, NamesXlsxBytes or WriteNamesFile, and read back into
 * a TNamesTable of rows with their line numbers by ParseNamesCsv, ParseNamesXlsx or ReadNamesFile.
 * PlanNamesImport then splits those rows into changes and refused rows without touching the
 * document, and ApplyNamesImport commits the changes. The fixture builds a Chinese KAV document
 * with a few names and clears its modified flag, so tests can see that planning leaves it
 * unmodified and applying marks it. The workbook tests run only in builds with .xlsx support, each
 * in a temporary folder of its own, and the LibreOffice round trips run only where that program is
 * installed.
 */
#include "document/NamesTable.h"

#include "base/Csv.h"
#include "base/Utf8Path.h"
#include "document/MTDataFile.h"
#include "document/xlsx/Workbook.h"
#include "document/xlsx/Xstring.h"
#include "localisation/Localisation.h"
#include "platform/Files.h"
#include "support/MemoryLimit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using C = TLabelCategory;
using Bytes = std::vector<std::uint8_t>;

// Fixture files live under the source tree, whose location comes from the NOMENTA_TEST_SOURCE_DIR
// macro, so the tests do not depend on the working directory.
std::string DataPath(const std::string& name) {
    return std::string(NOMENTA_TEST_SOURCE_DIR) + "/tests/document/data/" + name;
}

// A failed read is reported with EXPECT rather than ASSERT, so the test carries on with an empty
// byte vector and fails on its later checks.
Bytes ReadBytes(const std::string& path) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes, &error)) << error;
    return bytes;
}

class NamesTableTest : public testing::Test {
protected:
    // A Chinese KAV document with default labels and a few Chinese names.
    void SetUp() override {
        // The language is set before FillDefaults, and the panel family after it, as the tests
        // below depend on both.
        document_.SetLanguage(LanguageChinese);
        document_.FillDefaults();
        document_.SetPanelFamily(pfKAV);
        // Label indexes are zero-based while the files number labels from one, so index 11 is
        // written as "KAVZone,12".
        Label(C::KAVZone, 0).SetLabelName(u"大门");
        Label(C::KAVZone, 11).SetLabelName(u"Hall \"A\"");
        Label(C::KAVUser, 2).SetLabelName(u"张三");
        Label(C::DLNXSiteName, 0).SetLabelName(u"总部");
        // Cleared last so that the names set above do not count, and tests can check that planning
        // leaves the flag false and applying sets it.
        document_.SetModified(false);
    }

    TQZLabel& Label(C category, std::size_t index) { return document_.List(category).Items(index); }

    // Flattens every category's names in LabelCategories order, so comparing two results checks
    // both each name and where it sits.
    std::vector<std::u16string> AllNames(const TMTDataFile& document) const {
        std::vector<std::u16string> names;
        for (const TCategoryInfo& info : LabelCategories())
            for (std::size_t i = 0; i < document.List(info.Category).Count(); ++i)
                names.push_back(document.List(info.Category).Items(i).LabelName());
        return names;
    }

    // A fresh document like SetUp's before the names, planned and applied from table.
    void ImportInto(TMTDataFile& target, const TNamesTable& table) {
        // The target is set up like the fixture's document, with the same language and defaults,
        // but without the names, which must come from the table.
        target.SetLanguage(LanguageChinese);
        target.FillDefaults();
        TNamesImportPlan plan;
        std::string error;
        ASSERT_TRUE(PlanNamesImport(target, table, TNamesScope::AllCategories, plan, error)) << error;
        // The streamed message is built only when the expectation fails, so front() is called only
        // on a non-empty list.
        EXPECT_TRUE(plan.Refused.empty()) << RefusalText(plan.Refused.front());
        ApplyNamesImport(target, plan);
    }

    // The scope defaults to the document's own panel family, so rows of other families are refused
    // unless a test asks for all categories.
    TNamesImportPlan Plan(const std::string& csv, TNamesScope scope = TNamesScope::DocumentFamily) {
        TNamesTable table;
        std::string error;
        // EXPECT instead of ASSERT lets the helper return a value, so a failed parse still yields
        // an empty plan for the caller's checks.
        EXPECT_TRUE(ParseNamesCsv(csv, table, error)) << error;
        TNamesImportPlan plan;
        EXPECT_TRUE(PlanNamesImport(document_, table, scope, plan, error)) << error;
        return plan;
    }

    TLocalisation localisation_;
    TMTDataFile document_{localisation_};
};

TEST_F(NamesTableTest, CsvRoundTripKeepsEveryName) {
    const std::string csv = NamesCsvText(document_, TNamesScope::AllCategories);
    // The header comes first, lines end in CRLF, and the first row is the first category's first
    // label with its empty name.
    EXPECT_TRUE(csv.starts_with("category,number,name\r\nKAVArea,1,\r\n")) << csv.substr(0, 60);
    // The label at index 11 appears as number 12, and each quote inside the name is doubled within
    // a quoted field.
    EXPECT_NE(csv.find("\r\nKAVZone,12,\"Hall \"\"A\"\"\"\r\n"), std::string::npos);
    TNamesTable table;
    std::string error;
    ASSERT_TRUE(ParseNamesCsv(csv, table, error)) << error;
    TMTDataFile copy(localisation_);
    ImportInto(copy, table);
    EXPECT_EQ(AllNames(copy), AllNames(document_));
    // Checked on its own because a name outside ASCII has to survive the UTF-8 text and come back
    // as the same UTF-16 name.
    EXPECT_EQ(copy.List(C::KAVZone).Items(0).LabelName(), u"大门");
}

TEST_F(NamesTableTest, XlsxRoundTripKeepsEveryName) {
    if (!xlsx::Supported())
        GTEST_SKIP() << "this build has no .xlsx support";
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(NamesXlsxBytes(document_, TNamesScope::AllCategories, bytes, error)) << error;
    TNamesTable table;
    ASSERT_TRUE(ParseNamesXlsx(bytes, table, error)) << error;
    // Rows[0] is the header; Line for a workbook row is its sheet row number, so the first data
    // row is 2.
    EXPECT_EQ(table.Kind, TNamesFileKind::Xlsx);
    ASSERT_GT(table.Rows.size(), 2u);
    EXPECT_EQ(table.Rows[1].Line, 2u);
    EXPECT_EQ(table.Rows[1].Fields, (std::vector<std::string>{"KAVArea", "1", ""}));
    TMTDataFile copy(localisation_);
    ImportInto(copy, table);
    EXPECT_EQ(AllNames(copy), AllNames(document_));
}

TEST_F(NamesTableTest, TheFamilyScopeHoldsOnlyTheDocumentsCategories) {
    // Each exported row names its category as text, which CategoryOfName maps back to check its
    // family.
    const auto rows = NamesExportRows(document_, TNamesScope::DocumentFamily);
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows)
        EXPECT_EQ(CategoryInfo(*CategoryOfName(row.Category)).Family, pfKAV) << row.Category;
    // The family scope holds one row per KAV label, neither more nor fewer.
    EXPECT_EQ(rows.size(), document_.KAVLabelCount());
}

struct TRefusalCase {
    const char* name;
    const char* line; // after the header
    TNamesRefusal reason;
    // The exact message RefusalText must give for the refused row.
    const char* text;
    // Lets gtest print a case by its name instead of dumping its bytes.
    friend void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.name; }
};

class Refusals : public NamesTableTest, public testing::WithParamInterface<TRefusalCase> {};

// A bad row is listed with its line and reason; the good rows around it are still planned,
// and planning changes nothing.
TEST_P(Refusals, ListTheLineAndItsReason) {
    const TNamesImportPlan plan =
        Plan(std::string("category,number,name\nKAVZone,2,ok\n") + GetParam().line + "\nKAVZone,3,fine\n");
    ASSERT_EQ(plan.Refused.size(), 1u);
    EXPECT_EQ(plan.Refused[0].Line, 3u);
    EXPECT_EQ(plan.Refused[0].Reason, GetParam().reason);
    EXPECT_EQ(RefusalText(plan.Refused[0]), GetParam().text);
    ASSERT_EQ(plan.Changes.size(), 2u);
    EXPECT_EQ(plan.Changes[0].Line, 2u);
    EXPECT_EQ(plan.Changes[1].Line, 4u);
    // Planning is read-only: the modified flag stays false and KAVZone 2, index 1, keeps its empty
    // name.
    EXPECT_FALSE(document_.Modified());
    EXPECT_EQ(Label(C::KAVZone, 1).LabelName(), u"");
    EXPECT_EQ(Label(C::KAVZone, 0).LabelName(), u"大门");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    testing::Values(
        TRefusalCase{"TwoFields", "KAVZone,1", TNamesRefusal::FieldCount, "expected 3 fields, found 2"},
        TRefusalCase{"FourFields", "KAVZone,1,a,b", TNamesRefusal::FieldCount, "expected 3 fields, found 4"},
        TRefusalCase{"UnknownCategory", "KAVGate,1,x", TNamesRefusal::UnknownCategory, "unknown category 'KAVGate'"},
        TRefusalCase{"OtherFamily", "DLNXZone,1,x", TNamesRefusal::OtherFamily,
                     "DLNXZone is not a category of the document's panel family (KAV)"},
        TRefusalCase{"NumberOutOfRange", "KAVZone,100000,x", TNamesRefusal::NoSuchLabel, "no label 100000 in KAVZone"},
        TRefusalCase{"NumberNotANumber", "KAVZone,one,x", TNamesRefusal::NoSuchLabel, "no label one in KAVZone"},
        TRefusalCase{"NotUtf8", "KAVZone,1,\xC3(", TNamesRefusal::NotUtf8, "the name is not UTF-8"},
        TRefusalCase{"TooLong", "KAVZone,1,123456789", TNamesRefusal::NameTooLong,
                     "the name is longer than 8 characters"},
        TRefusalCase{"CarriageReturnInAQuotedField", "KAVZone,1,\"a\rb\"", TNamesRefusal::ControlCharacter,
                     "the name holds the control character U+000D"},
        TRefusalCase{"Tab", "KAVZone,1,a\tb", TNamesRefusal::ControlCharacter,
                     "the name holds the control character U+0009"},
        TRefusalCase{"C1Control", "KAVZone,1,a\xC2\x85", TNamesRefusal::ControlCharacter,
                     "the name holds the control character U+0085"}),
    [](const auto& info) { return std::string(info.param.name); });

// The Chinese commit rule would turn a control character into a blank, any other
// language would keep it: both refuse it, and so does the command line (one plan).
TEST_F(NamesTableTest, ControlCharactersAreRefusedInEveryDocumentLanguage) {
    for (const std::uint8_t language : {LanguageChinese, std::uint8_t{0}, std::uint8_t{32}}) {
        document_.SetLanguage(language);
        // The quoted field holds CR then LF, and the refusal reports its first control character,
        // the CR.
        const TNamesImportPlan plan = Plan("category,number,name\r\nKAVZone,2,\"Front\r\ndoor\"\r\n");
        ASSERT_EQ(plan.Refused.size(), 1u) << int{language};
        EXPECT_EQ(plan.Refused[0].Reason, TNamesRefusal::ControlCharacter);
        EXPECT_EQ(plan.Refused[0].Character, u'\r');
        // The refused row yields no change, so nothing can reach the document whatever its
        // language.
        EXPECT_TRUE(plan.Changes.empty());
    }
}

// Blank lines give no rows, and of a line of many fields only the first three are kept:
// reading and planning a CSV allocates less than its text, whatever its shape.
TEST_F(NamesTableTest, ACsvCostsLessThanItsTextWhateverItsShape) {
    std::string csv = "category,number,name\r\n";
    csv.append(2'000'000, '\n');
    csv += "KAVZone,1,Gate";
    for (int i = 0; i < 300'000; ++i)
        csv += ",x";
    csv += "\r\nKAVZone,2,Hall\r\n";
    TNamesTable table;
    TNamesImportPlan plan;
    std::string error;
    bool read = false;
    {
        // The limit on the total allocated while it is in force equals the CSV's length, so
        // parsing and planning together must allocate less than the text does.
        testsupport::TMemoryLimit limit({.Total = csv.size()});
        read = ParseNamesCsv(csv, table, error) &&
               PlanNamesImport(document_, table, TNamesScope::DocumentFamily, plan, error);
    }
    ASSERT_TRUE(read) << error;
    // The header plus two data rows; the blank lines give no rows.
    ASSERT_EQ(table.Rows.size(), 3u);
    EXPECT_EQ(table.Rows[1].Line, 2'000'002u);
    // FieldCount keeps the true count even though only three fields are stored, so the refusal can
    // report it.
    EXPECT_EQ(table.Rows[1].FieldCount, 300'003u);
    ASSERT_EQ(plan.Refused.size(), 1u);
    EXPECT_EQ(RefusalText(plan.Refused[0]), "expected 3 fields, found 300003");
    ASSERT_EQ(plan.Changes.size(), 1u);
    EXPECT_EQ(plan.Changes[0].Line, 2'000'003u);
}

TEST_F(NamesTableTest, MoreRowsThanASheetMayHoldAreRefused) {
    std::string csv = "category,number,name\n";
    // Together with the header this gives exactly kMaxRows rows, the most that are accepted.
    for (std::size_t row = 1; row < xlsx::kMaxRows; ++row)
        csv += "KAVZone,1,a\n";
    TNamesTable table;
    std::string error;
    ASSERT_TRUE(ParseNamesCsv(csv, table, error)) << error;
    EXPECT_EQ(table.Rows.size(), xlsx::kMaxRows);
    csv += "\nKAVZone,1,a\n";
    // One row past the limit fails the whole parse rather than refusing a single row.
    EXPECT_FALSE(ParseNamesCsv(csv, table, error));
    EXPECT_EQ(error, "line 100002: more than 100000 rows");
}

// When memory runs out, reading, planning and writing a names file fail with a reason,
// as any failure of theirs does, instead of ending the program.
TEST_F(NamesTableTest, MemoryRunningOutFailsTheOperationWithAReason) {
    // The process id keeps concurrent runs from sharing a folder.
    const fs::path folder = fs::temp_directory_path() / ("nomenta-names-memory-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string csvPath = Utf8Text(folder / "big.csv");
    std::string csv = NamesCsvText(document_, TNamesScope::AllCategories);
    // Rows are repeated until the file reaches 1 MiB, well beyond the 16 KB allowed below for any
    // one allocation.
    while (csv.size() < (std::size_t{1} << 20))
        csv += "KAVZone,1,a\r\n";
    ASSERT_TRUE(
        platform::WriteFileAtomically(csvPath, {reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()}));
    TNamesTable table;
    std::string readError, writeError;
    TNamesReadResult read = TNamesReadResult::Read;
    bool written = true;
    {
        // No single allocation of more than 16 KB succeeds: the file's bytes and the
        // table's text need more.
        testsupport::TMemoryLimit limit({.Single = 16 << 10});
        read = ReadNamesFile(csvPath, table, readError);
        written = WriteNamesFile(Utf8Text(folder / "out.csv"), document_, TNamesScope::AllCategories, writeError);
    }
    // Running out of memory is reported as an invalid file, with the reason in the error text.
    EXPECT_EQ(read, TNamesReadResult::Invalid);
    EXPECT_NE(readError.find("not enough memory"), std::string::npos) << readError;
    // A failed read leaves no partial rows in the table.
    EXPECT_TRUE(table.Rows.empty());
    EXPECT_FALSE(written);
    EXPECT_NE(writeError.find("not enough memory"), std::string::npos) << writeError;
    // A failed write leaves no output file behind, not even a partial one.
    EXPECT_FALSE(fs::exists(folder / "out.csv"));
    fs::remove_all(folder);
}

TEST_F(NamesTableTest, EveryCategoryIsTakenWhenAllAreAsked) {
    // With all categories in scope, a DLNX row in a KAV document is planned instead of refused as
    // OtherFamily.
    const TNamesImportPlan plan = Plan("category,number,name\nDLNXZone,1,x\n", TNamesScope::AllCategories);
    EXPECT_TRUE(plan.Refused.empty());
    ASSERT_EQ(plan.Changes.size(), 1u);
    EXPECT_EQ(plan.Changes[0].Category, C::DLNXZone);
}

struct TTableErrorCase {
    const char* name;
    // Given in full, header included.
    const char* csv;
    // The exact error expected, from whichever of parsing or planning fails first.
    const char* error;
    friend void PrintTo(const TTableErrorCase& c, std::ostream* os) { *os << c.name; }
};

class WholeTableRefused : public NamesTableTest, public testing::WithParamInterface<TTableErrorCase> {};

TEST_P(WholeTableRefused, SaysWhy) {
    TNamesTable table;
    TNamesImportPlan plan;
    std::string error;
    const bool parsed = ParseNamesCsv(GetParam().csv, table, error);
    // Errors that the parser finds end the test there; otherwise planning must be the step that
    // fails, with no changes.
    if (parsed) {
        EXPECT_FALSE(PlanNamesImport(document_, table, TNamesScope::DocumentFamily, plan, error));
    }
    EXPECT_EQ(error, GetParam().error);
    EXPECT_TRUE(plan.Changes.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeTableRefused,
                         testing::Values(TTableErrorCase{"Empty", "",
                                                         "line 1: the header must be category,number,name"},
                                         TTableErrorCase{"WrongHeader", "kind,number,name\nKAVZone,1,a\n",
                                                         "line 1: the header must be category,number,name"},
                                         TTableErrorCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF",
                                                         "line 1: the header must be category,number,name"},
                                         TTableErrorCase{"UnclosedQuote", "category,number,name\nKAVZone,1,\"a\n",
                                                         "line 2: a quoted field is not closed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NamesTableTest, AByteOrderMarkAndBareLineFeedsAreRead) {
    // The literal is split so that the hex escape ends at the mark's last byte and does not take
    // in the letters after it.
    const TNamesImportPlan plan = Plan("\xEF\xBB\xBF"
                                       "category,number,name\nKAVZone,2,\xE4\xB8\xAD\n");
    EXPECT_TRUE(plan.Refused.empty());
    ASSERT_EQ(plan.Changes.size(), 1u);
    // The name is decoded from UTF-8 into the UTF-16 form that the labels store.
    EXPECT_EQ(plan.Changes[0].NewName, u"中");
}

TEST_F(NamesTableTest, ThePlanShowsTheNameAsTheGridStoresIt) {
    // The first row renames KAVZone 1 and the second gives KAVZone 12 the name it already has.
    const TNamesImportPlan plan = Plan("category,number,name\r\nKAVZone,1,A\xE2\x82\xAC\r\n"
                                       "KAVZone,12,\"Hall \"\"A\"\"\"\r\n");
    ASSERT_EQ(plan.Changes.size(), 2u);
    const TNamesChange& euro = plan.Changes[0];
    EXPECT_EQ(euro.Category, C::KAVZone);
    EXPECT_EQ(euro.Number, 1);
    EXPECT_EQ(euro.OldName, u"大门");
    // GivenName holds the name as the file gives it, and NewName holds what the label will store
    // once committed in this Chinese document.
    EXPECT_EQ(euro.GivenName, u"A\u20AC");
    EXPECT_EQ(euro.NewName, u"A\u3000");
    EXPECT_TRUE(euro.NameChanges());
    // Since KAVZone 12 keeps its name, NameChangeCount counts only the first row.
    EXPECT_FALSE(plan.Changes[1].NameChanges());
    EXPECT_EQ(plan.NameChangeCount(), 1u);

    ApplyNamesImport(document_, plan);
    EXPECT_EQ(Label(C::KAVZone, 0).LabelName(), u"A\u3000");
    // A status of 1 marks the label as committed after the import.
    EXPECT_EQ(Label(C::KAVZone, 0).Status(), 1);
    // An unchanged name is still committed: the label counts as done.
    EXPECT_EQ(Label(C::KAVZone, 11).Status(), 1);
    EXPECT_TRUE(document_.Modified());
}

struct TKindCase {
    const char* path;
    TNamesFileKind kind;
};

class KindByExtension : public testing::TestWithParam<TKindCase> {};

TEST_P(KindByExtension, IgnoresLetterCase) {
    // Only a final ".xlsx" in any letter case picks the workbook reader, and every other path is
    // read as CSV.
    EXPECT_EQ(NamesFileKindOf(GetParam().path), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KindByExtension,
    testing::Values(TKindCase{"a.xlsx", TNamesFileKind::Xlsx}, TKindCase{"/x/A.XLSX", TNamesFileKind::Xlsx},
                    TKindCase{"b.XlSx", TNamesFileKind::Xlsx}, TKindCase{"c.csv", TNamesFileKind::Csv},
                    TKindCase{"names.xlsx.txt", TNamesFileKind::Csv}, TKindCase{"xlsx", TNamesFileKind::Csv},
                    TKindCase{"d.xls", TNamesFileKind::Csv}));

// --- Workbooks ---

// Cell text escapes, as spreadsheet programs write them into a workbook.
struct TXstringCase {
    const char* name;
    // As it appears inside the <t> element.
    std::string written; // as the <t> element holds it
    std::string text;    // what it stands for
    friend void PrintTo(const TXstringCase& c, std::ostream* os) { *os << c.name; }
};

class XstringEscapes : public testing::TestWithParam<TXstringCase> {};

TEST_P(XstringEscapes, DecodeToTheirText) {
    // Decoding turns each _xHHHH_ of four hex digits, in either letter case but with a lowercase
    // x, into the character it gives, and leaves anything else as it is.
    EXPECT_EQ(xlsx::DecodeXstring(GetParam().written), GetParam().text);
}

// Whatever the text, what is written for it reads back as it.
TEST_P(XstringEscapes, TheTextWrittenAgainReadsBack) {
    // Encoding is checked by decoding its output, so every case here doubles as a round trip.
    const std::string written = xlsx::EncodeXstring(GetParam().text);
    EXPECT_EQ(xlsx::DecodeXstring(written), GetParam().text) << written;
    // Encoding the written form must also come back intact, so its underscores are escaped where
    // needed.
    EXPECT_EQ(xlsx::DecodeXstring(xlsx::EncodeXstring(GetParam().written)), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XstringEscapes,
    testing::Values(
        TXstringCase{"Plain", "Hall 1_a x0041", "Hall 1_a x0041"},
        TXstringCase{"CarriageReturn", "Line_x000D_Two", "Line\rTwo"},
        TXstringCase{"LowerCaseDigits", "a_x000d__x6807_", "a\r\xE6\xA0\x87"},
        TXstringCase{"EscapedUnderscore", "_x005F_x0041_", "_x0041_"},
        TXstringCase{"EscapedUnderscoreLowerCase", "_x005f_x0041_", "_x0041_"},
        TXstringCase{"AtStartAndEnd", "_x0009_mid_x0041_", "\tmidA"}, TXstringCase{"Adjacent", "_x0041__x0042_", "AB"},
        // The closing underscore of one escape opens no second one.
        TXstringCase{"SharedUnderscore", "_x0041_x0042_", "Ax0042_"},
        TXstringCase{"Nul", "a_x0000_b", std::string("a\0b", 3)}, TXstringCase{"ShortIsKept", "_x12_", "_x12_"},
        TXstringCase{"NotHexIsKept", "_xZZZZ_", "_xZZZZ_"}, TXstringCase{"UnclosedIsKept", "ab_x0041", "ab_x0041"},
        TXstringCase{"FiveDigitsAreKept", "_x00041_", "_x00041_"}, TXstringCase{"CapitalXIsKept", "_X0041_", "_X0041_"},
        TXstringCase{"KeptThenEscape", "_x12__x0041_", "_x12_A"},
        TXstringCase{"SurrogatePair", "smile _xD83D__xDE00_", "smile \xF0\x9F\x98\x80"},
        TXstringCase{"UnpairedSurrogate", "a_xDE00_b",
                     "a\xEF\xBF\xBD"
                     "b"},
        TXstringCase{"NonCharacter", "_xFFFF_", "\xEF\xBF\xBF"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TEncodeCase {
    const char* name;
    std::string text;
    std::string written;
    friend void PrintTo(const TEncodeCase& c, std::ostream* os) { *os << c.name; }
};

class XstringWriting : public testing::TestWithParam<TEncodeCase> {};

TEST_P(XstringWriting, EscapesWhatXmlOrAReaderWouldChange) {
    // Tab and LF are written as they are, and other control characters and the two non-characters
    // become escapes.
    EXPECT_EQ(xlsx::EncodeXstring(GetParam().text), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XstringWriting,
    testing::Values(TEncodeCase{"Plain", "a_b _x _x00_ \xE5\xA4\xA7", "a_b _x _x00_ \xE5\xA4\xA7"},
                    TEncodeCase{"TabAndLineFeedStay", "a\tb\nc", "a\tb\nc"},
                    TEncodeCase{"ControlCharacters", "a\rb\x01", "a_x000D_b_x0001_"},
                    TEncodeCase{"LooksLikeAnEscape", "_x0041_", "_x005F_x0041_"},
                    // Both underscores open an escape, the second also closing the first.
                    TEncodeCase{"TwoSharingAnUnderscore", "_x0041_x0042_", "_x005F_x0041_x005F_x0042_"},
                    // The carriage return is written as "_x000D_", whose underscore would
                    // close "_x0041".
                    TEncodeCase{"ClosedByAnEscapedCharacter", "SKU_x0041\r", "SKU_x005F_x0041_x000D_"},
                    TEncodeCase{"NonCharacters", "\xEF\xBF\xBE\xEF\xBF\xBF", "_xFFFE__xFFFF_"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NamesTableTest, ABuildWithoutWorkbooksSaysSo) {
    // Runs only in a build without .xlsx support, the counterpart of the workbook tests.
    if (xlsx::Supported())
        GTEST_SKIP() << "this build reads and writes .xlsx";
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(NamesXlsxBytes(document_, TNamesScope::AllCategories, bytes, error));
    EXPECT_EQ(error, ".xlsx files are not supported by this build");
    TNamesTable table;
    // Even bytes that begin like a ZIP archive are turned away with the same message.
    EXPECT_FALSE(ParseNamesXlsx(Bytes{'P', 'K'}, table, error));
    EXPECT_EQ(error, ".xlsx files are not supported by this build");
}

class NamesWorkbookTest : public NamesTableTest {
protected:
    void SetUp() override {
        // Skipping before the base SetUp leaves folder_ empty, which TearDown checks before
        // removing anything.
        if (!xlsx::Supported())
            GTEST_SKIP() << "this build has no .xlsx support";
        NamesTableTest::SetUp();
        // The folder's name includes the process id and the test's name so that each test gets a
        // folder of its own, and anything left from an earlier run is removed first.
        folder_ = fs::temp_directory_path() / ("nomenta-names-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        if (!folder_.empty())
            fs::remove_all(folder_);
    }

    static bool Installed(const std::string& program) {
        // The shell's "command -v" succeeds only when the program can be found on the PATH.
        return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
    }
    // LibreOffice converts file in a profile folder of its own; the converted file,
    // which must exist: a run that hands the work to another instance exits with 0
    // and writes nothing.
    fs::path Convert(const fs::path& file, const std::string& options, const std::string& extension) {
        const fs::path out = folder_ / "converted";
        // Output from LibreOffice goes to a file in the test folder to keep the test log clean,
        // and the separate profile keeps this run apart from any instance already open.
        const std::string command = "libreoffice -env:UserInstallation=file://" + (folder_ / "lo-profile").string() +
                                    " --headless " + options + " --outdir " + out.string() + " " + file.string() +
                                    " >" + (folder_ / "lo-output").string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        // The converted file takes the input's stem with the new extension inside the output
        // folder.
        const fs::path converted = out / (file.stem().string() + "." + extension);
        EXPECT_TRUE(fs::exists(converted)) << converted;
        return converted;
    }

    TNamesImportPlan PlanFile(const std::string& path) {
        TNamesTable table;
        std::string error;
        // ReadNamesFile chooses the reader by the path's extension.
        EXPECT_EQ(ReadNamesFile(path, table, error), TNamesReadResult::Read) << error;
        TNamesImportPlan plan;
        EXPECT_TRUE(PlanNamesImport(document_, table, TNamesScope::AllCategories, plan, error)) << error;
        return plan;
    }

    fs::path folder_;
};

TEST_F(NamesWorkbookTest, WriteChoosesTheFormatByExtension) {
    std::string error;
    // The extension is in capitals to check that the choice ignores letter case here too.
    const std::string workbook = (folder_ / "NAMES.XLSX").string();
    const std::string csv = (folder_ / "names.csv").string();
    ASSERT_TRUE(WriteNamesFile(workbook, document_, TNamesScope::DocumentFamily, error)) << error;
    ASSERT_TRUE(WriteNamesFile(csv, document_, TNamesScope::DocumentFamily, error)) << error;
    const Bytes zip = ReadBytes(workbook);
    ASSERT_GT(zip.size(), 4u);
    // An .xlsx file is a ZIP archive, whose bytes begin with "PK".
    EXPECT_EQ(std::string(zip.begin(), zip.begin() + 2), "PK");
    const Bytes text = ReadBytes(csv);
    // The CSV file holds exactly the text NamesCsvText makes for the same scope.
    EXPECT_EQ(std::string(text.begin(), text.end()), NamesCsvText(document_, TNamesScope::DocumentFamily));
    // Only the workbook and the CSV: the library's own file is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

// Inline strings, rich text with a phonetic hint, "2.0" as a number, cells without a
// reference, blank rows and an empty name cell; the second sheet is not read.
TEST_F(NamesWorkbookTest, ReadsTheFirstSheetsCellsOfEveryKind) {
    TNamesTable table;
    std::string error;
    ASSERT_EQ(ReadNamesFile(DataPath("names-inline.xlsx"), table, error), TNamesReadResult::Read) << error;
    ASSERT_EQ(table.Rows.size(), 4u);
    // Lines are sheet row numbers, so the blank rows 3 and 5 leave gaps instead of shifting the
    // rows after them.
    EXPECT_EQ(table.Rows[1].Line, 2u);
    EXPECT_EQ(table.Rows[1].Fields, (std::vector<std::string>{"KAVZone", "1", "大门"}));
    EXPECT_EQ(table.Rows[2].Line, 4u);
    EXPECT_EQ(table.Rows[2].Fields, (std::vector<std::string>{"KAVZone", "2", "Hall B"}));
    EXPECT_EQ(table.Rows[3].Line, 6u);
    EXPECT_EQ(table.Rows[3].Fields, (std::vector<std::string>{"KAVZone", "3", ""}));
    // An empty name cell still counts as a third field, so the row is not refused for its field
    // count.
    EXPECT_EQ(table.Rows[3].FieldCount, 3u);
}

// Found by fuzzing: a cell before the first row was stored into no row at all.
TEST_F(NamesWorkbookTest, CellsOutsideRowsArePassedOver) {
    TNamesTable table;
    std::string error;
    ASSERT_EQ(ReadNamesFile(DataPath("names-cell-outside-row.xlsx"), table, error), TNamesReadResult::Read) << error;
    ASSERT_EQ(table.Rows.size(), 2u);
    // The header and the single row inside the sheet's rows are read, and the stray cell is
    // dropped.
    EXPECT_EQ(table.Rows[0].Fields, (std::vector<std::string>{"category", "number", "name"}));
    EXPECT_EQ(table.Rows[1].Fields, (std::vector<std::string>{"KAVZone", "4", ""}));
}

// Escapes in shared strings, inline strings and a formula's text are decoded, each <t>
// on its own; the decoded name then goes through the rule of a typed name, which in a
// Chinese document shows a carriage return as a blank.
TEST_F(NamesWorkbookTest, CellTextEscapesAreDecodedBeforeTheImport) {
    TNamesTable table;
    std::string error;
    ASSERT_EQ(ReadNamesFile(DataPath("names-escapes.xlsx"), table, error), TNamesReadResult::Read) << error;
    ASSERT_EQ(table.Rows.size(), 6u);
    EXPECT_EQ(table.Rows[1].Fields, (std::vector<std::string>{"KAVZone", "1", "Line\rTwo"}));
    // An escaped underscore leaves text that merely looks like an escape, and it is not decoded a
    // second time.
    EXPECT_EQ(table.Rows[2].Fields[2], "_x0041_B");
    EXPECT_EQ(table.Rows[3].Fields[2], "大门");
    EXPECT_EQ(table.Rows[4].Fields[2], "A1");
    EXPECT_EQ(table.Rows[5].Fields[2], "_x0041_");

    // The carriage return an escape gives is refused as one from a CSV field is.
    TNamesImportPlan plan;
    ASSERT_TRUE(PlanNamesImport(document_, table, TNamesScope::DocumentFamily, plan, error)) << error;
    ASSERT_EQ(plan.Refused.size(), 1u);
    // For a workbook the place of a refused row is given as a row, where a CSV gives a line.
    EXPECT_EQ(NamesLineText(plan.Kind, plan.Refused[0].Line) + ": " + RefusalText(plan.Refused[0]),
              "row 2: the name holds the control character U+000D");
    // Five data rows with one refused leave four changes.
    ASSERT_EQ(plan.Changes.size(), 4u);
    ApplyNamesImport(document_, plan);
    EXPECT_EQ(Label(C::KAVZone, 0).LabelName(), u"大门");
    // The text that looks like an escape is stored in the label as it is.
    EXPECT_EQ(Label(C::KAVZone, 1).LabelName(), u"_x0041_B");
}

// The library that writes workbooks leaves a text that looks like an escape as it is;
// without the underscore escaped, "_x0041_" would come back as "A".
TEST_F(NamesWorkbookTest, NamesThatLookLikeEscapesExportAsTheyAre) {
    const std::vector<std::u16string> names{u"_x0041_",       u"_x005F_x0041_",   u"a\rb\x01",     u"SKU_x0041\r",
                                            u"_x0041_x0042_", u"tab\tline\nfeed", u"\uFFFF_x6807_"};
    // The seven names go into KAVZone labels 1 to 7 and cover text that looks like escapes,
    // control characters, tab and LF, and a non-character.
    for (std::size_t i = 0; i < names.size(); ++i)
        Label(C::KAVZone, i).SetLabelName(names[i]);
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(NamesXlsxBytes(document_, TNamesScope::DocumentFamily, bytes, error)) << error;
    TNamesTable table;
    ASSERT_TRUE(ParseNamesXlsx(bytes, table, error)) << error;
    const auto rows = NamesExportRows(document_, TNamesScope::DocumentFamily);
    // The extra row is the header that the workbook begins with.
    ASSERT_EQ(table.Rows.size(), rows.size() + 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(table.Rows[r + 1].Fields[2], rows[r].Name) << "row " << r + 2;
}

TEST_F(NamesWorkbookTest, RefusedRowsAreNamedByRow) {
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(xlsx::WriteWorkbook(
        "Names",
        {{{xlsx::TCell::Text, "category"}, {xlsx::TCell::Text, "number"}, {xlsx::TCell::Text, "name"}},
         {{xlsx::TCell::Text, "KAVZone"}, {xlsx::TCell::Number, "7"}},
         {{xlsx::TCell::Text, "KAVZone"},
          {xlsx::TCell::Number, "8"},
          {xlsx::TCell::Text, "x"},
          {xlsx::TCell::Text, ""},
          {xlsx::TCell::Text, "note"}}},
        {}, bytes, error))
        << error;
    TNamesTable table;
    ASSERT_TRUE(ParseNamesXlsx(bytes, table, error)) << error;
    TNamesImportPlan plan;
    ASSERT_TRUE(PlanNamesImport(document_, table, TNamesScope::DocumentFamily, plan, error)) << error;
    ASSERT_EQ(plan.Changes.size(), 1u);
    EXPECT_EQ(plan.Changes[0].Number, 7);
    EXPECT_EQ(plan.Changes[0].NewName, u"");
    ASSERT_EQ(plan.Refused.size(), 1u);
    EXPECT_EQ(NamesLineText(plan.Kind, plan.Refused[0].Line) + ": " + RefusalText(plan.Refused[0]),
              "row 3: expected 3 fields, found 5");
}

struct TDamagedCase {
    const char* name;
    const char* fixture; // in tests/document/data, or "" for the bytes below
    const char* bytes;
    const char* error;
    friend void PrintTo(const TDamagedCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedWorkbooks : public NamesWorkbookTest, public testing::WithParamInterface<TDamagedCase> {};

TEST_P(DamagedWorkbooks, AreRefusedSayingWhy) {
    Bytes bytes;
    // An empty fixture name means the case carries its own bytes.
    if (*GetParam().fixture)
        bytes = ReadBytes(DataPath(GetParam().fixture));
    else
        bytes.assign(GetParam().bytes, GetParam().bytes + std::string_view(GetParam().bytes).size());
    TNamesTable table;
    std::string error;
    EXPECT_FALSE(ParseNamesXlsx(bytes, table, error));
    // Only part of the message is matched, since the reader may add more context around it.
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    // A rejected workbook leaves the table empty.
    EXPECT_TRUE(table.Rows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedWorkbooks,
    testing::Values(TDamagedCase{"Empty", "", "", "not an .xlsx workbook"},
                    TDamagedCase{"Text", "", "category,number,name\r\n", "not an .xlsx workbook"},
                    TDamagedCase{"ZipBomb", "names-bomb.xlsx", "",
                                 "the workbook's part xl/worksheets/sheet1.xml unpacks to more than 64 MB"},
                    TDamagedCase{"EntityExpansion", "names-entities.xlsx", "", "declares a document type"},
                    TDamagedCase{"MissingSharedString", "names-bad-string.xlsx", "",
                                 "a cell refers to shared string '99', which does not exist"}),
    [](const auto& info) { return std::string(info.param.name); });

// One shared string of 4 MB in twenty cells: the sheet's parts are small, what its
// cells say is 80 MB. Reading stops where they pass what a CSV file may hold, having
// taken no more memory than that.
TEST_F(NamesWorkbookTest, CellsSayingMoreThanANamesFileMayHoldAreRefusedAtTheirRow) {
    TNamesTable table;
    std::string error;
    TNamesReadResult read = TNamesReadResult::Read;
    {
        // Twice kMaxSheetTextBytes is the most that reading may allocate, far less than the 80 MB
        // the cells would expand to.
        testsupport::TMemoryLimit limit({.Total = 2 * xlsx::kMaxSheetTextBytes});
        read = ReadNamesFile(DataPath("names-repeated-string.xlsx"), table, error);
    }
    // The whole file is refused rather than cut short, and no rows are kept.
    EXPECT_EQ(read, TNamesReadResult::Invalid);
    EXPECT_NE(error.find("row 17: its cells hold more than 64 MB of text"), std::string::npos) << error;
    EXPECT_TRUE(table.Rows.empty());
}

TEST_F(NamesWorkbookTest, ACutWorkbookIsRefused) {
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(NamesXlsxBytes(document_, TNamesScope::AllCategories, bytes, error)) << error;
    // Cut one byte short, cut in half, or cut to 30 bytes, the workbook must fail with a message
    // every time.
    for (std::size_t size : {bytes.size() - 1, bytes.size() / 2, std::size_t{30}}) {
        TNamesTable table;
        EXPECT_FALSE(ParseNamesXlsx({bytes.data(), size}, table, error)) << size;
        EXPECT_FALSE(error.empty());
    }
}

// Made by LibreOffice Calc from a UTF-8 CSV with a byte order mark (numbers as number
// cells, a name as rich text with two fonts).
TEST_F(NamesWorkbookTest, AWorkbookSavedByLibreOfficeImports) {
    const TNamesImportPlan plan = PlanFile(DataPath("names-libreoffice.xlsx"));
    EXPECT_TRUE(plan.Refused.empty());
    ASSERT_EQ(plan.Changes.size(), 4u);
    EXPECT_EQ(plan.Changes[0].NewName, u"大门");
    EXPECT_EQ(plan.Changes[1].Number, 2);
    // The comma that the CSV had quoted is now plain text inside a cell.
    EXPECT_EQ(plan.Changes[1].NewName, u"Hall, B");
    // The rows keep the order of the sheet, whatever their category.
    EXPECT_EQ(plan.Changes[2].Category, C::KAVArea);
    EXPECT_EQ(plan.Changes[2].NewName, u"仓库 1");
    EXPECT_EQ(plan.Changes[3].NewName, u"总部");
}

TEST_F(NamesWorkbookTest, LibreOfficeReadsTheExportedCells) {
    if (!Installed("libreoffice"))
        GTEST_SKIP() << "LibreOffice is not installed";
    // Names that look like the escapes of cell text must reach it as they are.
    Label(C::KAVZone, 1).SetLabelName(u"_x0041_");
    Label(C::KAVZone, 2).SetLabelName(u"_x005F_");
    const fs::path workbook = folder_ / "names.xlsx";
    std::string error;
    ASSERT_TRUE(WriteNamesFile(workbook.string(), document_, TNamesScope::AllCategories, error)) << error;
    const Bytes converted =
        ReadBytes(Convert(workbook, "--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1'", "csv").string());
    std::vector<TCsvRecord> read, written;
    // Both sides are parsed as CSV and compared record by record, so the test does not depend on
    // quoting or line endings.
    ASSERT_TRUE(ParseCsv(std::string(converted.begin(), converted.end()), read, error)) << error;
    ASSERT_TRUE(ParseCsv(NamesCsvText(document_, TNamesScope::AllCategories), written, error)) << error;
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        ASSERT_EQ(read[i].Fields, written[i].Fields) << "line " << i + 1;
}

TEST_F(NamesWorkbookTest, AWorkbookLibreOfficeMakesFromACsvImports) {
    if (!Installed("libreoffice"))
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path csv = folder_ / "names.csv";
    // A byte order mark leads the text, and the name of KAVZone 12 holds a comma and quotes.
    const std::string text = "\xEF\xBB\xBF"
                             "category,number,name\r\nKAVUser,3,\xE6\x9D\x8E\xE5\x9B\x9B\r\n"
                             "KAVZone,12,\"a, \"\"b\"\"\"\r\nKAVZone,1,007\r\n";
    ASSERT_TRUE(
        platform::WriteFileAtomically(csv.string(), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
    // The import filter reads the file as UTF-8 CSV before it is saved as a workbook.
    const fs::path workbook = Convert(csv, "--infilter=CSV:44,34,76,1 --convert-to xlsx", "xlsx");
    const TNamesImportPlan plan = PlanFile(workbook.string());
    // The BOM, the quoted field and the number cells all survive the conversion, so no row is
    // refused.
    EXPECT_TRUE(plan.Refused.empty());
    ASSERT_EQ(plan.Changes.size(), 3u);
    EXPECT_EQ(plan.Changes[0].NewName, u"李四");
    EXPECT_EQ(plan.Changes[1].NewName, u"a, \"b\"");
    // Calc takes "007" for the number 7.
    EXPECT_EQ(plan.Changes[2].NewName, u"7");
}

} // namespace
} // namespace nomenta
