#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <windows.h>

namespace nomenta::platform {
namespace {

namespace fs = std::filesystem;

// The core hands the platform UTF-8; the file must carry the same name for Windows.
TEST(FilesWindowsTest, Utf8NamesReachWindowsUnchanged) {
    const fs::path folder = fs::temp_directory_path() / ("nomenta-win-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(folder);
    const std::string name = "\xE6\xA0\x87\xE7\xAD\xBE.mtl"; // 标签.mtl
    const std::string path = reinterpret_cast<const char*>(folder.u8string().c_str()) + std::string("/") + name;
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4};
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    EXPECT_TRUE(fs::exists(folder / L"\u6807\u7B7E.mtl"));
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back, bytes);
    ASSERT_TRUE(WriteWholeFile(path, std::vector<std::uint8_t>{9}, true));
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back, std::vector<std::uint8_t>{9});
    // Only the file itself: the temporary is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    fs::remove_all(folder);
}

TEST(FoldersWindowsTest, DocumentsFolderIsTheCommonOneUnlessOverridden) {
    ASSERT_EQ(_putenv_s("NOMENTA_DOCUMENTS_DIR", ""), 0);
    const std::string common = AllUsersDocumentsFolder();
    EXPECT_TRUE(fs::is_directory(fs::u8path(common))) << common;
    EXPECT_NE(common.back(), '\\');
    ASSERT_EQ(_putenv_s("NOMENTA_DOCUMENTS_DIR", "C:\\elsewhere\\"), 0);
    EXPECT_EQ(AllUsersDocumentsFolder(), "C:\\elsewhere");
    ASSERT_EQ(_putenv_s("NOMENTA_DOCUMENTS_DIR", ""), 0);
}

TEST(FoldersWindowsTest, ProgramFolderHoldsTheRunningProgram) {
    EXPECT_TRUE(fs::exists(fs::u8path(ProgramFolder()) / "nomenta_core_tests.exe")) << ProgramFolder();
}

// The system drive and Wine's view of the Unix root are fixed disks, never removable drives.
TEST(DrivesWindowsTest, FixedDisksAreNotListed) {
    for (const TDriveInfo& drive : ListRemovableDrives(TDriveSources::System())) {
        EXPECT_NE(drive.DeviceName, "C:");
        ASSERT_EQ(drive.DeviceName.size(), 2u);
        EXPECT_EQ(drive.DeviceName[1], ':');
        EXPECT_EQ(drive.RootPath.empty(), !drive.HasMedium);
    }
    EXPECT_FALSE(IsFatVolume("", TDriveSources::System()));
    EXPECT_FALSE(IsFatVolume(fs::temp_directory_path().string(), TDriveSources::System()));
}

TEST(DriveWatcherWindowsTest, QuietWhileNothingChangesAndStopsTwice) {
    std::atomic<int> changes{0};
    TDriveWatcher watcher([&changes] { ++changes; }, TDriveSources::System(), std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    watcher.Stop();
    watcher.Stop();
    EXPECT_EQ(changes.load(), 0);
}

} // namespace
} // namespace nomenta::platform
