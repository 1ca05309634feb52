/*
 * Tests the Getting Started window over a fake main window and fake card drives. The start page
 * and the start option feed each other. A card import opens the newest label file that matches the
 * card, or starts a named document when none does. Missing recent files are reported and dropped,
 * and incompatible or unfinished cards cannot be imported. The tests also cover refreshes after
 * cards change, and the New, Help and Open pages. TStartUnderTest builds the window the way
 * ShowGettingStarted hands it over: recent files, browse folder and start option are set before
 * show. A spy on finished tells whether the dialog closed. TCardTestEnvironment comes first in
 * each test so its cards exist before the window first looks at the drives.
 */
#include "ui/start/FormGettingStarted.h"

#include "card/CardJournal.h"
#include "document/MTDataFile.h"
#include "ui/start/StartList.h"
#include "ui/support/CardTestSupport.h"
#include "ui/support/FakeMainWindow.h"
#include "ui/widgets/DriveListView.h"
#include "ui/widgets/OrvanexMessageForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

using namespace nomenta;
using nomenta::test::TCardTestEnvironment;
using nomenta::test::TFakeMainWindow;

namespace {

// A label file of a family and language, written last at the given time.
void WriteLabelFile(const TLocalisation& localisation, const std::string& path, TPanelFamily family,
                    std::uint8_t language, std::filesystem::file_time_type written, const TGUID& labelSet = {}) {
    // The document is saved and only then gets its write time, because the save itself would
    // otherwise set the time. The import tests rely on these times to tell the newest file.
    TMTDataFile document(localisation);
    document.FillDefaults();
    document.SetPanelFamily(family);
    document.SetLanguage(language);
    document.LabelSetID = labelSet;
    document.SaveToFile(path);
    std::filesystem::last_write_time(path, written);
}

// Getting Started over a fake main window, as ShowGettingStarted hands it over.
class TStartUnderTest {
public:
    // The fake main window is made first because the window is built over it and reads its recent
    // files and last folder. The spy is attached only after show, so Closed counts only finish
    // signals caused by the test.
    explicit TStartUnderTest(int startOption = 0, const QStringList& recentFiles = {}) {
        mainWindow = std::make_unique<TFakeMainWindow>(localisation);
        mainWindow->recentFiles = recentFiles;
        window = std::make_unique<TfrmGettingStarted>(*mainWindow);
        window->SetRecentFiles(mainWindow->RecentFiles());
        window->SetBrowseFolder(mainWindow->LastFolder());
        window->SetStartOption(startOption);
        window->show();
        // Destroyed in reverse order (spy, window, then main window), so the window never outlives
        // the fake main window it refers to.
        finished = std::make_unique<QSignalSpy>(window.get(), &QDialog::finished);
    }
    // Clears an answer that a test armed but never used, so it cannot answer a message in a later
    // test.
    ~TStartUnderTest() { TOrvanexMessageForm::SetNextAnswerForTests({}); }

    template <typename T>
    T* Child(const char* name) const {
        return window->findChild<T*>(QLatin1String(name));
    }
    // Closed means exactly one finished signal and a hidden window. A second finish, or a window
    // that finished but stayed visible, counts as not closed.
    bool Closed() const { return finished->count() == 1 && !window->isVisible(); }

    // The next message box answers OK; its caption and text are kept.
    void AnswerNextMessage() {
        TOrvanexMessageForm::SetNextAnswerForTests([this](TOrvanexMessageForm& box) {
            messageCaption = box.windowTitle();
            messageText = box.findChild<QLabel*>("Message")->text();
            return 1;
        });
    }

    void ClickRow(TStartList& list, int row) {
        // Clicks the centre of the row's first-column cell in the viewport, since the list takes
        // its mouse events there.
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    }

    TLocalisation localisation;
    std::unique_ptr<TFakeMainWindow> mainWindow;
    std::unique_ptr<TfrmGettingStarted> window;
    std::unique_ptr<QSignalSpy> finished;
    QString messageCaption;
    QString messageText;
};

} // namespace

