/*
 * Exercises start-up of localisation. StartLocalisation fills a missing languages folder under the
 * data folder from the shipped folders and brings an existing master up to the shipped one. It
 * then loads an interface language picked by system language id, plus the label language, and
 * returns "" or kLanguageLoadErrorMessage followed by a line naming the file and the reason.
 * ReloadLanguages rereads the loaded files, and StopLocalisation frees both managers and clears
 * the paths. Tests pass a TLocalisationEnvironment, except the last suite, which takes it from the
 * platform and LANG.
 */
#include "localisation/LanguageStartup.h"

#include "localisation/CodePages.h"
#include "localisation/LanguageManager.h"
#include "localisation/Localisation.h"

#include "localisation/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using testsupport::CrLf;
using testsupport::ReadFile;
using testsupport::WriteFile;

// A small language file: text 0 and the label word of zones (201) in one language.
std::string LanguageFile(std::string_view ext, std::string_view font, std::string_view codePage,
                         std::u16string_view text0, std::u16string_view zone) {
    // Texts Text0 to Text201 are all written, with only 0 and 201 filled, so a file lacks no key
    // of the master unless a test cuts it.
    std::string text = CrLf({"[<<Information>>]"});
    text += "Language Font Name=" + std::string(font) + "\r\nLanguage Ext=" + std::string(ext) +
            "\r\nCode Page=" + std::string(codePage) + "\r\nFile Version=4.1.0\r\n[<<Translated Text>>]\r\n";
    // 202 lines make index 201, the zone label word, the last text.
    for (int i = 0; i < 202; ++i) {
        text += "Text" + std::to_string(i) + "=";
        if (i == 0)
            text += HexOfText(text0);
        if (i == 201)
            text += HexOfText(zone);
        text += "\r\n";
    }
    return text;
}

// kEnglish is installed as the master; kChinese is the translation in code page 936 that the
// labels use.
const std::string kEnglish = LanguageFile("ENU", "Verdana", "1252", u"Untitled", u"Zone");
const std::string kChinese = LanguageFile("CHS", "Microsoft YaHei", "936", u"\u65E0\u6807\u9898", u"\u9632\u533A");

class LanguageStartupTest : public testing::Test {
protected:
    void SetUp() override {
        // The languages path ends in "/", so tests append file names directly and it matches
        // LanguagesPath exactly. shipped_ has no trailing slash, hence the "/" before each name.
        languages_ = Utf8Text(documents_.Path() / "Orvanex Security Systems/Touchscreen Nomenta/Languages/");
        shipped_ = Utf8Text(shippedRoot_.Path() / "languages");
        fs::create_directories(Utf8Path(shipped_));
        WriteFile(shipped_ + "/ENU_Orvanex.lan", kEnglish);
        WriteFile(shipped_ + "/Chinese.lan", kChinese);
        // 1033 picks the English file as the interface language, as the InterfaceLanguage cases
        // show.
        environment_.SystemLanguageId = 1033;
        // The first shipped folder does not exist, so start-up has to go on to the second to find
        // any files.
        environment_.ShippedLanguagesFolders = {Utf8Text(shippedRoot_.Path() / "absent"), shipped_};
        environment_.DataFolder = Utf8Text(documents_.Path() / "Orvanex Security Systems/Touchscreen Nomenta/");
    }

    testsupport::TTemporaryFolder documents_;
    testsupport::TTemporaryFolder shippedRoot_;
    // Start-up takes its folders from the environment it is given, never from here.
    testsupport::TEnvironmentVariable documentsVariable_{"NOMENTA_DOCUMENTS_DIR", documents_ / "elsewhere"};
    std::string languages_;
    std::string shipped_;
    TLocalisationEnvironment environment_;
    TLocalisation state_;
};

