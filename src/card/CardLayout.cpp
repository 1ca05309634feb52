/*
 * Resolves paths on a touchscreen card whose folder and file names may differ in case from what
 * the program expects, and reads the card's info file. CardEntryPath tries the exact name first,
 * then scans the folder for an ASCII case-insensitive match, and falls back to the name as given.
 * CardModelFolder and CardLabelFolder build on it, and every folder they return ends in the
 * platform separator.
 */
#include "card/CardLayout.h"

#include "base/Utf8Path.h"
#include "card/IniFileEx.h"
#include "document/FileError.h"
#include "document/LabelCategories.h"
#include "platform/Folders.h"

#include <filesystem>
#include <system_error>

namespace nomenta {

namespace {

namespace fs = std::filesystem;

// Appends the separator only when it is missing, so an empty folder becomes the separator alone.
std::string WithSeparator(std::string folder) {
    const char separator = platform::PathSeparator();
    if (folder.empty() || folder.back() != separator)
        folder += separator;
    return folder;
}

// Only ASCII letters are folded, so names that differ in the case of other characters never match.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(Utf8Path(path), error);
}

} // namespace

// When nothing matches, or the folder cannot be listed, the name is returned as given under
// folder, so callers always get a path to test or create.
std::string CardEntryPath(const std::string& folder, const std::string& name) {
    const std::string base = WithSeparator(folder);
    std::error_code error;
    if (fs::exists(Utf8Path(base + name), error))
        return base + name;
    // If several entries differ only in case, the first one the iterator yields wins.
    for (fs::directory_iterator it(Utf8Path(base), error), end; !error && it != end; it.increment(error)) {
        const std::string entry = Utf8Text(it->path().filename());
        if (SameNameIgnoringCase(entry, name))
            return base + entry;
    }
    return base + name;
}

std::string CardModelFolder(const std::string& root) {
    // QZ80 wins over QZ60 when both are folders. When neither is, the QZ80 path is returned
    // anyway.
    for (const char* model : {"QZ80", "QZ60"}) {
        const std::string folder = CardEntryPath(root, model);
        if (IsFolder(folder))
            return WithSeparator(folder);
    }
    return WithSeparator(WithSeparator(root) + "QZ80");
}

std::string CardLabelFolder(const std::string& modelFolder) {
    return WithSeparator(CardEntryPath(modelFolder, kCardLabelFolderName));
}

// info is reset first, so a false return leaves default values. True means only that something
// other than a folder exists at path.
bool ReadCardInfo(const std::string& path, TCardInfo& info) {
    info = TCardInfo{};
    // A folder of that name is not the touchscreen's file.
    std::error_code error;
    // fs::status follows links, so a link to a folder is refused as well.
    const fs::file_status status = fs::status(Utf8Path(path), error);
    if (!fs::exists(status) || fs::is_directory(status))
        return false;
    // If reading throws, the values read before the failure stay in info and the function still
    // returns true.
    try {
        const TMemIniFileEx ini(path);
        info.Language = ini.ReadInteger("INFO", "LANGUAGE", 0);
        const std::int32_t product = ini.ReadInteger("INFO", "PRODUCT", 0);
        // Family and Product both come from PRODUCT: the family is derived from the raw value, and
        // the normalised value is what gets stored.
        info.Family = FamilyOfProduct(product);
        info.Product = NormalisedProduct(product);
    } catch (const TFileError&) {
        // The touchscreen's file is there but unreadable: a card without values.
    }
    return true;
}

} // namespace nomenta
