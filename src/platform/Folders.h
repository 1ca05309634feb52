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
// likely first: for a program run from its build folder the source tree's (see
// SourceLanguagesFolder), else where the installation keeps them.
std::vector<std::string> ShippedLanguagesFolders();

// The name of the file that the build puts beside a program it makes, naming the source
// tree's language folder. Installing a program leaves it behind.
inline constexpr const char* kSourceLanguagesFileName = "nomenta-source-languages.txt";

// The folder that the file named above, beside the program in programFolder, names (its
// first line); empty when there is no such file, as for an installed program.
std::string SourceLanguagesFolder(const std::string& programFolder);

// The platform's path separator.
char PathSeparator();

// A path as the system writes it, for a person to read: on Windows every slash that the
// core's paths carry becomes a backslash; elsewhere the path is unchanged.
std::string NativePath(std::string path);

} // namespace nomenta::platform
