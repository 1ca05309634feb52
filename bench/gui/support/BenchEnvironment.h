#pragma once

// What every window benchmark starts from: a documents folder of its own, the shipped
// languages with an English system, and a main window that shows without Getting
// Started (which would wait for an answer that never comes).

#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "ui/main/FormMain.h"
#include "ui/widgets/CommandLine.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/ModalWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QSize>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

// The main of every window benchmark: offscreen unless a platform is named, one
// application, then the benchmarks asked for. With rejectModalWindows every modal window
// closes at once, as nobody is there to answer it (Getting Started among them).
inline int RunWindowBenchmarks(int argc, char** argv, bool rejectModalWindows = false) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (rejectModalWindows)
        SetModalRunnerForTests([](QDialog&) { return int(QDialog::Rejected); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace nomenta
