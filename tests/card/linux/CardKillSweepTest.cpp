// A transfer failed at each of its calls on the card in turn, and the card looked at
// afterwards as `card judge` and `card import` look at it. The card is a plain folder
// presented as a FAT drive; the calls fail through the update's hook, so the sweep
// reaches every call the update makes (writes, flushes, folder flushes, read-backs,
// renames and removals), not the calls of the system below them.
//
// NOMENTA_CARD_SWEEP_TABLE=1 prints a line per call besides the counts.
#include "base/Utf8.h"
#include "card/CardFiles.h"
#include "card/CardImport.h"
#include "card/CardStatus.h"
#include "card/CardTestSupport.h"
#include "card/CardTransferSupport.h"
#include "card/IniFileEx.h"
#include "card/RemovableDrives.h"
#include "document/FileError.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

#include "FakeDrives.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using TFiles = std::map<std::string, std::string>; // label file name -> bytes

class THost : public ITransferHost {
public:
    explicit THost(std::string fileName) : fileName_(std::move(fileName)) {}
    void DocumentSavedTo(const std::string& path) override { fileName_ = path; }
    void StoreProductCode(int) override {}
    std::string CurrentFileName() const override { return fileName_; }

private:
    std::string fileName_;
};

enum class TFault {
    Pulled,       // the failing call and every call after it fail: the card is gone
    OneCallFails, // only that call fails (a driver's passing error)
};

// Which of the two label sets something on the card belongs to.
enum class TSet { Old, New, Mixed, Neither };

const char* SetName(TSet set) {
    switch (set) {
    case TSet::Old:
        return "old";
    case TSet::New:
        return "new";
    case TSet::Mixed:
        return "mixed";
    case TSet::Neither:
        break;
    }
    return "neither";
}

const char* CallName(TCardCall call) {
    switch (call) {
    case TCardCall::Remove:
        return "remove";
    case TCardCall::Write:
        return "write";
    case TCardCall::Flush:
        return "flush";
    case TCardCall::SyncFolder:
        return "sync folder";
    case TCardCall::ReadBack:
        return "read back";
    case TCardCall::Rename:
        return "rename";
    }
    return "?";
}

// What the card holds, as the touchscreen and the import see it.
struct TCardState {
    TSet Labels = TSet::Neither;    // the label files
    TSet LabelInfo = TSet::Neither; // the set "label.ini" names
    bool CopyOfThatSet = false;     // a document copy on the card carries "label.ini"'s GUID and that set's names

    // One set, named alike by its label files, "label.ini" and a document copy.
    bool Whole() const { return (Labels == TSet::Old || Labels == TSet::New) && LabelInfo == Labels && CopyOfThatSet; }
    std::string Text() const {
        if (Whole())
            return std::string(SetName(Labels)) + " set";
        return std::string("mix: labels ") + SetName(Labels) + ", label.ini " + SetName(LabelInfo) +
               (CopyOfThatSet ? "" : ", no copy of it");
    }
};

struct TPoint {
    int Number = 0;
    TCardCall Call = TCardCall::Write;
    std::string Path;
    TCardTransferOutcome Outcome = TCardTransferOutcome::NotStarted;
    std::string Error;
    TCardState Before; // right after the transfer, before anything looked at the card
    TCardStatus Judged = csNoCard;
    TCardState After; // after the look
    std::string Import;
    bool ImportRight = false; // refused, or the copy of the set the card holds
};

class CardKillSweepTest : public testing::Test {
protected:
    CardKillSweepTest() {
        root_ = drives_.AddCard("CARD");
        localisation_.LabelCodePage = 936;
        localisation_.DataFolder = folder_.DataFolder();
    }

    std::string Model() const { return root_ + "/QZ80/"; }

