#pragma once

#include <QDialog>

class QAbstractItemModel;
class QTableView;

namespace nomenta {

class TLocalisation;

// A list that the transfer window shows on request, read only: the findings of the label
// check or the names the transfer changes on the card. frmTransferList holds the line
// lblListSummary over the table tblList and a Close button (btnClose); Escape closes it
// too. The window takes the model.
class TfrmTransferList : public QDialog {
    Q_OBJECT
public:
    TfrmTransferList(const TLocalisation& localisation, const QString& caption, const QString& summary,
                     QAbstractItemModel* model, QWidget* parent = nullptr);

    QTableView& Table() const { return *table_; }

private:
    QTableView* table_;
};

} // namespace nomenta