// On a first start both shipped files are copied byte for byte, and no "Languages.new~" staging
// folder is left behind. The interface text comes from the English file and the label word from
// the Chinese one. The folder named by the documents variable is never created.
TEST_F(LanguageStartupTest, FirstStartInstallsTheShippedFilesAndLoadsThem) {
    EXPECT_EQ(StartLocalisation(state_, environment_), "");
    EXPECT_EQ(state_.LanguagesPath, languages_);
    EXPECT_EQ(ReadFile(languages_ + "ENU_Orvanex.lan"), kEnglish);
    EXPECT_EQ(ReadFile(languages_ + "Chinese.lan"), kChinese);
    EXPECT_FALSE(fs::exists(documents_.Path() / "Orvanex Security Systems/Touchscreen Nomenta/Languages.new~"));
    EXPECT_EQ(state_.GetLangText(0, u"x"), "Untitled");
    EXPECT_EQ(state_.GetLabelLangText(201, u"Zone"), WideToCodePage(u"\u9632\u533A", 936));
    EXPECT_EQ(state_.GetLabelLangTextW(201, u"Zone"), u"\u9632\u533A");
    EXPECT_EQ(state_.InterfaceLanguageManager->LanguagesFolder, languages_);
    EXPECT_EQ(state_.DataFolder, environment_.DataFolder);
    EXPECT_FALSE(fs::exists(documents_.Path() / "elsewhere"));
    // The last file read was "Chinese.lan".
    EXPECT_EQ(state_.LabelCodePage, 936);
    EXPECT_EQ(state_.InterfaceFontName, "Microsoft YaHei");
}

// The folder is the user's: a file removed from it is not put back. Its master follows
// the shipped one (the user's copy kept as its backup), since the master decides which
// texts there are.
TEST_F(LanguageStartupTest, AnExistingFolderIsNotFilledAgainButItsMasterFollowsTheShippedOne) {
    fs::create_directories(Utf8Path(languages_));
    const std::string edited = LanguageFile("ENU", "Arial", "1252", u"Edited", u"");
    WriteFile(languages_ + "ENU_Orvanex.lan", edited);
    // The message is kLanguageLoadErrorMessage, a newline, the full path, ": " and the reason.
    EXPECT_EQ(StartLocalisation(state_, environment_),
              std::string(kLanguageLoadErrorMessage) + "\n" + languages_ + "Chinese.lan: there is no such file");
    EXPECT_FALSE(fs::exists(Utf8Path(languages_ + "Chinese.lan")));
    EXPECT_EQ(state_.GetLangText(0, u"x"), "Untitled");
    // The edited master was replaced by the shipped one and kept as its backup.
    EXPECT_EQ(ReadFile(LanguageBackupPath(languages_ + "ENU_Orvanex.lan")), edited);
    // The label language did not load: the English default; the font is the English file's.
    EXPECT_EQ(state_.GetLabelLangText(201, u"Zone"), "Zone");
    EXPECT_EQ(state_.InterfaceFontName, "Verdana");
    // Not the English file's 1252: the card's names stay GB2312.
    EXPECT_EQ(state_.LabelCodePage, 936);
}

// With an empty DataFolder there is no languages path, start-up reports nothing, and only defaults
// are used.
TEST_F(LanguageStartupTest, WithoutADataFolderThereIsNoLanguagesFolder) {
    environment_.DataFolder.clear();
    EXPECT_EQ(StartLocalisation(state_, environment_), "");
    EXPECT_EQ(state_.LanguagesPath, "");
    EXPECT_EQ(state_.GetLangText(0, u"Untitled"), "Untitled");
    EXPECT_FALSE(fs::exists(documents_.Path() / "elsewhere"));
}

// Nothing is shipped and the folder does not exist, so no folder is made and no error is reported.
// The defaults are code page 936 and "Arial" for both fonts.
TEST_F(LanguageStartupTest, NoShippedFilesAndNoFolderStartSilentlyWithDefaults) {
    environment_.ShippedLanguagesFolders = {Utf8Text(shippedRoot_.Path() / "absent")};
    EXPECT_EQ(StartLocalisation(state_, environment_), "");
    EXPECT_FALSE(fs::exists(Utf8Path(languages_)));
    EXPECT_EQ(state_.GetLangText(0, u"Untitled"), "Untitled");
    EXPECT_EQ(state_.GetLabelLangText(201, u"Zone"), "Zone");
    EXPECT_EQ(state_.LabelCodePage, 936);
    EXPECT_EQ(state_.InterfaceFontName, "Arial");
    EXPECT_EQ(state_.LabelFontName, "Arial");
}

