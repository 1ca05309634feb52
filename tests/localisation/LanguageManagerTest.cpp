/*
 * Exercises TLManager, which reads a master (default) language file and a translated one into byte
 * streams and text lists, answers lookups by number or by key, builds one editable entry per
 * master text, and saves files either byte for byte or rebuilt, with a backup and a constant unit.
 * The fixture writes a fresh master and translation into a temporary folder and points the
 * constant unit there. Most tests call LoadPair, then BuildEntries before editing Entries and
 * saving. The manager also writes fonts, charsets and code pages into the TLocalisation it was
 * given, so tests check that state as well.
 */
#include "localisation/LanguageManager.h"

#include "localisation/CodePages.h"
#include "localisation/LanguageWriter.h"
#include "localisation/Localisation.h"

#include "localisation/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using testsupport::CrLf;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Four texts as hex, with four digits per UTF-16 unit. Greeting's status 4, Extra's missing
// version line and the descriptions listed out of order are what the entry tests depend on.
const std::string kMaster = CrLf({
    "[<<Information>>]",
    "Language Name=English",
    "Language Font Name=Arial",
    "Language Ext=ENU",
    "Code Page=1252",
    "File Version=4.1.0",
    "Update Date Time=2025-01-02",
    "Translation Version=1.2.0",
    "[<<Translated Text>>]",
    "Greeting=00480065006C006C006F", // Hello
    "Empty=",
    "Chinese=4E2D6587",
    "Extra=0041",
    "[<<DEFAULT_STATUS>>]",
    "Greeting=4",
    "Empty=0",
    "Chinese=2",
    "Extra=1",
    "[<<DEFAULT_VERSION>>]",
    "Greeting=1.0.0",
    "Empty=1.0.0",
    "Chinese=1.1.0",
    "[<<Description Text>>]",
    "Chinese=The word for Chinese",
    "Greeting=Shown at start",
});

// The same texts in another key order, as a translator's file may hold them.
const std::string kTranslated = CrLf({
    "[<<Information>>]",
    "Language Name=Chinese",
    "Language Font Name=SimSun",
    "Language Font CharSet=134",
    "Language Ext=CHS",
    "Code Page=936",
    "File Version=4.1.0",
    "[<<Translated Text>>]",
    "Chinese=4E2D",
    "Greeting=4F60597D",
    "Empty=",
    "[<<STATUS>>]",
    "Chinese=1",
    "Greeting=2",
    "Empty=3",
});

// It has a Translated Text block but no "[<<Information>>]" header, so every load refuses it.
const std::string kNotALanguageFile = CrLf({"[Settings]", "Language Name=English", "[<<Translated Text>>]", "A=0041"});

class LanguageManagerTest : public testing::Test {
protected:
    // Both files are rewritten for each test, so a test that overwrites one leaves nothing for the
    // next. ConstantUnitFolder is set so that TLConstant.h is written inside the temporary folder.
    void SetUp() override {
        masterPath_ = folder_ / "ENU_Test.lan";
        translatedPath_ = folder_ / "Chinese.lan";
        WriteFile(masterPath_, kMaster);
        WriteFile(translatedPath_, kTranslated);
        manager_.ConstantUnitFolder = Utf8Text(folder_.Path());
    }

    // The ASSERTs here only return from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test itself.
    void LoadPair() {
        ASSERT_TRUE(manager_.LoadDefaultFile(masterPath_));
        ASSERT_TRUE(manager_.LoadTranslatedFile(translatedPath_));
    }

    testsupport::TTemporaryFolder folder_;
    std::string masterPath_;
    std::string translatedPath_;
    // state_ is declared before manager_, so it is built first and destroyed last, outliving the
    // pointer the manager holds.
    TLocalisation state_;
    TLManager manager_{&state_};
};

