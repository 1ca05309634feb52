/*
 * Shows the removable drives in a three-column list: the name with an icon, the kind, and a
 * compatibility verdict with a tick or cross. TDriveListModel reads the view's drives_ by
 * reference and caches its localised texts once, when it is constructed. The view refills drives_
 * in Rebuild, then resets the model so rows are read anew. TDriveListView paints every row itself
 * in drawRow; its delegate only sets the row height, and it keeps its own hover highlight. A timer
 * judges each card again at every interval and rebuilds on any change, while an optional watcher
 * thread queues Rebuild onto the UI thread.
 */
#include "ui/widgets/DriveListView.h"

#include "card/CardStatus.h"
#include "localisation/Localisation.h"
#include "ui/widgets/CardPictures.h"
#include "ui/widgets/PaletteColours.h"
#include "ui/widgets/QtText.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace nomenta {

namespace {

// Offsets in places inside a cell. The icon sits 10 from the name cell's left and the name starts
// at 50. The 18-square status picture starts 6 in and its text at 30, leaving 6 between them.
constexpr int kIconLeft = 10;
constexpr int kNameIndent = 50;
constexpr int kStatusPictureLeft = 6;
constexpr int kStatusPictureSize = 18;
constexpr int kStatusIndent = 30;
constexpr int kTypeIndent = 6;
// Tooltips stay up this long, as long as the desktop's usual hint.
constexpr int kTooltipMs = 5000;

QString WithSeparator(QString root) {
    // Adds a forward slash unless the path already ends in either slash, so "/media/card" and
    // "/media/card/" compare equal.
    if (!root.endsWith(QLatin1Char('/')) && !root.endsWith(QLatin1Char('\\')))
        root += QLatin1Char('/');
    return root;
}

// Rows of one height; the view paints the rows itself.
class TDriveRowDelegate : public QStyledItemDelegate {
public:
    explicit TDriveRowDelegate(TDriveListView& view) : QStyledItemDelegate(&view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Keeps the style's width but takes the height from the view, so the row height set by
        // ApplyGridAppearance reaches the layout.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), view_.RowHeight());
    }

private:
    // The view is also the delegate's QObject parent, and so owns it.
    const TDriveListView& view_;
};

} // namespace

// --- Model ---

TDriveListModel::TDriveListModel(const TLocalisation& localisation, const TRemovableDriveList& drives, QObject* parent)
    : QAbstractTableModel(parent), drives_(drives) {
    // Texts are looked up once for each status value from 0 to kCardStatusCount - 1, so a later
    // change of language does not reach them. A status whose HintId is negative gets an empty
    // hint.
    for (std::size_t status = 0; status < kCardStatusCount; ++status) {
        const TCardStatusTexts& texts = CardStatusTexts(static_cast<TCardStatus>(status));
        statusTexts_[status] = Q(localisation.GetLangTextW(texts.TextId, texts.Text));
        statusHints_[status] = texts.HintId < 0 ? QString() : Q(localisation.GetLangTextW(texts.HintId, texts.Hint));
    }
    for (platform::TDriveKind kind :
         {platform::TDriveKind::RemovableDisk, platform::TDriveKind::UsbDrive, platform::TDriveKind::SdCard}) {
        const TDriveKindTexts& texts = DriveKindTexts(kind);
        // Each kind's text is stored at the kind's enum value as the index.
        kindTexts_[static_cast<std::size_t>(kind)] = Q(localisation.GetLangTextW(texts.TextId, texts.Text));
    }
}

QString TDriveListModel::KindText(platform::TDriveKind kind) const {
    const auto index = static_cast<std::size_t>(kind);
    // A kind outside the array falls back to the first slot's text.
    return index < kindTexts_.size() ? kindTexts_[index] : kindTexts_[0];
}

