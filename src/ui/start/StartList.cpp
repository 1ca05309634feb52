/*
 * Draws the Getting Started lists itself through a delegate that reads the list's state as each
 * row is painted: its kind, the row under the mouse, the current page row and the current index.
 * Mouse moves set the hovered row and its cursor. The setters that change what a row shows repaint
 * the viewport, since the delegate keeps no state of its own. The row height comes from the kind,
 * so the delegate's sizeHint, the page list's sizeHint and the painting all agree.
 */
#include "ui/start/StartList.h"

#include "ui/widgets/CardPictures.h"
#include "ui/widgets/DriveListView.h"
#include "ui/widgets/PaletteColours.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace nomenta {

namespace {

// Row and layout sizes in pixels. Both sizeHints take the row heights from here through RowHeight,
// so changing one moves the painting and the list's height together.
constexpr int kPageRowHeight = 30;
constexpr int kFileRowHeight = 45;
constexpr int kPageTextMargin = 15;
constexpr int kIconLeft = 10;
constexpr int kTextLeft = 40;
constexpr int kSubtitleOffset = 20;
constexpr int kIconSize = 24;

QFont WithPointSize(QFont font, int size) {
    font.setPointSize(size);
    return font;
}

} // namespace

// A friend of TStartList, so it can read the list's state; it holds a reference to the list, which
// is also its Qt parent.
class TStartListDelegate : public QStyledItemDelegate {
public:
    explicit TStartListDelegate(TStartList& list) : QStyledItemDelegate(&list), list_(list) {}

    // Every row is as wide as the viewport and as high as its kind asks; the list sets uniform
    // item sizes, so all rows share this size.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(list_.viewport()->width(), list_.RowHeight());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.row();
        // Focus is taken from the current index, not from the style option's state, so the current
        // row is drawn focused even while the list lacks the keyboard focus.
        const bool focused = list_.currentIndex().isValid() && list_.currentIndex().row() == row;
        const bool hovered = list_.HoveredRow() == row;
        const QPalette& colours = list_.palette();
        const QColor highlight = colours.color(QPalette::Active, QPalette::Highlight);
        const QColor hover = TDriveListView::HoverFill(colours);
        const QRect rect = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);

        if (list_.Kind() == TStartList::Pages) {
            // A page row is filled both when focused and when it is the page shown, so two rows
            // can be filled at once while the keyboard moves through the list.
            const bool filled = focused || row == list_.CurrentPageRow();
            if (filled)
                painter->fillRect(rect, highlight);
            else if (hovered)
                painter->fillRect(rect, hover);
            QFont font = list_.font();
            font.setBold(true);
            painter->setFont(font);
            const QColor text = filled ? colours.color(QPalette::Active, QPalette::HighlightedText)
                                       : colours.color(QPalette::Active, QPalette::WindowText);
            painter->setPen(text);
            // The text stops 16 pixels short of the right margin, which leaves room for the
            // 16-pixel marker so the elided text never runs under it.
            const QRect textRect = rect.adjusted(kPageTextMargin, 0, -kPageTextMargin - 16, 0);
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, textRect.width()));
            if (filled && !index.data(TStartList::NoMarkerRole).toBool()) {
                const QPixmap marker = PageMarkerPicture(16, text, painter->device()->devicePixelRatio());
                const QSize shown = marker.deviceIndependentSize().toSize();
                // The marker sits 6 pixels from the right edge, centred vertically, using its
                // device-independent size because the pixmap is made at the screen's pixel ratio.
                painter->drawPixmap(rect.right() - shown.width() - 6, rect.top() + (rect.height() - shown.height()) / 2,
                                    marker);
            }
            if (focused) {
                painter->setPen(highlight.darker(125));
                painter->drawRect(rect.adjusted(0, 0, -1, -1));
            }
            painter->restore();
            return;
        }

        if (hovered)
            painter->fillRect(rect, hover);
        // For a 45-pixel row at top 0: a 24-pixel icon is drawn at y = (45 - 24) / 2 = 10, the
        // title band runs from 3 to 23, and the subtitle band, moved down by kSubtitleOffset, runs
        // from 23 to 43.
        const QPixmap icon = list_.Icon(painter->device()->devicePixelRatio());
        const QSize iconSize = icon.deviceIndependentSize().toSize();
        if (!icon.isNull())
            painter->drawPixmap(rect.left() + kIconLeft, rect.top() + (rect.height() - iconSize.height()) / 2, icon);
        // The grey subtitle is made readable against the colour actually behind it: the hover fill
        // while hovered, the base colour otherwise.
        const QColor background = hovered ? hover : colours.color(QPalette::Active, QPalette::Base);

        const QRect textRect(rect.left() + kTextLeft, rect.top() + 3, rect.width() - kTextLeft - 8, kSubtitleOffset);
        QFont title = WithPointSize(list_.font(), 12);
        title.setBold(list_.Kind() == TStartList::Browse);
        painter->setFont(title);
        painter->setPen(colours.color(QPalette::Active, QPalette::Text));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(title).elidedText(index.data().toString(), Qt::ElideRight, textRect.width()));
        const QFont subtitleFont = WithPointSize(list_.font(), 10);
        painter->setFont(subtitleFont);
        // The folder in grey, as dark (or as light) as the row behind it needs.
        painter->setPen(ReadableOn(QColor(128, 128, 128), background));
        const QRect subtitleRect = textRect.translated(0, kSubtitleOffset);
        // A folder is cut in its middle: its start and its last folders both tell where it is.
        const Qt::TextElideMode elide = list_.Kind() == TStartList::Files ? Qt::ElideMiddle : Qt::ElideRight;
        painter->drawText(
            subtitleRect, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(subtitleFont)
                .elidedText(index.data(TStartList::SubtitleRole).toString(), elide, subtitleRect.width()));
        // A Files or Browse row is framed only when it is both current and selected, so
        // ClearFocusedRow, which clears both, removes the frame.
        if (focused && (option.state & QStyle::State_Selected)) {
            painter->setPen(highlight);
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    TStartList& list_;
};