// One file in both roles: its three texts become the defaults, and its information and STATUS
// block fill the translated side. TranslatedStatus[2] is the third STATUS line, "Empty=3".
TEST_F(LanguageManagerTest, LoadsBothRolesOfOneFileForLookup) {
    ASSERT_TRUE(manager_.LoadDefaultFile(translatedPath_));
    ASSERT_TRUE(manager_.LoadTranslatedFile(translatedPath_));
    EXPECT_EQ(manager_.DefaultTextCount(), 3);
    EXPECT_EQ(manager_.DefaultInfo.FileName, translatedPath_);
    EXPECT_EQ(manager_.TranslatedInfo.FileName, translatedPath_);
    EXPECT_EQ(manager_.TranslatedInfo.CodePage, 936);
    EXPECT_EQ(state_.InterfaceFontName, "SimSun");
    EXPECT_EQ(state_.LabelCodePage, 936);
    ASSERT_EQ(manager_.TranslatedStatus.Count(), 3);
    EXPECT_EQ(manager_.TranslatedStatus[2], 3);
}

// What a manager holds after a load, as far as anyone reads it.
std::vector<std::string> Loaded(const TLManager& manager, const TLocalisation& state) {
    // The bytes of both streams and GetText for numbers 0 to 3 are included, so any difference
    // between the two ways of loading shows up in one vector comparison.
    std::vector<std::string> seen{
        manager.DefaultInfo.FileName,
        manager.DefaultInfo.LanguageName,
        manager.TranslatedInfo.FileName,
        manager.TranslatedInfo.LanguageName,
        std::to_string(manager.TranslatedInfo.CodePage),
        std::to_string(manager.DefaultTextCount()),
        std::to_string(manager.TranslatedStatus.Count()),
        std::string(manager.DefaultStream.Bytes().begin(), manager.DefaultStream.Bytes().end()),
        std::string(manager.TranslatedStream.Bytes().begin(), manager.TranslatedStream.Bytes().end()),
        state.InterfaceFontName,
        std::to_string(state.LabelCodePage)};
    // Numbers 0 to 3 cover the master's four texts and run one past kTranslated's three, reaching
    // the fallback.
    for (int number = 0; number < 4; ++number)
        seen.push_back(manager.GetText(number, u"default"));
    return seen;
}

// The manager "twice" is the reference: a default load and then a translated load of the same
// path, compared with one LoadDefaultAndTranslatedFile on manager_.
class LoadedInOneGo : public LanguageManagerTest, public testing::WithParamInterface<std::string> {};

TEST_P(LoadedInOneGo, ReadsAsTheDefaultAndThenTheTranslatedLoadOfTheFile) {
    const std::string path = folder_ / "file.lan";
    WriteFile(path, GetParam());
    TLocalisation twiceState;
    TLManager twice(&twiceState);
    const bool loaded = twice.LoadDefaultFile(path);
    // The translated load is attempted only when the default load succeeded. For kNotALanguageFile
    // both managers therefore stay as they were built.
    if (loaded)
        twice.LoadTranslatedFile(path);
    EXPECT_EQ(manager_.LoadDefaultAndTranslatedFile(path), loaded);
    EXPECT_EQ(Loaded(manager_, state_), Loaded(twice, twiceState));
}

// The three inputs are a file used in both roles, the master, and a file both loads refuse.
INSTANTIATE_TEST_SUITE_P(LanguageManager, LoadedInOneGo, testing::Values(kTranslated, kMaster, kNotALanguageFile));

TEST_F(LanguageManagerTest, LoadingInOneGoRefusesAMissingFile) {
    EXPECT_FALSE(manager_.LoadDefaultAndTranslatedFile(folder_ / "missing.lan"));
}

// The number is a position in the translated file's own text order, not the master's: 0 is its
// first line "Chinese", 2 its empty "Empty", and 3 lies past its three texts.
TEST_F(LanguageManagerTest, GetTextGivesTheFileTextInItsCodePageElseTheDefault) {
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    // Present: the file's text in code page 936, even though the default differs.
    EXPECT_EQ(manager_.GetText(0, u"Chinese"), WideToCodePage(u"\u4E2D", 936));
    // The byte literal pins the 936 result independently of WideToCodePage, which the line above
    // compares against.
    EXPECT_EQ(manager_.GetText(0, u"Chinese"), "\xD6\xD0");
    EXPECT_EQ(manager_.GetTextW(0, u"Chinese"), u"\u4E2D");
    // Empty in the file, beyond the last text, and negative: the default.
    EXPECT_EQ(manager_.GetText(2, u"Empty default"), "Empty default");
    EXPECT_EQ(manager_.GetText(3, u"Beyond"), "Beyond");
    EXPECT_EQ(manager_.GetText(-1, u"Negative"), "Negative");
    // A default outside ASCII comes back unchanged from GetTextW.
    EXPECT_EQ(manager_.GetTextW(3, u"\u00C4rger"), u"\u00C4rger");
}

