#pragma once

#include "cli/Command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace nomenta::cli::test {

// A command line test in a folder of its own, with the program's documents folder in it
// (NOMENTA_DOCUMENTS_DIR), that runs nomenta-cli in-process and keeps what it printed.
class TCliTestFolder : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("nomenta-cli-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "documents");
        ::setenv("NOMENTA_DOCUMENTS_DIR", (folder_ / "documents").c_str(), 1);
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
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
    std::ostringstream out_, err_;
};

} // namespace nomenta::cli::test