TStartList::TStartList(TKind kind, QWidget* parent) : QListWidget(parent), kind_(kind) {
    setItemDelegate(new TStartListDelegate(*this));
    setMouseTracking(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (kind == Pages) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
    }
    // The inactive highlight colours are copied from the active ones, so the current page keeps
    // its fill while the keyboard focus is in another list.
    QPalette colours = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
}

QPixmap TStartList::Icon(qreal ratio) const {
    if (kind_ == Pages)
        return {};
    return kind_ == Files ? LabelFilePicture(kIconSize, ratio) : FolderPicture(kIconSize, ratio);
}

int TStartList::RowHeight() const {
    return kind_ == Pages ? kPageRowHeight : kFileRowHeight;
}

void TStartList::SetCurrentPageRow(int row) {
    currentPageRow_ = row;
    viewport()->update();
}

// An invalid current index set with NoUpdate leaves no current row, so the delegate draws no row
// as focused; the update repaints at once.
void TStartList::ClearFocusedRow() {
    clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    viewport()->update();
}

// A row out of range, such as -1 or count(), clears the focus instead.
void TStartList::FocusRow(int row) {
    if (row < 0 || row >= count()) {
        ClearFocusedRow();
        return;
    }
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    viewport()->update();
}

// The page list asks for exactly its rows, with at least one. Five pages give 5 × 30 = 150 pixels
// plus twice the frame, which is zero with NoFrame.
QSize TStartList::sizeHint() const {
    if (kind_ == Pages)
        return QSize(250, std::max(count(), 1) * kPageRowHeight + 2 * frameWidth());
    return QListWidget::sizeHint();
}

void TStartList::keyPressEvent(QKeyEvent* event) {
    // Enter is taken only when a row is current; otherwise it goes on to QListWidget.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        emit EnterPressed(currentRow());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TStartList::mouseMoveEvent(QMouseEvent* event) {
    // Hover follows each move. A point below the last row has no valid index, which clears the
    // hover.
    const QModelIndex index = indexAt(event->position().toPoint());
    SetHoveredRow(index.isValid() ? index.row() : -1);
    QListWidget::mouseMoveEvent(event);
}

void TStartList::enterEvent(QEnterEvent* event) {
    emit MouseEntered();
    QListWidget::enterEvent(event);
}

void TStartList::leaveEvent(QEvent* event) {
    SetHoveredRow(-1);
    QListWidget::leaveEvent(event);
}

void TStartList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    emit FocusEntered();
}

void TStartList::SetHoveredRow(int row) {
    // Returning early on an unchanged row keeps a move inside one row from repainting and
    // resetting the cursor each time.
    if (row == hoveredRow_)
        return;
    hoveredRow_ = row;
    if (row >= 0)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    viewport()->update();
}

} // namespace nomenta
