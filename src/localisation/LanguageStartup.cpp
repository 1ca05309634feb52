#include "localisation/LanguageStartup.h"

#include "base/NotEnoughMemory.h"
#include "base/Utf8Path.h"
#include "localisation/Folders.h"
#include "localisation/LanguageManager.h"
#include "localisation/LanguageUpgrade.h"
#include "localisation/Localisation.h"
#include "localisation/MemIniStream.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/SystemLanguage.h"

#include <filesystem>
#include <new>
#include <system_error>

namespace nomenta {

namespace fs = std::filesystem;

namespace {

bool IsChineseInterfaceLanguage(int languageId) {
    // Malay (1086) shares the Chinese code page but keeps the English interface.
    return languageId == 1028 || languageId == 2052 || languageId == 3076 || languageId == 4100 || languageId == 5124;
}

bool FolderExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(Utf8Path(path), error);
}

// The keys of the master's texts, in its order: the numbers of every text.
bool ReadMasterKeys(const std::string& path, std::vector<std::string>& keys, std::string& why) {
    std::error_code error;
    if (!fs::is_regular_file(Utf8Path(path), error)) {
        why = "there is no such file";
        return false;
    }
    try {
        std::vector<std::uint8_t> bytes;
        if (!platform::ReadWholeFile(path, bytes, &why, kMaxLanguageFileBytes))
            return false;
        TMemoryStream stream(std::move(bytes));
        const TMemIniStream store(&stream);
        why = LanguageFileDamage(store);
        if (!why.empty())
            return false;
        store.GetKeyNames(LanguageSection::TranslatedText, keys);
        return true;
    } catch (const std::bad_alloc&) {
        why = std::string(kNotEnoughMemory);
        return false;
    }
}

// "…Languages" when something other than a folder stands where the languages folder
// should be; the trailing separator would hide a file of that name from the checks.
bool NoFolderInTheWay(const std::string& folder, std::string& why) {
    fs::path path = Utf8Path(folder);
    if (!path.has_filename())
        path = path.parent_path();
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status) || fs::is_directory(status))
        return true;
    why = "it is no folder";
    return false;
}

// The message start-up gives when a language file cannot be used: the plain message,
// and on a line of its own which file and why, for whoever mends the installation.
std::string LoadFailure(TLocalisation& state, const std::string& path, const std::string& why) {
    state.LabelCodePage = kLabelCodePageWithoutLanguage;
    return std::string(kLanguageLoadErrorMessage) + "\n" + path + ": " + why;
}

} // namespace

TLocalisationEnvironment PlatformLocalisationEnvironment(const platform::TInstalledFontFamilies& fonts) {
    TLocalisationEnvironment environment;
    environment.SystemLanguageId = platform::SystemDefaultLanguageId();
    if (fonts)
        environment.InstalledFontFamilies = fonts();
    environment.ShippedLanguagesFolders = platform::ShippedLanguagesFolders();
    environment.DataFolder = DataFolder();
    return environment;
}

std::string LanguagesFolder(const std::string& dataFolder) {
    if (dataFolder.empty())
        return {};
    return dataFolder + "Languages" + platform::PathSeparator();
}

std::string DefaultLanguageFile(const TLocalisation& state) {
    return state.LanguagesPath + std::string(IsChineseInterfaceLanguage(state.SystemLanguageId) ? kChineseLanguageFile
                                                                                                : kEnglishLanguageFile);
}

bool InstallShippedLanguages(const std::string& languagesPath, const std::vector<std::string>& shippedFolders) {
    const std::vector<std::string> files = ShippedLanguageFiles(shippedFolders);
    if (files.empty())
        return false;
    // Fill a folder beside and rename it into place, so that an interrupted copy never
    // leaves a languages folder with only some of the files.
    const fs::path folder = Utf8Path(languagesPath).lexically_normal().parent_path();
    fs::path staging = folder;
    staging += ".new~";
    std::error_code error;
    fs::remove_all(staging, error);
    if (!fs::create_directories(staging, error) && error)
        return false;
    bool copied = true;
    for (const std::string& file : files) {
        std::vector<std::uint8_t> bytes;
        if (!platform::ReadWholeFile(file, bytes, nullptr, kMaxLanguageFileBytes) ||
            !platform::WriteFileAtomically(Utf8Text(staging / Utf8Path(file).filename()), bytes)) {
            copied = false;
            break;
        }
    }
    if (copied) {
        fs::rename(staging, folder, error);
        copied = !error;
    }
    if (!copied)
        fs::remove_all(staging, error);
    return copied && platform::SyncFolder(Utf8Text(folder.parent_path()));
}