class FormGettingStartedTest : public QObject {
    Q_OBJECT
private slots:
    // With option 1, the Recent page is shown only when there are recent files. Otherwise
    // Recommended is shown, as with options 0 and 3, while options 2 and 4 lead to Recent. The
    // page list row, the stack index and CurrentPage are expected to agree.
    void theStartPageFollowsTheStartOption_data() {
        QTest::addColumn<int>("startOption");
        QTest::addColumn<bool>("withRecentFiles");
        QTest::addColumn<int>("page");
        QTest::newRow("0 with recent files") << 0 << true << int(TfrmGettingStarted::pgRecommended);
        QTest::newRow("1 without recent files") << 1 << false << int(TfrmGettingStarted::pgRecommended);
        QTest::newRow("1 with recent files") << 1 << true << int(TfrmGettingStarted::pgRecent);
        QTest::newRow("2 with recent files") << 2 << true << int(TfrmGettingStarted::pgRecent);
        QTest::newRow("3 with recent files") << 3 << true << int(TfrmGettingStarted::pgRecommended);
        QTest::newRow("4 with recent files") << 4 << true << int(TfrmGettingStarted::pgRecent);
    }
    void theStartPageFollowsTheStartOption() {
        QFETCH(int, startOption);
        QFETCH(bool, withRecentFiles);
        QFETCH(int, page);
        TCardTestEnvironment environment;
        const QStringList recent = withRecentFiles ? QStringList{"/tmp/a.mtl", "/tmp/b.mtl"} : QStringList{};
        TStartUnderTest test(startOption, recent);
        QCOMPARE(int(test.window->CurrentPage()), page);
        QCOMPARE(test.Child<QStackedWidget>("pgcPages")->currentIndex(), page);
        auto* pages = test.Child<TStartList>("vstPages");
        QCOMPARE(pages->currentRow(), page);
        QCOMPARE(pages->CurrentPageRow(), page);
        QCOMPARE(!test.Child<QLabel>("lblNoRecentFiles")->isHidden(), !withRecentFiles);
        QCOMPARE(!test.Child<TStartList>("vstRecentFiles")->isHidden(), withRecentFiles);
    }

    void pagesSetTheStartOption() {
        TCardTestEnvironment environment;
        TStartUnderTest test(0);
        auto* pages = test.Child<TStartList>("vstPages");
        // Each pair is a page to move to and the start option expected afterwards. New, Help and
        // Recent give 1 and Recommended gives 0.
        const std::pair<int, int> moves[] = {{TfrmGettingStarted::pgNew, 1},
                                             {TfrmGettingStarted::pgHelp, 1},
                                             {TfrmGettingStarted::pgRecommended, 0},
                                             {TfrmGettingStarted::pgRecent, 1}};
        for (const auto& [page, option] : moves) {
            pages->setCurrentRow(page);
            QCOMPARE(int(test.window->CurrentPage()), page);
            QCOMPARE(test.window->StartOption(), option);
        }
        // Moving onto Open shows no page of its own.
        pages->setCurrentRow(TfrmGettingStarted::pgOpen);
        QCOMPARE(int(test.window->CurrentPage()), int(TfrmGettingStarted::pgRecent));
    }

