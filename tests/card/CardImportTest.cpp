/*
 * Tests FindCardDocument, which looks in a card's model folder for the label document to import.
 * The fixture makes QZ80 under a card folder and writes documents with a chosen panel family,
 * language, label set and modification time, each time an offset from a common start. A document
 * counts only when it can be read and matches the card's family and the low byte of its language.
 * Among those, the copy of the set recorded in label.ini wins, and otherwise the newest does.
 * Without any match the result names a new document after the card's model and family; a journal
 * left on the card yields nothing.
 */
#include "card/CardImport.h"
#include "card/CardJournal.h"
#include "card/CardTestSupport.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class CardImportTest : public testing::Test {
protected:
    // The model folder must exist before any document is saved into it.
    CardImportTest() { fs::create_directories(Utf8Path(model_)); }

    // A label document of the family and language on the card, written at a time
    // ahead of a common start (FAT keeps times to two seconds).
    std::string Document(const std::string& name, TPanelFamily family, std::uint8_t language, std::chrono::seconds age,
                         const TGUID& labelSet = {}) {
        TMTDataFile document(localisation_);
        document.SetPanelFamily(family);
        document.SetLanguage(language);
        document.LabelSetID = labelSet;
        const std::string path = model_ + name;
        document.SaveToFile(path);
        // The time is set after saving, since saving stamps the file with the current time.
        fs::last_write_time(Utf8Path(path), start_ + age);
        return path;
    }

    test::TCardTestFolder folder_;
    TLocalisation localisation_;
    std::string root_ = folder_.PathOf("card");
    std::string model_ = root_ + "/QZ80/";
    // An hour back, so start_ plus any age used here (at most 40 s) stays in the past.
    fs::file_time_type start_ = fs::file_time_type::clock::now() - 1h;
};

TEST_F(CardImportTest, NewestMatchingDocumentWinsAndANewerOtherFamilyIsPassedOver) {
    Document("old.mtl", pfKAV, 19, 0s);
    const std::string newest = Document("newer.mtl", pfKAV, 19, 10s);
    // Newer, but of the other family (and the next one of language 32), so neither counts.
    Document("newest-dlnx.mtl", pfDLNX, 19, 20s);
    Document("newest-arabic.mtl", pfKAV, 32, 30s);
    // TCardInfo holds language, family and product; family 0 is the one the KAV documents match.
    const TCardImport import = FindCardDocument(root_, TCardInfo{19, 0, 3});
    EXPECT_EQ(import.Path, newest);
    // A found document leaves the new name empty.
    EXPECT_EQ(import.NewDocumentName, "");
}

TEST_F(CardImportTest, CardLanguageIsTakenByItsLowByte) {
    const std::string path = Document("label.mtl", pfDLNX, 19, 0s);
    // 275 is 0x113, and its low byte 0x13 is 19, the document's language. Family 1 matches the
    // DLNX document.
    EXPECT_EQ(FindCardDocument(root_, TCardInfo{275, 1, 9}).Path, path);
}

TEST_F(CardImportTest, AnyLetterCaseOfTheExtensionAndUnreadableFilesAreSkipped) {
    const std::string path = Document("SHOP.MTL", pfKAV, 19, 0s);
    // A folder named like a document, a one-byte file that cannot be read though it is the newest,
    // and a file of another extension are all passed over.
    fs::create_directories(Utf8Path(model_ + "folder.mtl"));
    test::WriteText(model_ + "broken.mtl", "x");
    fs::last_write_time(Utf8Path(model_ + "broken.mtl"), start_ + 40s);
    test::WriteText(model_ + "notes.txt", "");
    EXPECT_EQ(FindCardDocument(root_, TCardInfo{19, 0, 7}).Path, path);
}

struct TRecordedSetCase {
    std::string Name;
    std::chrono::seconds RecordedAge; // the age of the copy whose set "label.ini" records
    std::chrono::seconds OtherAge;    // of another copy of the card's family and language
    bool RecordedWins;
    friend void PrintTo(const TRecordedSetCase& c, std::ostream* os) { *os << c.Name; }
};

class CardImportRecordedSetTest : public CardImportTest, public testing::WithParamInterface<TRecordedSetCase> {};