void TDriveListModel::SetHeaderTexts(const QString& name, const QString& type, const QString& compatibility) {
    headers_ = {name, type, compatibility};
    // Announces all three columns at once, since every header text may have changed.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

QString TDriveListModel::StatusText(TCardStatus status) const {
    // A status out of range reads as csNoCard; StatusHint does the same.
    return status < kCardStatusCount ? statusTexts_[status] : statusTexts_[csNoCard];
}

QString TDriveListModel::StatusHint(TCardStatus status) const {
    return status < kCardStatusCount ? statusHints_[status] : statusHints_[csNoCard];
}

void TDriveListModel::Reset() {
    // The model holds no rows of its own: it is reset once drives_ has been refilled, so views
    // read every row again.
    beginResetModel();
    endResetModel();
}

int TDriveListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(drives_.size());
}

int TDriveListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TDriveListModel::data(const QModelIndex& index, int role) const {
    // Guards against an index left over from before drives_ shrank.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TRemovableDrive& drive = drives_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColumnName:
            return QString::fromStdString(drive.DisplayName);
        case ColumnType:
            return KindText(drive.Kind);
        case ColumnCompatibility:
            return StatusText(drive.Status);
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // Only the compatibility column has a tip, and only when its status has a hint.
        if (index.column() == ColumnCompatibility) {
            const QString hint = StatusHint(drive.Status);
            if (!hint.isEmpty())
                return hint;
        }
        return {};
    case StatusRole:
        // The raw status as an int, for code that needs the verdict rather than its text.
        return static_cast<int>(drive.Status);
    default:
        return {};
    }
}

