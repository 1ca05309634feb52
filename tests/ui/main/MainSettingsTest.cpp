/*
 * Checks that the main window's settings are read with defaults for missing or unreadable values,
 * written in full by one call, and read back by a fresh TMainSettings over the same path. The
 * settings-only slots build their own ini files in a TTestDocuments folder. The window slots first
 * write the file at WindowSettingsPath, start the main window, then close it so it stores its
 * state. A second TMainSettings or a second window then shows what came back. Recent files are
 * checked for the order AddRecentFile gives and for what the RecentFileUsable filter lets through
 * on fake removable drives.
 */
#include "MainWindowTestSupport.h"

#include "support/linux/FakeDrives.h"
#include "ui/main/LabelGrid.h"
#include "ui/main/LabelGridModel.h"
#include "ui/main/MainSettings.h"

#include <QFile>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace nomenta;
using namespace nomenta::test;

namespace {

// Reads the whole file byte for byte; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Creates any missing parent folders first, so a test can put a settings file in a folder that
// does not exist yet.
void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The settings file the main window of this test program reads and writes.
std::string WindowSettingsPath() {
    // The executable's base name, without folder or suffix, is the program name given to
    // DefaultPath.
    return TMainSettings::DefaultPath(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString());
}

// Keeps the order of the paths, so the result can be compared directly with the window's
// QStringList of recent files.
QStringList Paths(const std::vector<std::string>& paths) {
    QStringList list;
    for (const std::string& path : paths)
        list.append(QString::fromStdString(path));
    return list;
}

// Gives the file one byte of content and returns its path, so a file can be created and named in
// one expression.
std::string Touch(const std::string& path) {
    WriteText(path, "x");
    return path;
}

} // namespace

class MainSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Getting Started, which the main window opens at start, closes at once.
    void init() { CloseSecondaryWindowsAtOnce(); }
    void aMissingFileGivesTheDefaults() {
        TTestDocuments documents;
        // The file is never created, so every getter falls back: font size 12, no stored window
        // place, tab 0, -1 for focus number and column, start option 0 and no recent files.
        TMainSettings settings(documents.File("none.ini").toStdString());
        QCOMPARE(settings.LastFolder(), std::string());
        QCOMPARE(settings.FontSize(), 12);
        QVERIFY(!settings.WindowPlace().Stored);
        QCOMPARE(settings.TabIndex(), 0);
        QCOMPARE(settings.GridFocus(4).Number, -1);
        QCOMPARE(settings.GridFocus(4).Column, -1);
        QCOMPARE(settings.StartOption(), 0);
        QVERIFY(settings.RecentFiles({}).empty());
    }

    void theSettingsFileLivesInTheDataFolder() {
        TTestDocuments documents;
        // The argument becomes the file's base name with .ini added, inside a two-level subfolder
        // of the path TTestDocuments supplies.
        const std::string path = TMainSettings::DefaultPath("nomenta");
        QCOMPARE(QString::fromStdString(path),
                 documents.Path() + QStringLiteral("/Orvanex Security Systems/Touchscreen Nomenta/nomenta.ini"));
    }

    void badNumbersGiveTheirDefaults() {
        TTestDocuments documents;
        const std::string path = documents.File("bad.ini").toStdString();
        // Each value that is not a number falls back to its own default, while a section that is
        // present still counts. MainForm exists, so the place is Stored with width 800, height 600
        // and state 0. vstLabel_2 keeps Number 7, and its missing Column gives -1.
        WriteText(path, "[Font]\nSize=big\n[MainForm]\nWidth=wide\nWindowState=x\n[vstLabel_2]\nNumber=7\n");
        TMainSettings settings(path);
        QCOMPARE(settings.FontSize(), 12);
        const TWindowPlace place = settings.WindowPlace();
        QVERIFY(place.Stored);
        QCOMPARE(place.Width, 800);
        QCOMPARE(place.Height, 600);
        QCOMPARE(place.State, 0);
        QCOMPARE(settings.GridFocus(2).Number, 7);
        QCOMPARE(settings.GridFocus(2).Column, -1);
    }

    void aFullWriteStoresEveryKey() {
        TTestDocuments documents;
        const std::string path = documents.File("all.ini").toStdString();
        // Stale recent entries beyond the written count stay as they are.
        WriteText(path, "[MostRecentUsedFiles]\nMruFile3=old3\nMruFile7=old7\n");
        TMainSettingsSnapshot snapshot;
        snapshot.LastFolder = "/labels";
        snapshot.CurrentFileName = "/labels/site.mtl";
        snapshot.FontSize = 14;
        // Fields in the order Stored, Left, Top, Width, Height, State, as the reads below confirm.
        snapshot.Window = {true, 10, 20, 1000, 700, 2};
        snapshot.TabIndex = 4;
        // Snapshot slots are zero-based while GridFocus takes the one-based tab: Grids[0] comes
        // back as GridFocus(1), Grids[2] as GridFocus(3) and Grids[5] as GridFocus(6).
        snapshot.Grids[0] = TGridFocus{3, 2};
        snapshot.Grids[2] = TGridFocus{12, 3};
        snapshot.Grids[5] = TGridFocus{1, -1};
        snapshot.RecentFiles = {"/a.mtl", "/b.mtl"};
        {
            // The scope ends this object before a second one opens the path, so the checks below
            // see only what reached the file.
            TMainSettings settings(path);
            // The start option is set on the object before WriteAll, which writes it with the
            // rest; 0x81 given here is read back as 1.
            settings.StoreStartOption(0x81);
            QVERIFY(settings.WriteAll(snapshot));
        }
        TMainSettings settings(path);
        QCOMPARE(settings.LastFolder(), std::string("/labels"));
        // The current file name has no getter of its own, so it is read through the raw ini.
        QCOMPARE(settings.Ini().GetString("QZ File", "Name"), std::string("/labels/site.mtl"));
        QCOMPARE(settings.FontSize(), 14);
        const TWindowPlace place = settings.WindowPlace();
        QCOMPARE(place.Left, 10);
        QCOMPARE(place.Top, 20);
        QCOMPARE(place.Width, 1000);
        QCOMPARE(place.Height, 700);
        QCOMPARE(place.State, 2);
        QCOMPARE(settings.TabIndex(), 4);
        QCOMPARE(settings.GridFocus(1).Number, 3);
        QCOMPARE(settings.GridFocus(1).Column, 2);
        // The hidden Status column is stored as the label column.
        QCOMPARE(settings.GridFocus(3).Column, 2);
        QCOMPARE(settings.GridFocus(6).Number, 1);
        QCOMPARE(settings.GridFocus(6).Column, -1);
        // Grids[1] was left at its default, so no section is written for the second grid.
        QCOMPARE(settings.Ini().FindSection("vstLabel_2"), -1);
        QCOMPARE(settings.StartOption(), 1);
        // The two new entries take MruFile1 and MruFile2. MruFile3 and MruFile7 are left alone and
        // read back after them, with the gap between them skipped.
        QCOMPARE(settings.RecentFiles({}), (std::vector<std::string>{"/a.mtl", "/b.mtl", "old3", "old7"}));
    }

    void aFailedWriteSaysWhy() {
        TTestDocuments documents;
        // The settings folder's place is taken by a file, so the file cannot be written there.
        const std::string blocker = Touch(documents.File("blocker").toStdString());
        TMainSettings settings(blocker + "/nomenta.ini");
        std::string error;
        // WriteAll must fail, give a message through the error pointer, and leave the blocking
        // file's single byte as it was.
        QVERIFY(!settings.WriteAll(TMainSettingsSnapshot{}, &error));
        QVERIFY(!error.empty());
        QCOMPARE(ReadText(blocker), std::string("x"));
    }

    void recentFilesMoveToTheTop() {
        std::vector<std::string> files;
        AddRecentFile(files, "/one.mtl");
        AddRecentFile(files, "/two.mtl");
        AddRecentFile(files, "/three.mtl");
        QCOMPARE(files, (std::vector<std::string>{"/three.mtl", "/two.mtl", "/one.mtl"}));
        // Adding the entry that is already on top leaves the order unchanged.
        AddRecentFile(files, "/three.mtl");
        QCOMPARE(files, (std::vector<std::string>{"/three.mtl", "/two.mtl", "/one.mtl"}));
        // Matching ignores case: "/ONE.mtl" takes the place of "/one.mtl" and moves to the top in
        // its new spelling, so three entries remain.
        AddRecentFile(files, "/ONE.mtl");
        QCOMPARE(files, (std::vector<std::string>{"/ONE.mtl", "/three.mtl", "/two.mtl"}));
    }

    void recentFilesOnRemovableDrivesMustBeOnFat() {
        TTestDocuments documents;
        TFakeDrives drives;
        const std::string fat = drives.AddCard("FATCARD", true);
        const std::string other = drives.AddVolume("EXFAT", "exfat", TFakeDriveKind::UsbDrive);
        drives.Apply();
        const std::string onFat = Touch(fat + "/a.mtl");
        const std::string onOther = Touch(other + "/b.mtl");
        const std::string local = Touch(documents.File("c.mtl").toStdString());
        // A file in a local folder passes. On removable drives only the FAT card passes and the
        // exFAT USB volume fails. A file that does not exist fails too.
        QVERIFY(RecentFileUsable(onFat));
        QVERIFY(!RecentFileUsable(onOther));
        QVERIFY(RecentFileUsable(local));
        QVERIFY(!RecentFileUsable(documents.File("gone.mtl").toStdString()));

        const std::string path = documents.File("recent.ini").toStdString();
        WriteText(path, "[MostRecentUsedFiles]\nMruFile1=" + onOther + "\nMruFile2=\nMruFile3=" + local +
                            "\nMruFile4=" + onFat + "\nMruFile5=" + local + "\n");
        TMainSettings settings(path);
        // The filter drops the exFAT entry and the empty MruFile2 but keeps both copies of the
        // local file, so reading does not remove duplicates.
        QCOMPARE(settings.RecentFiles(RecentFileUsable), (std::vector<std::string>{local, onFat, local}));
    }

    void theWindowStartsMaximisedWithoutAStoredPlace() {
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        auto window = ShowStartedMainWindow(localisation);
        QVERIFY(window);
        QVERIFY(window->isMaximized());
        QCOMPARE(window->findChild<QTabWidget*>(QStringLiteral("pgCtrlMain"))->currentIndex(), 0);
        // Font size 12 gives a row height of 30; theFontSizeSetsTheRowHeight shows 16 giving 38.
        QCOMPARE(window->GridFontSize(), 12);
        QCOMPARE(window->Grid(1).RowHeight(), 30);
        QCOMPARE(window->StartOption(), 0);
    }

    void theWindowPlaceRoundTrips_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("maximisedAgain");
        // state is what the window is put in before it closes, stored is the WindowState the file
        // must then hold, and maximisedAgain is how the next window opens.
        QTest::newRow("normal") << 0 << 0 << false;
        QTest::newRow("minimised") << 1 << 1 << false;
        QTest::newRow("maximised") << 2 << 2 << true;
    }

    void theWindowPlaceRoundTrips() {
        QFETCH(int, state);
        QFETCH(int, stored);
        QFETCH(bool, maximisedAgain);
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        // A stored place with WindowState 0 makes the first window open normal at exactly this
        // geometry, unlike the maximised start with no stored place.
        WriteText(WindowSettingsPath(), "[MainForm]\nLeft=40\nTop=30\nWidth=700\nHeight=500\nWindowState=0\n");
        {
            auto window = ShowStartedMainWindow(localisation);
            QVERIFY(window);
            QVERIFY(!window->isMaximized());
            QCOMPARE(window->geometry(), QRect(40, 30, 700, 500));
            if (state == 1)
                window->showMinimized();
            else if (state == 2)
                window->showMaximized();
            // Keeps processing events until the window reports the expected state, since the
            // change can arrive after the call returns.
            QTRY_COMPARE(window->isMinimized(), state == 1);
            QVERIFY(window->close());
        }
        TMainSettings settings(WindowSettingsPath());
        QCOMPARE(settings.WindowPlace().State, stored);
        // Width stays 700 for all three states, so minimising or maximising does not overwrite the
        // stored normal size.
        QCOMPARE(settings.WindowPlace().Width, 700);
        auto window = ShowStartedMainWindow(localisation);
        QVERIFY(window);
        QCOMPARE(window->isMaximized(), maximisedAgain);
        // A stored minimised state (1) reopens as a normal window at the stored place.
        QVERIFY(!window->isMinimized());
        if (!maximisedAgain)
            QCOMPARE(window->geometry(), QRect(40, 30, 700, 500));
    }

    void gridsShowTheirFirstRowsDespiteARestoredFocus_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("start") << "start";
        QTest::newRow("new") << "new";
        QTest::newRow("open") << "open";
    }
    void gridsShowTheirFirstRowsDespiteARestoredFocus() {
        QFETCH(QString, operation);
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        // Tab 1 is shown; the grids of tabs 2 and 3 had a focused row far down.
        WriteText(WindowSettingsPath(), "[MainForm]\nLeft=0\nTop=0\nWidth=800\nHeight=400\nWindowState=0\n"
                                        "[pgCtrlMain]\nTabIndex=0\n[vstLabel_2]\nNumber=10\nColumn=2\n"
                                        "[vstLabel_3]\nNumber=40\nColumn=2\n");
        auto window = ShowStartedMainWindow(localisation);
        QVERIFY(window);
        if (operation == "new") {
            window->NewDocument(pfKAV, LanguageChinese, QStringLiteral("Untitled.mtl"));
        } else if (operation == "open") {
            const QString path = documents.File(QStringLiteral("labels.mtl"));
            QVERIFY(window->SaveDocumentTo(path));
            QVERIFY(window->OpenDocument(path));
        }
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("pgCtrlMain"));
        for (int tab : {2, 3}) {
            // Grid tabs are numbered from 1 and the tab widget's index from 0, so tab 2 is index
            // 1.
            tabs->setCurrentIndex(tab - 1);
            QCoreApplication::processEvents();
            TLabelGrid& grid = window->Grid(tab);
            // With more than 40 rows, the stored focus rows 10 and 40 both lie inside the grid. A
            // scroll value of 0 and row 0 at the top therefore show that the grid did not scroll
            // to them.
            QVERIFY(grid.RowCount() > 40);
            QCOMPARE(grid.verticalScrollBar()->value(), 0);
            QCOMPARE(grid.indexAt(QPoint(4, 4)).row(), 0);
        }
    }

    void theFontSizeSetsTheRowHeight() {
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        WriteText(WindowSettingsPath(), "[Font]\nSize=16\n");
        auto window = ShowStartedMainWindow(localisation);
        QVERIFY(window);
        QCOMPARE(window->GridFontSize(), 16);
        // All nine grids follow the one stored font size.
        for (int tab = 1; tab <= 9; ++tab)
            QCOMPARE(window->Grid(tab).RowHeight(), 38);
        TLabelGrid& grid = window->Grid(1);
        // Checks the height a cell is actually laid out with, not only the height the grid
        // reports.
        QCOMPARE(grid.visualRect(grid.model()->index(0, 0)).height(), 38);
    }

    void theTabAndTheGridFocusAreStoredAndRestored() {
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        {
            auto window = ShowStartedMainWindow(localisation);
            QVERIFY(window);
            auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("pgCtrlMain"));
            tabs->setCurrentIndex(2);
            TLabelGrid& grid = window->Grid(3);
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                              grid.visualRect(grid.model()->index(4, TLabelGridModel::ColumnLabelName)).center());
            // The zero-based focused row 4 is stored below as Number 5, with the label-name column
            // stored as Column 2.
            QCOMPARE(grid.FocusedRow(), 4);
            QVERIFY(window->close());
        }
        TMainSettings settings(WindowSettingsPath());
        // The tab is stored as the widget's zero-based index, while the grid sections use
        // one-based tab numbers.
        QCOMPARE(settings.TabIndex(), 2);
        QCOMPARE(settings.GridFocus(3).Number, 5);
        QCOMPARE(settings.GridFocus(3).Column, 2);
        // Grid 4 was never touched, so no section is written for it.
        QCOMPARE(settings.Ini().FindSection("vstLabel_4"), -1);

        auto window = ShowStartedMainWindow(localisation);
        QVERIFY(window);
        QCOMPARE(window->findChild<QTabWidget*>(QStringLiteral("pgCtrlMain"))->currentIndex(), 2);
    }

    void tenRecentFilesKeepEightInTheFile() {
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        std::vector<std::string> paths;
        {
            auto window = ShowStartedMainWindow(localisation);
            QVERIFY(window);
            for (int i = 1; i <= 10; ++i) {
                const QString path = documents.File(QStringLiteral("labels-%1.mtl").arg(i));
                QVERIFY(window->SaveDocumentTo(path));
                // Inserting at the front keeps the list newest first, as the window's is, so
                // paths[0] is labels-10.
                paths.insert(paths.begin(), path.toStdString());
            }
            // Opening the third newest file moves it to the top of the window's list.
            window->OpenDocument(QString::fromStdString(paths[2]));
            // Moves element 2 to the front and shifts elements 0 and 1 down by one, matching the
            // window's new order.
            std::rotate(paths.begin(), paths.begin() + 2, paths.begin() + 3);
            QCOMPARE(window->RecentFiles(), Paths(paths));
            QVERIFY(window->close());
        }
        TMainSettings settings(WindowSettingsPath());
        // The window holds all ten, but the file keeps only the first eight, and a new window
        // started from it shows just those eight.
        const std::vector<std::string> eight(paths.begin(), paths.begin() + 8);
        QCOMPARE(settings.RecentFiles(RecentFileUsable), eight);
        // The last folder follows the folder the documents were saved in and opened from.
        QCOMPARE(settings.LastFolder(), documents.Path().toStdString());
        auto window = ShowStartedMainWindow(localisation);
        QVERIFY(window);
        QCOMPARE(window->RecentFiles(), Paths(eight));
        QCOMPARE(window->LastFolder(), documents.Path());
    }
};

QTEST_MAIN(MainSettingsTest)
#include "MainSettingsTest.moc"
