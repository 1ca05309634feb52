// The main window's Print action: the categories are chosen, the pages laid out once,
// and then printed or shown in the preview.
#include "document/MTDataFile.h"
#include "reports/ReportLayout.h"
#include "ui/main/FormMain.h"
#include "ui/reports/FormReportPreview.h"
#include "ui/reports/FormReportSelection.h"
#include "ui/reports/ReportPainter.h"
#include "ui/widgets/ModalWindows.h"
#include "ui/widgets/RunMoment.h"

#include <QPrintDialog>
#include <QPrinter>

namespace nomenta {

void TfrmMain::PrintLabels() {
    // One selection window at a time: the shortcut may fire again while it is open.
    if (findChild<TfrmReportSelection*>() != nullptr)
        return;
    CommitEdits();
    TfrmReportSelection selection(localisation_, document_->PanelFamily(), this);
    if (RunModal(selection) != QDialog::Accepted)
        return;
    std::vector<const TReportInfo*> chosen;
    selection.GetCheckedReports(&chosen);
    if (chosen.empty())
        return;
    std::vector<TReportTable> tables;
    for (const TReportInfo* info : chosen)
        tables.push_back(BuildReportTable(*document_, info->ReportType));
    const TReportLayout layout = LayOutReport(tables, ReportTextsOf(localisation_, RunMomentNow()));
    if (selection.PrintRequested()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, static_cast<int>(layout.Pages.size()));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        if (RunModal(dialog) != QDialog::Accepted)
            return;
        const bool range = printer.printRange() == QPrinter::PageRange;
        PrintReport(printer, layout, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
        return;
    }
    TReportPreviewForm preview(localisation_, layout, tables.front(), this);
    preview.setWindowState(Qt::WindowMaximized);
    RunModal(preview);
}

} // namespace nomenta
