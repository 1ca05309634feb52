#pragma once

#include "document/LabelCategories.h"
#include "reports/ReportData.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <vector>

class QTreeWidget;

namespace nomenta {

class TLocalisation;

// The first step of printing labels (caption "Print"): the report categories of a
// panel family with a check box each, closed by Print or Preview. Controls:
// tlbReport with the actions ActPreview, ActPrint, ActUncheckAll, ActCheckAll (buttons
// btnPreview, btnPrint, btnUncheckAll, btnCheckAll), the list VSTItem (columns
// "Category" and "Items"), and btnClose.
class TfrmReportSelection : public QDialog {
    Q_OBJECT
public:
    TfrmReportSelection(const TLocalisation& localisation, TPanelFamily family, QWidget* parent = nullptr);
    ~TfrmReportSelection() override;

    // True when Print closed the window, false when Preview did (or nothing yet).
    bool PrintRequested() const { return printRequested_; }
    // Appends the checked categories in display order to reports. The entries belong
    // to the window: read them before it is freed. E_FAIL without a list, else 0.
    std::int32_t GetCheckedReports(std::vector<const TReportInfo*>* reports) const;

    // A left click on a column's header: sorts by it, or turns the direction when it
    // is already the sort column.
    void HeaderClicked(int column);

private:
    void Sort();
    void SetAllChecked(bool checked);

    const TLocalisation& localisation_;
    std::vector<std::unique_ptr<TReportInfo>> reports_;
    QTreeWidget* list_ = nullptr;
    int sortColumn_ = 0;
    bool ascending_ = true;
    bool printRequested_ = false;
};

} // namespace nomenta
