#include "ui/widgets/AppIcon.h"

#include <QApplication>
#include <QString>

// Q_INIT_RESOURCE must be used outside any namespace; the pictures live in a static
// library, whose resources are not registered by themselves.
static void InitAppResources() {
    Q_INIT_RESOURCE(app);
}

namespace nomenta {

QIcon ApplicationIcon() {
    static const bool registered = [] {
        InitAppResources();
        return true;
    }();
    (void)registered;
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/app/nomenta-%1.png").arg(size), QSize(size, size));
    return icon;
}

void InstallApplicationIcon() {
    // A window without an icon of its own shows the application's.
    QApplication::setWindowIcon(ApplicationIcon());
}

} // namespace nomenta
