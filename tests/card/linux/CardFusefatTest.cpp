#include "card/CardFiles.h"
#include "card/CardImport.h"
#include "card/CardJournal.h"
#include "card/CardStatus.h"
#include "card/CardTestSupport.h"
#include "card/CardTransfer.h"
#include "card/CardTransferSupport.h"
#include "card/CardUpdate.h"
#include "card/IniFileEx.h"
#include "card/RemovableDrives.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"
#include "support/linux/FatImage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using TFiles = std::map<std::string, std::string>; // path below the model folder -> bytes

class THost : public ITransferHost {
public:
    void DocumentSavedTo(const std::string& path) override { fileName_ = path; }
    void StoreProductCode(int product) override { product_ = product; }
    std::string CurrentFileName() const override { return fileName_; }

    std::string fileName_ = "Shop.mtl";
    int product_ = 0;
};

// The same files with the same bytes; a difference is named, not dumped.
void ExpectSameFiles(const TFiles& actual, const TFiles& expected) {
    std::vector<std::string> actualNames, expectedNames;
    for (const auto& [name, bytes] : actual)
        actualNames.push_back(name);
    for (const auto& [name, bytes] : expected)
        expectedNames.push_back(name);
    ASSERT_EQ(actualNames, expectedNames);
    for (const auto& [name, bytes] : expected)
        EXPECT_TRUE(actual.at(name) == bytes) << name << " differs";
}

