#pragma once

#include <QList>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace nomenta {

// The strip along the bottom of a dialog that holds its buttons, right-aligned on
// a band in the window colour under a page in the paper colour (UsePaperColours), as
// the system's own dialogs show them.
QWidget* CreateButtonBand(QWidget* parent, const QList<QPushButton*>& buttons);

// Lays a dialog out as a page in the paper colour over the band of the buttons, and
// returns the page's layout for the dialog's contents.
QVBoxLayout* CreatePageWithButtons(QWidget& dialog, const QList<QPushButton*>& buttons);

// Buttons at least the system's usual width, wider when the caption needs it.
void SetButtonWidths(const QList<QPushButton*>& buttons);

} // namespace nomenta
