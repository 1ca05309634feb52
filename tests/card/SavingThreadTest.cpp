/*
 * Tests how label files reach a card. WriteKAVCardFiles and WriteDLNXCardFiles write one category
 * at a time into a temporary folder, reporting each step through OnTransferProgress. Only after
 * every category is written and no cancel was seen are the files copied into the label folder, so
 * a cancel or a failure leaves the card untouched. StartTransfer runs the same work on a worker
 * thread, picking the family from the product code, and ends with one OnTransferDone call on that
 * thread; WaitForTransfer waits for it. The fixture records every progress step and can raise
 * CancelRequested at a chosen step.
 */
#include "card/SavingThread.h"
#include "card/CardFiles.h"
#include "card/CardTestSupport.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using C = TLabelCategory;
using Names = std::vector<std::string>;

// Eighteen files for nine categories: modules and zones take two files each, and users take eight.
const Names kKAVFiles{"AL01.UBL", "DL01.UBL", "FL01.UBL", "KL01.UBL", "ML01.UBL", "ML02.UBL",
                      "PL01.UBL", "SL01.UBL", "UL01.UBL", "UL02.UBL", "UL03.UBL", "UL04.UBL",
                      "UL05.UBL", "UL06.UBL", "UL07.UBL", "UL08.UBL", "ZL01.UBL", "ZL02.UBL"};
// Ten files, one for each DLNX category.
const Names kDLNXFiles{"AL01.UBL", "BL01.UBL", "FL01.UBL", "KL01.UBL", "ML01.UBL",
                       "OL01.UBL", "RL01.UBL", "SL01.UBL", "UL01.UBL", "ZL01.UBL"};

// One progress call: step Number of Count, with Succeeded false for a category that could not be
// written.
struct TStep {
    std::string Text;
    bool Succeeded;
    int Count;
    int Number;
    friend bool operator==(const TStep&, const TStep&) = default;
    friend void PrintTo(const TStep& s, std::ostream* os) {
        *os << s.Number << "/" << s.Count << " " << s.Text << (s.Succeeded ? "" : " failed");
    }
};

class FamilyCardFilesTest : public testing::Test {
protected:
    FamilyCardFilesTest() {
        localisation_.LabelCodePage = 936;
        localisation_.DataFolder = folder_.DataFolder();
        document_.FillWithEnglishNames();
        fs::create_directories(Utf8Path(labelFolder_));
        // Records the step, then requests the cancel when it reaches cancelAtStep_. The writer
        // checks the flag only after the step returns, so the step that raised it is the last one
        // reported.
        document_.OnTransferProgress = [this](TMTDataFile&, const std::string& text, bool ok, int count, int number) {
            steps_.push_back({text, ok, count, number});
            if (number == cancelAtStep_)
                document_.CancelRequested = true;
        };
    }

    test::TCardTestFolder folder_;
    TLocalisation localisation_;
    TMTDataFile document_{localisation_};
    // Every writer here gets its folder with a trailing slash.
    std::string labelFolder_ = folder_.PathOf("card/QZ80/Label") + "/";
    std::vector<TStep> steps_;
    // 0 never cancels, because step numbers start at 1.
    int cancelAtStep_ = 0;
};

// Steps come in transfer order, numbered from 1 out of 9. After success the temporary folder still
// exists but is empty.
TEST_F(FamilyCardFilesTest, KavWritesNineCategoriesInTransferOrderOntoTheCard) {
    ASSERT_EQ(document_.WriteKAVCardFiles(labelFolder_), kTransferSucceeded);
    EXPECT_EQ(test::FilesIn(labelFolder_), kKAVFiles);
    EXPECT_TRUE(test::FilesIn(folder_.TemporaryFolder()).empty());
    EXPECT_TRUE(fs::is_directory(Utf8Path(folder_.TemporaryFolder())));
    const std::vector<TStep> expected{{"Areas", true, 9, 1},   {"Doors", true, 9, 2},  {"UtilityKeys", true, 9, 3},
                                      {"Modules", true, 9, 4}, {"Phones", true, 9, 5}, {"Schedules", true, 9, 6},
                                      {"Users", true, 9, 7},   {"Zones", true, 9, 8},  {"FloorPlans", true, 9, 9}};
    EXPECT_EQ(steps_, expected);
}

