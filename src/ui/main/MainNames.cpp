// Label names from and to a spreadsheet: the main window's Import Names and Export
// Names. The table's rules are the core's (document/NamesTable.h), shared with the
// command line; this file only asks, shows and refreshes.
#include "document/MTDataFile.h"
#include "document/NamesTable.h"
#include "localisation/TLConstant.h"
#include "ui/main/FormMain.h"
#include "ui/main/FormNamesImport.h"
#include "ui/main/LabelChangeCommand.h"
#include "ui/widgets/FileDialogs.h"

#include <QFileInfo>

#include <string>

namespace nomenta {

namespace {

// Paths reach the core as UTF-8.
std::string CorePath(const QString& path) {
    return path.toStdString();
}

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void TfrmMain::ImportNames() {
    using namespace TLConstant;
    // A name being typed belongs to the state the preview compares with.
    CommitEdits();
    const QString csv = Text(CsvFiles, u"CSV files");
    const QString workbooks = Text(ExcelWorkbooks, u"Excel workbooks");
    TFileDialogRequest request;
    request.Title = Text(ImportNamesCaption, u"Import Names");
    request.Folder = lastFolder_.isEmpty() ? dataFolder_ : lastFolder_;
    request.Filter = csv + QStringLiteral(", ") + workbooks + QStringLiteral(" (*.csv *.xlsx);;") + csv +
                     QStringLiteral(" (*.csv);;") + workbooks + QStringLiteral(" (*.xlsx)");
    const QString path = AskOpenFileName(this, request);
    if (path.isEmpty()) {
        ReturnFocusToGrid();
        return;
    }
    lastFolder_ = QFileInfo(path).absolutePath();

    const QString cannotImport = Text(NamesFileUnreadable, u"The names file cannot be imported:");
    TNamesTable table;
    TNamesImportPlan plan;
    std::string error;
    if (ReadNamesFile(CorePath(path), table, error) != TNamesReadResult::Read ||
        !PlanNamesImport(*document_, table, TNamesScope::DocumentFamily, plan, error)) {
        ShowFileError(cannotImport + QLatin1Char('\n') + Utf8(error));
        ReturnFocusToGrid();
        return;
    }
    TfrmNamesImport preview(localisation_, plan, path, this);
    if (preview.Ask() == QDialog::Accepted)
        ApplyNamesImport(plan);
    ReturnFocusToGrid();
}

void TfrmMain::ApplyNamesImport(const TNamesImportPlan& plan) {
    ChangeLabels({TLConstant::ImportNamesCaption, u"Import Names"}, NamesImportLabels(*document_, plan),
                 [&] { nomenta::ApplyNamesImport(*document_, plan); });
}

void TfrmMain::ExportNames() {
    using namespace TLConstant;
    CommitEdits();
    TFileDialogRequest request;
    QString title = Text(TLConstant::ExportNames, u"Export Names...");
    while (title.endsWith(QLatin1Char('.')))
        title.chop(1);
    request.Title = title;
    request.Folder = lastFolder_.isEmpty() ? dataFolder_ : lastFolder_;
    request.ProposedName = QFileInfo(currentFileName_).completeBaseName() + QStringLiteral(".csv");
    request.Filter = Text(CsvFiles, u"CSV files") + QStringLiteral(" (*.csv);;") +
                     Text(ExcelWorkbooks, u"Excel workbooks") + QStringLiteral(" (*.xlsx)");
    request.DefaultSuffix = QStringLiteral("csv");
    // What is written follows the final name alone, as the command line's export does:
    // ".xlsx" (any case) a workbook, any other name CSV. The dialog keeps the name in step
    // with the file type chosen, so the two differ only when the user typed an extension
    // after choosing the type, and then the name the user sees wins.
    const QString path = AskSaveFileName(this, request);
    if (path.isEmpty()) {
        ReturnFocusToGrid();
        return;
    }
    lastFolder_ = QFileInfo(path).absolutePath();
    std::string error;
    // The label file itself, under whatever name, would be replaced by the table.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (!target.isEmpty() && target == QFileInfo(currentFileName_).canonicalFilePath())
        error = "it is the open label file";
    else if (!WriteNamesFile(CorePath(path), *document_, TNamesScope::DocumentFamily, error))
        error = error.empty() ? "the file could not be written" : error;
    if (!error.empty())
        ShowFileError(Text(NamesFileUnwritable, u"The names file cannot be written:") + QLatin1Char('\n') +
                      Utf8(error));
    ReturnFocusToGrid();
}

} // namespace nomenta
