// Renders the card transfer windows and Getting Started, in English and in Chinese, to
// <build>/screenshots, so that a person can look at them.
#include "card/CardTransfer.h"
#include "card/CardUpdate.h"
#include "localisation/Folders.h"
#include "localisation/LanguageStartup.h"
#include "ui/card/FormSelectSDCard.h"
#include "ui/card/FormTransfertProgress.h"
#include "ui/start/FormGettingStarted.h"
#include "ui/start/StartList.h"
#include "ui/support/CardTestSupport.h"
#include "ui/support/FakeMainWindow.h"
#include "ui/support/Screenshot.h"
#include "ui/widgets/DriveListView.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/ModalWindows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace nomenta;
using nomenta::test::TCardTestEnvironment;
using nomenta::test::TFakeMainWindow;

namespace {

// The localisation of an English or a Chinese system, from the shipped language files.
std::unique_ptr<TLocalisation> StartedLocalisation(bool chinese, const TCardTestEnvironment&) {
    // The localisation is built from an explicit environment rather than the machine's own
    // settings, so both languages can be rendered on any system.
    auto localisation = std::make_unique<TLocalisation>();
    TLocalisationEnvironment environment;
    // These are the Chinese and English system language ids this test chooses between.
    environment.SystemLanguageId = chinese ? 2052 : 1033;
    environment.InstalledFontFamilies = InstalledFontFamilies();
    environment.ShippedLanguagesFolders = {NOMENTA_TEST_SOURCE_DIR "/languages"};
    environment.DataFolder = DataFolder();
    // A start-up error is only logged; the localisation is returned either way.
    const std::string error = StartLocalisation(*localisation, environment);
    if (!error.empty())
        qWarning("%s", error.c_str());
    return localisation;
}

// A transfer host that needs no main window: saves and product codes are ignored, and the file
// name is fixed.
class TScreenshotHost : public ITransferHost {
public:
    void DocumentSavedTo(const std::string&) override {}
    void StoreProductCode(int) override {}
    std::string CurrentFileName() const override { return "Site.mtl"; }
};

// Moves the mouse to the centre of the row's first cell, so the screenshot shows that row hovered.
void Hover(QAbstractItemView& view, int row) {
    const QRect rect = view.visualRect(view.model()->index(row, 0));
    QTest::mouseMove(view.viewport(), rect.center());
}

} // namespace

class CardWindowsScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void windows_data() {
        QTest::addColumn<bool>("chinese");
        QTest::newRow("en") << false;
        QTest::newRow("zh") << true;
    }
    void windows() {
        QFETCH(bool, chinese);
        const QString suffix = chinese ? QStringLiteral("-zh") : QStringLiteral("-en");
        TCardTestEnvironment environment;
        const std::string card = environment.AddCard("TOUCHSCREEN", 19, 3);
        environment.AddCard("CAMERA", 32, 3);
        // One card carries an unfinished transfer. A USB drive and an empty reader are added too,
        // so the drive list shows more than plain cards.
        test::WriteUnfinishedTransfer(environment.AddCard("OLD CARD", 19, 3));
        environment.drives.AddCard("BACKUP", false, test::TFakeDriveKind::UsbDrive);
        environment.drives.AddEmptyReader();
        std::unique_ptr<TLocalisation> localisation = StartedLocalisation(chinese, environment);
        TFakeMainWindow mainWindow(*localisation);
        // The third recent file lies on the touchscreen card, beside two from a home folder.
        mainWindow.recentFiles = {QStringLiteral("/home/installer/Sites/Harbour View Apartments.mtl"),
                                  QStringLiteral("/home/installer/Sites/Main Street Bakery.mtl"),
                                  QString::fromStdString(card + "/QZ80/QZ80-KAV.mtl")};

        {
            TfrmSelectSDCard window(mainWindow);
            window.SetDocument(mainWindow.Document());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            Hover(window.DriveList(), 1);
            QVERIFY(!test::SaveScreenshot(window, "card-window" + suffix).isEmpty());
            // The kinds of drive are named in the interface language.
            QStringList kinds;
            // The kinds from every row are collected, then duplicates removed and the list sorted,
            // so the check ignores row order and how many drives share a kind.
            for (int row = 0; row < window.DriveList().RowCount(); ++row)
                kinds << window.DriveList().model()->index(row, TDriveListModel::ColumnType).data().toString();
            kinds.removeDuplicates();
            kinds.sort();
            QStringList expected = chinese ? QStringList{QStringLiteral("SD 卡"), QStringLiteral("USB 驱动器"),
                                                         QStringLiteral("可移动磁盘")}
                                           : QStringList{QStringLiteral("SD card"), QStringLiteral("USB drive"),
                                                         QStringLiteral("Removable disk")};
            // The expected names are sorted too, because in Chinese their sorted order need not
            // match the order written here.
            expected.sort();
            QCOMPARE(kinds, expected);
        }
        {
            TfrmTransfertProgress running(*localisation);
            running.show();
            QVERIFY(QTest::qWaitForWindowExposed(&running));
            running.ShowStep(QString::fromStdU16String(localisation->GetLangTextW(30, u"Users")), 7, 9);
            // The bar is fixed at 62 and the window's timer is stopped, so nothing changes the
            // window before it is captured.
            running.findChild<TSegmentedProgressBar*>("RzProgressBar")->SetPercent(62);
            running.findChild<QTimer*>("Timer1")->stop();
            QVERIFY(!test::SaveScreenshot(running, "transfer-progress-running" + suffix).isEmpty());
            // The same window is captured again after a successful Finish.
            running.Finish(true);
            QVERIFY(!test::SaveScreenshot(running, "transfer-progress-succeeded" + suffix).isEmpty());
        }
        {
            // A fresh window is used, so nothing of the succeeded state carries into the failed
            // picture.
            TfrmTransfertProgress failed(*localisation);
            failed.show();
            QVERIFY(QTest::qWaitForWindowExposed(&failed));
            failed.ShowStep(QString::fromStdU16String(localisation->GetLangTextW(31, u"Zones")), 4, 10);
            // As the card window words a failure: the message and the reason under it.
            failed.SetMessage(QString::fromStdU16String(localisation->GetLangTextW(
                                  45, u"This card doesn't support chinese language or it's not a valid system card.")) +
                              "\n" + QString::fromStdString(CardProblemText({TCardFault::CardFull, "UL04.UBL"})));
            failed.Finish(false);
            QVERIFY(!test::SaveScreenshot(failed, "transfer-progress-failed" + suffix).isEmpty());
        }
        {
            TfrmGettingStarted window(mainWindow);
            window.SetRecentFiles(mainWindow.RecentFiles());
            // The panel chooser is replaced by one that returns no choice.
            window.SetPanelTypeChooser([](QWidget*) { return std::optional<TPanelFamily>(); });
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* pages = window.findChild<TStartList*>("vstPages");
            Hover(*pages, TfrmGettingStarted::pgHelp);
            QVERIFY(!test::SaveScreenshot(window, "getting-started-recommended" + suffix).isEmpty());
            pages->setCurrentRow(TfrmGettingStarted::pgRecent);
            Hover(*window.findChild<TStartList*>("vstRecentFiles"), 1);
            QVERIFY(!test::SaveScreenshot(window, "getting-started-recent" + suffix).isEmpty());
            pages->setCurrentRow(TfrmGettingStarted::pgNew);
            // Index 1 is chosen so the New page shows a selected panel rather than its first
            // entry.
            window.findChild<QComboBox*>("cmbPanel")->setCurrentIndex(1);
            QVERIFY(!test::SaveScreenshot(window, "getting-started-new" + suffix).isEmpty());
            pages->setCurrentRow(TfrmGettingStarted::pgHelp);
            QVERIFY(!test::SaveScreenshot(window, "getting-started-help" + suffix).isEmpty());
        }
        {
            // A second environment with no cards added is made before this window, for the
            // no-drive picture.
            TCardTestEnvironment empty;
            TfrmGettingStarted window(mainWindow);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(!test::SaveScreenshot(window, "getting-started-no-drive" + suffix).isEmpty());
        }
        StopLocalisation(*localisation);
    }

    // The transfer window's account of what the transfer will do, and its two lists.
    void transferSummary_data() { windows_data(); }
    void transferSummary() {
        QFETCH(bool, chinese);
        const QString suffix = chinese ? QStringLiteral("-zh") : QStringLiteral("-en");
        TCardTestEnvironment environment;
        const std::string card = environment.AddCard("TOUCHSCREEN", 19, 3);
        std::unique_ptr<TLocalisation> localisation = StartedLocalisation(chinese, environment);
        {
            // Another installer's names on the card.
            TFakeMainWindow other(*localisation);
            TScreenshotHost host;
            // A transfer from a separate document first puts other names on the card, so the
            // comparison below has something to differ from.
            QCOMPARE(RunCardTransfer(other.document, host, card, {}), TCardTransferOutcome::Succeeded);
        }
        TFakeMainWindow mainWindow(*localisation);
        TQZLabelList& zones = mainWindow.document.List(TLabelCategory::KAVZone);
        // Items 0 and 2 get the same name, and item 3 a name that ends in a space.
        zones.Items(0).SetLabelName(u"\u524D\u95E8");
        zones.Items(1).SetLabelName(u"\u540E\u95E8");
        zones.Items(2).SetLabelName(u"\u524D\u95E8");
        zones.Items(3).SetLabelName(u"Garage ");
        mainWindow.document.List(TLabelCategory::KAVArea).Items(0).SetLabelName(u"Shop");

        TfrmSelectSDCard window(mainWindow);
        window.SetDocument(mainWindow.Document());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Waits until the first drive has focus before the comparison is read.
        QTRY_COMPARE(window.DriveList().FocusedRow(), 0);
        QVERIFY(window.Comparison());
        // Five differences are expected from the names set above against what the earlier transfer
        // wrote.
        QCOMPARE(window.Comparison()->Differences.size(), 5u);
        QVERIFY(!test::SaveScreenshot(window, "card-window-summary" + suffix).isEmpty());
        // Each list as it opens over the window.
        QString name, shown;
        // Each list dialog is shown and saved under whatever name holds at that moment, then
        // accepted. name is set before each call, and shown receives the saved path.
        SetModalRunnerForTests([&name, &shown](QDialog& list) {
            list.show();
            if (QTest::qWaitForWindowExposed(&list))
                shown = test::SaveScreenshot(list, name);
            return int(QDialog::Accepted);
        });
        name = "card-window-changes" + suffix;
        window.ShowChanges();
        // The ending proves the list went through the runner and was saved under its own name.
        QVERIFY(shown.endsWith(name + ".png"));
        name = "card-window-problems" + suffix;
        window.ShowProblems();
        QVERIFY(shown.endsWith(name + ".png"));
        // The runner captures locals by reference, so it is cleared before they go out of scope.
        SetModalRunnerForTests({});
        StopLocalisation(*localisation);
    }
};

QTEST_MAIN(CardWindowsScreenshotTest)
#include "CardWindowsScreenshotTest.moc"
