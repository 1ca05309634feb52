#pragma once

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <vector>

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

// Renders a window with the windows over it, each centred on it as a modal window
// opens over its owner, in a plain frame with its caption, and keeps the picture as
// SaveScreenshot does.
inline QString SaveScreenshotWithWindows(QWidget& window, const std::vector<QWidget*>& over, const QString& name) {
    const QString folder = QStringLiteral(NOMENTA_TEST_BINARY_DIR "/screenshots");
    if (!QDir().mkpath(folder)) {
        return {};
    }
    constexpr int captionHeight = 26;
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    for (QWidget* top : over) {
        const QPixmap client = top->grab();
        const QRect frame(picture.width() / 2 - client.width() / 2 - 1,
                          picture.height() / 2 - (client.height() + captionHeight) / 2 - 1, client.width() + 2,
                          client.height() + captionHeight + 2);
        painter.fillRect(frame, QColor(0x4a, 0x5a, 0x70));
        painter.setPen(Qt::white);
        painter.setFont(top->font());
        painter.drawText(QRect(frame.left() + 8, frame.top() + 1, frame.width() - 16, captionHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, top->windowTitle());
        painter.drawPixmap(frame.left() + 1, frame.top() + 1 + captionHeight, client);
    }
    painter.end();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return picture.save(path, "PNG") ? path : QString();
}

} // namespace nomenta::test