// The translated file declares code page 1252 and holds a second UTF-16 unit that 1252 cannot
// show. Both the narrow and the wide result carry '?' in its place.
TEST_F(LanguageManagerTest, GetTextGivesTheCodePagesDefaultCharacterForWhatItCannotShow) {
    WriteFile(translatedPath_, CrLf({"[<<Information>>]", "Code Page=1252", "[<<Translated Text>>]", "A=00414E2D"}));
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    EXPECT_EQ(manager_.GetText(0, u"x"), "A?");
    EXPECT_EQ(manager_.GetTextW(0, u"x"), u"A?");
}

// The key is looked up only when the given default is empty, and the match is case-sensitive, so
// "greeting" misses. A missing key gives the empty default back.
TEST_F(LanguageManagerTest, GetTextByKeyLooksUpOnlyForAnEmptyDefault) {
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    EXPECT_EQ(manager_.GetTextByKey("Greeting", u"Given"), u"Given");
    EXPECT_EQ(manager_.GetTextByKey("Greeting", u""), u"\u4F60\u597D");
    EXPECT_EQ(manager_.GetTextByKey("greeting", u""), u"");
    EXPECT_EQ(manager_.GetTextByKey("Missing", u""), u"");
}

// A default load discards the translated texts and statuses loaded before it, so GetText falls
// back until the translated file is loaded again.
TEST_F(LanguageManagerTest, LoadingTheDefaultFileAfterTheTranslatedOneEmptiesTheTranslatedTexts) {
    ASSERT_TRUE(manager_.LoadTranslatedFile(translatedPath_));
    ASSERT_TRUE(manager_.LoadDefaultFile(masterPath_));
    EXPECT_EQ(manager_.TranslatedTexts.Count(), 0);
    EXPECT_EQ(manager_.TranslatedStatus.Count(), 0);
    EXPECT_EQ(manager_.GetText(1, u"Default"), "Default");
    ASSERT_TRUE(manager_.LoadTranslatedFile(translatedPath_));
    EXPECT_EQ(manager_.TranslatedTexts.Count(), 3);
}

// PrintTo makes gtest label each parameter with its Name instead of raw bytes.
struct RefusedCase {
    const char* Name;
    bool Exists;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.Name; }
};

class RefusedFile : public LanguageManagerTest, public testing::WithParamInterface<RefusedCase> {};

// Whether the path is missing or lacks an information block, each load returns false and leaves
// everything loaded before it untouched, including the font that the earlier translated load put
// into state_.
TEST_P(RefusedFile, BothLoadsRefuseItAndKeepTheirBlocks) {
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    const std::string path = folder_ / "refused.lan";
    // Only the WithoutInformation case writes the file; the Missing case leaves the path absent.
    if (GetParam().Exists)
        WriteFile(path, kNotALanguageFile);
    EXPECT_FALSE(manager_.LoadTranslatedFile(path));
    // The translated side keeps what it had.
    EXPECT_EQ(manager_.TranslatedTexts.Count(), 3);
    EXPECT_EQ(manager_.TranslatedInfo.LanguageName, "Chinese");
    EXPECT_EQ(manager_.TranslatedInfo.FileName, translatedPath_);
    EXPECT_EQ(manager_.GetText(0, u"x"), "\xD6\xD0");
    EXPECT_FALSE(manager_.LoadDefaultFile(path));
    EXPECT_EQ(manager_.DefaultInfo.LanguageName, "English");
    EXPECT_EQ(manager_.DefaultInfo.FileName, masterPath_);
    EXPECT_EQ(state_.InterfaceFontName, "SimSun");
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFile,
                         testing::Values(RefusedCase{"Missing", false}, RefusedCase{"WithoutInformation", true}));

