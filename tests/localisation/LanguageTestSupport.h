#pragma once

#include "support/FileSizeLimit.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace nomenta::testsupport {

// A fresh folder per test, removed afterwards.
class TTemporaryFolder {
public:
    TTemporaryFolder() {
        path_ = TestFolderPath("nomenta-lan");
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TTemporaryFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of a file in the folder, as text.
    std::string operator/(const std::string& name) const { return Utf8Text(path_ / Utf8Path(name)); }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(Utf8Path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines joined with CR LF after each, as language files are written.
inline std::string CrLf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (auto line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// The shipped language files in the source tree.
inline std::string ShippedLanguagesSource() {
    return std::string(NOMENTA_TEST_SOURCE_DIR) + "/languages";
}

// Sets an environment variable for the life of the object.
class TEnvironmentVariable {
public:
    TEnvironmentVariable(const char* name, const std::string* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            hadOld_ = true;
            old_ = old;
        }
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    TEnvironmentVariable(const char* name, const std::string& value) : TEnvironmentVariable(name, &value) {}
    ~TEnvironmentVariable() {
        if (hadOld_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }
    TEnvironmentVariable(const TEnvironmentVariable&) = delete;
    TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

private:
    const char* name_;
    bool hadOld_ = false;
    std::string old_;
};

} // namespace nomenta::testsupport
