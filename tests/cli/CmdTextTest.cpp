/*
 * Tests the text command, which prints an interface text by number, or with --label a label text,
 * in the language LANG selects, and refuses malformed or unknown numbers. A second suite lets a
 * first run install the shipped language files into a fresh documents folder, then breaks them one
 * way at a time. It then runs each command that needs the texts and expects the language-file exit
 * code, a two-line message, nothing on stdout and no output file or card folder. The last test
 * checks that --help documents the new exit codes.
 */
#include "base/Utf8Path.h"
#include "cli/Command.h"

#include "document/MTDataFile.h"
#include "localisation/LanguageTestSupport.h"
#include "localisation/Localisation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace nomenta::cli {
namespace {

struct TextCommandCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Lang;
    int Exit;
    std::string Out;
    std::string Err = "usage: nomenta-cli text"; // part of the message of a refusal
    // Lets gtest show the case's name in test names and failure messages instead of a dump of the
    // struct's bytes.
    friend void PrintTo(const TextCommandCase& c, std::ostream* os) { *os << c.Name; }
};

// Runs in a fresh documents folder: the first start installs the shipped files.
class TextCommand : public testing::TestWithParam<TextCommandCase> {
protected:
    testsupport::TTemporaryFolder documents_;
    // Members are initialised in declaration order, so the temporary folder exists before its path
    // is exported. LC_ALL and LC_MESSAGES outrank LANG in locale lookup, so both are given nullptr
    // and the per-case LANG is what decides.
    testsupport::TEnvironmentVariable documentsVariable_{"NOMENTA_DOCUMENTS_DIR", Utf8Text(documents_.Path())};
    testsupport::TEnvironmentVariable all_{"LC_ALL", nullptr};
    testsupport::TEnvironmentVariable messages_{"LC_MESSAGES", nullptr};
};

