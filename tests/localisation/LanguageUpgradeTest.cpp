#include "localisation/LanguageUpgrade.h"

#include "base/Utf8.h"
#include "localisation/LanguageFile.h"
#include "localisation/LanguageManager.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"

#include "localisation/LanguageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

struct TText {
    std::string Key;
    std::u16string Text;
    int Status = 0;
};

// A language file of one version: its texts in order and, for a translation, their statuses.
std::string LanguageFile(std::string_view ext, std::string_view version, const std::vector<TText>& texts,
                         bool withStatus = true) {
    std::string file = "[<<Information>>]\r\nLanguage Name=" + std::string(ext) +
                       "\r\nLanguage Ext=" + std::string(ext) +
                       "\r\nCode Page=936\r\nFile Version=4.1.0\r\nLanguage Font Name=Verdana\r\nTranslation Version=" +
                       std::string(version) + "\r\n[<<Translated Text>>]\r\n";
    for (const TText& text : texts)
        file += text.Key + "=" + HexOfText(text.Text) + "\r\n";
    if (withStatus) {
        file += "[<<STATUS>>]\r\n";
        for (const TText& text : texts)
            file += text.Key + "=" + std::to_string(text.Status) + "\r\n";
    }
    return file;
}

// Version 1.0.0 of the program shipped three texts; 1.0.1 mends the second and adds one
// between the first two, so every later text moves up by one.
const std::string kMaster100 =
    LanguageFile("ENU", "1.0.0", {{"Untitled", u"Untitled"}, {"Saved", u"Savd"}, {"Zone", u"Zone"}}, false);
const std::string kMaster101 =
    LanguageFile("ENU", "1.0.1",
                 {{"Untitled", u"Untitled"}, {"Version", u"Version"}, {"Saved", u"Saved"}, {"Zone", u"Zone"}}, false);
const std::string kChinese100 = LanguageFile(
    "CHS", "1.0.0", {{"Untitled", u"\u65E0\u6807\u9898", 1}, {"Saved", u"", 0}, {"Zone", u"\u9632\u533A", 1}});
const std::string kChinese101 = LanguageFile("CHS", "1.0.1",
                                             {{"Untitled", u"\u65E0\u6807\u9898", 1},
                                              {"Version", u"\u7248\u672C", 1},
                                              {"Saved", u"\u5DF2\u4FDD\u5B58", 1},
                                              {"Zone", u"\u9632\u533A", 1}});

class LanguageUpgradeTest : public testing::Test {
protected:
    void SetUp() override {
        dataFolder_ = Utf8Text(root_.Path() / "data") + "/";
        languages_ = LanguagesFolder(dataFolder_);
        fs::create_directories(root_.Path() / "shipped-1.0.0");
        fs::create_directories(root_.Path() / "shipped-1.0.1");
        WriteFile(root_ / "shipped-1.0.0/ENU_Orvanex.lan", kMaster100);
        WriteFile(root_ / "shipped-1.0.0/Chinese.lan", kChinese100);
        WriteFile(root_ / "shipped-1.0.1/ENU_Orvanex.lan", kMaster101);
        WriteFile(root_ / "shipped-1.0.1/Chinese.lan", kChinese101);
    }

    // The program of that version starts: it installs or upgrades, then loads.
    std::string StartVersion(const std::string& version, int languageId = 2052) {
        TLocalisationEnvironment environment;
        environment.SystemLanguageId = languageId;
        environment.ShippedLanguagesFolders = {root_ / ("shipped-" + version)};
        environment.DataFolder = dataFolder_;
        state_ = std::make_unique<TLocalisation>();
        return StartLocalisation(*state_, environment);
    }

    std::vector<TLanguageUpgradeStep> Upgrade(const std::string& version) {
        return UpgradeShippedLanguages(languages_, {root_ / ("shipped-" + version)});
    }

    std::string Text(int number) const { return Utf16ToUtf8(state_->InterfaceLanguageManager->GetTextW(number, u"-")); }

    // The user's copy of a file as the language manager reads it: key, text, status.
    std::vector<TText> Translation(const std::string& name) const {
        TLManager manager;
        EXPECT_TRUE(manager.LoadTranslatedFile(languages_ + name));
        std::vector<TText> texts;
        for (int i = 0; i < manager.TranslatedTexts.Count(); ++i)
            texts.push_back({manager.TranslatedTexts[i].Key, manager.TranslatedTexts[i].Text,
                             i < manager.TranslatedStatus.Count() ? manager.TranslatedStatus[i] : -1});
        return texts;
    }

    testsupport::TTemporaryFolder root_;
    std::string dataFolder_;
    std::string languages_;
    std::unique_ptr<TLocalisation> state_;
};

MATCHER_P3(IsText, key, text, status, "") {
    return arg.Key == key && arg.Text == text && arg.Status == status;
}

