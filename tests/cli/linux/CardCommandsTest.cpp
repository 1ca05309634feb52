/*
 * Runs the card subcommands through RunCli against fake drives that hold one card folder, and
 * checks the printed verdicts, the exit codes and the files that end up on the card. The fixture
 * adds the card and applies the fake drives when it is built. Run empties both output streams so
 * that each check sees only the latest command's text. Document saves a KAV label file with a
 * fixed identity and a non-ASCII zone name into a test folder that is not on the card. The
 * interrupted-transfer test calls RunCardTransfer and TransferWithCalls directly with a stub host
 * so that it can leave a journal behind.
 */
#include "card/CardTestSupport.h"
#include "card/CardTransferSupport.h"
#include "card/IniFileEx.h"
#include "cli/Command.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"
#include "support/linux/FakeDrives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace nomenta::cli {
namespace {

namespace fs = std::filesystem;

class CardCommandsTest : public testing::Test {
protected:
    CardCommandsTest() {
        // The card is registered before Apply, so the drive set that commands see already holds
        // it; card_ keeps its path for use as a command argument.
        card_ = drives_.AddCard("CARD");
        drives_.Apply();
    }

    int Run(std::vector<std::string> args) {
        // Both streams are emptied first so that each expectation sees only the output of this
        // run, not that of earlier runs in the same test.
        out_.str("");
        err_.str("");
        return RunCli(args, {out_, err_});
    }
    // A saved KAV document with a changed zone name.
    std::string Document(const std::string& name, TPanelFamily family = pfKAV) {
        TLocalisation localisation;
        TMTDataFile document(localisation);
        document.SetPanelFamily(family);
        document.FillWithEnglishNames();
        document.List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"\u4E2D");
        // A fixed identity lets the transfer test compare the GUID written to the card's
        // label.ini.
        document.LabelSetID = *TGUID::FromString("{00112233-4455-6677-8899-AABBCCDDEEFF}");
        // Marking the document unchanged before saving is what lets a transfer copy the file to
        // the card byte for byte, with its identity kept.
        document.SetModified(false);
        const std::string path = folder_.PathOf(name);
        document.SaveToFile(path);
        return path;
    }

    test::TCardTestFolder folder_;
    test::TFakeDrives drives_;
    std::string card_;
    std::ostringstream out_, err_;
};

TEST_F(CardCommandsTest, JudgeGivesTheVerdictAndItsExitCode) {
    // A bare card folder has no card info, so its verdict is code 2. After WriteCardInfo gives it
    // language 19 and product 3 it judges Ok. --family may come before or after the path, and dlnx
    // against a KAV product gives code 4.
    EXPECT_EQ(Run({"card", "judge", card_}), ExitCardNotOk);
    EXPECT_EQ(out_.str(), "2 Missing program files\n");
    test::WriteCardInfo(card_, "QZ80", "19", "3");
    EXPECT_EQ(Run({"card", "judge", card_}), ExitOk);
    EXPECT_EQ(out_.str(), "0 Ok\n");
    EXPECT_EQ(Run({"card", "judge", "--family", "dlnx", card_}), ExitCardNotOk);
    EXPECT_EQ(out_.str(), "4 Product type mismatch\n");
    EXPECT_EQ(Run({"card", "judge", card_, "--family", "kav"}), ExitOk);
    // A folder on no FAT volume is no card, whatever it holds.
    test::WriteCardInfo(folder_.PathOf("plain"), "QZ80", "19", "3");
    EXPECT_EQ(Run({"card", "judge", folder_.PathOf("plain")}), ExitCardNotOk);
    EXPECT_EQ(out_.str(), "1 Micro SD card missing\n");
}

TEST_F(CardCommandsTest, WrongArgumentsAreUsageErrors) {
    // Each line is a separate usage error: no subcommand, an unknown one, judge without a card, an
    // unknown family name, transfer with only one path, and list with an extra argument; the last
    // one must print list's usage line to err.
    EXPECT_EQ(Run({"card"}), ExitUsage);
    EXPECT_EQ(Run({"card", "eject"}), ExitUsage);
    EXPECT_EQ(Run({"card", "judge"}), ExitUsage);
    EXPECT_EQ(Run({"card", "judge", card_, "--family", "qz"}), ExitUsage);
    EXPECT_EQ(Run({"card", "transfer", card_}), ExitUsage);
    EXPECT_EQ(Run({"card", "list", "extra"}), ExitUsage);
    EXPECT_NE(err_.str().find("usage: nomenta-cli card list"), std::string::npos) << err_.str();
}

