/*
 * Tests the "report" command, which writes the label names of a document to a CSV, text, RTF, XLS
 * or PDF file chosen by extension. The fixture saves a filled document of the KAV or DLNX family
 * with a few labels renamed and returns its path, and each test checks the file the command
 * writes. A parameterised test gives argument lists that must be refused with a set exit code and
 * message, and checks that no output file appears. Further tests cover a build without PDF
 * support, an empty report that leaves an existing file untouched, and a write into a folder that
 * does not exist.
 */
#include "cli/CliTestFolder.h"
#include "cli/Command.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"
#include "platform/Files.h"
#include "reports/ReportExport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <unistd.h>

namespace nomenta::cli {
namespace {

namespace fs = std::filesystem;
using C = TLabelCategory;

class ReportCommandTest : public test::TCliTestFolder {
protected:
    // Returns the file's raw bytes as a string, so UTF-8 text and CRLF line ends can be searched
    // directly.
    static std::string ReadText(const std::string& path) {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
        return {bytes.begin(), bytes.end()};
    }

    // A document of the family with English default names, a few of them renamed.
    std::string Document(TPanelFamily family) {
        TMTDataFile document(localisation_);
        document.SetPanelFamily(family);
        document.FillDefaults();
        // The renamed labels are the ones the tests look for in the reports. Non-ASCII names check
        // that text is encoded correctly in the output.
        if (family == pfKAV) {
            document.List(C::KAVUser).Items(0).SetLabelName(u"张三");
            document.List(C::KAVZone).Items(1).SetLabelName(u"Front Door");
        } else {
            document.List(C::DLNXSiteName).Items(0).SetLabelName(u"总部");
        }
        // Each family gets its own file name, so a test can create both documents without one
        // overwriting the other.
        const std::string path = PathOf(family == pfKAV ? "kav.mtl" : "dlnx.mtl");
        document.SaveToFile(path);
        return path;
    }

    TLocalisation localisation_;
};

TEST_F(ReportCommandTest, CsvHoldsTheFirstChosenCategory) {
    const std::string csv = PathOf("r.csv");
    // Two categories are chosen, but the CSV holds only the first one.
    ASSERT_EQ(Run({"report", Document(pfKAV), csv, "--categories", "1,2"}), ExitOk) << err_.str();
    const std::string text = ReadText(csv);
    // Item 0 appears as row "1", with its default caption "User 001" followed by the new name, all
    // quoted and ending in CRLF.
    EXPECT_NE(text.find("\"1\",\"User 001\",\"张三\"\r\n"), std::string::npos) << text.substr(0, 300);
    // A row numbered 999 is present, so the export lists default labels as well as the renamed
    // ones.
    EXPECT_NE(text.find("\"999\","), std::string::npos);
    EXPECT_EQ(text.find("Front Door"), std::string::npos); // zones are not in it
}

// With no --categories, the text report includes every category of the document's family.
TEST_F(ReportCommandTest, TextHoldsEveryCategoryOfTheFamilyByDefault) {
    const std::string txt = PathOf("r.txt");
    ASSERT_EQ(Run({"report", Document(pfDLNX), txt}), ExitOk) << err_.str();
    const std::string text = ReadText(txt);
    // Areas 1 and 2, then the site name as row 3.
    const std::size_t site = text.find("Site Name");
    ASSERT_NE(site, std::string::npos);
    // The line runs from just after the newline before "Site Name" up to its '\r', so the report's
    // lines end in CRLF.
    const std::size_t lineStart = text.rfind('\n', site) + 1;
    const std::string line = text.substr(lineStart, text.find('\r', site) - lineStart);
    // The row number 3 is right-aligned in the first columns, so the line starts with five spaces,
    // "3" and four more spaces.
    EXPECT_EQ(line.substr(0, 10), "     3    ") << line;
    EXPECT_NE(line.find("总部"), std::string::npos) << line;
    for (const char* caption : {"Area Label", "User Label", "Output Label", "Wireless Repeater Label"})
        EXPECT_NE(text.find(caption), std::string::npos) << caption;
    // A door caption must not appear in a DLNX report.
    EXPECT_EQ(text.find("Door Label"), std::string::npos);
}

// A build without a PDF library (the Windows one) refuses a PDF as a wrong argument.
TEST_F(ReportCommandTest, ABuildWithoutPdfRefusesAPdfAsAWrongArgument) {
    // Builds that can write PDF files skip this test.
    if (PdfSupported())
        GTEST_SKIP() << "this build writes PDF files";
    const std::string pdf = PathOf("out.pdf");
    EXPECT_EQ(Run({"report", Document(pfKAV), pdf}), ExitUsage);
    EXPECT_EQ(err_.str(), "nomenta-cli: cannot write \"" + pdf + "\": " + kPdfNotSupportedMessage + "\n");
    EXPECT_FALSE(fs::exists(folder_ / "out.pdf"));
}

// One refused command line, with the exit code it must produce and text its error message must
// contain.
struct TUsageCase {
    std::vector<std::string> Args;
    int Exit;
    const char* Message;

