/*
 * Registers the start pictures' Qt resources once, on the first call, through a function-local
 * static. Loads a picture by name, taking its "@2x.png" file on screens above ratio 1 and the
 * plain file when that one is missing.
 */
#include "ui/start/StartResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitStartResources() {
    Q_INIT_RESOURCE(start);
}

namespace nomenta {

void EnsureStartPictures() {
    static const bool registered = [] {
        InitStartResources();
        return true;
    }();
    (void)registered;
}

QPixmap StartPicture(const QString& name, qreal ratio) {
    EnsureStartPictures();
    const QString path = QStringLiteral(":/start/") + name;
    if (ratio <= 1)
        return QPixmap(path);
    QPixmap picture(QString(path).replace(QStringLiteral(".png"), QStringLiteral("@2x.png")));
    if (picture.isNull())
        return QPixmap(path);
    picture.setDevicePixelRatio(2);
    return picture;
}

} // namespace nomenta
