/*
 * Shows labels as a sortable, editable list: the labels go into a TLabelGridModel, a
 * TLabelSortProxy orders them for display, and a TLabelEditDelegate paints the cells and edits
 * names in place. Row numbers that the public methods take and return are display (proxy) rows;
 * SourceRow and RowOfLabel map between them and the model. Changes to the selected rows close the
 * open editor first and run as one RunChange of the context, and status changes are announced
 * through StatusChanged unless the grids are rebuilding. Key, input-method and mouse handling
 * steer the focus to a row's label cell, where currentChanged opens the editor unless holdEditor_
 * is set.
 */
#include "ui/main/LabelGrid.h"

#include "document/QZLabel.h"
#include "localisation/CodePages.h"
#include "ui/main/LabelEditDelegate.h"
#include "ui/main/LabelGridModel.h"
#include "ui/main/LabelSortProxy.h"
#include "ui/widgets/PaletteColours.h"
#include "ui/widgets/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace nomenta {

namespace {

// Start widths indexed by the model's column constants; the ColumnLabelName entry is also the
// least width StretchLabelColumn leaves that column.
constexpr int kColumnWidths[TLabelGridModel::ColumnCount] = {55, 200, 300, 80};

// A flat header of fixed height with the sort direction as a small triangle.
class FlatHeader : public QHeaderView {
public:
    explicit FlatHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    QSize sizeHint() const override {
        QSize hint = QHeaderView::sizeHint();
        // A fixed height whatever font the header is given.
        hint.setHeight(TLabelGrid::HeaderHeight);
        return hint;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid())
            return;
        const QPalette& colours = palette();
        // Separators on the right and bottom edge of each section, in a colour between base and
        // text.
        const QColor line = Blend(colours.color(QPalette::Base), colours.color(QPalette::Text), 0.18);
        painter->save();
        painter->fillRect(rect, Blend(colours.color(QPalette::Base), colours.color(QPalette::Window), 0.8));
        painter->setPen(line);
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());

        const bool sorted = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
        // 8 pixels of padding on the left, 6 on the right, and the bottom line kept clear; a
        // sorted section gives up 12 more pixels on the right for the triangle.
        QRect textRect = rect.adjusted(8, 0, -6, -1);
        if (sorted)
            textRect.setRight(textRect.right() - 12);
        const auto alignment =
            Qt::Alignment(model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        const QString text = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
        painter->setPen(colours.color(QPalette::WindowText));
        painter->setFont(font());
        painter->drawText(textRect, int(alignment), fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));

        if (sorted) {
            // The triangle is centred in the 12 pixels freed on the right: ascending points up
            // (apex at -2.5), descending points down.
            const QPointF centre(rect.right() - 11.5, rect.center().y() + 0.5);
            QPainterPath arrow;
            if (sortIndicatorOrder() == Qt::AscendingOrder) {
                arrow.moveTo(centre + QPointF(-4, 2));
                arrow.lineTo(centre + QPointF(4, 2));
                arrow.lineTo(centre + QPointF(0, -2.5));
            } else {
                arrow.moveTo(centre + QPointF(-4, -2));
                arrow.lineTo(centre + QPointF(4, -2));
                arrow.lineTo(centre + QPointF(0, 2.5));
            }
            arrow.closeSubpath();
            // Set between save and restore, so antialiasing does not carry over to the next
            // section's text.
            painter->setRenderHint(QPainter::Antialiasing);
            painter->fillPath(arrow, Blend(colours.color(QPalette::Base), colours.color(QPalette::Text), 0.55));
        }
        painter->restore();
    }
};

} // namespace

