/*
 * Lists the label check's findings as table rows on top of TNameListModel. SetFindings replaces
 * the rows inside a model reset and builds each row's reason text at that point. data() therefore
 * reads a stored string, and Localise rebuilds the headers and all reasons in the current
 * interface language. The category and number columns use the base class's column constants; this
 * model adds the name and the reason columns.
 */
#include "ui/widgets/LabelFindingsModel.h"

#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/QtText.h"

#include <utility>

namespace nomenta {

// Each template's "[...]" markers are filled in order from the finding. Example: a Duplicate
// finding with OtherNumber 12 reads "Same name as number 12" with the English template. The
// character checks name the offending characters through NamedCharacters.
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
    // A check value that no case handles gives an empty reason.
    return {};
}

TLabelFindingsModel::TLabelFindingsModel(const TLocalisation& localisation, QObject* parent)
    : TNameListModel(localisation,
                     {LangText(localisation, TLConstant::ColumnLabel, u"Label"),
                      LangText(localisation, TLConstant::ColumnReason, u"Reason")},
                     parent),
      localisation_(localisation) {}

void TLabelFindingsModel::SetFindings(std::vector<TLabelFinding> findings) {
    // findings_ and reasons_ change together within the reset, because data() indexes reasons_ by
    // the row of findings_ and relies on both having the same size.
    beginResetModel();
    findings_ = std::move(findings);
    reasons_.clear();
    reasons_.reserve(findings_.size());
    for (const TLabelFinding& finding : findings_)
        reasons_.push_back(LabelFindingReason(localisation_, finding));
    endResetModel();
}

const TLabelFinding* TLabelFindingsModel::FindingAt(int row) const {
    // Rows below 0 or past the end, -1 included, give null.
    return row >= 0 && row < rowCount() ? &findings_[static_cast<std::size_t>(row)] : nullptr;
}

void TLabelFindingsModel::Localise() {
    LocaliseColumns(localisation_, {LangText(localisation_, TLConstant::ColumnLabel, u"Label"),
                                    LangText(localisation_, TLConstant::ColumnReason, u"Reason")});
    for (std::size_t i = 0; i < findings_.size(); ++i)
        reasons_[i] = LabelFindingReason(localisation_, findings_[i]);
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    // With no rows, index(-1, …) would give an invalid range, so dataChanged is sent only when
    // there are findings.
    if (!findings_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TLabelFindingsModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent has no child rows.
    return parent.isValid() ? 0 : static_cast<int>(findings_.size());
}

QVariant TLabelFindingsModel::data(const QModelIndex& index, int role) const {
    // An invalid index or a row out of range yields an empty QVariant for every role.
    const TLabelFinding* finding = index.isValid() ? FindingAt(index.row()) : nullptr;
    if (!finding)
        return {};
    const QString& reason = reasons_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColumnCategory:
            return CategoryText(finding->Category);
        case ColumnNumber:
            return finding->Number;
        case ColumnName:
            return Q(finding->Name);
        case ColumnReason:
            return reason;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // A long reason is cut by its column; the tip shows it whole.
        return index.column() == ColumnReason ? QVariant(reason) : QVariant();
    default:
        // All other roles go to the base class's LookOf, which is told whether the cell is in the
        // name column.
        return LookOf(index.column(), role, index.column() == ColumnName);
    }
}

} // namespace nomenta
