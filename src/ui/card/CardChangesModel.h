#pragma once

#include "card/CardComparison.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace nomenta {

class TLocalisation;

// The names a transfer changes on a card, one row each: category (as the card transfer
// names it), number, the name on the card and the name after the transfer ("(none)"
// where a side has no name).
class TCardChangesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnCategory, ColumnNumber, ColumnOnTheCard, ColumnAfterTransfer, ColumnCount };

    TCardChangesModel(const TLocalisation& localisation, std::vector<TCardDifference> differences,
                      QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TCardDifference> differences_;
    QString headers_[ColumnCount];
    std::vector<QString> categoryTexts_;
    QString none_;
    QString labelFontName_;
};

} // namespace nomenta