// The proxy learns its source model before it becomes the view's model, and the header is set
// before setModel so the view hands the proxy to FlatHeader as well.
TLabelGrid::TLabelGrid(TLabelGridContext& context, QWidget* parent)
    : QTreeView(parent), context_(context), model_(new TLabelGridModel(context, this)),
      proxy_(new TLabelSortProxy(this)), delegate_(new TLabelEditDelegate(context, this)) {
    proxy_->SetLabelModel(model_);
    setHeader(new FlatHeader(this));
    setModel(proxy_);
    setItemDelegate(delegate_);

    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The focus reaching a label cell opens the editor (currentChanged); these add
    // typing and clicking on a focused cell.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Mouse tracking and hover events give the delegate State_MouseOver for its row tint.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setTextElideMode(Qt::ElideRight);
    setFrameShape(QFrame::NoFrame);

    // Selected rows keep the system highlight when the focus is in the editor or elsewhere.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);

    QHeaderView* columns = header();
    columns->setSectionsClickable(true);
    columns->setSectionsMovable(false);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setSortIndicatorShown(true);
    // The arrow starts on the number column, ascending.
    columns->setSortIndicator(TLabelGridModel::ColumnNumber, Qt::AscendingOrder);
    for (int column = 0; column < TLabelGridModel::ColumnCount; ++column)
        setColumnWidth(column, kColumnWidths[column]);
    // The status check box is kept with the labels but not shown.
    setColumnHidden(TLabelGridModel::ColumnStatus, true);
    // The names are what the user works on: their column fills the window's width.
    connect(columns, &QHeaderView::sectionResized, this, [this](int section) {
        // Resizes of the label column itself are skipped, so the setColumnWidth in
        // StretchLabelColumn does not call it again.
        if (section != TLabelGridModel::ColumnLabelName)
            StretchLabelColumn();
    });
    // Only a left click reaches here: the header takes no other button's press.
    connect(columns, &QHeaderView::sectionClicked, this, [this](int section) {
        // The proxy decides the clicked section's new order; the header only shows it.
        const Qt::SortOrder order = proxy_->HeaderClicked(section);
        header()->setSortIndicator(section, order);
    });

    // Commits and status changes of the model, and the editor's Delete, paste and menu requests,
    // all come back to the grid.
    connect(model_, &TLabelGridModel::LabelCommitted, this, &TLabelGrid::TextCommitted);
    connect(model_, &TLabelGridModel::StatusChanged, this, &TLabelGrid::AnnounceStatusChange);
    connect(delegate_, &TLabelEditDelegate::DeleteKeyInEditor, this, &TLabelGrid::OnDeleteKeyInEditor);
    connect(delegate_, &TLabelEditDelegate::PasteKeyInEditor, this, &TLabelGrid::OnPasteKeyInEditor);
    connect(delegate_, &TLabelEditDelegate::EditorMenuRequested, this, &TLabelGrid::ShowPopupMenu);

    // Fonts first; ApplyRowHeights then lays the rows out again with the delegate's new height.
    ApplyFonts();
    ApplyRowHeights(context_.GridFontSize);
}

TLabelGrid::~TLabelGrid() = default;

void TLabelGrid::AddLabel(TQZLabel& label) {
    model_->AddLabel(label);
}

void TLabelGrid::Clear() {
    // A cleared grid drops a pending scroll, so the next EndRebuild starts the new rows at the
    // top.
    scrollWhenShown_ = false;
    model_->Clear();
}

void TLabelGrid::BeginRebuild() {
    model_->BeginRebuild();
}

// The current cell set after a rebuild is column 0 with NoUpdate: the selection stays empty and,
// as it is not the label column, currentChanged opens no editor.
void TLabelGrid::EndRebuild() {
    model_->EndRebuild();
    // A reset keeps the scroll position of the rows that went; the new ones start at the top.
    if (!scrollWhenShown_)
        verticalScrollBar()->setValue(0);
    // The keyboard stays on the grid through the rebuild: it gets a row to work on, as
    // the focus coming to the grid gives one.
    if (hasFocus() && !currentIndex().isValid() && RowCount() > 0)
        selectionModel()->setCurrentIndex(proxy_->index(0, 0), QItemSelectionModel::NoUpdate);
}

int TLabelGrid::RowCount() const {
    return proxy_->rowCount();
}

