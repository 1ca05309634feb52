#include "ui/widgets/LabelFindingsModel.h"

#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/QtText.h"

#include <QFont>

#include <utility>

namespace nomenta {

QString LabelFindingReason(const TLocalisation& l, const TLabelFinding& finding) {
    using namespace TLConstant;
    switch (finding.Check) {
    case TLabelCheck::Duplicate:
        return FillMarkers(LangText(l, ProblemDuplicate, u"Same name as number [...]"),
                           {QString::number(finding.OtherNumber)});
    case TLabelCheck::CutByPaste:
        return FillMarkers(LangText(l, ProblemCutByPaste, u"Cut to its [...] characters from the pasted \"[...]\""),
                           {QString::number(finding.Limit), Q(finding.Detail)});
    case TLabelCheck::TooLongForCard:
        return FillMarkers(LangText(l, ProblemTooLongForCard,
                                    u"Longer than the card's [...] characters: the touchscreen shows \"[...]\""),
                           {QString::number(finding.Limit), Q(finding.Shown)});
    case TLabelCheck::UncarriedCharacters:
        return FillMarkers(LangText(l, ProblemUncarried,
                                    u"Holds characters the card cannot carry: [...]; the touchscreen shows \"[...]\""),
                           {Q(NamedCharacters(finding.Detail)), Q(finding.Shown)});
    case TLabelCheck::BlankedCharacters:
        return FillMarkers(LangText(l, ProblemBlanked, u"Shows blanks for characters the card cannot carry: [...]"),
                           {Q(NamedCharacters(finding.Detail))});
    case TLabelCheck::LeadingBlank:
        return LangText(l, ProblemLeadingBlank, u"Begins with a blank");
    case TLabelCheck::TrailingBlank:
        return LangText(l, ProblemTrailingBlank, u"Ends with a blank");
    case TLabelCheck::DoneButEmpty:
        return LangText(l, ProblemDoneButEmpty, u"Marked done, but the name is empty");
    }
    return {};
}

QString CategoryListText(const TLocalisation& localisation, TLabelCategory category) {
    const TCategoryInfo& info = CategoryInfo(category);
    return LangText(localisation, info.TransferTextId, info.TransferDefault);
}

TLabelFindingsModel::TLabelFindingsModel(const TLocalisation& localisation, QObject* parent)
    : QAbstractTableModel(parent), localisation_(localisation),
      labelFontName_(QString::fromStdString(localisation.LabelFontName)) {
    Localise();
}

void TLabelFindingsModel::SetFindings(std::vector<TLabelFinding> findings) {
    beginResetModel();
    findings_ = std::move(findings);
    reasons_.clear();
    reasons_.reserve(findings_.size());
    for (const TLabelFinding& finding : findings_)
        reasons_.push_back(LabelFindingReason(localisation_, finding));
    endResetModel();
}

const TLabelFinding* TLabelFindingsModel::FindingAt(int row) const {
    return row >= 0 && row < rowCount() ? &findings_[static_cast<std::size_t>(row)] : nullptr;
}

void TLabelFindingsModel::Localise() {
    // The column enumerators share names with text numbers: the texts are named in full.
    headers_[ColumnCategory] = LangText(localisation_, TLConstant::Category, u"Category");
    headers_[ColumnNumber] = QStringLiteral("#");
    headers_[ColumnName] = LangText(localisation_, TLConstant::ColumnLabel, u"Label");
    headers_[ColumnReason] = LangText(localisation_, TLConstant::ColumnReason, u"Reason");
    categoryTexts_.clear();
    for (const TCategoryInfo& info : LabelCategories())
        categoryTexts_.push_back(CategoryListText(localisation_, info.Category));
    labelFontName_ = QString::fromStdString(localisation_.LabelFontName);
    for (std::size_t i = 0; i < findings_.size(); ++i)
        reasons_[i] = LabelFindingReason(localisation_, findings_[i]);
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!findings_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int TLabelFindingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(findings_.size());
}

int TLabelFindingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TLabelFindingsModel::data(const QModelIndex& index, int role) const {
    const TLabelFinding* finding = index.isValid() ? FindingAt(index.row()) : nullptr;
    if (!finding)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColumnCategory:
            return categoryTexts_[static_cast<std::size_t>(finding->Category)];
        case ColumnNumber:
            return finding->Number;
        case ColumnName:
            return Q(finding->Name);
        case ColumnReason:
            return reasons_[static_cast<std::size_t>(index.row())];
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // A long reason is cut by its column; the tip shows it whole.
        if (index.column() == ColumnReason)
            return reasons_[static_cast<std::size_t>(index.row())];
        return {};
    case Qt::FontRole:
        if (index.column() == ColumnName && !labelFontName_.isEmpty())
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

QVariant TLabelFindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace nomenta
