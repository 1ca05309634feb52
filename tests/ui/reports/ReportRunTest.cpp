// The main window's Print action: the selection window, then the preview of the
// chosen categories.
#include "ui/main/MainWindowTestSupport.h"
#include "ui/reports/FormReportPreview.h"
#include "ui/reports/FormReportSelection.h"
#include "ui/support/Screenshot.h"
#include "ui/widgets/OrvanexMessageForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace nomenta;

// fontconfig and cairo keep their font caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}

// Drives the main window's Print action end to end. SetModalRunnerForTests receives each dialog
// instead of it running modally, records its class name and returns the result a person would
// choose.
class ReportRunTest : public QObject {
    Q_OBJECT
private slots:
    void init() { test::CloseSecondaryWindowsAtOnce(); }
    // Clearing the runner after each test keeps a lambda that captured a finished test's locals
    // from ever being called again.
    void cleanup() { SetModalRunnerForTests({}); }

    void previewShowsTheCheckedCategoriesInDisplayOrder() {
        test::TStartedMainWindow started;
        auto& window = started.window;
        QVERIFY(window);
        // Renames the first KAV zone so the CSV check below can find that label on the first page.
        window->Document().List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"前门");

        QStringList opened;
        int pages = -1;
        QString firstPage;
        // The runner is called once per modal dialog in turn: first the selection, then the
        // preview.
        SetModalRunnerForTests([&](QDialog& dialog) {
            opened << dialog.metaObject()->className();
            if (auto* selection = qobject_cast<TfrmReportSelection*>(&dialog)) {
                selection->findChild<QAction*>("ActUncheckAll")->trigger();
                auto* list = selection->findChild<QTreeWidget*>("VSTItem");
                list->topLevelItem(1)->setCheckState(0, Qt::Checked); // Users
                list->topLevelItem(2)->setCheckState(0, Qt::Checked); // Zones
                // HeaderClicked takes the same path as a click on column 1; twice gives descending
                // names, so Zones comes before Users.
                selection->HeaderClicked(1);                          // by name
                selection->HeaderClicked(1);                          // descending: Zones first
                selection->findChild<QAction*>("ActPreview")->trigger();
                // Accepting after Preview, not Print, sends the run to the preview form.
                return int(QDialog::Accepted);
            }
            if (auto* preview = qobject_cast<TReportPreviewForm*>(&dialog)) {
                pages = preview->PageCount();
                QTemporaryDir folder;
                // The file is read inside this block, while the temporary folder still exists.
                const auto csv = preview->SaveAs(folder.filePath("r.csv"), 3);
                if (csv) {
                    QFile file(*csv);
                    file.open(QIODevice::ReadOnly);
                    firstPage = QString::fromUtf8(file.readAll());
                }
            }
            // Rejecting the preview closes it without printing.
            return int(QDialog::Rejected);
        });
        window->findChild<QAction*>("ActPrint")->trigger();
        // Exactly two dialogs: no print dialog follows a rejected preview.
        QCOMPARE(opened, (QStringList{"nomenta::TfrmReportSelection", "nomenta::TReportPreviewForm"}));
        // 192 zones (4 pages at 49 rows) then 999 users.
        QCOMPARE(pages, 25);
        // The first page opens with zone 1 and its new label, so Zones came first; the second
        // checked string must not appear on it.
        QVERIFY2(firstPage.contains("\"1\",\"防区 001\",\"前门\""), qPrintable(firstPage.left(300)));
        QVERIFY(!firstPage.contains("用户"));
    }

    // Print to File cannot make copies itself: Copies 2 prints the pages twice, collated
    // (1 2 3 4 1 2 3 4) or not (1 1 2 2 3 3 4 4), through the print dialog as a person fills it.
    void copiesArePrintedWhereThePrinterCannotMakeThem_data() {
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QList<int>>("firstRows"); // the first zone number on each sheet
        // At 49 rows a sheet the 192 zones start sheets at 1, 50, 99 and 148: four sheets a copy,
        // eight in all.
        QTest::newRow("collated") << true << QList<int>{1, 50, 99, 148, 1, 50, 99, 148};
        QTest::newRow("not collated") << false << QList<int>{1, 1, 50, 50, 99, 99, 148, 148};
    }
    void copiesArePrintedWhereThePrinterCannotMakeThem() {
        QFETCH(bool, collate);
        QFETCH(QList<int>, firstRows);
        // pdftotext turns the printed PDF into text; without it the output can't be read, so the
        // test is skipped.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler-utils is not installed");
        test::TStartedMainWindow started;
        auto& window = started.window;
        QVERIFY(window);
        QTemporaryDir folder;
        const QString pdf = folder.filePath("printed.pdf");
        QStringList opened;
        QString problem;
        SetModalRunnerForTests([&](QDialog& dialog) {
            opened << dialog.metaObject()->className();
            if (auto* selection = qobject_cast<TfrmReportSelection*>(&dialog)) {
                selection->findChild<QAction*>("ActUncheckAll")->trigger();
                selection->findChild<QTreeWidget*>("VSTItem")->topLevelItem(2)->setCheckState(0, Qt::Checked); // Zones
                selection->findChild<QAction*>("ActPrint")->trigger();
                return int(QDialog::Accepted);
            }
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            if (!print)
                return int(QDialog::Rejected);
            // The runner replaces the modal loop, so the dialog is shown and activated by hand for
            // key clicks to reach its fields.
            print->show();
            QApplication::setActiveWindow(print);
            // Types as a person would: focus, Ctrl+A to select, then the text. A field that takes
            // no focus is noted in problem, since the lambda returns an int and cannot use
            // QVERIFY.
            const auto type = [&](QWidget* field, const QString& text) {
                field->setFocus();
                if (QApplication::focusWidget() != field)
                    problem += field->objectName() + " has no focus; ";
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), text);
            };
            auto* printers = print->findChild<QComboBox*>("printers");
            auto* copies = print->findChild<QSpinBox*>("copies");
            auto* collated = print->findChild<QCheckBox*>("collate");
            auto* file = print->findChild<QLineEdit*>("filename");
            // Missing fields reject the dialog and are reported through problem.
            if (!printers || !copies || !collated || !file) {
                problem += "the print dialog lacks its fields; ";
                return int(QDialog::Rejected);
            }
            if (!printers->currentText().contains("Print to File"))
                problem += "the printer is " + printers->currentText() + "; ";
            type(copies, "2");
            collated->setFocus();
            // Space toggles the focused checkbox only when its state differs from the row's
            // collate value.
            if (collated->isChecked() != collate)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            type(file, pdf);
            // Return accepts the dialog, and its result goes back as the modal result.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return print->result();
        });
        QVERIFY(QApplication::focusWidget());
        // Ctrl+P on the focused main window reaches the Print action through its shortcut.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        // Checked only after the run, so anything found inside the runner is reported with its
        // text.
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(opened, (QStringList{"nomenta::TfrmReportSelection", "QPrintDialog"}));
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QStringList sheets =
            QString::fromUtf8(text.readAllStandardOutput()).split(QChar('\f'), Qt::SkipEmptyParts);
        QList<int> rows;
        for (const QString& sheet : sheets)
            rows << QRegularExpression("^\\s*(\\d+)\\s", QRegularExpression::MultilineOption)
                        .match(sheet)
                        .captured(1)
                        .toInt();
        QCOMPARE(rows, firstRows);
    }

    // Chosen categories without labels print nothing, not a blank sheet, and say so.
    void aReportWithoutRowsPrintsNothingAndSaysSo() {
        test::TStartedMainWindow started;
        auto& window = started.window;
        QVERIFY(window);
        // A label file without labels: every category is empty.
        const QString path = started.documents.File("empty.mtl");
        {
            // The writer's scope ends before OpenDocument reads the file.
            TMTDataFile empty(started.localisation);
            empty.SetPanelFamily(pfKAV);
            empty.SaveToFile(path.toStdString());
        }
        QVERIFY(window->OpenDocument(path));
        QStringList opened;
        SetModalRunnerForTests([&](QDialog& dialog) {
            opened << dialog.metaObject()->className();
            if (auto* selection = qobject_cast<TfrmReportSelection*>(&dialog)) {
                // Print is chosen with every category still checked; all are empty, so only the
                // message box follows.
                selection->findChild<QAction*>("ActPrint")->trigger();
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        QString message;
        // Answers the next message box with 1 after reading its text and saving a screenshot, so
        // the test never waits on it.
        TOrvanexMessageForm::SetNextAnswerForTests([&](TOrvanexMessageForm& box) {
            message = box.findChild<QLabel*>("Message")->text();
            test::SaveScreenshot(box, "NothingToPrint-English");
            return 1;
        });
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        // Cleared so no later box receives this answer.
        TOrvanexMessageForm::SetNextAnswerForTests({});
        // Neither a print dialog nor a preview opens when there are no rows.
        QCOMPARE(opened, QStringList{"nomenta::TfrmReportSelection"});
        QCOMPARE(message, QStringLiteral("The chosen categories hold no labels, so nothing was printed."));
    }

    // Unlike an empty report, nothing checked shows neither a message nor a print dialog; only the
    // selection dialog opens.
    void nothingCheckedOpensNothingMore() {
        test::TStartedMainWindow started;
        auto& window = started.window;
        QVERIFY(window);
        QStringList opened;
        SetModalRunnerForTests([&](QDialog& dialog) {
            opened << dialog.metaObject()->className();
            if (auto* selection = qobject_cast<TfrmReportSelection*>(&dialog)) {
                selection->findChild<QAction*>("ActUncheckAll")->trigger();
                selection->findChild<QAction*>("ActPrint")->trigger();
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        window->findChild<QAction*>("ActPrint")->trigger();
        QCOMPARE(opened, QStringList{"nomenta::TfrmReportSelection"});
    }
};

QTEST_MAIN(ReportRunTest)
#include "ReportRunTest.moc"
