/*
 * Exercises the names import and export of the main window from end to end: each test writes a CSV
 * or workbook into its own documents folder, answers the file dialog, the import preview and the
 * message form through their test hooks, and then checks the document, the grid, the counters and
 * the undo stack. WindowUnderTest records what each hook was asked, so a test can show that no
 * preview opened when a file was refused before one. init makes every other modal window close at
 * once, and cleanup clears the one-shot hooks. The export tests also work Qt's own save dialog to
 * check the name and the format it ends with.
 */
#include "MainWindowTestSupport.h"
#include "ui/support/Screenshot.h"
#include "ui/widgets/QtText.h"

#include "document/NamesTable.h"
#include "document/QZLabel.h"
#include "document/xlsx/Workbook.h"
#include "support/MemoryLimit.h"
#include "ui/main/FormNamesImport.h"
#include "ui/main/LabelCounterPanel.h"
#include "ui/main/LabelGrid.h"
#include "ui/main/LabelGridModel.h"
#include "ui/widgets/FileDialogs.h"
#include "ui/widgets/ModalWindows.h"
#include "ui/widgets/OrvanexMessageForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

using namespace nomenta;
using namespace nomenta::test;

namespace {

using C = TLabelCategory;

// A started main window (a new Chinese KAV document) over a documents folder of its own.
class WindowUnderTest : public TStartedMainWindow {
public:
    using TStartedMainWindow::TStartedMainWindow;

    // Indexes count from 0, so zone 1 of a names file is index 0 of the KAVZone list.
    TQZLabel& Label(C category, std::size_t index) { return Document().List(category).Items(index); }
    // The action is looked up by object name and triggered at once; the name must match an action
    // of the window.
    void Trigger(const char* action) { window->findChild<QAction*>(QString::fromLatin1(action))->trigger(); }

    // A file in the test's folder with the bytes.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = documents.File(name);
        QFile file(path);
        // An open failure or a short write returns an empty path instead of the path of a partly
        // written file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }
    // The next file dialog answers with the path; what it was asked is kept.
    void AnswerNextFileDialog(const QString& path) {
        // Each request is stored before the answer is given, so tests can check the dialog's
        // filter, title and default suffix afterwards.
        SetNextFileDialogAnswerForTests([this, path](const TFileDialogRequest& request) {
            fileRequests.push_back(request);
            return path;
        });
    }
    // The next preview is looked at by see, then answered.
    void AnswerNextPreview(int answer, std::function<void(TfrmNamesImport&)> see = {}) {
        // previews counts every preview that reached the hook; tests that expect the file to be
        // refused before any preview check that it stays 0.
        TfrmNamesImport::SetNextAnswerForTests([this, answer, see](TfrmNamesImport& preview) {
            ++previews;
            if (see)
                see(preview);
            return answer;
        });
    }
    // The zone grid's label name at the label's row.
    QString GridName(const TQZLabel& label) {
        // Reads through the grid's model, so the name is the one the grid shows, which differs
        // from the document's when the grid was not refreshed.
        TLabelGrid& grid = window->Grid(CategoryInfo(C::KAVZone).TabPosition);
        const int row = grid.RowOfLabel(label);
        return grid.model()->index(row, TLabelGridModel::ColumnLabelName).data().toString();
    }

    // The next message box is answered, its text kept in message.
    void KeepNextMessage(QString& message) {
        // message is captured by reference and must outlive the trigger that shows the box; the
        // answer 1 closes it.
        TOrvanexMessageForm::SetNextAnswerForTests([&message](TOrvanexMessageForm& box) {
            message = box.findChild<QLabel*>(QStringLiteral("Message"))->text();
            return 1;
        });
    }

