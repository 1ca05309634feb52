/*
 * Sorts the rows of a TLabelGridModel for display without copying them: proxyToSource_ holds the
 * model row at each display row, and sourceToProxy_ is its inverse, rebuilt by MakeSourceToProxy
 * after every change to the first. A sort builds one key per model row with MakeKeys, numbers for
 * the number and status columns and natural-sort texts for the others, and the texts of the two
 * name columns are remembered between sorts until a row's text changes. The model's reset, insert,
 * remove, data and header signals are followed so that both maps stay each other's inverse.
 * Nothing is shown until SetLabelModel gives a model.
 */
#include "ui/main/LabelSortProxy.h"

#include "document/QZLabel.h"
#include "localisation/CodePages.h"
#include "localisation/Utilities.h"
#include "ui/main/LabelGridModel.h"

#include <algorithm>
#include <numeric>

namespace nomenta {

TLabelSortProxy::TLabelSortProxy(QObject* parent) : QAbstractProxyModel(parent) {}

void TLabelSortProxy::SetLabelModel(TLabelGridModel* model) {
    // The whole exchange is one reset, so views never see the old mapping with the new model.
    beginResetModel();
    if (labelModel_)
        disconnect(labelModel_, nullptr, this, nullptr);
    labelModel_ = model;
    setSourceModel(model);
    nameKeys_.clear();
    defaultKeys_.clear();
    // Cached keys belong to the old model's rows and are thrown away with it.
    rowsInNumberOrder_ = false;
    proxyToSource_.clear();
    if (model) {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &TLabelSortProxy::SourceAboutToBeReset);
        connect(model, &QAbstractItemModel::modelReset, this, &TLabelSortProxy::SourceReset);
        connect(model, &QAbstractItemModel::rowsInserted, this, &TLabelSortProxy::SourceRowsInserted);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TLabelSortProxy::SourceRowsAboutToBeRemoved);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TLabelSortProxy::SourceRowsRemoved);
        connect(model, &QAbstractItemModel::dataChanged, this, &TLabelSortProxy::SourceDataChanged);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &TLabelSortProxy::SourceHeaderDataChanged);
        // The grid's model never moves rows or changes its columns; a layout change
        // is taken as the reset it amounts to.
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &TLabelSortProxy::SourceAboutToBeReset);
        connect(model, &QAbstractItemModel::layoutChanged, this, &TLabelSortProxy::SourceReset);
        connect(model, &QObject::destroyed, this, &TLabelSortProxy::SourceDestroyed);
        // Starts from the model's own order, 0 to n-1, before the current sort column is applied.
        proxyToSource_.resize(static_cast<std::size_t>(model->rowCount()));
        std::iota(proxyToSource_.begin(), proxyToSource_.end(), 0);
        SortRows(proxyToSource_, MakeKeys(sortColumn_));
    }
    // Also run without a model, leaving both maps empty.
    MakeSourceToProxy();
    endResetModel();
}

// ---------------------------------------------------------------------------------
// Sorting

