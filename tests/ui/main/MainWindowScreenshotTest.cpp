/*
 * Drives a started main window through the states a person should look at and saves a picture of
 * each through SaveScreenshot, whose empty return marks a failed grab, so every shot is checked
 * for a path. Each window test starts its own localisation for an English or Chinese system, shows
 * the window at 1280 by 720, and stops the localisation at the end. Dialogs the window opens go
 * through the modal runner set for tests: init makes every one close at once, and the errand test
 * replaces it with runners that picture Getting Started, the card window and the transfer's
 * progress before answering. The icon test needs no window and paints all drawn icons onto one
 * sheet.
 */
#include "MainWindowTestSupport.h"

#include "document/QZLabel.h"
#include "ui/card/FormSelectSDCard.h"
#include "ui/card/FormTransfertProgress.h"
#include "ui/main/LabelGrid.h"
#include "ui/start/FormGettingStarted.h"
#include "ui/support/CardTestSupport.h"
#include "ui/support/Screenshot.h"
#include "ui/widgets/MainIcons.h"
#include "ui/widgets/OrvanexMessageForm.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace nomenta;
using namespace nomenta::test;

// Renders the main window in each interface language with a document of each panel
// family, so that a person can look at the layout, the icons and the Chinese texts.
class MainWindowScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    // Getting Started, which the main window opens at start, closes at once.
    void init() { CloseSecondaryWindowsAtOnce(); }
    // Two languages by two panel families give four rows; name is the base of every picture file
    // of its row.
    void rendersWindow_data() {
        QTest::addColumn<int>("systemLanguage");
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("name");
        QTest::newRow("english-kav") << kEnglishSystem << int(pfKAV) << QStringLiteral("main-english-kav");
        QTest::newRow("english-dlnx") << kEnglishSystem << int(pfDLNX) << QStringLiteral("main-english-dlnx");
        QTest::newRow("chinese-kav") << kChineseSystem << int(pfKAV) << QStringLiteral("main-chinese-kav");
        QTest::newRow("chinese-dlnx") << kChineseSystem << int(pfDLNX) << QStringLiteral("main-chinese-dlnx");
    }

    void rendersWindow() {
        QFETCH(int, systemLanguage);
        QFETCH(int, family);
        QFETCH(QString, name);
        // Declared first, so the documents folder is set before the localisation or the window
        // asks for it.
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, systemLanguage);
        auto window = ShowStartedMainWindow(localisation);
        QVERIFY(window);
        window->showNormal();
        window->resize(1280, 720);
        // Replaces the started document with a new one of the row's family.
        window->NewDocument(static_cast<TPanelFamily>(family), LanguageChinese, QStringLiteral("Untitled.mtl"));
        // The product code follows the family: 3 for KAV, 5 for any other.
        window->SetProductCode(family == pfKAV ? 3 : 5);
        // A few names typed, one row selected, so that the picture shows every kind of cell.
        TLabelGrid& grid = window->Grid(1);
        grid.setFocus();
        grid.GoToRow(1);
        // Lets the focus and the row selection paint before the window is grabbed.
        QCoreApplication::processEvents();
        const QString path = SaveScreenshot(*window, name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        // A toolbar button that Tab reached shows the focus frame.
        window->activateWindow();
        // Key clicks go to the focus widget, so the window must be active before Tab is pressed;
        // QTRY_COMPARE waits for activation.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window.get()));
        auto* save = window->findChild<QToolButton*>(QStringLiteral("btnSave"));
        // At most 40 presses; if the focus chain never reaches Save, the check below fails instead
        // of the loop running on.
        for (int i = 0; i < 40 && QApplication::focusWidget() != save; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(save->hasFocus());
        QCoreApplication::processEvents();
        QVERIFY(!SaveScreenshot(*window->findChild<QToolBar*>(QStringLiteral("tlbMain")), name + "-toolbar-focus")
                     .isEmpty());
        // The File and Edit menus and the grid menu, with their icons.
        for (const char* menuName : {"mnuFile", "mnuEdit", "popupMenuVST"}) {
            auto* menu = window->findChild<QMenu*>(QString::fromLatin1(menuName));
            QVERIFY(menu);
            // Each menu pops up near the window's top-left corner and is hidden again before the
            // next, so the pictures do not overlap.
            menu->popup(window->mapToGlobal(QPoint(10, 30)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QVERIFY(!SaveScreenshot(*menu, name + QLatin1Char('-') + QString::fromLatin1(menuName)).isEmpty());
            menu->hide();
        }
        StopLocalisation(localisation);
    }

    // The main window with Getting Started over it, and with the card window and the
    // transfer's progress window over it (running and done), in each interface language.
    void rendersTheErrandWindows_data() {
        QTest::addColumn<int>("systemLanguage");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("english") << kEnglishSystem << QStringLiteral("-english");
        QTest::newRow("chinese") << kChineseSystem << QStringLiteral("-chinese");
    }

    void rendersTheErrandWindows() {
        QFETCH(int, systemLanguage);
        QFETCH(QString, suffix);
        // One card and one empty reader, so the card window has a card to choose and the import
        // reads from it.
        TCardTestEnvironment environment;
        environment.AddCard("TOUCHSCREEN", 19, 3);
        environment.drives.AddEmptyReader();
        TLocalisation localisation;
        StartTestLocalisation(localisation, systemLanguage);
        auto window = ShowStartedMainWindow(localisation);
        QVERIFY(window);
        window->showNormal();
        window->resize(1280, 720);
        QCoreApplication::processEvents();

        // Getting Started from Import, pictured, then the import from the card.
        QStringList pictures;
        // Every modal dialog reaches the runner; only Getting Started is handled, and any other
        // returns its current result. The message form's next answer is set to 1 before Import is
        // clicked, so a message the import opens does not wait.
        SetModalRunnerForTests([&](QDialog& dialog) {
            auto* start = qobject_cast<TfrmGettingStarted*>(&dialog);
            if (!start)
                return dialog.result();
            start->show();
            if (QTest::qWaitForWindowExposed(start))
                pictures << SaveScreenshotWithWindows(*window, {start},
                                                      QStringLiteral("main-getting-started") + suffix);
            TOrvanexMessageForm::SetNextAnswerForTests([](TOrvanexMessageForm&) { return 1; });
            start->findChild<QPushButton*>(QStringLiteral("btnImport"))->click();
            return start->result();
        });
        window->findChild<QAction*>(QStringLiteral("ActLoadFromSDCard"))->trigger();
        QCOMPARE(window->CurrentFileName(), QStringLiteral("QZ80-KAV.mtl"));
        // Names for the first two KAVArea labels, repainted into the grid, so the transfer
        // pictures show typed names.
        window->Document().List(TLabelCategory::KAVArea).Items(0).SetLabelName(u"Office");
        window->Document().List(TLabelCategory::KAVArea).Items(1).SetLabelName(u"Shop");
        window->Grid(1).viewport()->update();

        // The transfer, pictured half-way and at its end.
        SetModalRunnerForTests([&](QDialog& dialog) {
            auto* card = qobject_cast<TfrmSelectSDCard*>(&dialog);
            if (!card)
                return dialog.result();
            card->show();
            if (!QTest::qWaitForWindowExposed(card))
                return dialog.result();
            card->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            TfrmTransfertProgress* progress = card->ProgressWindow();
            if (!progress)
                return dialog.result();
            auto* status = progress->findChild<QLabel*>(QStringLiteral("lblProgressStatus"));
            // Waits up to 20 seconds for 5 / 9, or for the end when the transfer finishes first; a
            // timeout returns with no picture, and the count check below fails.
            if (!QTest::qWaitFor([&] { return status->text() == QStringLiteral("5 / 9") || progress->Finished; },
                                 20000))
                return dialog.result();
            pictures << SaveScreenshotWithWindows(*window, {card, progress},
                                                  QStringLiteral("main-transfer-running") + suffix);
            if (!QTest::qWaitFor([&] { return progress->Finished; }, 20000))
                return dialog.result();
            pictures << SaveScreenshotWithWindows(*window, {card, progress},
                                                  QStringLiteral("main-transfer-done") + suffix);
            // Cancel on the finished progress window must close the card window; if it is still
            // shown after 5 seconds the runner answers Rejected.
            progress->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            return QTest::qWaitFor([&] { return !card->isVisible(); }, 5000) ? card->result() : int(QDialog::Rejected);
        });
        window->findChild<QAction*>(QStringLiteral("ActSaveToSDCard"))->trigger();
        // One Getting Started picture and two transfer pictures, none empty.
        QCOMPARE(pictures.size(), 3);
        QVERIFY(!pictures.contains(QString()));
        QVERIFY(!window->Document().Modified());
        CloseSecondaryWindowsAtOnce();
        // The window, built over the localisation, is destroyed before the localisation stops.
        window.reset();
        StopLocalisation(localisation);
    }

    // Every drawn icon at 16, 24 and 48 pixels, enabled and disabled, in one picture.
    void rendersDrawnIcons() {
        // Counts the enum as running from 0 up to and including Clock.
        constexpr int count = static_cast<int>(TMainIcon::Clock) + 1;
        const int sizes[] = {16, 24, 48};
        // Each icon gets a 56-pixel column; the height holds three 56-pixel rows for the sizes, 64
        // for the disabled row and 8-pixel margins. With 10 icons the sheet is 568 by 240.
        QPixmap sheet(count * 56 + 8, 3 * 56 + 64 + 8);
        sheet.fill(QColor(0xf4, 0xf5, 0xf7));
        QPainter painter(&sheet);
        for (int i = 0; i < count; ++i) {
            const QIcon icon = MainIcon(static_cast<TMainIcon>(i));
            int y = 8;
            for (int size : sizes) {
                // Each size is centred in a 48-pixel cell: 16 pixels sits at offset (48 - 16) / 2
                // = 16, and 48 at 0.
                painter.drawPixmap(8 + i * 56 + (48 - size) / 2, y, icon.pixmap(size, size));
                y += 56;
            }
            // After the three sizes y is 8 + 3 * 56 = 176; the disabled 24-pixel icon goes there,
            // centred by (48 - 24) / 2 = 12.
            painter.drawPixmap(8 + i * 56 + 12, y, icon.pixmap(24, 24, QIcon::Disabled));
        }
        painter.end();
        // SaveScreenshot grabs a widget, so the sheet is shown in a label of its size.
        QLabel view;
        view.setPixmap(sheet);
        view.resize(sheet.size());
        QVERIFY(!SaveScreenshot(view, QStringLiteral("main-icons")).isEmpty());
    }
};

QTEST_MAIN(MainWindowScreenshotTest)
#include "MainWindowScreenshotTest.moc"