// BuildEntries makes one entry per master text, in master order, with LastIndex as the last
// position. Translated texts are matched by key, but statuses are taken by position from the
// translated STATUS block.
TEST_F(LanguageManagerTest, BuildEntriesTakesTextsByKeyAndMarksStatusesAndVersionsByPosition) {
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    manager_.BuildEntries();
    const TLTranslatedList& entries = manager_.Entries;
    ASSERT_EQ(entries.Count(), 4);
    EXPECT_EQ(entries.LastIndex, 3);

    const TLTranslated& greeting = entries[0];
    EXPECT_EQ(greeting.Key(), "Greeting");
    EXPECT_EQ(greeting.Index, 0);
    EXPECT_EQ(greeting.DefaultText(), u"Hello");
    EXPECT_EQ(greeting.TranslatedText(), u"\u4F60\u597D"); // by key: line 2 of the translated file
    EXPECT_EQ(greeting.Status(), 1);                       // by position: line 1 of its statuses
    EXPECT_EQ(greeting.DefaultStatus(), 0);                // a revision mark of 4 comes in as 0
    EXPECT_EQ(greeting.DefaultVersion(), "1.0.0");
    EXPECT_EQ(greeting.Description(), "Shown at start");
    EXPECT_TRUE(greeting.ChangeMarks().Empty());
    EXPECT_FALSE(greeting.Loading());

    // Chinese is third in the master, so it takes the third STATUS line "Empty=3", while its text
    // comes by key from "Chinese=4E2D".
    const TLTranslated& chinese = entries[2];
    EXPECT_EQ(chinese.TranslatedText(), u"\u4E2D");
    EXPECT_EQ(chinese.Status(), 3);
    EXPECT_EQ(chinese.DefaultStatus(), 2);
    EXPECT_EQ(chinese.DefaultVersion(), "1.1.0");

    // No version line and no translation: the block's version, no text, status 0.
    const TLTranslated& extra = entries[3];
    // 1.2.0 is the master's Translation Version. Extra also lies past the three STATUS lines,
    // which gives it status 0.
    EXPECT_EQ(extra.DefaultVersion(), "1.2.0");
    EXPECT_EQ(extra.DefaultStatus(), 1);
    EXPECT_EQ(extra.TranslatedText(), u"");
    EXPECT_EQ(extra.Status(), 0);
    EXPECT_EQ(extra.Description(), "");
}

// Two edits set two change marks. The first commit clears only the text mark, and the second
// clears the rest.
TEST_F(LanguageManagerTest, CommittedEntriesLoseOneMarkPerCommit) {
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    manager_.BuildEntries();
    TLTranslated& entry = manager_.Entries[1];
    entry.SetTranslatedText(u"new");
    entry.SetStatus(4);
    EXPECT_TRUE(entry.ChangeMarks().Has(TLChangeMark::TranslatedTextChanged));
    EXPECT_TRUE(entry.ChangeMarks().Has(TLChangeMark::StatusChanged));
    entry.SetCommit(true);
    // Commit reads false right after SetCommit(true), so the flag acts as a trigger and is not
    // kept.
    EXPECT_FALSE(entry.Commit());
    EXPECT_FALSE(entry.ChangeMarks().Has(TLChangeMark::TranslatedTextChanged));
    EXPECT_TRUE(entry.ChangeMarks().Has(TLChangeMark::StatusChanged));
    entry.SetCommit(true);
    EXPECT_TRUE(entry.ChangeMarks().Empty());
    // Commits change no in-memory file: the texts reach it when it is saved.
    EXPECT_EQ(ReadFile(translatedPath_), kTranslated);
    EXPECT_EQ(std::string(manager_.TranslatedStream.Bytes().begin(), manager_.TranslatedStream.Bytes().end()),
              kTranslated);
}

// Both files are overwritten on disk after loading. A save without rebuild writes the stream bytes
// read at load time, not the current disk content.
TEST_F(LanguageManagerTest, SavingWithoutRebuildWritesTheBytesAsTheyAre) {
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    WriteFile(masterPath_, "changed on disk");
    WriteFile(translatedPath_, "changed on disk");
    ASSERT_TRUE(manager_.SaveDefaultFile(false));
    ASSERT_TRUE(manager_.SaveTranslatedFile(false));
    EXPECT_EQ(ReadFile(masterPath_), kMaster);
    EXPECT_EQ(ReadFile(translatedPath_), kTranslated);
    // The backup holds the file as it was just before the save, here the content written after
    // loading.
    EXPECT_EQ(ReadFile(LanguageBackupPath(masterPath_)), "changed on disk");
    // The save leaves the stream rewound to its start.
    EXPECT_EQ(manager_.DefaultStream.Position(), 0u);
    // No constant unit is written when the master is not rebuilt.
    EXPECT_FALSE(fs::exists(Utf8Path(folder_ / "TLConstant.h")));
}

