/*
 * Draws the program's small pictures with QPainter: drive icons, tick and cross verdicts, a label
 * file, a folder, a page marker, the touchscreen scene and the help steps. Most pictures go
 * through Draw32. It makes a transparent Canvas at the screen's pixel ratio and scales a painter,
 * so each paint function lays its shapes out on a fixed 32 x 32 grid whatever size is asked for.
 * The helpers in the unnamed namespace take a box or a centre, so the public functions reuse them
 * at different places and sizes. DriveIcon prefers the desktop theme and otherwise draws its own
 * pixmaps; TouchscreenPicture alone lays out in places directly, because its size need not be
 * square.
 */
#include "ui/widgets/CardPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace nomenta {

namespace {

// Colours shared by several pictures: kGreen for a success disc, the removable disk's light and
// the help arrows, kRed for a failure disc, kCardBlue for every drawn card, and kOutline for the
// edges of the stick, the disk and the monitor.
const QColor kGreen(12, 167, 0);
const QColor kRed(205, 38, 38);
const QColor kCardBlue(44, 94, 160);
const QColor kOutline(70, 78, 90);

// A transparent picture of size places of the screen, with ratio pixels a place: the
// painting is laid out in places and drawn at the screen's resolution.
QPixmap Canvas(const QSize& size, qreal ratio) {
    // Size in device pixels, rounded: an 18-place picture at ratio 1.5 is 27 x 27 pixels. Setting
    // the ratio afterwards makes the painter see it again as 18 x 18 places.
    QPixmap picture(QSizeF(QSizeF(size) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn, leaving
    // every unpainted place transparent.
    picture.fill(Qt::transparent);
    return picture;
}

// Paints into a square picture of size places whose drawing is laid out on a 32 x 32 grid.
QPixmap Draw32(int size, qreal ratio, const std::function<void(QPainter&)>& paint) {
    QPixmap picture = Canvas(QSize(size, size), ratio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps one grid unit to size / 32 places. For size 48 a unit is 1.5 places, so the stick's 14
    // x 20 body covers 21 x 30 places.
    painter.scale(size / 32.0, size / 32.0);
    paint(painter);
    return picture;
}

// A micro SD card: a notched body with gold contacts.
void PaintCard(QPainter& painter, const QRectF& box, const QColor& body) {
    const qreal w = box.width();
    const qreal h = box.height();
    // Traced from the top left. The top edge stops at 62% of the width, steps down 10% of the
    // height for the notch, then runs to a rounded top right. The other three corners are rounded
    // with quadratic curves over 8% of the width and 6% of the height, and the path ends where it
    // began.
    QPainterPath outline;
    outline.moveTo(box.left() + w * 0.08, box.top());
    outline.lineTo(box.left() + w * 0.62, box.top());
    outline.lineTo(box.left() + w * 0.62, box.top() + h * 0.10);
    outline.lineTo(box.left() + w * 0.92, box.top() + h * 0.10);
    outline.quadTo(box.right(), box.top() + h * 0.10, box.right(), box.top() + h * 0.18);
    outline.lineTo(box.right(), box.bottom() - h * 0.06);
    outline.quadTo(box.right(), box.bottom(), box.right() - w * 0.08, box.bottom());
    outline.lineTo(box.left() + w * 0.08, box.bottom());
    outline.quadTo(box.left(), box.bottom(), box.left(), box.bottom() - h * 0.06);
    outline.lineTo(box.left(), box.top() + h * 0.06);
    outline.quadTo(box.left(), box.top(), box.left() + w * 0.08, box.top());
    // The body is shaded from a lighter top left to a darker bottom right of the given colour,
    // with an outline darker still.
    QLinearGradient shade(box.topLeft(), box.bottomRight());
    shade.setColorAt(0, body.lighter(125));
    shade.setColorAt(1, body.darker(115));
    painter.setPen(QPen(body.darker(160), 0.8));
    painter.setBrush(shade);
    painter.drawPath(outline);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(226, 184, 72));
    const int contacts = 6;
    // Six contacts share 78% of the width, starting 10% in. On the 18-wide SD card each step is 18
    // * 0.78 / 6 = 2.34, and each contact takes 60% of that, 1.404, leaving the rest as a gap.
    const qreal step = w * 0.78 / contacts;
    for (int i = 0; i < contacts; ++i)
        painter.drawRoundedRect(QRectF(box.left() + w * 0.10 + i * step, box.top() + h * 0.20, step * 0.6, h * 0.2),
                                0.5, 0.5);
    // A translucent white label across the lower part of the card.
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(QRectF(box.left() + w * 0.16, box.top() + h * 0.56, w * 0.68, h * 0.26), 1, 1);
}

void PaintSdCard(QPainter& painter) {
    // Centred on the grid: 7 + 18 + 7 = 32 across and 2.5 + 27 + 2.5 = 32 down.
    PaintCard(painter, QRectF(7, 2.5, 18, 27), kCardBlue);
}

void PaintUsbStick(QPainter& painter) {
    painter.setPen(QPen(kOutline, 0.8));
    painter.setBrush(QColor(200, 204, 210));
    // The metal plug with its two square holes sits on top of the blue body, which runs from grid
    // row 10 to 30 and carries a white branching sketch.
    painter.drawRect(QRectF(12, 2.5, 8, 8));
    painter.setBrush(kOutline);
    painter.drawRect(QRectF(13.8, 4.5, 1.6, 1.6));
    painter.drawRect(QRectF(16.6, 4.5, 1.6, 1.6));
    QLinearGradient shade(QPointF(9, 0), QPointF(23, 0));
    shade.setColorAt(0, QColor(74, 132, 206));
    shade.setColorAt(1, QColor(36, 84, 150));
    painter.setBrush(shade);
    painter.drawRoundedRect(QRectF(9, 10, 14, 20), 3, 3);
    painter.setPen(QPen(QColor(255, 255, 255, 220), 1.2));
    painter.drawLine(QPointF(16, 15), QPointF(16, 25));
    painter.drawLine(QPointF(16, 18), QPointF(13, 16.5));
    painter.drawLine(QPointF(16, 20.5), QPointF(19, 19));
}

void PaintRemovableDisk(QPainter& painter) {
    QLinearGradient shade(QPointF(0, 9), QPointF(0, 25));
    shade.setColorAt(0, QColor(236, 238, 242));
    shade.setColorAt(1, QColor(176, 182, 192));
    painter.setPen(QPen(kOutline, 0.9));
    painter.setBrush(shade);
    // A wide grey casing, then a dark slot on its left and a green light at its bottom right.
    painter.drawRoundedRect(QRectF(3, 9, 26, 15), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 64, 72));
    painter.drawRoundedRect(QRectF(7, 13.5, 13, 3), 1.2, 1.2);
    painter.setBrush(kGreen);
    painter.drawEllipse(QPointF(24.5, 19.5), 1.5, 1.5);
}

QPixmap DrawnDriveIcon(platform::TDriveKind kind, int size) {
    // Drawn at ratio 1 only; DriveIcon adds one such pixmap for each size. A kind not named in the
    // switch paints nothing and leaves the picture transparent.
    return Draw32(size, 1, [kind](QPainter& painter) {
        switch (kind) {
        case platform::TDriveKind::SdCard:
            PaintSdCard(painter);
            break;
        case platform::TDriveKind::UsbDrive:
            PaintUsbStick(painter);
            break;
        case platform::TDriveKind::RemovableDisk:
            PaintRemovableDisk(painter);
            break;
        }
    });
}

void PaintTick(QPainter& painter, const QPointF& centre, qreal radius, const QColor& colour) {
    QPainterPath tick;
    // Points are fractions of the radius from the centre, so the tick scales with its disc. With
    // radius 14.5 the stroke is 14.5 * 0.28 = 4.06 units wide, with round caps and joins.
    tick.moveTo(centre + QPointF(-radius * 0.52, radius * 0.02));
    tick.lineTo(centre + QPointF(-radius * 0.14, radius * 0.42));
    tick.lineTo(centre + QPointF(radius * 0.56, -radius * 0.38));
    QPen pen(colour, radius * 0.28, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(tick, pen);
}

void PaintCross(QPainter& painter, const QPointF& centre, qreal radius, const QColor& colour) {
    QPen pen(colour, radius * 0.26, Qt::SolidLine, Qt::RoundCap);
    // Unlike PaintTick, this sets the painter's pen, which stays set after the call. With radius
    // 14.5 each arm reaches d = 5.8 units from the centre.
    painter.setPen(pen);
    const qreal d = radius * 0.4;
    painter.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
    painter.drawLine(centre + QPointF(-d, d), centre + QPointF(d, -d));
}

void PaintDisc(QPainter& painter, const QPointF& centre, qreal radius, const QColor& colour) {
    // The gradient's centre sits up and to the left of the disc, by 0.35 and 0.45 of the radius,
    // and reaches 1.5 radii, so the disc looks lit from the top left.
    QRadialGradient shade(centre - QPointF(radius * 0.35, radius * 0.45), radius * 1.5);
    shade.setColorAt(0, colour.lighter(135));
    shade.setColorAt(1, colour.darker(110));
    painter.setPen(QPen(colour.darker(130), radius * 0.06));
    painter.setBrush(shade);
    painter.drawEllipse(centre, radius, radius);
}

QPixmap OkOrCross(bool ok, int size, qreal ratio) {
    return Draw32(size, ratio, [ok](QPainter& painter) {
        const QPointF centre(16, 16);
        // A radius of 14.5 around (16, 16) leaves a margin of 1.5 units on every side, room for
        // the outline pen.
        PaintDisc(painter, centre, 14.5, ok ? kGreen : kRed);
        if (ok)
            PaintTick(painter, centre, 14.5, Qt::white);
        else
            PaintCross(painter, centre, 14.5, Qt::white);
    });
}

void PaintSheet(QPainter& painter, const QRectF& box) {
    // The folded corner is 32% of the width square; for the label file's 19-wide sheet that is
    // 6.08 units.
    const qreal fold = box.width() * 0.32;
    QPainterPath sheet;
    sheet.moveTo(box.topLeft());
    sheet.lineTo(box.right() - fold, box.top());
    sheet.lineTo(box.right(), box.top() + fold);
    sheet.lineTo(box.bottomRight());
    sheet.lineTo(box.bottomLeft());
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(120, 130, 146), 0.9));
    painter.setBrush(Qt::white);
    painter.drawPath(sheet);
    // The fold is drawn after the sheet with the same pen, so its lighter triangle and its edges
    // lie on top of the cut corner.
    QPainterPath corner;
    corner.moveTo(box.right() - fold, box.top());
    corner.lineTo(box.right() - fold, box.top() + fold);
    corner.lineTo(box.right(), box.top() + fold);
    painter.setBrush(QColor(222, 228, 238));
    painter.drawPath(corner);
}

void PaintMonitor(QPainter& painter, const QRectF& screen) {
    painter.setPen(QPen(kOutline, 1));
    painter.setBrush(QColor(60, 66, 78));
    painter.drawRoundedRect(screen, 1.5, 1.5);
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0, QColor(168, 206, 246));
    glass.setColorAt(1, QColor(92, 146, 214));
    painter.setBrush(glass);
    painter.setPen(Qt::NoPen);
    // The glass is inset 1.5 units inside the dark frame. The neck and foot below add 5 units
    // beneath the screen box, so callers must leave that room under it.
    painter.drawRect(screen.adjusted(1.5, 1.5, -1.5, -1.5));
    painter.setBrush(QColor(90, 96, 108));
    painter.drawRect(QRectF(screen.center().x() - 2, screen.bottom(), 4, 3));
    painter.drawRoundedRect(QRectF(screen.center().x() - 6, screen.bottom() + 3, 12, 2), 1, 1);
}