TEST_F(FamilyCardFilesTest, DlnxWritesTenCategories) {
    // One Chinese character must come out as its code-page 936 bytes in the site-name file.
    document_.List(C::DLNXSiteName).Items(0).SetLabelName(u"\u4E2D");
    ASSERT_EQ(document_.WriteDLNXCardFiles(labelFolder_), kTransferSucceeded);
    EXPECT_EQ(test::FilesIn(labelFolder_), kDLNXFiles);
    // The record is 16 bytes: the name's bytes, then the filling the writer puts after them.
    EXPECT_EQ(test::ReadText(labelFolder_ + "SL01.UBL"), std::string("\xD0\xD6\0\0", 4) + std::string(12, '\x10'));
    ASSERT_EQ(steps_.size(), 10u);
    EXPECT_EQ(steps_[1], (TStep{"Site Name", true, 10, 2}));
    EXPECT_EQ(steps_[7], (TStep{"Wireless Keypads", true, 10, 8}));
    EXPECT_EQ(steps_[9], (TStep{"Wireless Repeater", true, 10, 10}));
}

// The cancel raised at step 3 stops the run before step 4. No file is copied and the temporary
// files are removed.
TEST_F(FamilyCardFilesTest, CancelBeforeTheLastCategoryLeavesTheCardUntouched) {
    cancelAtStep_ = 3;
    EXPECT_EQ(document_.WriteKAVCardFiles(labelFolder_), kTransferFailed);
    EXPECT_EQ(steps_.size(), 3u); // nothing after the step that saw the cancel
    EXPECT_TRUE(test::FilesIn(labelFolder_).empty());
    EXPECT_TRUE(test::FilesIn(folder_.TemporaryFolder()).empty());
}

// Even with every category written, the cancel is still honoured before anything is copied.
TEST_F(FamilyCardFilesTest, CancelAtTheLastStepStillKeepsTheCardUntouched) {
    cancelAtStep_ = 9;
    EXPECT_EQ(document_.WriteKAVCardFiles(labelFolder_), kTransferFailed);
    EXPECT_TRUE(test::FilesIn(labelFolder_).empty());
}

// A non-empty folder named UL03.UBL makes the seventh step, Users, fail. Cleanup then removes
// every written file except that folder.
TEST_F(FamilyCardFilesTest, FailedCategoryStopsAndNothingReachesTheCard) {
    fs::create_directories(Utf8Path(folder_.TemporaryFolder() + "/UL03.UBL/in-use")); // the users cannot all be written
    EXPECT_EQ(document_.WriteKAVCardFiles(labelFolder_), kTransferFailed);
    ASSERT_EQ(steps_.size(), 7u);
    EXPECT_EQ(steps_.back(), (TStep{"Users", false, 9, 7}));
    EXPECT_TRUE(test::FilesIn(labelFolder_).empty());
    EXPECT_EQ(test::FilesIn(folder_.TemporaryFolder()), Names{"UL03.UBL"}); // only the obstacle is left
}

// All nine categories are written; then copying ZL01.UBL onto the card fails. The temporary folder
// is emptied all the same.
TEST_F(FamilyCardFilesTest, FailedCopyToTheCardFailsAndCleansTheTemporaryFolder) {
    fs::create_directories(Utf8Path(labelFolder_ + "ZL01.UBL/in-use")); // the card refuses one file
    EXPECT_EQ(document_.WriteKAVCardFiles(labelFolder_), kTransferFailed);
    EXPECT_EQ(steps_.size(), 9u);
    EXPECT_TRUE(test::FilesIn(folder_.TemporaryFolder()).empty());
}

// A file from an earlier DL/NX run lies in the temporary folder. Only this run's files are copied,
// so OL01.UBL stays off the card.
TEST_F(FamilyCardFilesTest, LeftoversOfAnotherRunNeverReachTheCard) {
    test::WriteText(folder_.TemporaryFolder() + "/OL01.UBL", "old DL/NX outputs");
    ASSERT_EQ(document_.WriteKAVCardFiles(labelFolder_), kTransferSucceeded);
    EXPECT_EQ(test::FilesIn(labelFolder_), kKAVFiles);
}