TLabelSortProxy::TTextKey TLabelSortProxy::TextKey(const std::string& text) {
    TTextKey key;
    key.Text = &text;
    // Packs the first eight bytes high byte first and pads short texts with zero bytes, so "ab"
    // gives 0x61, 0x62 and six zero bytes.
    for (std::size_t i = 0; i < 8; ++i)
        key.Prefix = (key.Prefix << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return key;
}

TLabelSortProxy::TKeys TLabelSortProxy::MakeKeys(int column) {
    TKeys keys;
    // Without a model or sort column the keys stay empty; SortRows then sorts by model row alone.
    if (!labelModel_ || column < 0)
        return keys;
    const auto rows = static_cast<std::size_t>(labelModel_->rowCount());
    switch (column) {
    case TLabelGridModel::ColumnNumber:
    case TLabelGridModel::ColumnStatus:
        // A missing label sorts as the empty text, first: 0 is below every packed key.
        keys.Numbers.assign(rows, 0);
        for (std::size_t row = 0; row < rows; ++row)
            if (const TQZLabel* label = labelModel_->LabelAt(static_cast<int>(row)))
                keys.Numbers[row] =
                    NaturalNumberSortKey(column == TLabelGridModel::ColumnNumber ? label->Number : label->Status());
        return keys;
    case TLabelGridModel::ColumnLabelName: {
        // The names go to 8-bit text in the system's code page: keys of another one are no good.
        const int codePage = SystemCodePage();
        // A changed system code page changes every narrowed name, so no remembered key can be
        // reused.
        if (codePage != nameKeysCodePage_)
            nameKeys_.clear();
        nameKeysCodePage_ = codePage;
        RememberedKeys(
            nameKeys_, keys, column, [](const TQZLabel& label) -> const auto& { return label.LabelName(); });
        return keys;
    }
    case TLabelGridModel::ColumnDefaultName:
        RememberedKeys(
            defaultKeys_, keys, column, [](const TQZLabel& label) -> const auto& { return label.DefaultName; });
        return keys;
    default:
        // OwnTexts is sized in full before any pointer into it is taken, so filling it never moves
        // the strings that Texts points at.
        keys.OwnTexts.assign(rows, std::string());
        keys.Texts.resize(rows);
        for (std::size_t row = 0; row < rows; ++row) {
            if (const TQZLabel* label = labelModel_->LabelAt(static_cast<int>(row)))
                keys.OwnTexts[row] = NaturalSortKey(TLabelGridModel::SortText(*label, column));
            // Rows without a label get the key of the empty text.
            keys.Texts[row] = TextKey(keys.OwnTexts[row]);
        }
        return keys;
    }
}

template <typename Text, typename TextOf>
void TLabelSortProxy::RememberedKeys(std::vector<TRememberedKey<Text>>& remembered, TKeys& keys, int column,
                                     const TextOf& textOf) const {
    const auto rows = static_cast<std::size_t>(labelModel_->rowCount());
    // The cache is indexed by model row; growing it adds entries with empty Source and Key,
    // shrinking drops the tail.
    remembered.resize(rows);
    keys.Texts.resize(rows);
    // A row without a label compares as this empty text, so its entry is reset once and then left
    // alone.
    static const Text kNoText;
    for (std::size_t row = 0; row < rows; ++row) {
        TRememberedKey<Text>& entry = remembered[row];
        const TQZLabel* label = labelModel_->LabelAt(static_cast<int>(row));
        const Text& text = label ? textOf(*label) : kNoText;
        // The key is worked out again only when the row's text differs from the one it was made
        // from; after a reset a new label at the same row is caught the same way.
        if (text != entry.Source) {
            entry.Source = text;
            entry.Key = label ? NaturalSortKey(TLabelGridModel::SortText(*label, column)) : std::string();
        }
        keys.Texts[row] = TextKey(entry.Key);
    }
}

namespace {

// Ascending: a before b when its key is less; descending: when b's key is less. Rows
// of equal keys are in order either way and keep their places in a stable sort.
template <typename Keys>
auto RowComparer(const Keys& keys, Qt::SortOrder order) {
    // The keys are captured by reference, so the comparer must not outlive the keys it was made
    // from.
    return [&keys, descending = order == Qt::DescendingOrder](int a, int b) {
        const auto& keyA = keys[static_cast<std::size_t>(a)];
        const auto& keyB = keys[static_cast<std::size_t>(b)];
        return descending ? keyB < keyA : keyA < keyB;
    };
}

} // namespace

bool TLabelSortProxy::InOrder(const std::vector<int>& rows, const TKeys& keys) const {
    // Without a sort column the model row itself is the key.
    if (sortColumn_ < 0)
        return std::is_sorted(rows.begin(), rows.end(),
                              [this](int a, int b) { return sortOrder_ == Qt::DescendingOrder ? b < a : a < b; });
    // A filled Numbers vector marks the number and status columns; otherwise Texts holds the keys.
    if (!keys.Numbers.empty())
        return std::is_sorted(rows.begin(), rows.end(), RowComparer(keys.Numbers, sortOrder_));
    return std::is_sorted(rows.begin(), rows.end(), RowComparer(keys.Texts, sortOrder_));
}

void TLabelSortProxy::SortRows(std::vector<int>& rows, const TKeys& keys) const {
    // Checked first, in one pass: a grid filled in number order is sorted at every open.
    if (InOrder(rows, keys))
        return;
    if (sortColumn_ < 0) {
        // Without a sort column the rows follow the model, or run against it.
        std::sort(rows.begin(), rows.end());
        if (sortOrder_ == Qt::DescendingOrder)
            std::reverse(rows.begin(), rows.end());
    } else if (!keys.Numbers.empty()) {
        // Stable, so rows of equal key keep their current relative order.
        std::stable_sort(rows.begin(), rows.end(), RowComparer(keys.Numbers, sortOrder_));
    } else {
        std::stable_sort(rows.begin(), rows.end(), RowComparer(keys.Texts, sortOrder_));
    }
}

void TLabelSortProxy::sort(int column, Qt::SortOrder order) {
    // Every negative column is turned into -1, meaning no sort column.
    column = column < 0 ? -1 : column;
    // Numbers never change once a label is shown: rows put in their order stay in it
    // until rows come or go (every open sorts on them twice, after the reset and then).
    const bool inOrder = rowsInNumberOrder_ && column == sortColumn_ && order == sortOrder_;
    sortColumn_ = column;
    sortOrder_ = order;
    // The column and order are stored even without a model, so the next model is sorted by them.
    if (!labelModel_ || inOrder)
        return;
    const TKeys keys = MakeKeys(sortColumn_);
    std::vector<int> rows = proxyToSource_;
    SortRows(rows, keys);
    // Only the number column is known to stay in order; any other column is sorted again next
    // time.
    rowsInNumberOrder_ = sortColumn_ == TLabelGridModel::ColumnNumber;
    // An unchanged order sends no layout signals.
    if (rows == proxyToSource_)
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The current cell, the selection and open editors stay with their labels.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<int, int>> held;
    held.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        held.emplace_back(proxyToSource_[static_cast<std::size_t>(index.row())], index.column());
    proxyToSource_ = std::move(rows);
    MakeSourceToProxy();
    QModelIndexList after;
    after.reserve(before.size());
    for (const auto& [sourceRow, column] : held)
        after.append(createIndex(sourceToProxy_[static_cast<std::size_t>(sourceRow)], column));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

Qt::SortOrder TLabelSortProxy::HeaderClicked(int column) {
    // The order flips from the current one even when a different column is clicked.
    const Qt::SortOrder order = sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sort(column, order);
    return order;
}

void TLabelSortProxy::MakeSourceToProxy() {
    // Entries start as -1; every model row gets its display row, since proxyToSource_ holds each
    // model row once.
    sourceToProxy_.assign(proxyToSource_.size(), -1);
    for (std::size_t row = 0; row < proxyToSource_.size(); ++row)
        sourceToProxy_[static_cast<std::size_t>(proxyToSource_[row])] = static_cast<int>(row);
}

// ---------------------------------------------------------------------------------
// The model's changes

void TLabelSortProxy::SourceAboutToBeReset() {
    // The maps are emptied between the model's begin and end, as the model's rows are then in
    // flux.
    beginResetModel();
    rowsInNumberOrder_ = false;
    proxyToSource_.clear();
    sourceToProxy_.clear();
}

void TLabelSortProxy::SourceReset() {
    // As the model gives them, then in the last sort's order.
    proxyToSource_.resize(static_cast<std::size_t>(labelModel_->rowCount()));
    std::iota(proxyToSource_.begin(), proxyToSource_.end(), 0);
    SortRows(proxyToSource_, MakeKeys(sortColumn_));
    rowsInNumberOrder_ = sortColumn_ == TLabelGridModel::ColumnNumber;
    MakeSourceToProxy();
    endResetModel();
}

void TLabelSortProxy::SourceRowsInserted(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    // With first = 2 and last = 4, three rows come in, so the old model row 2 becomes 5.
    const int count = last - first + 1;
    rowsInNumberOrder_ = false;
    for (int& sourceRow : proxyToSource_)
        if (sourceRow >= first)
            sourceRow += count;
    // New rows go last, in the sort's order among themselves, and wait for the next sort.
    std::vector<int> added(static_cast<std::size_t>(count));
    std::iota(added.begin(), added.end(), first);
    // A single new row needs no sort.
    if (count > 1)
        SortRows(added, MakeKeys(sortColumn_));
    // The new rows are appended below every existing display row.
    const int end = static_cast<int>(proxyToSource_.size());
    beginInsertRows({}, end, end + count - 1);
    proxyToSource_.insert(proxyToSource_.end(), added.begin(), added.end());
    MakeSourceToProxy();
    endInsertRows();
}

void TLabelSortProxy::SourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    rowsInNumberOrder_ = false;
    // The display rows that go, from the bottom up, in runs of neighbours.
    std::vector<int> going;
    // Still read before the model removes anything, so sourceToProxy_ is valid for every row in
    // the range.
    for (int sourceRow = first; sourceRow <= last; ++sourceRow)
        going.push_back(sourceToProxy_[static_cast<std::size_t>(sourceRow)]);
    // Removing from the bottom up keeps the display rows still to be removed where they were.
    std::sort(going.begin(), going.end(), std::greater<>());
    for (std::size_t i = 0; i < going.size();) {
        std::size_t j = i + 1;
        // Display rows 9, 8, 7 and 3 form the runs 7 to 9 and 3 to 3, one removal signal each.
        while (j < going.size() && going[j] == going[j - 1] - 1)
            ++j;
        const int top = going[j - 1];
        const int bottom = going[i];
        beginRemoveRows({}, top, bottom);
        // sourceToProxy_ is left as it is here and rebuilt once the model has removed its rows.
        proxyToSource_.erase(proxyToSource_.begin() + top, proxyToSource_.begin() + bottom + 1);
        endRemoveRows();
        i = j;
    }
}

void TLabelSortProxy::SourceRowsRemoved(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    const int count = last - first + 1;
    // Model rows after the removed range move up by its size; rows before it keep their numbers.
    for (int& sourceRow : proxyToSource_)
        if (sourceRow > last)
            sourceRow -= count;
    MakeSourceToProxy();
}

void TLabelSortProxy::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                        const QList<int>& roles) {
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    // Rows next to each other in the model may lie apart on screen: the display rows
    // between the first and the last of them are told.
    int top = rowCount();
    // Starts inverted, so no signal goes out when no row of the range has a display row.
    int bottom = -1;
    for (int sourceRow = topLeft.row(); sourceRow <= bottomRight.row(); ++sourceRow) {
        if (sourceRow < 0 || static_cast<std::size_t>(sourceRow) >= sourceToProxy_.size())
            continue;
        const int row = sourceToProxy_[static_cast<std::size_t>(sourceRow)];
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    }
    if (bottom >= 0)
        emit dataChanged(index(top, topLeft.column()), index(bottom, bottomRight.column()), roles);
}

