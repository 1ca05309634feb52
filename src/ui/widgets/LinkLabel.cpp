#include "ui/widgets/LinkLabel.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace nomenta {

namespace {

const QColor LinkColour(96, 140, 193);
const QColor HotLinkColour(0, 0, 128);

} // namespace

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    SetHot(false);
}

void TLinkLabel::SetHot(bool hot) {
    hot_ = hot;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, hot ? HotLinkColour : LinkColour);
    setPalette(colours);
}

void TLinkLabel::enterEvent(QEnterEvent* event) {
    SetHot(true);
    QLabel::enterEvent(event);
}

void TLinkLabel::leaveEvent(QEvent* event) {
    SetHot(false);
    QLabel::leaveEvent(event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked();
    }
}

void TLinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && !font().underline()) {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
    }
}

} // namespace nomenta
