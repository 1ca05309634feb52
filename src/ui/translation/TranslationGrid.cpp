/*
 * Builds the translation grid from three cooperating parts. TTranslationModel holds one row per
 * entry with a visible default text. Each row points at its entry and keeps the entry's failing
 * checks, which are recomputed when a translation is stored or when Recheck runs. The status
 * column shows no text, only a colour, and exposes the failures through its tool tip.
 * TTranslationDelegate reads those roles back when painting, and its QLineEdit editor writes
 * through setData only after the user types, turning navigation keys into MoveRequested and
 * TabPressed signals. TTranslationHeader draws search buttons on three columns and keeps clicks on
 * them apart from ordinary section clicks.
 */
#include "ui/translation/TranslationGrid.h"

#include "localisation/TranslatedEntry.h"
#include "localisation/Utilities.h"
#include "ui/widgets/PaletteColours.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace nomenta {

namespace {

// True when some UTF-16 unit lies above the space character, so an empty text, or one made only of
// spaces, tabs and line breaks, counts as invisible; any non-ASCII unit counts as visible.
bool HasVisibleCharacter(const std::u16string& text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c > u' '; });
}

QString Text(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

} // namespace

// Statuses 1 to 3 map to green, orange and red; every other value gives a default-constructed,
// invalid QColor, which data() turns into no background.
QColor StatusColour(int status) {
    switch (status) {
    case 1:
        return QColor(0, 212, 0);
    case 2:
        return QColor(255, 144, 0);
    case 3:
        return QColor(255, 0, 0);
    default:
        return {};
    }
}

// Example: 2 gives 3, 3 wraps to 0 and 4 gives 1; negative values and values above 4 come back
// unchanged.
int NextStatus(int status) {
    if (status >= 0 && status < 3)
        return status + 1;
    if (status == 3)
        return 0;
    if (status == 4)
        return 1;
    return status;
}

// ---------------------------------------------------------------------------------
// The model

void TTranslationModel::SetEntries(std::vector<TLTranslated*> entries) {
    // The reset brackets the whole rebuild so attached views drop their indexes and row count
    // before rows_ changes.
    beginResetModel();
    rows_.clear();
    rows_.reserve(entries.size());
    for (TLTranslated* entry : entries) {
        // Each pointer is dereferenced here, so none may be null; rows whose default text shows
        // nothing are left out, so model row numbers need not match positions in entries.
        if (!HasVisibleCharacter(entry->DefaultText()))
            continue;
        rows_.push_back({entry, {}});
        // Failures are computed once on load and kept in the row, so data() and FailingCount never
        // rerun the checks.
        Check(rows_.back());
    }
    endResetModel();
}

void TTranslationModel::Check(TRow& row) const {
    // Runs the checks on the entry's index, default text and translated text under Rules, and
    // stores the joined reasons; an empty string means the row passes.
    row.Failures =
        JoinReasons(CheckTranslation(row.Entry->Index, row.Entry->DefaultText(), row.Entry->TranslatedText(), Rules));
}

void TTranslationModel::Recheck() {
    for (TRow& row : rows_)
        Check(row);
    // Only the status column shows the failures, through its tool tip and warning mark, so only
    // that column is announced as changed; with no rows there is no valid index(0, ...), hence the
    // guard.
    if (!rows_.empty())
        emit dataChanged(index(0, colStatus), index(rowCount() - 1, colStatus));
}

int TTranslationModel::TranslatedCount() const {
    // A row counts as translated as soon as its translated text is non-empty, whatever its status
    // or failures.
    return static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](const TRow& r) { return !r.Entry->TranslatedText().empty(); }));
}

int TTranslationModel::FailingCount() const {
    return static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](const TRow& r) { return !r.Failures.empty(); }));
}

QString TTranslationModel::SearchValue(int row, int column) const {
    const TLTranslated& entry = Entry(row);
    switch (column) {
    case colIndex:
        return QString::number(entry.Index);
    case colStatus:
        // The status is given as its number, e.g. "2", so sorting and searching the Status column
        // work on the digits rather than on the colour.
        return QString::number(entry.Status());
    case colDefault:
        return Text(entry.DefaultText());
    case colTranslated:
        return Text(entry.TranslatedText());
    default:
        return {};
    }
}

