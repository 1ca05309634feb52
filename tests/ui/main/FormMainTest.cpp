/*
 * Tests the main window from outside through its named widgets, actions and document. They cover
 * its state at start, its texts in both interface languages, its pictures and keyboard access, the
 * editing, copying, deleting and sorting of labels in the grids, and switching between panel
 * families. They also cover saving and opening, including the ways these fail, the questions asked
 * before a document is replaced or the window closes, and the status bar texts. Each test builds
 * its own WindowUnderTest. Questions and file dialogs are answered through hooks that record what
 * was asked, and cleanup clears the hooks after every test.
 */
#include "MainWindowTestSupport.h"
#include "ui/widgets/QtText.h"

#include "document/QZLabel.h"
#include "support/MemoryLimit.h"
#include "ui/main/LabelEditDelegate.h"
#include "ui/main/LabelGrid.h"
#include "ui/main/LabelGridModel.h"
#include "ui/main/MainStatusBar.h"
#include "ui/start/FormGettingStarted.h"
#include "ui/widgets/FileDialogs.h"
#include "ui/widgets/KeyboardAccess.h"
#include "ui/widgets/MainIcons.h"
#include "ui/widgets/OrvanexMessageForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <optional>

using namespace nomenta;
using namespace nomenta::test;

namespace {

// Answers handed to the question box through AnswerNextQuestion; the data rows of the save-changes
// tests pick among them.
constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr int kCancel = 2;

// A started main window over a documents folder of its own, in the English interface.
class WindowUnderTest : public TStartedMainWindow {
public:
    using TStartedMainWindow::TStartedMainWindow;

    TLabelGrid& Grid(int tab) { return window->Grid(tab); }
    TQZLabelList& List(TLabelCategory category) { return Document().List(category); }

    // Shows the tab and clicks a cell of its grid (display row).
    void Click(int tab, int row, int column, Qt::KeyboardModifiers modifiers = {}) {
        Tabs()->setCurrentIndex(tab - 1);
        TLabelGrid& grid = Grid(tab);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers,
                          grid.visualRect(grid.model()->index(row, column)).center());
    }

    // The next "Save changes?" question gets the answer; the question is counted.
    void AnswerNextQuestion(int answer) {
        // The hook captures this, so it must not outlive the test object, and cleanup clears it.
        // The text of the box's Message label is recorded before the answer is returned.
        TOrvanexMessageForm::SetNextAnswerForTests([this, answer](TOrvanexMessageForm& box) {
            messages << box.findChild<QLabel*>(QStringLiteral("Message"))->text();
            return answer;
        });
    }
    // The next file dialog answers with the path; what it was asked is kept.
    void AnswerNextFileDialog(const QString& path) {
        // Each request is recorded before the path is returned. An empty path is passed on
        // unchanged, and the tests use it as a cancelled dialog.
        SetNextFileDialogAnswerForTests([this, path](const TFileDialogRequest& request) {
            fileRequests.push_back(request);
            return path;
        });
    }

    // Every question answered through the hooks, in order. Tests compare whole lists, so an extra
    // question fails them.
    QStringList messages;
    std::vector<TFileDialogRequest> fileRequests;
};

} // namespace

class FormMainTest : public QObject {
    Q_OBJECT
private slots:
    // Registered once before any test, so Qt's meta-type system can carry TQZLabel* values, for
    // instance in signals watched by a QSignalSpy.
    void initTestCase() { qRegisterMetaType<TQZLabel*>(); }
    // Getting Started, which the main window opens at start, closes at once.
    void init() { CloseSecondaryWindowsAtOnce(); }

    // Runs after every test, so an answer one test did not use cannot be taken by the next.
    void cleanup() {
        TOrvanexMessageForm::SetNextAnswerForTests({});
        SetNextFileDialogAnswerForTests({});
    }

    void startsWithANewChineseKAVDocument() {
        WindowUnderTest test;
        TfrmMain& window = *test.window;
        // The title holds the shown version and the display name of the new document.
        QCOMPARE(window.windowTitle(), QStringLiteral("Touchscreen Nomenta BETA Version 0.0.0 (Untitled.mtl)"));
        QCOMPARE(window.CurrentFileName(), QStringLiteral("Untitled.mtl"));
        QCOMPARE(test.Document().PanelFamily(), pfKAV);
        QCOMPARE(test.Document().Language(), LanguageChinese);
        QVERIFY(!test.Document().Modified());
        QCOMPARE(test.Tabs()->count(), 9);
        QCOMPARE(test.Tabs()->tabText(4), QStringLiteral("Doors"));
        QCOMPARE(test.Tabs()->currentIndex(), 0);
        // Default names come from the Chinese label language, and are the label names too.
        const TQZLabel& area = test.List(TLabelCategory::KAVArea).Items(0);
        // The Chinese default name of area 1 doubles as its label name.
        QCOMPARE(Q(area.LabelName()), QStringLiteral("\u5206\u533A 1"));
        QCOMPARE(test.Grid(1).RowCount(), 8);
        auto* product = window.findChild<QLabel*>(QStringLiteral("stbPanelProduct"));
        QVERIFY(product);
        QCOMPARE(product->text(), QStringLiteral("KAV | Chinese"));
        // Paste stays off because nothing has been copied yet; Find Next stays off because no
        // search has run yet.
        QVERIFY(!window.findChild<QAction*>(QStringLiteral("ActPasteLabel"))->isEnabled());
        QVERIFY(!window.findChild<QAction*>(QStringLiteral("ActFindNext"))->isEnabled());
        QCOMPARE(test.Action("actSearchAgain")->shortcut(), QKeySequence(Qt::Key_F3));
    }

