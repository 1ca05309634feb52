#pragma once

#include <QIcon>

namespace nomenta {

// The program's icon (the touchscreen with a name tag and its SD card) at every size
// drawn; the desktop's menu entry shows the same pictures.
QIcon ApplicationIcon();

// Makes the program's icon the icon of every window, the ones made before and after.
void InstallApplicationIcon();

} // namespace nomenta
