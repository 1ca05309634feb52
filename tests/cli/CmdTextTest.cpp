#include "cli/Command.h"

#include "localisation/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    friend void PrintTo(const TextCommandCase& c, std::ostream* os) { *os << c.Name; }
};

// Runs in a fresh documents folder: the first start installs the shipped files.
class TextCommand : public testing::TestWithParam<TextCommandCase> {
protected:
    testsupport::TTemporaryFolder documents_;
    testsupport::TEnvironmentVariable documentsVariable_{"NOMENTA_DOCUMENTS_DIR", documents_.Path().string()};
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
    if (c.Exit == ExitOk)
        EXPECT_EQ(err.str(), "");
    else
        EXPECT_NE(err.str().find("usage: nomenta-cli text"), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, TextCommand,
    testing::Values(
        TextCommandCase{"English", {"2"}, "en_US.UTF-8", ExitOk, "Save changes?\n"},
        TextCommandCase{"Chinese", {"0"}, "zh_CN.UTF-8", ExitOk, "\xE6\x97\xA0\xE6\xA0\x87\xE9\xA2\x98\n"},
        TextCommandCase{
            "LabelWordInEnglishSystem", {"--label", "201"}, "en_US.UTF-8", ExitOk, "\xE9\x98\xB2\xE5\x8C\xBA\n"},
        TextCommandCase{"UnusedNumber", {"13"}, "en_US.UTF-8", ExitOk, "\n"},
        TextCommandCase{"BeyondTheLastText", {"100000"}, "en_US.UTF-8", ExitOk, "\n"},
        TextCommandCase{"NotANumber", {"abc"}, "en_US.UTF-8", ExitUsage, ""},
        TextCommandCase{"TrailingGarbage", {"12x"}, "en_US.UTF-8", ExitUsage, ""},
        TextCommandCase{"Negative", {"-1"}, "en_US.UTF-8", ExitUsage, ""},
        TextCommandCase{"TooLarge", {"99999999999"}, "en_US.UTF-8", ExitUsage, ""},
        TextCommandCase{"Missing", {}, "en_US.UTF-8", ExitUsage, ""},
        TextCommandCase{"LabelWithoutNumber", {"--label"}, "en_US.UTF-8", ExitUsage, ""},
        TextCommandCase{"TwoNumbers", {"1", "2"}, "en_US.UTF-8", ExitUsage, ""}));

TEST(TextCommandStartup, AMissingLanguageFileIsReportedOnStandardError) {
    testsupport::TTemporaryFolder documents;
    testsupport::TEnvironmentVariable documentsVariable("NOMENTA_DOCUMENTS_DIR", documents.Path().string());
    testsupport::TEnvironmentVariable lang("LANG", "en_US.UTF-8");
    testsupport::TEnvironmentVariable all("LC_ALL", nullptr);
    std::filesystem::create_directories(documents.Path() / "Orvanex Security Systems/Touchscreen Nomenta/Languages");
    std::ostringstream out, err;
    const std::vector<std::string> args{"text", "2"};
    EXPECT_EQ(RunCli(args, {out, err}), ExitOk);
    EXPECT_EQ(out.str(), "\n");
    EXPECT_EQ(err.str(), "Error loading default file, please contact your administrator\n");
}

} // namespace
} // namespace nomenta::cli
