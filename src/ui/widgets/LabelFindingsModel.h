#pragma once

#include "card/LabelChecks.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace nomenta {

class TLocalisation;

// The findings of the label check, one row each: category (as the card transfer names
// it), number, the label's name and what is wrong with it, in the interface language.
class TLabelFindingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnCategory, ColumnNumber, ColumnName, ColumnReason, ColumnCount };

    explicit TLabelFindingsModel(const TLocalisation& localisation, QObject* parent = nullptr);

    void SetFindings(std::vector<TLabelFinding> findings);
    const std::vector<TLabelFinding>& Findings() const { return findings_; }
    // The finding of a row, or null.
    const TLabelFinding* FindingAt(int row) const;
    // Headers and reasons again in the interface language of now.
    void Localise();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TLocalisation& localisation_;
    std::vector<TLabelFinding> findings_;
    std::vector<QString> reasons_;
    std::vector<QString> categoryTexts_;
    QString headers_[ColumnCount];
    QString labelFontName_;
};

// What is wrong with the label, in the interface language.
QString LabelFindingReason(const TLocalisation& localisation, const TLabelFinding& finding);

// The text of a label category in lists of names: as the card transfer names its step.
QString CategoryListText(const TLocalisation& localisation, TLabelCategory category);

} // namespace nomenta
