#include "ui/main/LabelSortProxy.h"

#include "document/QZLabel.h"
#include "localisation/Utilities.h"
#include "ui/main/LabelGridModel.h"

namespace nomenta {

TLabelSortProxy::TLabelSortProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setDynamicSortFilter(false);
}

void TLabelSortProxy::SetLabelModel(TLabelGridModel* model) {
    if (labelModel_)
        disconnect(labelModel_, nullptr, this, nullptr);
    labelModel_ = model;
    ForgetKeys();
    setSourceModel(model);
    if (!model)
        return;
    // Any change of the rows or of their texts makes the remembered keys stale.
    connect(model, &QAbstractItemModel::modelReset, this, &TLabelSortProxy::ForgetKeys);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TLabelSortProxy::ForgetKeys);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TLabelSortProxy::ForgetKeys);
    connect(model, &QAbstractItemModel::dataChanged, this, &TLabelSortProxy::ForgetKeys);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TLabelSortProxy::ForgetKeys);
}

void TLabelSortProxy::sort(int column, Qt::SortOrder order) {
    QSortFilterProxyModel::sort(column, order);
    // Labels may be renamed before the next sort without a signal reaching here
    // (the grids refresh rows themselves), so keys never outlive one sort.
    ForgetKeys();
    keys_.clear();
    keys_.shrink_to_fit();
}

Qt::SortOrder TLabelSortProxy::HeaderClicked(int column) {
    const Qt::SortOrder order = sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sort(column, order);
    return order;
}

const std::string& TLabelSortProxy::KeyOf(int sourceRow, int column) const {
    if (keysColumn_ != column || keys_.size() != static_cast<std::size_t>(labelModel_->rowCount())) {
        const int rows = labelModel_->rowCount();
        keys_.assign(static_cast<std::size_t>(rows), std::string());
        for (int row = 0; row < rows; ++row)
            if (const TQZLabel* label = labelModel_->LabelAt(row))
                keys_[static_cast<std::size_t>(row)] = NaturalSortKey(TLabelGridModel::SortText(*label, column));
        keysColumn_ = column;
    }
    return keys_[static_cast<std::size_t>(sourceRow)];
}

bool TLabelSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (!labelModel_)
        return QSortFilterProxyModel::lessThan(left, right);
    const int column = left.column();
    return KeyOf(left.row(), column) < KeyOf(right.row(), column);
}

} // namespace nomenta