// A display row is turned into the proxy's column-0 index before the model's label is read.
TQZLabel* TLabelGrid::LabelAtRow(int row) const {
    return TLabelGridModel::LabelOf(proxy_->index(row, 0));
}

std::vector<const TQZLabel*> TLabelGrid::LabelsInDisplayOrder() const {
    const int rows = RowCount();
    std::vector<const TQZLabel*> labels;
    labels.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        labels.push_back(model_->LabelAt(SourceRow(row)));
    return labels;
}

int TLabelGrid::RowOfLabel(const TQZLabel& label) const {
    const int sourceRow = model_->RowOf(label);
    if (sourceRow < 0)
        return -1;
    // -1 when the model does not hold the label; otherwise its model row mapped to the row shown
    // now, which changes with the sort.
    return proxy_->mapFromSource(model_->index(sourceRow, 0)).row();
}

int TLabelGrid::SourceRow(int row) const {
    return proxy_->mapToSource(proxy_->index(row, 0)).row();
}

int TLabelGrid::FocusedRow() const {
    const QModelIndex current = currentIndex();
    // A display row, like every row this class hands out; -1 with no current cell.
    return current.isValid() ? current.row() : -1;
}

int TLabelGrid::FocusedColumn() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

TQZLabel* TLabelGrid::FocusedLabel() const {
    return TLabelGridModel::LabelOf(currentIndex());
}

std::vector<int> TLabelGrid::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (TLabelGridModel::LabelOf(index))
            rows.push_back(index.row());
    // Ascending, so ChangeSelectedRows can binary_search for the focused row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<TQZLabel*> TLabelGrid::SelectedLabels() const {
    std::vector<TQZLabel*> labels;
    for (int row : SelectedRows())
        labels.push_back(LabelAtRow(row));
    return labels;
}

void TLabelGrid::FocusRow(int row, int column) {
    const QModelIndex target = proxy_->index(row, column);
    // A hidden view does not scroll now; showEvent scrolls to the current cell when the view
    // appears.
    if (isVisible())
        scrollTo(target, QAbstractItemView::PositionAtCenter);
    else
        scrollWhenShown_ = true;
    // The target row becomes the only selected one; currentChanged, called from here, opens the
    // editor when the focus moves to a label cell.
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The focus may already have been on this cell, with the editor closed since.
    if (column == TLabelGridModel::ColumnLabelName && !IsEditing())
        edit(target);
}

void TLabelGrid::GoToRow(int row, int column) {
    // Rows outside the list are ignored. A negative column keeps the focused column, or column 0
    // when nothing is focused.
    if (row < 0 || row >= RowCount())
        return;
    selectionModel()->clearSelection();
    FocusRow(row, column >= 0 ? column : std::max(FocusedColumn(), 0));
}

bool TLabelGrid::FocusLabelNumber(int number, int column) {
    // A linear search in display order: the first row with the number wins, and false means no row
    // has it.
    for (int row = 0; row < RowCount(); ++row) {
        const TQZLabel* label = LabelAtRow(row);
        if (!label || label->Number != number)
            continue;
        // The focused column is kept unless column names a valid one.
        int target = std::max(FocusedColumn(), 0);
        if (column >= 0 && column < TLabelGridModel::ColumnCount)
            target = column;
        // The status column is not shown; its row's label cell takes the focus.
        if (isColumnHidden(target))
            target = TLabelGridModel::ColumnLabelName;
        FocusRow(row, target);
        return true;
    }
    return false;
}

void TLabelGrid::SetHeaderTexts(const QString& defaultLabel, const QString& label, const QString& status) {
    model_->SetHeaderTexts(defaultLabel, label, status);
}

void TLabelGrid::SetPopupMenu(QMenu* menu) {
    popupMenu_ = menu;
}

// The menu holds the actions it is given, in two groups split by a separator, and is owned by
// parent.
QMenu* TLabelGrid::CreatePopupMenu(QWidget* parent, QAction* loadLabelDefaultValue, QAction* deleteLabel,
                                   QAction* copyLabel, QAction* pasteLabel) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("popupMenuVST"));
    menu->addAction(loadLabelDefaultValue);
    menu->addAction(deleteLabel);
    menu->addSeparator();
    menu->addAction(copyLabel);
    menu->addAction(pasteLabel);
    return menu;
}