    // Every request answered by AnswerNextFileDialog, in the order asked.
    std::vector<TFileDialogRequest> fileRequests;
    int previews = 0;
};

// Two names for zones 1 and 2, zone 3 as it is, and one line of the other family.
const QByteArray kCsv = "\xEF\xBB\xBF"
                        "category,number,name\r\n"
                        "KAVZone,1,\xE5\xA4\xA7\xE9\x97\xA8\r\n" // 大门
                        "KAVZone,2,Hall\r\n"
                        "DLNXZone,1,Gate\r\n"
                        "KAVZone,3,{zone3}\r\n";

// Null when the window has no table of that object name.
QTableView* Table(QWidget& window, const char* name) {
    return window.findChild<QTableView*>(QString::fromLatin1(name));
}

// The cell's display text, as the user reads it in the table.
QString Cell(QTableView* table, int row, int column) {
    return table->model()->index(row, column).data().toString();
}

} // namespace

class NamesImportTest : public QObject {
    Q_OBJECT
private slots:
    void init() { CloseSecondaryWindowsAtOnce(); }
    // Clears the three one-shot hooks, so an answer that a failing test never used cannot answer a
    // dialog in the next test.
    void cleanup() {
        TfrmNamesImport::SetNextAnswerForTests({});
        SetNextFileDialogAnswerForTests({});
        TOrvanexMessageForm::SetNextAnswerForTests({});
    }

    void thePreviewListsChangesAndRefusedLinesBeforeAnythingChanges() {
        WindowUnderTest test;
        const std::u16string zone1 = test.Label(C::KAVZone, 0).LabelName();
        const std::u16string zone3 = test.Label(C::KAVZone, 2).LabelName();
        // The zone 3 line carries the name the label already has, so it is importable without
        // changing anything.
        const QString path =
            test.WriteFile(QStringLiteral("names.csv"), QByteArray(kCsv).replace("{zone3}", Q(zone3).toUtf8()));
        test.AnswerNextFileDialog(path);
        // The preview is rejected; the checks inside run while it is open and before anything is
        // applied.
        test.AnswerNextPreview(QDialog::Rejected, [&](TfrmNamesImport& preview) {
            QTableView* changes = Table(preview, "tblChanges");
            QVERIFY(changes);
            // Three rows: zone 3 is listed although its name stays the same.
            QCOMPARE(changes->model()->rowCount(), 3);
            QCOMPARE(Cell(changes, 0, TNamesChangesModel::ColumnCategory), QStringLiteral("Zones"));
            QCOMPARE(Cell(changes, 0, TNamesChangesModel::ColumnNumber), QStringLiteral("1"));
            QCOMPARE(Cell(changes, 0, TNamesChangesModel::ColumnOldName), Q(zone1));
            QCOMPARE(Cell(changes, 0, TNamesChangesModel::ColumnNewName), QStringLiteral("\u5927\u95E8"));
            QCOMPARE(Cell(changes, 1, TNamesChangesModel::ColumnNewName), QStringLiteral("Hall"));
            QCOMPARE(Cell(changes, 2, TNamesChangesModel::ColumnNumber), QStringLiteral("3"));
            QCOMPARE(changes->model()->headerData(TNamesChangesModel::ColumnOldName, Qt::Horizontal).toString(),
                     QStringLiteral("Old Name"));
            QCOMPARE(preview.findChild<QLabel*>(QStringLiteral("lblChanges"))->text(),
                     QStringLiteral("Lines that can be imported: 3; names that change: 2."));
            QTableView* refused = Table(preview, "tblRefused");
            QCOMPARE(refused->model()->rowCount(), 1);
            QCOMPARE(Cell(refused, 0, TNamesRefusedModel::ColumnLine), QStringLiteral("4"));
            QCOMPARE(Cell(refused, 0, TNamesRefusedModel::ColumnReason),
                     QStringLiteral("DLNXZone is not a category of the KAV panel type"));
            // The refused table must be visible when a line was refused.
            QVERIFY(!refused->isHidden());
            QVERIFY(preview.findChild<QPushButton*>(QStringLiteral("btnOk"))->isEnabled());
            // Nothing has changed while the preview is up.
            QCOMPARE(test.Label(C::KAVZone, 0).LabelName(), zone1);
            QVERIFY(!test.Document().Modified());

            // Shown only to picture it, then hidden again before the hook returns its answer.
            preview.show();
            QVERIFY(QTest::qWaitForWindowExposed(&preview));
            QVERIFY(!SaveScreenshot(preview, QStringLiteral("names-import-preview")).isEmpty());
            QVERIFY(!SaveScreenshotWithWindows(*test.window, {&preview}, QStringLiteral("names-import-over-main"))
                         .isEmpty());
            preview.hide();
        });
        test.Trigger("ActImportNames");
        QCOMPARE(test.previews, 1);
        QCOMPARE(test.fileRequests.size(), std::size_t{1});
        // The import's file dialog offers workbooks as well as CSV.
        QVERIFY(test.fileRequests[0].Filter.contains(QStringLiteral("*.xlsx")));
        // Cancel changed nothing.
        QCOMPARE(test.Label(C::KAVZone, 0).LabelName(), zone1);
        // Zone 2's status stays 0, so a cancel marks no label as done.
        QCOMPARE(test.Label(C::KAVZone, 1).Status(), 0);
        QVERIFY(!test.Document().Modified());
        QCOMPARE(test.GridName(test.Label(C::KAVZone, 0)), Q(zone1));
    }