// The copy of the set "label.ini" records is the document the card's labels came from,
// whatever the copies' times (FAT keeps them to two seconds; a copy may come from
// another PC). Without such a copy the newest is taken.
TEST_P(CardImportRecordedSetTest, TheCopyOfTheRecordedSetWins) {
    const TRecordedSetCase& c = GetParam();
    const TGUID recorded = TGUID::Create();
    const std::string other = Document("a-other.mtl", pfKAV, 19, c.OtherAge, TGUID::Create());
    const std::string ofSet = Document("b-recorded.mtl", pfKAV, 19, c.RecordedAge, recorded);
    // label.ini holds the recorded set under GUID in its LABEL section.
    test::WriteText(model_ + "label.ini", "[LABEL]\r\nGUID=" + recorded.ToString() + "\r\n");
    // All three cases expect the recorded copy, even when it is 10 s older than the other one.
    EXPECT_EQ(FindCardDocument(root_, TCardInfo{19, 0, 3}).Path, c.RecordedWins ? ofSet : other);
}

INSTANTIATE_TEST_SUITE_P(Times, CardImportRecordedSetTest,
                         testing::Values(TRecordedSetCase{"RecordedIsNewer", 10s, 0s, true},
                                         TRecordedSetCase{"SameTime", 0s, 0s, true},
                                         TRecordedSetCase{"RecordedIsOlder", 0s, 10s, true}),
                         [](const testing::TestParamInfo<TRecordedSetCase>& info) { return info.param.Name; });

TEST_F(CardImportTest, ACopyOfTheRecordedSetCutShortDoesNotCount) {
    const TGUID recorded = TGUID::Create();
    const std::string newest = Document("newest.mtl", pfKAV, 19, 10s, TGUID::Create());
    const std::string cut = Document("cut.mtl", pfKAV, 19, 0s, recorded);
    const std::string bytes = test::ReadText(cut);
    // Dropping the last byte leaves a copy that cannot be read, so its matching set does not help
    // it.
    test::WriteText(cut, bytes.substr(0, bytes.size() - 1));
    // Writing the file again moved its time, so it is set back to start_, 10 s older than newest.
    fs::last_write_time(Utf8Path(cut), start_);
    test::WriteText(model_ + "label.ini", "[LABEL]\r\nGUID=" + recorded.ToString() + "\r\n");
    EXPECT_EQ(FindCardDocument(root_, TCardInfo{19, 0, 3}).Path, newest);
}

// A card whose interrupted transfer cannot be finished offers nothing to import.
TEST_F(CardImportTest, AnUnfinishedTransferLeavesNothingToImport) {
    Document("label.mtl", pfKAV, 19, 0s);
    // Text that is no journal at all still marks the transfer as unfinished.
    test::WriteText(model_ + kCardJournalFileName, "cut short");
    const TCardImport import = FindCardDocument(root_, TCardInfo{19, 0, 3});
    EXPECT_TRUE(import.Unfinished);
    EXPECT_EQ(import.Path, "");
    EXPECT_EQ(import.NewDocumentName, "");
}

struct TNewNameCase {
    int Product;
    std::string Name;
    friend void PrintTo(const TNewNameCase& c, std::ostream* os) { *os << "product " << c.Product; }
};

class CardImportNewDocumentTest : public CardImportTest, public testing::WithParamInterface<TNewNameCase> {};

TEST_P(CardImportNewDocumentTest, WithoutAMatchingFileANewDocumentIsNamedAfterTheCard) {
    // With no family and language 0, this document matches no card, so each case falls through to
    // a new name.
    Document("other.mtl", pfNone, 0, 0s);
    const TCardImport import = FindCardDocument(
        root_, TCardInfo{19, FamilyOfProduct(GetParam().Product), NormalisedProduct(GetParam().Product)});
    EXPECT_EQ(import.Path, "");
    EXPECT_EQ(import.NewDocumentName, GetParam().Name);
}

INSTANTIATE_TEST_SUITE_P(Products, CardImportNewDocumentTest,
                         testing::Values(TNewNameCase{3, "QZ80-KAV.mtl"}, TNewNameCase{7, "QZ80-KAV.mtl"},
                                         TNewNameCase{5, "QZ80-DLNX.mtl"}, TNewNameCase{9, "QZ80-DLNX.mtl"},
                                         TNewNameCase{11, "Untitled.mtl"}));

TEST(CardImportWithoutFolderTest, CardWithoutModelFolderStartsANewDocument) {
    test::TCardTestFolder folder;
    // The card folder does not exist at all; the name still follows model QZ80 and family 1.
    EXPECT_EQ(FindCardDocument(folder.PathOf("none"), TCardInfo{19, 1, 5}).NewDocumentName, "QZ80-DLNX.mtl");
}

} // namespace
} // namespace nomenta
