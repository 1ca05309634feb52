/*
 * Tests JudgeCard, which sets a removable drive's status and card information from its volume and
 * its files, on the fake drives of FakeDrives.h. A table of cards covers FAT or not, the model
 * folder, info.ini, and the family of the document judged for, or no document as for an import.
 * Further tests follow a card as its files change and judge it again through JudgeCardAgain, which
 * takes no drive sources. Another test finishes or reports an interrupted transfer. The last test
 * checks the status texts, the hints and their string IDs.
 */
#include "card/CardStatus.h"
#include "card/CardJournal.h"
#include "card/CardLayout.h"
#include "card/CardTestSupport.h"
#include "card/RemovableDrives.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

// The fake drives of the system built for: a mount table and sysfs, or a drive table.
#include "FakeDrives.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nomenta {
namespace {

namespace fs = std::filesystem;

struct TJudgeCase {
    std::string Name;
    bool Fat;
    std::string Model;    // empty: no model folder
    std::string Language; // empty: no info.ini
    std::string Product;
    std::optional<TPanelFamily> DocumentFamily;
    TCardStatus Expected;
    TCardInfo Card; // what the drive carries afterwards
    friend void PrintTo(const TJudgeCase& c, std::ostream* os) { *os << c.Name; }
};

class JudgeCardTest : public testing::TestWithParam<TJudgeCase> {};

TEST_P(JudgeCardTest, GivesTheVerdictAndTheCardsInformation) {
    const TJudgeCase& c = GetParam();
    test::TFakeDrives fake;
    const std::string root = fake.AddCard("CARD", c.Fat);
    if (!c.Model.empty()) {
        fs::create_directories(Utf8Path(root + "/" + c.Model));
        if (!c.Language.empty())
            test::WriteCardInfo(root, c.Model, c.Language, c.Product);
    }
    TLocalisation localisation;
    TMTDataFile document(localisation);
    TRemovableDriveList drives;
    // The fake sources list exactly one drive, the card just added.
    ListRemovableDrives(drives, fake.Sources());
    ASSERT_EQ(drives.size(), 1u);
    if (c.DocumentFamily)
        document.SetPanelFamily(*c.DocumentFamily);
    // Without a document family, the drive is judged with no document, as for an import.
    JudgeCard(drives[0], c.DocumentFamily ? &document : nullptr, fake.Sources());
    EXPECT_EQ(drives[0].Status, c.Expected);
    EXPECT_EQ((TCardInfo{drives[0].Language, drives[0].Family, drives[0].Product}), c.Card);
}

// The card information of a drive whose info.ini was not read: the same values ReadCardInfo gives
// for a file it cannot read.
constexpr TCardInfo kUnread{0, 2, 0};

INSTANTIATE_TEST_SUITE_P(
    Cards, JudgeCardTest,
    testing::Values(TJudgeCase{"KavCard", true, "QZ80", "19", "3", pfKAV, csOk, {19, 0, 3}},
                    TJudgeCase{"QZ60OnlyForKav", true, "QZ60", "19", "7", pfKAV, csOk, {19, 0, 7}},
                    TJudgeCase{"QZ60OnlyForDlnx", true, "QZ60", "19", "7", pfDLNX, csProductMismatch, {19, 0, 7}},
                    TJudgeCase{"QZ60OnlyForImport", true, "QZ60", "19", "7", std::nullopt, csOk, {19, 0, 7}},
                    TJudgeCase{"Language275", true, "QZ80", "275", "5", pfDLNX, csOk, {275, 1, 5}},
                    TJudgeCase{"Language32", true, "QZ80", "32", "3", pfKAV, csLanguageMismatch, {32, 0, 3}},
                    TJudgeCase{"Product11ForTransfer", true, "QZ80", "19", "11", pfKAV, csProductMismatch, {19, 2, 0}},
                    TJudgeCase{
                        "Product11ForImport", true, "QZ80", "19", "11", std::nullopt, csProductMismatch, {19, 2, 0}},
                    TJudgeCase{"NotFat", false, "QZ80", "19", "3", pfKAV, csNoCard, kUnread},
                    TJudgeCase{"FatWithoutInfo", true, "", "", "", std::nullopt, csMissingFiles, kUnread},
                    TJudgeCase{"ModelFolderWithoutInfo", true, "QZ80", "", "", pfKAV, csMissingFiles, kUnread}),
    [](const auto& info) { return info.param.Name; });

TEST(JudgeCardTest, EmptyReaderHasNoCard) {
    test::TFakeDrives fake;
    fake.AddEmptyReader();
    TRemovableDriveList drives;
    ListRemovableDrives(drives, fake.Sources());
    ASSERT_EQ(drives.size(), 1u);
    // Set first so that the test shows JudgeCard replacing it.
    drives[0].Status = csOk;
    JudgeCard(drives[0], nullptr, fake.Sources());
    EXPECT_EQ(drives[0].Status, csNoCard);
}

TEST(JudgeCardTest, VerdictFollowsTheCardsFilesAsTheyChange) {
    test::TFakeDrives fake;
    const std::string root = fake.AddCard("CARD");
    TRemovableDrive drive;
    drive.RootPath = root;
    JudgeCard(drive, nullptr, fake.Sources());
    EXPECT_EQ(drive.Status, csMissingFiles);
    test::WriteCardInfo(root, "QZ80", "19", "9");
    JudgeCard(drive, nullptr, fake.Sources());
    EXPECT_EQ(drive.Status, csOk);
    // Once the card is removed from the fakes, it is no card again.
    fake.Remove(root);
    JudgeCard(drive, nullptr, fake.Sources());
    EXPECT_EQ(drive.Status, csNoCard);
}

// A list told of every mount judges its drives again from the card's files alone: the
// file system stays as the full judgement found it.
TEST(JudgeCardTest, JudgingAgainRereadsTheCardsFilesOnTheVolumeFound) {
    test::TFakeDrives fake;
    const std::string fat = fake.AddCard("CARD");
    const std::string other = fake.AddCard("DISK", false);
    test::WriteCardInfo(other, "QZ80", "19", "3");
    TRemovableDrive onFat, onOther;
    onFat.RootPath = fat;
    onOther.RootPath = other;
    JudgeCard(onFat, nullptr, fake.Sources());
    JudgeCard(onOther, nullptr, fake.Sources());
    // JudgeCard records whether the volume is FAT; JudgeCardAgain, given no sources, keeps that
    // finding.
    EXPECT_TRUE(onFat.FatVolume);
    EXPECT_FALSE(onOther.FatVolume);
    EXPECT_EQ(onFat.Status, csMissingFiles);

    test::WriteCardInfo(fat, "QZ80", "19", "3");
    JudgeCardAgain(onFat, nullptr);
    JudgeCardAgain(onOther, nullptr);
    EXPECT_EQ(onFat.Status, csOk);
    EXPECT_EQ((TCardInfo{onFat.Language, onFat.Family, onFat.Product}), (TCardInfo{19, 0, 3}));
    // Though its info.ini is in order, the other volume stays no card, because it is still the
    // non-FAT volume found before.
    EXPECT_EQ(onOther.Status, csNoCard);
    fs::remove(Utf8Path(CardEntryPath(CardModelFolder(fat), kCardInfoFileName)));
    JudgeCardAgain(onFat, nullptr);
    // With info.ini removed, the verdict falls back to missing files.
    EXPECT_EQ(onFat.Status, csMissingFiles);
}

// The judge is the look the card windows take every second and `card judge` takes: it
// finishes an interrupted transfer first, and where that cannot be done it says so in
// place of Ok, for the import and the transfer alike (only the transfer takes the card).
TEST(JudgeCardTest, AnInterruptedTransferIsFinishedOrReported) {
    test::TFakeDrives fake;
    const std::string root = fake.AddCard("CARD");
    test::WriteCardInfo(root, "QZ80", "19", "3");
    const std::string model = CardModelFolder(root);
    test::WriteText(model + "label.ini", "old");
    test::WriteText(model + "label.ini.part", "new");
    const std::vector<std::uint8_t> journal =
        CardJournalBytes({TGUID::Create(), {{"label.ini", 3, Crc32(std::vector<std::uint8_t>{'n', 'e', 'w'})}}});
    test::WriteText(model + kCardJournalFileName, std::string(journal.begin(), journal.end()));
    TRemovableDrive drive;
    drive.RootPath = root;
    JudgeCard(drive, nullptr, fake.Sources());
    EXPECT_EQ(drive.Status, csOk);
    EXPECT_EQ(test::ReadText(model + "label.ini"), "new");
    // The journal and the .part file are gone; only info.ini and label.ini are left in the model
    // folder.
    EXPECT_EQ(test::FilesIn(model), (std::vector<std::string>{"info.ini", "label.ini"}));

    test::WriteText(model + kCardJournalFileName, std::string(journal.begin(), journal.end())); // its file is gone
    // label.ini now holds neither the journal's bytes nor a waiting copy, so the journal cannot be
    // finished.
    test::WriteText(model + "label.ini", "old");
    TLocalisation localisation;
    TMTDataFile document(localisation);
    // The verdict is the same whether the card is judged with no document or with one.
    for (const TMTDataFile* judgedFor : std::vector<const TMTDataFile*>{nullptr, &document}) {
        JudgeCard(drive, judgedFor, fake.Sources());
        EXPECT_EQ(drive.Status, csUnfinishedTransfer);
    }
    // An unfinished card still takes a transfer, which can write it again; a product mismatch does
    // not.
    EXPECT_TRUE(CardTakesTransfer(drive.Status));
    EXPECT_FALSE(CardTakesTransfer(csProductMismatch));
    // The failed finish left label.ini untouched.
    EXPECT_EQ(test::ReadText(model + "label.ini"), "old");
}

TEST(CardStatusTextsTest, TextsAndHintsWithTheirIds) {
    TLocalisation localisation;
    EXPECT_EQ(CardStatusText(csOk, localisation), "Ok");
    EXPECT_EQ(CardStatusHint(csOk, localisation), "");
    // -1 marks a status that has no hint.
    EXPECT_EQ(CardStatusTexts(csOk).HintId, -1);
    EXPECT_EQ(CardStatusText(csNoCard, localisation), "Micro SD card missing");
    EXPECT_EQ(CardStatusTexts(csNoCard).TextId, 208);
    EXPECT_EQ(CardStatusTexts(csMissingFiles).HintId, 100);
    EXPECT_EQ(CardStatusText(csLanguageMismatch, localisation), "Language mismatch");
    EXPECT_EQ(CardStatusHint(csLanguageMismatch, localisation),
              "The language selected in the Nomenta application does not match your unit's language");
    EXPECT_EQ(CardStatusTexts(csProductMismatch).TextId, 96);
    EXPECT_EQ(CardStatusTexts(csProductMismatch).HintId, 102);
    EXPECT_EQ(CardStatusText(csUnfinishedTransfer, localisation), "Unfinished: transfer again");
    EXPECT_EQ(CardStatusTexts(csUnfinishedTransfer).TextId, 270);
    EXPECT_EQ(CardStatusTexts(csUnfinishedTransfer).HintId, 271);
    // 9 matches none of the statuses used here, and it falls back to the no-card text.
    EXPECT_EQ(CardStatusText(static_cast<TCardStatus>(9), localisation), "Micro SD card missing");
}

} // namespace
} // namespace nomenta
