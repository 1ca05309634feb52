#pragma once

#include <QAbstractProxyModel>

#include <cstdint>
#include <string>
#include <vector>

namespace nomenta {

class TLabelGridModel;
class TQZLabel;

// The displayed order of a label grid. Rows are compared with the natural order of
// their texts in the sort column, so a trailing number sorts by value (Zone 2, zone 3,
// Zone 10). The order is made on request only: an edit or a new row does not move rows
// under the user's hands. A sort is stable from the order shown, so rows of equal keys
// keep their places (in either direction), and a reset sorts the rows anew in the
// last sort's order from the order the model gives them.
//
// Grids hold up to a million rows, so the order is a plain table of model rows sorted
// on keys made ahead per row, and a sort whose rows are in order already moves nothing.
class TLabelSortProxy : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit TLabelSortProxy(QObject* parent = nullptr);

    void SetLabelModel(TLabelGridModel* model);
    TLabelGridModel* LabelModel() const { return labelModel_; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // -1 until the first sort.
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // A left click on a column header: the column becomes the sort column if it is not
    // already, the direction is reversed (also when the column has just changed) and
    // the rows are sorted again. Returns the new direction.
    Qt::SortOrder HeaderClicked(int column);

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // A text key with its first eight bytes packed (big-endian, zeros past its end):
    // most comparisons end on them, without a look at the text, which lies elsewhere.
    struct TTextKey {
        std::uint64_t Prefix = 0;
        const std::string* Text = nullptr;
        friend bool operator<(const TTextKey& a, const TTextKey& b) {
            return a.Prefix != b.Prefix ? a.Prefix < b.Prefix : *a.Text < *b.Text;
        }
    };
    // A row's key in the sort column, by model row: a packed number for the number and
    // status columns, the natural sort key's text for the others.
    struct TKeys {
        std::vector<std::uint64_t> Numbers;
        std::vector<TTextKey> Texts;
        std::vector<std::string> OwnTexts; // those Texts point at, unless kept between sorts
    };

    void SourceAboutToBeReset();
    void SourceReset();
    void SourceRowsInserted(const QModelIndex& parent, int first, int last);
    void SourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void SourceRowsRemoved(const QModelIndex& parent, int first, int last);
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void SourceHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void SourceDestroyed();

    // The keys of every model row in the column. The keys of the two text columns are
    // remembered with the text they were made from and made again only for the texts
    // that changed since (converting names to 8-bit text is the slow part of a sort).
    TKeys MakeKeys(int column);
    static TTextKey TextKey(const std::string& text);
    // Rows in the sort's order from the order shown now: stable, so equal keys keep it.
    void SortRows(std::vector<int>& rows, const TKeys& keys) const;
    bool InOrder(const std::vector<int>& rows, const TKeys& keys) const;
    void MakeSourceToProxy();

    TLabelGridModel* labelModel_ = nullptr;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    // Display row -> model row, and the reverse.
    std::vector<int> proxyToSource_;
    std::vector<int> sourceToProxy_;
    // The rows are in sortOrder_ on the number column, and none came or went since.
    bool rowsInNumberOrder_ = false;
    // The text columns' keys by model row, with the texts they were made from.
    template <typename Text>
    struct TRememberedKey {
        Text Source;
        std::string Key; // right for the empty text as made: both empty
    };
    // Fills keys.Texts from remembered, remaking a row's key only where textOf gives
    // another text than the key was made from.
    template <typename Text, typename TextOf>
    void RememberedKeys(std::vector<TRememberedKey<Text>>& remembered, TKeys& keys, int column,
                        const TextOf& textOf) const;
    std::vector<TRememberedKey<std::u16string>> nameKeys_;
    std::vector<TRememberedKey<std::string>> defaultKeys_;
    int nameKeysCodePage_ = -1;
};

} // namespace nomenta
