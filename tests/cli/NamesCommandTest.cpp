/*
 * Tests the "names" command's export and import of label names through .xlsx workbooks, in a
 * temporary folder that holds a new "kav" document. Helper methods load a document, rename one
 * label and save it again, or read one label name back, so results can be checked without the
 * command. The tests that need workbooks skip themselves when xlsx::Supported() is false, and the
 * last test runs only in that case, so every build checks exactly one side. Bad workbooks are
 * written with xlsx::WriteWorkbook, and the import must fail, name the row and leave the
 * document's bytes unchanged.
 */
#include "cli/CliTestFolder.h"
#include "cli/Commands.h"
#include "document/MTDataFile.h"
#include "document/xlsx/Workbook.h"
#include "localisation/Localisation.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nomenta::cli {
namespace {

using C = TLabelCategory;
using Bytes = std::vector<std::uint8_t>;

// The names command with workbooks: the same rules as for CSV, rows named "row N".
class NamesCommandTest : public test::TCliTestFolder {
protected:
    void SetUp() override {
        TCliTestFolder::SetUp();
        document_ = PathOf("doc.mtl");
        // Every test starts from this document, so failing to create it stops the test before
        // anything else runs.
        ASSERT_EQ(Run({"new", "--family", "kav", document_}), ExitOk) << err_.str();
    }
    static Bytes ReadBytes(const std::string& path) {
        Bytes bytes;
        EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
        return bytes;
    }
    // Each call loads, changes and saves the whole file, so repeated calls build on each other's
    // saved result.
    void Rename(const std::string& path, C category, std::size_t index, const std::u16string& name) {
        TMTDataFile document(localisation_);
        document.LoadFromFile(path);
        document.List(category).Items(index).SetLabelName(name);
        document.SaveToFile(path);
    }
    std::u16string NameIn(const std::string& path, C category, std::size_t index) {
        TMTDataFile document(localisation_);
        document.LoadFromFile(path);
        return document.List(category).Items(index).LabelName();
    }