TEST_F(CardCommandsTest, ListShowsEachRemovableDriveWithItsVerdict) {
    test::WriteCardInfo(card_, "QZ60", "32", "7");
    drives_.AddEmptyReader();
    // Apply runs again so that the listing sees the empty reader added after the fixture was
    // built.
    drives_.Apply();
    ASSERT_EQ(Run({"card", "list"}), ExitOk) << err_.str();
    // Each line holds the path, drive type, verdict code and text, separated by tabs. The empty
    // reader has no path, so its line starts with a tab, and the card's language 32 gives verdict
    // 3.
    EXPECT_EQ(out_.str(), card_ + "\tSD card\t3\tLanguage mismatch\n" + "\tRemovable disk\t1\tMicro SD card missing\n");
}

TEST_F(CardCommandsTest, TransferWritesTheCardAndLeavesTheFileAlone) {
    test::WriteCardInfo(card_, "QZ80", "19", "7");
    const std::string file = Document("Shop.mtl");
    const std::string before = test::ReadText(file);
    ASSERT_EQ(Run({"card", "transfer", file, card_}), ExitOk) << err_.str();
    // Progress goes to out as one line per KAV category in transfer order, numbered out of nine
    // and using each category's transfer text.
    EXPECT_EQ(out_.str(), "1/9 Areas\n2/9 Doors\n3/9 UtilityKeys\n4/9 Modules\n5/9 Phones\n6/9 Schedules\n"
                          "7/9 Users\n8/9 Zones\n9/9 FloorPlans\n");
    EXPECT_EQ(err_.str(), "");
    // The transfer reads the source file but must neither save it nor change it.
    EXPECT_EQ(test::ReadText(file), before);
    EXPECT_EQ(test::FilesIn(card_ + "/QZ80/Label").size(), 18u);
    // Names go to the card in GB2312, whatever the command line's locale.
    EXPECT_EQ(test::ReadText(card_ + "/QZ80/Label/ZL01.UBL").substr(0, 4), std::string("\xD0\xD6\0\0", 4));
    // The unchanged, saved document keeps its identity on the card.
    EXPECT_EQ(test::ReadText(card_ + "/QZ80/Shop.mtl"), before);
    // label.ini records the document identity together with the card's own product 7 and language
    // 19, as set by WriteCardInfo.
    const TMemIniFileEx ini(card_ + "/QZ80/label.ini");
    EXPECT_EQ(ini.ReadString("LABEL", "GUID", ""), "{00112233-4455-6677-8899-AABBCCDDEEFF}");
    EXPECT_EQ(ini.ReadString("LABEL", "PRODUCT", ""), "7");
    EXPECT_EQ(ini.ReadString("LABEL", "LANGUAGE", ""), "19");

    // What an import from that card would open.
    ASSERT_EQ(Run({"card", "import", card_}), ExitOk) << err_.str();
    EXPECT_EQ(out_.str(), card_ + "/QZ80/Shop.mtl\n");
}

TEST_F(CardCommandsTest, TransferThatFailsSaysSoWithExitCode5) {
    test::WriteCardInfo(card_, "QZ80", "19", "3");
    // A folder with a child inside, standing where UL02.UBL goes, makes replacing that file fail.
    fs::create_directories(card_ + "/QZ80/Label/UL02.UBL/in-use");
    const std::string file = Document("Shop.mtl");
    EXPECT_EQ(Run({"card", "transfer", file, card_}), ExitTransferFailed);
    // The message once, the reason on the line after it, as the progress window shows them.
    EXPECT_EQ(err_.str(), "This card doesn't support chinese language or it's not a valid system card.\n"
                          "Cannot replace UL02.UBL: it is not a file\n");
    // Only the blocking folder remains in Label, and neither the document copy nor label.ini is
    // written.
    EXPECT_EQ(test::FilesIn(card_ + "/QZ80/Label"), std::vector<std::string>{"UL02.UBL"});
    EXPECT_FALSE(fs::exists(card_ + "/QZ80/Shop.mtl"));
    EXPECT_FALSE(fs::exists(card_ + "/QZ80/label.ini"));
}

TEST_F(CardCommandsTest, TransferToACardOfAnotherFamilyIsRefused) {
    // Product 5 is a DL/NX code while Document defaults to KAV, so the transfer stops at the
    // verdict and prints it to err rather than out.
    test::WriteCardInfo(card_, "QZ80", "19", "5");
    EXPECT_EQ(Run({"card", "transfer", Document("Shop.mtl"), card_}), ExitCardNotOk);
    EXPECT_EQ(err_.str(), "4 Product type mismatch\n");
    EXPECT_TRUE(test::FilesIn(card_ + "/QZ80").size() == 1u); // only info.ini
}

TEST_F(CardCommandsTest, TransferOfAFileThatIsNoDocument) {
    test::WriteCardInfo(card_, "QZ80", "19", "3");
    // An empty file exits with ExitNotADocument, while a path that does not exist counts as a
    // usage error.
    test::WriteText(folder_.PathOf("empty.mtl"), "");
    EXPECT_EQ(Run({"card", "transfer", folder_.PathOf("empty.mtl"), card_}), ExitNotADocument);
    EXPECT_EQ(Run({"card", "transfer", folder_.PathOf("missing.mtl"), card_}), ExitUsage);
}

