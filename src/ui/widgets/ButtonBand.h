#pragma once

#include <QList>

class QPushButton;
class QWidget;

namespace nomenta {

// The strip along the bottom of a dialog that holds its buttons, right-aligned on
// a band in the window colour under a page in the paper colour (UsePaperColours), as
// the system's own dialogs show them.
QWidget* CreateButtonBand(QWidget* parent, const QList<QPushButton*>& buttons);

// Buttons at least the system's usual width, wider when the caption needs it.
void SetButtonWidths(const QList<QPushButton*>& buttons);

} // namespace nomenta