void TLabelGrid::ApplyFonts() {
    // A size of 0 or less falls back to 12 points.
    const int size = context_.GridFontSize > 0 ? context_.GridFontSize : 12;
    QFont rowFont = QApplication::font();
    if (!context_.InterfaceFontName.isEmpty())
        rowFont.setFamilies({context_.InterfaceFontName});
    rowFont.setPointSize(size);
    // The label font copies the row font, size included, and only changes its family when
    // LabelFontName is set.
    QFont labelFont = rowFont;
    if (!context_.LabelFontName.isEmpty())
        labelFont.setFamilies({context_.LabelFontName});
    setFont(rowFont);
    header()->setFont(rowFont);
    delegate_->SetFonts(rowFont, labelFont);
    viewport()->update();
}

void TLabelGrid::ApplyRowHeights(int fontSize) {
    // Row height from the point size: 12 gives 2 * 12 + 6 = 30 pixels, the delegate's default. The
    // delegate's sizeHint returns it, and doItemsLayout makes the view measure the rows again.
    delegate_->SetRowHeight(2 * fontSize + 6);
    doItemsLayout();
}

int TLabelGrid::RowHeight() const {
    return delegate_->RowHeight();
}

// Applies change to each selected label as one RunChange of the given kind, refreshing each row in
// the model; without a selected label it does nothing.
void TLabelGrid::ChangeSelectedRows(TLabelChangeKind kind, LabelChange change) {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    const QModelIndex current = currentIndex();
    // The editor of the focused row would otherwise show, and later commit, the old name.
    const bool reopen = current.isValid() && current.column() == TLabelGridModel::ColumnLabelName &&
                        std::binary_search(rows.begin(), rows.end(), current.row());
    if (reopen)
        EndEdit();
    std::vector<TQZLabel*> labels;
    labels.reserve(rows.size());
    for (int row : rows)
        labels.push_back(LabelAtRow(row));
    // Repaints wait while the rows refresh one by one; enabling updates again repaints the
    // viewport once.
    viewport()->setUpdatesEnabled(false);
    // RunChange receives the labels before they change; the lambda then edits each one and
    // refreshes its source row.
    context_.RunChange(kind, labels, [&] {
        for (int row : rows) {
            change(*LabelAtRow(row), context_);
            model_->RefreshRow(SourceRow(row));
        }
    });
    viewport()->setUpdatesEnabled(true);
    // The focused name cell reopens its editor, which now loads the changed name.
    if (reopen)
        edit(currentIndex());
    AnnounceStatusChange();
}

void TLabelGrid::LoadLabelDefaultValue() {
    ChangeSelectedRows(TLabelChangeKind::LoadDefault, [](TQZLabel& label, const TLabelGridContext& context) {
        // The default name is converted with the context's code page into the label's name, and
        // the status set to 0.
        label.SetLabelName(CodePageToWide(label.DefaultName, context.LabelCodePage));
        label.SetStatus(0);
    });
}

void TLabelGrid::DeleteLabel() {
    ChangeSelectedRows(TLabelChangeKind::Delete, [](TQZLabel& label, const TLabelGridContext&) {
        label.SetLabelName(std::u16string());
        label.SetStatus(0);
    });
}

// False when the focused row has no label. While that row's editor is open only the editor's
// selected text is copied, which may be empty; otherwise the whole name.
bool TLabelGrid::CopyLabel() {
    const QModelIndex current = currentIndex();
    const TQZLabel* label = TLabelGridModel::LabelOf(current);
    if (!label)
        return false;
    const QLineEdit* editor = delegate_->Editor();
    if (editor && delegate_->EditedIndex().row() == current.row())
        context_.LabelClipboard = U16(editor->selectedText());
    else
        context_.LabelClipboard = label->LabelName();
    return true;
}

