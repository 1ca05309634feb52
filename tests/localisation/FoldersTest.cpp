/*
 * Tests the folder helpers that take their base from NOMENTA_DOCUMENTS_DIR: the all-users
 * documents folder, the data folder below it, and .ini file paths below it. Each helper makes the
 * folders it names on demand and gives back UTF-8 text with forward slashes. An over-long path, a
 * folder that cannot be made, or a file name without an .ini extension gives an empty string
 * instead. The fixture saves the variable in SetUp and restores or removes it in TearDown, so each
 * test may set it freely.
 */
#include "localisation/Folders.h"

#include "base/Utf8.h"
#include "base/Utf8Path.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace nomenta {
namespace {

namespace fs = std::filesystem;

// Points the all-users documents folder at a fresh temporary folder that does not exist
// yet, below one whose name is not ASCII: the folders made and the paths given back are
// UTF-8 text.
class FoldersTest : public testing::Test {
protected:
    void SetUp() override {
        // The earlier value is kept so TearDown can put it back; without it, a value set for the
        // whole test run would be lost after the first test.
        if (const char* value = std::getenv("NOMENTA_DOCUMENTS_DIR"))
            saved_ = value;
        root_ = testsupport::TestFolderPath("nomenta-folders");
        // Clearing first removes what a failed earlier run left behind, so the documents folder
        // below really does not exist yet.
        fs::remove_all(root_);
        fs::create_directories(root_);
        documents_ = root_ / "Public Documents";
        setenv("NOMENTA_DOCUMENTS_DIR", Documents().c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            setenv("NOMENTA_DOCUMENTS_DIR", saved_->c_str(), 1);
        else
            unsetenv("NOMENTA_DOCUMENTS_DIR");
        fs::remove_all(root_);
    }
    // The documents folder as the core gives paths: UTF-8 text.
    std::string Documents() const { return Utf8Text(documents_); }

    std::optional<std::string> saved_;
    fs::path root_;
    fs::path documents_;
};

TEST_F(FoldersTest, CommonDocumentsIsCreatedWithoutTrailingSeparator) {
    // The trailing slash is added on purpose: the result must come back without it.
    setenv("NOMENTA_DOCUMENTS_DIR", (Documents() + "/").c_str(), 1);
    EXPECT_EQ(CommonDocumentsFolder(), Documents());
    EXPECT_EQ(SpecialFolderPath(TSpecialFolder::CommonDocuments), Documents());
    EXPECT_TRUE(fs::is_directory(documents_));
}

TEST_F(FoldersTest, OverlongFolderIsEmptyAndNotCreated) {
    // The padding is sized from the root's byte length, so root, separator and padding come to 301
    // bytes, well past the limit.
    const fs::path longFolder = root_ / std::string(300 - Utf8Text(root_).size(), 'x');
    setenv("NOMENTA_DOCUMENTS_DIR", Utf8Text(longFolder).c_str(), 1);
    EXPECT_EQ(CommonDocumentsFolder(), "");
    EXPECT_FALSE(fs::exists(longFolder));
    EXPECT_EQ(DataFolder(), "");
    // Every helper built on the documents folder inherits the refusal, so none of them makes or
    // names a folder.
    EXPECT_EQ(IniFilePath("Sub", "a.ini"), "");
}

// The limit counts characters: a Chinese folder name takes three bytes a character.
TEST_F(FoldersTest, TheLengthLimitCountsCharactersNotBytes) {
    const std::string chinese = "\xE6\xA0\x87"; // 标
    std::string component;
    for (int i = 0; i < 40; ++i)
        component += chinese;
    fs::path folder = documents_;
    // The limit is measured in UTF-16 units, so the starting count comes from the converted
    // documents path, not from its bytes.
    std::size_t characters = Utf8ToUtf16(Documents())->size();
    // Below the 248 characters Windows allows a folder it makes.
    while (characters + 1 + 40 <= 240) {
        folder /= Utf8Path(component);
        characters += 1 + 40;
    }
    // Each ideograph is three UTF-8 bytes, so 40 of them are 120 bytes; this check makes sure a
    // byte count alone would already exceed 260, so a pass shows that characters are counted.
    ASSERT_GT(Utf8Text(folder).size(), 260u) << "the bytes alone would pass the limit";
    setenv("NOMENTA_DOCUMENTS_DIR", Utf8Text(folder).c_str(), 1);
    EXPECT_EQ(CommonDocumentsFolder(), Utf8Text(folder));
    EXPECT_TRUE(fs::is_directory(folder));

    // Past 260 characters it is refused and not made.
    const fs::path longer = folder / Utf8Path(component) / Utf8Path(component);
    // Two more components add 2 × 41 = 82 characters, which pushes the count past 260.
    ASSERT_GT(characters + 2 * (1 + 40), 260u);
    setenv("NOMENTA_DOCUMENTS_DIR", Utf8Text(longer).c_str(), 1);
    EXPECT_EQ(CommonDocumentsFolder(), "");
    EXPECT_FALSE(fs::exists(longer));
}

TEST_F(FoldersTest, FolderThatCannotBeMadeIsEmpty) {
    // A regular file stands where a folder would have to be made, so creating anything below it
    // fails.
    std::ofstream(root_ / "file") << "x";
    setenv("NOMENTA_DOCUMENTS_DIR", Utf8Text(root_ / "file" / "below").c_str(), 1);
    EXPECT_EQ(CommonDocumentsFolder(), "");
    EXPECT_EQ(DataFolder(), "");
    EXPECT_EQ(IniFilePath("", "a.ini"), "");
}

TEST_F(FoldersTest, DataFolderIsCreatedAndEndsInASeparator) {
    // The data folder is two fixed components below the documents folder and, unlike the documents
    // folder, keeps a trailing slash.
    const std::string expected = Documents() + "/Orvanex Security Systems/Touchscreen Nomenta/";
    EXPECT_EQ(DataFolder(), expected);
    EXPECT_TRUE(fs::is_directory(Utf8Path(expected)));
}

TEST_F(FoldersTest, IniFileInSubfolderCreatesItsParents) {
    // Backslashes in the subfolder come back as forward slashes in the path.
    const std::string path = IniFilePath("Orvanex Security Systems\\Touchscreen Nomenta", "nomenta.ini");
    EXPECT_EQ(path, Documents() + "/Orvanex Security Systems/Touchscreen Nomenta/nomenta.ini");
    EXPECT_TRUE(fs::is_directory(documents_ / "Orvanex Security Systems" / "Touchscreen Nomenta"));
    // Only the folders are made; the ini file itself is not created.
    EXPECT_FALSE(fs::exists(Utf8Path(path))); // only the folder is made
}

TEST_F(FoldersTest, IniExtensionInAnyCaseIsAccepted) {
    // A trailing slash on the subfolder does not produce a doubled separator.
    EXPECT_EQ(IniFilePath("Sub/", "Search.INI"), Documents() + "/Sub/Search.INI");
    EXPECT_EQ(IniFilePath("Sub", "search.ini"), Documents() + "/Sub/search.ini");
    EXPECT_EQ(IniFilePath("", "LanguageTranslation.Ini"), Documents() + "/LanguageTranslation.Ini");
}

TEST_F(FoldersTest, OtherExtensionIsEmptyButTheFolderIsMade) {
    // The folder is made before the extension is checked, so a refused name still leaves the
    // folder behind.
    EXPECT_EQ(IniFilePath("Made Anyway", "notes.txt"), "");
    EXPECT_TRUE(fs::is_directory(documents_ / "Made Anyway"));
    EXPECT_EQ(IniFilePath("Sub", "noextension"), "");
    // Only a final .ini counts, so a name that merely contains ".ini" is refused.
    EXPECT_EQ(IniFilePath("Sub", "settings.ini.bak"), "");
}

TEST_F(FoldersTest, EmptyFileNameIsEmptyAndMakesNothing) {
    // An empty file name is refused before any folder is made.
    EXPECT_EQ(IniFilePath("Never", ""), "");
    EXPECT_FALSE(fs::exists(documents_ / "Never"));
}

} // namespace
} // namespace nomenta
