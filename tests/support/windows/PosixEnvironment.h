#pragma once

// Forced into every core test source of the Windows build: the tests set environment
// variables the POSIX way, which the Windows C library spells differently.

#include <cstdlib>

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name))
        return 0;
    // _putenv_s also sets the process environment that GetEnvironmentVariableW reads.
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) {
    return _putenv_s(name, "") == 0 ? 0 : -1;
}

// For a std::filesystem::path's c_str(), which is wide on Windows.
#include <string>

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
