#include "ui/widgets/ButtonBand.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nomenta {

namespace {

const QColor BandColour(240, 240, 240);
const QColor BandEdge(223, 223, 223);
constexpr int MinimumButtonWidth = 88;

} // namespace

QWidget* CreateButtonBand(QWidget* parent, const QList<QPushButton*>& buttons) {
    auto* band = new QWidget(parent);
    band->setObjectName(QStringLiteral("pnlButtons"));
    QPalette colours = band->palette();
    colours.setColor(QPalette::Window, BandColour);
    band->setPalette(colours);
    band->setAutoFillBackground(true);

    auto* edge = new QFrame(band);
    edge->setFrameShape(QFrame::HLine);
    edge->setFrameShadow(QFrame::Plain);
    QPalette edgeColours = edge->palette();
    edgeColours.setColor(QPalette::WindowText, BandEdge);
    edge->setPalette(edgeColours);
    edge->setFixedHeight(1);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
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

void MakeWhitePage(QWidget& dialog) {
    QPalette colours = dialog.palette();
    colours.setColor(QPalette::Window, Qt::white);
    dialog.setPalette(colours);
    dialog.setAutoFillBackground(true);
}

QVBoxLayout* CreatePageWithButtons(QWidget& dialog, const QList<QPushButton*>& buttons) {
    MakeWhitePage(dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* page = new QVBoxLayout;
    page->setContentsMargins(16, 14, 16, 14);
    page->setSpacing(8);
    layout->addLayout(page, 1);
    layout->addWidget(CreateButtonBand(&dialog, buttons));
    return page;
}

void SetButtonWidths(const QList<QPushButton*>& buttons) {
    for (QPushButton* button : buttons) {
        button->setMinimumWidth(std::max(MinimumButtonWidth, button->sizeHint().width()));
    }
}

} // namespace nomenta
