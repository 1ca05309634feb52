#pragma once

#include <QPixmap>
#include <QString>

namespace nomenta {

// Registers the pictures of the start-up and file setup windows (":/start/...").
// They are compiled into the static GUI library, where nothing else would pull them
// into the program; every window that shows one calls this first. Safe to repeat.
void EnsureStartPictures();

// One of those pictures by its name ("about.png"), for a screen of the device pixel
// ratio: on a screen of more pixels than places its copy of twice the pixels
// ("about@2x.png"), so that it is shown as sharp as the window around it.
QPixmap StartPicture(const QString& name, qreal ratio);

} // namespace nomenta
