#include "platform/Drives.h"
#include "support/linux/FakeDrives.h"
#include "support/linux/FatImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

namespace nomenta::platform {
namespace {

using namespace std::chrono_literals;
using test::TFakeDriveKind;
using test::TFakeDrives;

// Counts the watcher's reports and lets a test wait for the next one.
class TReports {
public:
    std::function<void()> Callback() {
        return [this] {
            std::lock_guard lock(Mutex);
            ++Count;
            Changed.notify_all();
        };
    }
    bool WaitFor(int count, std::chrono::milliseconds limit) {
        std::unique_lock lock(Mutex);
        return Changed.wait_for(lock, limit, [&] { return Count >= count; });
    }
    int Seen() {
        std::lock_guard lock(Mutex);
        return Count;
    }

private:
    std::mutex Mutex;
    std::condition_variable Changed;
    int Count = 0;
};

TEST(DriveWatcherTest, ReportsDrivesThatComeAndGoInAFakedMountTable) {
    TFakeDrives fake;
    TReports reports;
    TDriveWatcher watcher(reports.Callback(), fake.Sources(), 60s);
    const std::string root = fake.AddCard("CARD");
    ASSERT_TRUE(reports.WaitFor(1, 10s));
    fake.Remove(root);
    EXPECT_TRUE(reports.WaitFor(2, 10s));
}

TEST(DriveWatcherTest, MountsThatAreNoRemovableDriveAreNotReported) {
    TFakeDrives fake;
    TReports reports;
    TDriveWatcher watcher(reports.Callback(), fake.Sources(), 60s);
    fake.AppendMountLine("300 28 0:50 / /run/user/1000 rw - tmpfs tmpfs rw");
    fake.AddCard("INTERNAL", true, TFakeDriveKind::FixedDisk);
    // Both changes are compared with the drives seen before well within this time.
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(reports.Seen(), 0);
    fake.AddEmptyReader();
    EXPECT_TRUE(reports.WaitFor(1, 10s));
}

TEST(DriveWatcherTest, AFakedMountTableWrittenInPlaceIsNoticedBeforeTheRescan) {
    TFakeDrives fake;
    const std::string disk = fake.AddUnmountedCard();
    TReports reports;
    // The rescan would come only after a minute: the report must come from the watch on the table.
    TDriveWatcher watcher(reports.Callback(), fake.Sources(), 60s);
    std::string device;
    std::ifstream(fake.Folder() + "/sys/block/" + disk + "/" + disk + "1/dev") >> device;
    ASSERT_FALSE(device.empty());
    std::ofstream(fake.Sources().MountInfo, std::ios::app)
        << "200 28 " << device << " / " << fake.Folder() << "/media rw - vfat /dev/" << disk << "1 rw\n";
    EXPECT_TRUE(reports.WaitFor(1, 10s));
}

TEST(DriveWatcherTest, ReaderMediumChangesAreFoundByTheRescan) {
    // The system's own mount table, which changes only at mounts: a reader whose
    // medium comes or goes is seen by the periodic rescan alone.
    TFakeDrives fake;
    fake.UseSystemMountTable();
    TReports reports;
    TDriveWatcher watcher(reports.Callback(), fake.Sources(), 100ms);
    fake.AddEmptyReader();
    EXPECT_TRUE(reports.WaitFor(1, 10s));
}

TEST(DriveWatcherTest, StopEndsAtOnceAndNothingIsReportedAfterIt) {
    TFakeDrives fake;
    fake.UseSystemMountTable();
    TReports reports;
    TDriveWatcher watcher(reports.Callback(), fake.Sources(), 60s);
    const auto before = std::chrono::steady_clock::now();
    watcher.Stop();
    // Far below the rescan interval: the stop does not wait for the timer.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    fake.AddEmptyReader();
    watcher.Stop();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(reports.Seen(), 0);
}

TEST(DriveWatcherTest, StopFromTheCallbackDoesNotHang) {
    TFakeDrives fake;
    std::atomic<int> calls{0};
    TDriveWatcher* self = nullptr;
    TReports reports;
    auto report = reports.Callback();
    TDriveWatcher watcher(
        [&] {
            ++calls;
            self->Stop();
            report();
        },
        fake.Sources(), 60s);
    self = &watcher;
    fake.AddCard("CARD");
    ASSERT_TRUE(reports.WaitFor(1, 10s));
    fake.AddCard("SECOND");
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(calls.load(), 1);
}

TEST(DriveWatcherTest, AnUnmountIsReportedAtOnce) {
    test::TFatImage card(512, "CARD");
    if (!card.Available())
        GTEST_SKIP() << card.Reason();
    TFakeDrives fake;
    fake.UseSystemMountTable();
    fake.AddDeviceOf(card.MountPoint(), TFakeDriveKind::UsbDrive);
    TReports reports;
    // The rescan would come only after a minute: the report must come from the mount table's flag.
    TDriveWatcher watcher(reports.Callback(), fake.Sources(), 60s);
    ASSERT_TRUE(card.Unmount());
    EXPECT_TRUE(reports.WaitFor(1, 20s));
}

} // namespace
} // namespace nomenta::platform
