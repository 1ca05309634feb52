/*
 * Draws the main window's action pictures as vector shapes on a 24-unit square canvas. Draw picks
 * one case per TMainIcon and builds it from shared helpers for sheets, text lines, arrows,
 * floppies, folders, cards and lettered circles. MainIcon hands QIcon a TDrawnIconEngine, whose
 * paint renders into a transparent image at the target size times the device pixel ratio. It
 * scales and centres the canvas in that image, greys the result for disabled mode and draws it
 * into the rectangle. pixmap goes through paint as well, so both routes give the same picture.
 */
#include "ui/widgets/MainIcons.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <utility>

namespace nomenta {

namespace {

// Every picture is drawn on a 24 x 24 canvas and scaled to the size asked for.
constexpr qreal kCanvas = 24.0;

const QColor kOutline(0x3c, 0x4a, 0x5a);
const QColor kPaper(0xfb, 0xfc, 0xfd);
const QColor kBlue(0x2f, 0x74, 0xc0);
const QColor kLightBlue(0x8c, 0xb8, 0xe8);
const QColor kGreen(0x2e, 0x9b, 0x4f);
const QColor kRed(0xcf, 0x3a, 0x32);
const QColor kFolder(0xf0, 0xb8, 0x3a);
const QColor kFolderBack(0xd3, 0x95, 0x1e);
const QColor kCard(0x44, 0x4f, 0x5c);

// Round joins and caps keep thin outlines from ending in square corners or spikes once the canvas
// is scaled; widths are in canvas units, so a 1.2 pen is 1.2/24 of the icon's side.
QPen Pen(const QColor& colour, qreal width = 1.2) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// A page with its top-right corner folded: fold is 30% of the width (14 wide gives 4.2), the
// outline cuts the corner diagonally and the two lines draw the fold's crease.
void Sheet(QPainter& p, const QRectF& r) {
    QPainterPath path;
    const qreal fold = r.width() * 0.3;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(Pen(kOutline));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void TextLines(QPainter& p, qreal left, qreal right, qreal top, int count) {
    p.setPen(Pen(QColor(0x9a, 0xa6, 0xb2), 1.0));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * 2.5), QPointF(right, top + i * 2.5));
}

// An arrow from a shaft start to its point.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, qreal width = 2.4) {
    p.setPen(Pen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawLine(from, to);
    // u is the unit direction and n its normal; the head is two strokes running from head units
    // back and head units to each side up to the point, left open since the brush is cleared.
    // Example from (12,4) to (12,20): u = (0,1), n = (-1,0), and the strokes start at (7.8,15.8)
    // and (16.2,15.8).
    const QPointF d = to - from;
    const qreal length = std::hypot(d.x(), d.y());
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    const qreal head = 4.2;
    QPainterPath tip;
    tip.moveTo(to - u * head + n * head);
    tip.lineTo(to);
    tip.lineTo(to - u * head - n * head);
    p.drawPath(tip);
}

// A blue body with its top-right corner cut by 18% of the width, then, with no pen, the white
// shutter, the grey label and the dark slot inside the shutter, each placed as a fraction of r so
// both Save sizes keep the same look.
void Floppy(QPainter& p, const QRectF& r) {
    QPainterPath body;
    const qreal cut = r.width() * 0.18;
    body.moveTo(r.topLeft());
    body.lineTo(r.right() - cut, r.top());
    body.lineTo(r.right(), r.top() + cut);
    body.lineTo(r.bottomRight());
    body.lineTo(r.bottomLeft());
    body.closeSubpath();
    p.setPen(Pen(kOutline.darker(120)));
    p.setBrush(kBlue);
    p.drawPath(body);
    const qreal w = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.left() + w * 0.2, r.top() + 1.2, w * 0.5, r.height() * 0.34));
    p.setBrush(QColor(0xc9, 0xd3, 0xdd));
    p.drawRoundedRect(QRectF(r.left() + w * 0.18, r.top() + r.height() * 0.58, w * 0.64, r.height() * 0.36), 1, 1);
    p.setBrush(kCard);
    p.drawRect(QRectF(r.left() + w * 0.52, r.top() + 2.2, w * 0.12, r.height() * 0.22));
}

// Drawn in fixed canvas coordinates: the back with its tab, then the paper, then the slanted
// front, so the paper shows between back and front.
void Folder(QPainter& p) {
    p.setPen(Pen(kFolderBack.darker(130)));
    p.setBrush(kFolderBack);
    QPainterPath back;
    back.moveTo(2.5, 19.5);
    back.lineTo(2.5, 5.5);
    back.lineTo(9, 5.5);
    back.lineTo(10.5, 7.5);
    back.lineTo(20.5, 7.5);
    back.lineTo(20.5, 19.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kPaper);
    p.setPen(Pen(kOutline, 0.8));
    p.drawRect(QRectF(5, 9, 13.5, 7));
    p.setPen(Pen(kFolder.darker(140)));
    p.setBrush(kFolder);
    QPainterPath front;
    front.moveTo(2.5, 19.5);
    front.lineTo(5, 11);
    front.lineTo(22.5, 11);
    front.lineTo(20.5, 19.5);
    front.closeSubpath();
    p.drawPath(front);
}

