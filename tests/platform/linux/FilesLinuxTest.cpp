/*
 * Exercises on Linux the platform file helpers: the atomic save, the whole-file read with its size
 * limit, the write-protection check, and the device read and flush calls. Each test gets a fresh
 * folder from the FilesTest fixture, which SetUp creates and TearDown removes. Most tests count
 * the folder's entries after a save or a failed save, which shows that no temporary was left
 * behind. Parameterized suites run one test body over tables of cases: symbolic links, file modes,
 * protected files, entries that are not regular files, and leftover temporaries.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace nomenta::platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep concurrent runs and separate tests apart. The
        // remove_all before creating the folder clears whatever an earlier run with the same id
        // left there.
        folder_ = fs::temp_directory_path() / ("nomenta-files-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Builds the full path of an entry in this test's folder, for example "doc.mtl" becomes
    // folder_/doc.mtl.
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    static std::vector<std::uint8_t> Read(const std::string& path) {
        std::vector<std::uint8_t> bytes;
        // This uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in
        // functions that return void. A failed read is still reported, and the caller gets
        // whatever bytes were filled.
        EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
        return bytes;
    }
    static mode_t ModeOf(const std::string& path) {
        struct stat info {};
        // lstat reports the link itself rather than its target, so callers can check S_ISLNK and
        // see that a save kept a link.
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode;
    }

    fs::path folder_;
};

const std::vector<std::uint8_t> kOld{1, 2, 3};
const std::vector<std::uint8_t> kNew{9, 8};

TEST_F(FilesTest, ReplacesAndLeavesNoTemporaryBehind) {
    const std::string path = (folder_ / "a.bin").string();
    const std::vector<std::uint8_t> first{1, 2, 3}, second{9};
    ASSERT_TRUE(WriteFileAtomically(path, first));
    ASSERT_TRUE(WriteFileAtomically(path, second));
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back, second);
    // A count of exactly one entry means the second save's temporary did not stay beside a.bin.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, FailureKeepsTheOldFile) {
    const std::string path = (folder_ / "keep.bin").string();
    ASSERT_TRUE(WriteFileAtomically(path, std::vector<std::uint8_t>{7, 7}));
    // A folder standing where the new file would be renamed to makes the rename fail.
    const std::string blocked = (folder_ / "dir").string();
    // The child makes the blocking folder non-empty.
    fs::create_directories(fs::path(blocked) / "child");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(blocked, std::vector<std::uint8_t>{1}, &error));
    // The error must name the path that failed.
    EXPECT_NE(error.find("dir"), std::string::npos);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back, (std::vector<std::uint8_t>{7, 7}));
    // The two entries are keep.bin and dir, so the failed save left no temporary.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(FilesTest, MissingFolderAndMissingFileFail) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically((folder_ / "no/such/x.bin").string(), std::vector<std::uint8_t>{1}, &error));
    EXPECT_FALSE(error.empty());
    // back starts non-empty so the test can show that a failed read empties it.
    std::vector<std::uint8_t> back{1};
    EXPECT_FALSE(ReadWholeFile((folder_ / "missing").string(), back, &error));
    EXPECT_TRUE(back.empty());
    // Asking to read a folder also fails.
    EXPECT_FALSE(ReadWholeFile(folder_.string(), back, &error));
}

// A save through a symbolic link writes the file the link leads to and keeps the
// link, however the link names it.
struct TLinkCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Links; // link name, what it holds ("@" = the folder)
    const char* Saved;                                      // the name the save is given
    const char* Target;                                     // the file that must get the bytes
    // This is false only for the Dangling case, where the save must create the file that the link
    // points to.
    bool TargetExists;
};

class SaveThroughLink : public FilesTest, public testing::WithParamInterface<TLinkCase> {};

TEST_P(SaveThroughLink, WritesTheTargetAndKeepsTheLink) {
    const TLinkCase& c = GetParam();
    fs::create_directories(folder_ / "real");
    if (c.TargetExists) {
        ASSERT_TRUE(WriteFileAtomically(PathOf(c.Target), kOld));
    }
    for (const auto& [link, to] : c.Links) {
        // A leading "@" is replaced by the test folder, so "@/real/doc.mtl" becomes an absolute
        // link. Any other text stays relative to the folder that holds the link.
        const std::string text = to.starts_with("@") ? (folder_.string() + to.substr(1)) : to;
        fs::create_symlink(text, folder_ / link);
    }
    ASSERT_TRUE(WriteFileAtomically(PathOf(c.Saved), kNew));
    // The saved name must still be a link and must not have become a regular file.
    EXPECT_TRUE(S_ISLNK(ModeOf(PathOf(c.Saved))));
    for (const auto& link : c.Links)
        EXPECT_TRUE(S_ISLNK(ModeOf(PathOf(link.first)))) << link.first;
    EXPECT_EQ(Read(PathOf(c.Target)), kNew);
    EXPECT_EQ(Read(PathOf(c.Saved)), kNew);
    // Nothing left beside the target but the target itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "real"), fs::directory_iterator()), 1);
}

// The lambda turns each case's Name into the test name, for example
// SaveThroughLink/WritesTheTargetAndKeepsTheLink/Chain.
INSTANTIATE_TEST_SUITE_P(
    Links, SaveThroughLink,
    testing::Values(
        TLinkCase{"Relative", {{"doc.mtl", "real/doc.mtl"}}, "doc.mtl", "real/doc.mtl", true},
        TLinkCase{"Absolute", {{"doc.mtl", "@/real/doc.mtl"}}, "doc.mtl", "real/doc.mtl", true},
        TLinkCase{
            "Chain", {{"first.mtl", "second.mtl"}, {"second.mtl", "real/doc.mtl"}}, "first.mtl", "real/doc.mtl", true},
        TLinkCase{"Dangling", {{"doc.mtl", "real/new.mtl"}}, "doc.mtl", "real/new.mtl", false}),
    [](const testing::TestParamInfo<TLinkCase>& info) { return info.param.Name; });

TEST_F(FilesTest, ALinkLoopIsRefused) {
    // a leads to b and b leads back to a, so resolving either never reaches a file.
    fs::create_symlink("b", folder_ / "a");
    fs::create_symlink("a", folder_ / "b");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(PathOf("a"), kNew, &error));
    // The error must name the path the save was given.
    EXPECT_NE(error.find(PathOf("a")), std::string::npos) << error;
}

class SaveKeepsMode : public FilesTest, public testing::WithParamInterface<mode_t> {};

TEST_P(SaveKeepsMode, OfTheFileItReplaces) {
    const std::string path = PathOf("settings.ini");
    ASSERT_TRUE(WriteFileAtomically(path, kOld));
    // The mode is changed between the two saves, so the second save must carry over the mode of
    // the file it replaces.
    ASSERT_EQ(::chmod(path.c_str(), GetParam()), 0);
    ASSERT_TRUE(WriteFileAtomically(path, kNew));
    // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
    // sticky bits.
    EXPECT_EQ(ModeOf(path) & 07777, GetParam());
    EXPECT_EQ(Read(path), kNew);
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveKeepsMode, testing::Values(0600, 0640, 0755, 0660, 0200));

// A file without write permission is not replaced, although its folder would let a new
// file take its place: the user protected it.
class WriteProtectedFile : public FilesTest, public testing::WithParamInterface<mode_t> {};

TEST_P(WriteProtectedFile, IsNotSavedOver) {
    const std::string path = PathOf("names.mtl");
    ASSERT_TRUE(WriteFileAtomically(path, kOld));
    // None of the modes in this suite sets the owner's write bit.
    ASSERT_EQ(::chmod(path.c_str(), GetParam()), 0);
    EXPECT_TRUE(IsWriteProtected(path));
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, kNew, &error));
    // The message must match this exact text, which is the path followed by " is write-protected".
    EXPECT_EQ(error, path + " is write-protected");
    EXPECT_EQ(Read(path), kOld);
    // The refused save must also leave the permissions untouched.
    EXPECT_EQ(ModeOf(path) & 07777, GetParam());
    // Through a link too.
    fs::create_symlink("names.mtl", folder_ / "link.mtl");
    EXPECT_FALSE(WriteFileAtomically(PathOf("link.mtl"), kNew, &error));
    EXPECT_EQ(Read(path), kOld);
    // The two entries are names.mtl and link.mtl; neither refused save left a temporary.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2) << "no temporary left";
}

INSTANTIATE_TEST_SUITE_P(Modes, WriteProtectedFile, testing::Values(0444, 0400, 0555));

TEST_F(FilesTest, ANewFileOrAWritableOneIsNoWriteProtectedFile) {
    // A name with no file behind it counts as unprotected, so a first save is allowed.
    EXPECT_FALSE(IsWriteProtected(PathOf("none.mtl")));
    ASSERT_TRUE(WriteFileAtomically(PathOf("doc.mtl"), kOld));
    EXPECT_FALSE(IsWriteProtected(PathOf("doc.mtl")));
}

TEST_F(FilesTest, SaveKeepsOwnerAndGroupWherePermitted) {
    // Changing a file's owner needs the superuser, so the test is skipped for anyone else.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another owner";
    const std::string path = PathOf("owned.ini");
    ASSERT_TRUE(WriteFileAtomically(path, kOld));
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    ASSERT_TRUE(WriteFileAtomically(path, kNew));
    struct stat info {};
    // Plain stat is used here; path is a regular file, not a link.
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 8765u);
}

// Anything but a regular file at the name is left alone, with a message that says why.
struct TOddCase {
    const char* Name;
    // Make builds the odd entry at the given path. ASSERT works inside it because the lambdas
    // return void.
    void (*Make)(const std::string& path);
};

class SaveOverOddFile : public FilesTest, public testing::WithParamInterface<TOddCase> {};

TEST_P(SaveOverOddFile, IsRefusedAndLeavesItAlone) {
    const std::string path = PathOf("odd");
    GetParam().Make(path);
    // The whole mode, type bits included, is kept so the test can show the entry's kind did not
    // change.
    const mode_t before = ModeOf(path);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, kNew, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_EQ(ModeOf(path), before);
    // Only LinkToFifo creates a second entry, its "target" fifo, so that case expects two entries
    // and every other case expects one.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()),
              fs::exists(folder_ / "target") ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveOverOddFile,
    testing::Values(TOddCase{"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
                    TOddCase{"Folder", [](const std::string& p) { fs::create_directory(p); }},
                    TOddCase{"LinkToDevice", [](const std::string& p) { fs::create_symlink("/dev/null", p); }},
                    TOddCase{"LinkToFifo",
                             [](const std::string& p) {
                                 const std::string target = (fs::path(p).parent_path() / "target").string();
                                 ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
                                 // The link text is relative, so it resolves to the fifo beside
                                 // the link.
                                 fs::create_symlink("target", p);
                             }}),
    [](const testing::TestParamInfo<TOddCase>& info) { return info.param.Name; });

// Temporaries that a crash left beside a file go at its next save; those of other
// files, those of a save still under way (locked) and fresh ones stay.
struct TStaleCase {
    const char* Name;
    const char* Entry;
    bool Locked;
    bool Fresh;
    // Removed is the expected outcome: whether the save of doc.mtl deletes Entry.
    bool Removed;
};

class StaleTemporaries : public FilesTest, public testing::WithParamInterface<TStaleCase> {};

TEST_P(StaleTemporaries, AreRemovedOnlyWhenLeftByACrashedSaveOfTheSameFile) {
    const TStaleCase& c = GetParam();
    const std::string entry = PathOf(c.Entry);
    // The leftover is made as a regular file through the save under test.
    ASSERT_TRUE(WriteFileAtomically(entry, kOld));
    if (!c.Fresh) {
        // utimensat takes the access time first and the modification time second. Both are set an
        // hour back so the entry no longer counts as fresh.
        const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, entry.c_str(), hourAgo, 0), 0);
    }
    // The entry is opened in every case, so the cases differ only in whether an exclusive lock is
    // taken.
    const int lock = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    if (c.Locked) {
        // LOCK_NB makes the lock fail at once instead of waiting. Holding the lock stands for
        // another save that is still under way.
        ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    }
    // Saving doc.mtl is what looks for leftovers next to it. The lock is released only afterwards,
    // so it covers the whole save.
    ASSERT_TRUE(WriteFileAtomically(PathOf("doc.mtl"), kNew));
    ::close(lock);
    EXPECT_EQ(fs::exists(entry), !c.Removed);
    EXPECT_EQ(Read(PathOf("doc.mtl")), kNew);
}

INSTANTIATE_TEST_SUITE_P(Entries, StaleTemporaries,
                         testing::Values(TStaleCase{"LeftByACrash", ".doc.mtl.0a1b2c3d~", false, false, true},
                                         TStaleCase{"UpperCaseDigits", ".doc.mtl.0A1B2C3D~", false, false, true},
                                         TStaleCase{"SaveUnderWay", ".doc.mtl.0a1b2c3d~", true, false, false},
                                         TStaleCase{"JustCreated", ".doc.mtl.0a1b2c3d~", false, true, false},
                                         TStaleCase{"OfAnotherFile", ".doc2.mtl.0a1b2c3d~", false, false, false},
                                         TStaleCase{"NotHexadecimal", ".doc.mtl.0a1b2c3g~", false, false, false},
                                         TStaleCase{"WrongLength", ".doc.mtl.0a1b2c3~", false, false, false},
                                         TStaleCase{"NoTilde", ".doc.mtl.0a1b2c3d", false, false, false}),
                         [](const testing::TestParamInfo<TStaleCase>& info) { return info.param.Name; });

// Reading accepts regular files only: a pipe would block and a device never end.
struct TUnreadableCase {
    const char* Name;
    void (*Make)(const std::string& path);
};

class ReadOddFile : public FilesTest, public testing::WithParamInterface<TUnreadableCase> {};

TEST_P(ReadOddFile, IsRefusedAtOnce) {
    const std::string path = PathOf("odd");
    GetParam().Make(path);
    // bytes starts non-empty to show that a refused read clears it.
    std::vector<std::uint8_t> bytes{1};
    std::string error;
    EXPECT_FALSE(ReadWholeFile(path, bytes, &error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadOddFile,
    testing::Values(TUnreadableCase{"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
                    TUnreadableCase{"Zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
                    TUnreadableCase{"Folder", [](const std::string& p) { fs::create_directory(p); }}),
    [](const testing::TestParamInfo<TUnreadableCase>& info) { return info.param.Name; });

TEST_F(FilesTest, ReadingStopsAtTheLimit) {
    const std::string path = PathOf("big.bin");
    // 3 << 20 is 3,145,728 bytes of 0x41.
    const std::vector<std::uint8_t> bytes(3 << 20, 0x41);
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    std::vector<std::uint8_t> back;
    std::string error;
    // A limit equal to the file's size still passes. One byte less fails and leaves back empty.
    EXPECT_TRUE(ReadWholeFile(path, back, &error, bytes.size()));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(ReadWholeFile(path, back, &error, bytes.size() - 1));
    EXPECT_TRUE(back.empty());
    EXPECT_NE(error.find("larger than 2 MB"), std::string::npos) << error;
}

// How many bytes this process has had the storage layer fetch so far.
long long BytesFetchedFromStorage() {
    // The read_bytes line of /proc/self/io counts the bytes this process caused to be fetched from
    // storage. The loop reads key and value pairs until it finds that key. It returns -1 when the
    // file cannot be read or the key never appears.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "read_bytes:")
            return value;
    return -1;
}

// A card's read-back must see what the device holds: once StartReadingFromDevice has
// dropped the files' cached pages and had them fetched again, every file is fetched from
// the device, and reading them without dropping anything more gives their bytes.
TEST_F(FilesTest, FilesStartedReadingFromTheDeviceAreFetchedFromIt) {
    std::vector<std::string> paths;
    std::vector<std::vector<std::uint8_t>> contents;
    for (int i = 0; i < 5; ++i) {
        paths.push_back(PathOf("L" + std::to_string(i) + ".UBL"));
        contents.emplace_back(4096, static_cast<std::uint8_t>(0x30 + i));
        ASSERT_TRUE(WriteWholeFile(paths.back(), contents.back(), true));
    }
    std::vector<std::uint8_t> back;
    std::error_code error;
    // This probe read checks whether device fetches can be seen at all. If the counter is
    // unavailable (-1) or does not move, the test skips.
    const long long start = BytesFetchedFromStorage();
    ASSERT_TRUE(ReadWholeFileFromDevice(paths[0], back, error));
    if (start < 0 || BytesFetchedFromStorage() == start)
        GTEST_SKIP() << "the temporary folder's file system reads nothing from a device (tmpfs)";

    const long long before = BytesFetchedFromStorage();
    StartReadingFromDevice(paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        ASSERT_TRUE(ReadWholeFileFromDevice(paths[i], back, error, true)) << error.message();
        EXPECT_EQ(back, contents[i]) << paths[i];
    }
    // Five files of 4096 bytes each mean at least 20,480 bytes fetched since before.
    EXPECT_GE(BytesFetchedFromStorage() - before, 5 * 4096);

    // A file that is not there is left for the read to report.
    const std::vector<std::string> missing{PathOf("gone.UBL")};
    // A missing file is given to StartReadingFromDevice without any error being checked there. The
    // failure shows up in the later read, as no_such_file_or_directory.
    StartReadingFromDevice(missing);
    EXPECT_FALSE(ReadWholeFileFromDevice(missing[0], back, error, true));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

// A file whose writing to the device was only started is flushed after; a file that is
// not there says so when flushed.
TEST_F(FilesTest, FilesStartedWritingToTheDeviceFlushOrSayWhyNot) {
    const std::vector<std::string> paths{PathOf("AL01.UBL.part"), PathOf("gone.UBL.part")};
    const std::vector<std::uint8_t> bytes(4096, 0x41);
    std::error_code error;
    // TFlush::Start only starts the write toward the device, and FlushFile then completes it for
    // that path.
    ASSERT_TRUE(WriteWholeFile(paths[0], bytes, TFlush::Start, error)) << error.message();
    EXPECT_TRUE(FlushFile(paths[0], error)) << error.message();
    // A successful flush leaves the error_code empty.
    EXPECT_FALSE(error);
    // The second path was never written, so flushing it reports no_such_file_or_directory.
    EXPECT_FALSE(FlushFile(paths[1], error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    std::vector<std::uint8_t> back;
    // Reading the file back from the device gives the bytes that were written.
    ASSERT_TRUE(ReadWholeFileFromDevice(paths[0], back, error)) << error.message();
    EXPECT_EQ(back, bytes);
}

} // namespace
} // namespace nomenta::platform