    void theChineseInterfaceNamesEverything() {
        // The interface language comes from the system language the test window is started with.
        WindowUnderTest test(kChineseSystem);
        QCOMPARE(test.Tabs()->tabText(0), QStringLiteral("\u5206\u533A"));
        QCOMPARE(test.window->windowTitle(),
                 QStringLiteral("Touchscreen Nomenta BETA \u7248\u672C 0.0.0 (\u65E0\u6807\u9898.mtl)"));
        // The Open button keeps its English caption; its hint, on the button too, is Chinese.
        QCOMPARE(test.Action("actOpenButton")->text(), QStringLiteral("Open"));
        // The menu item for opening a file is translated, unlike the toolbar button's caption
        // checked just above.
        QVERIFY(test.Action("ActOpenFile")->text() != QStringLiteral("Open"));
        auto* openButton = test.window->findChild<QToolButton*>(QStringLiteral("btnOpen"));
        QVERIFY(openButton);
        QCOMPARE(openButton->toolTip(), QStringLiteral("打开"));
    }

    // The toolbar and the menus show the program's own pictures even on a desktop whose
    // icon theme has pictures of those names: the start never reads a theme's index.
    void theActionsShowTheProgramsPicturesWhateverTheIconTheme() {
        // Builds a theme named fake in a temporary folder, with red 22×22 pictures under three
        // standard action names.
        QTemporaryDir themes;
        QDir(themes.path()).mkpath(QStringLiteral("fake/22x22/actions"));
        QFile index(themes.filePath(QStringLiteral("fake/index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=fake\nDirectories=22x22/actions\n\n"
                    "[22x22/actions]\nSize=22\nContext=Actions\nType=Fixed\n");
        index.close();
        QImage red(22, 22, QImage::Format_ARGB32);
        red.fill(Qt::red);
        for (const char* name : {"document-open", "document-save", "edit-find"})
            QVERIFY(red.save(themes.filePath(QStringLiteral("fake/22x22/actions/%1.png").arg(name))));
        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString themeName = QIcon::themeName();
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("fake"));
        // The guard restores the theme name and search paths when the test leaves, including when
        // a check fails and returns early.
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeName(themeName);
            QIcon::setThemeSearchPaths(searchPaths);
        });
        // Proves that Qt sees the fake theme, so the comparison below would fail if the actions
        // took their pictures from it.
        QVERIFY(QIcon::hasThemeIcon(QStringLiteral("document-open")));