// DataFolder lies below a plain file, so no temporary folder can exist there. The writer then
// writes into the label folder directly and still succeeds.
TEST_F(FamilyCardFilesTest, WithoutATemporaryFolderTheFilesGoStraightToTheCard) {
    test::WriteText(folder_.PathOf("not-a-folder"), "");
    localisation_.DataFolder = folder_.PathOf("not-a-folder") + "/";
    ASSERT_EQ(document_.WriteKAVCardFiles(labelFolder_), kTransferSucceeded);
    EXPECT_EQ(test::FilesIn(labelFolder_), kKAVFiles);
}

// A missing label folder fails before the first category, so no step is reported.
TEST_F(FamilyCardFilesTest, MissingLabelFolderWritesNothing) {
    EXPECT_EQ(document_.WriteKAVCardFiles(folder_.PathOf("gone") + "/"), kTransferFailed);
    EXPECT_TRUE(steps_.empty());
}

class SavingThreadTest : public FamilyCardFilesTest {
protected:
    // Starts a transfer and waits for it; the outcome as OnTransferDone reported it.
    std::int32_t Transfer(int product) {
        // The done event runs on the worker, so the fields it sets are written under mutex_.
        // result_ is read only after WaitForTransfer has returned.
        document_.OnTransferDone = [this](TMTDataFile& document, std::int32_t result, const TCardInfo& card) {
            std::lock_guard lock(mutex_);
            doneThread_ = std::this_thread::get_id();
            doneCard_ = card;
            doneStarted_ = document.TransferStarted;
            ++doneCount_;
            result_ = result;
        };
        // The card's family is derived from the product, as StartTransfer derives it.
        document_.StartTransfer(labelFolder_, product, TCardInfo{19, FamilyOfProduct(product), product});
        document_.WaitForTransfer();
        return result_;
    }

    std::mutex mutex_;
    std::thread::id doneThread_;
    TCardInfo doneCard_;
    bool doneStarted_ = false;
    int doneCount_ = 0;
    // Starts at a value that no test expects, so a done event that never ran fails the comparison.
    std::int32_t result_ = 12345;
};

// Progress and done both run on the worker, not the calling thread. TransferStarted is still true
// while the done event runs. Product 7 gives family 0 and the KAV set.
TEST_F(SavingThreadTest, RunsOnItsOwnThreadAndEndsWithTheDoneEvent) {
    std::thread::id progressThread;
    document_.OnTransferProgress = [&](TMTDataFile&, const std::string&, bool, int, int) {
        progressThread = std::this_thread::get_id();
    };
    EXPECT_EQ(Transfer(7), kTransferSucceeded);
    EXPECT_EQ(doneCount_, 1);
    EXPECT_NE(doneThread_, std::this_thread::get_id());
    EXPECT_EQ(progressThread, doneThread_);
    EXPECT_EQ(doneCard_, (TCardInfo{19, 0, 7}));
    EXPECT_TRUE(doneStarted_);
    EXPECT_EQ(test::FilesIn(labelFolder_), kKAVFiles);
}

// Product 9 selects the DLNX family and its ten files.
TEST_F(SavingThreadTest, ProductChoosesTheFamily) {
    EXPECT_EQ(Transfer(9), kTransferSucceeded);
    EXPECT_EQ(test::FilesIn(labelFolder_), kDLNXFiles);
}

// An unknown product writes nothing, yet the done event is still raised exactly once.
TEST_F(SavingThreadTest, UnknownProductFailsWithoutWriting) {
    EXPECT_EQ(Transfer(11), kTransferFailed);
    EXPECT_EQ(doneCount_, 1);
    EXPECT_TRUE(test::FilesIn(labelFolder_).empty());
}

TEST_F(SavingThreadTest, MissingFolderFails) {
    fs::remove_all(Utf8Path(labelFolder_));
    EXPECT_EQ(Transfer(3), kTransferFailed);
    EXPECT_EQ(doneCount_, 1);
}

// A cancel left over from before the start is cleared, so the transfer completes.
TEST_F(SavingThreadTest, StartClearsAnEarlierCancel) {
    document_.CancelRequested = true;
    EXPECT_EQ(Transfer(3), kTransferSucceeded);
}

