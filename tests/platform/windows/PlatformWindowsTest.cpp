#include "base/Utf8Path.h"
#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/windows/ReadHandle.h"

#include "FakeDrives.h"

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

// Wine renames over no file that is held open: it has no rename with POSIX semantics.
bool RunsUnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// Every reader opens a file so that others may delete or rename it meanwhile.
TEST(FilesWindowsTest, ReadersShareDeleteWithOthers) {
    const fs::path folder = fs::temp_directory_path() / ("nomenta-share-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(folder);
    const std::string path = Utf8Text(folder / "doc.mtl");
    ASSERT_TRUE(WriteFileAtomically(path, std::vector<std::uint8_t>{1, 2, 3}));
    const HANDLE reader = windows::OpenForReading(path);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(::DeleteFileW((folder / "doc.mtl").c_str())) << ::GetLastError();
    ::CloseHandle(reader);
    EXPECT_FALSE(fs::exists(folder / "doc.mtl"));
    fs::remove_all(folder);
}

// A save renames its new copy over a file that a reader of ours holds open at that
// moment (another window reading it): the save goes through, and the reader still reads
// the bytes it opened.
TEST(FilesWindowsTest, ASaveRenamesOverAFileAReaderHoldsOpen) {
    const fs::path folder = fs::temp_directory_path() / ("nomenta-held-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(folder);
    const std::string path = Utf8Text(folder / "doc.mtl");
    ASSERT_TRUE(WriteFileAtomically(path, std::vector<std::uint8_t>{1, 2, 3}));
    const HANDLE reader = windows::OpenForReading(path);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::string error;
    const bool saved = WriteFileAtomically(path, std::vector<std::uint8_t>{9}, &error);
    std::uint8_t old[3] = {};
    DWORD read = 0;
    const bool readOld = ::ReadFile(reader, old, sizeof old, &read, nullptr) && read == 3;
    ::CloseHandle(reader);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    fs::remove_all(folder);
    if (!saved && RunsUnderWine())
        GTEST_SKIP() << "Wine renames over no file that is held open: " << error;
    EXPECT_TRUE(saved) << error;
    EXPECT_TRUE(readOld);
    EXPECT_EQ(back, std::vector<std::uint8_t>{9});
}

// The read-only attribute protects a file from a save as the permissions do on Linux.
TEST(FilesWindowsTest, AReadOnlyFileIsNotSavedOver) {
    const fs::path folder = fs::temp_directory_path() / ("nomenta-ro-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(folder);
    const std::string path = Utf8Text(folder / "doc.mtl");
    ASSERT_TRUE(WriteFileAtomically(path, std::vector<std::uint8_t>{1, 2, 3}));
    ASSERT_TRUE(::SetFileAttributesW((folder / "doc.mtl").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(IsWriteProtected(path));
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, std::vector<std::uint8_t>{9}, &error));
    EXPECT_EQ(error, path + " is write-protected");
    ::SetFileAttributesW((folder / "doc.mtl").c_str(), FILE_ATTRIBUTE_NORMAL);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back, (std::vector<std::uint8_t>{1, 2, 3}));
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

// A drive table stands in for the letters: removable drives in its order, those with a
// medium first, a fixed disk never.
TEST(DrivesWindowsTest, ADriveTableTakesThePlaceOfTheLetters) {
    test::TFakeDrives fake;
    fake.AddEmptyReader();
    const std::string usb = fake.AddCard("STICK", false, test::TFakeDriveKind::UsbDrive);
    fake.AddCard("INTERNAL", true, test::TFakeDriveKind::FixedDisk);
    const std::string card = fake.AddCard("", true, test::TFakeDriveKind::SdCard);
    const std::vector<TDriveInfo> drives = ListRemovableDrives(fake.Sources());
    const std::vector<TDriveInfo> expected{
        {usb, "STICK (F:)", "NTFS", "F:", TDriveKind::UsbDrive, true},
        {card, "SD card (H:)", "FAT32", "H:", TDriveKind::SdCard, true},
        {"", "Removable disk (E:)", "", "E:", TDriveKind::RemovableDisk, false},
    };
    EXPECT_EQ(drives, expected);
    // The table is read again each time: a card taken out is gone at the next look.
    fake.Remove(card);
    EXPECT_EQ(ListRemovableDrives(fake.Sources()).size(), 2u);
}

struct TFatCase {
    const char* Name;
    const char* FileSystem;
    bool Fat;
    friend void PrintTo(const TFatCase& c, std::ostream* os) { *os << c.Name; }
};

class TableFatVolumeTest : public testing::TestWithParam<TFatCase> {};

// The drive's file system decides for every path on it, also through a folder whose name
// is not ASCII and a relative part.
TEST_P(TableFatVolumeTest, TheHoldingDrivesFileSystemDecides) {
    test::TFakeDrives fake;
    const std::string root = fake.AddVolume("CARD", GetParam().FileSystem, test::TFakeDriveKind::UsbDrive);
    const std::string folder = root + "/QZ80/\xE6\xA0\x87\xE7\xAD\xBE";
    fs::create_directories(Utf8Path(folder));
    EXPECT_EQ(IsFatVolume(root, fake.Sources()), GetParam().Fat);
    EXPECT_EQ(IsFatVolume(folder + "/../label.ini", fake.Sources()), GetParam().Fat);
    // Beside the drive's folder lies the fixed disk, which is no FAT volume.
    EXPECT_FALSE(IsFatVolume(fake.Folder(), fake.Sources()));
    fake.Remove(root);
    EXPECT_FALSE(IsFatVolume(folder, fake.Sources()));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, TableFatVolumeTest,
                         testing::Values(TFatCase{"Fat32", "FAT32", true}, TFatCase{"Fat12", "FAT", true},
                                         TFatCase{"Fat16LowerCase", "fat16", true}, TFatCase{"ExFat", "exFAT", false},
                                         TFatCase{"Ntfs", "NTFS", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DriveWatcherWindowsTest, ReportsACardThatComesAndGoes) {
    test::TFakeDrives fake;
    std::atomic<int> changes{0};
    TDriveWatcher watcher([&changes] { ++changes; }, fake.Sources(), std::chrono::milliseconds(20));
    const auto waitFor = [&changes](int count) {
        for (int i = 0; i < 250 && changes.load() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return changes.load();
    };
    const std::string root = fake.AddCard("CARD");
    EXPECT_EQ(waitFor(1), 1);
    fake.Remove(root);
    EXPECT_EQ(waitFor(2), 2);
    // Nothing changes: nothing is reported.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(changes.load(), 2);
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