void TLabelSortProxy::SourceHeaderDataChanged(Qt::Orientation orientation, int first, int last) {
    // Column headers map one to one; for rows the whole vertical header is announced, since model
    // rows lie scattered on screen.
    if (orientation == Qt::Horizontal)
        emit headerDataChanged(orientation, first, last);
    else if (rowCount() > 0)
        emit headerDataChanged(orientation, 0, rowCount() - 1);
}

void TLabelSortProxy::SourceDestroyed() {
    // The maps and caches describe a model that no longer exists, so everything is emptied in one
    // reset.
    beginResetModel();
    labelModel_ = nullptr;
    rowsInNumberOrder_ = false;
    proxyToSource_.clear();
    sourceToProxy_.clear();
    nameKeys_.clear();
    defaultKeys_.clear();
    endResetModel();
}

// ---------------------------------------------------------------------------------
// The proxy's rows

QModelIndex TLabelSortProxy::mapToSource(const QModelIndex& proxyIndex) const {
    // Indexes made by another model or outside the map give an invalid index instead of a wrong
    // row.
    if (!labelModel_ || !proxyIndex.isValid() || proxyIndex.model() != this || proxyIndex.row() < 0 ||
        static_cast<std::size_t>(proxyIndex.row()) >= proxyToSource_.size())
        return {};
    return labelModel_->index(proxyToSource_[static_cast<std::size_t>(proxyIndex.row())], proxyIndex.column());
}

