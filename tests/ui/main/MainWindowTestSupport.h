#pragma once

#include "document/MTDataFile.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "ui/main/FormMain.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/ModalWindows.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace nomenta::test {

// The language ids the tests start the program in.
inline constexpr int kEnglishSystem = 1033;
inline constexpr int kChineseSystem = 2052;

// A documents folder of its own for one test, so that the settings, the language files
// and the label files of a test never meet another's or the user's. Set before anything
// asks for the data folder.
class TTestDocuments {
public:
    TTestDocuments() { qputenv("NOMENTA_DOCUMENTS_DIR", folder_.path().toUtf8()); }
    ~TTestDocuments() { qunsetenv("NOMENTA_DOCUMENTS_DIR"); }
    QString Path() const { return folder_.path(); }
    // A file name in the documents folder.
    QString File(const QString& name) const { return folder_.filePath(name); }

private:
    QTemporaryDir folder_;
};

// The localisation state as the program starts it on a system of the language id,
// with the shipped language files copied into the test's documents folder.
inline void StartTestLocalisation(TLocalisation& localisation, int systemLanguageId) {
    TLocalisationEnvironment environment = PlatformLocalisationEnvironment(InstalledFontFamilies);
    environment.SystemLanguageId = systemLanguageId;
    environment.ShippedLanguagesFolders = {NOMENTA_TEST_SOURCE_DIR "/languages"};
    StartLocalisation(localisation, environment);
}

// Every window the main window opens closes at once, as with its close box, so that a
// test of the main window never waits in a modal loop: Getting Started opens by itself
// as soon as the window is shown. Set in the test class's init().
inline void CloseSecondaryWindowsAtOnce() {
    SetModalRunnerForTests([](QDialog&) { return int(QDialog::Rejected); });
}

// The main window shown and started: the posted start message has made the new Chinese
// KAV document "Untitled.mtl".
inline std::unique_ptr<TfrmMain> ShowStartedMainWindow(TLocalisation& localisation) {
    auto window = std::make_unique<TfrmMain>(localisation);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    QCoreApplication::processEvents();
    return window;
}

// A started main window (ShowStartedMainWindow) over a documents folder of its own, in
// the interface of the system language given; what the main window tests build on.
class TStartedMainWindow {
public:
    explicit TStartedMainWindow(int systemLanguage = kEnglishSystem) {
        StartTestLocalisation(localisation, systemLanguage);
        window = ShowStartedMainWindow(localisation);
    }
    ~TStartedMainWindow() {
        window.reset();
        StopLocalisation(localisation);
    }
    TStartedMainWindow(const TStartedMainWindow&) = delete;
    TStartedMainWindow& operator=(const TStartedMainWindow&) = delete;

    TMTDataFile& Document() { return window->Document(); }
    QAction* Action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QTabWidget* Tabs() { return window->findChild<QTabWidget*>(QStringLiteral("pgCtrlMain")); }

    TTestDocuments documents;
    TLocalisation localisation;
    std::unique_ptr<TfrmMain> window;
};

} // namespace nomenta::test