    void theImportOpensTheNewestMatchingLabelFile() {
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", 19, 7);
        TStartUnderTest test;
        // The three files are written one, two and three hours old under the card's QZ80 folder.
        // The newest is of the DL/NX family, so the import is expected to skip it and open
        // newer.mtl, the newest of the two KAV files.
        const auto now = std::filesystem::file_time_type::clock::now();
        using std::chrono::hours;
        const std::string model = root + "/QZ80/";
        WriteLabelFile(test.localisation, model + "older.mtl", pfKAV, 19, now - hours(3));
        WriteLabelFile(test.localisation, model + "newer.mtl", pfKAV, 19, now - hours(2));
        WriteLabelFile(test.localisation, model + "newest-dlnx.mtl", pfDLNX, 19, now - hours(1));

        QVERIFY(test.Child<QPushButton>("btnImport")->isEnabled());
        QCOMPARE(test.window->DeviceList().FocusedRow(), 0);
        test.AnswerNextMessage();
        test.Child<QPushButton>("btnImport")->click();

        QVERIFY(test.Closed());
        QCOMPARE(test.mainWindow->openDocumentCalls, 1);
        // The import also sets the card drive and product code, and resets the start option to 0.
        QCOMPARE(test.mainWindow->CurrentFileName(), QString::fromStdString(model + "newer.mtl"));
        QCOMPARE(test.mainWindow->CardDrive(), QString::fromStdString(root));
        QCOMPARE(test.mainWindow->productCode, 7);
        QCOMPARE(test.mainWindow->StartOption(), 0);
        QCOMPARE(test.messageCaption, QStringLiteral("Import Complete"));
        QCOMPARE(test.messageText, QStringLiteral("Your micro SD card contains the correct files and the required "
                                                  "options have been set.\n\nYou can change your labels."));
    }

    void anImportWithoutALabelFileStartsANamedDocument_data() {
        QTest::addColumn<int>("product");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("name");
        // Product and language go to the card, and the expected family and file name follow from
        // them. The third row uses 275, which is 256 + 19: the bits above the low byte are set
        // while the low byte is 19. The document is still expected to get Language 19.
        QTest::newRow("KAV, QZ80") << 3 << 19 << int(pfKAV) << "QZ80-KAV.mtl";
        QTest::newRow("KAV, QZ60") << 7 << 19 << int(pfKAV) << "QZ80-KAV.mtl";
        QTest::newRow("DL/NX, flags above the language") << 9 << 275 << int(pfDLNX) << "QZ80-DLNX.mtl";
    }
    void anImportWithoutALabelFileStartsANamedDocument() {
        QFETCH(int, product);
        QFETCH(int, language);
        QFETCH(int, family);
        QFETCH(QString, name);
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", language, product);
        TStartUnderTest test;
        // A label file of the other family is no match.
        WriteLabelFile(test.localisation, root + "/QZ80/other.mtl", family == pfKAV ? pfDLNX : pfKAV, 19,
                       std::filesystem::file_time_type::clock::now());
        test.AnswerNextMessage();
        test.Child<QPushButton>("btnImport")->click();

        QVERIFY(test.Closed());
        QCOMPARE(test.mainWindow->newDocumentCalls, 1);
        QCOMPARE(test.mainWindow->openDocumentCalls, 0);
        QCOMPARE(test.mainWindow->CurrentFileName(), name);
        QCOMPARE(int(test.mainWindow->document.PanelFamily()), family);
        QCOMPARE(int(test.mainWindow->document.Language()), 19);
        QCOMPARE(test.mainWindow->productCode, product);
        // A document started from a card has its product text refreshed exactly once.
        QCOMPARE(test.mainWindow->productTextRefreshes, 1);
        QCOMPARE(test.mainWindow->CardDrive(), QString::fromStdString(root));
        QCOMPARE(test.messageCaption, QStringLiteral("Import Complete"));
    }

    void anImportWhoseLabelFileCannotBeOpenedDoesNotClaimSuccess() {
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", 19, 3);
        TStartUnderTest test;
        // The header matches the card, but the file is of another kind: no label file.
        const std::string path = root + "/QZ80/damaged.mtl";
        WriteLabelFile(test.localisation, path, pfKAV, 19, std::filesystem::file_time_type::clock::now());
        {
            // Four bytes at offset 8 are overwritten in place, without truncating, so the file
            // keeps its header but can no longer be opened as a label file.
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(8);
            file.write("\x5A\x5A\x5A\x5A", 4);
        }
        bool askedToImport = false;
        TOrvanexMessageForm::SetNextAnswerForTests([&](TOrvanexMessageForm&) {
            askedToImport = true;
            return 1;
        });
        test.Child<QPushButton>("btnImport")->click();

        QVERIFY(test.Closed());
        QCOMPARE(test.mainWindow->openDocumentCalls, 1);
        // The document is still opened once, but the Import Complete message is never shown
        // because the open did not succeed.
        QVERIFY(!askedToImport);
    }

