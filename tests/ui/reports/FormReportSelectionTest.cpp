/*
 * Exercises the report selection dialog for each panel family. It checks which category rows are
 * listed and in what order, which report codes come back checked, how header clicks re-sort the
 * list, and how Check All, Uncheck All and single rows change the selection. It also checks how
 * Print, Preview and Close set the dialog result and the print flag. The helpers read state back
 * through children found by object name (the tree VSTItem, actions, buttons), so the tests depend
 * on those names. Each test builds its own dialog from an English or Chinese language state,
 * ending with keyboard-only use and screenshots.
 */
#include "ui/reports/FormReportSelection.h"

#include "ui/support/Screenshot.h"
#include "ui/support/TestLanguages.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QtTest>

using namespace nomenta;

namespace {

// Reads the first-column text of each top-level row in display order, so after a sort it shows the
// new order rather than the construction order.
QStringList Rows(const TfrmReportSelection& window) {
    QStringList rows;
    const auto* list = window.findChild<QTreeWidget*>("VSTItem");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0);
    return rows;
}

// A nonzero return from GetCheckedReports becomes the single value -1, which no expected list
// holds, so a failed call shows up as a comparison mismatch.
QList<int> Checked(const TfrmReportSelection& window) {
    std::vector<const TReportInfo*> reports;
    if (window.GetCheckedReports(&reports) != 0)
        return {-1};
    QList<int> codes;
    for (const TReportInfo* info : reports)
        codes << info->ReportType;
    return codes;
}

void Trigger(TfrmReportSelection& window, const char* action) {
    window.findChild<QAction*>(action)->trigger();
}

void ClickHeader(TfrmReportSelection& window, int column) {
    auto* list = window.findChild<QTreeWidget*>("VSTItem");
    QHeaderView* header = list->header();
    // Aims at the middle of the section, e.g. a section at viewport x 100 and 80 wide gives x 140,
    // at half the header's height.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// KAV captions in ascending report-code order, the order the dialog first shows and returns to
// after a click on column 0.
const QStringList kKAVByCode{"Areas",     "Users",   "Zones",  "Floor Plans", "Doors",
                             "Schedules", "Modules", "Phones", "Utility Keys"};

} // namespace

class FormReportSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void listsTheFamilysRowsAllChecked_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("codes");
        // KAV skips code 6 and DL/NX skips 4, 5, 8 and 9; row i pairs with codes[i], e.g. Modules
        // is code 7 in both families.
        QTest::newRow("KAV") << int(pfKAV) << kKAVByCode << QList<int>{0, 1, 2, 3, 4, 5, 7, 8, 9};
        QTest::newRow("DL/NX") << int(pfDLNX)
                               << QStringList{"Areas",
                                              "Users",
                                              "Zones",
                                              "Floor Plans",
                                              "Outputs",
                                              "Modules",
                                              "Wireless Keypads",
                                              "Wireless Sirens",
                                              "Wireless Repeaters"}
                               << QList<int>{0, 1, 2, 3, 6, 7, 10, 11, 12};
        // pfNone lists no rows and still reports an empty, successful selection.
        QTest::newRow("none") << int(pfNone) << QStringList{} << QList<int>{};
    }
    void listsTheFamilysRowsAllChecked() {
        QFETCH(int, family);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, codes);
        const test::TTestLanguages languages(test::EnglishUnitedStates);
        TfrmReportSelection window(languages.State, static_cast<TPanelFamily>(family));
        QCOMPARE(window.windowTitle(), QStringLiteral("Print"));
        QCOMPARE(Rows(window), rows);
        QCOMPARE(Checked(window), codes);
        // A null output pointer is refused with this nonzero code instead of being written to.
        QCOMPARE(window.GetCheckedReports(nullptr), static_cast<std::int32_t>(0x80004005));
    }

    void headerClicksSortByNameOrCode() {
        const test::TTestLanguages languages(test::EnglishUnitedStates);
        TfrmReportSelection window(languages.State, pfKAV);
        // The header needs a shown, exposed window so its sections have real geometry for the
        // mouse click.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList byName{"Areas",     "Doors", "Floor Plans",  "Modules", "Phones",
                                 "Schedules", "Users", "Utility Keys", "Zones"};
        // The first click on the name column sorts ascending, the second reverses it.
        ClickHeader(window, 1);
        QCOMPARE(Rows(window), byName);
        ClickHeader(window, 1);
        QStringList reversed(byName.rbegin(), byName.rend());
        QCOMPARE(Rows(window), reversed);
        // The chosen categories follow the display: a run starts with Zones.
        QCOMPARE(Checked(window).first(), 2);
        // A click on the code column restores the construction order.
        ClickHeader(window, 0);
        QCOMPARE(Rows(window), kKAVByCode);
    }

    void checkAllAndUncheckAllAndOneRow() {
        const test::TTestLanguages languages(test::EnglishUnitedStates);
        TfrmReportSelection window(languages.State, pfDLNX);
        // Starting from nothing checked isolates the one row checked next.
        Trigger(window, "ActUncheckAll");
        QCOMPARE(Checked(window), QList<int>{});
        // Row 4 of the DL/NX list is Outputs, code 6.
        window.findChild<QTreeWidget*>("VSTItem")->topLevelItem(4)->setCheckState(0, Qt::Checked);
        QCOMPARE(Checked(window), QList<int>{6});
        Trigger(window, "ActCheckAll");
        // Check All brings back all nine DL/NX rows.
        QCOMPARE(Checked(window).size(), 9);
    }

    void printAndPreviewEndWithOkEvenWithNothingChecked_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("print");
        QTest::newRow("Print") << "ActPrint" << true;
        QTest::newRow("Preview") << "ActPreview" << false;
    }
    void printAndPreviewEndWithOkEvenWithNothingChecked() {
        QFETCH(QString, action);
        QFETCH(bool, print);
        const test::TTestLanguages languages(test::EnglishUnitedStates);
        TfrmReportSelection window(languages.State, pfKAV);
        Trigger(window, "ActUncheckAll");
        // Even with nothing checked both actions accept the dialog; only PrintRequested tells them
        // apart, and the empty selection is left for the caller.
        Trigger(window, action.toLatin1().constData());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.PrintRequested(), print);
        QCOMPARE(Checked(window), QList<int>{});
    }

    void closeEndsWithoutOk() {
        const test::TTestLanguages languages(test::EnglishUnitedStates);
        TfrmReportSelection window(languages.State, pfKAV);
        window.show();
        // The click needs a shown window to reach the button; Close rejects and leaves
        // PrintRequested false.
        QTest::mouseClick(window.findChild<QPushButton*>("btnClose"), Qt::LeftButton);
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(!window.PrintRequested());
    }

    // By keyboard alone: Tab reaches every button and the list, Space toggles the focused
    // category, and each button answers its letter with Alt.
    void everyButtonByTabAndByItsLetter_data() {
        QTest::addColumn<int>("letter");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("print");
        // The test expects V, P and L as the Alt letters of Preview, Print and Close; only Print
        // sets the print flag.
        QTest::newRow("Alt+V previews") << int(Qt::Key_V) << int(QDialog::Accepted) << false;
        QTest::newRow("Alt+P prints") << int(Qt::Key_P) << int(QDialog::Accepted) << true;
        QTest::newRow("Alt+L closes") << int(Qt::Key_L) << int(QDialog::Rejected) << false;
    }
    void everyButtonByTabAndByItsLetter() {
        QFETCH(int, letter);
        QFETCH(int, result);
        QFETCH(bool, print);
        const test::TTestLanguages languages(test::EnglishUnitedStates);
        TfrmReportSelection window(languages.State, pfKAV);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // Key clicks go to QApplication::focusWidget(), so the window must be active first; QTRY
        // repeats the check while events are processed.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        QSet<QString> reached;
        // At most eight Tab presses, recording each widget focus visits; the loop stops if focus
        // leaves the application. The six names below must all be reached.
        for (int i = 0; i < 8 && QApplication::focusWidget(); ++i) {
            reached << QApplication::focusWidget()->objectName();
            press(Qt::Key_Tab);
        }
        for (const char* name : {"btnPreview", "btnPrint", "btnUncheckAll", "btnCheckAll", "VSTItem", "btnClose"})
            QVERIFY2(reached.contains(QString::fromLatin1(name)), name);

        auto* list = window.findChild<QTreeWidget*>("VSTItem");
        list->setFocus();
        // Home makes Areas (code 0) current, so Space unchecks it and only code 0 drops out.
        press(Qt::Key_Home);
        press(Qt::Key_Space);
        QCOMPARE(Checked(window), (QList<int>{1, 2, 3, 4, 5, 7, 8, 9}));
        // A second Space checks it again.
        press(Qt::Key_Space);
        QCOMPARE(Checked(window).size(), 9);
        // Alt+U and Alt+C reach Uncheck All and Check All through their letters.
        press(Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(Checked(window), QList<int>{});
        press(Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(Checked(window).size(), 9);

        // Each letter ends the dialog one way or the other, so the window must be hidden before
        // the result and print flag are read.
        press(Qt::Key(letter), Qt::AltModifier);
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.result(), result);
        QCOMPARE(window.PrintRequested(), print);
    }

    void screenshots_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << test::EnglishUnitedStates;
        QTest::newRow("Chinese") << test::ChinesePRC;
    }
    void screenshots() {
        QFETCH(int, language);
        const test::TTestLanguages languages(language);
        TfrmReportSelection window(languages.State, pfKAV);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Unchecking Zones puts both check states in the screenshot.
        window.findChild<QTreeWidget*>("VSTItem")->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        // Any language other than Chinese gets the English file name.
        const QString name = language == test::ChinesePRC ? "ReportSelection-Chinese" : "ReportSelection-English";
        QVERIFY(!test::SaveScreenshot(window, name).isEmpty());
    }
};

// QTEST_MAIN supplies main() with a QApplication for the widgets; the moc include compiles this
// file's Q_OBJECT class.
QTEST_MAIN(FormReportSelectionTest)
#include "FormReportSelectionTest.moc"