// Every file below folder with its bytes.
TFiles FilesBelow(const std::string& folder) {
    TFiles files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error))
            files[fs::relative(it->path(), folder).string()] = test::ReadText(it->path().string());
    }
    return files;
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
        const std::string command =
            "PATH=\"$PATH:/usr/sbin:/sbin\" fsck.fat -n '" + card_.ImagePath() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return status == 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 127);
    }

    // The same after the FUSE driver was killed. fusefat writes its FAT lazily: the
    // clusters of files replaced before the kill may stay marked as used. The checker
    // reclaims them; any other finding is damage.
    bool ImageIsCleanAfterKill() {
        if (!card_.Unmount())
            return false;
        const std::string command = "PATH=\"$PATH:/usr/sbin:/sbin\" fsck.fat -a '" + card_.ImagePath() + "' 2>&1";
        FILE* checker = ::popen(command.c_str(), "r");
        if (!checker)
            return false;
        std::string findings;
        char line[512];
        while (std::fgets(line, sizeof line, checker)) {
            static const char* const kBenign[] = {
                "fsck.fat ",       "Reclaimed ", "Performing changes", "Leaving filesystem", "*** Filesystem",
                "Writing changes", "\n"};
            const std::string text = line;
            if (text.find(" files, ") == std::string::npos &&
                std::none_of(std::begin(kBenign), std::end(kBenign),
                             [&text](const char* start) { return text.starts_with(start); }))
                findings += text;
        }
        const int status = ::pclose(checker);
        EXPECT_EQ(findings, "");
        return findings.empty() && (status == 0 || WEXITSTATUS(status) == 1 || WEXITSTATUS(status) == 127) &&
               ImageIsClean();
    }

    // A first transfer puts a complete set on the card; the document is then changed,
    // so that a second transfer would replace every file.
    void PutOldSetOnTheCard() {
        ASSERT_EQ(RunCardTransfer(document_, host_, card_.MountPoint(), nullptr, &error_),
                  TCardTransferOutcome::Succeeded)
            << error_;
        oldSet_ = FilesBelow(Model());
        ASSERT_EQ(oldSet_.size(), 21u); // 18 label files, info.ini, label.ini, Shop.mtl
        for (TLabelCategory category : CategoriesOfFamily(pfKAV)) {
            TQZLabelList& list = document_.List(category);
            for (std::size_t i = 0; i < list.Count(); ++i)
                list.Items(i).SetLabelName(u"\u65B0 " + list.Items(i).LabelName());
        }
    }

    // The card holds every file of the set the document now is, and nothing else.
    void ExpectNewSet(const TFiles& files) {
        TFiles expected;
        for (TLabelCategory category : CategoriesOfFamily(pfKAV)) {
            const TCategoryInfo& info = CategoryInfo(category);
            const std::string folder = folder_.PathOf("expected") + "/";
            fs::create_directories(folder);
            std::vector<std::string> names;
            ASSERT_TRUE(
                WriteCategoryFiles(folder, info.CardLetter, document_.List(category), 32, 0x20, 936, false, &names));
            for (const std::string& name : names)
                expected["Label/" + name] = test::ReadText(folder + name);
        }
        TMemoryStream copy;
        document_.SaveToStream(copy);
        expected["Shop.mtl"] = std::string(copy.Bytes().begin(), copy.Bytes().end());
        expected["info.ini"] = oldSet_.at("info.ini");
        ASSERT_EQ(files.count("label.ini"), 1u);
        expected["label.ini"] = files.at("label.ini");
        ExpectSameFiles(files, expected);
        EXPECT_NE(files.at("label.ini").find("GUID=" + document_.LabelSetID.ToString()), std::string::npos);
    }

    // The old set, whole; the temporaries of a transfer cut off by a pulled card may lie
    // beside it (the next transfer removes them).
    void ExpectOldSet(const TFiles& files, bool temporariesAllowed) {
        TFiles withoutTemporaries;
        for (const auto& [name, bytes] : files) {
            if (temporariesAllowed && name.ends_with(".part"))
                continue;
            withoutTemporaries[name] = bytes;
        }
        ExpectSameFiles(withoutTemporaries, oldSet_);
    }

    // Fills the card so that exactly clusters stay free. fusefat tells no free space, so
    // the room is kept by small files first, the rest filled until a write fails, and the
    // small files removed again.
    void FillLeaving(int clusters) {
        const int clusterSize = card_.ClusterSize();
        ASSERT_GT(clusterSize, 0);
        const std::vector<std::uint8_t> cluster(static_cast<std::size_t>(clusterSize), 'r');
        for (int i = 0; i < clusters; ++i)
            ASSERT_TRUE(
                platform::WriteWholeFile(card_.MountPoint() + "/R" + std::to_string(i) + ".BIN", cluster, true));
        const int fd = ::open((card_.MountPoint() + "/FILLER.BIN").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        while (::write(fd, cluster.data(), cluster.size()) == static_cast<ssize_t>(cluster.size())) {
        }
        ::fsync(fd);
        ::close(fd);
        for (int i = 0; i < clusters; ++i)
            fs::remove(card_.MountPoint() + "/R" + std::to_string(i) + ".BIN");
    }

    int ClustersOf(std::size_t size) const {
        const std::size_t clusterSize = static_cast<std::size_t>(card_.ClusterSize());
        return static_cast<int>((size + clusterSize - 1) / clusterSize);
    }
    // The clusters the new label files take beside the old ones (the same sizes).
    int LabelClusters() const {
        int clusters = 0;
        for (const auto& [name, bytes] : oldSet_)
            if (name.starts_with("Label/"))
                clusters += ClustersOf(bytes.size());
        return clusters;
    }
    // The clusters the new document copy takes.
    int CopyClusters() {
        TMemoryStream copy;
        document_.SaveToStream(copy);
        return ClustersOf(copy.Size());
    }

    // A transfer as the transfer window runs it, so that a test can act at any moment of
    // it: during the worker's categories (progress) or before any call on the card (step).
    TCardTransferOutcome Transfer(const TCardFilesProgress& progress,
                                  const std::function<void(TCardCall, const std::string&)>& step) {
        TCardCallHook calls;
        if (step)
            calls = [step](TCardCall call, const std::string& path) {
                step(call, path);
                return std::error_code();
            };
        return test::TransferWithCalls(document_, host_, card_.MountPoint(), calls, progress, error_);
    }

    // The card's verdict as the windows and `card judge` give it.
    TCardStatus Judge() {
        TRemovableDrive drive;
        drive.RootPath = card_.MountPoint();
        JudgeCard(drive, nullptr, platform::TDriveSources::FromEnvironment());
        return drive.Status;
    }

    test::TCardTestFolder folder_;
    test::TFatImage card_{1024, "CARD"};
    TLocalisation localisation_;
    TMTDataFile document_{localisation_};
    THost host_;
    std::string error_;
    TFiles oldSet_;
};

