// The main window's Print action: the selection window, then the preview of the
// chosen categories.
#include "ui/main/MainWindowTestSupport.h"
#include "ui/reports/FormReportPreview.h"
#include "ui/reports/FormReportSelection.h"

#include <QAction>
#include <QTreeWidget>
#include <QtTest>

using namespace nomenta;

// fontconfig and cairo keep their font caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}

class ReportRunTest : public QObject {
    Q_OBJECT
private slots:
    void init() { test::CloseSecondaryWindowsAtOnce(); }
    void cleanup() { SetModalRunnerForTests({}); }

    void previewShowsTheCheckedCategoriesInDisplayOrder() {
        const test::TTestDocuments documents;
        TLocalisation localisation;
        test::StartTestLocalisation(localisation, test::kEnglishSystem);
        auto window = test::ShowStartedMainWindow(localisation);
        QVERIFY(window);
        window->Document().List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"前门");

        QStringList opened;
        int pages = -1;
        QString firstPage;
        SetModalRunnerForTests([&](QDialog& dialog) {
            opened << dialog.metaObject()->className();
            if (auto* selection = qobject_cast<TfrmReportSelection*>(&dialog)) {
                selection->findChild<QAction*>("ActUncheckAll")->trigger();
                auto* list = selection->findChild<QTreeWidget*>("VSTItem");
                list->topLevelItem(1)->setCheckState(0, Qt::Checked); // Users
                list->topLevelItem(2)->setCheckState(0, Qt::Checked); // Zones
                selection->HeaderClicked(1);                          // by name
                selection->HeaderClicked(1);                          // descending: Zones first
                selection->findChild<QAction*>("ActPreview")->trigger();
                return int(QDialog::Accepted);
            }
            if (auto* preview = qobject_cast<TReportPreviewForm*>(&dialog)) {
                pages = preview->PageCount();
                QTemporaryDir folder;
                const auto csv = preview->SaveAs(folder.filePath("r.csv"), 3);
                if (csv) {
                    QFile file(*csv);
                    file.open(QIODevice::ReadOnly);
                    firstPage = QString::fromUtf8(file.readAll());
                }
            }
            return int(QDialog::Rejected);
        });
        window->findChild<QAction*>("ActPrint")->trigger();
        QCOMPARE(opened, (QStringList{"nomenta::TfrmReportSelection", "nomenta::TReportPreviewForm"}));
        // 192 zones (4 pages at 49 rows) then 999 users.
        QCOMPARE(pages, 25);
        QVERIFY2(firstPage.contains("\"1\",\"防区 001\",\"前门\""), qPrintable(firstPage.left(300)));
        QVERIFY(!firstPage.contains("用户"));
    }

    void nothingCheckedOpensNothingMore() {
        const test::TTestDocuments documents;
        TLocalisation localisation;
        test::StartTestLocalisation(localisation, test::kEnglishSystem);
        auto window = test::ShowStartedMainWindow(localisation);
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