    void theChinesePreviewReadsInChinese() {
        // Started for a Chinese system, so the preview's headers and refusal reasons are expected
        // in Chinese.
        WindowUnderTest test(kChineseSystem);
        // The refused lines are expected to include a nine-character name, a category the KAV
        // panel lacks, and a quoted name whose quotes keep a CR LF inside one field, so that name
        // carries a control character.
        const QString path = test.WriteFile(QStringLiteral("names.csv"), "category,number,name\r\n"
                                                                         "KAVZone,1,\xE5\xA4\xA7\xE9\x97\xA8\r\n"
                                                                         "KAVZone,2,123456789\r\n"
                                                                         "KAVGate,1,x\r\n"
                                                                         "KAVZone,3,\"Front\r\ndoor\"\r\n");
        test.AnswerNextFileDialog(path);
        test.AnswerNextPreview(QDialog::Rejected, [&](TfrmNamesImport& preview) {
            QTableView* changes = Table(preview, "tblChanges");
            QCOMPARE(changes->model()->headerData(TNamesChangesModel::ColumnNewName, Qt::Horizontal).toString(),
                     QStringLiteral("\u65B0\u540D\u79F0"));
            QTableView* refused = Table(preview, "tblRefused");
            QCOMPARE(Cell(refused, 0, TNamesRefusedModel::ColumnReason),
                     QStringLiteral("\u540D\u79F0\u8D85\u8FC7 8 \u4E2A\u5B57\u7B26"));
            // A line break from a cell, refused in Chinese too.
            QCOMPARE(Cell(refused, 2, TNamesRefusedModel::ColumnReason),
                     QStringLiteral("\u540D\u79F0\u542B\u6709\u63A7\u5236\u5B57\u7B26\uFF08U+000D\uFF09"));
            preview.show();
            QVERIFY(QTest::qWaitForWindowExposed(&preview));
            QVERIFY(!SaveScreenshot(preview, QStringLiteral("names-import-preview-chinese")).isEmpty());
            preview.hide();
        });
        test.Trigger("ActImportNames");
        QCOMPARE(test.previews, 1);
    }

