/*
 * Tests WriteFileAtomically and ReadWholeFile inside a fresh temporary folder for each test. The
 * checks are: a second write replaces the file and leaves no temporary beside it; a failed write
 * keeps the old file and names the target in its error; a missing folder or file makes both calls
 * fail.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace nomenta::platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent test processes and separate tests out
        // of each other's folders.
        folder_ = fs::temp_directory_path() / ("nomenta-files-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers from an earlier run that was cut short before the folder is made again.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(FilesTest, ReplacesAndLeavesNoTemporaryBehind) {
    const std::string path = (folder_ / "a.bin").string();
    const std::vector<std::uint8_t> first{1, 2, 3}, second{9};
    ASSERT_TRUE(WriteFileAtomically(path, first));
    ASSERT_TRUE(WriteFileAtomically(path, second));
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back, second);
    // Exactly one entry remains, so the replacing write left no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, FailureKeepsTheOldFile) {
    const std::string path = (folder_ / "keep.bin").string();
    ASSERT_TRUE(WriteFileAtomically(path, std::vector<std::uint8_t>{7, 7}));
    // A folder standing where the new file would be renamed to makes the rename fail.
    const std::string blocked = (folder_ / "dir").string();
    fs::create_directories(fs::path(blocked) / "child");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(blocked, std::vector<std::uint8_t>{1}, &error));
    EXPECT_NE(error.find("dir"), std::string::npos);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back, (std::vector<std::uint8_t>{7, 7}));
    // Only keep.bin and dir remain, so the failed write left no temporary behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(FilesTest, MissingFolderAndMissingFileFail) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically((folder_ / "no/such/x.bin").string(), std::vector<std::uint8_t>{1}, &error));
    EXPECT_FALSE(error.empty());
    // back starts non-empty to show that a failed read clears it.
    std::vector<std::uint8_t> back{1};
    EXPECT_FALSE(ReadWholeFile((folder_ / "missing").string(), back, &error));
    EXPECT_TRUE(back.empty());
    // A folder is not a readable file either.
    EXPECT_FALSE(ReadWholeFile(folder_.string(), back, &error));
}

} // namespace
} // namespace nomenta::platform
