/*
 * Tests the document commands of the command line: new, dump, header and names --export/--import,
 * plus report and card transfer where they share the same refusals. Each test runs in its own
 * TCliTestFolder. It builds documents either through new or through TMTDataFile with the fixture's
 * localisation, runs commands in-process, then checks exit codes, both streams and the bytes left
 * on disk. The recurring rule is that a refused command changes no file. The tests check this for
 * damaged documents, bad CSV rows, write-protected targets, an export onto the document itself
 * under any name, and inputs that are not regular files.
 */
#include "base/Utf8Path.h"
#include "cli/CliTestFolder.h"
#include "cli/Command.h"
#include "document/MTDataFile.h"
#include "document/StreamPrimitives.h"
#include "localisation/Localisation.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace nomenta::cli {
namespace {

namespace fs = std::filesystem;
using C = TLabelCategory;
using Bytes = std::vector<std::uint8_t>;

class DocumentCommandsTest : public test::TCliTestFolder {
protected:
    // A failed read counts as a test failure but still returns the empty bytes, so the test goes
    // on and a comparison against them fails visibly.
    static Bytes ReadBytes(const std::string& path) {
        Bytes bytes;
        EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
        return bytes;
    }
    static std::string ReadText(const std::string& path) {
        const Bytes b = ReadBytes(path);
        return std::string(b.begin(), b.end());
    }
    // An ASSERT inside a void helper only returns from the helper; the calling test continues
    // after it.
    static void WriteText(const std::string& path, const std::string& text) {
        ASSERT_TRUE(
            platform::WriteFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
    }
    void Load(TMTDataFile& document, const std::string& path) { document.LoadFromFile(path); }

    // A small document: one KAV zone and the DL/NX site name, the other lists empty.
    std::string SmallDocument(std::uint8_t language = LanguageChinese) {
        TMTDataFile document(localisation_);
        document.SetLanguage(language);
        document.FillCategory(C::KAVZone, 1);
        document.FillCategory(C::DLNXArea, 2);
        document.FillCategory(C::DLNXSiteName, 1);
        document.List(C::DLNXArea).Clear();
        // The quotes in the name test JSON escaping in dump and quote doubling in the CSV export.
        // Status 1 marks the name done.
        document.List(C::KAVZone).Items(0).SetLabelName(u"Hall \"A\"");
        document.List(C::KAVZone).Items(0).SetStatus(1);
        // A fixed identity lets later tests tell whether a command saved the document with a new
        // LabelSetID or kept this one.
        document.LabelSetID = *TGUID::FromString("{00112233-4455-6677-8899-AABBCCDDEEFF}");
        const std::string path = PathOf("small.mtl");
        document.SaveToFile(path);
        return path;
    }

    TLocalisation localisation_;
};

TEST_F(DocumentCommandsTest, HelpListsTheDocumentCommands) {
    ASSERT_EQ(Run({"--help"}), ExitOk);
    for (const char* usage :
         {"nomenta-cli new [--family kav|dlnx] [--language N] OUTPUT.mtl", "nomenta-cli dump FILE.mtl",
          "nomenta-cli header FILE.mtl", "nomenta-cli names FILE.mtl --export OUT.csv | --import IN.csv"})
        EXPECT_NE(out_.str().find(usage), std::string::npos) << usage;
}

TEST_F(DocumentCommandsTest, DumpPrintsTheWholeDocument) {
    const std::string path = SmallDocument();
    ASSERT_EQ(Run({"dump", path}), ExitOk) << err_.str();
    // Every list appears in category order, including the empty ones as [], so the dump shows the
    // whole structure. Language 19 is LanguageChinese, SmallDocument's default argument, and the
    // KAV zone keeps its name escaped as in JSON.
    EXPECT_EQ(out_.str(), "{\n"
                          "  \"kind\": \"document\",\n"
                          "  \"version\": [1, 5],\n"
                          "  \"maxLabelLength\": 8,\n"
                          "  \"reserved\": 0,\n"
                          "  \"family\": 0,\n"
                          "  \"language\": 19,\n"
                          "  \"labelSetId\": \"{00112233-4455-6677-8899-AABBCCDDEEFF}\",\n"
                          "  \"lists\": {\n"
                          "    \"KAVArea\": [],\n"
                          "    \"KAVUser\": [],\n"
                          "    \"KAVZone\": [\n"
                          "      {\"number\": 1, \"defaultName\": \"Zone 001\", \"defaultNameHex\": "
                          "\"5A6F6E6520303031\", \"status\": 1, \"maxLength\": 8, \"name\": \"Hall \\\"A\\\"\"}\n"
                          "    ],\n"
                          "    \"KAVDoor\": [],\n"
                          "    \"KAVUtilityKey\": [],\n"
                          "    \"KAVModule\": [],\n"
                          "    \"KAVPhone\": [],\n"
                          "    \"KAVSchedule\": [],\n"
                          "    \"KAVFloorPlan\": [],\n"
                          "    \"DLNXArea\": [],\n"
                          "    \"DLNXSiteName\": [\n"
                          "      {\"number\": 3, \"defaultName\": \"Site Name\", \"defaultNameHex\": "
                          "\"53697465204E616D65\", \"status\": 0, \"maxLength\": 8, \"name\": \"\"}\n"
                          "    ],\n"
                          "    \"DLNXUser\": [],\n"
                          "    \"DLNXZone\": [],\n"
                          "    \"DLNXFloorPlan\": [],\n"
                          "    \"DLNXOutput\": [],\n"
                          "    \"DLNXModule\": [],\n"
                          "    \"DLNXKeypad\": [],\n"
                          "    \"DLNXSiren\": [],\n"
                          "    \"DLNXRepeater\": []\n"
                          "  }\n"
                          "}\n");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(DocumentCommandsTest, NewMakesADefaultChineseKAVDocument) {
    const std::string path = PathOf("new.mtl");
    ASSERT_EQ(Run({"new", path}), ExitOk) << err_.str();
    EXPECT_EQ(out_.str(), "");
    TMTDataFile document(localisation_);
    Load(document, path);
    EXPECT_EQ(document.PanelFamily(), pfKAV);
    EXPECT_EQ(document.Language(), LanguageChinese);
    EXPECT_FALSE(document.LabelSetID.IsNull());
    // Without options, new makes a KAV document in Chinese with a non-null identity and all 1694
    // labels of both families.
    EXPECT_EQ(document.KAVLabelCount() + document.DLNXLabelCount(), 1694u);
    // Chinese documents take their default texts from "Chinese.lan", in code page 936, as names.
    const TQZLabel& zone = document.List(C::KAVZone).Items(6);
    // The stored default stays as code-page bytes, while LabelName gives the UTF-16 text built
    // from them. Status 0 shows that default names are not marked done.
    EXPECT_EQ(zone.DefaultName, "\xB7\xC0\xC7\xF8 007");
    EXPECT_EQ(zone.LabelName(), u"\u9632\u533A 007");
    EXPECT_EQ(zone.Status(), 0);
    EXPECT_EQ(document.List(C::DLNXSiteName).Items(0).LabelName(), u"\u7AD9\u70B9\u540D\u79F0");

    ASSERT_EQ(Run({"header", path}), ExitOk);
    // header prints only family and language: family 0 is pfKAV here, and the DLNX document below
    // prints 1.
    EXPECT_EQ(out_.str(), "family=0 language=19\n");
    ASSERT_EQ(Run({"dump", path}), ExitOk);
    // dump shows a default name both as UTF-8 text and as its stored bytes in hex, which are the
    // same bytes DefaultName held above.
    EXPECT_NE(out_.str().find("{\"number\": 7, \"defaultName\": \"\xE9\x98\xB2\xE5\x8C\xBA 007\", "
                              "\"defaultNameHex\": \"B7C0C7F820303037\""),
              std::string::npos)
        << out_.str().substr(0, 2000);
}

TEST_F(DocumentCommandsTest, NewWithFamilyAndOtherLanguageUsesEnglishNames) {
    const std::string path = PathOf("dlnx.mtl");
    // Language 32 is not Chinese, so both families get English default names, with two-digit DLNX
    // zone numbers and three-digit KAV ones.
    ASSERT_EQ(Run({"new", "--family", "dlnx", "--language", "32", path}), ExitOk) << err_.str();
    TMTDataFile document(localisation_);
    Load(document, path);
    EXPECT_EQ(document.PanelFamily(), pfDLNX);
    EXPECT_EQ(document.Language(), 32);
    EXPECT_EQ(document.List(C::DLNXZone).Items(6).LabelName(), u"Zone 07");
    EXPECT_EQ(document.List(C::KAVZone).Items(6).LabelName(), u"Zone 007");
    ASSERT_EQ(Run({"header", path}), ExitOk);
    EXPECT_EQ(out_.str(), "family=1 language=32\n");
}

TEST_F(DocumentCommandsTest, EachNewDocumentGetsItsOwnIdentity) {
    ASSERT_EQ(Run({"new", PathOf("a.mtl")}), ExitOk);
    ASSERT_EQ(Run({"new", PathOf("b.mtl")}), ExitOk);
    TMTDataFile a(localisation_), b(localisation_);
    Load(a, PathOf("a.mtl"));
    Load(b, PathOf("b.mtl"));
    // Two runs of new must not give the same LabelSetID, which is what lets a card tell one
    // document's names from another's.
    EXPECT_NE(a.LabelSetID, b.LabelSetID);
}

struct TUsageCase {
    const char* name;
    std::vector<std::string> args;
    friend void PrintTo(const TUsageCase& c, std::ostream* os) { *os << c.name; }
};

// Combines the fixture with a parameter, so each usage case runs in a fresh folder of its own.
class CommandUsage : public DocumentCommandsTest, public testing::WithParamInterface<TUsageCase> {};

TEST_P(CommandUsage, IsAnErrorWithExitCode2) {
    std::vector<std::string> args = GetParam().args;
    // "@name" stands for a file in the test folder. A bare "@" becomes the folder itself, which
    // the DumpFolder case needs.
    for (auto& arg : args)
        if (arg.starts_with("@"))
            arg = PathOf(arg.substr(1));
    EXPECT_EQ(Run(args), ExitUsage);
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str().find("nomenta-cli: "), std::string::npos) << err_.str();
    // No usage error may leave x.mtl behind, not even when the output name came before the bad
    // option, as in NewMissingValue.
    EXPECT_FALSE(fs::exists(FilePath("x.mtl")));
}

// Language 300 does not fit the uint8_t a document stores its language in. "nx" is not one of kav
// or dlnx, and two files, or neither direction for names, are refused like unknown options.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandUsage,
    testing::Values(TUsageCase{"NewUnknownOption", {"new", "--colour", "red", "@x.mtl"}},
                    TUsageCase{"NewUnknownFamily", {"new", "--family", "nx", "@x.mtl"}},
                    TUsageCase{"NewLanguageTooLarge", {"new", "--language", "300", "@x.mtl"}},
                    TUsageCase{"NewLanguageNotANumber", {"new", "--language", "19a", "@x.mtl"}},
                    TUsageCase{"NewMissingValue", {"new", "@x.mtl", "--family"}}, TUsageCase{"NewNoOutput", {"new"}},
                    TUsageCase{"DumpMissingFile", {"dump", "@missing.mtl"}}, TUsageCase{"DumpFolder", {"dump", "@"}},
                    TUsageCase{"DumpUnknownOption", {"dump", "--all"}},
                    TUsageCase{"DumpTwoFiles", {"dump", "@a.mtl", "@b.mtl"}},
                    TUsageCase{"HeaderMissingFile", {"header", "@missing.mtl"}},
                    TUsageCase{"NamesMissingFile", {"names", "@missing.mtl", "--export", "@x.csv"}},
                    TUsageCase{"NamesNeitherDirection", {"names", "@x.mtl"}},
                    TUsageCase{"NamesBothDirections", {"names", "@x.mtl", "--export", "@a.csv", "--import", "@b.csv"}},
                    TUsageCase{"NamesUnknownOption", {"names", "@x.mtl", "--merge", "@a.csv"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentCommandsTest, NewIntoAMissingFolderFails) {
    // A target folder that does not exist is a failure rather than a usage error, and the message
    // names the file.
    EXPECT_EQ(Run({"new", PathOf("no/such/x.mtl")}), ExitFailure);
    EXPECT_NE(err_.str().find("x.mtl"), std::string::npos);
}

TEST_F(DocumentCommandsTest, FilesWithoutADocumentExitWith3) {
    const std::string path = PathOf("short.mtl");
    // Five bytes are too few for any document, so dump and names both refuse with the
    // not-a-document code, and the export file is never created.
    WriteText(path, "12345");
    for (const char* command : {"dump", "names"}) {
        std::vector<std::string> args{command, path};
        if (std::string(command) == "names")
            args.insert(args.end(), {"--export", PathOf("out.csv")});
        EXPECT_EQ(Run(args), ExitNotADocument) << command;
        EXPECT_EQ(err_.str(), "Cannot open Nomenta file.\n");
        EXPECT_EQ(out_.str(), "");
    }
    EXPECT_FALSE(fs::exists(FilePath("out.csv")));
    // The header reader does not judge the content: it reports what it found.
    ASSERT_EQ(Run({"header", path}), ExitOk);
    // The header reader still returns values from these five bytes, family 2 and language 0,
    // instead of failing.
    EXPECT_EQ(out_.str(), "family=2 language=0\n");
}

// A label file cut short, or with bytes after its payload, is damaged: no command takes
// it for a shorter document, and none writes anything from it.
struct TDamagedCase {
    const char* name;
    bool cut; // cut short by three bytes, else three bytes added
    friend void PrintTo(const TDamagedCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedDocument : public DocumentCommandsTest, public testing::WithParamInterface<TDamagedCase> {};

TEST_P(DamagedDocument, ExitsWith3ForEveryCommandAndWritesNothing) {
    const std::string path = SmallDocument();
    Bytes bytes = ReadBytes(path);
    // The file is framed with its payload length first (see the hand-built file further down).
    // Cutting three bytes or adding three makes the length and the content disagree.
    if (GetParam().cut)
        bytes.resize(bytes.size() - 3);
    else
        bytes.insert(bytes.end(), {1, 2, 3});
    ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
    const std::string csv = PathOf("names.csv");
    // The CSV and the card folder are both valid, so the import and the transfer can only be
    // refused because of the document.
    WriteText(csv, "category,number,name\r\nKAVZone,1,Gate\r\n");
    fs::create_directories(FilePath("card"));

    const std::vector<std::vector<std::string>> commands{
        {"dump", path},
        {"report", path, PathOf("report.txt")},
        {"names", path, "--export", PathOf("out.csv")},
        {"names", path, "--import", csv},
        {"card", "transfer", path, PathOf("card")},
    };
    // Each command prints the specific damage first and then the generic open error, both on
    // stderr.
    for (const auto& command : commands) {
        EXPECT_EQ(Run(command), ExitNotADocument) << testing::PrintToString(command);
        EXPECT_NE(err_.str().find("is damaged: the file "), std::string::npos) << err_.str();
        EXPECT_NE(err_.str().find("Cannot open Nomenta file.\n"), std::string::npos) << err_.str();
        EXPECT_EQ(out_.str(), "") << testing::PrintToString(command);
    }
    // The damaged bytes are still as written: no command repaired, rewrote or replaced the file.
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_FALSE(fs::exists(FilePath("report.txt")));
    EXPECT_FALSE(fs::exists(FilePath("out.csv")));
    // The card folder stays empty, so the transfer wrote nothing, not even partly.
    EXPECT_TRUE(fs::is_empty(FilePath("card")));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedDocument,
                         testing::Values(TDamagedCase{"CutShort", true}, TDamagedCase{"BytesAfterThePayload", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentCommandsTest, AnotherKindIsDumpedAsUnknownAndExitsWith3) {
    // Builds a file with a document's framing, an int64 payload length and then the payload, but
    // with the label-list kind GUID in place of the document's.
    TMemoryStream payload;
    WriteGUID(payload, kLabelListKind);
    WriteInt32(payload, 0);
    TMemoryStream file;
    WriteInt64(file, static_cast<std::int64_t>(payload.Size()));
    file.Write(payload.Bytes().data(), payload.Size());
    const std::string path = PathOf("other.mtl");
    ASSERT_TRUE(platform::WriteFileAtomically(path, file.Span()));

    EXPECT_EQ(Run({"dump", path}), ExitNotADocument);
    EXPECT_EQ(err_.str(), "Cannot open Nomenta file.\n");
    // dump still prints what it could read, tagged "unknown" with the kind GUID and version, and
    // still exits with 3. rfind at position 0 tests for a prefix.
    EXPECT_EQ(out_.str().rfind("{\n  \"kind\": \"unknown\",\n"
                               "  \"kindGuid\": \"{444F0868-5DDF-477C-BE3D-0F0D6EC4816A}\",\n"
                               "  \"version\": [1, 0],\n",
                               0),
              0u)
        << out_.str();
    // Even an unknown kind prints every list key, down to the last category.
    EXPECT_NE(out_.str().find("\"DLNXRepeater\": []"), std::string::npos);
}

TEST_F(DocumentCommandsTest, ExportWritesEveryLabelQuotedAsNeeded) {
    const std::string path = SmallDocument();
    const std::string csv = PathOf("names.csv");
    ASSERT_EQ(Run({"names", path, "--export", csv}), ExitOk) << err_.str();
    // A header row and CRLF line ends. A name holding quotes is quoted with each quote doubled, an
    // empty name stays an empty field, and empty lists give no rows.
    EXPECT_EQ(ReadText(csv), "category,number,name\r\n"
                             "KAVZone,1,\"Hall \"\"A\"\"\"\r\n"
                             "DLNXSiteName,3,\r\n");
    EXPECT_EQ(out_.str(), "");
}

TEST_F(DocumentCommandsTest, ImportCommitsNamesLikeTheGridAndSavesWithANewIdentity) {
    const std::string path = SmallDocument();
    const std::string csv = PathOf("in.csv");
    // Opened in a spreadsheet and saved again: a byte order mark and bare line feeds.
    WriteText(csv, "\xEF\xBB\xBF"
                   "category,number,name\n"
                   "DLNXSiteName,3,\"Dep\xE2\x82\xAC, \xE4\xB8\xAD\"\n"
                   "KAVZone,1,\"Hall \"\"A\"\"\"\n");
    // The byte order mark and bare line feeds must be accepted, and the rows may come in any
    // order.
    ASSERT_EQ(Run({"names", path, "--import", csv}), ExitOk) << err_.str();

    TMTDataFile document(localisation_);
    Load(document, path);
    const TQZLabel& site = document.List(C::DLNXSiteName).Items(0);
    // The euro sign has no GB2312 code: a Chinese document shows an ideographic space there.
    EXPECT_EQ(site.LabelName(), u"Dep\u3000, \u4E2D");
    // An imported row marks its label done, as typing the name into the grid would.
    EXPECT_EQ(site.Status(), 1);
    EXPECT_EQ(document.List(C::KAVZone).Items(0).LabelName(), u"Hall \"A\"");
    // A changed name makes the save give the document a new identity.
    EXPECT_NE(document.LabelSetID, *TGUID::FromString("{00112233-4455-6677-8899-AABBCCDDEEFF}"));
}

TEST_F(DocumentCommandsTest, ImportKeepsCharactersInOtherLanguages) {
    // Language 32 keeps the euro sign, which the Chinese document above replaced by an ideographic
    // space.
    const std::string path = SmallDocument(32);
    const std::string csv = PathOf("in.csv");
    WriteText(csv, "category,number,name\r\nDLNXSiteName,3,\xE2\x82\xAC"
                   "5\r\n");
    ASSERT_EQ(Run({"names", path, "--import", csv}), ExitOk) << err_.str();
    TMTDataFile document(localisation_);
    Load(document, path);
    EXPECT_EQ(document.List(C::DLNXSiteName).Items(0).LabelName(), u"\u20AC5");
}

// A character outside the basic plane is one character to the user, so one blank,
// exactly as the grid stores it when typed.
TEST_F(DocumentCommandsTest, ImportGivesACharacterOutsideTheBasicPlaneOneBlank) {
    const std::string path = SmallDocument();
    const std::string csv = PathOf("in.csv");
    WriteText(csv, "category,number,name\r\nDLNXSiteName,3,A\xF0\x9F\x98\x80"
                   "B\r\n");
    ASSERT_EQ(Run({"names", path, "--import", csv}), ExitOk) << err_.str();
    TMTDataFile document(localisation_);
    Load(document, path);
    // The four UTF-8 bytes of the emoji become a single U+3000, so "A", blank, "B" keeps three
    // characters.
    EXPECT_EQ(document.List(C::DLNXSiteName).Items(0).LabelName(), u"A\u3000B");
}

TEST_F(DocumentCommandsTest, ImportWithoutChangesKeepsTheIdentityButMarksDone) {
    const std::string path = SmallDocument();
    const std::string csv = PathOf("in.csv");
    // The row repeats the empty name the label already had, so the identity stays, yet the label
    // is still marked done.
    WriteText(csv, "category,number,name\r\nDLNXSiteName,3,\r\n");
    ASSERT_EQ(Run({"names", path, "--import", csv}), ExitOk) << err_.str();
    TMTDataFile document(localisation_);
    Load(document, path);
    EXPECT_EQ(document.LabelSetID, *TGUID::FromString("{00112233-4455-6677-8899-AABBCCDDEEFF}"));
    EXPECT_EQ(document.List(C::DLNXSiteName).Items(0).Status(), 1);
}

struct TBadImport {
    const char* name;
    const char* csv;
    const char* message;
    friend void PrintTo(const TBadImport& c, std::ostream* os) { *os << c.name; }
};

class ImportErrors : public DocumentCommandsTest, public testing::WithParamInterface<TBadImport> {};

TEST_P(ImportErrors, NameTheLineAndWriteNothing) {
    const std::string path = SmallDocument();
    const Bytes before = ReadBytes(path);
    const std::string csv = PathOf("in.csv");
    WriteText(csv, GetParam().csv);
    // Each bad row fails the whole import with ExitFailure, and the document keeps its bytes, even
    // when the rows before it were valid.
    EXPECT_EQ(Run({"names", path, "--import", csv}), ExitFailure);
    EXPECT_NE(err_.str().find(GetParam().message), std::string::npos) << err_.str();
    EXPECT_EQ(ReadBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportErrors,
    testing::Values(
        TBadImport{"UnknownCategory", "category,number,name\nKAVZone,1,ok\nKAVGate,1,x\n", "line 3: unknown category"},
        TBadImport{"UnknownNumber", "category,number,name\nKAVZone,1,ok\nKAVZone,2,x\n", "line 3: no label 2"},
        TBadImport{"NumberNotANumber", "category,number,name\nKAVZone,one,x\n", "line 2: no label one"},
        TBadImport{"TooLong", "category,number,name\nKAVZone,1,123456789\n", "line 2: the name is longer than 8"},
        TBadImport{"TwoFields", "category,number,name\nKAVZone,1\n", "line 2: expected 3 fields"},
        TBadImport{"FourFields", "category,number,name\nKAVZone,1,a,b\n", "line 2: expected 3 fields"},
        TBadImport{"UnclosedQuote", "category,number,name\nKAVZone,1,\"a\n", "line 2: a quoted field"},
        TBadImport{"NotUtf8", "category,number,name\nKAVZone,1,\xFF\n", "line 2: the name is not UTF-8"},
        TBadImport{"CarriageReturnInAName", "category,number,name\nKAVZone,1,\"a\rb\"\n",
                   "line 2: the name holds the control character U+000D"},
        TBadImport{"WrongHeader", "kind,number,name\nKAVZone,1,a\n", "line 1: the header"},
        TBadImport{"Empty", "", "line 1: the header"}),
    [](const auto& info) { return std::string(info.param.name); });

// A write-protected file is not saved over, although its folder would let a new file
// take its place: not the label file after an import, not an export or a report.
TEST_F(DocumentCommandsTest, WriteProtectedFilesAreNotSavedOver) {
    const std::string path = SmallDocument();
    const std::string csv = PathOf("in.csv");
    WriteText(csv, "category,number,name\nKAVZone,1,Gate\n");
    const std::string out = PathOf("out.csv");
    const std::string report = PathOf("report.txt");
    WriteText(out, "old");
    WriteText(report, "old");
    const Bytes before = ReadBytes(path);
    // Only the three files lose their write bits; the folder stays writable.
    constexpr auto kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const std::string& file : {path, out, report})
        fs::permissions(Utf8Path(file), kWrite, fs::perm_options::remove);

    EXPECT_EQ(Run({"names", path, "--import", csv}), ExitFailure);
    // Each command names the file it would have saved over, and none of them went on to replace
    // it.
    EXPECT_NE(err_.str().find(path + " is write-protected"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"names", path, "--export", out}), ExitFailure);
    EXPECT_NE(err_.str().find(out + " is write-protected"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"report", path, report}), ExitFailure);
    EXPECT_NE(err_.str().find(report + " is write-protected"), std::string::npos) << err_.str();

    for (const std::string& file : {path, out, report})
        fs::permissions(Utf8Path(file), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(ReadText(out), "old");
    EXPECT_EQ(ReadText(report), "old");
}

// "Schedule 01" has 11 characters and passes only because it equals the label's current name.
// "Schedule 1" has 10 and is refused as longer than 8, so a long name is accepted only unchanged.
TEST_F(DocumentCommandsTest, LongNamesPassOnlyUnchanged) {
    const std::string path = PathOf("full.mtl");
    ASSERT_EQ(Run({"new", "--language", "32", path}), ExitOk);
    const std::string csv = PathOf("in.csv");
    WriteText(csv, "category,number,name\nKAVSchedule,1,Schedule 01\n");
    EXPECT_EQ(Run({"names", path, "--import", csv}), ExitOk) << err_.str();
    WriteText(csv, "category,number,name\nKAVSchedule,1,Schedule 1\n");
    EXPECT_EQ(Run({"names", path, "--import", csv}), ExitFailure);
    EXPECT_NE(err_.str().find("line 2: the name is longer than 8"), std::string::npos) << err_.str();
}

TEST_F(DocumentCommandsTest, ImportFromAMissingCsvIsAUsageError) {
    const std::string path = SmallDocument();
    // A missing CSV is a usage error, unlike a malformed CSV row, which is a failure.
    EXPECT_EQ(Run({"names", path, "--import", PathOf("missing.csv")}), ExitUsage);
    EXPECT_NE(err_.str().find("missing.csv"), std::string::npos);
}

// An export over the label file itself, under whatever name, would replace the
// document by its CSV.
struct TSameFileCase {
    const char* name;
    // The output's name for the document, made in folder.
    fs::path (*OutputFor)(const fs::path& document, const fs::path& folder);
    friend void PrintTo(const TSameFileCase& c, std::ostream* os) { *os << c.name; }
};

class ExportOverTheDocument : public DocumentCommandsTest, public testing::WithParamInterface<TSameFileCase> {};

TEST_P(ExportOverTheDocument, IsRefusedAndChangesNothing) {
    const std::string path = SmallDocument();
    const Bytes before = ReadBytes(path);
    fs::path output;
    // Creating a link can throw on file systems without that kind of link, and then the case is
    // skipped rather than failed.
    try {
        output = GetParam().OutputFor(Utf8Path(path), folder_);
    } catch (const fs::filesystem_error& e) {
        GTEST_SKIP() << "this file system makes no such link: " << e.what();
    }
    // The export target names the document in another way each time, yet the command must
    // recognise the file and leave its bytes alone.
    EXPECT_EQ(Run({"names", path, "--export", Utf8Text(output)}), ExitUsage);
    EXPECT_NE(err_.str().find("is the label file itself"), std::string::npos) << err_.str();
    EXPECT_EQ(ReadBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(Names, ExportOverTheDocument,
                         testing::Values(TSameFileCase{"SamePath",
                                                       [](const fs::path& d, const fs::path&) { return d; }},
                                         TSameFileCase{"SymbolicLink",
                                                       [](const fs::path& d, const fs::path& f) {
                                                           fs::create_symlink(d, f / "link.csv");
                                                           return f / "link.csv";
                                                       }},
                                         TSameFileCase{"HardLink",
                                                       [](const fs::path& d, const fs::path& f) {
                                                           fs::create_hard_link(d, f / "hard.csv");
                                                           return f / "hard.csv";
                                                       }},
                                         TSameFileCase{"ThroughAFolderLink",
                                                       [](const fs::path& d, const fs::path& f) {
                                                           // Links the document's folder, so the path differs
                                                           // from the document's as text but reaches the same
                                                           // file.
                                                           fs::create_directory_symlink(d.parent_path(), f / "up");
                                                           return f / "up" / d.filename();
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentCommandsTest, ExportToAnotherFileStillWorks) {
    const std::string path = SmallDocument();
    fs::copy_file(Utf8Path(path), FilePath("copy.mtl"));
    // Same content, another file: not the document.
    EXPECT_EQ(Run({"names", path, "--export", PathOf("copy.mtl")}), ExitOk) << err_.str();
    EXPECT_EQ(ReadText(PathOf("copy.mtl")).rfind("category,number,name\r\n", 0), 0u);
}

// Inputs that are not regular files are refused at once: a pipe would block, a
// device never end.
struct TOddInputCase {
    const char* name;
    std::vector<std::string> args; // "@fifo" a pipe, "%doc" a label file
    friend void PrintTo(const TOddInputCase& c, std::ostream* os) { *os << c.name; }
};

class OddInput : public DocumentCommandsTest, public testing::WithParamInterface<TOddInputCase> {};

TEST_P(OddInput, IsAUsageErrorSayingWhy) {
    // Nothing opens the pipe's other end, so a command that opened it for reading would block; the
    // refusal has to come from checking the file type before reading.
    if (::mkfifo(PathOf("fifo").c_str(), 0644) != 0)
        GTEST_SKIP() << "no named pipes in this file system";
    std::vector<std::string> args = GetParam().args;
    for (auto& arg : args)
        if (arg == "@fifo")
            arg = PathOf("fifo");
        else if (arg == "%doc")
            arg = SmallDocument();
    EXPECT_EQ(Run(args), ExitUsage);
    EXPECT_NE(err_.str().find("not a regular file"), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
}

// /dev/zero as a document or as a CSV would never reach end of file. In NamesOfFifo, /dev/null is
// only the export target, and the fifo input is what gets refused.
INSTANTIATE_TEST_SUITE_P(Cases, OddInput,
                         testing::Values(TOddInputCase{"DumpFifo", {"dump", "@fifo"}},
                                         TOddInputCase{"DumpZero", {"dump", "/dev/zero"}},
                                         TOddInputCase{"HeaderFifo", {"header", "@fifo"}},
                                         TOddInputCase{"NamesOfFifo", {"names", "@fifo", "--export", "/dev/null"}},
                                         TOddInputCase{"ImportFifo", {"names", "%doc", "--import", "@fifo"}},
                                         TOddInputCase{"ImportZero", {"names", "%doc", "--import", "/dev/zero"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Export, import of that CSV, then export again must give identical text, so the round trip
// neither loses nor changes a name.
TEST_F(DocumentCommandsTest, ExportAndImportRoundTripAFullDocument) {
    const std::string path = PathOf("full.mtl");
    ASSERT_EQ(Run({"new", "--language", "32", path}), ExitOk);
    const std::string csv = PathOf("full.csv");
    ASSERT_EQ(Run({"names", path, "--export", csv}), ExitOk);
    const std::string exported = ReadText(csv);
    ASSERT_EQ(Run({"names", path, "--import", csv}), ExitOk) << err_.str();
    ASSERT_EQ(Run({"names", path, "--export", csv}), ExitOk);
    EXPECT_EQ(ReadText(csv), exported);
    TMTDataFile document(localisation_);
    Load(document, path);
    // The import marked every KAV label done, 1574 of them, the same number of lines the card diff
    // prints for a fresh document.
    EXPECT_EQ(document.KAVDoneCount(), 1574u);
}

} // namespace
} // namespace nomenta::cli
