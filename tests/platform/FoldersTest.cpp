#include "platform/Folders.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace nomenta::platform {
namespace {

namespace fs = std::filesystem;

class SourceLanguagesFolderTest : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void WriteMarker(const std::string& text) {
        std::ofstream(folder_ / kSourceLanguagesFileName, std::ios::binary) << text;
    }

    fs::path folder_ = testsupport::TestFolderPath("nomenta-source-languages");
};

TEST_F(SourceLanguagesFolderTest, AProgramWithoutTheFileBesideItHasNone) {
    EXPECT_EQ(SourceLanguagesFolder(Utf8Text(folder_)), "");
}

TEST_F(SourceLanguagesFolderTest, TheFileNamesTheFolderOnItsFirstLine) {
    WriteMarker("/src/nomenta/languages\r\nanything else");
    EXPECT_EQ(SourceLanguagesFolder(Utf8Text(folder_)), "/src/nomenta/languages");
}

// The test program is made by the build, which puts the file beside it: run from the
// build folder, it finds the source tree's languages before any installed ones.
TEST(ShippedLanguagesFolders, ABuiltProgramLooksInTheSourceTreeFirst) {
    const std::vector<std::string> folders = ShippedLanguagesFolders();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(fs::path(folders.front()), fs::path(NOMENTA_TEST_SOURCE_DIR "/languages"));
}

} // namespace
} // namespace nomenta::platform