    // By keyboard alone: Tab goes through both tables to the buttons and back, Enter imports
    // when there is something to import (and closes when there is not), Escape cancels.
    void thePreviewIsWorkedByKeys_data() {
        QTest::addColumn<bool>("withChanges");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter imports") << true << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("Escape cancels") << true << int(Qt::Key_Escape) << int(QDialog::Rejected);
        QTest::newRow("Enter without changes closes") << false << int(Qt::Key_Return) << int(QDialog::Rejected);
    }
    // The preview is built here from a plan rather than from a file, with 40 copies of one change
    // and one refused line, and is worked only by keys.
    void thePreviewIsWorkedByKeys() {
        QFETCH(bool, withChanges);
        QFETCH(int, key);
        QFETCH(int, result);
        WindowUnderTest test;
        TNamesImportPlan plan;
        if (withChanges) {
            TNamesChange change;
            change.Line = 2;
            change.Category = C::KAVZone;
            change.Number = 1;
            change.NewName = u"Hall";
            plan.Changes.assign(40, change);
        }
        TRefusedNamesRow refused;
        refused.Line = 3;
        refused.Reason = TNamesRefusal::UnknownCategory;
        refused.Category = "KAVGate";
        plan.Refused.push_back(refused);
        TfrmNamesImport preview(test.localisation, plan, QStringLiteral("names.csv"), test.window.get());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // Key clicks go to the focus widget, so the preview must be the active window before Tab
        // is pressed.
        preview.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&preview));
        QTableView* changes = Table(preview, "tblChanges");
        changes->setFocus();
        const auto press = [](int pressed) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(pressed)); };
        QStringList visited;
        // Four Tab presses from the changes table: the chain wraps to its start, and without
        // changes OK is left out, so the fourth press lands on the refused table again.
        for (int i = 0; i < 4; ++i) {
            press(Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        const QStringList expected = withChanges ? QStringList{"tblRefused", "btnOk", "btnCancel", "tblChanges"}
                                                 : QStringList{"tblRefused", "btnCancel", "tblChanges", "tblRefused"};
        QCOMPARE(visited, expected);
        changes->setFocus();
        // The key goes to the table, not to a button, so the dialog itself must turn Enter into
        // accept with changes and into reject without.
        press(key);
        // The preview may close only after the key event is handled, so the check waits for it.
        QTRY_VERIFY(!preview.isVisible());
        QCOMPARE(preview.result(), result);
        // OK reads its letter with Alt in every language.
        QCOMPARE(preview.findChild<QPushButton*>(QStringLiteral("btnOk"))->text(), QStringLiteral("&Ok"));
    }

    void okCommitsTheNamesAndRefreshesTheGridAndCounters() {
        WindowUnderTest test;
        const std::u16string zone3 = test.Label(C::KAVZone, 2).LabelName();
        const QString path =
            test.WriteFile(QStringLiteral("names.csv"), QByteArray(kCsv).replace("{zone3}", Q(zone3).toUtf8()));
        // The zones' tab is made when first asked for, its counter with it.
        test.window->CounterPanel(CategoryInfo(C::KAVZone).TabPosition);
        auto* counter = test.window->findChild<QLabel*>(QStringLiteral("lblLabelCount3"));
        QVERIFY(counter);
        const QString counterBefore = counter->text();
        test.AnswerNextFileDialog(path);
        test.AnswerNextPreview(QDialog::Accepted);
        test.Trigger("ActImportNames");
        QCOMPARE(test.previews, 1);
        QCOMPARE(Q(test.Label(C::KAVZone, 0).LabelName()), QStringLiteral("\u5927\u95E8"));
        QCOMPARE(Q(test.Label(C::KAVZone, 1).LabelName()), QStringLiteral("Hall"));
        // Every line taken marks its label done, the unchanged one too; the refused one is not applied.
        QCOMPARE(test.Label(C::KAVZone, 2).Status(), 1);
        QCOMPARE(test.Label(C::KAVZone, 2).LabelName(), zone3);
        QCOMPARE(test.Label(C::DLNXZone, 0).LabelName(), test.Document().List(C::DLNXZone).Items(0).LabelName());
        // The DLNX line of the file was not applied to the DLNX zone.
        QVERIFY(test.Label(C::DLNXZone, 0).LabelName() != u"Gate");
        QVERIFY(test.Document().Modified());
        QCOMPARE(test.GridName(test.Label(C::KAVZone, 0)), QStringLiteral("\u5927\u95E8"));
        // The counter's text must differ after the import; the text is printed on failure.
        QVERIFY2(counter->text() != counterBefore, qPrintable(counter->text()));
    }

    // The whole import is one step of Edit > Undo, however many names it changed.
    void anImportIsUndoneAndRedoneInOneStep() {
        WindowUnderTest test;
        const std::u16string zone1 = test.Label(C::KAVZone, 0).LabelName();
        const std::u16string zone2 = test.Label(C::KAVZone, 1).LabelName();
        // Zone 2 starts with status 1, so undo can be seen to restore a status other than 0.
        test.Label(C::KAVZone, 1).SetStatus(1);
        const QString path =
            test.WriteFile(QStringLiteral("names.csv"), "category,number,name\nKAVZone,1,Hall\nKAVZone,2,Gate\n");
        // The import must add exactly one undo step, whatever the number of names.
        const int stepsBefore = test.window->UndoStack().count();
        test.AnswerNextFileDialog(path);
        test.AnswerNextPreview(QDialog::Accepted);
        test.Trigger("ActImportNames");
        QCOMPARE(test.window->UndoStack().count(), stepsBefore + 1);
        QCOMPARE(test.window->findChild<QAction*>(QStringLiteral("ActUndo"))->text(),
                 QStringLiteral("&Undo Import Names"));
        QCOMPARE(test.GridName(test.Label(C::KAVZone, 1)), QStringLiteral("Gate"));

        test.Trigger("ActUndo");
        QCOMPARE(test.Label(C::KAVZone, 0).LabelName(), zone1);
        // Undo restores statuses as well: zone 1 is back to 0.
        QCOMPARE(test.Label(C::KAVZone, 0).Status(), 0);
        QCOMPARE(test.Label(C::KAVZone, 1).LabelName(), zone2);
        QCOMPARE(test.Label(C::KAVZone, 1).Status(), 1);
        QCOMPARE(test.GridName(test.Label(C::KAVZone, 0)), Q(zone1));
        // Undoing back to the unmodified state clears the modified flag, and redo sets it again.
        QVERIFY(!test.Document().Modified());

        test.Trigger("ActRedo");
        QCOMPARE(test.Label(C::KAVZone, 0).LabelName(), u"Hall");
        QCOMPARE(test.GridName(test.Label(C::KAVZone, 1)), QStringLiteral("Gate"));
        QVERIFY(test.Document().Modified());
    }

    void aWorkbookImportsLikeACsv() {
        // Builds without workbook support skip rather than fail.
        if (!xlsx::Supported())
            QSKIP("this build has no .xlsx support");
        WindowUnderTest test;
        std::vector<std::uint8_t> bytes;
        std::string error;
        using T = xlsx::TCell;
        // A header row and two data rows; numbers are written as number cells, and the third row
        // asks for label 999, which the KAV document does not have.
        QVERIFY(xlsx::WriteWorkbook("Names",
                                    {{{T::Text, "category"}, {T::Text, "number"}, {T::Text, "name"}},
                                     {{T::Text, "KAVZone"}, {T::Number, "2"}, {T::Text, "\xE4\xBB\x93\xE5\xBA\x93"}},
                                     {{T::Text, "KAVZone"}, {T::Number, "999"}, {T::Text, "x"}}},
                                    {}, bytes, error));
        // The upper-case extension is still expected to be read as a workbook.
        const QString path =
            test.WriteFile(QStringLiteral("names.XLSX"),
                           QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        test.AnswerNextFileDialog(path);
        test.AnswerNextPreview(QDialog::Accepted, [](TfrmNamesImport& preview) {
            QTableView* refused = Table(preview, "tblRefused");
            // For a workbook the first column is headed Row, and the header counts as row 1, so
            // the 999 row is row 3.
            QCOMPARE(refused->model()->headerData(TNamesRefusedModel::ColumnLine, Qt::Horizontal).toString(),
                     QStringLiteral("Row"));
            QCOMPARE(Cell(refused, 0, TNamesRefusedModel::ColumnLine), QStringLiteral("3"));
            QCOMPARE(Cell(refused, 0, TNamesRefusedModel::ColumnReason), QStringLiteral("No label 999 in KAVZone"));
        });
        test.Trigger("ActImportNames");
        QCOMPARE(test.previews, 1);
        // Only zone 2's row was applied.
        QCOMPARE(Q(test.Label(C::KAVZone, 1).LabelName()), QStringLiteral("\u4ED3\u5E93"));
    }

    void aFileThatIsNoTableIsReportedAndChangesNothing() {
        WindowUnderTest test;
        // The header starts with zone instead of category, so the file is refused before any
        // preview.
        const QString path = test.WriteFile(QStringLiteral("notes.csv"), "zone,number,name\r\nKAVZone,1,x\r\n");
        QString message;
        test.KeepNextMessage(message);
        test.AnswerNextFileDialog(path);
        test.AnswerNextPreview(QDialog::Accepted);
        test.Trigger("ActImportNames");
        // The preview hook was set but never called.
        QCOMPARE(test.previews, 0);
        QCOMPARE(message, QStringLiteral("The names file cannot be imported:\nline 1: the header must be "
                                         "category,number,name"));
        QVERIFY(!test.Document().Modified());
    }

    // Memory running out while a names file is read: a message, and the document as it was.
    void anImportThatRunsOutOfMemoryChangesNothing() {
        WindowUnderTest test;
        const std::u16string zone1 = test.Label(C::KAVZone, 0).LabelName();
        // Each data line is 16 bytes and the header 22, so the loop stops at the first size of at
        // least 1 << 20 = 1048576 bytes: 22 + 65535 * 16 = 1048582.
        QByteArray csv = "category,number,name\r\n";
        while (csv.size() < (1 << 20))
            csv += "KAVZone,1,Gate\r\n";
        const QString path = test.WriteFile(QStringLiteral("big.csv"), csv);
        QString message;
        test.KeepNextMessage(message);
        test.AnswerNextFileDialog(path);
        test.AnswerNextPreview(QDialog::Accepted);
        {
            // The file's bytes need more at once than is left.
            testsupport::TMemoryLimit limit({.Single = 256 << 10});
            // The limit of 256 << 10 = 262144 bytes for a single allocation is far below the
            // file's size, and it ends with the block, so the checks below are not limited.
            test.Trigger("ActImportNames");
        }
        // Running out of memory is reported like a bad file, before any preview.
        QCOMPARE(test.previews, 0);
        QVERIFY2(message.startsWith(QStringLiteral("The names file cannot be imported:\n")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("not enough memory")), qPrintable(message));
        QCOMPARE(test.Label(C::KAVZone, 0).LabelName(), zone1);
        QVERIFY(!test.Document().Modified());
    }

    void exportOverAWriteProtectedFileIsRefused() {
        WindowUnderTest test;
        const QString path = test.WriteFile(QStringLiteral("names.csv"), "earlier");
        // Read-only for owner and group, so the export must refuse to overwrite it.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        QString message;
        test.KeepNextMessage(message);
        test.AnswerNextFileDialog(path);
        test.Trigger("ActExportNames");
        QCOMPARE(message,
                 QStringLiteral("The names file cannot be written:\n") + path + QStringLiteral(" is write-protected"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The earlier contents are still there.
        QCOMPARE(file.readAll(), QByteArray("earlier"));
        // Gives the owner write permission back once the check is done.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    void exportOverTheOpenLabelFileIsRefused() {
        WindowUnderTest test;
        const QString document = test.documents.File(QStringLiteral("doc.mtl"));
        // Saving makes doc.mtl the open label file; the export is then pointed at that same path.
        QVERIFY(test.window->SaveDocumentTo(document));
        QCOMPARE(test.window->CurrentFileName(), document);
        QFile file(document);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QString message;
        test.KeepNextMessage(message);
        test.AnswerNextFileDialog(document);
        test.Trigger("ActExportNames");
        QCOMPARE(message, QStringLiteral("The names file cannot be written:\nit is the open label file"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The label file's bytes are unchanged.
        QCOMPARE(file.readAll(), before);
    }

    void exportWritesTheFamilysNamesInTheChosenFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << QStringLiteral("out.csv");
        QTest::newRow("xlsx") << QStringLiteral("out.xlsx");
    }
    void exportWritesTheFamilysNamesInTheChosenFormat() {
        QFETCH(QString, name);
        if (name.endsWith(QStringLiteral(".xlsx")) && !xlsx::Supported())
            QSKIP("this build has no .xlsx support");
        WindowUnderTest test;
        // One zone gets a Chinese name, so the exported file must carry text beyond ASCII.
        test.Label(C::KAVZone, 4).CommitName(u"\u524D\u95E8", LanguageChinese);
        const QString path = test.documents.File(name);
        test.AnswerNextFileDialog(path);
        test.Trigger("ActExportNames");
        QCOMPARE(test.fileRequests.size(), std::size_t{1});
        // The default suffix is csv for either format the row writes.
        QCOMPARE(test.fileRequests[0].DefaultSuffix, QStringLiteral("csv"));
        QCOMPARE(test.fileRequests[0].Title, QStringLiteral("Export Names"));
        TNamesTable table;
        std::string error;
        // The exported file is read back with the reader the import uses.
        QCOMPARE(ReadNamesFile(path.toStdString(), table, error), TNamesReadResult::Read);
        // One row more than the document has KAV labels.
        QCOMPARE(table.Rows.size(), test.Document().KAVLabelCount() + 1);
        TNamesImportPlan plan;
        // Planning an import of the exported table into the same document gives no refused line
        // and no name change, so each exported row maps back to its own label with its own name.
        QVERIFY(PlanNamesImport(test.Document(), table, TNamesScope::DocumentFamily, plan, error));
        QVERIFY(plan.Refused.empty());
        QCOMPARE(plan.NameChangeCount(), std::size_t{0});
    }

    // The save dialog itself, as the user works it: the file type chosen last puts its
    // extension in place of the one of the name in the field, and the file is written as
    // its final name says (".xlsx" a workbook, any other name CSV). Qt's own dialog changes
    // the name by itself; a platform's dialog only changes its filter and says so.
    void exportTheNameFollowsTheChosenFileType_data() {
        QTest::addColumn<bool>("platformDialog");
        QTest::addColumn<QString>("typed");    // empty: the name as proposed
        QTest::addColumn<QList<int>>("types"); // the filters chosen one after the other
        QTest::addColumn<QString>("shown");    // the field after the last choice
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("workbook");
        // Each case runs once through Qt's dialog and once as a platform dialog would behave.
        for (const bool platform : {false, true}) {
            const QString dialog = platform ? QStringLiteral("platform dialog: ") : QStringLiteral("Qt dialog: ");
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(dialog + QLatin1String(name)));
            };
            row("proposed name, to workbooks") << platform << QString() << QList<int>{1} << "site.xlsx"
                                               << "site.xlsx" << true;
            row("to workbooks and back") << platform << QString() << QList<int>{1, 0} << "site.csv"
                                         << "site.csv" << false;
            row("dots in the name") << platform << "Hall 1.2.csv" << QList<int>{1} << "Hall 1.2.xlsx"
                                    << "Hall 1.2.xlsx" << true;
            row("upper case") << platform << "HALL.CSV" << QList<int>{1} << "HALL.xlsx"
                              << "HALL.xlsx" << true;
            row("another extension") << platform << "hall.txt" << QList<int>{1} << "hall.xlsx"
                                     << "hall.xlsx" << true;
            // With no extension the field keeps hall, yet the file is written with the chosen
            // type's extension.
            row("no extension: the chosen type's") << platform << "hall" << QList<int>{1} << "hall"
                                                   << "hall.xlsx" << true;
            row("no extension, back to CSV") << platform << "hall" << QList<int>{1, 0} << "hall"
                                             << "hall.csv" << false;
        }
    }
    void exportTheNameFollowsTheChosenFileType() {
        QFETCH(bool, platformDialog);
        QFETCH(QString, typed);
        QFETCH(QList<int>, types);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        QFETCH(bool, workbook);
        if (workbook && !xlsx::Supported())
            QSKIP("this build has no .xlsx support");
        WindowUnderTest test;
        QVERIFY(test.window->SaveDocumentTo(test.documents.File(QStringLiteral("site.mtl"))));
        QString proposed;
        QString field;
        QString filter;
        // The runner stands in for the dialog's modal loop and works the dialog by hand; any modal
        // window other than a file dialog is rejected.
        SetModalRunnerForTests([&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (!files)
                return int(QDialog::Rejected);
            // Qt's own dialog has the widgets found below by object name; if either is missing the
            // runner rejects.
            files->setOption(QFileDialog::DontUseNativeDialog);
            files->setDirectory(test.documents.Path());
            files->show();
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* box = files->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            if (!name || !box)
                return int(QDialog::Rejected);
            // The name offered before any typing, expected to be the document's base name with
            // .csv.
            proposed = name->text();
            if (!typed.isEmpty()) {
                name->setFocus();
                name->selectAll();
                QTest::keyClicks(name, typed);
            }
            // As the user picks a type: the box has the focus.
            box->setFocus();
            for (const int type : types) {
                if (platformDialog) {
                    // A platform's dialog changes its filter, not the name, and tells.
                    const QSignalBlocker quiet(box);
                    // The blocker keeps the box's change from reaching the dialog, which learns of
                    // the new filter only through filterSelected.
                    box->setCurrentIndex(type);
                    emit files->filterSelected(files->nameFilters().value(type));
                } else {
                    // With two types, one Down or Up moves to the other, with the box focused as
                    // after a click.
                    QTest::keyClick(box, type > box->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
                }
            }
            field = name->text();
            filter = files->selectedNameFilter();
            // Only one row's dialog is pictured.
            if (QTest::currentDataTag() == QLatin1String("platform dialog: proposed name, to workbooks"))
                SaveScreenshot(*files, QStringLiteral("export-names-dialog-workbook"));
            // The dialog's own Save: it checks the name as for a click.
            static_cast<QDialog*>(files)->accept();
            return files->result();
        });
        test.Trigger("ActExportNames");
        // Put back to rejecting before the checks, since this runner captures locals of the test
        // and a failing check returns early.
        SetModalRunnerForTests([](QDialog&) { return int(QDialog::Rejected); });
        QCOMPARE(proposed, QStringLiteral("site.csv"));
        QCOMPARE(field, shown);
        // The selected filter is the workbook one exactly when the last choice was index 1.
        QCOMPARE(filter.contains(QStringLiteral("*.xlsx")), types.back() == 1);
        const QString path = test.documents.File(written);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        // Only a workbook is expected to begin with these four bytes.
        QCOMPARE(file.read(4) == QByteArray("PK\x03\x04", 4), workbook);
        // Nothing else was written beside it.
        QStringList names = QDir(test.documents.Path()).entryList(QDir::Files);
        names.removeAll(QStringLiteral("site.mtl"));
        // Only the written file lies beside the saved document, so no file of another name was
        // made.
        QCOMPARE(names, QStringList{written});
    }
};

// Runs every private slot as a test in one application.
QTEST_MAIN(NamesImportTest)
#include "NamesImportTest.moc"
