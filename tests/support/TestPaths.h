#pragma once

#include "base/Utf8Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace nomenta::testsupport {

// Part of every test folder's name: Chinese, an accented letter and a blank. Windows
// reads a path given to it as narrow text in the ANSI code page, where these name
// another file (or none), so every test that works in such a folder also shows that the
// core hands its UTF-8 paths on intact.
inline const std::string kNonAsciiName = "\xE6\xA0\x87\xE7\xAD\xBE \xC3\x89tiquettes"; // 标签 Étiquettes
// A document's name in the same spirit.
inline const std::string kNonAsciiDocument = "\xE5\xAE\xA2\xE6\x88\xB7.mtl"; // 客户.mtl

// A folder name for the running test, unique to the process and the test:
// "<prefix>-<pid>-<suite>-<test> 标签 Étiquettes" below the system's temporary folder.
inline std::filesystem::path TestFolderPath(const std::string& prefix) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return std::filesystem::temp_directory_path() / Utf8Path(name + " " + kNonAsciiName);
}

} // namespace nomenta::testsupport