// The wall-mounted touchscreen: a dark bezel, a lit screen with a few keys.
void PaintTouchscreen(QPainter& painter, const QRectF& box) {
    QLinearGradient bezel(box.topLeft(), box.bottomLeft());
    bezel.setColorAt(0, QColor(74, 80, 92));
    bezel.setColorAt(1, QColor(32, 36, 44));
    painter.setPen(QPen(QColor(20, 22, 28), 1));
    painter.setBrush(bezel);
    // Corners are 8% of the shorter side: for help step 1's 20 x 16 box that is 1.28.
    const qreal radius = std::min(box.width(), box.height()) * 0.08;
    painter.drawRoundedRect(box, radius, radius);
    // The screen is inset 8% at each side, 10% at the top and 20% at the bottom, where the green
    // light goes. In a 20 x 16 box this leaves a 16.8 x 11.2 screen.
    const QRectF screen =
        box.adjusted(box.width() * 0.08, box.height() * 0.1, -box.width() * 0.08, -box.height() * 0.2);
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0, QColor(120, 182, 240));
    glass.setColorAt(1, QColor(40, 98, 176));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glass);
    painter.drawRect(screen);
    // Keys of the keypad's screen, three by two.
    const qreal gap = screen.width() * 0.05;
    // Four gaps across three keys, one on each outer side and two between them, and three gaps
    // down two rows. On the 16.8 x 11.2 screen, gap = 0.84, so each key is (16.8 - 3.36) / 3 =
    // 4.48 wide and (11.2 - 2.52) / 2 = 4.34 high.
    const qreal keyWidth = (screen.width() - 4 * gap) / 3;
    const qreal keyHeight = (screen.height() - 3 * gap) / 2;
    painter.setBrush(QColor(255, 255, 255, 70));
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawRoundedRect(QRectF(screen.left() + gap + column * (keyWidth + gap),
                                           screen.top() + gap + row * (keyHeight + gap), keyWidth, keyHeight),
                                    radius * 0.4, radius * 0.4);
    painter.setBrush(QColor(12, 167, 0));
    // The light is centred 10% of the height above the bottom, inside the 20% band left under the
    // screen, with a radius of 3.5% of the height.
    painter.drawEllipse(QPointF(box.center().x(), box.bottom() - box.height() * 0.1), box.height() * 0.035,
                        box.height() * 0.035);
}

} // namespace