// The main window's side of a transfer made here, to leave a card half-written.
class TTestHost final : public ITransferHost {
public:
    // The callbacks do nothing, because the test only needs a transfer that runs; CurrentFileName
    // returns a fixed name for the transfer to use.
    void DocumentSavedTo(const std::string&) override {}
    void StoreProductCode(int) override {}
    std::string CurrentFileName() const override { return "Shop.mtl"; }
};

// A transfer cut off between two renames leaves its journal: the next command that looks
// at the card finishes it, or says that it cannot, and a transfer mends the card.
TEST_F(CardCommandsTest, AnInterruptedTransferIsFinishedOrReportedByTheNextCommand) {
    test::WriteCardInfo(card_, "QZ80", "19", "3");
    TLocalisation localisation;
    localisation.DataFolder = folder_.DataFolder();
    TMTDataFile document(localisation);
    document.FillWithEnglishNames();
    TTestHost host;
    // name grows by one "!" on each interrupt call, so the second interrupted transfer still
    // differs from what the first one left on the card.
    std::u16string name = u"Changed";
    const auto interrupt = [&] {
        // A full transfer runs first, so the card holds a complete set that the interrupted
        // transfer then starts replacing.
        ASSERT_EQ(RunCardTransfer(document, host, card_, nullptr, nullptr), TCardTransferOutcome::Succeeded);
        // Every user file differs from the one on the card.
        name += u"!";
        TQZLabelList& users = document.List(TLabelCategory::KAVUser);
        for (std::size_t i = 0; i < users.Count(); ++i)
            users.Items(i).SetLabelName(name);
        std::string error;
        // The injected call fails only the rename onto UL03.UBL, with an I/O error, and lets every
        // other card call through. The transfer therefore fails midway and leaves nomenta.jnl
        // behind.
        ASSERT_EQ(test::TransferWithCalls(
                      document, host, card_,
                      [](TCardCall call, const std::string& path) {
                          return call == TCardCall::Rename && path.ends_with("UL03.UBL")
                                     ? std::make_error_code(std::errc::io_error)
                                     : std::error_code();
                      },
                      nullptr, error),
                  TCardTransferOutcome::Failed);
        ASSERT_TRUE(fs::exists(card_ + "/QZ80/nomenta.jnl"));
    };
    interrupt();
    // judge finishes the journalled transfer: it reports Ok, removes the journal and leaves all 18
    // label files in place.
    EXPECT_EQ(Run({"card", "judge", card_}), ExitOk);
    EXPECT_EQ(out_.str(), "0 Ok\n");
    EXPECT_FALSE(fs::exists(card_ + "/QZ80/nomenta.jnl"));
    EXPECT_EQ(test::FilesIn(card_ + "/QZ80/Label").size(), 18u);

    interrupt();
    // With the staged UL04.UBL.part gone the journal cannot be finished, so judge and import both
    // report verdict 5; import prints it on err.
    fs::remove(card_ + "/QZ80/Label/UL04.UBL.part");
    EXPECT_EQ(Run({"card", "judge", card_}), ExitCardNotOk);
    EXPECT_EQ(out_.str(), "5 Unfinished: transfer again\n");
    EXPECT_EQ(Run({"card", "import", card_}), ExitCardNotOk);
    EXPECT_EQ(err_.str(), "5 Unfinished: transfer again\n");
    // A fresh transfer of a saved document mends the card: afterwards only Label, the document
    // copy and the two ini files remain, with no journal or staged parts.
    EXPECT_EQ(Run({"card", "transfer", Document("Shop.mtl"), card_}), ExitOk) << err_.str();
    EXPECT_EQ(Run({"card", "judge", card_}), ExitOk);
    EXPECT_EQ(test::FilesIn(card_ + "/QZ80"), (std::vector<std::string>{"Label", "Shop.mtl", "info.ini", "label.ini"}));
}

TEST_F(CardCommandsTest, ImportOfACardWithoutDocumentStartsANewOne) {
    // Product 9 is a DL/NX code, so import names a new document after the card folder and the
    // family. Changing the card language to 32 turns the verdict into a language mismatch.
    test::WriteCardInfo(card_, "QZ80", "19", "9");
    ASSERT_EQ(Run({"card", "import", card_}), ExitOk) << err_.str();
    EXPECT_EQ(out_.str(), "new QZ80-DLNX.mtl\n");
    test::WriteCardInfo(card_, "QZ80", "32", "9");
    EXPECT_EQ(Run({"card", "import", card_}), ExitCardNotOk);
    EXPECT_EQ(err_.str(), "3 Language mismatch\n");
}

} // namespace
} // namespace nomenta::cli