// The save writes through a link into the file it names; the backup keeps that
// file's old content and the link stays a link.
TEST_F(LanguageManagerTest, ALinkedFileIsSavedThroughItsLinkAndBackedUp) {
    // The translated file is moved into a subfolder and a symbolic link is placed at its old path,
    // which the fixture loads as before.
    const fs::path real = Utf8Path(folder_ / "shared");
    fs::create_directory(real);
    fs::rename(Utf8Path(translatedPath_), real / "Chinese.lan");
    // create_symlink throws filesystem_error where the file system or its permissions allow no
    // links; the test is then skipped instead of failing.
    try {
        fs::create_symlink(real / "Chinese.lan", Utf8Path(translatedPath_));
    } catch (const fs::filesystem_error& e) {
        GTEST_SKIP() << "this file system makes no symbolic links: " << e.what();
    }
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    manager_.BuildEntries();
    manager_.Entries[0].SetTranslatedText(u"changed");
    ASSERT_TRUE(manager_.SaveTranslatedFile(true));
    // After the save the path is still a link, the file it names has changed, and the backup
    // beside the link holds the old content.
    EXPECT_TRUE(fs::is_symlink(Utf8Path(translatedPath_)));
    EXPECT_NE(ReadFile(Utf8Text(real / "Chinese.lan")), kTranslated);
    EXPECT_EQ(ReadFile(LanguageBackupPath(translatedPath_)), kTranslated);
}

TEST_F(LanguageManagerTest, ASecondSaveKeepsTheFirstBackup) {
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    manager_.BuildEntries();
    // The backup sits in the same folder, with "~" put in front of the extension: "Chinese.lan"
    // becomes "Chinese.~lan".
    const std::string backup = folder_ / "Chinese.~lan";
    ASSERT_EQ(LanguageBackupPath(translatedPath_), backup);
    manager_.Entries[0].SetTranslatedText(u"first");
    ASSERT_TRUE(manager_.SaveTranslatedFile(true));
    const std::string firstSave = ReadFile(translatedPath_);
    manager_.Entries[0].SetTranslatedText(u"second");
    ASSERT_TRUE(manager_.SaveTranslatedFile(true));
    // The second save leaves the existing backup alone, so it still holds the file from before the
    // first save.
    EXPECT_EQ(ReadFile(backup), kTranslated);
    EXPECT_NE(ReadFile(translatedPath_), firstSave);
    // A manager built without state loads the saved translation as a default file. Entry 0 is
    // Greeting, the master's first key, so its first text is the second edit.
    TLManager reader;
    ASSERT_TRUE(reader.LoadDefaultFile(translatedPath_));
    EXPECT_EQ(reader.DefaultTexts.TextAt(0), u"second");
}

TEST_F(LanguageManagerTest, SaveTranslatedWithRebuildWritesTextsAndStatusesAndReportsTheSave) {
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    manager_.BuildEntries();
    manager_.Entries[3].SetTranslatedText(u"\u989D\u5916");
    manager_.Entries[3].SetStatus(1);
    std::string savedName;
    TLManager* savedBy = nullptr;
    manager_.OnSaved = [&](TLManager& manager, const std::string& name) {
        savedBy = &manager;
        savedName = name;
    };
    ASSERT_TRUE(manager_.SaveTranslatedFile(true));
    EXPECT_EQ(savedBy, &manager_);
    EXPECT_EQ(savedName, "Chinese");
    const std::string text = ReadFile(translatedPath_);
    // The entries' order is the master's; the translated file follows it now.
    EXPECT_NE(text.find(CrLf({"[<<Translated Text>>]", "Greeting=4F60597D", "Empty=", "Chinese=4E2D", "Extra=989D5916",
                              "[<<STATUS>>]", "Greeting=1", "Empty=2", "Chinese=3", "Extra=1"})),
              std::string::npos)
        << text;
    // After the save the stream holds exactly the bytes written.
    EXPECT_EQ(std::string(manager_.TranslatedStream.Bytes().begin(), manager_.TranslatedStream.Bytes().end()), text);
    // The state then carries the translated file's font charset 134 and its font name.
    EXPECT_EQ(state_.LabelCharset, 134);
    EXPECT_EQ(state_.InterfaceFontName, "SimSun");
}

