/*
 * Lays out dialogs as a padded page in paper colours above a right-aligned button band in the
 * desktop's window colours, with a one-pixel rule along the band's top edge; SetButtonWidths
 * separately sets minimum button widths.
 */
#include "ui/widgets/ButtonBand.h"

#include "ui/widgets/PaletteColours.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nomenta {

namespace {

const QColor BandEdge(223, 223, 223);
constexpr int MinimumButtonWidth = 88;

} // namespace

QWidget* CreateButtonBand(QWidget* parent, const QList<QPushButton*>& buttons) {
    auto* band = new QWidget(parent);
    band->setObjectName(QStringLiteral("pnlButtons"));
    // The band is in the window colours of the desktop, under a page in its paper colours.
    QPalette colours = band->palette();
    const QPalette desktop = QApplication::palette(band);
    // Both roles are copied for all three colour groups so the band keeps the desktop colours when
    // the dialog is inactive or disabled, instead of the paper colours it inherits.
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            colours.setColor(group, role, desktop.color(group, role));
    band->setPalette(colours);
    // Without auto-fill the band would not paint its Window colour, and the page colour would show
    // through.
    band->setAutoFillBackground(true);

    auto* edge = new QFrame(band);
    edge->setFrameShape(QFrame::HLine);
    edge->setFrameShadow(QFrame::Plain);
    QPalette edgeColours = edge->palette();
    edgeColours.setColor(QPalette::WindowText, ForPalette(BandEdge, edgeColours));
    edge->setPalette(edgeColours);
    edge->setFixedHeight(1);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    // The stretch before the buttons pushes them to the right edge, in the order given.
    row->addStretch();
    for (QPushButton* button : buttons) {
        button->setParent(band);
        row->addWidget(button);
    }
    auto* layout = new QVBoxLayout(band);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edge);
    layout->addLayout(row);
    return band;
}

QVBoxLayout* CreatePageWithButtons(QWidget& dialog, const QList<QPushButton*>& buttons) {
    UsePaperColours(dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* page = new QVBoxLayout;
    page->setContentsMargins(16, 14, 16, 14);
    page->setSpacing(8);
    // Stretch 1 gives all extra height to the page, so the band keeps its natural height at the
    // bottom.
    layout->addLayout(page, 1);
    layout->addWidget(CreateButtonBand(&dialog, buttons));
    return page;
}

void SetButtonWidths(const QList<QPushButton*>& buttons) {
    for (QPushButton* button : buttons) {
        // E.g. a 70 px size hint gives 88 px, while a 120 px hint stays at 120.
        button->setMinimumWidth(std::max(MinimumButtonWidth, button->sizeHint().width()));
    }
}

} // namespace nomenta