    void aRecentFileThatIsGoneIsReportedAndDropped_data() {
        QTest::addColumn<bool>("anotherFile");
        QTest::newRow("one of two") << true;
        QTest::newRow("the only one") << false;
    }
    void aRecentFileThatIsGoneIsReportedAndDropped() {
        QFETCH(bool, anotherFile);
        TCardTestEnvironment environment;
        QTemporaryDir folder;
        // gone.mtl is never written, so it is a recent file that no longer exists.
        const QString gone = folder.filePath(QStringLiteral("gone.mtl"));
        const QString there = folder.filePath(QStringLiteral("there.mtl"));
        QStringList recent{gone};
        if (anotherFile) {
            TLocalisation localisation;
            WriteLabelFile(localisation, there.toStdString(), pfKAV, 19, std::filesystem::file_time_type::clock::now());
            recent << there;
        }
        TStartUnderTest test(1, recent);
        auto* files = test.Child<TStartList>("vstRecentFiles");
        QCOMPARE(files->count(), recent.size());
        test.AnswerNextMessage();
        // Clicking the missing file shows an Open message, removes it from the main window's
        // recent list and the displayed list, and keeps the window open.
        test.ClickRow(*files, 0);

        QCOMPARE(test.messageCaption, QStringLiteral("Open"));
        QVERIFY(test.messageText.startsWith(QStringLiteral("Cannot open Nomenta file.")));
        QVERIFY(test.messageText.contains(QStringLiteral("gone.mtl")));
        QVERIFY(!test.mainWindow->recentFiles.contains(gone));
        QCOMPARE(test.mainWindow->openDocumentCalls, 0);
        QVERIFY(test.window->isVisible());
        QCOMPARE(files->count(), anotherFile ? 1 : 0);
        // When the last recent file is dropped, the list is left empty and the "no recent files"
        // label comes back.
        QCOMPARE(!test.Child<QLabel>("lblNoRecentFiles")->isHidden(), !anotherFile);
        if (anotherFile) {
            QCOMPARE(files->item(0)->data(TStartList::ValueRole).toString(), there);
            // What is left still opens.
            test.ClickRow(*files, 0);
            QCOMPARE(test.mainWindow->openDocumentCalls, 1);
            QVERIFY(test.Closed());
        }
    }