std::vector<std::pair<std::string, TLanguageUpgrade>> Actions(const std::vector<TLanguageUpgradeStep>& steps) {
    std::vector<std::pair<std::string, TLanguageUpgrade>> actions;
    for (const TLanguageUpgradeStep& step : steps)
        actions.emplace_back(step.FileName, step.Action);
    return actions;
}

using Actions_t = std::vector<std::pair<std::string, TLanguageUpgrade>>;

TEST_F(LanguageUpgradeTest, AnUneditedOlderSetBecomesTheNewOneAndItsTextsShow) {
    ASSERT_EQ(StartVersion("1.0.0"), "");
    EXPECT_EQ(Text(1), "-"); // in 1.0.0 text 1 is the untranslated "Saved"
    ASSERT_EQ(StartVersion("1.0.1"), "");
    EXPECT_EQ(ReadFile(languages_ + "ENU_Orvanex.lan"), kMaster101);
    EXPECT_EQ(ReadFile(languages_ + "Chinese.lan"), kChinese101);
    EXPECT_EQ(Text(1), "\u7248\u672C");
    EXPECT_EQ(Text(2), "\u5DF2\u4FDD\u5B58");
    EXPECT_FALSE(fs::exists(Utf8Path(LanguageBackupPath(languages_ + "ENU_Orvanex.lan"))));
    // Started again, the same program finds nothing to do.
    EXPECT_EQ(Actions(Upgrade("1.0.1")),
              (Actions_t{{"Chinese.lan", TLanguageUpgrade::None}, {"ENU_Orvanex.lan", TLanguageUpgrade::None}}));
}

TEST_F(LanguageUpgradeTest, AnEditedTranslationKeepsTheTranslatorsTextsAndGetsTheNewOnes) {
    ASSERT_EQ(StartVersion("1.0.0"), "");
    // The translator fills the empty text and rewords the zone, with statuses of their own.
    WriteFile(languages_ + "Chinese.lan", LanguageFile("CHS", "1.0.0",
                                                       {{"Untitled", u"\u65E0\u6807\u9898", 1},
                                                        {"Saved", u"\u4FDD\u5B58\u597D\u4E86", 2},
                                                        {"Zone", u"\u533A\u57DF", 3}}));
    EXPECT_EQ(Actions(Upgrade("1.0.1")),
              (Actions_t{{"Chinese.lan", TLanguageUpgrade::Merged}, {"ENU_Orvanex.lan", TLanguageUpgrade::Replaced}}));
    // In the new order, the new text in its place; the translator's texts and statuses kept.
    EXPECT_THAT(Translation("Chinese.lan"), testing::ElementsAre(IsText("Untitled", u"\u65E0\u6807\u9898", 1),
                                                                 IsText("Version", u"\u7248\u672C", 1),
                                                                 IsText("Saved", u"\u4FDD\u5B58\u597D\u4E86", 2),
                                                                 IsText("Zone", u"\u533A\u57DF", 3)));
    TLManager manager;
    ASSERT_TRUE(manager.LoadTranslatedFile(languages_ + "Chinese.lan"));
    EXPECT_EQ(manager.TranslatedInfo.TranslationVersion, "1.0.1");
    EXPECT_EQ(manager.TranslatedInfo.LanguageName, "CHS");
    // The merged file counts as installed: the translator's next edit is theirs again,
    // and a start of the same version leaves it alone.
    const std::string merged = ReadFile(languages_ + "Chinese.lan");
    EXPECT_EQ(Actions(Upgrade("1.0.1"))[0].second, TLanguageUpgrade::None);
    EXPECT_EQ(ReadFile(languages_ + "Chinese.lan"), merged);
}

TEST_F(LanguageUpgradeTest, AnEditedMasterIsReplacedAndKeptAsItsBackup) {
    ASSERT_EQ(StartVersion("1.0.0"), "");
    const std::string edited =
        LanguageFile("ENU", "1.0.0", {{"Untitled", u"Nameless"}, {"Saved", u"Savd"}, {"Zone", u"Zone"}}, false);
    WriteFile(languages_ + "ENU_Orvanex.lan", edited);
    EXPECT_EQ(Actions(Upgrade("1.0.1"))[1], std::make_pair(std::string("ENU_Orvanex.lan"), TLanguageUpgrade::BackedUp));
    EXPECT_EQ(ReadFile(languages_ + "ENU_Orvanex.lan"), kMaster101);
    EXPECT_EQ(ReadFile(LanguageBackupPath(languages_ + "ENU_Orvanex.lan")), edited);
}