void TLabelGrid::PasteLabel() {
    // With nothing in the label clipboard the names are left alone rather than cleared.
    if (context_.LabelClipboard.empty())
        return;
    ChangeSelectedRows(TLabelChangeKind::Paste, [](TQZLabel& label, const TLabelGridContext& context) {
        label.SetLabelName(context.LabelClipboard);
        label.SetStatus(1);
    });
}

void TLabelGrid::EndEdit() {
    QLineEdit* editor = delegate_->Editor();
    if (!editor)
        return;
    // commitData first: closeEditor on its own would drop what was typed. NoHint leaves the
    // current cell where it is.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TLabelGrid::OpenEditor() {
    const QModelIndex current = currentIndex();
    // Only a label cell of a row with a label, and only when no editor is open.
    if (!IsEditing() && current.column() == TLabelGridModel::ColumnLabelName && TLabelGridModel::LabelOf(current))
        edit(current);
}

void TLabelGrid::SortOn(int column, Qt::SortOrder order) {
    // The header's arrow is set by hand to match the sort.
    proxy_->sort(column, order);
    header()->setSortIndicator(column, order);
}

bool TLabelGrid::IsEditing() const {
    // The delegate's pointer turns null once its editor is destroyed.
    return delegate_->Editor() != nullptr;
}

QLineEdit* TLabelGrid::LabelEditor() const {
    return delegate_->Editor();
}

void TLabelGrid::OnDeleteKeyInEditor(const QModelIndex& index) {
    TQZLabel* label = TLabelGridModel::LabelOf(index);
    if (!label)
        return;
    // Delete only edits the field: the name is committed from it when the edit ends.
    // The label counts as done at once, as it would for a commit, and is undone with it.
    // A repaint, not a model change: the view would reload the open field from the label.
    model_->MarkDoneWhileEditing(*label);
    viewport()->update();
    AnnounceStatusChange();
}

void TLabelGrid::OnPasteKeyInEditor(const QModelIndex& index) {
    // The system clipboard's text replaces the label clipboard, or leaves it empty when it has no
    // text.
    context_.LabelClipboard.clear();
    if (const QMimeData* data = QApplication::clipboard()->mimeData(); data && data->hasText())
        context_.LabelClipboard = U16(data->text());
    if (context_.LabelClipboard.empty())
        return;
    // The edited row gets the text in its field, and with the field's commit.
    std::vector<int> rows;
    std::vector<TQZLabel*> labels;
    for (int row : SelectedRows()) {
        // The edited row is skipped: its field pastes the text itself and commits it.
        if (row == index.row())
            continue;
        rows.push_back(row);
        labels.push_back(LabelAtRow(row));
    }
    if (rows.empty())
        return;
    // Each other selected row gets the whole clipboard text and status 1, in one RunChange of kind
    // Paste.
    context_.RunChange(TLabelChangeKind::Paste, labels, [&] {
        for (int row : rows) {
            TQZLabel* label = LabelAtRow(row);
            label->SetLabelName(context_.LabelClipboard);
            model_->RefreshRow(SourceRow(row));
            label->SetStatus(1);
        }
    });
    AnnounceStatusChange();
}

void TLabelGrid::ShowPopupMenu(const QPoint& globalPos) {
    if (popupMenu_)
        popupMenu_->popup(globalPos);
}

// No StatusChanged while the context reports the grids are rebuilding.
void TLabelGrid::AnnounceStatusChange() {
    if (!context_.GridsRebuilding)
        emit StatusChanged();
}

void TLabelGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeView::closeEditor(editor, hint);
    // After the commit, when there was one: a Delete key without it is given back.
    model_->EditEnded();
}

void TLabelGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Commits and closes the editor of the cell the focus leaves.
    QTreeView::currentChanged(current, previous);
    // holdEditor_ lets the focus move without an editor opening; other columns and rows without a
    // label get none.
    if (holdEditor_ || current.column() != TLabelGridModel::ColumnLabelName || !TLabelGridModel::LabelOf(current))
        return;
    // A cell whose editor is already open keeps it.
    if (IsEditing() && delegate_->EditedIndex() == current)
        return;
    edit(current);
}

