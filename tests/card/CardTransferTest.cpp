/*
 * Checks the card transfer against a temporary card folder: PrepareCardTransfer finds the model
 * folder by its "info.ini" and makes "Label", RunCardTransfer writes the label files, a copy of
 * the document and "label.ini" and returns the outcome, and a fake host records what the main
 * window would be told. Each fixture test gets a fresh folder, a document with English names
 * marked unmodified, and a card whose QZ80 folder holds an "info.ini". The fixture's Transfer
 * helper counts progress calls and can cancel at a chosen one. DosDateTime and CardDocumentPath
 * are checked on their own first.
 */
#include "card/CardTransfer.h"
#include "card/CardTestSupport.h"
#include "card/IniFileEx.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nomenta {
namespace {

namespace fs = std::filesystem;

// The main window's part, as far as a transfer sees it.
class TFakeHost : public ITransferHost {
public:
    // Starts with the document's name before the transfer; the success tests then find the card
    // copy under the same file name, "Shop.mtl".
    explicit TFakeHost(std::string fileName) : fileName(fileName) {}
    // Records where the document now lives and counts the calls, so a test can tell whether a
    // transfer moved the document to its card copy: one successful transfer leaves savedCalls at 1
    // and fileName on the card's "Shop.mtl".
    void DocumentSavedTo(const std::string& path) override {
        fileName = path;
        ++savedCalls;
    }
    // Keeps the product code taken from the card's "info.ini"; it stays 0 when a transfer stops
    // before storing one.
    void StoreProductCode(int product) override { productCode = product; }
    std::string CurrentFileName() const override { return fileName; }

    std::string fileName;
    int savedCalls = 0;
    int productCode = 0;
};

// The packed value holds the year less 1980 from bit 25, the month from bit 21, the day from 16,
// the hour from 11, the minute from 5 and the seconds halved in the low bits: 2024-03-15
// 13:45:31.999 gives 44, 3, 15, 13, 45 and 31 / 2 = 15, the milliseconds dropped.
TEST(DosDateTimeTest, PacksTheLocalDateAndTime) {
    TDateTime date = 0, time = 0;
    ASSERT_TRUE(TryEncodeDate(2024, 3, 15, date));
    ASSERT_TRUE(TryEncodeTime(13, 45, 31, 999, time));
    EXPECT_EQ(DosDateTime(CombineDateTime(date, time)),
              (44 << 25) | (3 << 21) | (15 << 16) | (13 << 11) | (45 << 5) | 15);
    // A date before 1980, here the last day of 1979, comes out as 0.
    ASSERT_TRUE(TryEncodeDate(1979, 12, 31, date));
    EXPECT_EQ(DosDateTime(date), 0);
}

// The copy keeps the document's file name, spaces and all, when it ends in ".mtl" in lower case,
// whatever folder it came from; "Shop.MTL" and an empty name both fall back to "label.mtl".
TEST(CardDocumentPathTest, KeepsAMtlNameElseLabelMtl) {
    EXPECT_EQ(CardDocumentPath("/card/QZ80/", "/home/me/Shop floor.mtl"), "/card/QZ80/Shop floor.mtl");
    EXPECT_EQ(CardDocumentPath("/card/QZ80/", "Untitled.mtl"), "/card/QZ80/Untitled.mtl");
    EXPECT_EQ(CardDocumentPath("/card/QZ80/", "/home/me/Shop.MTL"), "/card/QZ80/label.mtl");
    EXPECT_EQ(CardDocumentPath("/card/QZ80/", ""), "/card/QZ80/label.mtl");
}

class CardTransferTest : public testing::Test {
protected:
    // The card's "info.ini" goes into card/QZ80 so that PrepareCardTransfer finds a model folder;
    // SetModified(false) below lets a test's own edit be the only thing that marks the document
    // modified.
    CardTransferTest() {
        localisation_.LabelCodePage = 936;
        localisation_.DataFolder = folder_.DataFolder();
        document_.FillWithEnglishNames();
        document_.SetModified(false);
        test::WriteCardInfo(root_, "QZ80", "19", "3");
    }