// The master lacks "[<<Information>>]", so it is refused. The label file is then not loaded
// either, although Chinese.lan is intact.
TEST_F(LanguageStartupTest, ARefusedInterfaceFileLoadsNoLabelLanguageEither) {
    // Without shipped files to bring the folder up to, the broken master stays.
    environment_.ShippedLanguagesFolders = {Utf8Text(shippedRoot_.Path() / "absent")};
    fs::create_directories(Utf8Path(languages_));
    WriteFile(languages_ + "ENU_Orvanex.lan", CrLf({"[Information]", "Language Name=broken"}));
    WriteFile(languages_ + "Chinese.lan", kChinese);
    EXPECT_EQ(StartLocalisation(state_, environment_), std::string(kLanguageLoadErrorMessage) + "\n" + languages_ +
                                                           "ENU_Orvanex.lan: it has no information block");
    EXPECT_EQ(state_.GetLangText(0, u"Untitled"), "Untitled");
    EXPECT_EQ(state_.GetLabelLangText(201, u"Zone"), "Zone");
    EXPECT_EQ(state_.LabelCodePage, 936);
}

// A language file start-up cannot use: it stops with the message naming the file and
// why, and nothing of the damaged file is used.
struct TDamagedLanguageCase {
    const char* Name;
    std::string File; // the file damaged
    // The whole content written over File, replacing the good copy.
    std::string Bytes;
    // The reason as it appears after ": " in the returned message.
    std::string Why;
    friend void PrintTo(const TDamagedLanguageCase& c, std::ostream* os) { *os << c.Name; }
};

// Removes the first occurrence of line plus the two characters after it, the CRLF; text without
// the line comes back unchanged. Without(kChinese, "Code Page=936") drops "Code Page=936\r\n".
std::string Without(std::string text, std::string_view line) {
    const std::size_t at = text.find(line);
    return at == std::string::npos ? text : text.erase(at, line.size() + 2);
}

class DamagedLanguageFile : public LanguageStartupTest, public testing::WithParamInterface<TDamagedLanguageCase> {};

TEST_P(DamagedLanguageFile, IsALoadFailureAndLeavesTheCardGB2312) {
    const TDamagedLanguageCase& c = GetParam();
    // Without shipped files to bring the folder up to: an upgrade would replace a cut
    // master and give a translation the texts it lacks.
    environment_.ShippedLanguagesFolders = {Utf8Text(shippedRoot_.Path() / "absent")};
    fs::create_directories(Utf8Path(languages_));
    WriteFile(languages_ + "ENU_Orvanex.lan", kEnglish);
    WriteFile(languages_ + "Chinese.lan", kChinese);
    WriteFile(languages_ + c.File, c.Bytes);
    EXPECT_EQ(StartLocalisation(state_, environment_),
              std::string(kLanguageLoadErrorMessage) + "\n" + languages_ + c.File + ": " + c.Why);
    // No label word of a damaged file: the English default.
    EXPECT_EQ(state_.GetLabelLangText(201, u"Zone"), "Zone");
    EXPECT_EQ(state_.LabelCodePage, 936);
}

// The Chinese file cut just before its "[<<Translated Text>>]" header, leaving only its
// information block.
const std::string kChineseInformation = kChinese.substr(0, kChinese.find("[<<Translated Text>>]"));