void TTranslationModel::SortRows(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged();
    // Each row is paired with its sort key and moved out of rows_, the pairs are sorted, and the
    // rows are moved back in the new order.
    std::vector<std::pair<std::string, TRow>> keyed;
    keyed.reserve(rows_.size());
    for (int row = 0; row < rowCount(); ++row)
        keyed.emplace_back(NaturalSortKey(SearchValue(row, column).toStdString()), std::move(rows_[row]));
    // stable_sort keeps rows with equal keys in their previous order in both directions, because
    // descending swaps the operands rather than reversing the result.
    std::stable_sort(keyed.begin(), keyed.end(), [order](const auto& a, const auto& b) {
        // Keys compare as std::string, byte by byte, so the order is whatever NaturalSortKey
        // encodes into them.
        return order == Qt::AscendingOrder ? a.first < b.first : b.first < a.first;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        rows_[i] = std::move(keyed[i].second);
    // The pair of layout signals tells views that the rows were reordered, not replaced, so they
    // query every cell again.
    emit layoutChanged();
}

void TTranslationModel::SetStatus(int row, int status) {
    // The status is stored as an unsigned 8-bit value; only the status cell is announced, since
    // its colour and accessible name are the parts that depend on it.
    Entry(row).SetStatus(static_cast<std::uint8_t>(status));
    emit dataChanged(index(row, colStatus), index(row, colStatus));
}

int TTranslationModel::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent has no children, as Qt expects of table models.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TTranslationModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : TranslationColumnCount;
}

QVariant TTranslationModel::data(const QModelIndex& index, int role) const {
    // Only the row is checked here; columns are handled by each role's switch, and SearchValue
    // returns empty for the hidden columns.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TLTranslated& entry = Entry(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The status cell carries no text, so the view shows only the delegate's colour fill.
        if (column == colStatus)
            return {};
        return SearchValue(index.row(), column);
    case Qt::ToolTipRole:
        if (column == colStatus) {
            const std::string& failures = Failures(index.row());
            // A null QVariant here is what tells the delegate to skip the warning mark, so a
            // passing row must return null, not an empty string.
            return failures.empty() ? QVariant() : QVariant(QString::fromStdString(failures));
        }
        // Other cells repeat their value as a tool tip, so a text clipped by the column width can
        // still be read in full.
        return SearchValue(index.row(), column);
    case Qt::FontRole:
        if (column == colDefault)
            return DefaultFont;
        if (column == colTranslated)
            return TranslationFont;
        return {};
    case Qt::BackgroundRole:
        if (column == colStatus) {
            const QColor colour = StatusColour(entry.Status());
            if (colour.isValid())
                return colour;
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::AccessibleTextRole:
        // The status in words, not only as a colour.
        if (column == colStatus) {
            const int status = entry.Status();
            // Statuses outside 1 to 3 read as StatusNames[0]; e.g. status 4 has no colour and is
            // read as "No status".
            return StatusNames[static_cast<std::size_t>(status >= 1 && status <= 3 ? status : 0)];
        }
        return {};
    case Qt::AccessibleDescriptionRole:
        // The warning mark in the corner, in words: the checks the translation fails.
        if (column == colStatus && !Failures(index.row()).empty())
            return QString::fromStdString(Failures(index.row()));
        return {};
    default:
        return {};
    }
}

QVariant TTranslationModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < TranslationColumnCount)
        return Captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TTranslationModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == colTranslated)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TTranslationModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only the translated column is editable (see flags); other roles, other columns and rows past
    // the end are refused.
    if (role != Qt::EditRole || index.column() != colTranslated || index.row() >= rowCount())
        return false;
    TRow& row = rows_[static_cast<std::size_t>(index.row())];
    const std::u16string text = value.toString().toStdU16String();
    // An unchanged text returns false before SetCommit, so closing the editor without a real
    // change never marks the entry for commit.
    if (text == row.Entry->TranslatedText())
        return false;
    row.Entry->SetTranslatedText(text);
    row.Entry->SetCommit(true);
    Check(row);
    // The whole row is announced because the translated text, its tool tip and the status column's
    // failures can all change together.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), TranslationColumnCount - 1));
    // Sent after the row is rechecked, so receivers that read FailingCount or Failures see the new
    // result.
    emit TranslationStored(index.row());
    return true;
}

