/*
 * A button drawn as its picture at the picture's own size (480 x 272 when there is none). It has a
 * thin grey frame at rest and a thick blue border while the mouse is over it or it has the focus.
 * Enter and leave events set hot_ and repaint.
 */
#include "ui/widgets/PictureTile.h"

#include <QPainter>

namespace nomenta {

TPictureTile::TPictureTile(const QPixmap& picture, QWidget* parent) : QAbstractButton(parent), picture_(picture) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

QSize TPictureTile::sizeHint() const {
    return picture_.isNull() ? QSize(480, 272) : picture_.deviceIndependentSize().toSize();
}

void TPictureTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(rect(), picture_);
    // One pixel in from the right and bottom, so the 1-pixel frame stays inside the widget.
    const QRect edge = rect().adjusted(0, 0, -1, -1);
    if (hot_ || hasFocus()) {
        painter.setPen(QPen(QColor(96, 140, 193), 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(2, 2, -2, -2));
    } else {
        painter.setPen(QColor(190, 198, 210));
        painter.drawRect(edge);
    }
}

void TPictureTile::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TPictureTile::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace nomenta
