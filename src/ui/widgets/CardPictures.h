#pragma once

#include "platform/Drives.h"

#include <QIcon>
#include <QPixmap>

namespace nomenta {

// The pictures of the windows that list drives and carry a transfer. Drive icons come
// from the desktop's icon theme when it has them, so that a drive looks as it does in
// the file manager; everything else is drawn here, so the windows look the same on
// every desktop and offscreen, where no theme exists. Sizes are in places of the
// screen; ratio is the screen's device pixel ratio, at which the pictures are drawn.

// The icon of a kind of removable drive (theme icon, else a drawn card, stick or drive).
QIcon DriveIcon(platform::TDriveKind kind);

// The status picture of a drive row: a green tick for a compatible card, a red cross
// for every other verdict.
QPixmap CompatibilityPicture(bool compatible, int size, qreal ratio);

// The end picture of a transfer: a green tick in a disc, or a red cross in one.
QPixmap TransferOutcomePicture(bool succeeded, int size, qreal ratio);

// A label file (a sheet with a folded corner) and an open folder, for the lists of
// recent files and of the browse row.
QPixmap LabelFilePicture(int size, qreal ratio);
QPixmap FolderPicture(int size, qreal ratio);

// The small arrow at the right edge of the current page's row.
QPixmap PageMarkerPicture(int size, const QColor& colour, qreal ratio);

// The touchscreen keypad drawn over the top of the page list.
QPixmap TouchscreenPicture(const QSize& size, qreal ratio);

// The help page's pictures of the five steps of the main errand (1 to 5): the card out
// of the touchscreen, the card into the PC, the import, the names typed, the transfer.
QPixmap HelpStepPicture(int step, int size, qreal ratio);

} // namespace nomenta
