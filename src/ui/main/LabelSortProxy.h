#pragma once

#include <QSortFilterProxyModel>

#include <string>
#include <vector>

namespace nomenta {

class TLabelGridModel;

// The displayed order of a label grid. Rows are compared with the natural order of
// their texts in the sort column, so a trailing number sorts by value (Zone 2, zone 3,
// Zone 10). The order is made on request only: an edit or a new row does not move rows
// under the user's hands.
class TLabelSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TLabelSortProxy(QObject* parent = nullptr);

    void SetLabelModel(TLabelGridModel* model);
    TLabelGridModel* LabelModel() const { return labelModel_; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // A left click on a column header: the column becomes the sort column if it is not
    // already, the direction is reversed (also when the column has just changed) and
    // the rows are sorted again. Returns the new direction.
    Qt::SortOrder HeaderClicked(int column);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void ForgetKeys() { keysColumn_ = -1; }
    const std::string& KeyOf(int sourceRow, int column) const;

    TLabelGridModel* labelModel_ = nullptr;
    // The natural sort keys of the sort column, made once per sort: remaking them (and
    // converting label names to 8-bit text) for every comparison makes large grids slow.
    mutable std::vector<std::string> keys_;
    mutable int keysColumn_ = -1;
};

} // namespace nomenta