// ---------------------------------------------------------------------------------
// The delegate

void TTranslationDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // Non-status columns use the base painting on a copy of the option, so these changes stay
    // local to this cell.
    if (index.column() != colStatus) {
        QStyleOptionViewItem plain(option);
        // Every text in the window-text colour, whatever the selection.
        plain.palette.setColor(QPalette::HighlightedText, option.palette.color(QPalette::WindowText));
        // The translated text is never cut short with an ellipsis, while the other texts get one
        // when they are too wide for their column.
        plain.textElideMode = index.column() == colTranslated ? Qt::ElideNone : Qt::ElideRight;
        QStyledItemDelegate::paint(painter, plain, index);
        return;
    }
    const QVariant colour = index.data(Qt::BackgroundRole);
    // The status cell is painted entirely here, without the base class, so a selected row keeps
    // its status colour; statuses without a colour fall back to Base.
    painter->fillRect(option.rect, colour.isValid() ? colour.value<QColor>() : option.palette.color(QPalette::Base));
    // The tool tip is null exactly when Failures is empty, which is the condition for leaving out
    // the warning mark.
    if (index.data(Qt::ToolTipRole).isNull())
        return;
    // The warning mark: a small yellow triangle with "!" in the top right corner.
    const int size = std::min(14, option.rect.height() - 2);
    // The mark is at most 14 px and sits 1 px inside the cell's top right corner; e.g. a 12 px row
    // gives a 10 px mark starting at x = right - 11.
    const QRectF mark(option.rect.right() - size - 1, option.rect.top() + 1, size, size);
    QPainterPath triangle;
    triangle.moveTo(mark.center().x(), mark.top());
    triangle.lineTo(mark.right(), mark.bottom());
    triangle.lineTo(mark.left(), mark.bottom());
    triangle.closeSubpath();
    // save and restore keep the pen, brush, font and antialiasing from leaking into the view's
    // later painting.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(120, 80, 0), 1));
    painter->setBrush(QColor(255, 214, 0));
    painter->drawPath(triangle);
    QFont font = painter->font();
    font.setBold(true);
    // The "!" scales with the mark but never drops below 6 px: a 14 px mark gets a 9 px glyph.
    font.setPixelSize(std::max(6, size - 5));
    painter->setFont(font);
    painter->setPen(Qt::black);
    // The text box starts 3 px lower so the glyph sits in the wider lower half of the triangle.
    painter->drawText(mark.adjusted(0, 3, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
    painter->restore();
}

QWidget* TTranslationDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    // Every cell gets a QLineEdit, but only the translated column can open one, because flags()
    // marks only that column editable.
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("edtTranslation"));
    editor->setFont(EditorFont);
    editor->setFrame(false);
    // The field in the desktop's own colours, not in the grid's pale selection colour:
    // its text (black in a light palette) and the text it selects read on its background.
    editor->setPalette(QApplication::palette(editor));
    return editor;
}

void TTranslationDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = static_cast<QLineEdit*>(editor);
    line->setText(index.data(Qt::EditRole).toString());
    // The editor starts unmodified, so setModelData can tell a typed change from text that was
    // only loaded.
    line->setModified(false);
}

void TTranslationDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* line = static_cast<QLineEdit*>(editor);
    // isModified is set by user edits, so opening and leaving a cell without typing writes
    // nothing.
    if (line->isModified())
        model->setData(index, line->text(), Qt::EditRole);
}

