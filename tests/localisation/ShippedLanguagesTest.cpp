/*
 * Tests that check the shipped English master and Chinese language files against the program. A
 * fixture loads each file as both default and translated into its own TLManager before every test.
 * The tests then check several things: the generated constant unit matches the checked-in
 * TLConstant.h, keys and text numbers are consistent, the Chinese file covers every master text
 * and survives code page 936, and label words fit their length budget. A last test saves copies in
 * a temporary folder and expects byte-identical files. Entries stays empty until BuildEntries is
 * called, so each test that reads it calls that first.
 */
#include "localisation/CodePages.h"
#include "localisation/LanguageManager.h"
#include "localisation/LanguageStartup.h"
#include "localisation/LanguageWriter.h"
#include "localisation/TLConstant.h"

#include "localisation/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

// Joins a file name onto the shipped-languages folder from the test support code with a forward
// slash.
std::string Shipped(std::string_view name) {
    return testsupport::ShippedLanguagesSource() + "/" + std::string(name);
}

// Points into the source tree, not the build tree, so the update mode of the constant-unit test
// rewrites the checked-in header.
std::string SourceConstantUnitFolder() {
    return std::string(NOMENTA_TEST_SOURCE_DIR) + "/src/localisation";
}

class ShippedLanguages : public testing::Test {
protected:
    // Loading each file on both sides fills the default and translated tables. An ASSERT failure
    // here ends the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(master_.LoadDefaultFile(Shipped(kEnglishLanguageFile)));
        ASSERT_TRUE(master_.LoadTranslatedFile(Shipped(kEnglishLanguageFile)));
        ASSERT_TRUE(chinese_.LoadDefaultFile(Shipped(kChineseLanguageFile)));
        ASSERT_TRUE(chinese_.LoadTranslatedFile(Shipped(kChineseLanguageFile)));
    }
    TLManager master_;
    TLManager chinese_;
};

// The program's TLConstant.h is what the language manager writes for the shipped
// master. NOMENTA_UPDATE_CONSTANT_UNIT=1 writes it anew after the master changed.
TEST_F(ShippedLanguages, ProgramConstantUnitIsTheOneTheMasterWrites) {
    master_.BuildEntries();
    // Only the exact value "1" writes. Writing happens before the comparison, so an updating run
    // passes and a later plain run checks the result.
    if (const char* update = std::getenv("NOMENTA_UPDATE_CONSTANT_UNIT"); update && std::string(update) == "1")
        WriteConstantUnit(master_.Entries, SourceConstantUnitFolder());
    EXPECT_EQ(ReadFile(SourceConstantUnitFolder() + "/" + kConstantUnitFileName), ConstantUnitText(master_.Entries))
        << "run the core tests with NOMENTA_UPDATE_CONSTANT_UNIT=1 to write it again";
    // The names reach the code as the text numbers.
    EXPECT_EQ(TLConstant::Untitled, 0);
    EXPECT_EQ(TLConstant::LabelWordZone, 201);
    // Texts are numbered from 0, so the last entry has number Count() - 1. CardVerifyFailed must
    // stay the final text of the master.
    EXPECT_EQ(TLConstant::CardVerifyFailed, master_.Entries.Count() - 1);
}

TEST_F(ShippedLanguages, MasterHoldsOneUniqueIdentifierKeyPerTextNumber) {
    master_.BuildEntries();
    // A fixed count, so adding or removing a master text means changing this number.
    ASSERT_EQ(master_.Entries.Count(), 421);
    const std::regex identifier("[A-Za-z_][A-Za-z0-9_]*");
    std::set<std::string> keys;
    for (int i = 0; i < master_.Entries.Count(); ++i) {
        const TLTranslated& entry = master_.Entries[i];
        EXPECT_TRUE(std::regex_match(entry.Key(), identifier)) << entry.Key();
        EXPECT_TRUE(keys.insert(entry.Key()).second) << "duplicate key " << entry.Key();
        // An empty default text marks an unused slot, whose key must be "Unused" plus its index
        // (slot 12 is "Unused12"). A used slot needs a description instead.
        if (entry.DefaultText().empty())
            EXPECT_EQ(entry.Key(), "Unused" + std::to_string(i));
        else
            EXPECT_FALSE(entry.Description().empty()) << entry.Key();
        EXPECT_FALSE(entry.DefaultVersion().empty()) << entry.Key();
    }
    // Spot checks tie fixed numbers to their English texts, so renumbering the master fails here
    // even when the counts still match.
    EXPECT_EQ(master_.GetText(0, u""), "Untitled");
    EXPECT_EQ(master_.GetText(120, u""), "Module Label");
    EXPECT_EQ(master_.GetText(201, u""), "Zone");
    EXPECT_EQ(master_.GetText(237, u""), "Done");
    EXPECT_EQ(master_.GetText(238, u""), "SD card");
    EXPECT_EQ(master_.GetText(240, u""), "Removable disk");
    EXPECT_EQ(master_.GetText(244, u""), "&Undo %s");
    EXPECT_EQ(master_.DefaultInfo.LanguageExt, "ENU");
    EXPECT_EQ(master_.DefaultInfo.CodePage, 1252);
}

