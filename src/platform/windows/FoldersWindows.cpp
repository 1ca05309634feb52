#include "platform/Folders.h"

#include "platform/windows/WideText.h"

#include <algorithm>
#include <filesystem>
#include <shlobj.h>
#include <utility>
#include <windows.h>

namespace nomenta::platform {

namespace {

using windows::EnvironmentUtf8;
using windows::WideToUtf8;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Keeps the separator of a drive's root ("C:\"), which without it would name the
// drive's current folder instead.
std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && IsSeparator(path.back()) && !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    return path;
}

} // namespace

std::string AllUsersDocumentsFolder() {
    if (std::string dir = EnvironmentUtf8("NOMENTA_DOCUMENTS_DIR"); !dir.empty())
        return WithoutTrailingSeparator(dir);
    // Made when missing: a fresh Windows account may not have it yet.
    wchar_t folder[MAX_PATH] = {};
    if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                                     folder)))
        return WithoutTrailingSeparator(WideToUtf8(folder));
    // Without one (a stripped-down system), the folder beside the program keeps the files.
    return ProgramFolder();
}

std::string ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return WideToUtf8(std::filesystem::current_path().wstring());
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return WideToUtf8(std::filesystem::path(path).parent_path().wstring());
}

std::vector<std::string> ShippedLanguagesFolders() {
    // A Windows installation keeps the languages in a folder beside the program; a
    // program run from its build folder finds the source tree's.
    const std::string program = ProgramFolder();
    std::vector<std::string> folders;
    if (std::string source = SourceLanguagesFolder(program); !source.empty())
        folders.push_back(std::move(source));
    folders.push_back(program + "/languages");
    return folders;
}

// Every Win32 call takes "/" as well as "\\", so the core builds its paths the same
// way on every system; a window shows a path with the native separators.
char PathSeparator() {
    return '/';
}

std::string NativePath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

} // namespace nomenta::platform
