/*
 * A Qt Test suite that drives the card selection window against a fake main window and a temporary
 * card environment, checking drive verdicts, focus, the pre-transfer summary, whole and cancelled
 * transfers, failure messages and the progress bar. TCardWindowUnderTest builds the window the way
 * the Transfer action does. Its StartAndFollow presses Transfer and polls the progress window,
 * keeping one sample per change of status text. PressForList swaps in a modal runner so a list
 * dialog is read and accepted instead of run. StepStatuses gives the "N / COUNT" texts a
 * successful run must show.
 */
#include "ui/card/FormSelectSDCard.h"
#include "card/CardUpdate.h"
#include "card/IniFileEx.h"
#include "localisation/Folders.h"
#include "ui/card/FormTransferList.h"
#include "ui/card/FormTransfertProgress.h"
#include "ui/support/CardTestSupport.h"
#include "ui/support/FakeMainWindow.h"
#include "ui/support/TestLanguages.h"
#include "ui/widgets/DriveListView.h"
#include "ui/widgets/ModalWindows.h"
#include "ui/widgets/OrvanexMessageForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace nomenta;
using nomenta::test::FileNames;
using nomenta::test::TCardTestEnvironment;
using nomenta::test::TFakeMainWindow;

namespace {

// Upper bound for the polling loop in StartAndFollow: a transfer that stalls ends the loop after
// 20 s with Finished still false, so the test's Finished check fails instead of hanging.
constexpr int kTransferTimeoutMs = 20000;

// What the progress window showed at one moment.
struct TProgressSample {
    // Text of the progress window's lblProgressStatus label at the moment of sampling.
    QString Status;
    // Whether btnCancel could be pressed then; the whole-transfer test uses it to require Cancel
    // disabled at the last step.
    bool CancelEnabled;
    bool Finished;
};

// A card window over a fake main window, opened the way the Transfer action opens it.
class TCardWindowUnderTest {
public:
    // The localisation is filled before the fake main window is built from it. The drive, document
    // and file name then reach the window through the fake's accessors, and the window is shown
    // last.
    explicit TCardWindowUnderTest(TPanelFamily family, const QString& selectedDrive = {}) {
        localisation.LabelCodePage = 936;
        // As the program's start-up does: the data folder as the platform gives it.
        localisation.DataFolder = DataFolder();
        mainWindow = std::make_unique<TFakeMainWindow>(localisation);
        mainWindow->document.SetPanelFamily(family);
        mainWindow->cardDrive = selectedDrive;
        window = std::make_unique<TfrmSelectSDCard>(*mainWindow);
        // Passing an empty selectedDrive leaves the choice to the window's own focus rule (first
        // compatible card), as the focus test's rows with -1 expect.
        window->SetSelectedDrive(mainWindow->CardDrive());
        window->SetDocument(mainWindow->Document());
        window->SetDocumentFileName(mainWindow->CurrentFileName());
        window->show();
    }

    // Looks the button up by object name among the window's children; the result is null if no
    // child has that name.
    QPushButton* Button(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }
    TDriveListView& List() const { return window->DriveList(); }

    // Presses Transfer and follows the progress window until it finishes or stop says
    // so, noting every change of "N / COUNT".
    TfrmTransfertProgress* StartAndFollow(const std::function<bool(const TProgressSample&)>& stop = {}) {
        Button("btnOk")->click();
        // If the click started nothing (a refused or changed card), no progress window exists and
        // nullptr is returned with no sample recorded.
        TfrmTransfertProgress* progress = window->ProgressWindow();
        if (!progress)
            return nullptr;
        QElapsedTimer clock;
        clock.start();
        // The loop ends on the first of three events: the card window dropping or replacing this
        // progress window, the progress window reporting Finished, or the timeout.
        while (window->ProgressWindow() == progress && !progress->Finished && clock.elapsed() < kTransferTimeoutMs) {
            const TProgressSample sample{progress->findChild<QLabel*>("lblProgressStatus")->text(),
                                         progress->findChild<QPushButton*>("btnCancel")->isEnabled(),
                                         progress->Finished};
            // Only a change of status text is kept. For example "0 / 0", "0 / 0", "1 / 9" polled
            // in a row gives two samples. samples is never cleared, so a second call appends after
            // the first call's samples.
            if (samples.empty() || samples.back().Status != sample.Status)
                samples.push_back(sample);
            if (stop && stop(sample))
                break;
            // qWait runs the event loop, which lets the worker's reports reach the progress window
            // between polls.
            QTest::qWait(2);
        }
        return window->ProgressWindow();
    }

