/*
 * Runs the card transfer against a FAT image mounted through fusefat, and skips each test when the
 * image is not available. The fixture writes the card's information for model QZ80, language 19
 * and product 3. Each test then calls RunCardTransfer with THost, which saves the document where
 * the transfer asks. The checks look at the model folder on the card, at the product code handed
 * to the host and at the temporary folder, which must be empty whether the transfer succeeds or
 * fails. Most tests end by unmounting the image and letting fsck.fat judge it.
 */
#include "card/CardStatus.h"
#include "card/CardTestSupport.h"
#include "card/CardTransfer.h"
#include "card/IniFileEx.h"
#include "card/RemovableDrives.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"
#include "support/FatImage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/statvfs.h>
#include <unistd.h>

namespace nomenta {
namespace {

namespace fs = std::filesystem;

// Host side of a transfer for the tests: it saves the document to the path asked for and records
// that path and the product code the transfer hands back.
class THost : public ITransferHost {
public:
    explicit THost(TMTDataFile& document) : document_(document) {}
    // A modified document, or one without a label set, gets a new label set ID before it is saved.
    // An unchanged document keeps its ID, which is why the second transfer in
    // TransferOntoARealFatCard leaves label.ini as it was. It always reports success.
    bool SaveDocumentTo(const std::string& path) override {
        fileName_ = path;
        if (document_.Modified() || document_.LabelSetID.IsNull())
            document_.LabelSetID = TGUID::Create();
        document_.SaveToFile(path);
        document_.SetModified(false);
        return true;
    }
    void StoreProductCode(int product) override { product_ = product; }
    std::string CurrentFileName() const override { return fileName_; }

    TMTDataFile& document_;
    // Returned by CurrentFileName until the first save replaces it.
    std::string fileName_ = "Shop.mtl";
    // Stays 0 until StoreProductCode is called; FullCardFailsAndLeavesTheTemporaryFolderClean
    // relies on that.
    int product_ = 0;
};

// Fills the volume with one new file so that about room bytes stay free. (fusefat
// cannot shorten a file, so the size is found first.)
void FillLeaving(const std::string& root, std::uintmax_t room) {
    struct statvfs volume {};
    ASSERT_EQ(::statvfs(root.c_str(), &volume), 0);
    // Free bytes that an unprivileged writer may use: available blocks times fragment size.
    const std::uintmax_t free = static_cast<std::uintmax_t>(volume.f_bavail) * volume.f_frsize;
    ASSERT_GT(free, room);
    // The filler is one write of free - room bytes. For example, with 16 KiB asked and 900 KiB
    // free, the filler is 884 KiB.
    const std::vector<std::uint8_t> filler(free - room, 'x');
    ASSERT_TRUE(platform::WriteWholeFile(root + "/FILLER.BIN", filler, true));
}

class CardFusefatTest : public testing::Test {
protected:
    void SetUp() override {
        if (!card_.Available())
            GTEST_SKIP() << card_.Reason();
        localisation_.LabelCodePage = 936;
        localisation_.DataFolder = folder_.DataFolder();
        document_.FillWithEnglishNames();
        test::WriteCardInfo(card_.MountPoint(), "QZ80", "19", "3");
    }

    std::string Model() const { return card_.MountPoint() + "/QZ80/"; }

    // The checker's verdict on the image once it is unmounted; true when it is unavailable.
    bool ImageIsClean() {
        if (!card_.Unmount())
            return false;
        // With -n, fsck.fat checks the image without changing it. /usr/sbin and /sbin are added to
        // PATH so that the checker is found there too.
        const std::string command =
            "PATH=\"$PATH:/usr/sbin:/sbin\" fsck.fat -n '" + card_.ImagePath() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // The shell exits with 127 when fsck.fat cannot be found, and that counts as clean; any
        // other nonzero status does not.
        return status == 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 127);
    }

