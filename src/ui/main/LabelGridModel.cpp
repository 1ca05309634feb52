/*
 * Presents label records as a four-column Qt table: a number, the default name widened to UTF-16,
 * the editable label name and a checkable status. Rows are plain pointers appended by AddLabel.
 * BeginRebuild and EndRebuild wrap a bulk refill in one model reset, and rowCount reads zero while
 * it is open. Edits arrive through setData and run through the context's RunChange as one change
 * step, after which the row is repainted and StatusChanged is emitted. The Delete-key mark spans
 * one editor session: MarkDoneWhileEditing sets it, CommitTypedName folds it into the commit, and
 * EditEnded gives it back if no commit came.
 */
#include "ui/main/LabelGridModel.h"

#include "document/QZLabel.h"
#include "localisation/CodePages.h"
#include "ui/widgets/QtText.h"

#include <unordered_set>

namespace nomenta {

// Column 0 keeps "#" for good; SetHeaderTexts only replaces the other three.
TLabelGridModel::TLabelGridModel(TLabelGridContext& context, QObject* parent)
    : QAbstractTableModel(parent), context_(context) {
    headers_[ColumnNumber] = QStringLiteral("#");
    headers_[ColumnDefaultName] = QStringLiteral("Default Label");
    headers_[ColumnLabelName] = QStringLiteral("Label");
    headers_[ColumnStatus] = QStringLiteral("Status");
}

void TLabelGridModel::AddLabel(TQZLabel& label) {
    // A reset is already open, so insert signals would be out of place; the views count the
    // collected rows when EndRebuild ends the reset.
    if (Rebuilding()) {
        rows_.push_back(&label);
        return;
    }
    // The new row's index is the size before the push, so 3 rows give row 3.
    const int row = static_cast<int>(rows_.size());
    beginInsertRows({}, row, row);
    rows_.push_back(&label);
    endInsertRows();
}

void TLabelGridModel::Clear() {
    // Dropped first, so that a later EditEnded cannot write a status to a label whose row is gone.
    markedLabel_ = nullptr;
    if (Rebuilding()) {
        rows_.clear();
        return;
    }
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void TLabelGridModel::BeginRebuild() {
    // Only the outermost call opens the reset: depths 0→1 begin it, 1→2 do nothing.
    if (rebuildDepth_++ == 0)
        beginResetModel();
}

void TLabelGridModel::EndRebuild() {
    // An EndRebuild without a matching BeginRebuild is ignored instead of driving the depth below
    // zero.
    if (rebuildDepth_ == 0)
        return;
    if (--rebuildDepth_ == 0)
        endResetModel();
}

TQZLabel* TLabelGridModel::LabelAt(int row) const {
    // Out-of-range rows, including -1 from RowOf, give null; callers rely on this to skip missing
    // rows.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return nullptr;
    return rows_[static_cast<std::size_t>(row)];
}

int TLabelGridModel::RowOf(const TQZLabel& label) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] == &label)
            return static_cast<int>(i);
    return -1;
}

TQZLabel* TLabelGridModel::LabelOf(const QModelIndex& index) {
    if (!index.isValid())
        return nullptr;
    return static_cast<TQZLabel*>(index.data(LabelRole).value<void*>());
}

