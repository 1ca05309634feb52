#include "localisation/Folders.h"

#include "base/Utf8.h"
#include "base/Utf8Path.h"
#include "platform/Folders.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace nomenta {

namespace {

// Paths longer than this do not fit the buffers of the settings and dialog code.
constexpr std::size_t kMaxPath = 260;

// A path's length as Windows counts it, in UTF-16 code units: the path is UTF-8 text,
// in which a Chinese character takes three bytes but counts as one. A path that is not
// UTF-8 counts its bytes.
std::size_t PathLength(const std::string& path) {
    const std::optional<std::u16string> units = Utf8ToUtf16(path);
    return units ? units->size() : path.size();
}

bool MakeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(Utf8Path(path), error);
    return !error && std::filesystem::is_directory(Utf8Path(path), error);
}

// Subfolder names are written with backslashes in places; on this platform they
// name nested folders, not file names that contain a backslash.
std::string WithPlatformSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '\\', platform::PathSeparator());
    return path;
}

std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The extension of a file name from its last dot, dot included; empty without one.
std::string Extension(const std::string& fileName) {
    const auto dot = fileName.find_last_of('.');
    if (dot == std::string::npos || fileName.find_first_of("/\\", dot) != std::string::npos)
        return {};
    return fileName.substr(dot);
}

} // namespace

std::string SpecialFolderPath(TSpecialFolder folder) {
    std::string path;
    switch (folder) {
    case TSpecialFolder::CommonDocuments:
        path = platform::AllUsersDocumentsFolder();
        break;
    }
    while (path.size() > 1 && path.back() == platform::PathSeparator())
        path.pop_back();
    if (path.empty() || PathLength(path) > kMaxPath || !MakeFolder(path))
        return {};
    return path;
}

std::string CommonDocumentsFolder() {
    return SpecialFolderPath(TSpecialFolder::CommonDocuments);
}

std::string DataFolder() {
    const std::string documents = CommonDocumentsFolder();
    // Without the documents folder the data folder would land at the file system's root.
    if (documents.empty())
        return {};
    const char separator = platform::PathSeparator();
    std::string folder =
        documents + separator + "Orvanex Security Systems" + separator + "Touchscreen Nomenta" + separator;
    return MakeFolder(folder) ? folder : std::string();
}

std::string IniFilePath(const std::string& subfolder, const std::string& fileName) {
    if (fileName.empty())
        return {};
    const std::string documents = CommonDocumentsFolder();
    if (documents.empty())
        return {};
    const char separator = platform::PathSeparator();
    std::string folder = documents + separator;
    if (!subfolder.empty()) {
        folder += WithPlatformSeparators(subfolder);
        if (folder.back() != separator)
            folder += separator;
    }
    if (!MakeFolder(folder))
        return {};
    if (UpperCase(Extension(fileName)) != ".INI")
        return {};
    return folder + fileName;
}

} // namespace nomenta