// A micro SD card, the touchscreen's medium.
void Card(QPainter& p, const QRectF& r) {
    // The top-right corner is cut by 32% of the width, and four gold contact lines sit below the
    // cut; for r = (2,2,11,15) they fall at x 4.6, 6.35, 8.1 and 9.85.
    QPainterPath card;
    const qreal notch = r.width() * 0.32;
    card.moveTo(r.left(), r.top() + 1);
    card.lineTo(r.left() + r.width() - notch, r.top() + 1);
    card.lineTo(r.right(), r.top() + notch);
    card.lineTo(r.right(), r.bottom());
    card.lineTo(r.left(), r.bottom());
    card.closeSubpath();
    p.setPen(Pen(kCard.darker(140)));
    p.setBrush(kCard);
    p.drawPath(card);
    p.setPen(Pen(QColor(0xf2, 0xc9, 0x4c), 1.0));
    for (int i = 0; i < 4; ++i) {
        const qreal x = r.left() + 2 + i * (r.width() - 4) / 4.0 + 0.6;
        p.drawLine(QPointF(x, r.top() + notch * 0.6 + 1), QPointF(x, r.top() + notch * 0.6 + 3.5));
    }
}

void Circle(QPainter& p, const QColor& fill, const QString& letter, qreal letterSize) {
    p.setPen(Pen(fill.darker(130)));
    p.setBrush(fill);
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    // The pixel size is in canvas units, because the painter is already scaled, so the letter
    // grows with the icon; the families are tried in the listed order.
    QFont font;
    font.setBold(true);
    font.setPixelSize(static_cast<int>(letterSize));
    font.setFamilies({QStringLiteral("DejaVu Serif"), QStringLiteral("Georgia"), QStringLiteral("serif")});
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2.5, 2.5, 19, 19), Qt::AlignCenter, letter);
}

