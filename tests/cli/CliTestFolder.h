#pragma once

#include "base/Utf8Path.h"
#include "cli/Command.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace nomenta::cli::test {

// A command line test in a folder of its own, with the program's documents folder in it
// (NOMENTA_DOCUMENTS_DIR), that runs nomenta-cli in-process and keeps what it printed.
// The folder's name is not ASCII, as a Chinese user's folders are not: every path the
// commands are given has to reach the file system intact.
class TCliTestFolder : public testing::Test {
protected:
    void SetUp() override {
        folder_ = testsupport::TestFolderPath("nomenta-cli");
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "documents");
        ::setenv("NOMENTA_DOCUMENTS_DIR", Utf8Text(folder_ / "documents").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("NOMENTA_DOCUMENTS_DIR");
        std::filesystem::remove_all(folder_);
    }

    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return RunCli(args, {out_, err_});
    }
    // A file in the folder as the command line takes it: UTF-8 text.
    std::string PathOf(const std::string& name) const { return Utf8Text(FilePath(name)); }
    // The same for the file system calls of the test itself.
    std::filesystem::path FilePath(const std::string& name) const { return folder_ / Utf8Path(name); }

    std::filesystem::path folder_;
    std::ostringstream out_, err_;
};

} // namespace nomenta::cli::test