    void onlyTheVerdictOfAnIncompatibleDriveIsRed() {
        TCardTestEnvironment environment;
        environment.AddCard("GOOD", 19, 3);
        environment.AddCard("BAD", 32, 3);
        TStartUnderTest test;
        test.window->resize(900, 600);
        TDriveListView& devices = test.window->DeviceList();
        QCOMPARE(devices.RowCount(), 2);
        // The test does not depend on the order in which the two cards are listed. If drive 0 is
        // fine the bad one is row 1, otherwise row 0.
        const int bad = devices.Drives()[0].Status == csOk ? 1 : 0;
        QCOMPARE(devices.Drives()[static_cast<std::size_t>(bad)].Status, csLanguageMismatch);
        // The compatible row has the focus, so the incompatible one is painted as a plain row.
        devices.FocusRow(1 - bad);
        QCOMPARE(devices.FocusedRow(), 1 - bad);
        // Moving the mouse to the corner keeps any hover highlight off the rows before the picture
        // is taken.
        QTest::mouseMove(test.window.get(), QPoint(1, 1));

        const QImage picture = devices.viewport()->grab().toImage();
        // Counts clearly red pixels (red above 140, green and blue below 90) in the bad row's cell
        // of a column. The first indent pixels of each line are skipped so an icon at the left is
        // not counted.
        const auto redPixels = [&](int column, int indent) {
            const QRect row = devices.visualRect(devices.model()->index(bad, column));
            int red = 0;
            for (int y = row.top(); y <= row.bottom(); ++y)
                for (int x = row.left() + indent; x <= row.right(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    red += c.red() > 140 && c.green() < 90 && c.blue() < 90;
                }
            return red;
        };
        // The name (past its icon) and the kind are written in the usual colour...
        QCOMPARE(redPixels(TDriveListModel::ColumnName, 50), 0);
        QCOMPARE(redPixels(TDriveListModel::ColumnType, 0), 0);
        // ...and the verdict in red.
        QVERIFY(redPixels(TDriveListModel::ColumnCompatibility, 30) > 20);
    }

    void anIncompatibleCardCannotBeImported() {
        TCardTestEnvironment environment;
        environment.AddCard("CARD", 32, 3);
        TStartUnderTest test;
        TDriveListView& devices = test.window->DeviceList();
        QCOMPARE(devices.RowCount(), 1);
        const QModelIndex status = devices.model()->index(0, TDriveListModel::ColumnCompatibility);
        QCOMPARE(status.data().toString(), QStringLiteral("Language mismatch"));
        QCOMPARE(status.data(Qt::ToolTipRole).toString(),
                 QStringLiteral("The language selected in the Nomenta application does not match your unit's "
                                "language"));
        // Import stays disabled both before and after the incompatible row gets the focus.
        QVERIFY(!test.Child<QPushButton>("btnImport")->isEnabled());
        devices.FocusRow(0);
        QVERIFY(!test.Child<QPushButton>("btnImport")->isEnabled());
        // Neither a double click nor Enter imports from it.
        const QRect row = devices.visualRect(devices.model()->index(0, 0));
        QTest::mouseDClick(devices.viewport(), Qt::LeftButton, {}, row.center());
        QTest::keyClick(&devices, Qt::Key_Return);
        QVERIFY(test.window->isVisible());
        QCOMPARE(test.mainWindow->newDocumentCalls + test.mainWindow->openDocumentCalls, 0);
    }

    void anUnfinishedCardCannotBeImported() {
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", 19, 3);
        // A card with a transfer left unfinished gets its own status and text, and the import is
        // blocked as for a mismatch.
        test::WriteUnfinishedTransfer(root);
        TStartUnderTest test;
        TDriveListView& devices = test.window->DeviceList();
        QCOMPARE(devices.RowCount(), 1);
        QCOMPARE(devices.Drives()[0].Status, csUnfinishedTransfer);
        QCOMPARE(devices.model()->index(0, TDriveListModel::ColumnCompatibility).data().toString(),
                 QStringLiteral("Unfinished: transfer again"));
        devices.FocusRow(0);
        QVERIFY(!test.Child<QPushButton>("btnImport")->isEnabled());
        QTest::keyClick(&devices, Qt::Key_Return);
        QVERIFY(test.window->isVisible());
        QCOMPARE(test.mainWindow->newDocumentCalls + test.mainWindow->openDocumentCalls, 0);
    }

    // A transfer cut off between its renames is finished by the list's first look at
    // the card; the import then opens the copy of the set "label.ini" now records, even
    // where an older copy carries a later time.
    void anInterruptedTransferIsFinishedAndItsCopyImported() {
        TCardTestEnvironment environment;
        const std::string root = environment.AddCard("CARD", 19, 3);
        const std::string model = root + "/QZ80/";
        TLocalisation localisation;
        // Old.mtl and label.ini name the old set, and Old.mtl is an hour newer than the new copy.
        // The new set exists only as .part files, so a newest-first rule alone would open the
        // wrong copy.
        const TGUID oldSet = TGUID::Create(), newSet = TGUID::Create();
        const auto now = std::filesystem::file_time_type::clock::now();
        WriteLabelFile(localisation, model + "Old.mtl", pfKAV, 19, now, oldSet);
        WriteLabelFile(localisation, model + "New.mtl.part", pfKAV, 19, now - std::chrono::hours(1), newSet);
        std::ofstream(model + "label.ini") << "[LABEL]\r\nGUID=" << oldSet.ToString() << "\r\n";
        std::ofstream(model + "label.ini.part") << "[LABEL]\r\nGUID=" << newSet.ToString() << "\r\n";
        TCardJournal journal{newSet, {}};
        // Each journal entry records a final file name with the size and CRC-32 of its .part
        // file's bytes. The journal then describes the two renames that the cut-off transfer still
        // owed.
        for (const std::string name : {"New.mtl", "label.ini"}) {
            std::ifstream in(model + name + ".part", std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            journal.Files.push_back({name, bytes.size(), Crc32(bytes)});
        }
        const std::vector<std::uint8_t> bytes = CardJournalBytes(journal);
        std::ofstream(model + kCardJournalFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

        TStartUnderTest test;
        // Building the window makes the list's first look at the card. By then the transfer must
        // be finished, the card reported as OK, and the journal file removed.
        QCOMPARE(test.window->DeviceList().Drives()[0].Status, csOk);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(model + kCardJournalFileName)));
        test.AnswerNextMessage();
        test.Child<QPushButton>("btnImport")->click();
        QVERIFY(test.Closed());
        QCOMPARE(test.mainWindow->CurrentFileName(), QString::fromStdString(model + "New.mtl"));
    }

    void theFocusedCardStaysFocusedAfterARefresh() {
        TCardTestEnvironment environment;
        const std::string first = environment.AddCard("FIRST", 19, 3);
        const std::string second = environment.AddCard("SECOND", 19, 5);
        TStartUnderTest test;
        TDriveListView& devices = test.window->DeviceList();
        QCOMPARE(devices.FocusedRow(), 0);
        // The devices group title ends with the card count in parentheses, here " (2) ".
        QVERIFY(test.Child<QGroupBox>("grpDevices")->title().endsWith(QStringLiteral(" (2) ")));
        devices.setCurrentIndex(devices.model()->index(1, 0));
        QVERIFY(test.Child<QPushButton>("btnImport")->isEnabled());

        // Rewriting the second card's info with language 32, as for the BAD card above, makes it a
        // mismatch. The list picks this up on a later refresh, so the status is polled for up to
        // three seconds.
        test::WriteCardInfo(second, 32, 5);
        QTRY_COMPARE_WITH_TIMEOUT(devices.Drives()[1].Status, csLanguageMismatch, 3000);
        // The refresh keeps the focus on row 1 even though that card became incompatible, and
        // import is disabled for it.
        QCOMPARE(devices.FocusedRow(), 1);
        QVERIFY(!test.Child<QPushButton>("btnImport")->isEnabled());

        // A card taken out: the list follows at once and the other card is focused.
        environment.drives.Remove(second);
        QTRY_COMPARE_WITH_TIMEOUT(devices.RowCount(), 1, 3000);
        QCOMPARE(devices.FocusedRow(), 0);
        QVERIFY(test.Child<QPushButton>("btnImport")->isEnabled());
        environment.drives.Remove(first);
        // With no cards left, the device list is hidden, the "no devices" label appears, and the
        // count reads 0.
        QTRY_VERIFY_WITH_TIMEOUT(test.Child<QLabel>("lblNoDevices")->isVisible(), 3000);
        QVERIFY(!devices.isVisible());
        QVERIFY(!test.Child<QPushButton>("btnImport")->isEnabled());
        QVERIFY(test.Child<QGroupBox>("grpDevices")->title().endsWith(QStringLiteral(" (0) ")));
    }

    void newMakesADocumentOfTheChosenFamily() {
        TCardTestEnvironment environment;
        environment.AddCard("CARD", 19, 3);
        TStartUnderTest test;
        test.Child<TStartList>("vstPages")->setCurrentRow(TfrmGettingStarted::pgNew);
        auto* panel = test.Child<QComboBox>("cmbPanel");
        auto* create = test.Child<QPushButton>("btnNew");
        // The panel box holds "Select..." and the two families. Create stays disabled until a
        // family is chosen, and entry 2 gives DL/NX.
        QCOMPARE(panel->count(), 3);
        QCOMPARE(panel->itemText(0), QStringLiteral("Select..."));
        QVERIFY(!create->isEnabled());
        QVERIFY(!test.Child<QComboBox>("cmbLanguage")->isEnabled());
        panel->setCurrentIndex(2);
        QVERIFY(create->isEnabled());
        create->click();

        QVERIFY(test.Closed());
        QCOMPARE(test.mainWindow->CurrentFileName(), QStringLiteral("Untitled.mtl"));
        QCOMPARE(test.mainWindow->document.PanelFamily(), pfDLNX);
        QCOMPARE(int(test.mainWindow->document.Language()), 19);
        // A new document has no card: product code 0, no card drive, and the start option set to
        // 1.
        QCOMPARE(test.mainWindow->productCode, 0);
        QVERIFY(test.mainWindow->CardDrive().isEmpty());
        QCOMPARE(test.mainWindow->StartOption(), 1);
    }

    void thePanelTypeChooserSetsTheComboBox() {
        TCardTestEnvironment environment;
        TStartUnderTest test;
        std::optional<TPanelFamily> answer;
        // The chooser is replaced with a lambda that returns whatever "answer" holds at each
        // click, so one test covers both cancel and choice.
        test.window->SetPanelTypeChooser([&answer](QWidget*) { return answer; });
        test.Child<TStartList>("vstPages")->setCurrentRow(TfrmGettingStarted::pgNew);
        auto* link = test.Child<QLabel>("lblWhatsThis");
        QVERIFY(link->isVisible());
        auto* panel = test.Child<QComboBox>("cmbPanel");
        // An empty answer stands for a cancelled chooser, which must leave "Select..." and keep
        // New disabled.
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(panel->currentIndex(), 0); // cancelled
        QVERIFY(!test.Child<QPushButton>("btnNew")->isEnabled());
        answer = pfDLNX;
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(panel->currentIndex(), 2);
        QCOMPARE(test.window->ChosenPanelFamily(), pfDLNX);
        QVERIFY(test.Child<QPushButton>("btnNew")->isEnabled());
    }

    void aRecentFileOpensOnlyWhenItExists() {
        TCardTestEnvironment environment;
        QTemporaryDir folder;
        const QString existing = folder.filePath("site.mtl");
        const QString missing = folder.filePath("gone.mtl");
        TLocalisation localisation;
        WriteLabelFile(localisation, existing.toStdString(), pfDLNX, 19, std::filesystem::file_time_type::clock::now());
        TStartUnderTest test(1, {missing, existing});
        auto* recent = test.Child<TStartList>("vstRecentFiles");
        QCOMPARE(recent->count(), 2);
        QCOMPARE(recent->item(1)->text(), QStringLiteral("site.mtl"));

        test.AnswerNextMessage();
        test.ClickRow(*recent, 0);
        QVERIFY(test.window->isVisible());
        QCOMPARE(test.mainWindow->openDocumentCalls, 0);
        QCOMPARE(test.messageCaption, QStringLiteral("Open"));
        QCOMPARE(recent->count(), 1);
        test.messageCaption.clear();
        test.ClickRow(*recent, 0);
        QVERIFY(test.Closed());
        QCOMPARE(test.mainWindow->CurrentFileName(), existing);
        QCOMPARE(test.mainWindow->document.PanelFamily(), pfDLNX);
        QCOMPARE(test.mainWindow->productCode, 0);
        QCOMPARE(test.mainWindow->StartOption(), 1);
        QVERIFY(test.messageCaption.isEmpty());
    }

    // New and Help are made when first shown, in their places, with the fonts and the
    // What's this? link they would have had; the window keeps its size.
    void theNewAndHelpPagesAreMadeWhenFirstShown() {
        TCardTestEnvironment environment;
        TStartUnderTest test(0);
        test.window->SetPanelTypeChooser([](QWidget*) { return std::optional<TPanelFamily>(pfDLNX); });
        const QSize size = test.window->size();
        // Neither the panel box nor the Help page exists before its page is first shown.
        QVERIFY(!test.Child<QComboBox>("cmbPanel"));
        QVERIFY(!test.Child<QWidget>("pgHelp"));
        auto* pages = test.Child<TStartList>("vstPages");
        auto* stack = test.Child<QStackedWidget>("pgcPages");
        const QFont title = stack->widget(TfrmGettingStarted::pgRecommended)
                                ->findChild<QLabel*>(QStringLiteral("lblPageTitle"))
                                ->font();
        for (const auto& [page, name] : {std::pair{int(TfrmGettingStarted::pgNew), "pgNew"},
                                         std::pair{int(TfrmGettingStarted::pgHelp), "pgHelp"}}) {
            pages->setCurrentRow(page);
            // The stack already has five pages, and the newly made page sits at its own index with
            // the same title font as Recommended.
            QCOMPARE(stack->count(), 5);
            QCOMPARE(stack->currentWidget()->objectName(), QLatin1String(name));
            QCOMPARE(stack->indexOf(test.Child<QWidget>(name)), page);
            QVERIFY(stack->currentWidget()->isVisible());
            QCOMPARE(stack->currentWidget()->findChild<QLabel*>(QStringLiteral("lblPageTitle"))->font(), title);
        }
        // Making the pages on demand must not resize the window.
        QCOMPARE(test.window->size(), size);
        pages->setCurrentRow(TfrmGettingStarted::pgNew);
        auto* panel = test.Child<QComboBox>("cmbPanel");
        QCOMPARE(panel->count(), 3);
        QCOMPARE(panel->font(), test.Child<QComboBox>("cmbLanguage")->font());
        QVERIFY(!test.Child<QLabel>("lblWhatsThis")->isHidden());
        QTest::mouseClick(test.Child<QLabel>("lblWhatsThis"), Qt::LeftButton);
        QCOMPARE(panel->currentIndex(), 2);
        QVERIFY(test.Child<QPushButton>("btnNew")->isEnabled());
    }

    void openFromThePageListKeepsThePage() {
        TCardTestEnvironment environment;
        QTemporaryDir folder;
        const QString chosen = folder.filePath("chosen.mtl");
        TLocalisation localisation;
        WriteLabelFile(localisation, chosen.toStdString(), pfKAV, 19, std::filesystem::file_time_type::clock::now());
        TStartUnderTest test(0);
        auto* pages = test.Child<TStartList>("vstPages");

        // An empty file name stands for a cancelled open dialog. The page list then goes back to
        // the page shown before Open, here Recommended.
        TfrmGettingStarted::SetNextOpenFileNameForTests(QString()); // cancelled
        test.ClickRow(*pages, TfrmGettingStarted::pgOpen);
        QVERIFY(test.window->isVisible());
        QCOMPARE(pages->currentRow(), int(TfrmGettingStarted::pgRecommended));
        QCOMPARE(int(test.window->CurrentPage()), int(TfrmGettingStarted::pgRecommended));

        TfrmGettingStarted::SetNextOpenFileNameForTests(chosen);
        pages->setCurrentRow(TfrmGettingStarted::pgOpen);
        // Enter on the Open row opens the dialog just as a click does. The answer armed above is
        // used and the chosen file is opened.
        QTest::keyClick(pages, Qt::Key_Return);
        QVERIFY(test.Closed());
        QCOMPARE(test.mainWindow->CurrentFileName(), chosen);
        // The folder of the opened file is expected to become the window's file folder.
        QCOMPARE(test.window->FileFolder(), folder.path());
    }
};

QTEST_MAIN(FormGettingStartedTest)
#include "FormGettingStartedTest.moc"
