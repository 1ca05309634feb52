#pragma once

// What every window benchmark starts from: a documents folder of its own, the shipped
// languages with an English system, and a main window that shows without Getting
// Started (which would wait for an answer that never comes).

#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "ui/main/FormMain.h"
#include "ui/widgets/CommandLine.h"
#include "ui/widgets/LocaliseForm.h"

#include <QCoreApplication>
#include <QSize>
#include <QTemporaryDir>

#include <memory>

namespace nomenta {

struct TBenchEnvironment {
    TBenchEnvironment() {
        qputenv("NOMENTA_DOCUMENTS_DIR", folder.path().toUtf8());
        TLocalisationEnvironment environment = PlatformLocalisationEnvironment(InstalledFontFamilies);
        environment.SystemLanguageId = 1033;
        environment.ShippedLanguagesFolders = {NOMENTA_SOURCE_DIR "/languages"};
        StartLocalisation(localisation, environment);
    }
    QTemporaryDir folder;
    TLocalisation localisation;
};

// Made on first use, once the benchmark's QApplication exists, and shared by all.
inline TBenchEnvironment& Environment() {
    static TBenchEnvironment environment;
    return environment;
}

// A shown main window on a new document, of the size given or its own.
inline std::unique_ptr<TfrmMain> StartedWindow(QSize size = {}) {
    auto window = std::make_unique<TfrmMain>(Environment().localisation);
    window->NoteCommandLine({QStringLiteral("bench"), NoStartWindowOption});
    if (size.isValid())
        window->resize(size);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

} // namespace nomenta