    // Runs a whole transfer; the callback counts every progress call in steps_ and sets
    // CancelRequested when its number equals cancelAtStep_. Left at 0 it never cancels, as the
    // success tests show. steps_ is reset so each run counts only its own calls.
    TCardTransferOutcome Transfer() {
        steps_ = 0;
        return RunCardTransfer(
            document_, host_, root_,
            [this](TMTDataFile& document, const std::string&, bool, int, int number) {
                ++steps_;
                if (number == cancelAtStep_)
                    document.CancelRequested = true;
            },
            &error_);
    }
    std::string LabelIni() const { return root_ + "/QZ80/label.ini"; }
    // The default "missing" tells a key absent from [LABEL] apart from any value written for it.
    std::string IniValue(const std::string& key) const {
        return TMemIniFileEx(LabelIni()).ReadString("LABEL", key, "missing");
    }

    // Members are built in this order: document_ needs localisation_, and root_ and host_ take
    // their paths from folder_, so folder_ must come first.
    test::TCardTestFolder folder_;
    TLocalisation localisation_;
    TMTDataFile document_{localisation_};
    std::string root_ = folder_.PathOf("card");
    TFakeHost host_{folder_.PathOf("home/Shop.mtl")};
    int steps_ = 0;
    int cancelAtStep_ = 0;
    std::string error_;
};

// One edited name marks the document modified. The transfer must make 9 progress calls and 18
// label files, leave the model folder with only the copy, "info.ini", "label.ini" and "Label",
// point the host at the copy and hand it product 3 from "info.ini".
TEST_F(CardTransferTest, SucceedsWithLabelFilesDocumentCopyAndLabelIni) {
    document_.List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"Front door");
    ASSERT_EQ(Transfer(), TCardTransferOutcome::Succeeded) << error_;
    EXPECT_EQ(steps_, 9);
    EXPECT_EQ(test::FilesIn(root_ + "/QZ80/Label").size(), 18u);
    EXPECT_EQ(test::FilesIn(root_ + "/QZ80"), (std::vector<std::string>{"Label", "Shop.mtl", "info.ini", "label.ini"}));
    EXPECT_EQ(host_.fileName, root_ + "/QZ80/Shop.mtl");
    EXPECT_EQ(host_.productCode, 3);
    // The modified document went out under a new identity, and the card records it.
    EXPECT_FALSE(document_.LabelSetID.IsNull());
    EXPECT_FALSE(document_.Modified());
    const std::string ini = test::ReadText(LabelIni());
    const std::string guid = document_.LabelSetID.ToString();
    // 38 characters: the 36 of the GUID and its two braces, the same form FromString reads.
    EXPECT_EQ(guid.size(), 38u);
    const std::string start = "[LABEL]\r\nGUID=" + guid + "\r\nTIMESTAMP=";
    EXPECT_EQ(ini.substr(0, start.size()), start) << ini;
    // PRODUCT and LANGUAGE repeat the values in the card's "info.ini", and a blank line ends the
    // section.
    EXPECT_NE(ini.find("\r\nPRODUCT=3\r\nLANGUAGE=19\r\n\r\n"), std::string::npos) << ini;
    // TIMESTAMP is read as a packed date like the one tested above: the bits from 25 up plus 1980
    // must give the current year.
    const auto stamp = static_cast<std::uint32_t>(std::stol(IniValue("TIMESTAMP")));
    TDateTimeParts now;
    ASSERT_TRUE(DecodeDateTime(NowDateTime(), now));
    EXPECT_EQ(static_cast<int>(stamp >> 25) + 1980, now.Year);
    // The copy on the card is the document as it now stands.
    TMTDataFile copy(localisation_);
    copy.LoadFromFile(root_ + "/QZ80/Shop.mtl");
    EXPECT_EQ(copy.LabelSetID, document_.LabelSetID);
    EXPECT_EQ(copy.List(TLabelCategory::KAVZone).Items(0).LabelName(), u"Front door");
}