    // Puts the old set on the card with a first transfer ("Shop.mtl") and keeps the
    // card's files; then makes the document the new set (every name changed), to go as
    // "Office.mtl".
    void SetUp() override {
        test::WriteCardInfo(root_, "QZ80", "19", "3");
        document_.FillWithEnglishNames();
        THost first(folder_.PathOf("Shop.mtl"));
        std::string error;
        ASSERT_EQ(RunCardTransfer(document_, first, root_, nullptr, &error), TCardTransferOutcome::Succeeded) << error;
        oldGuid_ = document_.LabelSetID;
        oldLabels_ = LabelFiles();
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Utf8Path(Model())))
            if (entry.is_regular_file())
                oldCard_[Utf8Text(fs::relative(entry.path(), Utf8Path(Model())))] =
                    test::ReadText(Utf8Text(entry.path()));
        for (TLabelCategory category : CategoriesOfFamily(pfKAV)) {
            TQZLabelList& list = document_.List(category);
            for (std::size_t i = 0; i < list.Count(); ++i)
                list.Items(i).SetLabelName(u"\u65B0" + list.Items(i).LabelName());
        }
        const std::string expected = folder_.PathOf("expected") + "/";
        fs::create_directories(Utf8Path(expected));
        for (TLabelCategory category : CategoriesOfFamily(pfKAV)) {
            std::vector<std::string> names;
            const TCategoryInfo& info = CategoryInfo(category);
            ASSERT_TRUE(
                WriteCategoryFiles(expected, info.CardLetter, document_.List(category), 32, 0x20, 936, false, &names));
            for (const std::string& name : names)
                newLabels_[name] = test::ReadText(expected + name);
        }
        ASSERT_EQ(oldLabels_.size(), newLabels_.size());
    }

    // The card as the first transfer left it, and the document as changed since.
    void RestoreCard() {
        fs::remove_all(Utf8Path(Model()));
        for (const auto& [name, bytes] : oldCard_)
            test::WriteText(Model() + name, bytes);
        document_.LabelSetID = oldGuid_;
        document_.SetModified(true);
    }

    TFiles LabelFiles() const {
        TFiles files;
        for (const std::string& name : test::FilesIn(Model() + "Label"))
            if (name.ends_with(".UBL"))
                files[name] = test::ReadText(Model() + "Label/" + name);
        return files;
    }

    // The set of a document copy by its names, or Neither when it cannot be read.
    TSet SetOfCopy(const std::string& path, std::optional<TGUID>& guid) {
        TMTDataFile copy(localisation_);
        try {
            if (!copy.LoadFromFile(path))
                return TSet::Neither;
        } catch (const TFileError&) {
            return TSet::Neither;
        }
        guid = copy.LabelSetID;
        return copy.List(TLabelCategory::KAVArea).Items(0).LabelName().starts_with(u"\u65B0") ? TSet::New : TSet::Old;
    }

    TCardState CardState() {
        TCardState state;
        const TFiles labels = LabelFiles();
        bool allOld = labels.size() == oldLabels_.size(), allNew = allOld;
        for (const auto& [name, bytes] : oldLabels_) {
            const auto found = labels.find(name);
            allOld = allOld && found != labels.end() && found->second == bytes;
            allNew = allNew && found != labels.end() && found->second == newLabels_.at(name);
        }
        state.Labels = allOld ? TSet::Old : allNew ? TSet::New : TSet::Mixed;
        const std::optional<TGUID> recorded =
            TGUID::FromString(TMemIniFileEx(Model() + "label.ini").ReadString("LABEL", "GUID", ""));
        state.LabelInfo = !recorded ? TSet::Neither : *recorded == oldGuid_ ? TSet::Old : TSet::New;
        for (const char* name : {"Shop.mtl", "Office.mtl"}) {
            std::optional<TGUID> guid;
            const TSet set = SetOfCopy(Model() + name, guid);
            if (set != TSet::Neither && set == state.LabelInfo && guid == recorded)
                state.CopyOfThatSet = true;
        }
        return state;
    }

    // The card as `card judge` and then `card import` see it.
    void Look(TPoint& point) {
        TRemovableDrive drive;
        drive.RootPath = root_;
        JudgeCard(drive, nullptr, drives_.Sources());
        point.Judged = drive.Status;
        point.After = CardState();
        if (drive.Status != csOk) {
            point.Import = "refused";
            point.ImportRight = true;
            return;
        }
        const TCardImport import = FindCardDocument(root_, {drive.Language, drive.Family, drive.Product});
        if (import.Path.empty()) {
            point.Import = "new document";
            return;
        }
        std::optional<TGUID> guid;
        const TSet set = SetOfCopy(import.Path, guid);
        point.Import = std::string(SetName(set)) + " copy (" + Utf8Text(Utf8Path(import.Path).filename()) + ")";
        const std::optional<TGUID> recorded =
            TGUID::FromString(TMemIniFileEx(Model() + "label.ini").ReadString("LABEL", "GUID", ""));
        point.ImportRight = point.After.Whole() && set == point.After.Labels && guid == recorded;
    }

    // The second transfer with call number failing as fault says; 0 fails none and
    // gives the number of calls in failing.
    TPoint RunPoint(TFault fault, int number, int* calls = nullptr) {
        TPoint point;
        point.Number = number;
        RestoreCard();
        int count = 0;
        const TCardCallHook hook = [&](TCardCall call, const std::string& path) {
            ++count;
            if (count == number) {
                point.Call = call;
                point.Path = Utf8Text(fs::relative(Utf8Path(path), Utf8Path(Model())));
            }
            const bool fails = fault == TFault::Pulled ? number > 0 && count >= number : count == number;
            return fails ? std::make_error_code(std::errc::io_error) : std::error_code();
        };
        THost host(folder_.PathOf("Office.mtl"));
        point.Outcome = test::TransferWithCalls(document_, host, root_, hook, nullptr, point.Error);
        if (calls)
            *calls = count;
        point.Before = CardState();
        Look(point);
        return point;
    }

    // Every point of one kind of fault, with the counts printed.
    std::vector<TPoint> Sweep(TFault fault) {
        int calls = 0;
        const TPoint whole = RunPoint(fault, 0, &calls);
        EXPECT_EQ(whole.Outcome, TCardTransferOutcome::Succeeded) << whole.Error;
        EXPECT_TRUE(whole.Before.Whole() && whole.Before.Labels == TSet::New) << whole.Before.Text();
        std::vector<TPoint> points;
        for (int number = 1; number <= calls; ++number)
            points.push_back(RunPoint(fault, number));
        Print(fault, points);
        return points;
    }

    static void Print(TFault fault, const std::vector<TPoint>& points) {
        std::map<std::string, int> before, after, judged, imports;
        int silentMixes = 0, wrongImports = 0, falseSuccesses = 0;
        for (const TPoint& p : points) {
            ++before[p.Before.Whole() ? p.Before.Text() : "mix"];
            ++after[p.After.Whole() ? p.After.Text() : "mix"];
            ++judged[Utf16ToUtf8(CardStatusTexts(p.Judged).Text)];
            ++imports[p.Import.substr(0, p.Import.find(" ("))];
            silentMixes += p.Judged == csOk && !p.After.Whole();
            wrongImports += !p.ImportRight;
            falseSuccesses +=
                p.Outcome == TCardTransferOutcome::Succeeded && !(p.Before.Whole() && p.Before.Labels == TSet::New);
        }
        const auto list = [](const std::map<std::string, int>& counts) {
            std::string text;
            for (const auto& [what, count] : counts)
                text += (text.empty() ? "" : ", ") + what + " " + std::to_string(count);
            return text;
        };
        std::ostringstream out;
        out << (fault == TFault::Pulled ? "Card pulled at call k" : "Call k alone fails") << ", k = 1.."
            << points.size() << "\n"
            << "  after the transfer: " << list(before) << "\n"
            << "  judge says:         " << list(judged) << "\n"
            << "  after the judge:    " << list(after) << "\n"
            << "  import gives:       " << list(imports) << "\n"
            << "  judge Ok on a mix: " << silentMixes << "; import of another set than the card's: " << wrongImports
            << "; success without the whole new set: " << falseSuccesses << "\n";
        if (const char* table = std::getenv("NOMENTA_CARD_SWEEP_TABLE"); table && *table == '1')
            for (const TPoint& p : points)
                out << "  " << p.Number << " " << CallName(p.Call) << " " << p.Path << ": "
                    << (p.Outcome == TCardTransferOutcome::Succeeded ? "succeeded" : "failed") << "; "
                    << p.Before.Text() << " -> judge " << Utf16ToUtf8(CardStatusTexts(p.Judged).Text) << "; "
                    << p.After.Text() << "; import " << p.Import << "\n";
        std::cout << out.str() << std::flush;
    }

    // What every point must come to: a failed transfer or the whole new set; after one
    // look the card holds one whole set, the judge says Ok and the import gives the
    // copy of that set.
    static void ExpectNoSilentMix(const std::vector<TPoint>& points) {
        for (const TPoint& p : points) {
            SCOPED_TRACE("call " + std::to_string(p.Number) + " (" + CallName(p.Call) + " " + p.Path + ")");
            if (p.Outcome == TCardTransferOutcome::Succeeded) {
                EXPECT_TRUE(p.Before.Whole() && p.Before.Labels == TSet::New) << p.Before.Text();
            }
            EXPECT_TRUE(p.After.Whole()) << p.After.Text();
            EXPECT_EQ(p.Judged, csOk);
            EXPECT_TRUE(p.ImportRight) << p.Import;
        }
    }

    test::TCardTestFolder folder_;
    test::TFakeDrives drives_;
    std::string root_;
    TLocalisation localisation_;
    TMTDataFile document_{localisation_};
    TGUID oldGuid_;
    TFiles oldLabels_, newLabels_;
    TFiles oldCard_; // every file below the model folder after the first transfer
};

TEST_F(CardKillSweepTest, ACardPulledAtAnyCallHoldsOneWholeSetOnceLookedAt) {
    ExpectNoSilentMix(Sweep(TFault::Pulled));
}

TEST_F(CardKillSweepTest, AnyOneFailingCallLeavesOneWholeSetOnceLookedAt) {
    ExpectNoSilentMix(Sweep(TFault::OneCallFails));
}

} // namespace
} // namespace nomenta