// The name generator uses each case's Name, so test names read like "CutInItsTexts". The first 40
// bytes of the master are its 19-byte header line and 21 bytes of the 28-byte font name line. The
// font name is cut off, yet the reason given is the missing "Language Ext".
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLanguageFile,
    testing::Values(TDamagedLanguageCase{"OnlyItsInformationBlock", "Chinese.lan", kChineseInformation,
                                         "it has no section <<Translated Text>>"},
                    TDamagedLanguageCase{"WithoutLanguageExt", "Chinese.lan", Without(kChinese, "Language Ext=CHS"),
                                         "its information block has no \"Language Ext\""},
                    TDamagedLanguageCase{"WithoutCodePage", "Chinese.lan", Without(kChinese, "Code Page=936"),
                                         "its information block has no \"Code Page\""},
                    TDamagedLanguageCase{"CodePageNoNumber", "Chinese.lan",
                                         LanguageFile("CHS", "SimSun", "GB2312", u"", u"\u9632\u533A"),
                                         "its \"Code Page\" is no code page: GB2312"},
                    TDamagedLanguageCase{"WithoutFileVersion", "Chinese.lan", Without(kChinese, "File Version=4.1.0"),
                                         "its information block has no \"File Version\""},
                    TDamagedLanguageCase{"WithoutFontName", "Chinese.lan",
                                         Without(kChinese, "Language Font Name=Microsoft YaHei"),
                                         "its information block has no \"Language Font Name\""},
                    // Cut as a copy that ended early: the texts after Text101 are missing.
                    TDamagedLanguageCase{"CutInItsTexts", "Chinese.lan", kChinese.substr(0, kChinese.find("Text102=")),
                                         "it has no text \"Text102\" of the master"},
                    TDamagedLanguageCase{"MasterCutInItsInformation", "ENU_Orvanex.lan", kEnglish.substr(0, 40),
                                         "its information block has no \"Language Ext\""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LanguageStartupTest, ALanguagesFolderThatIsAFileIsALoadFailure) {
    // With the trailing "/", the first parent_path only drops the empty last element. Two calls
    // reach the data folder, and one call names the languages folder itself, which is then written
    // as a plain file.
    fs::create_directories(Utf8Path(languages_).parent_path().parent_path());
    WriteFile(Utf8Text(Utf8Path(languages_).parent_path()), "not a folder");
    EXPECT_EQ(StartLocalisation(state_, environment_),
              std::string(kLanguageLoadErrorMessage) + "\n" + languages_ + ": it is no folder");
    EXPECT_EQ(state_.GetLangText(0, u"Untitled"), "Untitled");
    EXPECT_EQ(state_.LabelCodePage, 936);
}

// The English master sets the keys. Under id 2052 the Chinese file becomes the interface language,
// so GetLangTextW reads the reordered file.
TEST_F(LanguageStartupTest, TextsOfAFileInAnotherOrderAreTakenByTheMastersKeys) {
    fs::create_directories(Utf8Path(languages_));
    WriteFile(languages_ + "ENU_Orvanex.lan", kEnglish);
    // A line added before the texts, and the first two texts swapped: by place every
    // text would be its neighbour's.
    const std::string text0 = "Text0=" + HexOfText(u"\u65E0\u6807\u9898");
    // Text0's whole line is removed, and then "Text1=" plus its CRLF, Text1 being empty in
    // kChinese.
    std::string chinese = Without(Without(kChinese, text0), "Text1=");
    // After this, position 0 holds "Added" and position 1 holds Text1. Only lookup by the master's
    // keys gives Text0 its own text.
    chinese.insert(chinese.find("Text2="), CrLf({"Added=0041", "Text1=0042", text0}));
    WriteFile(languages_ + "Chinese.lan", chinese);
    environment_.SystemLanguageId = 2052;
    ASSERT_EQ(StartLocalisation(state_, environment_), "");
    EXPECT_EQ(state_.GetLabelLangTextW(201, u"Zone"), u"\u9632\u533A");
    EXPECT_EQ(state_.GetLangTextW(0, u"x"), u"\u65E0\u6807\u9898");
    EXPECT_EQ(state_.GetLangTextW(1, u"x"), u"B");
    // Text2 is empty in the file, so the default comes back.
    EXPECT_EQ(state_.GetLangTextW(2, u"x"), u"x");
    // After a translator's save the reload takes the texts by key too.
    chinese.insert(chinese.find("Text1="), "Second=0043\r\n");
    WriteFile(languages_ + "Chinese.lan", chinese);
    ReloadLanguages(state_);
    EXPECT_EQ(state_.GetLabelLangTextW(201, u"Zone"), u"\u9632\u533A");
    EXPECT_EQ(state_.GetLangTextW(1, u"x"), u"B");
}

TEST_F(LanguageStartupTest, AReloadOfADamagedFileKeepsTheTextsLoaded) {
    ASSERT_EQ(StartLocalisation(state_, environment_), "");
    // Cut before Text150, the file lacks master keys, so the reload refuses it and the label text
    // loaded at start stays.
    WriteFile(languages_ + "Chinese.lan", kChinese.substr(0, kChinese.find("Text150=")));
    ReloadLanguages(state_);
    EXPECT_EQ(state_.GetLabelLangTextW(201, u"Zone"), u"\u9632\u533A");
}

struct LanguageCase {
    const char* Name;
    int LanguageId;
    std::string InterfaceFile;
    int InterfaceCharset;
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.Name; }
};