TEST_F(CardTransferTest, UnchangedDocumentKeepsGuidAndTimestamp) {
    ASSERT_EQ(Transfer(), TCardTransferOutcome::Succeeded) << error_;
    const std::string guid = IniValue("GUID");
    {
        // A time stamp no clock would give now, to see whether it is rewritten.
        TMemIniFileEx ini(LabelIni());
        ini.WriteString("LABEL", "TIMESTAMP", "1234");
        ini.UpdateFile();
    }
    // A second transfer of the unchanged document leaves GUID and TIMESTAMP as they stand, even
    // the hand-written stamp 1234.
    ASSERT_EQ(Transfer(), TCardTransferOutcome::Succeeded) << error_;
    EXPECT_EQ(IniValue("GUID"), guid);
    EXPECT_EQ(IniValue("TIMESTAMP"), "1234");

    // An edit marks the document modified again, so the third transfer writes a new GUID and a
    // fresh stamp.
    document_.List(TLabelCategory::KAVArea).Items(0).SetLabelName(u"Office");
    ASSERT_EQ(Transfer(), TCardTransferOutcome::Succeeded) << error_;
    EXPECT_NE(IniValue("GUID"), guid);
    EXPECT_NE(IniValue("TIMESTAMP"), "1234");
}

TEST_F(CardTransferTest, OtherEntriesOfLabelIniAreKept) {
    // The card's own key in [LABEL] and its [STATE] section must survive the transfer rewriting
    // the GUID.
    test::WriteText(LabelIni(), "[LABEL]\r\nGUID={00000000-0000-0000-0000-000000000000}\r\nNOTE=touchscreen's\r\n"
                                "[STATE]\r\nREAD=1\r\n");
    document_.LabelSetID = *TGUID::FromString("{0123ABCD-0000-0000-0000-00000000CAFE}");
    ASSERT_EQ(Transfer(), TCardTransferOutcome::Succeeded) << error_;
    const std::string ini = test::ReadText(LabelIni());
    EXPECT_NE(ini.find("NOTE=touchscreen's\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[STATE]\r\nREAD=1\r\n"), std::string::npos) << ini;
}

TEST_F(CardTransferTest, CancelBeforeTheLastCategoryWritesNothingOntoTheCard) {
    // Cancelling at progress call 3 stops the transfer before anything reaches the card: "Label"
    // is there but empty, and the host keeps product 0.
    cancelAtStep_ = 3;
    EXPECT_EQ(Transfer(), TCardTransferOutcome::Cancelled);
    EXPECT_TRUE(test::FilesIn(root_ + "/QZ80/Label").empty());
    EXPECT_EQ(test::FilesIn(root_ + "/QZ80"), (std::vector<std::string>{"Label", "info.ini"}));
    EXPECT_EQ(host_.productCode, 0);
}

TEST_F(CardTransferTest, LabelIniWithoutAGuidFailsTheTransferBeforeAnyFileIsReplaced) {
    // A first transfer fills the card; then the GUID in "label.ini" is spoiled and a user's name
    // edited, so the second transfer has files to replace.
    ASSERT_EQ(Transfer(), TCardTransferOutcome::Succeeded) << error_;
    const std::string users = test::ReadText(root_ + "/QZ80/Label/UL01.UBL");
    const TGUID labelSet = document_.LabelSetID;
    test::WriteText(LabelIni(), "[LABEL]\r\nGUID=not a guid\r\n");
    document_.List(TLabelCategory::KAVUser).Items(0).SetLabelName(u"Changed");
    // The spoiled GUID fails the second transfer before any file is replaced: the users file keeps
    // the bytes of the first transfer, no ".part" file is left beside the 18 label files, and the
    // host was saved to only by the first transfer.
    EXPECT_EQ(Transfer(), TCardTransferOutcome::Failed);
    EXPECT_EQ(error_, "\"label.ini\" on the card is damaged: its GUID \"not a guid\" is no GUID");
    EXPECT_EQ(test::ReadText(root_ + "/QZ80/Label/UL01.UBL"), users);
    EXPECT_EQ(test::FilesIn(root_ + "/QZ80/Label").size(), 18u); // no temporaries left
    EXPECT_EQ(test::FilesIn(root_ + "/QZ80"), (std::vector<std::string>{"Label", "Shop.mtl", "info.ini", "label.ini"}));
    // The document is as before the failed transfer: modified, with its old identity.
    EXPECT_TRUE(document_.Modified());
    EXPECT_EQ(document_.LabelSetID, labelSet);
    EXPECT_EQ(host_.savedCalls, 1);
}