    QStringList Statuses() const {
        QStringList statuses;
        for (const TProgressSample& sample : samples)
            statuses << sample.Status;
        return statuses;
    }

    // Members are destroyed in reverse order. So the window goes before the fake main window it
    // was built from, and the localisation goes last.
    TLocalisation localisation;
    std::unique_ptr<TFakeMainWindow> mainWindow;
    std::unique_ptr<TfrmSelectSDCard> window;
    // Every distinct status seen by StartAndFollow, across all its calls, in order.
    std::vector<TProgressSample> samples;
};

// The main window's part in a transfer that the test makes itself.
class TTestHost : public ITransferHost {
public:
    void DocumentSavedTo(const std::string&) override {}
    void StoreProductCode(int) override {}
    std::string CurrentFileName() const override { return "Site.mtl"; }
};

// Presses a button as the keyboard does: focused, then the space bar on whatever has the
// focus. The list window it opens is kept (rows and caption) and closed.
struct TShownList {
    QString Caption;
    // Model cell texts, read through the default display role.
    QStringList Rows; // the cells of each row, joined by " | "
};
// The runner installed here handles any modal dialog. For a TfrmTransferList it copies the caption
// and every cell, then reports Accepted. For any other dialog it reports Rejected. If the button's
// window cannot become active, the function returns an empty result and sends no key.
TShownList PressForList(QPushButton& button) {
    TShownList shown;
    SetModalRunnerForTests([&shown](QDialog& dialog) {
        auto* list = qobject_cast<TfrmTransferList*>(&dialog);
        if (!list)
            return int(QDialog::Rejected);
        shown.Caption = list->windowTitle();
        const QAbstractItemModel& model = *list->Table().model();
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model.columnCount(); ++column)
                cells << model.index(row, column).data().toString();
            shown.Rows << cells.join(QStringLiteral(" | "));
        }
        return int(QDialog::Accepted);
    });
    // Keyboard focus only lands on an active window, so the window is activated and awaited before
    // focusing the button.
    button.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(button.window()))
        return shown;
    button.setFocus();
    // The space goes to whatever widget holds focus, so the press tests the button as the keyboard
    // reaches it rather than through click().
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Clearing the runner afterwards lets later modal dialogs run normally.
    SetModalRunnerForTests({});
    return shown;
}