class InterfaceLanguage : public LanguageStartupTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(InterfaceLanguage, FollowsTheSystemLanguage) {
    const LanguageCase& c = GetParam();
    environment_.SystemLanguageId = c.LanguageId;
    // Both font families are reported installed, and the label font comes out as the Chinese
    // file's.
    environment_.InstalledFontFamilies = {"Arial", "Microsoft YaHei"};
    ASSERT_EQ(StartLocalisation(state_, environment_), "");
    EXPECT_EQ(DefaultLanguageFile(state_), languages_ + c.InterfaceFile);
    EXPECT_EQ(state_.InterfaceLanguageManager->TranslatedInfo.FileName, languages_ + c.InterfaceFile);
    EXPECT_EQ(state_.LabelLanguageManager->TranslatedInfo.FileName, languages_ + "Chinese.lan");
    EXPECT_EQ(state_.InterfaceCharset, c.InterfaceCharset);
    EXPECT_EQ(state_.LabelCharset, 134);
    EXPECT_EQ(state_.LabelFontName, "Microsoft YaHei");
    EXPECT_EQ(state_.LabelCodePage, 936);
}

// Each Chinese id (2052, 1028, 3076, 4100, 5124) selects Chinese.lan with charset 134. Id 0 falls
// back to the English file with charset 0.
INSTANTIATE_TEST_SUITE_P(Systems, InterfaceLanguage,
                         testing::Values(LanguageCase{"EnglishUS", 1033, "ENU_Orvanex.lan", 0},
                                         LanguageCase{"Unknown", 0, "ENU_Orvanex.lan", 0},
                                         LanguageCase{"ChinesePRC", 2052, "Chinese.lan", 134},
                                         LanguageCase{"ChineseTaiwan", 1028, "Chinese.lan", 134},
                                         LanguageCase{"ChineseHongKong", 3076, "Chinese.lan", 134},
                                         LanguageCase{"ChineseSingapore", 4100, "Chinese.lan", 134},
                                         LanguageCase{"ChineseMacao", 5124, "Chinese.lan", 134},
                                         // Malay shares the Chinese character set, not the language file.
                                         LanguageCase{"Malay", 1086, "ENU_Orvanex.lan", 134}));

TEST_F(LanguageStartupTest, ReloadReadsTheTranslatedFilesAgain) {
    ASSERT_EQ(StartLocalisation(state_, environment_), "");
    // The rewritten label file keeps Code Page 936 but gives "ENU" as its Language Ext. After the
    // reload the label code page is 1252.
    WriteFile(languages_ + "ENU_Orvanex.lan", LanguageFile("ENU", "Tahoma", "1252", u"Renamed", u""));
    WriteFile(languages_ + "Chinese.lan", LanguageFile("ENU", "SimSun", "936", u"", u"\u533A"));
    // Until ReloadLanguages runs, the texts loaded at start stay in use.
    EXPECT_EQ(state_.GetLangText(0, u"x"), "Untitled");
    ReloadLanguages(state_);
    EXPECT_EQ(state_.GetLangText(0, u"x"), "Renamed");
    EXPECT_EQ(state_.GetLabelLangTextW(201, u"Zone"), u"\u533A");
    EXPECT_EQ(state_.InterfaceFontName, "SimSun");
    EXPECT_EQ(state_.LabelCodePage, 1252);
}