QModelIndex TLabelSortProxy::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!labelModel_ || !sourceIndex.isValid() || sourceIndex.model() != labelModel_ || sourceIndex.row() < 0 ||
        static_cast<std::size_t>(sourceIndex.row()) >= sourceToProxy_.size())
        return {};
    // The column passes through unchanged; only the row is mapped.
    return createIndex(sourceToProxy_[static_cast<std::size_t>(sourceIndex.row())], sourceIndex.column());
}

QModelIndex TLabelSortProxy::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || static_cast<std::size_t>(row) >= proxyToSource_.size() ||
        column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex TLabelSortProxy::parent(const QModelIndex&) const {
    return {};
}

// Siblings are plain cells of the same flat table, so the given index is not needed.
QModelIndex TLabelSortProxy::sibling(int row, int column, const QModelIndex&) const {
    return index(row, column);
}

int TLabelSortProxy::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(proxyToSource_.size());
}

int TLabelSortProxy::columnCount(const QModelIndex& parent) const {
    // Without a model there are no columns, so views show nothing.
    return parent.isValid() || !labelModel_ ? 0 : labelModel_->columnCount();
}

bool TLabelSortProxy::hasChildren(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has children, and only when there are rows.
    return !parent.isValid() && !proxyToSource_.empty();
}

QVariant TLabelSortProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!labelModel_)
        return {};
    // The column headers are the model's, also when the grid has no rows to map through.
    if (orientation == Qt::Horizontal)
        return labelModel_->headerData(section, orientation, role);
    return QAbstractProxyModel::headerData(section, orientation, role);
}

} // namespace nomenta