        WindowUnderTest test;
        const std::pair<const char*, TMainIcon> actions[] = {
            {"ActOpenFile", TMainIcon::Open}, {"ActSaveFile", TMainIcon::Save}, {"ActSearch", TMainIcon::Find}};
        // Each action's picture at 22 pixels must equal the program's own picture of the same
        // size.
        for (const auto& [name, icon] : actions)
            QCOMPARE(test.Action(name)->icon().pixmap(22).toImage(), MainIcon(icon).pixmap(22).toImage());
    }

    // Every menu item has its letter with Alt, unique in its menu, in both shipped
    // languages; every toolbar button is also a menu item (the toolbar's Open is Getting
    // Started) and takes the focus by Tab; the frequent commands have their standard keys.
    void menusAndToolbarsByKeyboard_data() {
        QTest::addColumn<int>("systemLanguage");
        QTest::addColumn<QString>("fileMenu");
        QTest::addColumn<QString>("translate");
        QTest::newRow("English") << kEnglishSystem << "&File"
                                 << "Trans&late";
        // Both menu captions mark F and L, so the Alt+F check below works in either language.
        QTest::newRow("Chinese") << kChineseSystem << QStringLiteral("文件(&F)") << QStringLiteral("翻译(&L)");
    }
    void menusAndToolbarsByKeyboard() {
        QFETCH(int, systemLanguage);
        QFETCH(QString, fileMenu);
        QFETCH(QString, translate);
        WindowUnderTest test(systemLanguage);
        QMenuBar* bar = test.window->menuBar();
        QCOMPARE(bar->actions().value(0)->text(), fileMenu);
        QCOMPARE(test.Action("ActTranslate")->text(), translate);
        QSet<QAction*> inMenus;
        // The grid's context menu, each menu of the menu bar, and nullptr standing for the bar
        // itself are all checked alike.
        QList<QMenu*> menus{test.window->findChild<QMenu*>(QStringLiteral("popupMenuVST"))};
        for (QAction* title : bar->actions())
            menus << title->menu();
        menus << nullptr; // the menu bar itself
        for (QMenu* menu : menus) {
            const QList<QAction*> actions = menu ? menu->actions() : bar->actions();
            QSet<QChar> letters;
            for (QAction* action : actions) {
                // Separators and hidden items need no letter.
                if (action->isSeparator() || !action->isVisible())
                    continue;
                inMenus << action;
                const QChar letter = MnemonicOf(action->text());
                QVERIFY2(!letter.isNull(), qPrintable(action->text()));
                // A letter may appear only once within the same menu; the set starts empty for
                // each menu.
                QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
                letters << letter;
                // The hint reads the caption without its letter.
                if (menu)
                    QVERIFY2(!action->toolTip().contains(QLatin1Char('&')), qPrintable(action->toolTip()));
            }
        }
        for (const char* name : {"tlbMain", "tlbSearch", "tlbTransfer"}) {
            auto* toolbar = test.window->findChild<QToolBar*>(QLatin1String(name));
            QVERIFY(!toolbar->accessibleName().isEmpty());
            for (QAction* action : toolbar->actions()) {
                // A widget of its own (the search box, the hit counter) is no button of an action.
                auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
                // Only buttons that show the action as their default action are checked; hidden
                // actions are skipped.
                if (!button || button->defaultAction() != action || !action->isVisible())
                    continue;
                QCOMPARE(button->focusPolicy(), Qt::TabFocus);
                // The toolbar's Open button has no menu item of its own, so its menu counterpart
                // is Getting Started.
                QAction* item = action == test.Action("actOpenButton") ? test.Action("ActGettingStarted") : action;
                QVERIFY2(inMenus.contains(item), qPrintable(action->objectName()));
            }
        }
        const std::pair<const char*, QKeySequence> keys[] = {
            {"ActOpenFile", QKeySequence::Open},         {"ActSaveFile", QKeySequence::Save},
            {"ActPrint", QKeySequence::Print},           {"ActSearch", QKeySequence::Find},
            {"ActInfo", QKeySequence::HelpContents},     {"ActFindPrevious", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
            {"actSearchAgain", QKeySequence(Qt::Key_F3)}};
        // Each action must have the key among its shortcuts, not necessarily as the first one.
        for (const auto& [name, key] : keys)
            QVERIFY2(test.Action(name)->shortcuts().contains(key), name);

        // Alt and the letter open the menu, as a person's keyboard does it.
        test.window->activateWindow();
        // The Alt key reaches the menu bar only once the window is active; QTRY waits for that to
        // happen.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(test.window.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        // The popup opens through the event loop, so the check retries until the File menu is the
        // active popup.
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(bar->actions().value(0)->menu()));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    void typingStopsAtTheMaximumAndCommitsTheName() {
        WindowUnderTest test;
        // A click on a label name cell opens an editor; the test expects one right away.
        test.Click(3, 0, TLabelGridModel::ColumnLabelName);
        QLineEdit* editor = test.Grid(3).LabelEditor();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Kitchen door"));
        // "Kitchen door" has 12 characters; typing stops at 8 and keeps "Kitchen ", with the
        // trailing blank.
        QCOMPARE(editor->text(), QStringLiteral("Kitchen "));
        const QModelIndex cell = test.Grid(3).model()->index(0, TLabelGridModel::ColumnLabelName);
        // The cell's counter shows the number of characters used out of the maximum.
        QCOMPARE(test.Grid(3).Delegate().CounterText(cell), QStringLiteral("8/8"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Return ends editing through the event loop, so the check retries until the grid has left
        // edit mode.
        QTRY_VERIFY(!test.window->ActiveGrid().IsEditing());
        const TQZLabel& zone = test.List(TLabelCategory::KAVZone).Items(0);
        // A blank has a GB2312 code: it stays.
        QCOMPARE(Q(zone.LabelName()), QStringLiteral("Kitchen "));
        // A committed name sets the status to 1 and marks the document modified.
        QCOMPARE(zone.Status(), 1);
        QVERIFY(test.Document().Modified());
    }

    void committingTheSameTextSetsTheStatusOnly() {
        WindowUnderTest test;
        const TQZLabel& zone = test.List(TLabelCategory::KAVZone).Items(1);
        const QString before = Q(zone.LabelName());
        // Display row 1 is zone item 1 under the grid's starting order by number.
        test.Click(3, 1, TLabelGridModel::ColumnLabelName);
        QLineEdit* editor = test.Grid(3).LabelEditor();
        QVERIFY(editor);
        editor->setText(before);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!test.window->ActiveGrid().IsEditing());
        QCOMPARE(zone.Status(), 1);
        QCOMPARE(Q(zone.LabelName()), before);
        // Committing an unchanged name marks the status only; the document stays unmodified.
        QVERIFY(!test.Document().Modified());
    }

    void aChineseDocumentLosesTheEuroSign_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("stored");
        // A Chinese document stores a different character in place of the euro sign, while
        // language 1 keeps it.
        QTest::newRow("Chinese") << int(LanguageChinese) << QStringLiteral("Safe\u3000");
        QTest::newRow("other") << 1 << QStringLiteral("Safe\u20AC");
    }

    void aChineseDocumentLosesTheEuroSign() {
        QFETCH(int, language);
        QFETCH(QString, stored);
        WindowUnderTest test;
        // The language of the new document comes from the data row; the panel family stays KAV.
        test.window->NewDocument(pfKAV, static_cast<std::uint8_t>(language), QStringLiteral("Untitled.mtl"));
        test.Click(2, 0, TLabelGridModel::ColumnLabelName);
        QLineEdit* editor = test.Grid(2).LabelEditor();
        QVERIFY(editor);
        editor->setText(QStringLiteral("Safe\u20AC"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!test.window->ActiveGrid().IsEditing());
        QCOMPARE(Q(test.List(TLabelCategory::KAVUser).Items(0).LabelName()), stored);
    }

    void deleteLabelEmptiesEverySelectedRow() {
        WindowUnderTest test;
        TQZLabelList& zones = test.List(TLabelCategory::KAVZone);
        // Six zones get status 1 so that the sixth, which stays out of the selection, shows the
        // delete reaches only selected rows.
        for (std::size_t i = 0; i < 6; ++i)
            zones.Items(i).SetStatus(1);
        // Clicks on the number column select rows without opening an editor; Ctrl adds rows 1 to 4
        // to row 0.
        test.Click(3, 0, TLabelGridModel::ColumnNumber);
        for (int row = 1; row < 5; ++row)
            test.Click(3, row, TLabelGridModel::ColumnNumber, Qt::ControlModifier);
        QCOMPARE(test.Grid(3).SelectedLabels().size(), 5u);
        test.Action("ActDeleteLabel")->trigger();
        for (std::size_t i = 0; i < 5; ++i) {
            QVERIFY(zones.Items(i).LabelName().empty());
            QCOMPARE(zones.Items(i).Status(), 0);
        }
        QVERIFY(!zones.Items(5).LabelName().empty());
        QCOMPARE(zones.Items(5).Status(), 1);
        QVERIFY(test.Document().Modified());
    }

    void ctrlVFillsTheOtherSelectedRows() {
        WindowUnderTest test;
        QApplication::clipboard()->setText(QStringLiteral("Garage"));
        test.Click(4, 0, TLabelGridModel::ColumnNumber);
        test.Click(4, 1, TLabelGridModel::ColumnNumber, Qt::ControlModifier);
        // The third row is added with Ctrl on the label column, which opens the editor on it while
        // rows 0 and 1 stay selected.
        test.Click(4, 2, TLabelGridModel::ColumnLabelName, Qt::ControlModifier);
        QLineEdit* editor = test.Grid(4).LabelEditor();
        QVERIFY(editor);
        editor->clear();
        // Ctrl+V in the editor pastes the clipboard text; Return then writes it to all three
        // selected rows.
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("Garage"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!test.window->ActiveGrid().IsEditing());
        const TQZLabelList& plans = test.List(TLabelCategory::KAVFloorPlan);
        for (std::size_t i = 0; i < 3; ++i) {
            QCOMPARE(Q(plans.Items(i).LabelName()), QStringLiteral("Garage"));
            QCOMPARE(plans.Items(i).Status(), 1);
        }
        // Row 3 was not selected and keeps its own name.
        QVERIFY(Q(plans.Items(3).LabelName()) != QStringLiteral("Garage"));
    }

    void copyEnablesPasteForEveryTab() {
        WindowUnderTest test;
        test.List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"Hall");
        test.Click(3, 0, TLabelGridModel::ColumnNumber);
        // Copy takes the selected zone's name; Paste becomes enabled at once, before any other tab
        // is shown.
        test.Action("ActCopyLabel")->trigger();
        QVERIFY(test.Action("ActPasteLabel")->isEnabled());
        test.Click(5, 1, TLabelGridModel::ColumnNumber);
        // Pasting on the doors tab names door 1 and sets its status, as typing does.
        test.Action("ActPasteLabel")->trigger();
        QCOMPARE(Q(test.List(TLabelCategory::KAVDoor).Items(1).LabelName()), QStringLiteral("Hall"));
        QCOMPARE(test.List(TLabelCategory::KAVDoor).Items(1).Status(), 1);
    }

    void headerClicksSortNaturally() {
        WindowUnderTest test;
        TQZLabelList& zones = test.List(TLabelCategory::KAVZone);
        const char16_t* names[] = {u"Zone 10", u"Zone 2", u"", u"zone 3"};
        for (std::size_t i = 0; i < 4; ++i)
            zones.Items(i).SetLabelName(names[i]);
        // The remaining zones get "~", so in ascending order the four names under test come first.
        for (std::size_t i = 4; i < zones.Count(); ++i)
            zones.Items(i).SetLabelName(u"~");
        test.Tabs()->setCurrentIndex(2);
        QHeaderView* header = test.Grid(3).header();
        const auto clickHeader = [&](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        };
        // Right after a rebuild the grid is sorted on the number, ascending: the first
        // click on another column sorts it descending.
        clickHeader(TLabelGridModel::ColumnLabelName);
        // Descending puts the empty name last; the test expects it to belong to the zone with
        // number 3.
        QCOMPARE(test.Grid(3).LabelAtRow(test.Grid(3).RowCount() - 1)->Number, 3);
        clickHeader(TLabelGridModel::ColumnLabelName);
        QStringList order;
        for (int row = 0; row < 4; ++row)
            order << Q(test.Grid(3).LabelAtRow(row)->LabelName());
        // Ascending: the empty name first, numbers within names compared as numbers (2, 3, 10) and
        // case ignored, so "zone 3" sits between "Zone 2" and "Zone 10".
        QCOMPARE(order, (QStringList{QString(), QStringLiteral("Zone 2"), QStringLiteral("zone 3"),
                                     QStringLiteral("Zone 10")}));
    }

    void aDLNXDocumentShowsItsTabsAndTheSiteNameLast() {
        WindowUnderTest test;
        test.window->NewDocument(pfDLNX, LanguageChinese, QStringLiteral("QZ80-DLNX.mtl"));
        QStringList captions;
        for (int i = 0; i < 9; ++i)
            captions << test.Tabs()->tabText(i);
        QCOMPARE(captions, (QStringList{"Areas", "Users", "Zones", "Floor Plans", "Outputs", "Modules",
                                        "Wireless Keypad", "Wireless Siren", "Wireless Repeater"}));
        TLabelGrid& grid = test.Grid(1);
        // Two area rows and then the site name; the site name row is the label object held in the
        // DLNXSiteName list.
        QCOMPARE(grid.RowCount(), 3);
        QCOMPARE(grid.LabelAtRow(0)->Number, 1);
        QCOMPARE(grid.LabelAtRow(1)->Number, 2);
        QCOMPARE(grid.LabelAtRow(2), &test.List(TLabelCategory::DLNXSiteName).Items(0));
        QCOMPARE(test.window->windowTitle(), QStringLiteral("Touchscreen Nomenta BETA Version 0.0.0 (QZ80-DLNX.mtl)"));
        QCOMPARE(test.window->findChild<QLabel*>(QStringLiteral("stbPanelProduct"))->text(),
                 QStringLiteral("DL/NX | Chinese"));
    }

    void applyPanelFamilyRebuildsTheGridsInPlace() {
        WindowUnderTest test;
        // The DL/NX output list is filled while the document is KAV, so the switch shows a name
        // set before it.
        test.List(TLabelCategory::DLNXOutput).Items(0).SetLabelName(u"Siren");
        test.window->ApplyPanelFamily(pfDLNX);
        QCOMPARE(test.Tabs()->tabText(4), QStringLiteral("Outputs"));
        QCOMPARE(Q(test.Grid(5).LabelAtRow(0)->LabelName()), QStringLiteral("Siren"));
        QCOMPARE(test.Grid(5).RowCount(), int(test.List(TLabelCategory::DLNXOutput).Count()));
        test.window->ApplyPanelFamily(pfKAV);
        QCOMPARE(test.Tabs()->tabText(4), QStringLiteral("Doors"));
        // Switching back shows the KAV door list in the same tab.
        QCOMPARE(test.Grid(5).RowCount(), int(test.List(TLabelCategory::KAVDoor).Count()));
    }

    void saveProposesTheNewNameAndOpenReadsItBack() {
        WindowUnderTest test;
        TfrmMain& window = *test.window;
        test.List(TLabelCategory::KAVZone).Items(4).SetLabelName(u"Office");
        test.List(TLabelCategory::KAVZone).Items(4).SetStatus(1);
        const QString path = test.documents.File(QStringLiteral("site"));
        test.AnswerNextFileDialog(path);
        test.Action("ActSaveFile")->trigger();
        QCOMPARE(test.fileRequests.size(), 1u);
        QCOMPARE(test.fileRequests[0].Kind, TFileDialogRequest::Save);
        // A document never saved proposes its display name and asks with a dialog.
        QCOMPARE(test.fileRequests[0].ProposedName, QStringLiteral("Untitled.mtl"));
        QCOMPARE(test.fileRequests[0].Filter, QStringLiteral("Nomenta files (*.mtl)"));
        // The dialog's answer lacks an extension, and ".mtl" is added to it.
        const QString saved = path + QStringLiteral(".mtl");
        QVERIFY(QFile::exists(saved));
        QCOMPARE(window.CurrentFileName(), saved);
        QVERIFY(window.windowTitle().endsWith(QStringLiteral("(site.mtl)")));
        QVERIFY(!test.Document().Modified());
        // Saving gives the document a label set ID, and the later open must keep the same one.
        QVERIFY(!test.Document().LabelSetID.IsNull());
        // A save also sets the start option to 1 and puts the file at the head of the recent
        // files.
        QCOMPARE(window.StartOption(), 1);
        QCOMPARE(window.RecentFiles(), QStringList{saved});
        const TGUID savedID = test.Document().LabelSetID;

        // A second save of an unmodified document goes to the same file without a dialog.
        test.Action("ActSaveFile")->trigger();
        QCOMPARE(test.fileRequests.size(), 1u);
        QCOMPARE(test.Document().LabelSetID, savedID);

        // A new document of the other family, so reading the file back must switch to KAV again.
        window.NewDocument(pfDLNX, 1, QStringLiteral("Untitled.mtl"));
        test.AnswerNextFileDialog(saved);
        test.Action("ActOpenFile")->trigger();
        QCOMPARE(test.Document().PanelFamily(), pfKAV);
        QCOMPARE(Q(test.List(TLabelCategory::KAVZone).Items(4).LabelName()), QStringLiteral("Office"));
        QCOMPARE(test.List(TLabelCategory::KAVZone).Items(4).Status(), 1);
        QCOMPARE(test.Grid(3).RowCount(), int(test.List(TLabelCategory::KAVZone).Count()));
        QCOMPARE(test.Tabs()->tabText(4), QStringLiteral("Doors"));
        QCOMPARE(test.Document().LabelSetID, savedID);
        // The folder of the opened file is remembered as the last folder.
        QCOMPARE(window.LastFolder(), test.documents.Path());
        QVERIFY(!test.Document().Modified());
        QVERIFY(window.windowTitle().endsWith(QStringLiteral("(site.mtl)")));
    }

    // The clock wakes the program only when its text can change, and its pane, held
    // at the size of its text, follows a change of font.
    void theClockShowsTheTimeWhole() {
        WindowUnderTest test;
        auto* clock = test.window->findChild<QLabel*>(QStringLiteral("stbTime"));
        auto* timer = test.window->findChild<QTimer*>(QStringLiteral("timerClock"));
        QVERIFY(clock);
        QVERIFY(timer);
        const QLocale locale = QLocale::system();
        // The clock may have ticked between its update and this reading, so either the current
        // time or one second earlier is accepted.
        const QStringList expected{locale.toString(QTime::currentTime().addSecs(-1), QLocale::ShortFormat),
                                   locale.toString(QTime::currentTime(), QLocale::ShortFormat)};
        QVERIFY2(expected.contains(clock->text()), qPrintable(clock->text()));
        QVERIFY(timer->isActive());
        const bool seconds = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('s'));
        // With seconds shown, the timer fires within about a second; without them it may wait up
        // to 15 seconds, never longer.
        QVERIFY(timer->remainingTime() <= (seconds ? 1005 : 15000));

        QFont larger = clock->font();
        larger.setPointSize(larger.pointSize() * 2);
        clock->setFont(larger);
        // Doubling the font resizes the pane to its new size hint, and the whole text still fits
        // its contents rectangle.
        QCOMPARE(clock->size(), clock->sizeHint());
        QVERIFY(clock->fontMetrics().horizontalAdvance(clock->text()) <= clock->contentsRect().width());
    }

    void openingResetsAProductCodeOfTheOtherFamily_data() {
        QTest::addColumn<int>("fileFamily");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("product");
        // Codes 3 and 7 belong with KAV and 5 and 9 with DL/NX in productTexts; opening a file
        // keeps a code only when it matches the file's family, and otherwise sets 0.
        QTest::newRow("DL/NX file, KAV code") << int(pfDLNX) << 3 << 0 << QStringLiteral("DL/NX | Chinese");
        QTest::newRow("KAV file, DL/NX code") << int(pfKAV) << 9 << 0 << QStringLiteral("KAV | Chinese");
        QTest::newRow("KAV file, QZ60 code") << int(pfKAV) << 7 << 7 << QStringLiteral("QZ60 | KAV | Chinese");
        QTest::newRow("DL/NX file, its code") << int(pfDLNX) << 9 << 9 << QStringLiteral("QZ80 | DL/NX | Chinese");
    }

    void openingResetsAProductCodeOfTheOtherFamily() {
        QFETCH(int, fileFamily);
        QFETCH(int, code);
        QFETCH(int, expected);
        QFETCH(QString, product);
        WindowUnderTest test;
        TfrmMain& window = *test.window;
        window.NewDocument(static_cast<TPanelFamily>(fileFamily), LanguageChinese, QStringLiteral("x.mtl"));
        const QString path = test.documents.File(QStringLiteral("family.mtl"));
        // The file is saved with the family of the data row; a new KAV document with the code then
        // opens it.
        QVERIFY(window.SaveDocumentTo(path));
        window.NewDocument(pfKAV, LanguageChinese, QStringLiteral("Untitled.mtl"));
        window.SetProductCode(code);
        QVERIFY(window.OpenDocument(path));
        QCOMPARE(window.ProductCode(), expected);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("stbPanelProduct"))->text(), product);
    }

    void openingAMissingFileDoesNothing() {
        WindowUnderTest test;
        test.List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"Kept");
        // A path that does not exist is ignored: no question is asked and no name or label
        // changes.
        test.window->OpenDocument(test.documents.File(QStringLiteral("none.mtl")));
        QCOMPARE(Q(test.List(TLabelCategory::KAVZone).Items(0).LabelName()), QStringLiteral("Kept"));
        QCOMPARE(test.window->CurrentFileName(), QStringLiteral("Untitled.mtl"));
        QVERIFY(test.messages.isEmpty());
    }

    void aFailedOpenLeavesTheDocumentAsItWas_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("message");    // its start
        // A memory of 0 means no limit is set.
        QTest::addColumn<std::size_t>("memory"); // the largest allocation that succeeds, 0 for any
        const QByteArray otherKind = QByteArray("\x10\0\0\0\0\0\0\0", 8) + QByteArray(16, '\x5A');
        // 64 bytes of noise: a negative length leaves no payload, a positive one a
        // payload that begins with no known kind.
        QByteArray noise(64, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = static_cast<char>((i * 73 + 41) % 251);
        QByteArray negative = noise;
        negative[7] = '\xC5';
        QByteArray positive = noise;
        positive[7] = '\x05';
        const QString cannotOpen = QStringLiteral("Cannot open Nomenta file.");
        QTest::newRow("another kind") << otherKind << true << cannotOpen << std::size_t{0};
        QTest::newRow("garbage, negative length") << negative << false << cannotOpen << std::size_t{0};
        // The rows alternate the modified flag so both states are checked after a failed open.
        QTest::newRow("garbage, positive length") << positive << true << cannotOpen << std::size_t{0};
        QTest::newRow("empty file") << QByteArray() << false << cannotOpen << std::size_t{0};
        // A whole document of 20,000 users (some 500 KB), then cut short by a byte.
        TLocalisation localisation;
        TMTDataFile big(localisation);
        // 20,000 users make a file far larger than the 256 KiB limit of the last row.
        big.FillCategory(TLabelCategory::KAVUser, 20000);
        TMemoryStream file;
        big.SaveToStream(file);
        const QByteArray whole(reinterpret_cast<const char*>(file.Bytes().data()), static_cast<qsizetype>(file.Size()));
        QTest::newRow("cut short") << whole.left(whole.size() - 1) << true << cannotOpen << std::size_t{0};
        // Its bytes need more memory at once than is left.
        QTest::newRow("memory running out")
            << whole << true << QStringLiteral("Cannot read ") << std::size_t{256 << 10};
    }

    void aFailedOpenLeavesTheDocumentAsItWas() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, modified);
        QFETCH(QString, message);
        QFETCH(std::size_t, memory);
        WindowUnderTest test;
        TfrmMain& window = *test.window;
        const QString own = test.documents.File(QStringLiteral("own.mtl"));
        // Saving first gives the document a file of its own, which a failed open must leave as the
        // current file.
        QVERIFY(window.SaveDocumentTo(own));
        TQZLabel& edited = test.List(TLabelCategory::KAVZone).Items(0);
        edited.SetLabelName(u"Edited");
        // Set after the edit, so the flag comes from the data row and not from SetLabelName.
        test.Document().SetModified(modified);
        const int zoneTab = CategoryInfo(TLabelCategory::KAVZone).TabPosition;
        std::vector<int> rows;
        for (int tab = 1; tab <= TfrmMain::TabCount; ++tab)
            rows.push_back(test.Grid(tab).RowCount());
        const QString caption = window.windowTitle();
        // Label count, row counts and caption are taken now so they can be compared after the
        // failed open.
        const std::size_t labels = test.Document().KAVLabelCount();

        const QString path = test.documents.File(QStringLiteral("other.mtl"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QString boxCaption;
        // Records the message and the box's caption, then closes the box.
        TOrvanexMessageForm::SetNextAnswerForTests([&](TOrvanexMessageForm& box) {
            test.messages << box.findChild<QLabel*>(QStringLiteral("Message"))->text();
            boxCaption = box.windowTitle();
            return 1;
        });
        bool opened = true;
        {
            // The limit lives only within this block, so it covers OpenDocument and is gone before
            // the checks.
            std::optional<testsupport::TMemoryLimit> limit;
            if (memory > 0)
                limit.emplace(testsupport::TMemoryLimit::TBytes{.Single = memory});
            opened = window.OpenDocument(path);
        }
        QVERIFY(!opened);
        QCOMPARE(test.messages.size(), 1);
        QVERIFY2(test.messages[0].startsWith(message), qPrintable(test.messages[0]));
        if (memory > 0)
            QVERIFY2(test.messages[0].contains(QStringLiteral("not enough memory")), qPrintable(test.messages[0]));
        else
            QCOMPARE(boxCaption, QStringLiteral("Open"));

        QCOMPARE(test.Document().KAVLabelCount(), labels);
        // The same label object, not only the same name, so the document was kept rather than
        // replaced by a copy.
        QCOMPARE(&test.List(TLabelCategory::KAVZone).Items(0), &edited);
        QCOMPARE(Q(edited.LabelName()), QStringLiteral("Edited"));
        QCOMPARE(test.Document().Modified(), modified);
        for (int tab = 1; tab <= TfrmMain::TabCount; ++tab)
            QCOMPARE(test.Grid(tab).RowCount(), rows[static_cast<std::size_t>(tab - 1)]);
        // The edited zone still has a row in its grid.
        QVERIFY(test.Grid(zoneTab).RowOfLabel(edited) >= 0);
        QCOMPARE(window.CurrentFileName(), own);
        QCOMPARE(window.windowTitle(), caption);
        // A file that could not be opened never reaches the recent files.
        QVERIFY(!window.RecentFiles().contains(path));

        // Save goes on writing the document's own file, and leaves the other one alone.
        test.Action("ActSaveFile")->trigger();
        // No dialog opens: Save keeps writing the document's own file.
        QCOMPARE(test.fileRequests.size(), 0u);
        QVERIFY(!test.Document().Modified());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The failed file still holds exactly the bytes written before.
        QCOMPARE(file.readAll(), bytes);
        TMTDataFile saved(test.localisation);
        QVERIFY(saved.LoadFromFile(own.toStdString()));
        QCOMPARE(Q(saved.List(TLabelCategory::KAVZone).Items(0).LabelName()), QStringLiteral("Edited"));
    }

    void saveOfANewDocumentAsksEvenWhenItsNameIsInTheWorkingFolder() {
        WindowUnderTest test;
        // An earlier save of the proposed "Untitled.mtl" may lie in the folder the
        // program was started from; the new document's display name is no path to it.
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(test.documents.Path()));
        QFile earlier(test.documents.File(QStringLiteral("Untitled.mtl")));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier work");
        earlier.close();
        test.List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"New work");
        const QString chosen = test.documents.File(QStringLiteral("chosen.mtl"));
        test.AnswerNextFileDialog(chosen);
        test.Action("ActSaveFile")->trigger();
        // The working folder is restored right after the save, before any check can return early
        // and leave it changed.
        QDir::setCurrent(started);
        QCOMPARE(test.fileRequests.size(), 1u);
        QCOMPARE(test.fileRequests[0].ProposedName, QStringLiteral("Untitled.mtl"));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        // The earlier file keeps its bytes, so the save did not write to it.
        QCOMPARE(earlier.readAll(), QByteArray("earlier work"));
        QCOMPARE(test.window->CurrentFileName(), chosen);
        QVERIFY(QFile::exists(chosen));
    }

    void aSaveThatFailsKeepsTheDocumentModifiedAndSaysSo_data() {
        QTest::addColumn<bool>("writeProtected");
        QTest::newRow("missing folder") << false;
        QTest::newRow("write-protected file") << true;
    }

    void aSaveThatFailsKeepsTheDocumentModifiedAndSaysSo() {
        QFETCH(bool, writeProtected);
        WindowUnderTest test;
        test.List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"Unsaved");
        QVERIFY(test.Document().Modified());
        // Answers the error box of the failed save and records its text.
        test.AnswerNextQuestion(1);
        QString path = test.documents.File(QStringLiteral("missing-folder/site.mtl"));
        if (writeProtected) {
            // Its folder would let a new file take its place; the user protected the file.
            path = test.documents.File(QStringLiteral("site.mtl"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier");
            file.close();
            // Read permission only for owner and group, while the folder stays writable.
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        QVERIFY(!test.window->SaveDocumentTo(path));
        QCOMPARE(test.messages.size(), 1);
        QVERIFY2(test.messages[0].contains(QStringLiteral("site.mtl")), qPrintable(test.messages[0]));
        if (writeProtected) {
            QVERIFY2(test.messages[0].contains(path + QStringLiteral(" is write-protected")),
                     qPrintable(test.messages[0]));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("earlier"));
            // The owner gets write permission back before the test ends.
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        // A failed save leaves the document modified and adds nothing to the recent files.
        QVERIFY(test.Document().Modified());
        QVERIFY(test.window->RecentFiles().isEmpty());
        // The settings are written all the same.
        QVERIFY(QFile::exists(QString::fromStdString(test.window->Settings().Path())));
    }

    void saveChangesBeforeOpen_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAsAnswer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("saved");
        // Yes saves and then opens; Yes with an empty Save As answer does neither; No opens
        // without saving; Cancel does neither.
        QTest::newRow("Yes") << kYes << QStringLiteral("answer.mtl") << true << true;
        QTest::newRow("Yes, Save As cancelled") << kYes << QString() << false << false;
        QTest::newRow("No") << kNo << QString() << true << false;
        QTest::newRow("Cancel") << kCancel << QString() << false << false;
    }

    void saveChangesBeforeOpen() {
        QFETCH(int, answer);
        QFETCH(QString, saveAsAnswer);
        QFETCH(bool, opened);
        QFETCH(bool, saved);
        WindowUnderTest test;
        TfrmMain& window = *test.window;
        const QString other = test.documents.File(QStringLiteral("other.mtl"));
        // The file to open is a DL/NX document, so the panel family shows whether it was opened.
        window.NewDocument(pfDLNX, LanguageChinese, QStringLiteral("x.mtl"));
        QVERIFY(window.SaveDocumentTo(other));
        window.NewDocument(pfKAV, LanguageChinese, QStringLiteral("Untitled.mtl"));
        test.List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"Unsaved");

        test.AnswerNextQuestion(answer);
        const QString saveAs = saveAsAnswer.isEmpty() ? QString() : test.documents.File(saveAsAnswer);
        // The first dialog is Save As (after Yes) or Open; the open dialog follows Save As.
        SetNextFileDialogAnswerForTests([&](const TFileDialogRequest& request) {
            test.fileRequests.push_back(request);
            if (request.Kind == TFileDialogRequest::Save) {
                test.AnswerNextFileDialog(other);
                return saveAs;
            }
            return other;
        });
        test.Action("ActOpenFile")->trigger();
        // Exactly one question is asked, whatever the answer.
        QCOMPARE(test.messages, QStringList{QStringLiteral("Save changes?")});
        QCOMPARE(test.Document().PanelFamily(), opened ? pfDLNX : pfKAV);
        // An empty saveAs names no file, so exists is false when nothing was saved.
        QCOMPARE(QFile::exists(saveAs), saved);
        if (!opened)
            QCOMPARE(Q(test.List(TLabelCategory::KAVZone).Items(0).LabelName()), QStringLiteral("Unsaved"));
    }

    void saveChangesOnClose_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAsAnswer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Yes") << kYes << QStringLiteral("closing.mtl") << true;
        QTest::newRow("Yes, Save As cancelled") << kYes << QString() << false;
        QTest::newRow("No") << kNo << QString() << true;
        QTest::newRow("Cancel") << kCancel << QString() << false;
    }

    void saveChangesOnClose() {
        QFETCH(int, answer);
        QFETCH(QString, saveAsAnswer);
        QFETCH(bool, closes);
        WindowUnderTest test;
        test.List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"Unsaved");
        test.AnswerNextQuestion(answer);
        const QString saveAs = saveAsAnswer.isEmpty() ? QString() : test.documents.File(saveAsAnswer);
        test.AnswerNextFileDialog(saveAs);
        // close returns false when the window stays open.
        QCOMPARE(test.window->close(), closes);
        QCOMPARE(test.messages, QStringList{QStringLiteral("Save changes?")});
        QCOMPARE(test.window->isVisible(), !closes);
        if (!saveAs.isEmpty())
            QVERIFY(QFile::exists(saveAs));
        // The settings file is written only when the window really closes.
        QCOMPARE(QFile::exists(QString::fromStdString(test.window->Settings().Path())), closes);
    }

    void anUnmodifiedDocumentClosesWithoutAQuestion() {
        WindowUnderTest test;
        QVERIFY(test.window->close());
        QVERIFY(test.messages.isEmpty());
        QVERIFY(QFile::exists(QString::fromStdString(test.window->Settings().Path())));
    }

    void theOpenButtonAsksBeforeGettingStarted() {
        WindowUnderTest test;
        // The start option of every Getting Started opened, each closed at once.
        QList<int> startOptions;
        // Every modal dialog is closed at once as rejected, and the start option of each Getting
        // Started is recorded.
        SetModalRunnerForTests([&startOptions](QDialog& window) {
            if (auto* start = qobject_cast<TfrmGettingStarted*>(&window))
                startOptions << start->StartOption();
            return int(QDialog::Rejected);
        });
        test.window->StoreStartOption(1);
        test.List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"Unsaved");
        test.AnswerNextQuestion(kCancel);
        test.Action("actOpenButton")->trigger();
        QCOMPARE(test.messages, QStringList{QStringLiteral("Save changes?")});
        // Cancel stops before Getting Started opens.
        QVERIFY(startOptions.isEmpty());
        test.AnswerNextQuestion(kNo);
        test.Action("actOpenButton")->trigger();
        // After No, Getting Started opens with the stored start option 1.
        QCOMPARE(startOptions, QList<int>{1});
        test.messages.clear();
        // Import never asks, and opens on the Recommended page.
        test.Action("ActLoadFromSDCard")->trigger();
        QVERIFY(test.messages.isEmpty());
        QCOMPARE(startOptions, (QList<int>{1, 0}));
        // Closed without a choice, Getting Started left the document as it was.
        QVERIFY(test.Document().Modified());
        // Sets the at-once closing again, as init does.
        CloseSecondaryWindowsAtOnce();
    }

    void theLanguageReloadKeepsTheModifiedFlag_data() {
        QTest::addColumn<bool>("modified");
        QTest::newRow("unmodified") << false;
        QTest::newRow("modified") << true;
    }

    void theLanguageReloadKeepsTheModifiedFlag() {
        QFETCH(bool, modified);
        WindowUnderTest test;
        test.Document().SetModified(modified);
        // Reloading rebuilds the texts in English; the modified flag must survive it.
        test.window->ReloadLanguages();
        QCOMPARE(test.Document().Modified(), modified);
        QCOMPARE(test.Tabs()->tabText(0), QStringLiteral("Areas"));
        // Column 2 of the grid is headed Label.
        QCOMPARE(test.Grid(1).model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Label"));
    }

    void theProductPaneOpensTheFileSetup() {
        WindowUnderTest test;
        // The spy counts every trigger of File Setup.
        QSignalSpy spy(test.Action("ActFileSetup"), &QAction::triggered);
        auto* pane = test.window->findChild<QLabel*>(QStringLiteral("stbPanelProduct"));
        // A double click on the product pane must trigger it exactly once.
        QTest::mouseDClick(pane, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
    }

    void productTexts_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // Rows with language 19 add the given name "Chinese" and rows with language 1 leave it
        // out; a code of the other family is dropped, and pfNone gives N/A.
        QTest::newRow("KAV") << int(pfKAV) << 1 << 0 << QStringLiteral("KAV");
        QTest::newRow("QZ80 KAV Chinese") << int(pfKAV) << 19 << 3 << QStringLiteral("QZ80 | KAV | Chinese");
        QTest::newRow("QZ60 KAV Chinese") << int(pfKAV) << 19 << 7 << QStringLiteral("QZ60 | KAV | Chinese");
        QTest::newRow("KAV with a DL/NX code") << int(pfKAV) << 19 << 9 << QStringLiteral("KAV | Chinese");
        QTest::newRow("QZ80 DL/NX 5") << int(pfDLNX) << 1 << 5 << QStringLiteral("QZ80 | DL/NX");
        QTest::newRow("QZ80 DL/NX 9") << int(pfDLNX) << 19 << 9 << QStringLiteral("QZ80 | DL/NX | Chinese");
        QTest::newRow("none") << int(pfNone) << 19 << 3 << QStringLiteral("N/A");
    }

    void productTexts() {
        QFETCH(int, family);
        QFETCH(int, language);
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(ProductStatusText(static_cast<TPanelFamily>(family), static_cast<std::uint8_t>(language), code,
                                   QStringLiteral("Chinese")),
                 text);
    }

    void captionVersions() {
        QCOMPARE(CaptionVersionText(QStringLiteral("1.0.0.0")), QStringLiteral("0.0.0"));
        QCOMPARE(CaptionVersionText(QStringLiteral("2.1.3.17")), QStringLiteral("1.3.17"));
        QCOMPARE(CaptionVersionText(QStringLiteral("1.2")), QStringLiteral("2.0.0"));
    }
};

QTEST_MAIN(FormMainTest)
#include "FormMainTest.moc"