bool TTranslationDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QLineEdit*>(object);
    if (!editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Any Shift combination is left to the base filter, so Shift with the arrow keys still extends
    // the text selection.
    if (key->modifiers() & Qt::ShiftModifier)
        return QStyledItemDelegate::eventFilter(object, event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return asks for the next row with endAtLimit set, so on the last row the edit ends
        // instead of staying open.
        emit MoveRequested(editor, 1, true);
        return true;
    case Qt::Key_Up:
        emit MoveRequested(editor, -1, false);
        return true;
    case Qt::Key_Down:
        emit MoveRequested(editor, 1, false);
        return true;
    case Qt::Key_Left:
        // Left and Right leave the row only from the start or end of the text with no selection;
        // e.g. with the cursor at 0, Left moves up a row, and anywhere else it moves within the
        // text.
        if (editor->cursorPosition() == 0 && !editor->hasSelectedText()) {
            emit MoveRequested(editor, -1, false);
            return true;
        }
        break;
    case Qt::Key_Right:
        if (editor->cursorPosition() == editor->text().size() && !editor->hasSelectedText()) {
            emit MoveRequested(editor, 1, false);
            return true;
        }
        break;
    case Qt::Key_Escape:
        // Escape closes the editor without a commitData signal, so the typed text is dropped and
        // the model keeps its value.
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab is handed on with its key and modifiers instead of letting the base filter move the
        // focus itself.
        emit TabPressed(editor, key->key(), key->modifiers());
        return true;
    default:
        break;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---------------------------------------------------------------------------------
// The header

TTranslationHeader::TTranslationHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("hdrTranslation"));
    // Clickable sections deliver the presses that mouseReleaseEvent turns into SectionLeftClicked;
    // highlighting is off so the current column is not marked in the header.
    setSectionsClickable(true);
    setHighlightSections(false);
}

bool TTranslationHeader::HasSearchButton(int section) {
    return section == colIndex || section == colDefault || section == colTranslated;
}

QRect TTranslationHeader::SearchButtonRect(int section) const {
    // The button is square, 8 px shorter than the header but at least 12 px; e.g. a 24 px header
    // gives a 16 px button, 4 px from the top and 3 px inside the section's left edge.
    const int size = std::max(12, height() - 8);
    // At the left end: the right end carries the sort indicator.
    return QRect(sectionViewportPosition(section) + 3, (height() - size) / 2, size, size);
}

void TTranslationHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    // The base painting is fenced by save and restore so whatever painter state it leaves does not
    // affect the button drawn on top.
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!HasSearchButton(logicalIndex))
        return;
    // A small button with a magnifying glass.
    painter->save();
    const QRect button = SearchButtonRect(logicalIndex);
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    painter->setPen(QPen(ForPalette(QColor(160, 170, 185), colours), 1));
    painter->setBrush(colours.color(QPalette::Base));
    // Half-pixel insets put the 1 px outline on pixel centres so it stays sharp.
    painter->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->setPen(QPen(ReadableOn(QColor(60, 70, 90), colours.color(QPalette::Base)), 1.5));
    painter->setBrush(Qt::NoBrush);
    // The lens radius is 22% of the button width and its centre sits 42% in; e.g. a 16 px button
    // gives r = 3.52 centred 6.72 px in, and the handle runs from just outside the rim down-right
    // to 20% short of the corner.
    const qreal r = button.width() * 0.22;
    const QPointF centre(button.left() + button.width() * 0.42, button.top() + button.height() * 0.42);
    painter->drawEllipse(centre, r, r);
    painter->drawLine(centre + QPointF(r * 0.75, r * 0.75),
                      QPointF(button.right() - button.width() * 0.2, button.bottom() - button.height() * 0.2));
    painter->restore();
}

void TTranslationHeader::mousePressEvent(QMouseEvent* event) {
    const int section = logicalIndexAt(event->position().toPoint());
    // A left press inside a search button is consumed here: the base class never sees it, so it
    // starts none of its own press handling for that section.
    if (event->button() == Qt::LeftButton && section >= 0 && HasSearchButton(section) &&
        SearchButtonRect(section).contains(event->position().toPoint())) {
        emit SearchButtonClicked(section);
        pressed_ = -1;
        return;
    }
    // Only a left press is remembered; -1 means there is no press to match, which includes a press
    // outside every section.
    pressed_ = event->button() == Qt::LeftButton ? section : -1;
    QHeaderView::mousePressEvent(event);
}

void TTranslationHeader::mouseReleaseEvent(QMouseEvent* event) {
    const int section = logicalIndexAt(event->position().toPoint());
    // The section is found before the base handler runs, and the click counts only if the button
    // is released over the section where it was pressed, so a drag onto another section is
    // ignored.
    QHeaderView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && section >= 0 && section == pressed_)
        emit SectionLeftClicked(section);
    pressed_ = -1;
}

} // namespace nomenta
