/*
 * Drives the report preview window and its painting, printing and saving helpers through a fixed
 * two-table report, checking what a person sees and what lands on disk. Each test builds its own
 * languages state, report run and window, so no test depends on another's page, zoom or focus.
 * Dialogs are caught through the modal runner, which must be set before the action that opens them
 * and cleared again before the test's checks. Saving is driven two ways: by replacing the window's
 * file question with a lambda, or by working a non-native file dialog with keys.
 */
#include "ui/reports/FormReportPreview.h"
#include "ui/reports/ReportPainter.h"
#include "ui/widgets/ModalWindows.h"

#include "ui/support/Screenshot.h"
#include "ui/support/TestLanguages.h"
#include "ui/widgets/ModalWindows.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace nomenta;

// fontconfig and cairo (the PDF export) keep their font caches for the life of the
// process; the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}

namespace {

// Builds one report table: code 1 gets the user captions and prefix, any other code the zone ones;
// row i holds its number, the prefixed number and the given name followed by the number, so
// Table(1, 3, "x") ends with the row {"3", prefix + "3", "x3"}.
TReportTable Table(int code, int rows, const std::string& name) {
    TReportTable table;
    table.Code = code;
    table.DefaultCaption = code == 1 ? "Default User Label" : "Default Zone Label";
    table.LabelCaption = code == 1 ? "User Label" : "Label Name";
    for (int i = 1; i <= rows; ++i)
        table.Rows.push_back(
            {std::to_string(i), (code == 1 ? "用户 " : "防区 ") + std::to_string(i), name + std::to_string(i)});
    return table;
}

// Users and zones of a KAV document: 999 and 192 rows, 25 pages.
struct TRun {
    std::vector<TReportTable> Tables{Table(1, 999, "张三"), Table(2, 192, "前门")};
    // The three strings are the layout's title, print stamp and page word; the RTF test later
    // finds "Page 25/25" in the saved file, so the page word feeds the footers.
    TReportLayout Layout = LayOutReport(Tables, {"Label", "Printed 1/2/2026, 3:04 PM", "Page"});
};

// Reads the status label that shows the page as "Page n/count".
QString PagePanel(const TReportPreviewForm& window) {
    return window.findChild<QLabel*>("pnlPage")->text();
}

// Selecting everything first makes setText replace the box's text rather than add to it; Return
// commits it, and processEvents lets the window handle the entry, including any error message,
// before the caller checks.
void EnterZoom(TReportPreviewForm& window, const QString& text) {
    auto* box = window.findChild<QComboBox*>("cmbZoom");
    box->lineEdit()->selectAll();
    box->lineEdit()->setText(text);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

class FormReportPreviewTest : public QObject {
    Q_OBJECT
private slots:
    // Starts at the 75% default, then walks inputs that are accepted, out of range (above 500,
    // below 10) or not a whole number; each rejected entry leaves the last good zoom both shown
    // and in effect.
    void zoomTakesWholePercentagesFrom10To500() {
        const test::TTestLanguages languages(test::EnglishUnitedStates);
        const TRun run;
        TReportPreviewForm window(languages.State, run.Layout, run.Tables.front());
        QStringList messages;
        // Errors are collected here instead of popping a box, so each step can check for exactly
        // one message or none.
        window.ShowMessage = [&](const QString& message) { messages << message; };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* box = window.findChild<QComboBox*>("cmbZoom");
        QCOMPARE(box->currentText(), QStringLiteral("75%"));
        QCOMPARE(window.Zoom(), 75);

        struct TStep {
            QString Typed;
            QString Message;
            QString Shown;
            int Zoom;
        };
        // A trailing percent sign is accepted ("10%"), while the empty text and "12.5" count as
        // bad values rather than out of range.
        const TStep steps[] = {{"250", "", "250%", 250},
                               {"600", "Error Zoom Range", "250%", 250},
                               {"abc", "Error zoom value", "250%", 250},
                               {"", "Error zoom value", "250%", 250},
                               {"10%", "", "10%", 10},
                               {"9", "Error Zoom Range", "10%", 10},
                               {"12.5", "Error zoom value", "10%", 10}};
        for (const TStep& step : steps) {
            messages.clear();
            EnterZoom(window, step.Typed);
            QCOMPARE(messages, step.Message.isEmpty() ? QStringList{} : QStringList{step.Message});
            QCOMPARE(box->currentText(), step.Shown);
            QCOMPARE(window.Zoom(), step.Zoom);
        }
        const int pageWidthAt10 = window.findChild<QLabel*>("lblPage")->width();
        // At 10% a 215.9 mm page at 96 dpi is 215.9 / 25.4 * 96 * 0.1 = 81.6 pixels, so one pixel
        // of rounding either way is allowed.
        QVERIFY2(std::abs(pageWidthAt10 - 82) <= 1, qPrintable(QString::number(pageWidthAt10))); // 215.9 mm at 96 dpi
    }

    // Paging stops at the ends: Prior on page 1 stays on 1 and Next on the last page stays there,
    // and the thumbnail list follows the current page.
    void keysAndButtonsPageThrough() {
        const test::TTestLanguages languages(test::EnglishUnitedStates);
        const TRun run;
        TReportPreviewForm window(languages.State, run.Layout, run.Tables.front());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int count = window.PageCount();
        QCOMPARE(count, static_cast<int>(run.Layout.Pages.size()));
        QCOMPARE(PagePanel(window), QStringLiteral("Page 1/%1").arg(count));
        const auto trigger = [&](const char* name) { window.findChild<QAction*>(name)->trigger(); };
        trigger("ActPriorPage");
        QCOMPARE(window.CurrentPage(), 1);
        trigger("ActNextPage");
        QCOMPARE(window.CurrentPage(), 2);
        trigger("ActLastPage");
        QCOMPARE(window.CurrentPage(), count);
        trigger("ActNextPage");
        QCOMPARE(window.CurrentPage(), count);
        QCOMPARE(PagePanel(window), QStringLiteral("Page %1/%1").arg(count));
        // Thumbnail rows count from 0 and pages from 1, so the last page is row count - 1 and row
        // 4 is page 5.
        QCOMPARE(window.findChild<QListWidget*>("lstThumbnails")->currentRow(), count - 1);

        window.findChild<QListWidget*>("lstThumbnails")->setCurrentRow(4);
        QCOMPARE(window.CurrentPage(), 5);
    }

    // The page keys reach the window from wherever the keyboard is, as a person presses
    // them: sent to the widget that has the focus.
    void pageKeysTurnPagesWhereverTheKeyboardIs_data() {
        // An empty name means the focus stays where the window puts it when shown.
        QTest::addColumn<QString>("focus");
        QTest::newRow("the page view, at the start") << QString();
        QTest::newRow("the zoom box") << "cmbZoom";
        QTest::newRow("the thumbnails") << "lstThumbnails";
        QTest::newRow("a toolbar button") << "ActNextPage";
    }
    // Each key is sent to whichever widget holds the focus, so the window has to catch the page
    // keys before or despite that widget.
    void pageKeysTurnPagesWhereverTheKeyboardIs() {
        QFETCH(QString, focus);
        const test::TTestLanguages languages(test::EnglishUnitedStates);
        const TRun run;
        TReportPreviewForm window(languages.State, run.Layout, run.Tables.front());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // keyClick goes to QApplication::focusWidget(), which only points into this window once it
        // is the active one.
        window.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
        // The page view has the focus right after showing, which the empty-focus row relies on.
        QCOMPARE(QApplication::focusWidget(), window.findChild<QWidget*>("scrPage"));
        if (focus == "ActNextPage") {
            auto* toolbar = window.findChild<QToolBar*>("tlbPreview");
            // A toolbar action has no widget of its own; the focus goes to the button the toolbar
            // made for it.
            toolbar->widgetForAction(window.findChild<QAction*>("ActNextPage"))->setFocus();
        } else if (!focus.isEmpty()) {
            window.findChild<QWidget*>(focus)->setFocus();
        }
        QVERIFY(QApplication::focusWidget());
        const int count = window.PageCount();
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        // PageDown and PageUp move one page; with Ctrl they jump to the last or first page, as End
        // and Home do.
        press(Qt::Key_PageDown);
        QCOMPARE(window.CurrentPage(), 2);
        press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(window.CurrentPage(), count);
        press(Qt::Key_PageUp);
        QCOMPARE(window.CurrentPage(), count - 1);
        press(Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(window.CurrentPage(), 1);
        press(Qt::Key_End);
        QCOMPARE(window.CurrentPage(), count);
        press(Qt::Key_Home);
        QCOMPARE(window.CurrentPage(), 1);
        if (focus == "cmbZoom") {
            // The zoom box keeps Up and Down to itself: neither the page nor the zoom moves.
            press(Qt::Key_Down);
            QCOMPARE(window.CurrentPage(), 1);
            QCOMPARE(window.Zoom(), 75);
        }
        // Escape closes the window from any of the focus places.
        press(Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // The file question returns nothing, so Ctrl+S must ask once and write nothing; the print
    // dialog is rejected by the runner, so Ctrl+P prints nothing.
    void ctrlSSavesAndCtrlPPrints() {
        const test::TTestLanguages languages(test::EnglishUnitedStates);
        const TRun run;
        TReportPreviewForm window(languages.State, run.Layout, run.Tables.front());
        int saveAsked = 0;
        window.AskSaveFile = [&]() -> std::optional<std::pair<QString, int>> {
            ++saveAsked;
            return std::nullopt;
        };
        QStringList opened;
        // Every dialog the window runs is recorded by class name and rejected at once instead of
        // waiting for a person.
        SetModalRunnerForTests([&](QDialog& dialog) {
            opened << QString::fromLatin1(dialog.metaObject()->className());
            return int(QDialog::Rejected);
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saveAsked, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        // The runner is cleared before the comparison, so a failing check does not leave it set
        // for later tests.
        SetModalRunnerForTests({});
        // Exactly one dialog, the print dialog, is expected; a second one or a file dialog would
        // show up in the list.
        QCOMPARE(opened, QStringList{QStringLiteral("QPrintDialog")});
    }

    void saveFormatsInOrderWithRtfFirstChosen() {
        const test::TTestLanguages english(test::EnglishUnitedStates);
        QCOMPARE(TReportPreviewForm::SaveFilters(english.State),
                 (QStringList{"HTML document - first category only (*.HTM)",
                              "Excel spreadsheet - first category only (*.XLS)", "RTF File (*.RTF)",
                              "Comma Separated - first category only (*.CSV)", "Text file (*.TXT)",
                              "PDF document (*.pdf)"}));
        // The default index must point at the RTF entry, the third of the six.
        QCOMPARE(TReportPreviewForm::SaveFilters(english.State)[TReportPreviewForm::DefaultSaveFilter()],
                 QStringLiteral("RTF File (*.RTF)"));
    }

    // In Chinese the list says the same; its picture shows whether the longer names fit.
    void saveDialogEntriesInChinese() {
        const test::TTestLanguages chinese(test::ChinesePRC);
        const TRun run;
        TReportPreviewForm window(chinese.State, run.Layout, run.Tables.front());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList entries;
        SetModalRunnerForTests([&](QDialog& dialog) {
            // Only the file dialog is inspected; anything else is rejected.
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (!files)
                return int(QDialog::Rejected);
            // Only the Qt dialog has the named child widgets looked up below; a native dialog
            // would have none.
            files->setOption(QFileDialog::DontUseNativeDialog);
            files->show();
            auto* box = files->findChild<QComboBox*>("fileTypeCombo");
            if (!box)
                return int(QDialog::Rejected);
            for (int i = 0; i < box->count(); ++i)
                entries << box->itemText(i);
            box->showPopup();
            // The popup needs events processed to be shown before the screenshot takes its window
            // along with the dialog.
            QCoreApplication::processEvents();
            test::SaveScreenshotWithWindows(*files, {box->view()->window()}, "ReportSaveDialog-Chinese");
            box->hidePopup();
            return int(QDialog::Rejected);
        });
        window.findChild<QAction*>("ActSave")->trigger();
        SetModalRunnerForTests({});
        QCOMPARE(entries, (QStringList{"HTML 文档 - 仅第一个类别 (*.HTM)", "Excel 电子表格 - 仅第一个类别 (*.XLS)",
                                       "RTF 文件 (*.RTF)", "逗号分隔 - 仅第一个类别 (*.CSV)", "文本文件 (*.TXT)",
                                       "PDF 文档 (*.pdf)"}));
    }

    // The save dialog itself, worked by keys: the entry chosen decides the format, and the
    // file always takes that entry's extension, whatever extension the name was typed with.
    void theChosenEntryDecidesTheFormatAndTheName_data() {
        // Six entries in the save-filter order, each with three typed names: its own extension,
        // none, and another format's; the last two rows check that .html and an upper-case .PDF
        // are kept as typed.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        struct TEntry {
            const char* Extension;
            const char* Other;
        };
        const TEntry entries[] = {{"htm", "pdf"}, {"xls", "txt"}, {"rtf", "pdf"},
                                  {"csv", "xls"}, {"txt", "rtf"}, {"pdf", "rtf"}};
        // The count of 6 matches the entries table and the six save filters.
        for (int entry = 0; entry < 6; ++entry) {
            const QString extension = QString::fromLatin1(entries[entry].Extension);
            const QString other = QString::fromLatin1(entries[entry].Other);
            QTest::addRow("%s: with its extension", entries[entry].Extension)
                << entry << "report." + extension << "report." + extension;
            QTest::addRow("%s: without an extension", entries[entry].Extension) << entry << "report"
                                                                                << "report." + extension;
            QTest::addRow("%s: with .%s", entries[entry].Extension, entries[entry].Other)
                << entry << "report." + other << "report." + extension;
        }
        QTest::addRow("htm: with .html kept") << 0 << "page.html"
                                              << "page.html";
        QTest::addRow("pdf: with .PDF kept") << 5 << "REPORT.PDF"
                                             << "REPORT.PDF";
    }
    // Works the real dialog by keys, then checks the one file written, its leading bytes and the
    // names the dialog proposed before and after the entry was chosen.
    void theChosenEntryDecidesTheFormatAndTheName() {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const test::TTestLanguages languages(test::EnglishUnitedStates);
        const TRun run;
        TReportPreviewForm window(languages.State, run.Layout, run.Tables.front());
        // The document name becomes the proposed file name, so the RTF default makes it
        // "Site.rtf".
        window.SetDocumentName("Site");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTemporaryDir folder;
        QString proposed;
        QString followed; // the name once the entry was chosen
        // Problems are gathered as text because a QVERIFY inside an int-returning lambda would not
        // compile; they are checked after the dialog is done.
        QString focusProblem;
        SetModalRunnerForTests([&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (!files)
                return int(QDialog::Rejected);
            files->setOption(QFileDialog::DontUseNativeDialog);
            files->setDirectory(folder.path());
            files->show();
            // As its modal loop would, the dialog takes the keyboard.
            QApplication::setActiveWindow(files);
            if (!files->isActiveWindow())
                focusProblem += "the dialog is not active; ";
            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
            auto* box = files->findChild<QComboBox*>("fileTypeCombo");
            if (!name || !box)
                return int(QDialog::Rejected);
            proposed = name->text();
            // The entry, as a person picks it: the list has the keyboard.
            box->setFocus();
            if (QApplication::focusWidget() != box)
                focusProblem += "the type list has no focus; ";
            // Up or Down is pressed until the wanted entry is current, at most six times, so a
            // list that ignores the keys cannot loop forever.
            for (int step = 0; step < 6 && box->currentIndex() != entry; ++step)
                QTest::keyClick(QApplication::focusWidget(), entry > box->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
            followed = name->text();
            // Only one case saves the English screenshot.
            if (QTest::currentDataTag() == QByteArray("csv: with .xls"))
                test::SaveScreenshot(*files, "ReportSaveDialog-English");
            name->setFocus();
            if (QApplication::focusWidget() != name)
                focusProblem += "the name has no focus; ";
            // Ctrl+A selects the proposed name so the typed text replaces it; Return accepts the
            // dialog as a person would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Returning the dialog's own result lets the window act on accept or reject just as
            // after a real modal run.
            return files->result();
        });
        QToolBar* toolbar = window.findChild<QToolBar*>("tlbPreview");
        // The save is started by clicking the toolbar button, the way a person would, rather than
        // by triggering the action.
        QTest::mouseClick(toolbar->widgetForAction(window.findChild<QAction*>("ActSave")), Qt::LeftButton);
        SetModalRunnerForTests({});
        QVERIFY2(focusProblem.isEmpty(), qPrintable(focusProblem));
        // Exactly one file must exist, with the expected name, so a second file under the typed
        // name would also fail.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
        QFile file(folder.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Expected leading bytes per entry, in filter order; the text export's entry is empty, so
        // any start passes and it is checked separately below.
        const QByteArray starts[] = {
            "<!DOCTYPE html>", "\xD0\xCF\x11\xE0", "{\\rtf", "\xEF\xBB\xBF\"Report", "", "%PDF"};
        QVERIFY2(bytes.startsWith(starts[entry]), bytes.left(20).toHex().constData());
        // The text check reads the whole file as UTF-8 and looks for the first user's name, and
        // makes sure it is neither RTF nor PDF.
        if (entry == 4) { // the text export: every page, in UTF-8
            QVERIFY(QString::fromUtf8(bytes).contains("张三1"));
            QVERIFY(!bytes.startsWith("{\\rtf") && !bytes.startsWith("%PDF"));
        }
        // The name proposed follows the entry chosen.
        QCOMPARE(proposed, QStringLiteral("Site.rtf"));
        const char* extensions[] = {"htm", "xls", "rtf", "csv", "txt", "pdf"};
        // After choosing an entry the proposed name carries that entry's extension, e.g. entry 3
        // gives "Site.csv".
        QCOMPARE(followed, QStringLiteral("Site.") + extensions[entry]);
    }

    // A Chinese interface names the formats, the buttons and the zoom errors in Chinese;
    // the file patterns stay as they are.
    void aChineseInterfaceSpeaksChinese() {
        const test::TTestLanguages chinese(test::ChinesePRC);
        const QStringList filters = TReportPreviewForm::SaveFilters(chinese.State);
        QCOMPARE(filters.size(), 6);
        QCOMPARE(filters[TReportPreviewForm::DefaultSaveFilter()], QStringLiteral("RTF 文件 (*.RTF)"));
        QCOMPARE(filters[0], QStringLiteral("HTML 文档 - 仅第一个类别 (*.HTM)"));
        const TRun run;
        TReportPreviewForm window(chinese.State, run.Layout, run.Tables.front());
        QStringList hints;
        for (const char* name : {"ActFirstPage", "ActPriorPage", "ActNextPage", "ActLastPage", "ActSave", "ActPrint"})
            hints << window.findChild<QAction*>(name)->toolTip();
        QCOMPARE(hints, (QStringList{"第一页", "上一页", "下一页", "最后一页", "保存", "打印"}));
        QStringList messages;
        window.ShowMessage = [&](const QString& message) { messages << message; };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The bad value comes first and the out-of-range one second, so the messages are compared
        // in that order.
        EnterZoom(window, QStringLiteral("abc"));
        EnterZoom(window, QStringLiteral("600"));
        QCOMPARE(messages, (QStringList{"缩放值无效", "缩放比例超出范围"}));
    }

    // The zoom box shows its longest entry whole, in either language.
    void zoomBoxShowsEveryEntryWhole_data() {
        QTest::addColumn<int>("system");
        QTest::newRow("English") << test::EnglishUnitedStates;
        QTest::newRow("Chinese") << test::ChinesePRC;
    }
    // Every zoom entry is made current in turn and the edit must be at least as wide as that
    // entry's text in the edit's font.
    void zoomBoxShowsEveryEntryWhole() {
        QFETCH(int, system);
        const test::TTestLanguages languages(system);
        const TRun run;
        TReportPreviewForm window(languages.State, run.Layout, run.Tables.front());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* box = window.findChild<QComboBox*>("cmbZoom");
        const QFontMetrics metrics(box->lineEdit()->font());
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            QVERIFY2(box->lineEdit()->width() >= metrics.horizontalAdvance(box->itemText(i)),
                     qPrintable(box->itemText(i)));
        }
    }

    void saveWritesTheChosenFormat_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("holds");
        QTest::addColumn<QString>("lacks");
        // Filter 1 is XLS, so a name typed as .txt is written as .xls; empty holds and lacks skip
        // those checks.
        QTest::newRow("XLS named .txt") << "report.txt" << 1 << "report.xls"
                                        << ""
                                        << "";
        // The CSV holds only the first table: the last user row is present and no zone name
        // appears.
        QTest::newRow("CSV: users only") << "report.csv" << 3 << "report.csv"
                                         << "\"999\",\"用户 999\",\"张三999\""
                                         << "前门";
        // The RTF export holds every page, so the last footer is present.
        QTest::newRow("RTF: every page") << "report.rtf" << 2 << "report.rtf"
                                         << "Page 25/25"
                                         << "";
        QTest::newRow("HTML named .x") << "report.x" << 0 << "report.htm"
                                       << "<td>张三1</td>"
                                       << "前门";
    }
    // Skips the dialog: the file question returns the typed path and filter index directly, and
    // the action writes at once.
    void saveWritesTheChosenFormat() {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QFETCH(QString, holds);
        QFETCH(QString, lacks);
        const test::TTestLanguages languages(test::EnglishUnitedStates);
        const TRun run;
        // The page count is fixed at 25 for the RTF row's "Page 25/25" to hold; 25u matches the
        // size type.
        QCOMPARE(run.Layout.Pages.size(), 25u);
        TReportPreviewForm window(languages.State, run.Layout, run.Tables.front());
        QTemporaryDir folder;
        window.AskSaveFile = [&]() -> std::optional<std::pair<QString, int>> {
            return std::pair{folder.filePath(typed), filter};
        };
        window.findChild<QAction*>("ActSave")->trigger();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
        QFile file(folder.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (written.endsWith(".xls"))
            QVERIFY(bytes.startsWith("\xD0\xCF\x11\xE0"));
        // The RTF is searched as raw bytes for the ASCII footer; the other formats are decoded
        // from UTF-8 first so the Chinese names can be found.
        if (written.endsWith(".rtf"))
            QVERIFY(bytes.contains(holds.toUtf8()));
        else if (!holds.isEmpty())
            QVERIFY(QString::fromUtf8(bytes).contains(holds));
        if (!lacks.isEmpty())
            QVERIFY(!QString::fromUtf8(bytes).contains(lacks));
    }

    void aFailedSaveSaysWhichFile_data() {
        QTest::addColumn<bool>("writeProtected");
        QTest::newRow("missing folder") << false;
        QTest::newRow("write-protected file") << true;
    }

    // Two ways a save cannot write: its folder does not exist, or the file is read-only; either
    // way SaveAs returns nothing and one message names the file.
    void aFailedSaveSaysWhichFile() {
        QFETCH(bool, writeProtected);
        const test::TTestLanguages languages(test::EnglishUnitedStates);
        const TRun run;
        TReportPreviewForm window(languages.State, run.Layout, run.Tables.front());
        QStringList messages;
        window.ShowMessage = [&](const QString& message) { messages << message; };
        QTemporaryDir folder;
        const QString target = folder.filePath(writeProtected ? "report.pdf" : "missing/report.pdf");
        QFile file(target);
        if (writeProtected) {
            // Its folder would let a new file take its place; the user protected the file.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier");
            file.close();
            // Only read permissions are kept, so opening the file for writing fails.
            QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        QVERIFY(!window.SaveAs(target, 5).has_value());
        QCOMPARE(messages.size(), 1);
        // The message must hold the path in double quotes, and for the read-only file also say it
        // is write-protected.
        QVERIFY2(messages[0].contains("\"" + target + "\""), qPrintable(messages[0]));
        if (writeProtected) {
            QVERIFY2(messages[0].contains(target + " is write-protected"), qPrintable(messages[0]));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("earlier"));
            // Owner write permission is given back once the checks are done.
            QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
    }

    // Renders the page at index 20, page 21, at 4 pixels per millimetre and checks two pixels
    // against the band positions the layout gave.
    void aPageDrawsItsBandsWhereTheLayoutPutsThem() {
        const TRun run;
        constexpr double scale = 4; // pixels per millimetre
        const QImage page = RenderReportPage(run.Layout, 20, scale);
        // 215.9 mm * 4 = 863.6 and 279.4 mm * 4 = 1117.6, rounded to 864 by 1118.
        QCOMPARE(page.size(), QSize(864, 1118)); // US Letter
        // The second column header of page 21 (zones after the last users): its blue-grey
        // background beside the text, white paper below the footer.
        const TReportBand* zoneHeader = nullptr;
        // The last zone column header on that page is kept; the check below needs one to exist.
        for (const TReportBand& band : run.Layout.Pages[20].Bands)
            if (band.Kind == TBandKind::ColumnHeader && band.Code == 2)
                zoneHeader = &band;
        QVERIFY(zoneHeader != nullptr);
        // The point is 190 mm across and 4 mm below the header's top, inside its background.
        const QPoint inHeader(static_cast<int>(190 * scale), static_cast<int>((zoneHeader->Top + 4) * scale));
        QCOMPARE(page.pixelColor(inHeader), QColor(240, 240, 255));
        // Pixel (400, 1116) is two pixels above the bottom edge, below every band.
        QCOMPARE(page.pixelColor(QPoint(400, 1116)), QColor(Qt::white));
        const QString folder = QStringLiteral(NOMENTA_TEST_BINARY_DIR "/screenshots");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(page.save(folder + "/ReportPage-Chinese.png"));
    }

    void printingARangeSendsThosePages_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("firstRow"); // the first row number on the first sheet
        // 0 and 0 print all 25 pages; page 2 starting at row 50 means page 1 holds rows 1 to 49.
        QTest::newRow("all") << 0 << 0 << 25 << 1;
        QTest::newRow("2 to 4") << 2 << 4 << 3 << 50;
        // The last page asked for is beyond page 25, so only pages 24 and 25 come out.
        QTest::newRow("past the end") << 24 << 99 << 2 << 128; // zones 128 to 176
    }
    void printingARangeSendsThosePages() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, pages);
        QFETCH(int, firstRow);
        // The check reads the PDF back through pdftotext, so without it the test is skipped rather
        // than failed.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler-utils is not installed");
        const TRun run;
        QTemporaryDir folder;
        const QString pdf = folder.filePath("printed.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // PrintReport must report success for the range before the output is read.
        QVERIFY(PrintReport(printer, run.Layout, first, last));
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // pdftotext ends each page with a form feed, so their number is the page count.
        QCOMPARE(printed.count(QChar('\f')), pages);
        // Qt's own PDF maps some glyphs back to the wrong characters (look-alike
        // radicals) and loses the footer's digits, so only the row numbers are read.
        const QString firstSheet = printed.section(QChar('\f'), 0, 0);
        const QRegularExpressionMatch row =
            QRegularExpression("^\\s*(\\d+)\\s", QRegularExpression::MultilineOption).match(firstSheet);
        QVERIFY2(row.hasMatch(), qPrintable(firstSheet.left(300)));
        QCOMPARE(row.captured(1).toInt(), firstRow);
    }

    // Saves the Chinese preview at 100% on page 21, where users end and zones begin; an empty
    // returned path means nothing was written.
    void screenshot() {
        const test::TTestLanguages languages(test::ChinesePRC);
        const TRun run;
        TReportPreviewForm window(languages.State, run.Layout, run.Tables.front());
        window.resize(1100, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The zoom is set before the page change so page 21 is shown at the final size.
        EnterZoom(window, "100");
        window.GoToPage(21);
        QVERIFY(!test::SaveScreenshot(window, "ReportPreview-Chinese").isEmpty());
    }
};

// QTEST_MAIN supplies main with a QApplication; the moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(FormReportPreviewTest)
#include "FormReportPreviewTest.moc"
