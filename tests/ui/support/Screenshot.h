#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace nomenta::test {

// Renders a widget (without the window frame, which the window system draws) and
// keeps it as <build folder>/screenshots/<name>.png, so that a person can look at
// what a test laid out. Returns the file's path, or an empty text when it could
// not be written.
inline QString SaveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = QStringLiteral(NOMENTA_TEST_BINARY_DIR "/screenshots");
    if (!QDir().mkpath(folder)) {
        return {};
    }
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget.grab().save(path, "PNG") ? path : QString();
}

} // namespace nomenta::test