std::string StartLocalisation(TLocalisation& state, const TLocalisationEnvironment& environment) {
    state.InterfaceLanguageManager = std::make_unique<TLManager>(&state);
    state.LabelLanguageManager = std::make_unique<TLManager>(&state);
    state.SystemLanguageId = environment.SystemLanguageId;

    state.InterfaceCharset = SystemCharset(environment.SystemLanguageId);
    state.InterfaceFontName = ChooseFontName(state.InterfaceCharset, environment.InstalledFontFamilies);
    state.LabelCharset = 134;
    state.LabelFontName = ChooseFontName(134, environment.InstalledFontFamilies);

    state.DataFolder = environment.DataFolder;
    state.LanguagesPath = LanguagesFolder(environment.DataFolder);
    std::string why;
    if (!NoFolderInTheWay(state.LanguagesPath, why))
        return LoadFailure(state, state.LanguagesPath, why);
    // No installer puts the files into the documents folder here, so the first start
    // does it; from then on the folder is the user's, as the translator edits it, and a
    // newer program brings its texts in without undoing the translator's.
    if (!state.LanguagesPath.empty() && !FolderExists(state.LanguagesPath))
        InstallShippedLanguages(state.LanguagesPath, environment.ShippedLanguagesFolders);
    UpgradeShippedLanguages(state.LanguagesPath, environment.ShippedLanguagesFolders);
    if (!FolderExists(state.LanguagesPath)) {
        state.LabelCodePage = kLabelCodePageWithoutLanguage;
        return {};
    }

    state.InterfaceLanguageManager->SetLanguagesFolder(state.LanguagesPath);
    state.LabelLanguageManager->SetLanguagesFolder(state.LanguagesPath);

    // Both files are checked against the master, which numbers every text.
    const std::string master = state.LanguagesPath + std::string(kEnglishLanguageFile);
    std::vector<std::string> masterKeys;
    if (!ReadMasterKeys(master, masterKeys, why))
        return LoadFailure(state, master, why);
    state.InterfaceLanguageManager->SetMasterKeys(masterKeys);
    state.LabelLanguageManager->SetMasterKeys(std::move(masterKeys));

    const std::string interfaceFile = DefaultLanguageFile(state);
    if (!state.InterfaceLanguageManager->LoadDefaultAndTranslatedFile(interfaceFile, &why))
        return LoadFailure(state, interfaceFile, why);
    const std::string labelFile = state.LanguagesPath + std::string(kChineseLanguageFile);
    if (!state.LabelLanguageManager->LoadDefaultAndTranslatedFile(labelFile, &why))
        return LoadFailure(state, labelFile, why);
    return {};
}

void ReloadLanguages(TLocalisation& state) {
    if (state.InterfaceLanguageManager)
        state.InterfaceLanguageManager->LoadTranslatedFile(DefaultLanguageFile(state));
    if (!state.LabelLanguageManager ||
        !state.LabelLanguageManager->LoadTranslatedFile(state.LanguagesPath + std::string(kChineseLanguageFile)))
        state.LabelCodePage = kLabelCodePageWithoutLanguage;
}

void StopLocalisation(TLocalisation& state) {
    state.InterfaceLanguageManager.reset();
    state.LabelLanguageManager.reset();
    state.DataFolder.clear();
    state.LanguagesPath.clear();
    state.InterfaceFontName.clear();
    state.LabelFontName.clear();
}

} // namespace nomenta