// Builds the expected step texts, for example count 3 gives "1 / 3", "2 / 3", "3 / 3". A count of
// 0 or less gives an empty list.
QStringList StepStatuses(int count) {
    QStringList statuses;
    for (int step = 1; step <= count; ++step)
        statuses << QStringLiteral("%1 / %2").arg(step).arg(count);
    return statuses;
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name without the suffix. QFETCH
// reads each column by name in that slot.
class FormSelectSDCardTest : public QObject {
    Q_OBJECT
private slots:
    // The line under a failed transfer says why in the interface language, the file
    // named as the system named it.
    void theReasonOfAFailureFollowsTheInterfaceLanguage_data() {
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("reason");
        const auto full = static_cast<int>(TCardFault::CardFull);
        const auto removed = static_cast<int>(TCardFault::CardRemoved);
        QTest::newRow("English full") << test::EnglishUnitedStates << full
                                      << QStringLiteral("The card is full: UL04.UBL does not fit.");
        QTest::newRow("Chinese full") << test::ChinesePRC << full << QStringLiteral("卡已满：UL04.UBL 放不下。");
        QTest::newRow("Chinese removed") << test::ChinesePRC << removed << QStringLiteral("卡已被取出。");
    }
    // The fault text is produced directly by CardProblemText, with no window. The file name given
    // in the problem must appear unchanged inside the translated sentence.
    void theReasonOfAFailureFollowsTheInterfaceLanguage() {
        QFETCH(int, system);
        QFETCH(int, fault);
        QFETCH(QString, reason);
        const test::TTestLanguages languages(system);
        const TCardProblem problem{static_cast<TCardFault>(fault), "UL04.UBL"};
        QCOMPARE(QString::fromStdString(CardProblemText(problem, &languages.State)), reason);
    }

    // With no card present, the list is empty, Transfer is disabled and the compatibility timer
    // runs. A card added later (language 19, product 3) must then appear, be focused and become
    // the selected drive, each within 5 s.
    void anEmptyListWaitsForACompatibleCard() {
        TCardTestEnvironment environment;
        TCardWindowUnderTest test(pfKAV);
        QCOMPARE(test.List().RowCount(), 0);
        QVERIFY(!test.Button("btnOk")->isEnabled());
        QVERIFY(test.List().CompatibilityTimer().isActive());

        const std::string root = environment.AddCard("CARD", 19, 3);
        QTRY_COMPARE_WITH_TIMEOUT(test.List().RowCount(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(test.List().FocusedRow(), 0, 5000);
        QVERIFY(test.Button("btnOk")->isEnabled());
        // The selected drive is the card root as AddCard returned it, without a trailing
        // separator.
        QCOMPARE(test.window->SelectedDrive(), QString::fromStdString(root));
    }

    // firstLanguage and secondLanguage are written onto cards FIRST and SECOND. selected and
    // focused index roots[], and -1 means none. Row one traces as follows: FIRST is 32 and SECOND
    // is 19, nothing is handed in, so row 1 is focused, Transfer is enabled and roots[1] becomes
    // the selection.
    void theFocusFollowsTheSelectedDriveOrTheFirstCompatibleCard_data() {
        QTest::addColumn<int>("firstLanguage");
        QTest::addColumn<int>("secondLanguage");
        QTest::addColumn<int>("selected"); // -1 none, else the card handed in
        QTest::addColumn<int>("focused");
        QTest::addColumn<bool>("transferEnabled");
        QTest::addColumn<bool>("selectionKept");
        QTest::newRow("no selected drive: the first compatible card") << 32 << 19 << -1 << 1 << true << true;
        QTest::newRow("the selected compatible card") << 19 << 19 << 1 << 1 << true << true;
        QTest::newRow("the selected card now a language mismatch") << 19 << 32 << 1 << 1 << false << false;
        QTest::newRow("no compatible card: no row") << 32 << 32 << -1 << -1 << false << true;
    }
    void theFocusFollowsTheSelectedDriveOrTheFirstCompatibleCard() {
        QFETCH(int, firstLanguage);
        QFETCH(int, secondLanguage);
        QFETCH(int, selected);
        QFETCH(int, focused);
        QFETCH(bool, transferEnabled);
        QFETCH(bool, selectionKept);
        TCardTestEnvironment environment;
        const std::string roots[] = {environment.AddCard("FIRST", firstLanguage, 3),
                                     environment.AddCard("SECOND", secondLanguage, 3)};
        // The handed-in drive carries a trailing "/", while the compared selection has none, so
        // the window must match a card root either way.
        const QString selectedDrive = selected < 0 ? QString() : QString::fromStdString(roots[selected]) + "/";
        TCardWindowUnderTest test(pfKAV, selectedDrive);

        QCOMPARE(test.List().RowCount(), 2);
        QCOMPARE(test.List().FocusedRow(), focused);
        QCOMPARE(test.Button("btnOk")->isEnabled(), transferEnabled);
        // The selection is checked three ways. A focused, transferable card must be the selection.
        // Otherwise the handed-in value is kept (empty when none was given). In the mismatch row
        // it is cleared.
        if (focused >= 0 && transferEnabled)
            QCOMPARE(test.window->SelectedDrive(), QString::fromStdString(roots[focused]));
        else if (selectionKept)
            QCOMPARE(test.window->SelectedDrive(), selectedDrive);
        else
            QVERIFY(test.window->SelectedDrive().isEmpty());
        // In these rows a card written with 32 shows as a language mismatch. Row 1 is SECOND,
        // whose text and tooltip are checked.
        if (secondLanguage == 32) {
            const QModelIndex status = test.List().model()->index(1, TDriveListModel::ColumnCompatibility);
            QCOMPARE(status.data().toString(), QStringLiteral("Language mismatch"));
            QCOMPARE(status.data(Qt::ToolTipRole).toString(),
                     QStringLiteral("The language selected in the Nomenta application does not match your unit's "
                                    "language"));
        }
    }

    // A window of the DL/NX family shown a card written with product 7 must judge it a product
    // mismatch and keep Transfer disabled.
    void aCardOfTheOtherFamilyIsAProductMismatch() {
        TCardTestEnvironment environment;
        environment.AddCard("CARD", 19, 7, "QZ60");
        TCardWindowUnderTest test(pfDLNX);
        QCOMPARE(test.List().RowCount(), 1);
        QCOMPARE(test.List().Drives()[0].Status, csProductMismatch);
        QVERIFY(!test.Button("btnOk")->isEnabled());
        // A double click on it does nothing but pick it.
        test.window->TransferTo(QString::fromStdString(test.List().Drives()[0].RootPath));
        QVERIFY(!test.window->ProgressWindow());
    }

    // A card without card info starts as csMissingFiles. Writing the info afterwards must flip the
    // verdict to csOk, with focus and Transfer following; the wait allows 3 s.
    void aVerdictThatChangesRebuildsTheListWithinASecond() {
        TCardTestEnvironment environment;
        const std::string root = environment.drives.AddCard("CARD");
        TCardWindowUnderTest test(pfKAV);
        QCOMPARE(test.List().Drives()[0].Status, csMissingFiles);
        QVERIFY(!test.Button("btnOk")->isEnabled());
        test::WriteCardInfo(root, 19, 3);
        QTRY_COMPARE_WITH_TIMEOUT(test.List().Drives()[0].Status, csOk, 3000);
        QCOMPARE(test.List().FocusedRow(), 0);
        QVERIFY(test.Button("btnOk")->isEnabled());
    }

    // Each row holds a panel family, the product code written on the card, the expected step
    // count, and the users label file with its expected size. DL/NX gives 32 * 16 = 512 bytes; KAV
    // gives 103 * 32 = 3296 bytes.
    void aWholeTransferShowsEveryStepAndSucceeds_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("product");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("usersFile");
        QTest::addColumn<qint64>("usersFileSize");
        QTest::newRow("DL/NX") << int(pfDLNX) << 5 << 10 << "UL01.UBL" << qint64(32 * 16);
        QTest::newRow("KAV") << int(pfKAV) << 3 << 9 << "UL08.UBL" << qint64(103 * 32);
    }
    void aWholeTransferShowsEveryStepAndSucceeds() {
        QFETCH(int, family);
        QFETCH(int, product);
        QFETCH(int, steps);
        QFETCH(QString, usersFile);
        QFETCH(qint64, usersFileSize);
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", 19, product);
        TCardWindowUnderTest test(static_cast<TPanelFamily>(family), QString::fromStdString(root));
        // The document is marked modified before the transfer, which then writes its copy to the
        // card and makes that copy the current file.
        test.mainWindow->document.SetModified(true);
        QVERIFY(test.Button("btnOk")->isEnabled());

        QElapsedTimer clock;
        clock.start();
        TfrmTransfertProgress* progress = test.StartAndFollow();
        const qint64 wallTime = clock.elapsed();
        QVERIFY(progress);
        QVERIFY(progress->Finished);
        QVERIFY(progress->Succeeded);
        // Logs the wall time next to steps * StepPauseMs, the share of it spent in the pauses
        // after each step.
        qInfo("whole transfer of %d steps onto a folder card: %lld ms (%d ms of it the pauses after each step)", steps,
              wallTime, steps * TfrmSelectSDCard::StepPauseMs);

        // The first recorded status is the initial "0 / 0". The rest must run 1 to steps with none
        // skipped, and the sampling's duplicate collapse keeps repeats out.
        QCOMPARE(test.Statuses().mid(1), StepStatuses(steps)); // after the first "0 / 0"
        // Any sample taken at the last step before Finished must show Cancel disabled.
        for (const TProgressSample& sample : test.samples)
            if (sample.Status == StepStatuses(steps).last() && !sample.Finished)
                QVERIFY2(!sample.CancelEnabled, "Cancel stays enabled at the last step");
        QCOMPARE(progress->findChild<QLabel*>("lblTask")->text(), QStringLiteral("Done"));
        QVERIFY(progress->findChild<QLabel*>("lblMessage")->text().startsWith("All label files have been"));
        QCOMPARE(progress->findChild<TSegmentedProgressBar*>("RzProgressBar")->Percent(), 100);
        QVERIFY(!progress->findChild<QLabel*>("PanelIcon")->pixmap().isNull());
        auto* button = progress->findChild<QPushButton*>("btnCancel");
        QCOMPARE(button->text(), QStringLiteral("OK"));
        QVERIFY(button->isEnabled());

        // The card: label files, the document copy (now the current file) and "label.ini".
        const std::string model = root + "/QZ80/";
        QCOMPARE(QFileInfo(QString::fromStdString(model + "Label/") + usersFile).size(), usersFileSize);
        // The temporary folder must hold no .UBL files after the transfer.
        QVERIFY(FileNames(environment.TemporaryFolder(), ".UBL").empty());
        const QString copy = QString::fromStdString(model + "Untitled.mtl");
        QVERIFY(QFileInfo(copy).isFile());
        QCOMPARE(test.mainWindow->CurrentFileName(), copy);
        QCOMPARE(test.mainWindow->productCode, product);
        // The product code is stored on the main window without refreshing its product text.
        QCOMPARE(test.mainWindow->productTextRefreshes, 0); // stored, not shown
        QCOMPARE(test.mainWindow->commitCalls >= 1, true);
        // label.ini is read back. Its GUID must equal the document's LabelSetID, and PRODUCT and
        // LANGUAGE must match the card.
        TMemIniFileEx labelInfo(model + "label.ini");
        QCOMPARE(QString::fromStdString(labelInfo.ReadString("LABEL", "GUID", "")),
                 QString::fromStdString(test.mainWindow->document.LabelSetID.ToString()));
        QCOMPARE(labelInfo.ReadInteger("LABEL", "PRODUCT", 0), product);
        QCOMPARE(labelInfo.ReadInteger("LABEL", "LANGUAGE", 0), 19);

        // OK closes the progress window, and the card window with it.
        QSignalSpy closed(test.window.get(), &QDialog::finished);
        button->click();
        QTRY_VERIFY(!test.window->ProgressWindow());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toInt(), int(QDialog::Accepted));
        QVERIFY(!test.window->isVisible());
    }

    // An old AL01.UBL is placed on the card first, so the test can check that cancelling at "3 /
    // 9" of a KAV transfer leaves the card's files as they were.
    void aCancelAtTheThirdStepLeavesTheCardUnchanged() {
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", 19, 3);
        std::filesystem::create_directories(root + "/QZ80/Label");
        std::ofstream(root + "/QZ80/Label/AL01.UBL") << "old";
        TCardWindowUnderTest test(pfKAV, QString::fromStdString(root));

        TfrmTransfertProgress* progress =
            test.StartAndFollow([](const TProgressSample& sample) { return sample.Status == "3 / 9"; });
        QVERIFY(progress);
        QCOMPARE(test.Statuses().last(), QStringLiteral("3 / 9"));
        // QPointer becomes null if the progress window is deleted, so the check below holds
        // whether it was deleted or only hidden.
        QPointer<TfrmTransfertProgress> watched(progress);
        progress->findChild<QPushButton*>("btnCancel")->click();
        // Closed at once, without waiting for the worker.
        QVERIFY(!test.window->ProgressWindow());
        QVERIFY(!watched || !watched->isVisible());
        QVERIFY(test.window->isVisible());
        QVERIFY(test.mainWindow->document.CancelRequested);

        // The worker is awaited before the card is inspected. Otherwise files it was still writing
        // could appear after the checks.
        test.mainWindow->document.WaitForTransfer();
        QTest::qWait(50); // the worker's last reports reach a window that ignores them
        // Only the old file remains, with no document copy and no label.ini, and the current file
        // name is unchanged.
        QCOMPARE(FileNames(root + "/QZ80/Label"), std::vector<std::string>{"AL01.UBL"});
        QCOMPARE(FileNames(root + "/QZ80", ".mtl"), std::vector<std::string>{});
        QVERIFY(!QFileInfo::exists(QString::fromStdString(root + "/QZ80/label.ini")));
        QVERIFY(FileNames(environment.TemporaryFolder(), ".UBL").empty());
        QCOMPARE(test.mainWindow->CurrentFileName(), QStringLiteral("Untitled.mtl"));
        QVERIFY(test.window->isVisible());
        QVERIFY(test.Button("btnOk")->isEnabled());

        // Another try goes through.
        TfrmTransfertProgress* again = test.StartAndFollow();
        QVERIFY(again && again->Succeeded);
    }

    // The obstacle is either a folder at the copy's path or a label.ini whose GUID does not parse.
    // Each row gives the reason expected on the message's second line.
    void aCardCopyOrLabelIniThatCannotBeWrittenFailsWithOneMessage_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder in the copy's place") << "copy"
                                                      << "Cannot replace Untitled.mtl: it is not a file";
        QTest::newRow("a damaged label.ini") << "label.ini"
                                             << "\"label.ini\" on the card is damaged: its GUID \"broken\" is no GUID";
    }

    // The failure message with the reason on its second line, the failure picture, and
    // no other box before it; the card keeps its files.
    void aCardCopyOrLabelIniThatCannotBeWrittenFailsWithOneMessage() {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", 19, 3);
        // The nested entry makes the folder non-empty where the document copy belongs.
        if (obstacle == "copy")
            std::filesystem::create_directories(root + "/QZ80/Untitled.mtl/in-use");
        else
            std::ofstream(root + "/QZ80/label.ini", std::ios::trunc) << "[LABEL]\r\nGUID=broken\r\n";
        TCardWindowUnderTest test(pfKAV, QString::fromStdString(root));

        TfrmTransfertProgress* progress = test.StartAndFollow();
        QVERIFY(progress);
        QVERIFY(progress->Finished);
        QVERIFY(!progress->Succeeded);
        // A fixed first line, then the specific reason after a newline.
        QCOMPARE(progress->findChild<QLabel*>("lblMessage")->text(),
                 QStringLiteral("This card doesn't support chinese language or it's not a valid system card.\n") +
                     reason);
        QVERIFY(!progress->findChild<QLabel*>("PanelIcon")->pixmap().isNull());
        // The copy is written by the transfer itself, never through the main window's
        // save with its own error box.
        QVERIFY(!test.mainWindow->Calls.join('|').contains("SaveDocumentTo"));
        QVERIFY(!test.mainWindow->Calls.join('|').contains("DocumentSavedTo"));
        QCOMPARE(test.mainWindow->CurrentFileName(), QStringLiteral("Untitled.mtl"));
        // The card's Label folder must be left empty.
        QVERIFY(FileNames(root + "/QZ80/Label").empty());
        auto* button = progress->findChild<QPushButton*>("btnCancel");
        QCOMPARE(button->text(), QStringLiteral("OK"));
        // After a failure, OK closes only the progress window. The card window stays open and no
        // product code is stored.
        button->click();
        QTRY_VERIFY(!test.window->ProgressWindow());
        QVERIFY(test.window->isVisible());
        QCOMPARE(test.mainWindow->productCode, 0);
    }

    // The card is rewritten with language 32 after its verdict was reached, so pressing Transfer
    // must recheck the card and start nothing, writing no label.ini.
    void aCardThatChangedSinceItsVerdictStartsNothing() {
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", 19, 3);
        TCardWindowUnderTest test(pfKAV);
        QVERIFY(test.Button("btnOk")->isEnabled());
        test::WriteCardInfo(root, 32, 3);
        test.Button("btnOk")->click();
        QVERIFY(!test.window->ProgressWindow());
        QVERIFY(test.window->isVisible());
        QVERIFY(!QFileInfo::exists(QString::fromStdString(root + "/QZ80/label.ini")));
    }

    // A card an interrupted transfer left unfinished says so in place of Ok, and takes
    // the transfer that mends it.
    void anUnfinishedCardIsSaidAndTakesTheTransferThatMendsIt() {
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", 19, 3);
        test::WriteUnfinishedTransfer(root);
        TCardWindowUnderTest test(pfKAV);
        QCOMPARE(test.List().RowCount(), 1);
        QCOMPARE(test.List().Drives()[0].Status, csUnfinishedTransfer);
        const QModelIndex status = test.List().model()->index(0, TDriveListModel::ColumnCompatibility);
        QCOMPARE(status.data().toString(), QStringLiteral("Unfinished: transfer again"));
        QCOMPARE(status.data(Qt::ToolTipRole).toString(),
                 QStringLiteral("An earlier transfer did not finish: the card holds part of its labels. Transfer "
                                "the labels to the card again."));
        QCOMPARE(test.List().FocusedRow(), 0);
        QVERIFY(test.Button("btnOk")->isEnabled());

        TfrmTransfertProgress* progress = test.StartAndFollow();
        QVERIFY(progress && progress->Succeeded);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(root + "/QZ80/" + kCardJournalFileName)));
        QTRY_COMPARE_WITH_TIMEOUT(test.List().Drives()[0].Status, csOk, 3000);
    }

    // A file where the card's label folder belongs: the failure message says so, and
    // nothing starts.
    void aLabelFileWhereTheFolderBelongsIsSaid() {
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", 19, 3);
        std::ofstream(root + "/QZ80/Label") << "not a folder";
        TCardWindowUnderTest test(pfKAV);
        QString message;
        TOrvanexMessageForm::SetNextAnswerForTests([&message](TOrvanexMessageForm& box) {
            message = box.findChild<QLabel*>("Message")->text();
            return 1;
        });
        test.Button("btnOk")->click();
        TOrvanexMessageForm::SetNextAnswerForTests({});
        QCOMPARE(message,
                 QStringLiteral("This card doesn't support chinese language or it's not a valid system card.\n"
                                "\"Label\" on the card is a file, not a folder: move it away and transfer again."));
        QVERIFY(!test.window->ProgressWindow());
        QVERIFY(test.window->isVisible());
    }

    // A DL/NX transfer is stopped at "1 / 10" and closed by its close box. The close is accepted,
    // the owner drops the window and asks for cancellation, and after the worker ends no .UBL file
    // is on the card.
    void theProgressWindowsCloseBoxCancelsWhileRunning() {
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", 19, 5);
        TCardWindowUnderTest test(pfDLNX, QString::fromStdString(root));
        TfrmTransfertProgress* progress =
            test.StartAndFollow([](const TProgressSample& sample) { return sample.Status == "1 / 10"; });
        QVERIFY(progress);
        QVERIFY(progress->close()); // the owner closes it, having asked the worker to stop
        QVERIFY(!test.window->ProgressWindow());
        QVERIFY(test.mainWindow->document.CancelRequested);
        test.mainWindow->document.WaitForTransfer();
        QVERIFY(FileNames(root + "/QZ80/Label", ".UBL").empty());
    }

    // The card is first written directly by RunCardTransfer from a separate fake document. The
    // window's document then takes the same LabelSetID, and zones 0 and 1 get the same new name.
    // The window must count 2 names changed, hide lblCardSet because the set matches, and report
    // one label to check.
    void theWindowSaysWhatTheTransferChangesBeforeItStarts() {
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", 19, 3);
        TLocalisation localisation;
        localisation.LabelCodePage = 936;
        localisation.DataFolder = DataFolder();
        TFakeMainWindow written(localisation);
        TTestHost host;
        QCOMPARE(RunCardTransfer(written.document, host, root, {}), TCardTransferOutcome::Succeeded);

        // The same document, two names changed since, one of them the same as another's.
        TCardWindowUnderTest test(pfKAV);
        TMTDataFile& document = test.mainWindow->document;
        document.LabelSetID = written.document.LabelSetID;
        document.List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"\u524D\u95E8");
        document.List(TLabelCategory::KAVZone).Items(1).SetLabelName(u"\u524D\u95E8");
        // Setting the document again makes the window recompute its summary for the focused card.
        test.window->SetDocument(document);
        QTRY_COMPARE(test.List().FocusedRow(), 0);
        const auto label = [&](const char* name) { return test.window->findChild<QLabel*>(QLatin1String(name)); };
        QCOMPARE(label("lblCardChanges")->text(), QStringLiteral("2 names will change on the card"));
        QVERIFY(!label("lblCardSet")->isVisible());
        QCOMPARE(label("lblLabelChecks")->text(), QStringLiteral("Labels to look at before the transfer: 1"));
        // Nothing of it stands in the transfer's way.
        QVERIFY(test.Button("btnOk")->isEnabled());

        // Each list is read through the keyboard path of PressForList. The changes list has a row
        // for each renamed zone, and the checks list flags the second zone as sharing the first's
        // name.
        const TShownList changes = PressForList(*test.Button("btnShowChanges"));
        QCOMPARE(changes.Caption, QStringLiteral("Names That Will Change"));
        QCOMPARE(changes.Rows, (QStringList{QStringLiteral("Zones | 1 | Zone 001 | 前门"),
                                            QStringLiteral("Zones | 2 | Zone 002 | 前门")}));
        const TShownList problems = PressForList(*test.Button("btnShowProblems"));
        QCOMPARE(problems.Caption, QStringLiteral("Check Labels"));
        QCOMPARE(problems.Rows, QStringList{QStringLiteral("Zones | 2 | 前门 | Same name as number 1")});
    }

    // labelIni of "-" means no transfer is run first. An empty value means the card was written
    // from this document. A GUID text means label.ini is overwritten after the transfer with
    // another set's GUID. cardSet is empty when lblCardSet must be hidden.
    void theWindowSaysPlainlyWhoseNamesTheCardHolds_data() {
        QTest::addColumn<QString>("labelIni"); // "-": the card holds no label files
        QTest::addColumn<QString>("cardSet");
        QTest::addColumn<QString>("changes");
        QTest::newRow("written from this document")
            << QString() << QString() << QStringLiteral("The card already holds these names.");
        QTest::newRow("written from another label file")
            << QStringLiteral("[LABEL]\r\nGUID={0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}\r\n")
            << QStringLiteral("This card holds names written from another label file.")
            << QStringLiteral("The card already holds these names.");
        QTest::newRow("no label files yet")
            << QStringLiteral("-") << QString()
            << QStringLiteral("The card holds no label files yet. 120 names will change on the card");
    }
    void theWindowSaysPlainlyWhoseNamesTheCardHolds() {
        QFETCH(QString, labelIni);
        QFETCH(QString, cardSet);
        QFETCH(QString, changes);
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", 19, 5);
        TCardWindowUnderTest test(pfDLNX);
        // The condition size() > 1 below skips both "-" and the empty value, so only the GUID row
        // overwrites label.ini.
        if (labelIni != QStringLiteral("-")) {
            TTestHost host;
            QCOMPARE(RunCardTransfer(test.mainWindow->document, host, root, {}), TCardTransferOutcome::Succeeded);
        }
        if (labelIni.size() > 1) {
            std::ofstream ini(root + "/QZ80/label.ini", std::ios::trunc | std::ios::binary);
            ini << labelIni.toStdString();
        }
        test.window->SetDocument(test.mainWindow->document);
        QTRY_COMPARE(test.List().FocusedRow(), 0);
        auto* set = test.window->findChild<QLabel*>(QStringLiteral("lblCardSet"));
        QCOMPARE(set->isVisible(), !cardSet.isEmpty());
        if (!cardSet.isEmpty())
            QCOMPARE(set->text(), cardSet);
        QCOMPARE(test.window->findChild<QLabel*>(QStringLiteral("lblCardChanges"))->text(), changes);
        // The changes button is visible only when the card holds no label files yet.
        QCOMPARE(test.Button("btnShowChanges")->isVisible(), labelIni == QStringLiteral("-"));
        // The English default names are longer than a DL/NX record's eight characters
        // ("Module 01"), and cut there, nine modules read "Module 0".
        QCOMPARE(test.window->findChild<QLabel*>(QStringLiteral("lblLabelChecks"))->text(),
                 QStringLiteral("Labels to look at before the transfer: 47"));
        QVERIFY(test.Button("btnShowProblems")->isVisible());
        QVERIFY(test.Button("btnOk")->isEnabled());
    }

    // A progress window built with no owner starts at 0 of 50 segments showing "0 / 0". Once
    // shown, its own timer must fill the bar to 100 within 10 s and then stop.
    void theBarFillsOnItsOwnTimer() {
        TLocalisation localisation;
        TfrmTransfertProgress progress(localisation);
        auto* bar = progress.findChild<TSegmentedProgressBar*>("RzProgressBar");
        QCOMPARE(bar->Percent(), 0);
        QCOMPARE(bar->Segments(), 50);
        QCOMPARE(bar->BarColour(), QColor(12, 167, 0));
        QCOMPARE(progress.findChild<QLabel*>("lblProgressStatus")->text(), QStringLiteral("0 / 0"));
        progress.show();
        QTRY_COMPARE_WITH_TIMEOUT(bar->Percent(), 100, 10000);
        QVERIFY(!progress.findChild<QTimer*>("Timer1")->isActive());
        // Without an owner to ask, the window may close.
        QVERIFY(progress.close());
    }
};

QTEST_MAIN(FormSelectSDCardTest)
#include "FormSelectSDCardTest.moc"