// Each case sets the pen and brush it needs, since helpers leave theirs on the painter; FirstPage
// and LastPage draw their bar with the pen Arrow left, blue and 2.8 wide.
void Draw(TMainIcon icon, QPainter& p) {
    switch (icon) {
    case TMainIcon::New:
        Sheet(p, QRectF(5, 2.5, 14, 19));
        TextLines(p, 8, 16, 10, 4);
        break;
    case TMainIcon::Open:
        Folder(p);
        break;
    case TMainIcon::Save:
        Floppy(p, QRectF(3, 3, 18, 18));
        break;
    case TMainIcon::SaveAs:
        Floppy(p, QRectF(2, 2, 16, 16));
        p.setPen(Pen(kOutline, 0.8));
        p.setBrush(QColor(0xf5, 0xa6, 0x23));
        {
            QPainterPath pencil;
            pencil.moveTo(11, 21.5);
            pencil.lineTo(12, 18);
            pencil.lineTo(20, 10);
            pencil.lineTo(22.5, 12.5);
            pencil.lineTo(14.5, 20.5);
            pencil.closeSubpath();
            p.drawPath(pencil);
        }
        break;
    case TMainIcon::Print:
        p.setPen(Pen(kOutline));
        p.setBrush(kPaper);
        p.drawRect(QRectF(7, 2.5, 10, 7));
        p.setBrush(QColor(0x8a, 0x96, 0xa3));
        p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
        p.setBrush(kPaper);
        // The sheet coming out is drawn after the printer body so it covers the body's lower part.
        p.drawRect(QRectF(6.5, 14, 11, 7.5));
        TextLines(p, 8.5, 15.5, 16.5, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(17.5, 10.5, 2, 2));
        break;
    case TMainIcon::Find:
        p.setPen(Pen(kOutline, 2.2));
        p.setBrush(QColor(0xdd, 0xec, 0xfa));
        p.drawEllipse(QRectF(3, 3, 12, 12));
        p.setPen(Pen(QColor(0x5a, 0x45, 0x30), 3.4));
        p.drawLine(QPointF(13.8, 13.8), QPointF(20.5, 20.5));
        break;
    case TMainIcon::FindPrevious:
        Arrow(p, QPointF(12, 20), QPointF(12, 4), kBlue, 2.8);
        break;
    case TMainIcon::FindNext:
        Arrow(p, QPointF(12, 4), QPointF(12, 20), kBlue, 2.8);
        break;
    // The arrows of Previous and Next against a bar: as far as they go.
    case TMainIcon::FirstPage:
        Arrow(p, QPointF(12, 21), QPointF(12, 7), kBlue, 2.8);
        p.drawLine(QPointF(5, 3.5), QPointF(19, 3.5));
        break;
    case TMainIcon::LastPage:
        Arrow(p, QPointF(12, 3), QPointF(12, 17), kBlue, 2.8);
        p.drawLine(QPointF(5, 20.5), QPointF(19, 20.5));
        break;
    case TMainIcon::Import:
        Card(p, QRectF(2, 2, 11, 15));
        Sheet(p, QRectF(13, 9, 9, 12.5));
        Arrow(p, QPointF(7.5, 19.5), QPointF(16, 19.5), kGreen, 2.2);
        break;
    case TMainIcon::Transfer:
        Sheet(p, QRectF(2, 2.5, 9, 12.5));
        Card(p, QRectF(11, 7, 11, 15));
        Arrow(p, QPointF(4.5, 19), QPointF(13, 19), kBlue, 2.2);
        break;
    case TMainIcon::Translate: {
        p.setPen(Pen(kBlue.darker(120)));
        p.setBrush(kLightBlue);
        p.drawRoundedRect(QRectF(2, 2, 13, 13), 2.5, 2.5);
        p.setPen(Pen(kGreen.darker(120)));
        p.setBrush(QColor(0xb9, 0xe3, 0xc3));
        p.drawRoundedRect(QRectF(9, 9, 13, 13), 2.5, 2.5);
        QFont font;
        font.setBold(true);
        font.setPixelSize(10);
        p.setFont(font);
        p.setPen(kBlue.darker(160));
        p.drawText(QRectF(2, 1.5, 8.5, 11), Qt::AlignCenter, QStringLiteral("A"));
        // The second box holds a CJK character, so CJK faces come first, with sans-serif as the
        // last fallback.
        font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei"),
                          QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("sans-serif")});
        p.setFont(font);
        p.setPen(kGreen.darker(170));
        p.drawText(QRectF(9, 9.5, 13, 12), Qt::AlignCenter, QString(QChar(0x6587)));
        break;
    }
    case TMainIcon::FileSetup: {
        p.setBrush(kPaper);
        p.setPen(Pen(kOutline));
        p.drawRoundedRect(QRectF(2.5, 3.5, 19, 17), 2, 2);
        const qreal ys[] = {8, 12, 16};
        const qreal knobs[] = {14, 8, 16};
        // Three slider tracks at y 8, 12 and 16, with their knobs at x 14, 8 and 16.
        for (int i = 0; i < 3; ++i) {
            p.setPen(Pen(QColor(0x8a, 0x96, 0xa3), 1.4));
            p.drawLine(QPointF(5.5, ys[i]), QPointF(18.5, ys[i]));
            p.setPen(Pen(kBlue.darker(130), 1.0));
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(knobs[i], ys[i]), 1.9, 1.9);
        }
        break;
    }
    case TMainIcon::Exit:
        p.setPen(Pen(kOutline));
        p.setBrush(QColor(0xa8, 0x6b, 0x3c));
        p.drawRect(QRectF(3.5, 2.5, 10, 19));
        p.setBrush(QColor(0xf2, 0xc9, 0x4c));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(10.5, 11, 1.8, 1.8));
        Arrow(p, QPointF(10, 12), QPointF(21.5, 12), kRed, 2.4);
        break;
    case TMainIcon::Info:
        Circle(p, kBlue, QStringLiteral("i"), 14);
        break;
    case TMainIcon::About:
        Circle(p, kGreen, QStringLiteral("?"), 14);
        break;
    case TMainIcon::CopyLabel:
        Sheet(p, QRectF(3, 2.5, 11, 14));
        Sheet(p, QRectF(10, 7.5, 11, 14));
        TextLines(p, 12, 17, 13, 3);
        break;
    case TMainIcon::PasteLabel:
        p.setPen(Pen(QColor(0x7a, 0x55, 0x30)));
        p.setBrush(QColor(0xc8, 0x93, 0x5c));
        p.drawRoundedRect(QRectF(3.5, 4, 14, 17.5), 1.5, 1.5);
        p.setBrush(QColor(0xb0, 0xb8, 0xc1));
        p.setPen(Pen(kOutline, 0.8));
        p.drawRoundedRect(QRectF(7, 2.5, 7, 3.5), 1, 1);
        Sheet(p, QRectF(10, 9, 11, 13));
        TextLines(p, 12, 17, 14.5, 3);
        break;
    case TMainIcon::DeleteLabel:
        p.setPen(Pen(kRed, 3.0));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case TMainIcon::LoadDefault: {
        p.setPen(Pen(kBlue, 2.4));
        p.setBrush(Qt::NoBrush);
        // Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arc
        // starts at 100 degrees and turns 260 more to 360, leaving the upper-right quarter open,
        // and the tip below sits at the arc's start.
        p.drawArc(QRectF(4.5, 5, 15, 15), 100 * 16, 260 * 16);
        QPainterPath tip;
        tip.moveTo(5.0, 3.5);
        tip.lineTo(10.6, 5.0);
        tip.lineTo(6.8, 9.6);
        tip.closeSubpath();
        p.setPen(Pen(kBlue, 1.4));
        p.setBrush(kBlue);
        p.drawPath(tip);
        break;
    }
    case TMainIcon::Undo:
    case TMainIcon::Redo: {
        // A hooked arrow back to the left; Redo is its mirror image.
        if (icon == TMainIcon::Redo) {
            // These are canvas units, because paint has already scaled the painter: x becomes 24 -
            // x, so Undo's tip at x 2.5 is Redo's at 21.5.
            p.translate(kCanvas, 0);
            p.scale(-1, 1);
        }
        p.setPen(Pen(kBlue, 2.4));
        p.setBrush(Qt::NoBrush);
        QPainterPath hook;
        hook.moveTo(6.5, 9.5);
        hook.lineTo(14.5, 9.5);
        hook.cubicTo(22.0, 9.5, 22.0, 19.5, 14.5, 19.5);
        hook.lineTo(10.0, 19.5);
        p.drawPath(hook);
        QPainterPath tip;
        tip.moveTo(2.5, 9.5);
        tip.lineTo(8.5, 5.0);
        tip.lineTo(8.5, 14.0);
        tip.closeSubpath();
        p.setPen(Pen(kBlue, 1.0));
        p.setBrush(kBlue);
        p.drawPath(tip);
        break;
    }
    case TMainIcon::Clock:
        p.setPen(Pen(kOutline, 1.6));
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        p.setPen(Pen(kOutline, 1.8));
        p.drawLine(QPointF(12, 12), QPointF(12, 6.5));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
        break;
    case TMainIcon::CheckLabels: {
        Sheet(p, QRectF(3, 2.5, 13, 17.5));
        TextLines(p, 5.5, 12.5, 7, 4);
        QPainterPath tick;
        tick.moveTo(10.5, 15.5);
        tick.lineTo(14, 19.5);
        tick.lineTo(21.5, 9.5);
        p.setPen(Pen(kGreen, 2.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    }
}

// Paints one drawn picture at any size; disabled actions get a paler grey form.
class TDrawnIconEngine : public QIconEngine {
public:
    explicit TDrawnIconEngine(TMainIcon icon) : icon_(icon) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Drawing at the rect's size times the device pixel ratio keeps the picture sharp on
        // high-density screens; e.g. a 16 x 16 rect at ratio 2 gives a 32 x 32 image.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage image((rect.size() * ratio), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            // The canvas is scaled to the shorter side and centred along the longer; e.g. a 64 x
            // 32 image gives side 32, an offset of 16 across and a scale of 32/24.
            const qreal side = std::min(image.width(), image.height());
            p.translate((image.width() - side) / 2.0, (image.height() - side) / 2.0);
            p.scale(side / kCanvas, side / kCanvas);
            Draw(icon_, p);
        }
        if (mode == QIcon::Disabled)
            Grey(image);
        // The ratio on the image lets drawImage map it back onto rect in logical pixels.
        image.setDevicePixelRatio(ratio);
        painter->drawImage(rect, image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The transparent pixmap is painted through paint, so this path draws the same picture as
        // a direct paint.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPixmap pixmap = QPixmap::fromImage(image);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // QIcon calls clone when it needs an engine of its own; the copy draws the same picture.
    QIconEngine* clone() const override { return new TDrawnIconEngine(icon_); }

private:
    // Alpha drops to 45%, and each channel becomes a grey made from the pixel's lightness plus a
    // share of the new alpha. It is capped at alpha, since a premultiplied channel cannot exceed
    // it. Example: opaque white gives alpha 114 and grey 114 + 45 = 159, capped to 114; opaque
    // black gives (45,45,45,114).
    static void Grey(QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(line[x]) * 45 / 100;
                const int grey = qGray(line[x]) * 45 / 100 + alpha * 40 / 100;
                line[x] = qRgba(std::min(grey, alpha), std::min(grey, alpha), std::min(grey, alpha), alpha);
            }
        }
    }

    TMainIcon icon_;
};

} // namespace

// QIcon takes ownership of the engine.
QIcon MainIcon(TMainIcon icon) {
    return QIcon(new TDrawnIconEngine(icon));
}

} // namespace nomenta