TEST_F(CardTransferTest, DocumentCopyThatCannotBeWrittenFailsTheTransfer) {
    fs::create_directories(Utf8Path(root_ + "/QZ80/Shop.mtl/x")); // a folder in the copy's place
    // The copy cannot be written, so the transfer fails before "label.ini" or any label file
    // reaches the card, and the host keeps its old name with no save recorded.
    EXPECT_EQ(Transfer(), TCardTransferOutcome::Failed);
    EXPECT_EQ(error_, "Cannot replace Shop.mtl: it is not a file");
    EXPECT_FALSE(fs::exists(Utf8Path(LabelIni())));
    EXPECT_TRUE(test::FilesIn(root_ + "/QZ80/Label").empty());
    EXPECT_EQ(host_.fileName, folder_.PathOf("home/Shop.mtl"));
    EXPECT_EQ(host_.savedCalls, 0);
}

TEST_F(CardTransferTest, TemporariesAnInterruptedTransferLeftAreRemoved) {
    // Leftover ".part" files of a label file, of a copy under another name and of "label.ini" must
    // all be gone after a transfer that succeeds.
    test::WriteText(root_ + "/QZ80/Label/UL03.UBL.part", "cut short");
    test::WriteText(root_ + "/QZ80/Old.mtl.part", "cut short");
    test::WriteText(root_ + "/QZ80/label.ini.part", "cut short");
    ASSERT_EQ(Transfer(), TCardTransferOutcome::Succeeded) << error_;
    EXPECT_EQ(test::FilesIn(root_ + "/QZ80/Label").size(), 18u);
    EXPECT_EQ(test::FilesIn(root_ + "/QZ80"), (std::vector<std::string>{"Label", "Shop.mtl", "info.ini", "label.ini"}));
}

// The card numbers a category's files 01 to 99: a category with more labels than they
// hold is refused before anything is written; one that just fills them goes through.
TEST_F(CardTransferTest, MoreLabelsThanTheCardCanNumberAreRefusedBeforeAnythingIsWritten) {
    // 99 files of 128 labels hold 12672; one label more, 12673, is refused with both counts in the
    // message, and nothing lands on the card or in the temporary folder.
    document_.FillCategory(TLabelCategory::KAVZone, 99 * 128 + 1);
    EXPECT_EQ(Transfer(), TCardTransferOutcome::Failed);
    EXPECT_EQ(error_, "Zones: 12673 labels are more than the card can take (at most 12672).");
    EXPECT_TRUE(test::FilesIn(root_ + "/QZ80/Label").empty());
    EXPECT_EQ(test::FilesIn(root_ + "/QZ80"), (std::vector<std::string>{"Label", "info.ini"}));
    EXPECT_TRUE(test::FilesIn(folder_.TemporaryFolder()).empty());

    // Exactly 12672 labels fill files 01 to 99: ZL99 is written at 4096 bytes and no ZL00 is made.
    document_.FillCategory(TLabelCategory::KAVZone, 99 * 128);
    ASSERT_EQ(Transfer(), TCardTransferOutcome::Succeeded) << error_;
    EXPECT_EQ(fs::file_size(Utf8Path(root_ + "/QZ80/Label/ZL99.UBL")), 4096u);
    EXPECT_FALSE(fs::exists(Utf8Path(root_ + "/QZ80/Label/ZL00.UBL")));
}