// A save does not recreate a removed file. A manager with nothing loaded refuses to save and never
// calls OnSaved.
TEST_F(LanguageManagerTest, SavesRefuseAFileThatIsGoneOrUnnamed) {
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    manager_.BuildEntries();
    fs::remove(Utf8Path(masterPath_));
    EXPECT_FALSE(manager_.SaveDefaultFile(true));
    EXPECT_FALSE(fs::exists(Utf8Path(masterPath_)));
    TLManager unnamed;
    bool saved = false;
    unnamed.OnSaved = [&](TLManager&, const std::string&) { saved = true; };
    EXPECT_FALSE(unnamed.SaveTranslatedFile(true));
    EXPECT_FALSE(saved);
}

// Clearing the last entry's default text makes it a trailing empty default, which the rebuild
// removes from Entries, from the file and from the constant unit.
TEST_F(LanguageManagerTest, RebuiltMasterDropsTrailingEmptyDefaultsFromFileEntriesAndConstantUnit) {
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    manager_.BuildEntries();
    manager_.Entries[3].SetDefaultText(u"");
    ASSERT_TRUE(manager_.SaveDefaultFile(true));
    // "Empty" is not trailing: it stays with its empty text.
    EXPECT_EQ(manager_.Entries.Count(), 3);
    const std::string text = ReadFile(masterPath_);
    EXPECT_EQ(text.find("Extra="), std::string::npos);
    EXPECT_NE(text.find("Empty=\r\n"), std::string::npos);
    const std::string unit = ReadFile(folder_ / "TLConstant.h");
    // The constant unit names each key as a constexpr int with its position; Chinese is third, so
    // 2.
    EXPECT_NE(unit.find("constexpr int Chinese = 2;"), std::string::npos);
    EXPECT_EQ(unit.find("Extra"), std::string::npos);
    // The descriptions, marks and versions stay.
    TLManager reader;
    ASSERT_TRUE(reader.LoadDefaultFile(masterPath_));
    EXPECT_EQ(reader.Descriptions.TextByKey("Chinese"), u"The word for Chinese");
    EXPECT_EQ(reader.Descriptions.TextByKey("Greeting"), u"Shown at start");
    // Greeting, Empty and Chinese keep their own version lines from the master.
    EXPECT_EQ(reader.DefaultVersions, (std::vector<std::string>{"1.0.0", "1.0.0", "1.1.0"}));
    ASSERT_EQ(reader.DefaultStatusList.Count(), 3);
    EXPECT_EQ(reader.DefaultStatusList[2], 2);
    EXPECT_EQ(reader.DefaultInfo.TranslationVersion, "1.2.0");
}

// Every DEFAULT_VERSION line is empty. SaveDefaultFile(false) still rebuilds, filling each with
// the Translation Version and writing the constant unit.
TEST_F(LanguageManagerTest, MasterWithoutVersionsIsRebuiltEvenWhenAskedNotTo) {
    WriteFile(masterPath_, CrLf({"[<<Information>>]", "Translation Version=3.0.0", "[<<Translated Text>>]", "A=0041",
                                 "B=0042", "[<<DEFAULT_VERSION>>]", "A=", "B="}));
    ASSERT_TRUE(manager_.LoadDefaultFile(masterPath_));
    manager_.BuildEntries();
    ASSERT_TRUE(manager_.SaveDefaultFile(false));
    const std::string text = ReadFile(masterPath_);
    EXPECT_NE(text.find(CrLf({"[<<DEFAULT_VERSION>>]", "A=3.0.0", "B=3.0.0"})), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(Utf8Path(folder_ / "TLConstant.h")));
}

