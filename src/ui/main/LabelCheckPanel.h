#pragma once

#include "document/LabelCategories.h"

#include <QDockWidget>

#include <cstddef>

class QLabel;
class QTableView;
class QTimer;

namespace nomenta {

class TLabelFindingsModel;
class TLocalisation;
class TMTDataFile;

// The main window's Check Labels panel (dckCheckLabels): the labels of the document's
// panel family that the touchscreen would show wrongly, one row each in lstLabelChecks,
// under a line that counts them (lblCheckSummary). While it shows, it checks again
// after each change the window announces (Recheck); choosing a row (Enter, the space
// bar, a click) asks the window to go to its label, and Escape in the list closes it.
class TLabelCheckPanel : public QDockWidget {
    Q_OBJECT
public:
    // The document must outlive the panel.
    TLabelCheckPanel(const TLocalisation& localisation, const TMTDataFile& document, QWidget* parent = nullptr);

    // Checks the document now and shows the findings; the chosen row stays where it was.
    void Refresh();
    // The labels may have changed: checked again once the events of the change are
    // handled, and only while the panel shows (it checks when it shows again).
    void Recheck();
    // Caption, headers and reasons in the interface language of now.
    void Localise();
    // Shows the panel, checked afresh, with the keyboard in its list.
    void ShowAndFocus();

    QTableView& List() const { return *list_; }
    TLabelFindingsModel& Model() const { return *model_; }

signals:
    // A finding was chosen: its label is the index-th of the category's list.
    void LabelChosen(nomenta::TLabelCategory category, std::size_t index);
    // Escape closed the panel from its list: the keyboard belongs back in the grid.
    void ClosedByKeyboard();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void Choose(const QModelIndex& index);
    void ShowSummary();

    const TLocalisation& localisation_;
    const TMTDataFile& document_;
    TLabelFindingsModel* model_;
    QLabel* summary_;
    QTableView* list_;
    QTimer* recheck_;
};

} // namespace nomenta