// A card on which the transfer cannot make its label folder says why.
TEST_F(CardTransferTest, ALabelFileWhereTheFolderBelongsIsNamed) {
    test::WriteText(root_ + "/QZ80/Label", "not a folder");
    // The label folder cannot be made, so the outcome is NotStarted and the file in its place
    // keeps its text.
    EXPECT_EQ(Transfer(), TCardTransferOutcome::NotStarted);
    EXPECT_EQ(error_, "\"Label\" on the card is a file, not a folder: move it away and transfer again.");
    EXPECT_EQ(test::ReadText(root_ + "/QZ80/Label"), "not a folder");
}

// One card and document: the model folder and the LANGUAGE and PRODUCT written into its
// "info.ini", the document's panel family, and whether PrepareCardTransfer must accept the card.
// Name labels the case in test names and output.
struct TPrepareCase {
    std::string Name;
    std::string Model;
    std::string Language;
    std::string Product;
    TPanelFamily DocumentFamily;
    bool Accepted;
    friend void PrintTo(const TPrepareCase& c, std::ostream* os) { *os << c.Name; }
};

class PrepareCardTransferTest : public testing::TestWithParam<TPrepareCase> {};

TEST_P(PrepareCardTransferTest, AcceptsOnlyAChineseCardOfTheDocumentsFamily) {
    const TPrepareCase& c = GetParam();
    test::TCardTestFolder folder;
    TLocalisation localisation;
    TMTDataFile document(localisation);
    document.SetPanelFamily(c.DocumentFamily);
    const std::string root = folder.PathOf("card");
    test::WriteCardInfo(root, c.Model, c.Language, c.Product);
    const auto target = PrepareCardTransfer(root, document);
    ASSERT_EQ(target.has_value(), c.Accepted);
    // The label folder is made before the card's information is looked at.
    EXPECT_TRUE(fs::is_directory(Utf8Path(root + "/" + c.Model + "/Label")));
    // An accepted card yields its model and label folders, each ending in a separator.
    if (target) {
        EXPECT_EQ(target->ModelFolder, root + "/" + c.Model + "/");
        EXPECT_EQ(target->LabelFolder, root + "/" + c.Model + "/Label/");
    }
}

// Accepted: language 19 with product 3 on QZ80 or 7 on QZ60 for a KAV document, and language 275
// with product 5 for a DLNX document. Refused: language 32, a DLNX document on a card with product
// 7, and product 11 for a document with no family.
INSTANTIATE_TEST_SUITE_P(Cards, PrepareCardTransferTest,
                         testing::Values(TPrepareCase{"Kav", "QZ80", "19", "3", pfKAV, true},
                                         TPrepareCase{"QZ60Kav", "QZ60", "19", "7", pfKAV, true},
                                         TPrepareCase{"Language275", "QZ80", "275", "5", pfDLNX, true},
                                         TPrepareCase{"Language32", "QZ80", "32", "3", pfKAV, false},
                                         TPrepareCase{"OtherFamily", "QZ60", "19", "7", pfDLNX, false},
                                         TPrepareCase{"Product11", "QZ80", "19", "11", pfNone, false}),
                         [](const auto& info) { return info.param.Name; });

// With no model folder there is no "info.ini" to read: PrepareCardTransfer refuses and creates
// nothing, not even a "Label" folder.
TEST(PrepareCardTransferTest, CardWithoutModelFolderIsLeftAlone) {
    test::TCardTestFolder folder;
    TLocalisation localisation;
    TMTDataFile document(localisation);
    fs::create_directories(Utf8Path(folder.PathOf("card")));
    EXPECT_FALSE(PrepareCardTransfer(folder.PathOf("card"), document));
    EXPECT_TRUE(test::FilesIn(folder.PathOf("card")).empty());
}

} // namespace
} // namespace nomenta
