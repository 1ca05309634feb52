#pragma once

#include "document/LabelCategories.h"

#include <QAbstractTableModel>
#include <QString>

#include <initializer_list>
#include <vector>

namespace nomenta {

class TLocalisation;

// What the lists of labels share (a names import's changes, the findings of the label
// check, the names a transfer changes): read-only rows whose first two columns are the
// label's category, as the card transfer names it, and its number, right-aligned; label
// names in the label font. The rows are the subclass's.
class TNameListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCategory = 0;
    static constexpr int ColumnNumber = 1;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    // The headers after "Category" and "#", in the interface language.
    TNameListModel(const TLocalisation& localisation, std::initializer_list<QString> otherHeaders,
                   QObject* parent = nullptr);
    // The texts again in the interface language of now; the headers after the first two
    // given anew.
    void LocaliseColumns(const TLocalisation& localisation, std::initializer_list<QString> otherHeaders);
    const QString& CategoryText(TLabelCategory category) const;
    // What every list shows alike of a cell: the number column's alignment, and the label
    // font for a cell that holds a label name. Nothing for the other roles.
    QVariant LookOf(int column, int role, bool labelName) const;

private:
    std::vector<QString> headers_;
    std::vector<QString> categoryTexts_;
    QString labelFontName_;
};

} // namespace nomenta
