#include "localisation/LanguageStartup.h"

#include "base/Utf8Path.h"
#include "localisation/Folders.h"
#include "localisation/LanguageManager.h"
#include "localisation/LanguageUpgrade.h"
#include "localisation/Localisation.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/SystemLanguage.h"

#include <filesystem>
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

bool LoadPair(TLManager& manager, const std::string& path) {
    return manager.LoadDefaultAndTranslatedFile(path);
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

    if (!LoadPair(*state.InterfaceLanguageManager, DefaultLanguageFile(state))) {
        state.LabelCodePage = kLabelCodePageWithoutLanguage;
        return std::string(kLanguageLoadErrorMessage);
    }
    if (!LoadPair(*state.LabelLanguageManager, state.LanguagesPath + std::string(kChineseLanguageFile))) {
        state.LabelCodePage = kLabelCodePageWithoutLanguage;
        return std::string(kLanguageLoadErrorMessage);
    }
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