// A "4.0.0" master stores two hex digits per character and skips zero bytes: "41004200" reads as
// u"AB".
TEST_F(LanguageManagerTest, EightBitMasterRebuiltKeepsItsVersionAndGetsFourDigitTexts) {
    WriteFile(masterPath_, CrLf({"[<<Information>>]", "File Version=4.0.0", "[<<Translated Text>>]", "Hello=48656C6C6F",
                                 "AB=41004200", "[<<DEFAULT_VERSION>>]", "Hello=1.0.0", "AB=1.0.0"}));
    ASSERT_TRUE(manager_.LoadDefaultFile(masterPath_));
    EXPECT_EQ(manager_.DefaultTexts.TextAt(1), u"AB");
    manager_.BuildEntries();
    ASSERT_TRUE(manager_.SaveDefaultFile(true));
    const std::string text = ReadFile(masterPath_);
    // The rebuild keeps the file's File Version but writes texts with four digits per UTF-16 unit.
    EXPECT_NE(text.find("File Version=4.0.0\r\n"), std::string::npos);
    EXPECT_NE(text.find("AB=00410042\r\n"), std::string::npos);
    // Read as "4.0.0" again, the zero high bytes are skipped: the texts come back unchanged.
    TLManager reader;
    ASSERT_TRUE(reader.LoadDefaultFile(masterPath_));
    EXPECT_EQ(reader.DefaultTexts.TextAt(0), u"Hello");
    EXPECT_EQ(reader.DefaultTexts.TextAt(1), u"AB");
}

// Clear resets texts, entries, streams, versions and file names, and sets the translated language
// name to "My Language". The folder given to SetLanguagesFolder survives.
TEST_F(LanguageManagerTest, ClearEmptiesEverythingButTheFolder) {
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    manager_.BuildEntries();
    manager_.SetLanguagesFolder("/languages/");
    manager_.Clear();
    EXPECT_EQ(manager_.DefaultTextCount(), 0);
    EXPECT_EQ(manager_.TranslatedTexts.Count(), 0);
    EXPECT_EQ(manager_.Descriptions.Count(), 0);
    EXPECT_EQ(manager_.Entries.Count(), 0);
    EXPECT_EQ(manager_.DefaultStream.Size(), 0u);
    EXPECT_EQ(manager_.TranslatedStream.Size(), 0u);
    EXPECT_TRUE(manager_.DefaultVersions.empty());
    EXPECT_EQ(manager_.TranslatedInfo.LanguageName, "My Language");
    EXPECT_TRUE(manager_.DefaultInfo.FileName.empty());
    EXPECT_EQ(manager_.LanguagesFolder, "/languages/");
}

TEST_F(LanguageManagerTest, AFailedWriteRaisesAndLeavesTheFileAndItsBackup) {
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    manager_.BuildEntries();
    manager_.Entries[0].SetTranslatedText(u"lost");
    {
        // The limit lasts only for this block, so the checks after it read the files normally.
        // Both saves throw ELanguageFileError while it holds.
        testsupport::TFileSizeLimit full(16);
        EXPECT_THROW(manager_.SaveTranslatedFile(true), ELanguageFileError);
        EXPECT_THROW(manager_.SaveDefaultFile(true), ELanguageFileError);
    }
    // The failed writes leave each file and the translated backup as they were loaded.
    EXPECT_EQ(ReadFile(translatedPath_), kTranslated);
    EXPECT_EQ(ReadFile(LanguageBackupPath(translatedPath_)), kTranslated);
    EXPECT_EQ(ReadFile(masterPath_), kMaster);
    // Four entries means both backups were made before the writes failed and no partial or
    // temporary file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 4)
        << "only the two files and their backups";
}

TEST_F(LanguageManagerTest, AConstantUnitThatCannotBeWrittenEndsTheSaveAfterTheFile) {
    ASSERT_NO_FATAL_FAILURE(LoadPair());
    manager_.BuildEntries();
    // This folder does not exist, so writing TLConstant.h fails.
    manager_.ConstantUnitFolder = Utf8Text(folder_.Path() / "no" / "such" / "folder");
    EXPECT_THROW(manager_.SaveDefaultFile(true), ELanguageFileError);
    TLManager reader;
    ASSERT_TRUE(reader.LoadDefaultFile(masterPath_));
    // The master was rebuilt and written completely before the unit failed, so it still loads with
    // its four texts.
    EXPECT_EQ(reader.DefaultTextCount(), 4);
    EXPECT_NE(ReadFile(masterPath_), kMaster) << "the rebuilt file is written before the unit";
}

} // namespace
} // namespace nomenta