QIcon DriveIcon(platform::TDriveKind kind) {
    // Any kind other than SdCard and UsbDrive keeps the generic removable media name.
    const char* themeName = "drive-removable-media";
    if (kind == platform::TDriveKind::SdCard)
        themeName = "media-flash-sd-mmc";
    else if (kind == platform::TDriveKind::UsbDrive)
        themeName = "drive-removable-media-usb";
    const QString name = QString::fromLatin1(themeName);
    // The theme's icon is returned as it is, with no drawn pixmaps added.
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    // Up to twice the largest size a list asks for, for screens of twice the pixels.
    QIcon icon;
    // Nothing is cached; each call without a theme icon draws all six pixmaps anew.
    for (int size : {16, 24, 32, 48, 64, 96})
        icon.addPixmap(DrawnDriveIcon(kind, size));
    return icon;
}

QPixmap CompatibilityPicture(bool compatible, int size, qreal ratio) {
    // Draws the same picture as TransferOutcomePicture for the same flag.
    return OkOrCross(compatible, size, ratio);
}

QPixmap TransferOutcomePicture(bool succeeded, int size, qreal ratio) {
    return OkOrCross(succeeded, size, ratio);
}

QPixmap LabelFilePicture(int size, qreal ratio) {
    return Draw32(size, ratio, [](QPainter& painter) {
        // The sheet is centred on the grid. Four ruled lines start 3.6 apart at row 13, and the
        // fourth stops at 17, where the card drawn last begins and covers the lower right corner.
        PaintSheet(painter, QRectF(6.5, 2.5, 19, 27));
        painter.setPen(QPen(QColor(160, 170, 186), 1.2, Qt::SolidLine, Qt::RoundCap));
        for (int line = 0; line < 4; ++line)
            painter.drawLine(QPointF(10, 13 + line * 3.6), QPointF(line == 3 ? 17 : 22, 13 + line * 3.6));
        PaintCard(painter, QRectF(17, 17, 11, 13.5), kCardBlue);
    });
}

