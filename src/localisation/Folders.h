#pragma once

#include <string>

namespace nomenta {

// Special folder ids understood by SpecialFolderPath.
enum class TSpecialFolder {
    CommonDocuments, // the all-users documents folder
};

// The platform's special folder, created if missing; no trailing separator; at most
// 260 characters. Empty when it cannot be made.
std::string SpecialFolderPath(TSpecialFolder folder);
std::string CommonDocumentsFolder();

// The program's data folder: CommonDocumentsFolder, a separator, and
// "Orvanex Security Systems/Touchscreen Nomenta/" (ends in a separator), created
// if missing. Empty when it cannot be made.
std::string DataFolder();

// The path of an ini file below CommonDocumentsFolder: the folder (with the
// subfolder, when given) is created; empty when the file name is empty, the folder
// cannot be made, or the extension is not ".ini" in any case (the folder is made
// all the same). Backslashes in the subfolder separate folders.
std::string IniFilePath(const std::string& subfolder, const std::string& fileName);

} // namespace nomenta