TEST_F(LanguageUpgradeTest, AnOlderProgramDoesNotUndoANewerSet) {
    ASSERT_EQ(StartVersion("1.0.1"), "");
    EXPECT_EQ(Actions(Upgrade("1.0.0")),
              (Actions_t{{"Chinese.lan", TLanguageUpgrade::None}, {"ENU_Orvanex.lan", TLanguageUpgrade::None}}));
    EXPECT_EQ(ReadFile(languages_ + "ENU_Orvanex.lan"), kMaster101);
    EXPECT_EQ(ReadFile(languages_ + "Chinese.lan"), kChinese101);
}

// A data folder that an earlier program filled before it kept a record: a file that
// differs from the shipped one may have been edited, so a translation is merged, and a
// file the user removed stays removed, now and at the next start.
TEST_F(LanguageUpgradeTest, AFolderWithoutARecordCountsDifferentFilesAsEdited) {
    fs::create_directories(Utf8Path(languages_));
    WriteFile(languages_ + "ENU_Orvanex.lan", kMaster100);
    WriteFile(languages_ + "Chinese.lan", kChinese100);
    EXPECT_EQ(Actions(Upgrade("1.0.1")),
              (Actions_t{{"Chinese.lan", TLanguageUpgrade::Merged}, {"ENU_Orvanex.lan", TLanguageUpgrade::BackedUp}}));
    EXPECT_EQ(ReadFile(languages_ + "ENU_Orvanex.lan"), kMaster101);
    // The empty text of 1.0.0 counts as missing and is filled; the others are kept.
    EXPECT_THAT(Translation("Chinese.lan"),
                testing::ElementsAre(IsText("Untitled", u"\u65E0\u6807\u9898", 1),
                                     IsText("Version", u"\u7248\u672C", 1), IsText("Saved", u"\u5DF2\u4FDD\u5B58", 1),
                                     IsText("Zone", u"\u9632\u533A", 1)));

    // Another such folder, from which the user removed the translation.
    fs::remove_all(Utf8Path(languages_));
    fs::create_directories(Utf8Path(languages_));
    WriteFile(languages_ + "ENU_Orvanex.lan", kMaster100);
    EXPECT_EQ(Actions(Upgrade("1.0.1"))[0], std::make_pair(std::string("Chinese.lan"), TLanguageUpgrade::None));
    EXPECT_FALSE(fs::exists(Utf8Path(languages_ + "Chinese.lan")));
    EXPECT_EQ(Actions(Upgrade("1.0.1"))[0], std::make_pair(std::string("Chinese.lan"), TLanguageUpgrade::None));
    EXPECT_FALSE(fs::exists(Utf8Path(languages_ + "Chinese.lan")));
}

TEST_F(LanguageUpgradeTest, ALanguageNewInThisVersionIsAddedButARemovedOneIsNot) {
    ASSERT_EQ(StartVersion("1.0.0"), "");
    fs::remove(Utf8Path(languages_ + "Chinese.lan"));
    const std::string french = LanguageFile("FRA", "1.0.1", {{"Untitled", u"Sans titre", 1}});
    WriteFile(root_ / "shipped-1.0.1/French.lan", french);
    EXPECT_EQ(Actions(Upgrade("1.0.1")), (Actions_t{{"Chinese.lan", TLanguageUpgrade::None},
                                                    {"ENU_Orvanex.lan", TLanguageUpgrade::Replaced},
                                                    {"French.lan", TLanguageUpgrade::Added}}));
    EXPECT_EQ(ReadFile(languages_ + "French.lan"), french);
    EXPECT_FALSE(fs::exists(Utf8Path(languages_ + "Chinese.lan")));
}

TEST_F(LanguageUpgradeTest, AFileThatIsNoLanguageFileIsLeftAlone) {
    ASSERT_EQ(StartVersion("1.0.0"), "");
    WriteFile(languages_ + "Chinese.lan", "not a language file");
    EXPECT_EQ(Actions(Upgrade("1.0.1"))[0], std::make_pair(std::string("Chinese.lan"), TLanguageUpgrade::None));
    EXPECT_EQ(ReadFile(languages_ + "Chinese.lan"), "not a language file");
}

// A damaged translation (its information block without its code page) is not merged
// into a whole one: left as it is, the start names its damage.
TEST_F(LanguageUpgradeTest, ADamagedTranslationIsLeftAlone) {
    ASSERT_EQ(StartVersion("1.0.0"), "");
    std::string damaged = ReadFile(languages_ + "Chinese.lan");
    const std::size_t at = damaged.find("Code Page=936\r\n");
    ASSERT_NE(at, std::string::npos);
    damaged.erase(at, 15);
    WriteFile(languages_ + "Chinese.lan", damaged);
    EXPECT_EQ(Actions(Upgrade("1.0.1"))[0], std::make_pair(std::string("Chinese.lan"), TLanguageUpgrade::None));
    EXPECT_EQ(ReadFile(languages_ + "Chinese.lan"), damaged);
}

} // namespace
} // namespace nomenta
