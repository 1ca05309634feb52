#pragma once

#include "card/CardComparison.h"
#include "ui/widgets/NameListModel.h"

#include <QString>

#include <vector>

namespace nomenta {

class TLocalisation;

// The names a transfer changes on a card, one row each: category, number, the name on
// the card and the name after the transfer ("(none)" where a side has no name).
class TCardChangesModel : public TNameListModel {
    Q_OBJECT
public:
    enum Column { ColumnOnTheCard = 2, ColumnAfterTransfer = 3 };

    TCardChangesModel(const TLocalisation& localisation, std::vector<TCardDifference> differences,
                      QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<TCardDifference> differences_;
    QString none_;
};

} // namespace nomenta
