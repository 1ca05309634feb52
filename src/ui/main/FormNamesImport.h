#pragma once

#include "document/NamesTable.h"
#include "ui/widgets/NameListModel.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTableView;

namespace nomenta {

class TLocalisation;

// The changes of a names import plan, one row per line taken: category (as the card
// transfer names it), number, the name now and the name after the import. Rows whose
// name stays as it is are shown in grey.
class TNamesChangesModel : public TNameListModel {
    Q_OBJECT
public:
    enum Column { ColumnOldName = 2, ColumnNewName = 3 };

    TNamesChangesModel(const TLocalisation& localisation, const TNamesImportPlan& plan, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const TNamesImportPlan& plan_;
};

// The refused lines of a plan: the line (or sheet row) and the reason.
class TNamesRefusedModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnLine, ColumnReason, ColumnCount };

    TNamesRefusedModel(const TLocalisation& localisation, const TNamesImportPlan& plan, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TNamesImportPlan& plan_;
    QString headers_[ColumnCount];
    std::vector<QString> reasons_;
};

// Why a line was refused, in the interface language.
QString RefusalReasonText(const TLocalisation& localisation, const TRefusedNamesRow& row);

// The preview of a names import, shown before anything changes: lblChanges over the
// table tblChanges, lblRefused over tblRefused (both hidden when no line is refused),
// btnOk (Accepted; disabled when no line can be imported) and btnCancel (Rejected).
// The window changes nothing itself: the caller applies the plan after OK.
class TfrmNamesImport : public QDialog {
    Q_OBJECT
public:
    // The plan must outlive the window.
    TfrmNamesImport(const TLocalisation& localisation, const TNamesImportPlan& plan, const QString& fileName,
                    QWidget* parent = nullptr);

    // Runs the window modally; Accepted for OK.
    int Ask();

    // Tests only: the next Ask answers through this function instead of the modal
    // loop (the window built, not shown); the function's value is the result. Used
    // once, then cleared; an empty function clears it.
    static void SetNextAnswerForTests(std::function<int(TfrmNamesImport&)> answer);
};

} // namespace nomenta