QVariant TDriveListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the three horizontal sections have headers.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return headers_[static_cast<std::size_t>(section)];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags TDriveListModel::flags(const QModelIndex& index) const {
    // Rows can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// --- View ---

TDriveListView::TDriveListView(const TLocalisation& localisation, QWidget* parent)
    : QTreeView(parent), localisation_(localisation), model_(new TDriveListModel(localisation, drives_, this)),
      timer_(new QTimer(this)), sources_(platform::TDriveSources::FromEnvironment()) {
    setModel(model_);
    // The delegate only sizes rows; drawRow paints them.
    setItemDelegate(new TDriveRowDelegate(*this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // With no root decoration, expansion or indentation, the tree reads as a plain list.
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(true);
    // The horizontal scroll bar is never shown, so FitColumns shrinks the columns to the viewport
    // instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setSectionsMovable(false);
    // Headers do not react to clicks, so the list is never sorted or reordered from them.
    header()->setSectionsClickable(false);
    header()->setHighlightSections(false);

    // The focused row keeps the highlight colours while another control has the focus.
    QPalette colours = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);

    timer_->setObjectName(QStringLiteral("TimerUpdateCompatibility"));
    // The timer is not started here: Rebuild stops it at its start and starts it at its end.
    timer_->setInterval(CompatibilityIntervalMs);
    connect(timer_, &QTimer::timeout, this, &TDriveListView::UpdateCompatibility);
}

TDriveListView::~TDriveListView() {
    // The watcher's thread may be handing over a notice right now; once it has stopped
    // nothing more arrives, and notices still queued die with this object.
    if (watcher_)
        watcher_->Stop();
    timer_->stop();
    // Releases drives_ only once neither the watcher nor the timer can start a Rebuild that
    // refills it.
    FreeRemovableDrives(drives_);
}

void TDriveListView::ApplyGridAppearance(const QFont& interfaceFont, int gridFontSize) {
    QFont font = interfaceFont;
    if (gridFontSize > 0)
        font.setPointSize(gridFontSize);
    setFont(font);
    header()->setFont(font);
    // A row is 2 * size + 6, at least 8. A grid size of 9 gives 24, which stands if the font is no
    // more than 20 high.
    rowHeight_ = 2 * std::max(gridFontSize, 1) + 6;
    // Rows as high as the font needs at least, should the grid size be small for it.
    rowHeight_ = std::max(rowHeight_, QFontMetrics(font).height() + 4);
    // Rows must be laid out again so the delegate is asked for the new height.
    scheduleDelayedItemsLayout();
}

void TDriveListView::SetColumnWidths(int name, int type, int compatibility) {
    columnWidths_ = {name, type, compatibility};
    FitColumns();
}

void TDriveListView::FitColumns() {
    const int available = viewport()->width();
    // The three widths requested by SetColumnWidths; before that call the array's contents decide.
    const int total = columnWidths_[0] + columnWidths_[1] + columnWidths_[2];
    if (available <= 0 || total <= 0)
        return;
    if (total <= available) {
        // The last column stretches over the rest.
        header()->resizeSection(TDriveListModel::ColumnName, columnWidths_[0]);
        header()->resizeSection(TDriveListModel::ColumnType, columnWidths_[1]);
        header()->resizeSection(TDriveListModel::ColumnCompatibility, columnWidths_[2]);
        return;
    }
    // Too wide for the viewport, the columns shrink in proportion. For 200, 100 and 150 in 300
    // places, name gets 133 and type 66. The last gets 300 - 133 - 66 = 101, taking the rounding
    // so the sum is exactly the width.
    const int name = columnWidths_[0] * available / total;
    const int type = columnWidths_[1] * available / total;
    header()->resizeSection(TDriveListModel::ColumnName, name);
    header()->resizeSection(TDriveListModel::ColumnType, type);
    header()->resizeSection(TDriveListModel::ColumnCompatibility, available - name - type);
}

void TDriveListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // Runs after the base class has resized the viewport, whose width FitColumns reads.
    FitColumns();
}

void TDriveListView::StartWatching() {
    // A second call keeps the first watcher.
    if (watcher_)
        return;
    watcher_ = std::make_unique<platform::TDriveWatcher>(
        [this] {
            // On the watcher's thread: the list belongs to the UI thread.
            QMetaObject::invokeMethod(this, &TDriveListView::Rebuild, Qt::QueuedConnection);
        },
        sources_);
}

void TDriveListView::Rebuild() {
    // No tick may run while drives_ is being refilled; the timer restarts at the end.
    timer_->stop();
    // Keeps the model reset from announcing FocusedRowChanged; Rebuilt is emitted once instead.
    rebuilding_ = true;
    ListRemovableDrives(drives_, sources_);
    for (TRemovableDrive& drive : drives_)
        JudgeCard(drive, document_, sources_);
    // The hovered index may now name a different drive, so hover is cleared.
    SetHoveredRow(-1);
    model_->Reset();
    rebuilding_ = false;
    emit Rebuilt();
    timer_->start();
}

void TDriveListView::UpdateCompatibility() {
    // Skipped while ticks are paused, or while a rebuild runs.
    if (ticksPaused_ || rebuilding_)
        return;
    for (TRemovableDrive& drive : drives_) {
        const TCardStatus before = drive.Status;
        // A watched list is rebuilt at every mount and unmount, which judge the file
        // systems anew: the tick need not read the mount table again.
        if (watcher_)
            JudgeCardAgain(drive, document_);
        else
            JudgeCard(drive, document_, sources_);
        // The first changed verdict rebuilds the whole list and ends the loop at once. Rebuild
        // refills drives_, under the loop that is walking it.
        if (drive.Status != before) {
            timer_->stop();
            Rebuild();
            return;
        }
    }
}

int TDriveListView::FocusedRow() const {
    const QModelIndex current = currentIndex();
    // Returns -1 when nothing is current, or when the current index is beyond the rows.
    return current.isValid() && current.row() < RowCount() ? current.row() : -1;
}

const TRemovableDrive* TDriveListView::FocusedDrive() const {
    return DriveAt(FocusedRow());
}

QColor TDriveListView::HoverFill(const QPalette& palette) {
    // A light blue fill and a deeper blue frame for the hovered row, both passed through
    // ForPalette for the palette in use.
    return ForPalette(QColor(202, 222, 249), palette);
}

QColor TDriveListView::HoverFrame(const QPalette& palette) {
    return ForPalette(QColor(162, 197, 244), palette);
}

const TRemovableDrive* TDriveListView::DriveAt(int row) const {
    // Returns null for -1 and for any row out of range, so callers can pass FocusedRow directly.
    return row >= 0 && row < RowCount() ? &drives_[static_cast<std::size_t>(row)] : nullptr;
}

void TDriveListView::FocusRow(int row) {
    // The previous value is restored, not reset to false, so a call made during Rebuild leaves the
    // flag set.
    const bool was = rebuilding_;
    rebuilding_ = true; // one announcement below, not one per selection step
    if (row >= 0 && row < RowCount()) {
        const QModelIndex index = model_->index(row, 0);
        setCurrentIndex(index);
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clear();
        row = -1;
    }
    rebuilding_ = was;
    viewport()->update();
    emit FocusedRowChanged(row);
}

int TDriveListView::RowOfRoot(const QString& root) const {
    if (root.isEmpty())
        return -1;
    const QString wanted = WithSeparator(root);
    for (int row = 0; row < RowCount(); ++row) {
        const std::string& rowRoot = drives_[static_cast<std::size_t>(row)].RootPath;
        // Rows without a root are skipped. The comparison is exact and case-sensitive once both
        // paths end in a separator.
        if (!rowRoot.empty() && WithSeparator(QString::fromStdString(rowRoot)) == wanted)
            return row;
    }
    return -1;
}

int TDriveListView::FirstCompatibleRow() const {
    for (int row = 0; row < RowCount(); ++row)
        if (Usable(drives_[static_cast<std::size_t>(row)]))
            return row;
    return -1;
}

bool TDriveListView::Usable(const TRemovableDrive& drive) const {
    // When document_ is set, CardTakesTransfer decides; without it, only csOk counts as usable.
    return document_ ? CardTakesTransfer(drive.Status) : drive.Status == csOk;
}

void TDriveListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    // The highlight depends on the focused row and drawRow paints it, so the viewport is
    // repainted.
    viewport()->update();
    if (!rebuilding_)
        emit FocusedRowChanged(current.isValid() ? current.row() : -1);
}

void TDriveListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const TRemovableDrive* drive = DriveAt(index.row());
    if (!drive)
        return;
    const bool focused = index.row() == FocusedRow();
    const bool hovered = index.row() == hoveredRow_;
    // The row spans the wider of the columns and the viewport, so the highlight reaches the right
    // edge even when the columns are narrower.
    const QRect row(0, option.rect.top(), std::max(header()->length(), viewport()->width()), option.rect.height());
    painter->save();
    // The focused highlight wins over the hover fill. Rows that are neither focused nor hovered
    // are not filled, but Base is still passed on so text colours can be judged against it.
    const QColor background = focused   ? palette().color(QPalette::Active, QPalette::Highlight)
                              : hovered ? HoverFill(palette())
                                        : palette().color(QPalette::Active, QPalette::Base);
    if (focused || hovered)
        painter->fillRect(row, background);
    for (int column = 0; column < TDriveListModel::ColumnCount; ++column) {
        const QRect cell(header()->sectionViewportPosition(column), row.top(), header()->sectionSize(column),
                         row.height());
        PaintCell(*painter, cell, column, *drive, focused, background);
    }
    if (hovered) {
        painter->setPen(focused ? palette().color(QPalette::Active, QPalette::Highlight).darker(115)
                                : HoverFrame(palette()));
        painter->setBrush(Qt::NoBrush);
        // The frame is drawn after the cells so it lies on top. It is shrunk by one so its right
        // and bottom edges fall inside the row.
        painter->drawRect(row.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

void TDriveListView::PaintCell(QPainter& painter, const QRect& cell, int column, const TRemovableDrive& drive,
                               bool focused, const QColor& background) const {
    QColor text = palette().color(QPalette::Active, QPalette::Text);
    if (focused)
        text = palette().color(QPalette::Active, QPalette::HighlightedText);
    else if (incompatibleInRed_ && drive.Status != csOk && column == TDriveListModel::ColumnCompatibility)
        // Only the verdict is the warning; the drive's name and kind read as usual.
        text = ReadableOn(IncompatibleText(), background);
    const qreal ratio = painter.device()->devicePixelRatio();
    // The cell is clipped so an icon or picture never spills into the next column.
    painter.setClipRect(cell);
    painter.setFont(font());
    painter.setPen(text);
    const QFontMetrics metrics(font());
    const auto drawText = [&](int indent, const QString& value) {
        const QRect area = cell.adjusted(indent, 0, -4, 0);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(value, Qt::ElideRight, area.width()));
    };
    switch (column) {
    case TDriveListModel::ColumnName: {
        // Laid out in places of the screen, drawn from as many pixels as the screen has.
        const int size = std::clamp(rowHeight_ - 4, 16, 32);
        const QPixmap icon = DriveIcon(drive.Kind).pixmap(QSize(size, size), ratio);
        // The pixmap's pixel size may be ratio times larger, so it is centred by its size in
        // places.
        const QSize shown = icon.deviceIndependentSize().toSize();
        painter.drawPixmap(cell.left() + kIconLeft, cell.top() + (cell.height() - shown.height()) / 2, icon);
        drawText(kNameIndent, QString::fromStdString(drive.DisplayName));
        break;
    }
    case TDriveListModel::ColumnType:
        drawText(kTypeIndent, model_->KindText(drive.Kind));
        break;
    case TDriveListModel::ColumnCompatibility: {
        const QPixmap picture = CompatibilityPicture(Usable(drive), kStatusPictureSize, ratio);
        // Centred in the row: a 24-place row puts the 18-place picture 3 places down.
        painter.drawPixmap(cell.left() + kStatusPictureLeft, cell.top() + (cell.height() - kStatusPictureSize) / 2,
                           picture);
        drawText(kStatusIndent, model_->StatusText(drive.Status));
        break;
    }
    default:
        break;
    }
    // Clipping is turned off so the hover frame drawn after the last cell is not clipped to that
    // cell.
    painter.setClipping(false);
}

void TDriveListView::keyPressEvent(QKeyEvent* event) {
    // Return or Enter activates the focused row; with no focused row the key goes to the base
    // class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && FocusedRow() >= 0) {
        emit RowActivated(FocusedRow());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TDriveListView::mouseMoveEvent(QMouseEvent* event) {
    // Hover is followed without a pressed button because the constructor turned mouse tracking on.
    const QModelIndex index = indexAt(event->position().toPoint());
    SetHoveredRow(index.isValid() ? index.row() : -1);
    QTreeView::mouseMoveEvent(event);
}

void TDriveListView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only a left double click on a row activates it; anything else keeps the base class's
    // handling.
    if (event->button() == Qt::LeftButton && index.isValid()) {
        emit RowActivated(index.row());
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void TDriveListView::leaveEvent(QEvent* event) {
    // Clears hover when the pointer leaves the view as a whole.
    SetHoveredRow(-1);
    QTreeView::leaveEvent(event);
}

bool TDriveListView::viewportEvent(QEvent* event) {
    // The view shows its own tip with its own timeout, and returns true so the base class shows
    // none. Giving visualRect makes the tip close when the pointer leaves that cell.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString hint = index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString();
        // An empty hint hides any tip already showing.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, viewport(), visualRect(index), kTooltipMs);
        return true;
    }
    // Leaving the viewport for the header does not leave the view itself, so hover is cleared here
    // as well.
    if (event->type() == QEvent::Leave)
        SetHoveredRow(-1);
    return QTreeView::viewportEvent(event);
}

void TDriveListView::SetHoveredRow(int row) {
    // The same row again changes nothing and causes no repaint.
    if (row == hoveredRow_)
        return;
    hoveredRow_ = row;
    // The cursor becomes a pointing hand over any row and returns to normal elsewhere.
    if (row >= 0)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    viewport()->update();
}

} // namespace nomenta
