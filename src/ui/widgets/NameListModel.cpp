/*
 * Supplies the columns every label list shares: headers, category texts and the label font name
 * are read from a localisation at construction and again on LocaliseColumns, and a subclass's
 * data() uses CategoryText and LookOf for its rows. The column count is the number of headers.
 */
#include "ui/widgets/NameListModel.h"

#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "ui/widgets/LangText.h"

#include <QFont>

namespace nomenta {

TNameListModel::TNameListModel(const TLocalisation& localisation, std::initializer_list<QString> otherHeaders,
                               QObject* parent)
    : QAbstractTableModel(parent) {
    LocaliseColumns(localisation, otherHeaders);
}

void TNameListModel::LocaliseColumns(const TLocalisation& localisation, std::initializer_list<QString> otherHeaders) {
    // Category and # come first, so two further headers make four columns.
    headers_ = {LangText(localisation, TLConstant::Category, u"Category"), QStringLiteral("#")};
    headers_.insert(headers_.end(), otherHeaders.begin(), otherHeaders.end());
    categoryTexts_.clear();
    // Filled in LabelCategories() order, the order CategoryText indexes by a category's value.
    for (const TCategoryInfo& info : LabelCategories())
        categoryTexts_.push_back(LangText(localisation, info.TransferTextId, info.TransferDefault));
    labelFontName_ = QString::fromStdString(localisation.LabelFontName);
}

int TNameListModel::columnCount(const QModelIndex& parent) const {
    // A valid parent has no columns: the table is flat.
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant TNameListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return headers_[static_cast<std::size_t>(section)];
    return QAbstractTableModel::headerData(section, orientation, role);
}

const QString& TNameListModel::CategoryText(TLabelCategory category) const {
    return categoryTexts_[static_cast<std::size_t>(category)];
}

QVariant TNameListModel::LookOf(int column, int role, bool labelName) const {
    if (role == Qt::TextAlignmentRole && column == ColumnNumber)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // With no font name in the localisation, the view's own font stays.
    if (role == Qt::FontRole && labelName && !labelFontName_.isEmpty())
        return QFont(labelFontName_);
    return {};
}

} // namespace nomenta