TEST_F(CardFusefatTest, TransferOntoARealFatCard) {
    TRemovableDrive drive;
    drive.RootPath = card_.MountPoint();
    JudgeCard(drive, &document_, platform::TDriveSources::FromEnvironment());
    ASSERT_EQ(drive.Status, csOk);

    ASSERT_EQ(RunCardTransfer(document_, host_, card_.MountPoint(), nullptr, &error_), TCardTransferOutcome::Succeeded)
        << error_;
    EXPECT_EQ(test::FilesIn(Model() + "Label").size(), 18u);
    EXPECT_EQ(fs::file_size(Model() + "Label/UL08.UBL"), 3296u);
    EXPECT_TRUE(fs::exists(Model() + "Shop.mtl"));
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

// How much room the card has left for the second transfer, in clusters, from what the
// new label files (labels), the document copy (copy) and "label.ini" take.
struct TRoomCase {
    std::string Name;
    std::function<int(int labels, int copy)> FreeClusters;
    bool Fits;
    friend void PrintTo(const TRoomCase& c, std::ostream* os) { *os << c.Name; }
};

class CardTooFullTest : public CardFusefatTest, public testing::WithParamInterface<TRoomCase> {};

// Whatever step the card fills up at, the transfer fails before any old file is
// replaced, leaves none of its own files behind and a clean volume; with room enough
// it replaces the whole set.
TEST_P(CardTooFullTest, FailsWhileWritingAndKeepsTheOldSetWhole) {
    PutOldSetOnTheCard();
    const int free = GetParam().FreeClusters(LabelClusters(), CopyClusters());
    FillLeaving(free);
    const TCardTransferOutcome outcome = Transfer(nullptr, nullptr);
    TFiles files = FilesBelow(Model());
    if (GetParam().Fits) {
        ASSERT_EQ(outcome, TCardTransferOutcome::Succeeded) << error_;
        ExpectNewSet(files);
        EXPECT_FALSE(document_.Modified());
    } else {
        ASSERT_EQ(outcome, TCardTransferOutcome::Failed);
        EXPECT_EQ(error_.rfind("The card is full: ", 0), 0u) << error_;
        ExpectOldSet(files, false);
        // The document keeps the identity the card still records.
        EXPECT_TRUE(document_.Modified());
        EXPECT_NE(files.at("label.ini").find("GUID=" + document_.LabelSetID.ToString()), std::string::npos);
    }
    EXPECT_TRUE(test::FilesIn(folder_.TemporaryFolder()).empty());
    EXPECT_TRUE(ImageIsClean());
}

INSTANTIATE_TEST_SUITE_P(
    FreeSpace, CardTooFullTest,
    testing::Values(TRoomCase{"Nothing", [](int, int) { return 0; }, false},
                    TRoomCase{"OneLabelFile", [](int, int) { return 1; }, false},
                    TRoomCase{"HalfTheLabelFiles", [](int labels, int) { return labels / 2; }, false},
                    TRoomCase{"AllButOneLabelCluster", [](int labels, int) { return labels - 1; }, false},
                    TRoomCase{"LabelFilesOnly", [](int labels, int) { return labels; }, false},
                    TRoomCase{"LabelsAndHalfTheCopy", [](int labels, int copy) { return labels + copy / 2; }, false},
                    TRoomCase{"LabelsAndCopyButNotLabelIni", [](int labels, int copy) { return labels + copy; }, false},
                    TRoomCase{"Enough", [](int labels, int copy) { return labels + copy + 3; }, true}),
    [](const testing::TestParamInfo<TRoomCase>& info) { return info.param.Name; });

TEST_F(CardFusefatTest, ReadOnlyCardFailsAndSaysSo) {
    PutOldSetOnTheCard();
    ASSERT_TRUE(card_.Unmount());
    ASSERT_TRUE(card_.Remount(true));
    EXPECT_EQ(Transfer(nullptr, nullptr), TCardTransferOutcome::Failed);
    EXPECT_EQ(error_.rfind("The card is read-only", 0), 0u) << error_;
    ExpectOldSet(FilesBelow(Model()), false);
    EXPECT_EQ(host_.product_, 3); // from the first transfer only
    EXPECT_TRUE(ImageIsClean());
}

// When the card goes, and how.
struct TPullCase {
    std::string Name;
    bool Kill;           // the FUSE driver killed, else the volume unmounted
    int AtCategory;      // pulled after this worker step (0: not then)
    TCardCall AtStep;    // else before this card step ...
    std::string AtFile;  // ... of the file whose name ends so
    bool NewSetExpected; // the journal was on the card: the next look puts the new set in place
    friend void PrintTo(const TPullCase& c, std::ostream* os) { *os << c.Name; }
};

class CardPulledTest : public CardFusefatTest, public testing::WithParamInterface<TPullCase> {};

// A card pulled out at any moment before its journal is in place keeps the old set
// whole; pulled after, the next look at it (a judge, as the card windows make every
// second) finishes the renames and it holds the new set whole. Either way the transfer
// fails saying why, the volume is clean and the next transfer onto it goes through.
TEST_P(CardPulledTest, LeavesTheOldOrTheNewSetWhole) {
    const TPullCase& c = GetParam();
    PutOldSetOnTheCard();
    bool pulled = false;
    const auto pull = [this, &c, &pulled] {
        if (pulled)
            return;
        pulled = true;
        if (c.Kill)
            EXPECT_TRUE(card_.KillDriver());
        else
            EXPECT_TRUE(card_.Unmount());
    };
    const TCardTransferOutcome outcome = Transfer(
        [&](TMTDataFile&, const std::string&, bool, int, int number) {
            if (number == c.AtCategory)
                pull();
        },
        [&](TCardCall step, const std::string& path) {
            if (c.AtCategory == 0 && step == c.AtStep && path.ends_with(c.AtFile))
                pull();
        });
    ASSERT_TRUE(pulled);
    EXPECT_EQ(outcome, TCardTransferOutcome::Failed);
    EXPECT_EQ(error_, "The card was removed.");
    EXPECT_EQ(host_.product_, 3); // from the first transfer only

    ASSERT_TRUE(c.Kill ? ImageIsCleanAfterKill() : ImageIsClean());
    ASSERT_TRUE(card_.Remount());
    EXPECT_EQ(Judge(), csOk);
    if (c.NewSetExpected)
        ExpectNewSet(FilesBelow(Model()));
    else
        ExpectOldSet(FilesBelow(Model()), true);

    ASSERT_EQ(RunCardTransfer(document_, host_, card_.MountPoint(), nullptr, &error_), TCardTransferOutcome::Succeeded)
        << error_;
    ExpectNewSet(FilesBelow(Model()));
    EXPECT_TRUE(ImageIsClean());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, CardPulledTest,
    testing::Values(TPullCase{"UnmountedDuringTheCategories", false, 5, {}, "", false},
                    TPullCase{"KilledDuringTheCategories", true, 5, {}, "", false},
                    TPullCase{"UnmountedBeforeALabelFile", false, 0, TCardCall::Write, "UL03.UBL.part", false},
                    TPullCase{"KilledBeforeALabelFile", true, 0, TCardCall::Write, "UL03.UBL.part", false},
                    TPullCase{"UnmountedBeforeTheCopy", false, 0, TCardCall::Write, "Shop.mtl.part", false},
                    TPullCase{"KilledBeforeTheCopy", true, 0, TCardCall::Write, "Shop.mtl.part", false},
                    TPullCase{"KilledBeforeLabelIni", true, 0, TCardCall::Write, "label.ini.part", false},
                    TPullCase{"KilledWhileReadingBack", true, 0, TCardCall::ReadBack, "ZL02.UBL.part", false},
                    TPullCase{"UnmountedBeforeTheJournal", false, 0, TCardCall::Rename, "nomenta.jnl", false},
                    TPullCase{"UnmountedBeforeTheFirstRename", false, 0, TCardCall::Rename, "AL01.UBL", true},
                    TPullCase{"KilledBetweenTwoRenames", true, 0, TCardCall::Rename, "UL03.UBL", true},
                    TPullCase{"KilledBeforeLabelIniIsRenamed", true, 0, TCardCall::Rename, "label.ini", true},
                    TPullCase{"KilledBeforeTheJournalGoes", true, 0, TCardCall::Remove, "nomenta.jnl", true}),
    [](const testing::TestParamInfo<TPullCase>& info) { return info.param.Name; });

enum class TLook { Judge, Import, Transfer };

struct TInterruptCase {
    std::string Name;
    bool Kill; // the FUSE driver killed, else the rename refused as a strict driver does
    TLook Look;
    friend void PrintTo(const TInterruptCase& c, std::ostream* os) { *os << c.Name; }
};

class CardInterruptedTest : public CardFusefatTest, public testing::WithParamInterface<TInterruptCase> {};

// A transfer cut off between two renames leaves some label files new and some old, and
// the journal: the next look at the card, whichever it is, finishes the renames before
// it says anything, so the card never shows a silent mix of two sets.
TEST_P(CardInterruptedTest, TheNextLookFinishesTheTransfer) {
    const TInterruptCase& c = GetParam();
    PutOldSetOnTheCard();
    bool interrupted = false;
    const TCardTransferOutcome outcome = test::TransferWithCalls(
        document_, host_, card_.MountPoint(),
        [&](TCardCall call, const std::string& path) {
            if (interrupted || call != TCardCall::Rename || !path.ends_with("UL03.UBL"))
                return std::error_code();
            interrupted = true;
            if (!c.Kill)
                return std::make_error_code(std::errc::permission_denied);
            EXPECT_TRUE(card_.KillDriver());
            return std::error_code();
        },
        nullptr, error_);
    ASSERT_TRUE(interrupted);
    EXPECT_EQ(outcome, TCardTransferOutcome::Failed);
    EXPECT_EQ(error_, c.Kill ? "The card was removed." : "Cannot rename UL03.UBL: Permission denied");
    ASSERT_TRUE(c.Kill ? ImageIsCleanAfterKill() : ImageIsClean());
    ASSERT_TRUE(card_.Remount());
    const TFiles mixed = FilesBelow(Model());
    ASSERT_EQ(mixed.count(kCardJournalFileName), 1u);
    EXPECT_FALSE(mixed.at("Label/AL01.UBL") == oldSet_.at("Label/AL01.UBL"));
    EXPECT_TRUE(mixed.at("Label/ZL01.UBL") == oldSet_.at("Label/ZL01.UBL"));

    switch (c.Look) {
    case TLook::Judge:
        EXPECT_EQ(Judge(), csOk);
        break;
    case TLook::Import: {
        const TCardImport import = FindCardDocument(card_.MountPoint(), TCardInfo{19, 0, 3});
        EXPECT_EQ(import.Path, Model() + "Shop.mtl");
        EXPECT_EQ(ReadFileLabelSetID(import.Path), document_.LabelSetID);
        break;
    }
    case TLook::Transfer: {
        const std::optional<TCardTransferTarget> target = PrepareCardTransfer(card_.MountPoint(), document_);
        ASSERT_TRUE(target);
        ExpectNewSet(FilesBelow(Model())); // before this transfer writes anything
        DiscardCardTransfer(*target);
        break;
    }
    }
    ExpectNewSet(FilesBelow(Model()));
    EXPECT_TRUE(ImageIsClean());
}

INSTANTIATE_TEST_SUITE_P(Looks, CardInterruptedTest,
                         testing::Values(TInterruptCase{"PulledThenJudged", true, TLook::Judge},
                                         TInterruptCase{"PulledThenImported", true, TLook::Import},
                                         TInterruptCase{"PulledThenTransferred", true, TLook::Transfer},
                                         TInterruptCase{"RenameRefusedThenJudged", false, TLook::Judge},
                                         TInterruptCase{"RenameRefusedThenImported", false, TLook::Import}),
                         [](const testing::TestParamInfo<TInterruptCase>& info) { return info.param.Name; });

// A card that keeps other bytes than it was given fails the transfer while every old
// file is still in place.
TEST_F(CardFusefatTest, ACardGivingBackOtherBytesKeepsTheOldSet) {
    PutOldSetOnTheCard();
    bool changed = false;
    const TCardTransferOutcome outcome = Transfer(nullptr, [&](TCardCall call, const std::string& path) {
        if (call != TCardCall::ReadBack || changed || !(path.ends_with("UL03.UBL.part") || path.ends_with("UL03.UBL")))
            return;
        changed = true;
        // In place: fusefat cannot cut a file short to write it anew.
        const int fd = ::open(path.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        char byte = 0;
        ASSERT_EQ(::pread(fd, &byte, 1, 100), 1);
        byte ^= 0x40;
        ASSERT_EQ(::pwrite(fd, &byte, 1, 100), 1);
        ::fsync(fd);
        ::close(fd);
    });
    ASSERT_TRUE(changed);
    EXPECT_EQ(outcome, TCardTransferOutcome::Failed);
    EXPECT_EQ(error_, "The card gave back other bytes than were written to UL03.UBL.");
    ExpectOldSet(FilesBelow(Model()), false);
    EXPECT_EQ(Judge(), csOk);
    EXPECT_TRUE(ImageIsClean());
}

// fusefat refuses a file name beyond ASCII with EPERM, as it refuses a write on a full
// card: the user is told which, and the old set stays.
TEST_F(CardFusefatTest, ADocumentNameTheCardRefusesIsNamedAsSuch) {
    PutOldSetOnTheCard();
    host_.fileName_ = folder_.PathOf("\xE7\xAB\x99\xE7\x82\xB9.mtl"); // 站点.mtl
    EXPECT_EQ(Transfer(nullptr, nullptr), TCardTransferOutcome::Failed);
    EXPECT_EQ(error_,
              "The card does not take the file name \"\xE7\xAB\x99\xE7\x82\xB9.mtl\" (Operation not permitted).");
    ExpectOldSet(FilesBelow(Model()), false);
    EXPECT_TRUE(ImageIsClean());
}

// Two transfers within FAT's two seconds give their copies one time: the import takes
// the copy of the set "label.ini" records, not the first of equal times.
TEST_F(CardFusefatTest, ImportTakesTheCopyOfTheCardsSetWhateverItsTime) {
    PutOldSetOnTheCard();
    host_.fileName_ = folder_.PathOf("Office.mtl");
    ASSERT_EQ(RunCardTransfer(document_, host_, card_.MountPoint(), nullptr, &error_), TCardTransferOutcome::Succeeded)
        << error_;
    fs::last_write_time(Model() + "Office.mtl", fs::last_write_time(Model() + "Shop.mtl"));
    ASSERT_EQ(fs::last_write_time(Model() + "Office.mtl"), fs::last_write_time(Model() + "Shop.mtl"));
    EXPECT_EQ(FindCardDocument(card_.MountPoint(), TCardInfo{19, 0, 3}).Path, Model() + "Office.mtl");
}

} // namespace
} // namespace nomenta
