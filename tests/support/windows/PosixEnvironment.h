#pragma once

// Forced into every core test source of the Windows build: the tests set environment
// variables the POSIX way, which the Windows C library spells differently.

#include <cstdlib>
#include <filesystem>
#include <string>

// The value is UTF-8, as the tests' paths are: _putenv_s would read it in the ANSI code
// page. _wputenv_s also sets the process environment that GetEnvironmentVariableW reads.
inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name))
        return 0;
    const std::string narrowName(name);
    const std::wstring wideName(narrowName.begin(), narrowName.end()); // the names are ASCII
    const std::string text(value);
    const std::wstring wideValue = std::filesystem::path(std::u8string(text.begin(), text.end())).wstring();
    return _wputenv_s(wideName.c_str(), wideValue.c_str()) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) {
    return _putenv_s(name, "") == 0 ? 0 : -1;
}

// For a std::filesystem::path's c_str(), which is wide on Windows.

inline int setenv(const char* name, const wchar_t* value, int overwrite) {
    if (!overwrite && std::getenv(name))
        return 0;
    const std::string narrow(name);
    const std::wstring wideName(narrow.begin(), narrow.end()); // the names are ASCII
    return _wputenv_s(wideName.c_str(), value) == 0 ? 0 : -1;
}

// Windows has no named pipes in the file system: a test that needs one skips.
inline int mkfifo(const char*, int) {
    return -1;
}