QPixmap FolderPicture(int size, qreal ratio) {
    return Draw32(size, ratio, [](QPainter& painter) {
        // The back with its tab is drawn first. The front flap leans right, running 6 to 30 at its
        // top and 3 to 27 at its bottom, so the folder looks open.
        painter.setPen(QPen(QColor(176, 130, 30), 0.9));
        painter.setBrush(QColor(240, 196, 84));
        QPainterPath back;
        back.moveTo(3, 7);
        back.lineTo(12, 7);
        back.lineTo(14.5, 9.5);
        back.lineTo(27, 9.5);
        back.lineTo(27, 26);
        back.lineTo(3, 26);
        back.closeSubpath();
        painter.drawPath(back);
        QLinearGradient front(QPointF(0, 12), QPointF(0, 27));
        front.setColorAt(0, QColor(255, 222, 128));
        front.setColorAt(1, QColor(244, 188, 60));
        painter.setBrush(front);
        QPainterPath flap;
        flap.moveTo(6, 13);
        flap.lineTo(30, 13);
        flap.lineTo(27, 26);
        flap.lineTo(3, 26);
        flap.closeSubpath();
        painter.drawPath(flap);
    });
}

QPixmap PageMarkerPicture(int size, const QColor& colour, qreal ratio) {
    return Draw32(size, ratio, [colour](QPainter& painter) {
        // A chevron symmetric about row 16, stroked 3.4 units wide with round caps and joins and
        // never filled, so only the colour given shows.
        QPainterPath arrow;
        arrow.moveTo(11, 7);
        arrow.lineTo(21, 16);
        arrow.lineTo(11, 25);
        painter.strokePath(arrow, QPen(colour, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    });
}

QPixmap TouchscreenPicture(const QSize& size, qreal ratio) {
    // Laid out in places of the given size rather than on the 32 grid. The wall gradient fills the
    // whole canvas, so this picture, unlike the others, has no transparent places.
    QPixmap picture = Canvas(size, ratio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(QPointF(0, 0), QPointF(0, size.height()));
    wall.setColorAt(0, QColor(232, 240, 250));
    wall.setColorAt(1, QColor(204, 220, 240));
    painter.fillRect(QRect(QPoint(0, 0), size), wall);
    const qreal height = size.height() * 0.74;
    const qreal width = height * 1.3;
    // The unit is 74% of the height and 1.3 times as wide, centred, then moved left by 8% of the
    // width. For 400 x 120 it is 115.44 x 88.8 at (110.28, 15.6), and the card, half as high,
    // starts 24 places to its right at 249.72.
    const QRectF unit((size.width() - width) / 2 - size.width() * 0.08, (size.height() - height) / 2, width, height);
    PaintTouchscreen(painter, unit);
    // The card beside the unit, on its way in.
    const qreal cardHeight = height * 0.5;
    PaintCard(
        painter,
        QRectF(unit.right() + size.width() * 0.06, unit.center().y() - cardHeight / 2, cardHeight * 0.68, cardHeight),
        kCardBlue);
    painter.setPen(QPen(QColor(150, 170, 196), 1));
    // The line sits half a place above the bottom, so a 1-place pen covers the last row of places
    // exactly instead of half falling outside the picture.
    painter.drawLine(QPointF(0, size.height() - 0.5), QPointF(size.width(), size.height() - 0.5));
    return picture;
}

QPixmap HelpStepPicture(int step, int size, qreal ratio) {
    return Draw32(size, ratio, [step](QPainter& painter) {
        // Steps 1 to 4 have their own cases; any other number, 5 or out of range, draws the fifth
        // picture.
        switch (step) {
        case 1: // the card out of the touchscreen
            PaintTouchscreen(painter, QRectF(1.5, 5, 20, 16));
            PaintCard(painter, QRectF(20, 14, 10, 14), kCardBlue);
            break;
        case 2: // the card into the PC
            PaintMonitor(painter, QRectF(2, 4, 22, 16));
            PaintCard(painter, QRectF(21, 15, 9.5, 13.5), kCardBlue);
            break;
        case 3: { // the import from the card
            PaintCard(painter, QRectF(2, 3, 11, 15), kCardBlue);
            PaintSheet(painter, QRectF(17, 11, 13, 18));
            QPainterPath arrow;
            // A green curve runs down and right from under the card, and a triangle with its tip
            // at (18, 26) closes it as an arrowhead pointing at the sheet.
            arrow.moveTo(8, 21);
            arrow.quadTo(8, 27, 15, 26);
            painter.strokePath(arrow, QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap));
            painter.setPen(Qt::NoPen);
            painter.setBrush(kGreen);
            painter.drawPolygon(QPolygonF({QPointF(14, 22.5), QPointF(18, 26), QPointF(14, 29)}));
            break;
        }
        case 4: { // names typed into the grid
            painter.setPen(QPen(QColor(120, 130, 146), 0.9));
            painter.setBrush(Qt::white);
            painter.drawRect(QRectF(2.5, 5.5, 27, 21));
            painter.setBrush(QColor(214, 226, 244));
            // A header band 5 units high, three row lines at 15.5, 20.5 and 25.5, and a column
            // line at 12. Two blue strokes stand for names typed in the second column, and a thin
            // dark stroke after the second marks the text cursor.
            painter.drawRect(QRectF(2.5, 5.5, 27, 5));
            for (int row = 0; row < 3; ++row)
                painter.drawLine(QPointF(2.5, 15.5 + row * 5), QPointF(29.5, 15.5 + row * 5));
            painter.drawLine(QPointF(12, 5.5), QPointF(12, 26.5));
            painter.setPen(QPen(QColor(36, 84, 150), 1.6, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(14.5, 13), QPointF(24, 13));
            painter.drawLine(QPointF(14.5, 18), QPointF(21, 18));
            painter.setPen(QPen(QColor(20, 20, 20), 1));
            painter.drawLine(QPointF(22.5, 16), QPointF(22.5, 20));
            break;
        }
        default: { // the card back in the touchscreen
            // A small monitor at the top left and the touchscreen at the bottom right, joined by a
            // green curve without a head.
            PaintMonitor(painter, QRectF(1.5, 3, 15, 11));
            PaintTouchscreen(painter, QRectF(12, 14, 18, 14.5));
            QPainterPath arrow;
            arrow.moveTo(9, 19);
            arrow.quadTo(9, 24, 11, 24);
            painter.strokePath(arrow, QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap));
            break;
        }
        }
    });
}

} // namespace nomenta
