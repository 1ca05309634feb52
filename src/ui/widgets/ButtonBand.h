#pragma once

#include <QList>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace nomenta {

// The strip along the bottom of a dialog that holds its buttons, right-aligned on
// a grey band under a white page, as the system's own dialogs show them.
QWidget* CreateButtonBand(QWidget* parent, const QList<QPushButton*>& buttons);

// Gives a dialog the white page that the button band sets off.
void MakeWhitePage(QWidget& dialog);

// Lays a dialog out as a white page over the band of the buttons, and returns the page's
// layout for the dialog's contents.
QVBoxLayout* CreatePageWithButtons(QWidget& dialog, const QList<QPushButton*>& buttons);

// Buttons at least the system's usual width, wider when the caption needs it.
void SetButtonWidths(const QList<QPushButton*>& buttons);

} // namespace nomenta
