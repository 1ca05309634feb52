#pragma once

#include <string>
#include <vector>

namespace nomenta::platform {

// The machine's all-users documents folder, without a trailing separator.
// Linux has no such folder: NOMENTA_DOCUMENTS_DIR when set (tests use it), else the
// XDG data home ($XDG_DATA_HOME, else ~/.local/share). Not created here.
std::string AllUsersDocumentsFolder();

// The folder that holds the running program, without a trailing separator.
std::string ProgramFolder();

// The folders that may hold the language files shipped with the program, most
// likely first: beside an installed program, then the source tree's copy for a
// program run from its build folder.
std::vector<std::string> ShippedLanguagesFolders();

// The platform's path separator.
char PathSeparator();

} // namespace nomenta::platform