TEST_F(LanguageStartupTest, StopFreesTheManagersAndForgetsThePaths) {
    ASSERT_EQ(StartLocalisation(state_, environment_), "");
    // StopLocalisation nulls both managers and clears paths and fonts. Lookups then return their
    // defaults, and a reload afterwards does nothing.
    StopLocalisation(state_);
    EXPECT_EQ(state_.InterfaceLanguageManager, nullptr);
    EXPECT_EQ(state_.LabelLanguageManager, nullptr);
    EXPECT_EQ(state_.LanguagesPath, "");
    EXPECT_EQ(state_.DataFolder, "");
    EXPECT_EQ(state_.InterfaceFontName, "");
    EXPECT_EQ(state_.LabelFontName, "");
    EXPECT_EQ(state_.GetLangText(0, u"Untitled"), "Untitled");
    ReloadLanguages(state_); // nothing to reload
}

TEST_F(LanguageStartupTest, AnInterruptedInstallLeavesNoHalfFilledFolder) {
    // The small file is copied first; the disk is full before the next one is.
    WriteFile(shipped_ + "/A.lan", "small");
    {
        // With the limit in place the copy fails and InstallShippedLanguages returns false.
        // Neither the languages folder nor the "Languages.new~" staging folder remains afterwards.
        testsupport::TFileSizeLimit full(100);
        EXPECT_FALSE(InstallShippedLanguages(languages_, {shipped_}));
    }
    EXPECT_FALSE(fs::exists(Utf8Path(languages_)));
    EXPECT_FALSE(fs::exists(documents_.Path() / "Orvanex Security Systems/Touchscreen Nomenta/Languages.new~"));
}

// ---- The shipped files, as the program and nomenta-cli use them ----

struct SystemLocaleCase {
    const char* Name;
    std::string Lang;
    std::string Untitled;
    friend void PrintTo(const SystemLocaleCase& c, std::ostream* os) { *os << c.Name; }
};

// Under POSIX locale rules, LC_ALL and LC_MESSAGES take precedence over LANG. Both are held at
// nullptr so that the LANG set by each case decides the interface language.
class ShippedStartup : public testing::TestWithParam<SystemLocaleCase> {
protected:
    testsupport::TTemporaryFolder documents_;
    testsupport::TEnvironmentVariable documentsVariable_{"NOMENTA_DOCUMENTS_DIR", Utf8Text(documents_.Path())};
    testsupport::TEnvironmentVariable all_{"LC_ALL", nullptr};
    testsupport::TEnvironmentVariable messages_{"LC_MESSAGES", nullptr};
};

TEST_P(ShippedStartup, InterfaceFollowsLangAndLabelsAreChinese) {
    const SystemLocaleCase& c = GetParam();
    testsupport::TEnvironmentVariable lang("LANG", c.Lang);
    // The environment comes from the platform, with only the shipped folders replaced by the
    // shipped files' source folder.
    TLocalisationEnvironment environment = PlatformLocalisationEnvironment();
    environment.ShippedLanguagesFolders = {testsupport::ShippedLanguagesSource()};
    TLocalisation state;
    ASSERT_EQ(StartLocalisation(state, environment), "");
    // Untitled is the UTF-8 form of text 0 that this case's locale should produce.
    EXPECT_EQ(state.GetLangTextUtf8(0, u"Untitled"), c.Untitled);
    EXPECT_EQ(state.GetLabelLangTextUtf8(201, u"Zone"), "\xE9\x98\xB2\xE5\x8C\xBA"); // 防区
    EXPECT_EQ(state.GetLabelLangText(201, u"Zone"), "\xB7\xC0\xC7\xF8");             // 防区 in code page 936
    EXPECT_EQ(state.LabelCodePage, 936);
}

INSTANTIATE_TEST_SUITE_P(Locales, ShippedStartup,
                         testing::Values(SystemLocaleCase{"Chinese", "zh_CN.UTF-8",
                                                          "\xE6\x97\xA0\xE6\xA0\x87\xE9\xA2\x98"},
                                         SystemLocaleCase{"English", "en_US.UTF-8", "Untitled"}));

} // namespace
} // namespace nomenta
