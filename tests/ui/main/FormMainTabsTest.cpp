// The main window makes a tab's grid only when the tab first shows or when something asks
// for it. These tests hold a window that makes its grids late against one that made them
// all at once, and check that nothing the user or the program sees tells them apart.
#include "MainWindowTestSupport.h"

#include "document/QZLabel.h"
#include "ui/main/LabelCounterPanel.h"
#include "ui/main/LabelGrid.h"
#include "ui/main/LabelGridModel.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include <fstream>
#include <functional>

using namespace nomenta;
using namespace nomenta::test;

namespace {

// Path of the window's settings file, derived from the test program's own base name through
// TMainSettings::DefaultPath. A test writes this file before a window is made, so the window
// starts with the tab and focus given there.
std::string WindowSettingsPath() {
    return TMainSettings::DefaultPath(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString());
}

// The parent folders are created first because the settings folder may not exist yet. Binary mode
// writes the text byte for byte, with no newline translation.
void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Assumes the window has a QTabWidget named pgCtrlMain: the found pointer is used without a check.
QTabWidget& Tabs(const TfrmMain& window) {
    return *window.findChild<QTabWidget*>(QStringLiteral("pgCtrlMain"));
}

// Only grids that exist at the time of the call are found, so the list tells which tabs have had
// their grid made. Sorting keeps the result independent of the order in which they were made.
QStringList MadeGrids(const TfrmMain& window) {
    QStringList names;
    for (const TLabelGrid* grid : window.findChildren<TLabelGrid*>())
        names << grid->objectName();
    names.sort();
    return names;
}

// Appends a label to a list and tells the window, as a document filler does.
TQZLabel& AddLabel(TfrmMain& window, TLabelCategory category, int number, const std::u16string& name) {
    TQZLabelList& list = window.Document().List(category);
    auto made = list.NewLabel();
    made->Number = number;
    // Number 7 gets the default name "extra 7", which sets these rows apart from the document's
    // own labels in Rows.
    made->DefaultName = "extra " + std::to_string(number);
    TQZLabel& label = list.Add(std::move(made));
    label.SetLabelName(name);
    list.RaiseLabelAdded(&window.Document(), label);
    return label;
}

// What a grid shows of each row, in display order.
QStringList Rows(const TLabelGrid& grid) {
    QStringList rows;
    for (int row = 0; row < grid.RowCount(); ++row) {
        const TQZLabel* label = grid.LabelAtRow(row);
        // The arg call with two strings fills %2 and %3 together. A label numbered 7 with default
        // name "extra 7" and name "Back gate" gives "7|extra 7|Back gate|" followed by its status.
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(label->Number)
                    .arg(QString::fromStdString(label->DefaultName), QString::fromStdU16String(label->LabelName()))
                    .arg(label->Status());
    }
    return rows;
}

// Records everything about a grid's appearance except its rows. For each column it adds the header
// text and the hidden flag. It then adds ten entries: sort column and order, row height, the three
// fonts, focused row and column, scroll position and editing flag. That makes 2 × ColumnCount + 10
// strings in all.
QStringList Look(const TLabelGrid& grid) {
    QStringList look;
    for (int column = 0; column < TLabelGridModel::ColumnCount; ++column)
        look << grid.model()->headerData(column, Qt::Horizontal).toString()
             << QString::number(grid.isColumnHidden(column));
    look << QString::number(grid.header()->sortIndicatorSection())
         << QString::number(int(grid.header()->sortIndicatorOrder())) << QString::number(grid.RowHeight())
         << grid.font().toString() << grid.header()->font().toString() << grid.viewport()->font().toString()
         << QString::number(grid.FocusedRow()) << QString::number(grid.FocusedColumn())
         << QString::number(grid.verticalScrollBar()->value()) << QString::number(grid.IsEditing());
    return look;
}

// Five strings: the panel's total and done counts, the count label's text, and the bar's tooltip
// and format.
QStringList Counter(TLabelCounterPanel& panel) {
    return {QString::number(panel.Progress().Total), QString::number(panel.Progress().Done), panel.CountLabel()->text(),
            panel.Bar()->toolTip(), panel.Bar()->format()};
}

using TOperation = std::function<void(TfrmMain&)>;

} // namespace

// Lets QTest::addColumn and QFETCH carry a std::function, so each data row can hold the operation
// to run.
Q_DECLARE_METATYPE(TOperation)

class FormMainTabsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { CloseSecondaryWindowsAtOnce(); }

    // The settings column is the whole settings file. The stored tab index counts from 0 while
    // grid names count tabs from 1, so TabIndex=4 gives vstLabel_5.
    void onlyTheShownTabIsMadeAtTheStart_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("grid");
        QTest::newRow("first run") << ""
                                   << "vstLabel_1";
        QTest::newRow("tab of the last run") << "[pgCtrlMain]\nTabIndex=4\n"
                                             << "vstLabel_5";
    }
    void onlyTheShownTabIsMadeAtTheStart() {
        QFETCH(QString, settings);
        QFETCH(QString, grid);
        TTestDocuments documents;
        // Written even when empty, so a settings file left by an earlier test cannot choose the
        // tab.
        WriteText(WindowSettingsPath(), settings.toStdString());
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        auto window = ShowStartedMainWindow(localisation);
        QVERIFY(window);
        // Exactly one grid: the one on the tab shown at start.
        QCOMPARE(MadeGrids(*window), QStringList{grid});
        // Asking for a grid makes it, on a tab that has not shown.
        QVERIFY(window->Grid(7).RowCount() > 0);
        // The shown tab's grid plus tab 7's, nothing more.
        QCOMPARE(MadeGrids(*window).size(), 2);
        // The window is destroyed before its localisation is stopped, the reverse of the order in
        // which they were made.
        window.reset();
        StopLocalisation(localisation);
    }

    void aTabMadeLateShowsWhatATabMadeAtTheStartShows_data() {
        // Each row is an operation run on a shown window before its tabs are walked. The test runs
        // it twice, once for each window.
        QTest::addColumn<TOperation>("operation");
        QTest::newRow("start") << TOperation([](TfrmMain&) {});
        QTest::newRow("new DL/NX document") << TOperation(
            [](TfrmMain& window) { window.NewDocument(pfDLNX, LanguageChinese, QStringLiteral("Site.mtl")); });
        QTest::newRow("English names") << TOperation(
            [](TfrmMain& window) { window.NewDocument(pfKAV, 0, QStringLiteral("Site.mtl")); });
        QTest::newRow("panel family set") << TOperation([](TfrmMain& window) { window.ApplyPanelFamily(pfDLNX); });
        QTest::newRow("named and done") << TOperation([](TfrmMain& window) {
            TQZLabelList& zones = window.Document().List(TLabelCategory::KAVZone);
            // A status alone tells nobody (the grids announce theirs); the name after it does.
            for (std::size_t i = 0; i < zones.Count(); i += 3) {
                // Every third zone is changed: i = 0 gets status 0 and "Zone A", i = 3 gets status
                // 1 and "Zone D", i = 6 gets status 0 and "Zone G".
                zones.Items(i).SetStatus(i % 2);
                zones.Items(i).SetLabelName(u"Zone " + std::u16string(1, char16_t(u'A' + i % 26)));
            }
        });
        // Rows that come after the last sort stay below the sorted ones.
        QTest::newRow("labels added after the sort") << TOperation([](TfrmMain& window) {
            AddLabel(window, TLabelCategory::KAVDoor, 7, u"Back gate");
            AddLabel(window, TLabelCategory::KAVDoor, 0, u"Front gate");
        });
        // Equal numbers keep the order in which the rows came.
        QTest::newRow("equal numbers sorted again") << TOperation([](TfrmMain& window) {
            AddLabel(window, TLabelCategory::KAVArea, 3, u"Second area three");
            AddLabel(window, TLabelCategory::KAVArea, 1, u"Second area one");
            window.ApplyPanelFamily(pfKAV);
        });
        QTest::newRow("file opened") << TOperation([](TfrmMain& window) {
            // The operation runs once for each window. The first run writes the file and the
            // second finds it and opens the same one, so both windows read identical bytes.
            const QString path = QDir(QString::fromUtf8(qgetenv("NOMENTA_DOCUMENTS_DIR"))).filePath("site.mtl");
            if (!QFileInfo::exists(path)) {
                TMTDataFile document(window.Document().Localisation());
                document.FillWithDefaultNames();
                document.SetPanelFamily(pfDLNX);
                // User item 4 gets a name and status 1, so the opened document differs from a
                // freshly filled one.
                document.List(TLabelCategory::DLNXUser).Items(4).SetLabelName(u"Caretaker");
                document.List(TLabelCategory::DLNXUser).Items(4).SetStatus(1);
                document.SaveToFile(path.toStdString());
            }
            window.OpenDocument(path);
        });
    }
    void aTabMadeLateShowsWhatATabMadeAtTheStartShows() {
        QFETCH(TOperation, operation);
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        // One window at a time, each the active one, as a user sees it.
        const auto seen = [&](bool allGridsFirst) {
            // Made inside the lambda and destroyed when it returns, so the two windows never exist
            // at the same time.
            auto window = std::make_unique<TfrmMain>(localisation);
            // Every grid made with the window, as the window once made them.
            if (allGridsFirst)
                for (int tab = 1; tab <= TfrmMain::TabCount; ++tab)
                    window->Grid(tab);
            window->show();
            window->activateWindow();
            // A window that does not show yields a single entry, and that entry then fails the
            // comparison with vstLabel_1 below.
            if (!QTest::qWaitForWindowExposed(window.get()) || !QTest::qWaitForWindowActive(window.get()))
                return QStringList{QStringLiteral("not shown")};
            // Lets the work queued by showing finish before the operation runs.
            QCoreApplication::processEvents();
            operation(*window);
            QStringList seen;
            // Taken before any tab is walked, so it holds only the grids made by showing and by
            // the operation.
            if (!allGridsFirst)
                seen << MadeGrids(*window);
            for (int tab = 1; tab <= TfrmMain::TabCount; ++tab) {
                Tabs(*window).setCurrentIndex(tab - 1);
                // Processing events after the switch lets the tab show. On the late window its
                // grid is therefore made by showing, not by the Grid call below.
                QCoreApplication::processEvents();
                TLabelGrid& grid = window->Grid(tab);
                // Position and size are compared too, so a grid made late must be laid out exactly
                // like one made with the window.
                const QRect place = grid.geometry();
                seen << Tabs(*window).tabText(tab - 1) << Rows(grid) << Look(grid) << Counter(window->CounterPanel(tab))
                     << QString::number(grid.isVisible()) << QString::number(grid.hasFocus())
                     << QStringLiteral("%1,%2 %3x%4")
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height());
            }
            return seen;
        };
        const QStringList early = seen(true);
        QStringList late = seen(false);
        // Only the shown tab's grid was made before the tabs were walked.
        QCOMPARE(late.takeFirst(), QStringLiteral("vstLabel_1"));
        QCOMPARE(late, early);
        StopLocalisation(localisation);
    }

    // The focus of the last run lands on a grid made late as on one made at once, and the
    // start's new document takes it off both.
    void theFocusOfTheLastRunReachesAGridMadeLate_data() {
        QTest::addColumn<bool>("beforeTheStartMessage");
        QTest::newRow("asked for before the new document") << true;
        QTest::newRow("asked for after it") << false;
    }
    void theFocusOfTheLastRunReachesAGridMadeLate() {
        QFETCH(bool, beforeTheStartMessage);
        TTestDocuments documents;
        // Both windows read this file. It selects the first tab at start and stores a label number
        // and column for tabs 3 and 5.
        WriteText(WindowSettingsPath(), "[pgCtrlMain]\nTabIndex=0\n[vstLabel_3]\nNumber=40\nColumn=2\n"
                                        "[vstLabel_5]\nNumber=9\nColumn=3\n");
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        // early has every grid before it shows; late makes the grids of tabs 3 and 5 only when
        // they are asked for below.
        auto early = std::make_unique<TfrmMain>(localisation);
        for (int tab = 1; tab <= TfrmMain::TabCount; ++tab)
            early->Grid(tab);
        auto late = std::make_unique<TfrmMain>(localisation);
        early->show();
        late->show();
        // With the data row false, events run after showing, so the start's new document has
        // already been handled when the grids are asked for.
        if (!beforeTheStartMessage) {
            QVERIFY(QTest::qWaitForWindowExposed(late.get()));
            QCoreApplication::processEvents();
        }
        for (int tab : {3, 5}) {
            // late->Grid(tab) makes the grid during this call, and its look, focus included, must
            // already match early's.
            QCOMPARE(Look(late->Grid(tab)), Look(early->Grid(tab)));
            const TQZLabel* label = late->Grid(tab).FocusedLabel();
            // The focus holds a label only when the grid is asked for before the new document.
            QCOMPARE(label != nullptr, beforeTheStartMessage);
        }
        if (beforeTheStartMessage) {
            QCOMPARE(late->Grid(3).FocusedLabel()->Number, 40);
            // The stored column 2 comes back as the label name column.
            QCOMPARE(late->Grid(3).FocusedColumn(), int(TLabelGridModel::ColumnLabelName));
            // The status column is not shown: its row's label cell takes the focus.
            QCOMPARE(late->Grid(5).FocusedLabel()->Number, 9);
            QCOMPARE(late->Grid(5).FocusedColumn(), int(TLabelGridModel::ColumnLabelName));
        }
        // Both windows are destroyed before their shared localisation is stopped.
        late.reset();
        early.reset();
        StopLocalisation(localisation);
    }

    void theSearchFindsALabelOnATabNeverShown() {
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        auto window = ShowStartedMainWindow(localisation);
        QVERIFY(window);
        TQZLabelList& doors = window->Document().List(TLabelCategory::KAVDoor);
        TQZLabel& gate = doors.Items(11);
        gate.SetLabelName(u"Loading bay gate");
        // Tab 5's grid does not exist yet, so the search has to find the label in the document's
        // list rather than in a grid.
        QVERIFY(!window->findChild<TLabelGrid*>(QStringLiteral("vstLabel_5")));

        // Part of the name is enough for a match.
        window->findChild<QComboBox*>(QStringLiteral("cbxSearch"))->setEditText(QStringLiteral("bay gate"));
        window->findChild<QAction*>(QStringLiteral("ActSearch"))->trigger();

        // Index 4 is the zero-based index of tab 5.
        QCOMPARE(Tabs(*window).currentIndex(), 4);
        TLabelGrid& grid = window->Grid(5);
        QVERIFY(grid.isVisible());
        QCOMPARE(grid.FocusedLabel(), &gate);
        // Display row 11, the same as the label's position in the list.
        QCOMPARE(grid.FocusedRow(), 11);
        window.reset();
        StopLocalisation(localisation);
    }
};

QTEST_MAIN(FormMainTabsTest)
#include "FormMainTabsTest.moc"