TEST_F(ShippedLanguages, ChineseTranslatesEveryTextOfTheMaster) {
    EXPECT_EQ(chinese_.TranslatedInfo.LanguageExt, "CHS");
    EXPECT_EQ(chinese_.TranslatedInfo.CodePage, 936);
    EXPECT_EQ(chinese_.TranslatedInfo.FontCharset, 134);
    EXPECT_EQ(chinese_.TranslatedInfo.FontName, "Microsoft YaHei");
    // Equal counts let index i address the same text in the master and the translation throughout
    // the loop.
    ASSERT_EQ(chinese_.TranslatedTexts.Count(), master_.DefaultTextCount());
    ASSERT_EQ(chinese_.TranslatedStatus.Count(), master_.DefaultTextCount());
    for (int i = 0; i < master_.DefaultTextCount(); ++i) {
        const bool used = !master_.DefaultTexts[i].Text.empty();
        const std::u16string& text = chinese_.TranslatedTexts[i].Text;
        EXPECT_EQ(chinese_.TranslatedTexts[i].Key, master_.DefaultTexts[i].Key);
        EXPECT_EQ(text.empty(), !used) << "text " << i;
        // A used text must have status 1 and an unused one status 0.
        EXPECT_EQ(chinese_.TranslatedStatus[i], used ? 1 : 0) << "text " << i;
        // Every text survives code page 936, in which the program hands it on.
        EXPECT_EQ(CodePageToWide(WideToCodePage(text, 936), 936), text) << "text " << i;
    }
}

TEST_F(ShippedLanguages, LabelWordsFitANewLabelAndTheTouchscreen) {
    // Text numbers 194 to 207, fourteen label words in all.
    for (int number = 194; number <= 207; ++number) {
        const std::u16string word = chinese_.GetTextW(number, u"");
        ASSERT_FALSE(word.empty()) << number;
        // A default name is the word, a blank and up to three digits, in 8 characters.
        const std::size_t limit = number == 203 ? 8 : 4;
        EXPECT_LE(word.size(), limit) << number;
        // Each character must have a nonzero UnicodeToGB2312 value.
        for (char16_t c : word)
            EXPECT_NE(UnicodeToGB2312(c), 0) << number;
    }
}

// Working on copies keeps the shipped files untouched while the manager saves over them.
TEST_F(ShippedLanguages, RebuiltFilesKeepEveryTextStatusAndDescription) {
    testsupport::TTemporaryFolder folder;
    const std::string masterPath = folder / std::string(kEnglishLanguageFile);
    const std::string chinesePath = folder / std::string(kChineseLanguageFile);
    fs::copy_file(Utf8Path(Shipped(kEnglishLanguageFile)), Utf8Path(masterPath));
    fs::copy_file(Utf8Path(Shipped(kChineseLanguageFile)), Utf8Path(chinesePath));

    TLManager translator;
    // Sends the constant unit into the temporary folder, where the check at the end of this test
    // reads it.
    translator.ConstantUnitFolder = Utf8Text(folder.Path());
    ASSERT_TRUE(translator.LoadDefaultFile(masterPath));
    ASSERT_TRUE(translator.LoadTranslatedFile(chinesePath));
    translator.BuildEntries();
    ASSERT_TRUE(translator.SaveDefaultFile(true));
    ASSERT_TRUE(translator.SaveTranslatedFile(true));

    // The shipped files are written the way the manager writes them: nothing moves.
    EXPECT_EQ(ReadFile(masterPath), ReadFile(Shipped(kEnglishLanguageFile)));
    EXPECT_EQ(ReadFile(chinesePath), ReadFile(Shipped(kChineseLanguageFile)));

    // A fresh manager reloads the saved files, so the comparison below measures what survives a
    // full write-and-read cycle, field by field by index.
    TLManager again;
    ASSERT_TRUE(again.LoadDefaultFile(masterPath));
    ASSERT_TRUE(again.LoadTranslatedFile(chinesePath));
    again.BuildEntries();
    ASSERT_EQ(again.Entries.Count(), translator.Entries.Count());
    for (int i = 0; i < again.Entries.Count(); ++i) {
        const TLTranslated& before = translator.Entries[i];
        const TLTranslated& after = again.Entries[i];
        EXPECT_EQ(after.Key(), before.Key());
        EXPECT_EQ(after.DefaultText(), before.DefaultText()) << i;
        EXPECT_EQ(after.TranslatedText(), before.TranslatedText()) << i;
        EXPECT_EQ(after.Status(), before.Status()) << i;
        EXPECT_EQ(after.DefaultStatus(), before.DefaultStatus()) << i;
        EXPECT_EQ(after.DefaultVersion(), before.DefaultVersion()) << i;
        EXPECT_EQ(after.Description(), before.Description()) << i;
    }
    EXPECT_EQ(ReadFile(folder / kConstantUnitFileName), ConstantUnitText(translator.Entries));
}

} // namespace
} // namespace nomenta
