/*
 * Finds the folders the program uses on Linux: the data folder from an override variable, an
 * absolute XDG_DATA_HOME or the home folder, the program's own folder from /proc/self/exe, and the
 * language folders as an ordered list.
 */
#include "platform/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace nomenta::platform {

namespace {

// An unset variable and an empty one both give "", so callers test only for empty.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string WithoutTrailingSeparator(std::string path) {
    // Keeps at least one character, so "/" and "///" both end as "/", while "/a//" becomes "/a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    // Used only when neither HOME nor the password database names a home.
    return "/tmp";
}

} // namespace

std::string AllUsersDocumentsFolder() {
    if (std::string dir = Environment("NOMENTA_DOCUMENTS_DIR"); !dir.empty())
        return WithoutTrailingSeparator(dir);
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (std::string dir = Environment("XDG_DATA_HOME"); !dir.empty() && dir.front() == '/')
        return WithoutTrailingSeparator(dir);
    return WithoutTrailingSeparator(HomeFolder()) + "/.local/share";
}

std::string ProgramFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Should the current folder fail too, the error_code form gives an empty path.
    if (error)
        return std::filesystem::current_path(error).string();
    return exe.parent_path().string();
}

std::vector<std::string> ShippedLanguagesFolders() {
    std::vector<std::string> folders;
    const std::string program = ProgramFolder();
    // A source folder, when there is one, comes first in the list.
    if (std::string source = SourceLanguagesFolder(program); !source.empty())
        folders.push_back(std::move(source));
    // An installed program lives in PREFIX/bin and its languages in PREFIX/share.
    folders.push_back((std::filesystem::path(program).parent_path() / "share/nomenta/languages").string());
    folders.push_back(NOMENTA_INSTALL_LANGUAGES_DIR);
    return folders;
}

char PathSeparator() {
    return '/';
}

std::string NativePath(std::string path) {
    return path;
}

} // namespace nomenta::platform
