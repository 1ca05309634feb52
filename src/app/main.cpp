#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "ui/main/FormMain.h"
#include "ui/widgets/AppIcon.h"
#include "ui/widgets/LocaliseForm.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <new>

namespace {

int Run(int argc, char** argv) {
    QApplication app(argc, argv);
    nomenta::InstallApplicationIcon();
    // Ties the windows to the desktop's menu entry (its icon and name in task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("com.orvanex.TouchscreenNomenta"));

    // The languages come first: every window takes its texts and fonts from them.
    nomenta::TLocalisation localisation;
    const std::string failure = nomenta::StartLocalisation(
        localisation, nomenta::PlatformLocalisationEnvironment([] { return nomenta::InstalledFontFamilies(); }));
    if (!failure.empty()) {
        // No window of the program exists yet, so the platform's plain box says it.
        QMessageBox::warning(nullptr, QStringLiteral("Touchscreen Nomenta"), QString::fromStdString(failure),
                             QMessageBox::Ok);
    }

    QApplication::setApplicationName(QStringLiteral("Touchscreen Nomenta"));
    int result = 0;
    {
        nomenta::TfrmMain window(localisation);
        window.show();
        result = QApplication::exec();
    }
    nomenta::StopLocalisation(localisation);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // No window is left to show it in, and little memory to show it with.
        std::fputs("Touchscreen Nomenta: out of memory\n", stderr);
        return 1;
    }
}
