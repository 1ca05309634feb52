#include "ui/card/CardChangesModel.h"

#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "ui/widgets/LabelFindingsModel.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/QtText.h"

#include <QBrush>
#include <QFont>
#include <QPalette>

#include <utility>

namespace nomenta {

TCardChangesModel::TCardChangesModel(const TLocalisation& localisation, std::vector<TCardDifference> differences,
                                     QObject* parent)
    : QAbstractTableModel(parent), differences_(std::move(differences)),
      none_(LangText(localisation, TLConstant::NoName, u"(none)")),
      labelFontName_(QString::fromStdString(localisation.LabelFontName)) {
    headers_[ColumnCategory] = LangText(localisation, TLConstant::Category, u"Category");
    headers_[ColumnNumber] = QStringLiteral("#");
    headers_[ColumnOnTheCard] = LangText(localisation, TLConstant::ColumnOnTheCard, u"On the Card");
    headers_[ColumnAfterTransfer] = LangText(localisation, TLConstant::ColumnAfterTransfer, u"After the Transfer");
    for (const TCategoryInfo& info : LabelCategories())
        categoryTexts_.push_back(CategoryListText(localisation, info.Category));
}

int TCardChangesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(differences_.size());
}

int TCardChangesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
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
            return categoryTexts_[static_cast<std::size_t>(difference.Category)];
        if (index.column() == ColumnNumber)
            return difference.Number;
        return {};
    case Qt::ForegroundRole:
        // "(none)" is no name: it reads as a note.
        if (name && !*name)
            return QBrush(QPalette().color(QPalette::Disabled, QPalette::Text));
        return {};
    case Qt::FontRole:
        if (name && *name && !labelFontName_.isEmpty())
            return QFont(labelFontName_);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == ColumnNumber)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant TCardChangesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace nomenta