    TLocalisation localisation_;
    std::string document_;
};

TEST_F(NamesCommandTest, HelpNamesTheWorkbookFormat) {
    ASSERT_EQ(Run({"--help"}), ExitOk);
    EXPECT_NE(out_.str().find("nomenta-cli names FILE.mtl --export OUT.csv | --import IN.csv"), std::string::npos);
    EXPECT_NE(out_.str().find(".xlsx"), std::string::npos);
}

// The upper-case ".XLSX" extension shows that the format is chosen by extension regardless of
// case.
TEST_F(NamesCommandTest, WorkbooksRoundTripByExtensionInAnyCase) {
    if (!xlsx::Supported())
        GTEST_SKIP() << "this build has no .xlsx support";
    // The non-ASCII names check that text survives the workbook's encoding in both directions.
    Rename(document_, C::KAVZone, 4, u"仓库");
    Rename(document_, C::DLNXSiteName, 0, u"总部");
    const std::string workbook = PathOf("names.XLSX");
    ASSERT_EQ(Run({"names", document_, "--export", workbook}), ExitOk) << err_.str();
    EXPECT_EQ(out_.str(), "");
    const Bytes bytes = ReadBytes(workbook);
    ASSERT_GE(bytes.size(), 2u);
    // .xlsx files are zip archives, which begin with "PK".
    EXPECT_EQ(bytes[0], 'P');

    // Importing into a second fresh document must give it the same names the first one had.
    const std::string other = PathOf("other.mtl");
    ASSERT_EQ(Run({"new", "--family", "kav", other}), ExitOk);
    ASSERT_EQ(Run({"names", other, "--import", workbook}), ExitOk) << err_.str();
    EXPECT_EQ(NameIn(other, C::KAVZone, 4), u"仓库");
    EXPECT_EQ(NameIn(other, C::DLNXSiteName, 0), u"总部");
    // The same names as a CSV export of both.
    ASSERT_EQ(Run({"names", document_, "--export", PathOf("a.csv")}), ExitOk);
    ASSERT_EQ(Run({"names", other, "--export", PathOf("b.csv")}), ExitOk);
    EXPECT_EQ(ReadBytes(PathOf("a.csv")), ReadBytes(PathOf("b.csv")));
}

// Each case holds a workbook's rows and the text its import error must contain.
struct TBadWorkbookCase {
    const char* name;
    // Rows count from 1, with the header as row 1, so the first data row is reported as "row 2".
    std::vector<std::vector<xlsx::TCell>> rows; // empty: bytes that are no workbook
    const char* message;
    friend void PrintTo(const TBadWorkbookCase& c, std::ostream* os) { *os << c.name; }
};

class BadWorkbooks : public NamesCommandTest, public testing::WithParamInterface<TBadWorkbookCase> {};

TEST_P(BadWorkbooks, ChangeNothingAndNameTheRow) {
    if (!xlsx::Supported())
        GTEST_SKIP() << "this build has no .xlsx support";
    // The import must reject these five bytes, which start like a zip archive but hold no
    // workbook. The NotAZip case writes them unchanged; every other case builds a real workbook
    // from its rows with WriteWorkbook.
    Bytes bytes{'P', 'K', 3, 4, 0};
    std::string error;
    if (!GetParam().rows.empty()) {
        ASSERT_TRUE(xlsx::WriteWorkbook("Names", GetParam().rows, {}, bytes, error)) << error;
    }
    const std::string workbook = PathOf("in.xlsx");
    ASSERT_TRUE(platform::WriteFileAtomically(workbook, bytes));
    // The document is compared byte for byte after the failed import. In UnknownCategory, row 2 is
    // valid but row 3 is not, so a valid row must not be applied when a later row fails.
    const Bytes before = ReadBytes(document_);
    EXPECT_EQ(Run({"names", document_, "--import", workbook}), ExitFailure);
    EXPECT_NE(err_.str().find(GetParam().message), std::string::npos) << err_.str();
    EXPECT_EQ(ReadBytes(document_), before);
}

using T = xlsx::TCell;
// The header that import requires, in this exact order.
const std::vector<xlsx::TCell> kHeaderRow{{T::Text, "category"}, {T::Text, "number"}, {T::Text, "name"}};

// The number "4.5" is echoed as written in the error. "123456789" has nine characters, one over
// the limit of eight.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWorkbooks,
    testing::Values(TBadWorkbookCase{"NotAZip", {}, "nomenta-cli: not an .xlsx workbook"},
                    TBadWorkbookCase{"WrongHeader",
                                     {{{T::Text, "category"}, {T::Text, "no"}, {T::Text, "name"}}},
                                     "nomenta-cli: row 1: the header must be category,number,name"},
                    TBadWorkbookCase{"UnknownCategory",
                                     {kHeaderRow,
                                      {{T::Text, "KAVZone"}, {T::Number, "1"}, {T::Text, "ok"}},
                                      {{T::Text, "KAVGate"}, {T::Number, "1"}, {T::Text, "x"}}},
                                     "nomenta-cli: row 3: unknown category 'KAVGate'"},
                    TBadWorkbookCase{"NoSuchLabel",
                                     {kHeaderRow, {{T::Text, "KAVZone"}, {T::Number, "4.5"}, {T::Text, "x"}}},
                                     "nomenta-cli: row 2: no label 4.5 in KAVZone"},
                    TBadWorkbookCase{"TooLong",
                                     {kHeaderRow, {{T::Text, "KAVZone"}, {T::Number, "1"}, {T::Text, "123456789"}}},
                                     "nomenta-cli: row 2: the name is longer than 8 characters"}),
    [](const auto& info) { return std::string(info.param.name); });

// Export is refused as a usage error that quotes the target path, and no file is created. Import
// of a zip-like file is also a usage error, with a shorter message.
TEST_F(NamesCommandTest, ABuildWithoutWorkbooksRefusesThem) {
    if (xlsx::Supported())
        GTEST_SKIP() << "this build reads and writes .xlsx";
    // A wrong argument for this build, with the reason, and nothing written.
    EXPECT_EQ(Run({"names", document_, "--export", PathOf("names.xlsx")}), ExitUsage);
    EXPECT_EQ(err_.str(), "nomenta-cli: cannot write \"" + PathOf("names.xlsx") +
                              "\": .xlsx files are not supported by this build\n");
    EXPECT_FALSE(std::filesystem::exists(FilePath("names.xlsx")));
    const Bytes zip{'P', 'K', 3, 4};
    ASSERT_TRUE(platform::WriteWholeFile(PathOf("names.xlsx"), zip, false));
    EXPECT_EQ(Run({"names", document_, "--import", PathOf("names.xlsx")}), ExitUsage);
    EXPECT_EQ(err_.str(), "nomenta-cli: .xlsx files are not supported by this build\n");
}

} // namespace
} // namespace nomenta::cli
