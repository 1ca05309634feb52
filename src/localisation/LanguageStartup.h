#pragma once

#include "platform/Fonts.h"

#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

class TLocalisation;

// The language files the program uses by name: the English master of all texts,
// and the simplified-Chinese file that also gives the touchscreen's label words.
inline constexpr std::string_view kEnglishLanguageFile = "ENU_Orvanex.lan";
inline constexpr std::string_view kChineseLanguageFile = "Chinese.lan";

// Shown in a plain message box (the command line prints it) when a language file
// that start-up needs is missing, is not a language file or is not whole. Start-up
// adds a second line naming the file and why.
inline constexpr std::string_view kLanguageLoadErrorMessage =
    "Error loading default file, please contact your administrator";

// The label code page when the label language could not be loaded. The card holds
// GB2312 whatever the interface speaks, and the label texts are kept in its code page;
// any other would turn every Chinese name into "?" on the card.
inline constexpr int kLabelCodePageWithoutLanguage = 936;

// What start-up asks of the platform; tests give their own.
struct TLocalisationEnvironment {
    int SystemLanguageId = 0; // the system's default language id, 0 when unknown
    std::vector<std::string> InstalledFontFamilies;
    // Where the language files shipped with the program may lie, most likely first.
    std::vector<std::string> ShippedLanguagesFolders;
    // The program's data folder (ends in a separator); empty when there is none.
    std::string DataFolder;
};

// The environment of the running program, as the platform gives it. The installed fonts
// come from the GUI; without the function the list is empty.
TLocalisationEnvironment PlatformLocalisationEnvironment(const platform::TInstalledFontFamilies& fonts = {});

// The data folder followed by "Languages/": where the language files live. Empty for an
// empty data folder.
std::string LanguagesFolder(const std::string& dataFolder);

// The interface language file: "Chinese.lan" in the languages folder for the Chinese
// language ids (1028, 2052, 3076, 4100, 5124), else "ENU_Orvanex.lan".
std::string DefaultLanguageFile(const TLocalisation& state);

// Copies the shipped language files into a languages folder that does not exist yet.
// The folder appears only once every file is in it; nothing is made when no shipped
// files are found. True when the folder was made.
bool InstallShippedLanguages(const std::string& languagesPath, const std::vector<std::string>& shippedFolders);

// Fills the state before the first window: creates both language managers, sets the
// fonts and character sets, keeps the data folder, finds the languages folder in it
// (installing the shipped files when it does not exist, bringing it up to newer shipped
// files when it does: UpgradeShippedLanguages), reads the keys of the master
// "ENU_Orvanex.lan", which number every text, loads the interface language file and
// then "Chinese.lan" as the label language, each only when whole (see
// TLManager::SetMasterKeys). Returns the message the caller must show when a file could
// not be loaded, or something other than a folder stands in the languages folder's
// place, else empty. Whatever did not load shows its English defaults.
std::string StartLocalisation(TLocalisation& state, const TLocalisationEnvironment& environment);

// After a language file was saved: reloads the translated side of both managers, so
// texts, the interface font and LabelCodePage follow the new files.
void ReloadLanguages(TLocalisation& state);

// At program end: frees both managers and empties the folders and font names.
void StopLocalisation(TLocalisation& state);

} // namespace nomenta