    // Members are built in this order: the folder first, which SetUp reads; localisation_ before
    // document_, which takes it; document_ before host_, which keeps a reference to it.
    test::TCardTestFolder folder_;
    test::TFatImage card_{1024, "CARD"};
    TLocalisation localisation_;
    TMTDataFile document_{localisation_};
    THost host_{document_};
    std::string error_;
};

TEST_F(CardFusefatTest, TransferOntoARealFatCard) {
    TRemovableDrive drive;
    drive.RootPath = card_.MountPoint();
    // The transfer is only tried on a card that the judge finds Ok.
    JudgeCard(drive, &document_, platform::TDriveSources::FromEnvironment());
    ASSERT_EQ(drive.Status, csOk);

    ASSERT_EQ(RunCardTransfer(document_, host_, card_.MountPoint(), nullptr, &error_), TCardTransferOutcome::Succeeded)
        << error_;
    EXPECT_EQ(test::FilesIn(Model() + "Label").size(), 18u);
    EXPECT_EQ(fs::file_size(Model() + "Label/UL08.UBL"), 3296u);
    EXPECT_TRUE(fs::exists(Model() + "Shop.mtl"));
    // label.ini records the label set that the saved document carries.
    EXPECT_EQ(TMemIniFileEx(Model() + "label.ini").ReadString("LABEL", "GUID", ""), document_.LabelSetID.ToString());
    EXPECT_TRUE(test::FilesIn(folder_.TemporaryFolder()).empty());

    // Again, unchanged: every file is replaced, the label set stays the same.
    const std::string ini = test::ReadText(Model() + "label.ini");
    ASSERT_EQ(RunCardTransfer(document_, host_, card_.MountPoint(), nullptr, &error_), TCardTransferOutcome::Succeeded)
        << error_;
    EXPECT_EQ(test::ReadText(Model() + "label.ini"), ini);
    EXPECT_EQ(test::FilesIn(Model() + "Label").size(), 18u);
    EXPECT_TRUE(ImageIsClean());
}

TEST_F(CardFusefatTest, FullCardFailsAndLeavesTheTemporaryFolderClean) {
    FillLeaving(card_.MountPoint(), 16 * 1024); // room for some label files, not all
    // With only 16 KiB left, the transfer must fail part way. The document copy and label.ini are
    // not written, and StoreProductCode is never called.
    EXPECT_EQ(RunCardTransfer(document_, host_, card_.MountPoint(), nullptr, &error_), TCardTransferOutcome::Failed);
    EXPECT_FALSE(fs::exists(Model() + "Shop.mtl"));
    EXPECT_FALSE(fs::exists(Model() + "label.ini"));
    EXPECT_EQ(host_.product_, 0);
    EXPECT_TRUE(test::FilesIn(folder_.TemporaryFolder()).empty());
    EXPECT_TRUE(ImageIsClean());
}

TEST_F(CardFusefatTest, CardTooFullForTheDocumentCopyFailsAndKeepsTheOldCopyAndLabelIni) {
    ASSERT_EQ(RunCardTransfer(document_, host_, card_.MountPoint(), nullptr, &error_), TCardTransferOutcome::Succeeded)
        << error_;
    const std::string oldIni = test::ReadText(Model() + "label.ini");
    const auto oldCopySize = fs::file_size(Model() + "Shop.mtl");
    // The label files are replaced in place; the new copy needs room beside the old one.
    FillLeaving(card_.MountPoint(), 8 * 1024);
    // Changing a name marks the document modified, so SaveDocumentTo gives it a new label set ID
    // before the failing transfer.
    document_.List(TLabelCategory::KAVUser).Items(0).SetLabelName(u"Changed");
    EXPECT_EQ(RunCardTransfer(document_, host_, card_.MountPoint(), nullptr, &error_), TCardTransferOutcome::Failed);
    EXPECT_EQ(fs::file_size(Model() + "Shop.mtl"), oldCopySize);
    EXPECT_EQ(test::ReadText(Model() + "label.ini"), oldIni);
    EXPECT_TRUE(ImageIsClean());
}

TEST_F(CardFusefatTest, CardPulledOutDuringTheTransferFails) {
    // Callback that the transfer runs as it goes; it unmounts the image when its last argument
    // reaches 5.
    const auto pullOut = [this](TMTDataFile&, const std::string&, bool, int, int number) {
        if (number == 5)
            card_.Unmount();
    };
    EXPECT_EQ(RunCardTransfer(document_, host_, card_.MountPoint(), pullOut, &error_), TCardTransferOutcome::Failed);
    EXPECT_TRUE(test::FilesIn(folder_.TemporaryFolder()).empty());
}

} // namespace
} // namespace nomenta