// Step 2's progress call sleeps 300 ms, and the cancel arrives at about 100 ms. If steps 1 and 2
// finish within those first 100 ms, the worker sees the cancel right after step 2.
TEST_F(SavingThreadTest, CancelFromAnotherThreadStopsAfterTheCurrentCategory) {
    std::atomic<int> lastStep{0};
    document_.OnTransferProgress = [&](TMTDataFile&, const std::string&, bool, int, int number) {
        lastStep = number;
        // The transfer window holds the worker after each step; the user cancels meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(number == 2 ? 300 : 0));
    };
    document_.OnTransferDone = [](TMTDataFile&, std::int32_t, const TCardInfo&) {};
    document_.StartTransfer(labelFolder_, 3, TCardInfo{19, 0, 3});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    document_.CancelRequested = true;
    document_.WaitForTransfer();
    EXPECT_EQ(lastStep, 2);
    EXPECT_TRUE(test::FilesIn(labelFolder_).empty());
    EXPECT_TRUE(test::FilesIn(folder_.TemporaryFolder()).empty());
}

// The worker takes the handlers bound at the start, which are none here. A handler bound later is
// never called.
TEST_F(SavingThreadTest, EventsBoundAfterTheStartAreNotRaised) {
    int calls = 0;
    document_.OnTransferProgress = nullptr;
    document_.OnTransferDone = nullptr;
    document_.StartTransfer(labelFolder_, 3, TCardInfo{19, 0, 3});
    // The window unbinds and rebinds while the worker runs; the worker keeps its own.
    document_.OnTransferProgress = [&](TMTDataFile&, const std::string&, bool, int, int) { ++calls; };
    document_.WaitForTransfer();
    EXPECT_EQ(calls, 0);
}

// Each step takes 50 ms and the document goes out of scope after 20 ms. Its destruction must
// cancel, wait for the worker, and still raise the done event, with fewer than nine steps and
// nothing on the card.
TEST_F(SavingThreadTest, DocumentDestroyedDuringATransferStopsAndWaitsForTheWorker) {
    std::atomic<int> steps{0};
    std::atomic<bool> done{false};
    {
        TMTDataFile document(localisation_);
        document.FillWithEnglishNames();
        document.OnTransferProgress = [&](TMTDataFile&, const std::string&, bool, int, int) {
            ++steps;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        };
        document.OnTransferDone = [&](TMTDataFile&, std::int32_t, const TCardInfo&) { done = true; };
        document.StartTransfer(labelFolder_, 3, TCardInfo{19, 0, 3});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(done);
    EXPECT_LT(steps, 9);
    EXPECT_TRUE(test::FilesIn(labelFolder_).empty());
}

// Starting again from within the done event throws std::logic_error. WaitForTransfer called on the
// worker itself returns instead of waiting for its own thread.
TEST_F(SavingThreadTest, StartingFromTheDoneEventIsRefused) {
    bool refused = false;
    document_.OnTransferDone = [&](TMTDataFile& document, std::int32_t, const TCardInfo& card) {
        try {
            document.StartTransfer(labelFolder_, 3, card);
        } catch (const std::logic_error&) {
            refused = true;
        }
        document.WaitForTransfer(); // harmless on the worker itself
    };
    document_.StartTransfer(labelFolder_, 3, TCardInfo{19, 0, 3});
    document_.WaitForTransfer();
    EXPECT_TRUE(refused);
}

// A worker that fails at once raises its done event while Start may still be storing
// its thread: the event must find it stored (a ThreadSanitizer build reports a race
// when it is not).
TEST_F(SavingThreadTest, TheDoneEventOfAWorkerThatEndsAtOnceKnowsItsOwnThread) {
    // The missing folder makes each worker fail at once. The run is repeated 20 times to give the
    // race between the worker and the storing of its thread many chances to show.
    for (int run = 0; run < 20; ++run) {
        bool refused = false;
        document_.OnTransferDone = [&](TMTDataFile& document, std::int32_t, const TCardInfo& card) {
            try {
                document.StartTransfer(folder_.PathOf("gone") + "/", 3, card);
            } catch (const std::logic_error&) {
                refused = true;
            }
        };
        document_.StartTransfer(folder_.PathOf("gone") + "/", 3, TCardInfo{19, 0, 3});
        document_.WaitForTransfer();
        EXPECT_TRUE(refused) << "run " << run;
    }
}

} // namespace
} // namespace nomenta
