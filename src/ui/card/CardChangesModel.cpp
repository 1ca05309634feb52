#include "ui/card/CardChangesModel.h"

#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/QtText.h"

#include <QBrush>
#include <QPalette>

#include <utility>

namespace nomenta {

TCardChangesModel::TCardChangesModel(const TLocalisation& localisation, std::vector<TCardDifference> differences,
                                     QObject* parent)
    : TNameListModel(localisation,
                     {LangText(localisation, TLConstant::ColumnOnTheCard, u"On the Card"),
                      LangText(localisation, TLConstant::ColumnAfterTransfer, u"After the Transfer")},
                     parent),
      differences_(std::move(differences)), none_(LangText(localisation, TLConstant::NoName, u"(none)")) {}

int TCardChangesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(differences_.size());
}

QVariant TCardChangesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TCardDifference& difference = differences_[static_cast<std::size_t>(index.row())];
    const std::optional<std::u16string>* name = nullptr;
    if (index.column() == ColumnOnTheCard)
        name = &difference.CardName;
    else if (index.column() == ColumnAfterTransfer)
        name = &difference.DocumentName;
    switch (role) {
    case Qt::DisplayRole:
        if (name)
            return *name ? Q(**name) : none_;
        if (index.column() == ColumnCategory)
            return CategoryText(difference.Category);
        if (index.column() == ColumnNumber)
            return difference.Number;
        return {};
    case Qt::ForegroundRole:
        // "(none)" is no name: it reads as a note.
        if (name && !*name)
            return QBrush(QPalette().color(QPalette::Disabled, QPalette::Text));
        return {};
    default:
        return LookOf(index.column(), role, name && *name);
    }
}

} // namespace nomenta
