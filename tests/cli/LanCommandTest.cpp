/*
 * Runs the "lan check" command against language files written to a temporary folder, and checks
 * its exit code, its standard output and whether it wrote anything to its error stream. Each file
 * is built from an information section and a translated-text section with hex-encoded values. One
 * parameterised test maps placeholder arguments to files in the folder, and each case fixes the
 * translation's bytes, the expected exit code and the exact report. Separate tests check the
 * shipped Chinese file against its master, and check that the help text lists the command and its
 * exit codes.
 */
#include "cli/Command.h"
#include "localisation/LanguageFile.h"

#include "localisation/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

namespace nomenta::cli {
namespace {

// Builds the information section with CRLF line ends; only the code page varies, and the text
// checks depend on it.
std::string Information(std::string_view codePage) {
    return testsupport::CrLf({"[<<Information>>]", "Language Name=Test", "Language Ext=DEU",
                              std::string("Code Page=") + std::string(codePage), "File Version=4.1.0"});
}

// A master of three texts and a translation of them.
std::string Master() {
    return Information("1252") +
           testsupport::CrLf({"[<<Translated Text>>]", "Untitled=" + HexOfText(u"Untitled"),
                              "SaveChanges=" + HexOfText(u"Save changes?"), "MenuFile=" + HexOfText(u"&File")});
}

// Only the SaveChanges and MenuFile texts vary, so a case can break either check; Untitled always
// carries a valid translation.
std::string Translation(std::u16string save, std::u16string file) {
    return Information("1252") + testsupport::CrLf({"[<<Translated Text>>]", "Untitled=" + HexOfText(u"Unbenannt"),
                                                    "SaveChanges=" + HexOfText(save), "MenuFile=" + HexOfText(file)});
}

struct LanCase {
    const char* Name;
    // Any other argument starting with "$" names that file in the folder, whether or not it
    // exists.
    std::vector<std::string> Args; // "$FILE" and "$MASTER" stand for the files of the folder
    std::string File;              // the checked file's bytes
    // The expected process exit code, compared with the result of RunCli.
    int Exit;
    // The exact standard output, which is empty when every text passes.
    std::string Out;
    friend void PrintTo(const LanCase& c, std::ostream* os) { *os << c.Name; }
};

class LanCommand : public testing::TestWithParam<LanCase> {
protected:
    testsupport::TTemporaryFolder folder_;
};

// The four files are rewritten for every case. ENU_Orvanex.lan and Other.lan both hold the master
// texts, so a case gets the same expected lines whichever master it uses. NotLan.lan has no
// language sections.
TEST_P(LanCommand, ChecksTheFileOrRefusesIt) {
    const LanCase& c = GetParam();
    testsupport::WriteFile(folder_ / "ENU_Orvanex.lan", Master());
    testsupport::WriteFile(folder_ / "Other.lan", Master());
    testsupport::WriteFile(folder_ / "German.lan", c.File);
    testsupport::WriteFile(folder_ / "NotLan.lan", "[Section]\r\nKey=1\r\n");
    std::vector<std::string> args{"lan"};
    // "$FILE" becomes German.lan. "$Other.lan" becomes folder/Other.lan, and "$Missing.lan"
    // becomes a path where no file exists. Plain words such as "check" and "--master" pass through
    // unchanged.
    for (const std::string& arg : c.Args) {
        if (arg == "$FILE")
            args.push_back(folder_ / "German.lan");
        else if (arg.starts_with("$"))
            args.push_back(folder_ / arg.substr(1));
        else
            args.push_back(arg);
    }
    std::ostringstream out, err;
    // On failure, the error stream is printed to show why the exit code differed.
    EXPECT_EQ(RunCli(args, {out, err}), c.Exit) << err.str();
    EXPECT_EQ(out.str(), c.Out);
    // Failed checks are reported only on standard output, so both successful outcomes leave the
    // error stream empty. Every refusal (usage, not a language file) must explain itself there.
    if (c.Exit == ExitOk || c.Exit == ExitChecksFailed)
        EXPECT_EQ(err.str(), "");
    else
        EXPECT_NE(err.str(), "");
}

// This translation keeps the master's closing "?" and its single "&" mnemonic, and uses only
// characters in code page 1252.
const std::string kGood = Translation(u"\u00C4nderungen speichern?", u"&Datei");

// In OneLinePerFailingText, the failing texts are numbered 1 and 2 in master order, Untitled is
// not listed because it passes, and two findings for one text are joined by "; " on a single line.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LanCommand,
    testing::Values(
        LanCase{"AllPass", {"check", "$FILE"}, kGood, ExitOk, ""},
        LanCase{"MasterGivenExplicitly", {"check", "$FILE", "--master", "$Other.lan"}, kGood, ExitOk, ""},
        LanCase{
            "OneLinePerFailingText",
            {"check", "$FILE"},
            Translation(u"\u00C4nderungen speichern", u"Datei \u6587"),
            ExitChecksFailed,
            "1 SaveChanges: the default text ends with \"?\", the translation with no closing mark\n"
            "2 MenuFile: the default text has 1 \"&\" mnemonic(s), the translation 0; the character \"\xE6\x96\x87\" "
            "(U+6587) is not in code page 1252\n"},
        LanCase{"NotALanguageFile", {"check", "$NotLan.lan"}, kGood, ExitNotADocument, ""},
        LanCase{"MasterNotALanguageFile", {"check", "$FILE", "--master", "$NotLan.lan"}, kGood, ExitNotADocument, ""},
        LanCase{"MissingFile", {"check", "$Missing.lan"}, kGood, ExitUsage, ""},
        LanCase{"MissingMaster", {"check", "$FILE", "--master", "$Missing.lan"}, kGood, ExitUsage, ""},
        LanCase{"NoFile", {"check"}, kGood, ExitUsage, ""},
        LanCase{"MasterWithoutFile", {"check", "$FILE", "--master"}, kGood, ExitUsage, ""},
        LanCase{"TwoFiles", {"check", "$FILE", "$Other.lan"}, kGood, ExitUsage, ""},
        LanCase{"UnknownOption", {"check", "--strict", "$FILE"}, kGood, ExitUsage, ""},
        LanCase{"UnknownSubCommand", {"fix", "$FILE"}, kGood, ExitUsage, ""},
        LanCase{"NoSubCommand", {}, kGood, ExitUsage, ""}));

// Uses the language sources shipped with the program and passes the master explicitly. Output is
// printed on failure so that any failed checks are visible.
TEST(LanCommandShipped, TheShippedChineseFilePassesEveryCheck) {
    const std::string folder = testsupport::ShippedLanguagesSource();
    std::ostringstream out, err;
    const std::vector<std::string> args{"lan", "check", folder + "/Chinese.lan", "--master",
                                        folder + "/ENU_Orvanex.lan"};
    EXPECT_EQ(RunCli(args, {out, err}), ExitOk) << out.str() << err.str();
    EXPECT_EQ(out.str(), "");
}

TEST(LanCommandHelp, DocumentsTheExitCodes) {
    std::ostringstream out, err;
    const std::vector<std::string> args{"--help"};
    ASSERT_EQ(RunCli(args, {out, err}), ExitOk);
    EXPECT_NE(out.str().find("nomenta-cli lan check FILE.lan [--master ENU_Orvanex.lan]"), std::string::npos);
    // Each exit code must begin an indented line of the help text, for example "\n  3  ".
    for (const char* line : {"\n  0  ", "\n  2  ", "\n  3  ", "\n  6  "})
        EXPECT_NE(out.str().find(line), std::string::npos) << line;
}

} // namespace
} // namespace nomenta::cli