// The row keyboard actions apply to: the focused row when it has a label, -1 when it has none, and
// row 0 when nothing is focused and row 0 has a label.
int TLabelGrid::KeyboardRow() const {
    const QModelIndex current = currentIndex();
    if (current.isValid())
        return TLabelGridModel::LabelOf(current) ? current.row() : -1;
    return RowCount() > 0 && LabelAtRow(0) ? 0 : -1;
}

// Steps past hidden columns and stops at either end without wrapping: from column c with step 1, a
// hidden c + 1 is skipped to c + 2; running off the end leaves the focus where it was.
void TLabelGrid::MoveFocusedColumn(int row, int step) {
    int column = std::max(FocusedColumn(), 0);
    do
        column += step;
    while (column >= 0 && column < TLabelGridModel::ColumnCount && isColumnHidden(column));
    if (column < 0 || column >= TLabelGridModel::ColumnCount)
        return;
    // The selection stays: only the focused cell moves (to the label cell: its editor opens).
    selectionModel()->setCurrentIndex(proxy_->index(row, column), QItemSelectionModel::NoUpdate);
    scrollTo(currentIndex());
}

// Moves the focus to the row's label cell without opening the editor. The selection stays unless
// nothing was focused, when the row becomes the selection; holdEditor_ is set only for that call,
// so currentChanged inside it returns early.
void TLabelGrid::FocusLabelCellQuietly(int row) {
    const QModelIndex target = proxy_->index(row, TLabelGridModel::ColumnLabelName);
    if (currentIndex() == target)
        return;
    holdEditor_ = true;
    selectionModel()->setCurrentIndex(target, currentIndex().isValid()
                                                  ? QItemSelectionModel::NoUpdate
                                                  : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    holdEditor_ = false;
}

void TLabelGrid::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // A plain Delete on the grid clears every selected name through DeleteLabel.
    if (event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        DeleteLabel();
        event->accept();
        return;
    }
    // The tab widget's keys for the next and previous tab.
    if ((modifiers & Qt::ControlModifier) && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        // Ignored so the event goes on to the tab widget instead of moving between cells.
        event->ignore();
        return;
    }
    // While the editor is open, F2, Enter, the arrows and typing are left to the view.
    const int row = IsEditing() ? -1 : KeyboardRow();
    if (row >= 0 && modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The editor opens with the name selected, to be typed over or kept.
            FocusLabelCellQuietly(row);
            OpenEditor();
            event->accept();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Right moves forward in a left-to-right layout and backward in a right-to-left one;
            // Left does the reverse.
            MoveFocusedColumn(row, (event->key() == Qt::Key_Right) == !isRightToLeft() ? 1 : -1);
            event->accept();
            return;
        default:
            break;
        }
    }
    // Typing on a row starts its name with what was typed, as in a spreadsheet. Space
    // keeps its meaning of selecting the row.
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() && typed != QStringLiteral(" ");
    if (row >= 0 && printable && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        FocusedColumn() != TLabelGridModel::ColumnLabelName) {
        FocusLabelCellQuietly(row);
        // The key event goes with the edit, so the editor starts with the typed character; if no
        // editor opens, the view handles the key.
        if (edit(currentIndex(), AnyKeyPressed, event)) {
            event->accept();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void TLabelGrid::inputMethodEvent(QInputMethodEvent* event) {
    // An input method composes a name as typing does: in the row's label cell. The
    // view would open the editor without handing it the composed text.
    const int row = IsEditing() ? -1 : KeyboardRow();
    // An event with neither committed nor composing text goes to the view.
    if (row >= 0 && (!event->commitString().isEmpty() || !event->preeditString().isEmpty())) {
        FocusLabelCellQuietly(row);
        OpenEditor();
        if (QLineEdit* editor = LabelEditor()) {
            // The same event is passed on, so the editor shows the composed or committed text.
            QCoreApplication::sendEvent(editor, event);
            event->accept();
            return;
        }
    }
    QTreeView::inputMethodEvent(event);
}

void TLabelGrid::mousePressEvent(QMouseEvent* event) {
    // Buttons other than the right one work as in any tree view.
    if (event->button() != Qt::RightButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    // The right button selects, but the menu, not the editor, is what the user wants.
    holdEditor_ = true;
    // The base class selects as usual, but currentChanged opens no editor while holdEditor_ is
    // set.
    QTreeView::mousePressEvent(event);
    holdEditor_ = false;
}

void TLabelGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    // A right release over no label opens no menu.
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (!TLabelGridModel::LabelOf(hit))
        return;
    // The focus moves to the clicked row but keeps its column, without opening an editor and with
    // the selection left as it is.
    const int column = currentIndex().isValid() ? currentIndex().column() : hit.column();
    const QModelIndex target = proxy_->index(hit.row(), column);
    holdEditor_ = true;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    holdEditor_ = false;
    // With nothing selected, for instance after Ctrl toggled the row off, no menu opens.
    if (!selectionModel()->hasSelection())
        return;
    // An open edit is committed before the menu's actions read the rows.
    EndEdit();
    // A plain right click makes the clicked row the only selection; Shift or Ctrl keep the
    // selection the press built.
    if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
        holdEditor_ = true;
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        holdEditor_ = false;
    }
    ShowPopupMenu(event->globalPosition().toPoint());
}

void TLabelGrid::contextMenuEvent(QContextMenuEvent* event) {
    // Accepted in every case, so the event does not go on to a parent.
    event->accept();
    // A right click opens the menu when the button is released (mouseReleaseEvent).
    if (event->reason() == QContextMenuEvent::Mouse)
        return;
    const QModelIndex current = currentIndex();
    // The keyboard's menu opens at the centre of the focused cell, and only on a row with a label.
    if (TLabelGridModel::LabelOf(current))
        ShowPopupMenu(viewport()->mapToGlobal(visualRect(current).center()));
}

// Label width is the viewport's width minus the shown other columns, kept at least at its start
// width: others of 255 in a viewport of 900 give 645, and a viewport narrower than the others plus
// that start width keeps the start width.
void TLabelGrid::StretchLabelColumn() {
    int others = 0;
    for (int column = 0; column < TLabelGridModel::ColumnCount; ++column)
        if (column != TLabelGridModel::ColumnLabelName && !isColumnHidden(column))
            others += columnWidth(column);
    const int width = std::max(kColumnWidths[TLabelGridModel::ColumnLabelName], viewport()->width() - others);
    // Set only on a change, as each set announces sectionResized again.
    if (columnWidth(TLabelGridModel::ColumnLabelName) != width)
        setColumnWidth(TLabelGridModel::ColumnLabelName, width);
}

void TLabelGrid::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    if (!scrollWhenShown_)
        return;
    // The pending scroll left by FocusRow while the grid was hidden is done once, then dropped.
    scrollWhenShown_ = false;
    if (currentIndex().isValid())
        scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
}

bool TLabelGrid::viewportEvent(QEvent* event) {
    // A resized viewport stretches the label column again.
    if (event->type() == QEvent::Resize)
        StretchLabelColumn();
    return QTreeView::viewportEvent(event);
}

void TLabelGrid::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    // Horizontal lines only: the rows read as a list, the header marks the columns.
    const QPalette& colours = palette();
    painter->save();
    painter->setPen(Blend(colours.color(QPalette::Base), colours.color(QPalette::Text), 0.12));
    // The line stops at the right edge of the last column in viewport coordinates, the header's
    // length minus its scroll offset, so it does not run on past the columns.
    const int right = std::min(option.rect.right(), header()->length() - header()->offset() - 1);
    painter->drawLine(option.rect.left(), option.rect.bottom(), right, option.rect.bottom());
    painter->restore();
}

} // namespace nomenta
