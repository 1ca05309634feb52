#pragma once

#include "localisation/Folders.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "ui/widgets/LocaliseForm.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

namespace nomenta::test {

// The system languages the windows are tried in: the interface then runs on
// "ENU_Orvanex.lan" or "Chinese.lan" of the source tree's languages folder.
inline constexpr int EnglishUnitedStates = 1033;
inline constexpr int ChinesePRC = 2052;

// The localisation of a program started on a system of the given language, with the
// shipped language files installed into a temporary documents folder.
class TTestLanguages {
public:
    explicit TTestLanguages(int systemLanguageId) {
        qputenv("NOMENTA_DOCUMENTS_DIR", documents_.path().toLocal8Bit());
        TLocalisationEnvironment environment;
        environment.SystemLanguageId = systemLanguageId;
        environment.InstalledFontFamilies = InstalledFontFamilies();
        environment.ShippedLanguagesFolders = {NOMENTA_TEST_SOURCE_DIR "/languages"};
        environment.DataFolder = DataFolder();
        LoadError = StartLocalisation(State, environment);
    }
    ~TTestLanguages() {
        StopLocalisation(State);
        qunsetenv("NOMENTA_DOCUMENTS_DIR");
    }
    TTestLanguages(const TTestLanguages&) = delete;
    TTestLanguages& operator=(const TTestLanguages&) = delete;

    TLocalisation State;
    std::string LoadError;

private:
    QTemporaryDir documents_;
};

} // namespace nomenta::test
