// The main window's Print action: the categories are chosen, the pages laid out once,
// and then printed or shown in the preview.
#include "document/MTDataFile.h"
#include "localisation/TLConstant.h"
#include "reports/ReportLayout.h"
#include "ui/main/FormMain.h"
#include "ui/reports/FormReportPreview.h"
#include "ui/reports/FormReportSelection.h"
#include "ui/reports/ReportPainter.h"
#include "ui/widgets/ModalWindows.h"
#include "ui/widgets/RunMoment.h"

#include <QFileInfo>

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
        // Chosen categories without labels make no pages: no print dialog, no blank sheet.
        if (ReportIsEmpty(layout)) {
            ShowNotice(
                Text(TLConstant::NothingToPrint, u"The chosen categories hold no labels, so nothing was printed."));
            return;
        }
        AskAndPrintReport(this, layout);
        return;
    }
    TReportPreviewForm preview(localisation_, layout, tables.front(), this);
    preview.SetDocumentName(QFileInfo(currentFileName_).completeBaseName());
    preview.setWindowState(Qt::WindowMaximized);
    RunModal(preview);
}

} // namespace nomenta
