/*
 * Makes a QLabel act as a link: SetHot stores the hover state and writes the chosen shade into the
 * palette's WindowText, and the enter and leave events call it. A left release inside the label,
 * or a plain Return, Enter or Space, emits Clicked. paintEvent adds the style's focus frame over
 * the text, and changeEvent restores the underline and the shade after fonts or palettes are set
 * from outside.
 */
#include "ui/widgets/LinkLabel.h"

#include "ui/widgets/Accessibility.h"
#include "ui/widgets/PaletteColours.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace nomenta {

namespace {

const QColor LinkColour(96, 140, 193);
const QColor HotLinkColour(0, 0, 128);
// Room for the focus frame around the text.
constexpr int kFocusMargin = 2;

} // namespace

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    InstallAccessibleInterfaces();
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    // The margin keeps the text clear of the focus frame, which paintEvent draws over the whole
    // widget rectangle.
    setMargin(kFocusMargin);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    SetHot(false);
}

void TLinkLabel::Activate() {
    emit Clicked();
}

void TLinkLabel::SetHot(bool hot) {
    hot_ = hot;
    // The link's own colours where they read on the background behind it (a dark
    // palette's window), else the nearest shade of them that does.
    QPalette colours = palette();
    const QColor colour = ReadableOn(hot ? HotLinkColour : LinkColour, colours.color(backgroundRole()));
    // This return also ends the round trip in which setPalette's PaletteChange reaches changeEvent
    // and calls SetHot again with the same state.
    if (colours.color(QPalette::WindowText) == colour)
        return;
    colours.setColor(QPalette::WindowText, colour);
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
    // Only a release inside the label counts, so pressing and then dragging off it cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked();
    }
}

void TLinkLabel::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is ignored so the keypad's Enter counts; with Ctrl, Shift or Alt held
    // the key goes on to QLabel.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        event->accept();
        emit Clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TLinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void TLinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // Checking the underline ends the recursion: the setFont below sends a second FontChange,
    // which finds the underline already set.
    if (event->type() == QEvent::FontChange && !font().underline()) {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
    }
    // A window's colours given to the link later (a white page) choose its shade anew.
    if (event->type() == QEvent::PaletteChange)
        SetHot(hot_);
}

} // namespace nomenta