TEST_P(TextCommand, PrintsTheTextOrRefusesTheArgument) {
    const TextCommandCase& c = GetParam();
    testsupport::TEnvironmentVariable lang("LANG", c.Lang);
    std::vector<std::string> args{"text"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    std::ostringstream out, err;
    EXPECT_EQ(RunCli(args, {out, err}), c.Exit) << err.str();
    EXPECT_EQ(out.str(), c.Out);
    // Only a success has to leave stderr empty. A refusal only has to contain the case's Err
    // fragment, which defaults to the usage line.
    if (c.Exit == ExitOk)
        EXPECT_EQ(err.str(), "");
    else
        EXPECT_NE(err.str().find(c.Err), std::string::npos) << err.str();
}

// A number that parses but has no text, such as 13 or one past the last text, exits with
// ExitUnknownText. Anything that is not a whole non-negative number that fits, such as "12x", "-1"
// or 99999999999, is a usage error. The label case prints the Chinese label word even under an
// English LANG.
INSTANTIATE_TEST_SUITE_P(
    Arguments, TextCommand,
    testing::Values(
        TextCommandCase{"English", {"2"}, "en_US.UTF-8", ExitOk, "Save changes?\n"},
        TextCommandCase{"Chinese", {"0"}, "zh_CN.UTF-8", ExitOk, "\xE6\x97\xA0\xE6\xA0\x87\xE9\xA2\x98\n"},
        TextCommandCase{
            "LabelWordInEnglishSystem", {"--label", "201"}, "en_US.UTF-8", ExitOk, "\xE9\x98\xB2\xE5\x8C\xBA\n"},
        TextCommandCase{"UnusedNumber", {"13"}, "en_US.UTF-8", ExitUnknownText, "", "no text has the number 13"},
        TextCommandCase{
            "BeyondTheLastText", {"100000"}, "en_US.UTF-8", ExitUnknownText, "", "no text has the number 100000"},
        TextCommandCase{
            "BeyondTheLastLabelText", {"--label", "100000"}, "en_US.UTF-8", ExitUnknownText, "", "number 100000"},
        TextCommandCase{"NotANumber", {"abc"}, "en_US.UTF-8", ExitUsage, ""},
        TextCommandCase{"TrailingGarbage", {"12x"}, "en_US.UTF-8", ExitUsage, ""},
        TextCommandCase{"Negative", {"-1"}, "en_US.UTF-8", ExitUsage, ""},
        TextCommandCase{"TooLarge", {"99999999999"}, "en_US.UTF-8", ExitUsage, ""},
        TextCommandCase{"Missing", {}, "en_US.UTF-8", ExitUsage, ""},
        TextCommandCase{"LabelWithoutNumber", {"--label"}, "en_US.UTF-8", ExitUsage, ""},
        TextCommandCase{"TwoNumbers", {"1", "2"}, "en_US.UTF-8", ExitUsage, ""}));

// How the language files were broken before the command ran.
enum class TBrokenLanguages {
    MasterMissing,
    ChineseMissing,
    ChineseDamaged,
    ChineseOnlyItsInformation, // cut after its information block
    ChineseWithoutLanguageExt, // which gives the card's code page
    // The Languages path still exists, but as a plain file instead of a folder.
    LanguagesFolderIsAFile,
};

struct TBrokenLanguagesCase {
    std::string Name;
    std::vector<std::string> Args; // {doc}, {out}, {card} stand for the test's paths
};

// The parameter pairs a command with a way of breaking the files, and Combine runs all 7 × 6
// pairs.
class CommandsNeedingTexts : public testing::TestWithParam<std::tuple<TBrokenLanguagesCase, TBrokenLanguages>> {};

// Every command that needs the texts stops when a language file did not load, says so
// once, exits with its own code and writes nothing: a card written without the label
// language would carry "?" for every Chinese character.
TEST_P(CommandsNeedingTexts, StopWithTheirOwnExitCodeWhenALanguageFileDidNotLoad) {
    const auto& [command, broken] = GetParam();
    testsupport::TTemporaryFolder documents;
    testsupport::TEnvironmentVariable documentsVariable("NOMENTA_DOCUMENTS_DIR", Utf8Text(documents.Path()));
    testsupport::TEnvironmentVariable lang("LANG", "en_US.UTF-8");
    testsupport::TEnvironmentVariable all("LC_ALL", nullptr);
    // The folder the first run installs the language files into. Each case of the switch below
    // edits or removes one file in it, or replaces the whole folder.
    const auto languages = documents.Path() / "Orvanex Security Systems/Touchscreen Nomenta/Languages";
    std::ostringstream out, err;
    // The first start installs the shipped files; then they are broken.
    ASSERT_EQ(RunCli(std::vector<std::string>{"text", "2"}, {out, err}), ExitOk) << err.str();
    switch (broken) {
    case TBrokenLanguages::MasterMissing:
        std::filesystem::remove(languages / "ENU_Orvanex.lan");
        break;
    case TBrokenLanguages::ChineseMissing:
        std::filesystem::remove(languages / "Chinese.lan");
        break;
    case TBrokenLanguages::ChineseDamaged: {
        std::ofstream file(languages / "Chinese.lan", std::ios::binary | std::ios::trunc);
        file << "not a language file";
        break;
    }
    case TBrokenLanguages::ChineseOnlyItsInformation:
    case TBrokenLanguages::ChineseWithoutLanguageExt: {
        std::string text = testsupport::ReadFile(Utf8Text(languages / "Chinese.lan"));
        // Erasing from the translated-text heading to the end leaves only the information block.
        // The other case erases from "Language Ext=" up to where "Code Page=" starts, so the code
        // page line and everything after it stay.
        if (broken == TBrokenLanguages::ChineseOnlyItsInformation)
            text.erase(text.find("[<<Translated Text>>]"));
        else
            text.erase(text.find("Language Ext="), text.find("Code Page=") - text.find("Language Ext="));
        testsupport::WriteFile(Utf8Text(languages / "Chinese.lan"), text);
        break;
    }
    case TBrokenLanguages::LanguagesFolderIsAFile:
        std::filesystem::remove_all(languages);
        testsupport::WriteFile(Utf8Text(languages), "not a folder");
        break;
    }
    // The document and card are made by the test itself, not through the command line, so they
    // exist whichever way the texts were broken.
    const auto work = documents.Path() / "work";
    std::filesystem::create_directories(work / "card/QZ80");
    {
        std::ofstream info(work / "card/QZ80/info.ini", std::ios::binary);
        info << "[INFO]\r\nLANGUAGE=19\r\nPRODUCT=3\r\n";
        TLocalisation localisation;
        TMTDataFile document(localisation);
        document.FillWithEnglishNames();
        document.SaveToFile(Utf8Text(work / "doc.mtl"));
    }
    std::vector<std::string> args;
    // Placeholders are replaced only when they match a whole argument, which is why "{out}.txt" is
    // a token of its own and becomes the out.txt path.
    for (const std::string& arg : command.Args) {
        if (arg == "{doc}")
            args.push_back(Utf8Text(work / "doc.mtl"));
        else if (arg == "{out}")
            args.push_back(Utf8Text(work / "out"));
        else if (arg == "{out}.txt")
            args.push_back(Utf8Text(work / "out.txt"));
        else if (arg == "{card}")
            args.push_back(Utf8Text(work / "card"));
        else
            args.push_back(arg);
    }
    // Clears what the installing run printed, so the checks below see only the command under test.
    out.str("");
    err.str("");
    EXPECT_EQ(RunCli(args, {out, err}), ExitLanguageFiles);
    EXPECT_EQ(out.str(), "");
    // The message, then the file and why on a line of their own.
    const std::string said = err.str();
    // rfind at position 0 is a starts-with test. Exactly two newlines means the fixed message plus
    // one line that names the file and the reason, printed once rather than once per text that was
    // needed.
    EXPECT_EQ(said.rfind("Error loading default file, please contact your administrator\n", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    // None of the commands left an output behind: new and names --export would write "out", report
    // "out.txt" and card transfer a Label folder.
    EXPECT_FALSE(std::filesystem::exists(work / "out"));
    EXPECT_FALSE(std::filesystem::exists(work / "out.txt"));
    EXPECT_FALSE(std::filesystem::exists(work / "card/QZ80/Label"));
}

// Names each case as command_breakage, for example NamesExport_ChineseDamaged. The array is
// indexed by the enum's value, so it has to list the names in the enum's declaration order.
std::string CaseName(const testing::TestParamInfo<CommandsNeedingTexts::ParamType>& info) {
    static const char* const kBroken[] = {"MasterMissing",
                                          "ChineseMissing",
                                          "ChineseDamaged",
                                          "ChineseOnlyItsInformation",
                                          "ChineseWithoutLanguageExt",
                                          "LanguagesFolderIsAFile"};
    return std::get<0>(info.param).Name + "_" + kBroken[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandsNeedingTexts,
    testing::Combine(testing::Values(TBrokenLanguagesCase{"Text", {"text", "2"}},
                                     TBrokenLanguagesCase{"LabelText", {"text", "--label", "201"}},
                                     TBrokenLanguagesCase{"New", {"new", "{out}"}},
                                     TBrokenLanguagesCase{"Dump", {"dump", "{doc}"}},
                                     TBrokenLanguagesCase{"NamesExport", {"names", "{doc}", "--export", "{out}"}},
                                     TBrokenLanguagesCase{"Report", {"report", "{doc}", "{out}.txt"}},
                                     TBrokenLanguagesCase{"CardTransfer", {"card", "transfer", "{doc}", "{card}"}}),
                     testing::Values(TBrokenLanguages::MasterMissing, TBrokenLanguages::ChineseMissing,
                                     TBrokenLanguages::ChineseDamaged, TBrokenLanguages::ChineseOnlyItsInformation,
                                     TBrokenLanguages::ChineseWithoutLanguageExt,
                                     TBrokenLanguages::LanguagesFolderIsAFile)),
    CaseName);

// Single-digit codes are followed by two spaces and two-digit ones by one, as "  10 check:" in the
// check tests shows, which keeps the descriptions in one column.
TEST(HelpCommand, DocumentsTheLanguageFilesExitCode) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCli(std::vector<std::string>{"--help"}, {out, err}), ExitOk);
    EXPECT_NE(out.str().find("  8  a language file could not be loaded"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("  7  no text has that number"), std::string::npos) << out.str();
}

} // namespace
} // namespace nomenta::cli