    // Names the case in test listings by its arguments ("DOC out.pdf --categories 1,13").
    friend void PrintTo(const TUsageCase& c, std::ostream* os) {
        const char* separator = "";
        for (const std::string& arg : c.Args) {
            *os << separator << (arg.empty() ? "\"\"" : arg);
            separator = " ";
        }
    }
};

class ReportCommandUsageTest : public ReportCommandTest, public testing::WithParamInterface<TUsageCase> {};

// Every case must fail before it writes anything, so none of the possible outputs may exist
// afterwards.
TEST_P(ReportCommandUsageTest, RefusesWithoutWriting) {
    std::vector<std::string> args{"report"};
    for (const std::string& arg : GetParam().Args) {
        if (arg == "DOC")
            args.push_back(Document(pfKAV));
        else if (arg == "NOTDOC")
            args.push_back(PathOf("not.mtl"));
        else if (arg.find('.') != std::string::npos && !arg.starts_with("-") && arg.find(',') == std::string::npos)
            args.push_back(PathOf(arg));
        else
            args.push_back(arg);
    }
    // not.mtl exists only for the not-a-document case; in every other case it is never created.
    if (GetParam().Exit == ExitNotADocument)
        std::ofstream(FilePath("not.mtl")) << "not a label file at all";
    EXPECT_EQ(Run(args), GetParam().Exit);
    EXPECT_NE(err_.str().find(GetParam().Message), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(folder_ / "out.pdf"));
    EXPECT_FALSE(fs::exists(folder_ / "out.doc"));
    EXPECT_FALSE(fs::exists(folder_ / "out.txt"));
}

// Codes outside 0 to 12, empty list items and an empty list all fail with the same message. The
// NOTDOC case expects an empty message text, so any error text matches.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ReportCommandUsageTest,
    testing::Values(TUsageCase{{"DOC"}, ExitUsage, "give a label file and an output file"},
                    TUsageCase{{"DOC", "out.doc"}, ExitUsage, "must end in .pdf"},
                    TUsageCase{{"DOC", "out.pdf", "--categories"}, ExitUsage, "needs a list"},
                    TUsageCase{{"DOC", "out.pdf", "--categories", "1,13"}, ExitUsage, "codes 0 to 12"},
                    TUsageCase{{"DOC", "out.pdf", "--categories", "1,,2"}, ExitUsage, "codes 0 to 12"},
                    TUsageCase{{"DOC", "out.pdf", "--categories", ""}, ExitUsage, "codes 0 to 12"},
                    TUsageCase{{"DOC", "out.pdf", "--pages"}, ExitUsage, "unknown option"},
                    TUsageCase{{"missing.mtl", "out.pdf"}, ExitUsage, "missing.mtl"},
                    TUsageCase{{"NOTDOC", "out.pdf"}, ExitNotADocument, ""},
                    // Outputs are no KAV category: a report without rows (in a format every
                    // build writes).
                    TUsageCase{{"DOC", "out.txt", "--categories", "6"}, ExitEmptyReport, "hold no labels"}));

// Both the RTF and CSV writers must find the report empty before touching the target, so the file
// keeps its earlier content "old".
TEST_F(ReportCommandTest, AReportWithoutRowsLeavesAnExistingFileAlone) {
    // A document without labels: every category of its family is empty.
    TMTDataFile empty(localisation_);
    empty.SetPanelFamily(pfDLNX);
    const std::string document = PathOf("empty.mtl");
    empty.SaveToFile(document);
    for (const char* name : {"old.rtf", "old.csv"}) {
        const std::string target = PathOf(name);
        const std::string old = "old";
        ASSERT_TRUE(
            platform::WriteFileAtomically(target, {reinterpret_cast<const std::uint8_t*>(old.data()), old.size()}));
        EXPECT_EQ(Run({"report", document, target}), ExitEmptyReport) << name;
        EXPECT_EQ(ReadText(target), "old") << name;
    }
    std::ostringstream help;
    std::ostringstream ignored;
    EXPECT_EQ(RunCli(std::vector<std::string>{"--help"}, {help, ignored}), ExitOk);
    // The help text lists exit code 9 with the empty-report meaning.
    EXPECT_NE(help.str().find("  9  report: the chosen categories hold no labels"), std::string::npos);
}

TEST_F(ReportCommandTest, AFailedWriteNamesTheFile) {
    // The folder does not exist, so the write fails with ExitFailure. The error quotes the full
    // target path.
    const std::string target = PathOf("no-such-folder/r.xls");
    EXPECT_EQ(Run({"report", Document(pfKAV), target}), ExitFailure);
    EXPECT_NE(err_.str().find("\"" + target + "\""), std::string::npos) << err_.str();
}

} // namespace
} // namespace nomenta::cli
