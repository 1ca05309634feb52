#pragma once

#include "card/LabelChecks.h"
#include "ui/widgets/NameListModel.h"

#include <QString>

#include <vector>

namespace nomenta {

class TLocalisation;

// The findings of the label check, one row each: category, number, the label's name and
// what is wrong with it, in the interface language.
class TLabelFindingsModel : public TNameListModel {
    Q_OBJECT
public:
    enum Column { ColumnName = 2, ColumnReason = 3 };

    explicit TLabelFindingsModel(const TLocalisation& localisation, QObject* parent = nullptr);

    void SetFindings(std::vector<TLabelFinding> findings);
    const std::vector<TLabelFinding>& Findings() const { return findings_; }
    // The finding of a row, or null.
    const TLabelFinding* FindingAt(int row) const;
    // Headers and reasons again in the interface language of now.
    void Localise();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const TLocalisation& localisation_;
    std::vector<TLabelFinding> findings_;
    std::vector<QString> reasons_;
};

// What is wrong with the label, in the interface language.
QString LabelFindingReason(const TLocalisation& localisation, const TLabelFinding& finding);

} // namespace nomenta
