#include "app/ProgramStart.h"

#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "ui/main/FormMain.h"
#include "ui/widgets/AppIcon.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/QtTranslations.h"

#include <QApplication>
#include <QMessageBox>

namespace nomenta {

int RunProgram(int& argc, char** argv, const std::function<void(QWidget& mainWindow)>& whenShown) {
    QApplication app(argc, argv);
    // Ties the windows to the desktop's menu entry (its icon and name in task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("com.orvanex.TouchscreenNomenta"));

    // The languages come first: every window takes its texts and fonts from them.
    TLocalisation localisation;
    const std::string failure =
        StartLocalisation(localisation, PlatformLocalisationEnvironment([] { return InstalledFontFamilies(); }));
    if (!failure.empty()) {
        // No window of the program exists yet, so the platform's plain box says it.
        InstallApplicationIcon();
        QMessageBox::warning(nullptr, QStringLiteral("Touchscreen Nomenta"), QString::fromStdString(failure),
                             QMessageBox::Ok);
    }

    // Qt's own dialogs and buttons speak the interface language too.
    InstallQtTranslations(localisation);

    QApplication::setApplicationName(QStringLiteral("Touchscreen Nomenta"));
    int result = 0;
    {
        TfrmMain window(localisation);
        window.show();
        if (whenShown)
            whenShown(window);
        result = QApplication::exec();
    }
    StopLocalisation(localisation);
    return result;
}

} // namespace nomenta