void TLabelGridModel::RefreshRow(int row) {
    // During a rebuild the views see no rows, so a repaint of one would point at nothing.
    if (Rebuilding() || !LabelAt(row))
        return;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TLabelGridModel::RefreshLabels(const std::vector<TQZLabel*>& labels) {
    if (Rebuilding() || rows_.empty() || labels.empty())
        return;
    // A set gives a constant-time lookup per row instead of a scan of the list.
    const std::unordered_set<const TQZLabel*> changed(labels.begin(), labels.end());
    const int count = static_cast<int>(rows_.size());
    int first = -1;
    // The loop runs one past the last row so that a run reaching the bottom is closed too. With
    // hits on rows 2, 3, 4 and 7 of 10, it emits for 2 to 4 and then for 7 to 7.
    for (int row = 0; row <= count; ++row) {
        const bool hit = row < count && changed.count(rows_[static_cast<std::size_t>(row)]) > 0;
        if (hit && first < 0) {
            first = row;
        } else if (!hit && first >= 0) {
            emit dataChanged(index(first, 0), index(row - 1, ColumnCount - 1));
            first = -1;
        }
    }
}

void TLabelGridModel::SetHeaderTexts(const QString& defaultLabel, const QString& label, const QString& status) {
    headers_[ColumnDefaultName] = defaultLabel;
    headers_[ColumnLabelName] = label;
    headers_[ColumnStatus] = status;
    // Only columns 1 to 3 changed, so only they are announced.
    emit headerDataChanged(Qt::Horizontal, ColumnDefaultName, ColumnStatus);
}

void TLabelGridModel::SetDefaultNameWidener(std::function<std::u16string(const std::string&)> widener) {
    widener_ = std::move(widener);
    // Only the default-name column depends on the widener, so only it is repainted.
    if (!rows_.empty() && !Rebuilding())
        emit dataChanged(index(0, ColumnDefaultName), index(rowCount() - 1, ColumnDefaultName));
}

QString TLabelGridModel::DefaultNameText(const TQZLabel& label) const {
    // A set widener replaces the code-page conversion entirely.
    if (widener_)
        return Q(widener_(label.DefaultName));
    return Q(CodePageToWide(label.DefaultName, context_.LabelCodePage));
}

std::string TLabelGridModel::SortText(const TQZLabel& label, int column) {
    switch (column) {
    case ColumnNumber:
        return std::to_string(label.Number);
    case ColumnDefaultName:
        return label.DefaultName;
    case ColumnLabelName:
        // The label name is narrowed to 8 bits so that all columns sort by byte strings.
        return WideToCodePage(label.LabelName(), 0);
    case ColumnStatus:
        // Status sorts as a one-character text, so unset rows come before set ones in ascending
        // order.
        return label.Status() ? "1" : "0";
    default:
        return {};
    }
}

bool TLabelGridModel::CommitTypedName(int row, const std::u16string& text, const std::u16string& cutFrom) {
    TQZLabel* label = LabelAt(row);
    if (!label)
        return false;
    // The status the Delete key set belongs to this commit: the step starts before it.
    if (markedLabel_ == label) {
        // The status before the Delete key is put back ahead of RunChange, so the step records it
        // as the old state and an undo returns to it; the commit is expected to set the status
        // again.
        label->SetStatus(markedStatus_);
        markedLabel_ = nullptr;
    }
    // The document language reaches CommitName as one byte.
    const auto language = static_cast<std::uint8_t>(context_.DocumentLanguage);
    context_.RunChange(TLabelChangeKind::TypedName, {label}, [&] {
        label->CommitName(text, language);
        if (!cutFrom.empty())
            label->SetLoss({cutFrom, label->Loss().Blanked});
    });
    // Repaint and signals come after the step, so listeners see the committed name.
    RefreshRow(row);
    emit LabelCommitted(label);
    emit StatusChanged();
    return true;
}

void TLabelGridModel::MarkDoneWhileEditing(TQZLabel& label) {
    // A second Delete in the same session keeps the first saved status, not the 1 the first press
    // set.
    if (markedLabel_ != &label) {
        markedLabel_ = &label;
        markedStatus_ = label.Status();
    }
    label.SetStatus(1);
}

void TLabelGridModel::EditEnded() {
    TQZLabel* label = markedLabel_;
    // After a commit the mark is already cleared, so only an edit that ended without one gets
    // here.
    if (!label)
        return;
    markedLabel_ = nullptr;
    // Nothing to give back when the status was already 1 before the key; no repaint or signal
    // then.
    if (label->Status() == markedStatus_)
        return;
    label->SetStatus(markedStatus_);
    // RowOf gives -1 for a label no longer in the grid, which RefreshRow ignores.
    RefreshRow(RowOf(*label));
    emit StatusChanged();
}

int TLabelGridModel::rowCount(const QModelIndex& parent) const {
    // Zero while rebuilding keeps views from asking for rows between the reset's begin and end.
    return parent.isValid() || Rebuilding() ? 0 : static_cast<int>(rows_.size());
}

int TLabelGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::Alignment TLabelGridModel::LabelNameAlignment() const {
    // Label names in either of these two charsets are aligned to the right.
    const bool rightToLeft = context_.LabelCharset == 177 || context_.LabelCharset == 178;
    return (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant TLabelGridModel::data(const QModelIndex& index, int role) const {
    const TQZLabel* label = LabelAt(index.row());
    // Rows past the end and columns outside 0 to 3 answer nothing for every role.
    if (!label || index.column() < 0 || index.column() >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // The editor starts from the same text that is shown.
    case Qt::EditRole:
        switch (index.column()) {
        case ColumnNumber:
            return label->Number;
        case ColumnDefaultName:
            return DefaultNameText(*label);
        case ColumnLabelName:
            return Q(label->LabelName());
        default:
            // The status column has no text; it shows only its check box.
            return {};
        }
    case Qt::CheckStateRole:
        if (index.column() == ColumnStatus)
            return label->Status() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == ColumnNumber || index.column() == ColumnStatus)
            return int(Qt::AlignCenter);
        if (index.column() == ColumnLabelName)
            return int(LabelNameAlignment());
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::AccessibleDescriptionRole:
        // The counter a sighted user sees beside the name.
        if (index.column() == ColumnLabelName)
            return context_.DescribeLength(static_cast<int>(label->LabelName().size()), label->MaxLength);
        return {};
    case LabelRole:
        // Carried as void* so LabelOf can read it back from any index; the const is dropped
        // because callers edit the label.
        return QVariant::fromValue(static_cast<void*>(const_cast<TQZLabel*>(label)));
    default:
        return {};
    }
}

QVariant TLabelGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return headers_[section];
    if (role == Qt::TextAlignmentRole)
        return int((section == ColumnNumber ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TLabelGridModel::flags(const QModelIndex& index) const {
    // Cells of rows without a label cannot be selected, edited or checked.
    if (!LabelAt(index.row()))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ColumnLabelName)
        result |= Qt::ItemIsEditable;
    if (index.column() == ColumnStatus)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool TLabelGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TQZLabel* label = LabelAt(index.row());
    if (!label)
        return false;
    if (index.column() == ColumnLabelName && role == Qt::EditRole)
        return CommitTypedName(index.row(), U16(value.toString()));
    if (index.column() == ColumnLabelName && role == CutNameRole) {
        const QStringList parts = value.toStringList();
        // Anything other than exactly a name and its pasted source is refused without a change.
        return parts.size() == 2 && CommitTypedName(index.row(), U16(parts[0]), U16(parts[1]));
    }
    if (index.column() == ColumnStatus && role == Qt::CheckStateRole) {
        // A partly checked state counts as unset; only Qt::Checked gives 1.
        const std::uint8_t status = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked ? 1 : 0;
        // A click on the check box is its own change step, apart from any name commit.
        context_.RunChange(TLabelChangeKind::Status, {label}, [&] { label->SetStatus(status); });
        RefreshRow(index.row());
        emit StatusChanged();
        return true;
    }
    return false;
}

} // namespace nomenta
