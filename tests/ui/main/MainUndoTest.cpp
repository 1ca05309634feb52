#include "MainWindowTestSupport.h"
#include "ui/widgets/QtText.h"

#include "document/QZLabel.h"
#include "localisation/TLConstant.h"
#include "ui/main/LabelChangeCommand.h"
#include "ui/main/LabelCounterPanel.h"
#include "ui/main/LabelGrid.h"
#include "ui/main/LabelGridModel.h"
#include "ui/main/MainFileDialogs.h"
#include "ui/support/Screenshot.h"
#include "ui/widgets/OrvanexMessageForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSignalSpy>
#include <QTabWidget>
#include <QUndoStack>
#include <QtTest>

using namespace nomenta;
using namespace nomenta::test;

namespace {

constexpr int kZoneTab = 3;

// The names and status flags of every label of a list, as a step must give them back.
std::vector<TLabelState> States(const TQZLabelList& list) {
    std::vector<TLabelState> states;
    for (std::size_t i = 0; i < list.Count(); ++i)
        states.push_back(StateOf(list.Items(i)));
    return states;
}

// A started main window over a documents folder of its own. The first six zones carry
// names of their own, done and not done by turns, in a document that counts as saved.
class WindowUnderTest : public TStartedMainWindow {
public:
    explicit WindowUnderTest(int systemLanguage = kEnglishSystem) : TStartedMainWindow(systemLanguage) {
        TQZLabelList& zones = Zones();
        for (std::size_t i = 0; i < 6; ++i) {
            zones.Items(i).SetLabelName(u"Room " + QString::number(i).toStdU16String());
            zones.Items(i).SetStatus(i % 2 == 0 ? 1 : 0);
        }
        window->Document().SetModified(false);
        Tabs()->setCurrentIndex(kZoneTab - 1);
        Grid().viewport()->update();
    }

    TLabelGrid& Grid(int tab = kZoneTab) { return window->Grid(tab); }
    TQZLabelList& Zones() { return window->Document().List(TLabelCategory::KAVZone); }
    bool Modified() { return window->Document().Modified(); }
    QString ZoneCounter() { return window->CounterPanel(kZoneTab).CountLabel()->text(); }

    // Clicks a cell of the zone grid (display row), with Ctrl to add it to the selection.
    void Click(int row, int column, Qt::KeyboardModifiers modifiers = {}) {
        TLabelGrid& grid = Grid();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers,
                          grid.visualRect(grid.model()->index(row, column)).center());
    }
    // Selects the rows by their number cells.
    void Select(std::initializer_list<int> rows) {
        bool first = true;
        for (int row : rows) {
            Click(row, TLabelGridModel::ColumnNumber, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
    }
    // Types a name into the label editor of a row and commits it with Enter.
    void Type(int row, const QString& text) {
        Click(row, TLabelGridModel::ColumnLabelName);
        QLineEdit* editor = Grid().LabelEditor();
        QVERIFY(editor);
        editor->selectAll();
        // As typed, also for characters that have no key.
        editor->insert(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!Grid().IsEditing());
    }
    void SaveAs(const QString& name) {
        const QString path = documents.File(name);
        SetNextFileDialogAnswerForTests([path](const TFileDialogRequest&) { return path; });
        Action("ActSaveAsFile")->trigger();
        SetNextFileDialogAnswerForTests({});
    }
};

} // namespace

class MainUndoTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<TQZLabel*>(); }
    void init() {
        CloseSecondaryWindowsAtOnce();
        QApplication::clipboard()->clear();
    }
    void cleanup() {
        TOrvanexMessageForm::SetNextAnswerForTests({});
        SetNextFileDialogAnswerForTests({});
    }

    // Each kind of change is undone to the names and statuses before it and redone to
    // those after it, the rows, the counters and the modified mark following.
    void undoAndRedoEachKindOfChange_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("lastStep");
        QTest::newRow("typed name, GB2312 replacement") << "typed" << 1 << "Edit Label";
        QTest::newRow("Delete key in the editor, then the commit") << "delete key" << 1 << "Edit Label";
        QTest::newRow("Delete Label on five rows") << "delete" << 1 << "Delete Label";
        QTest::newRow("Delete key in the grid") << "grid delete key" << 1 << "Delete Label";
        QTest::newRow("Load Label Default Value") << "default" << 1 << "Load Label Default Value";
        QTest::newRow("Paste Label") << "paste" << 1 << "Paste Label";
        QTest::newRow("Ctrl+V over three rows") << "ctrl+v" << 2 << "Edit Label";
        QTest::newRow("status box") << "status" << 1 << "Status";
        QTest::newRow("names import") << "import" << 1 << "Import Names";
    }

    void undoAndRedoEachKindOfChange() {
        QFETCH(QString, change);
        QFETCH(int, steps);
        QFETCH(QString, lastStep);
        WindowUnderTest test;
        TQZLabelList& zones = test.Zones();
        const std::vector<TLabelState> before = States(zones);
        const QString counterBefore = test.ZoneCounter();
        QVERIFY(!test.Action("ActUndo")->isEnabled());

        if (change == "typed") {
            test.Type(0, QStringLiteral("Safe\u20AC"));
        } else if (change == "delete key") {
            test.Click(1, TLabelGridModel::ColumnLabelName);
            QLineEdit* editor = test.Grid().LabelEditor();
            QVERIFY(editor);
            // The editor opens with its text selected: Delete empties it, and the label is done.
            QTest::keyClick(editor, Qt::Key_Delete);
            QCOMPARE(zones.Items(1).Status(), 1);
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!test.Grid().IsEditing());
        } else if (change == "delete") {
            test.Select({0, 1, 2, 3, 5});
            test.Action("ActDeleteLabel")->trigger();
        } else if (change == "grid delete key") {
            test.Select({1, 4});
            test.Grid().setFocus();
            QTest::keyClick(&test.Grid(), Qt::Key_Delete);
        } else if (change == "default") {
            test.Select({0, 3});
            test.Action("actLoadLabelDefaultValue")->trigger();
        } else if (change == "paste") {
            test.Select({4});
            test.Action("ActCopyLabel")->trigger();
            test.Select({0, 1});
            test.Action("ActPasteLabel")->trigger();
        } else if (change == "ctrl+v") {
            QApplication::clipboard()->setText(QStringLiteral("Garage"));
            test.Select({0, 1});
            test.Click(3, TLabelGridModel::ColumnLabelName, Qt::ControlModifier);
            QLineEdit* editor = test.Grid().LabelEditor();
            QVERIFY(editor);
            editor->clear();
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!test.Grid().IsEditing());
        } else if (change == "status") {
            QAbstractItemModel* model = test.Grid().model();
            QVERIFY(model->setData(model->index(0, TLabelGridModel::ColumnStatus), Qt::Unchecked, Qt::CheckStateRole));
        } else if (change == "import") {
            std::vector<TQZLabel*> labels;
            for (std::size_t i = 0; i < 4; ++i)
                labels.push_back(&zones.Items(i));
            test.window->ChangeLabels({TLConstant::ImportNamesCaption, u"Import Names"}, labels, [&] {
                for (std::size_t i = 0; i < labels.size(); ++i)
                    labels[i]->CommitName(u"Imported " + QString::number(i).toStdU16String(), LanguageChinese);
            });
        }

        const std::vector<TLabelState> after = States(zones);
        QVERIFY(after != before);
        QCOMPARE(test.window->UndoStack().count(), steps);
        QCOMPARE(test.Action("ActUndo")->text(), QStringLiteral("&Undo ") + lastStep);
        const QString counterAfter = test.ZoneCounter();

        QSignalSpy repaints(test.Grid().model(), &QAbstractItemModel::dataChanged);
        for (int step = 0; step < steps; ++step)
            test.Action("ActUndo")->trigger();
        QVERIFY(States(zones) == before);
        QVERIFY(!repaints.isEmpty());
        QCOMPARE(test.ZoneCounter(), counterBefore);
        QVERIFY(!test.Modified());
        QVERIFY(!test.Action("ActUndo")->isEnabled());
        QVERIFY(test.Action("ActRedo")->isEnabled());
        for (int row = 0; row < 6; ++row) {
            const TQZLabel* label = test.Grid().LabelAtRow(row);
            QCOMPARE(test.Grid().model()->index(row, TLabelGridModel::ColumnLabelName).data().toString(),
                     Q(label->LabelName()));
        }

        for (int step = 0; step < steps; ++step)
            test.Action("ActRedo")->trigger();
        QVERIFY(States(zones) == after);
        QCOMPARE(test.ZoneCounter(), counterAfter);
        QVERIFY(test.Modified());
        QVERIFY(!test.Action("ActRedo")->isEnabled());
        QCOMPARE(test.Action("ActUndo")->text(), QStringLiteral("&Undo ") + lastStep);
    }

    // A typed name in a Chinese document is one step with its replacement: the undo
    // gives back the name from before, not the text as typed.
    void theGB2312ReplacementIsPartOfItsCommit() {
        WindowUnderTest test;
        test.Type(0, QStringLiteral("Safe\u20AC"));
        QCOMPARE(Q(test.Zones().Items(0).LabelName()), QStringLiteral("Safe\u3000"));
        QCOMPARE(test.window->UndoStack().count(), 1);
        test.Action("ActUndo")->trigger();
        QCOMPARE(Q(test.Zones().Items(0).LabelName()), QStringLiteral("Room 0"));
        test.Action("ActRedo")->trigger();
        QCOMPARE(Q(test.Zones().Items(0).LabelName()), QStringLiteral("Safe\u3000"));
    }

    // What nothing changes is no step.
    void aChangeThatChangesNothingIsNoStep() {
        WindowUnderTest test;
        test.Select({0});
        test.Action("ActCopyLabel")->trigger();
        // Row 0 is done already and gets its own name back.
        test.Action("ActPasteLabel")->trigger();
        test.window->ChangeLabels({TLConstant::ImportNamesCaption, u"Import Names"}, {&test.Zones().Items(1)}, [] {});
        QCOMPARE(test.window->UndoStack().count(), 0);
        QVERIFY(!test.Action("ActUndo")->isEnabled());
        QCOMPARE(test.Action("ActUndo")->text(), QStringLiteral("&Undo"));
    }

    // The Delete key in the editor counts the label done at once; an edit given up with
    // Escape takes that back with the text.
    void escapeAfterTheDeleteKeyGivesTheStatusBack() {
        WindowUnderTest test;
        test.Click(1, TLabelGridModel::ColumnLabelName);
        QLineEdit* editor = test.Grid().LabelEditor();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Delete);
        QCOMPARE(test.Zones().Items(1).Status(), 1);
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!test.Grid().IsEditing());
        QCOMPARE(test.Zones().Items(1).Status(), 0);
        QCOMPARE(Q(test.Zones().Items(1).LabelName()), QStringLiteral("Room 1"));
        QCOMPARE(test.window->UndoStack().count(), 0);
    }

    // Ctrl+Z in the label editor undoes the editor's own typing first; once it has none,
    // the key undoes the last change of the window, and the editor shows its result.
    void theUndoKeysInTheEditor() {
        WindowUnderTest test;
        test.Select({0, 1});
        test.Action("ActDeleteLabel")->trigger();
        test.Click(0, TLabelGridModel::ColumnLabelName);
        QLineEdit* editor = test.Grid().LabelEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("Hal"));
        QCOMPARE(editor->text(), QStringLiteral("Hal"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->text(), QString());
        QCOMPARE(test.window->UndoStack().index(), 1);

        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(test.window->UndoStack().index(), 0);
        QCOMPARE(Q(test.Zones().Items(0).LabelName()), QStringLiteral("Room 0"));
        QCOMPARE(test.Zones().Items(0).Status(), 1);
        QVERIFY(test.Grid().IsEditing());
        editor = test.Grid().LabelEditor();
        QCOMPARE(editor->text(), QStringLiteral("Room 0"));

        QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(test.window->UndoStack().index(), 1);
        QVERIFY(test.Zones().Items(0).LabelName().empty());
        test.Grid().setFocus();
        QTest::keyClick(&test.Grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(test.window->UndoStack().index(), 0);
        QTest::keyClick(&test.Grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(test.window->UndoStack().index(), 1);
    }

    // A change on another tab than the one shown is brought to the front when undone or redone.
    void undoShowsTheTabOfTheChange() {
        WindowUnderTest test;
        test.Select({0, 1});
        test.Action("ActDeleteLabel")->trigger();
        test.Tabs()->setCurrentIndex(0);
        test.window->Undo();
        QCOMPARE(test.Tabs()->currentIndex(), kZoneTab - 1);
        QCOMPARE(Q(test.Zones().Items(0).LabelName()), QStringLiteral("Room 0"));
        test.Tabs()->setCurrentIndex(4);
        test.window->Redo();
        QCOMPARE(test.Tabs()->currentIndex(), kZoneTab - 1);
        QVERIFY(test.Zones().Items(0).LabelName().empty());
    }

    // Hits found before an undo may be stale after it: Find searches again.
    void undoMakesTheSearchFindAgain() {
        WindowUnderTest test;
        test.Select({0, 1});
        test.Action("ActDeleteLabel")->trigger();
        test.window->findChild<QComboBox*>(QStringLiteral("cbxSearch"))->setEditText(QStringLiteral("Room"));
        test.Action("ActSearch")->trigger();
        QVERIFY(test.Action("ActFindNext")->isEnabled());
        test.window->Undo();
        QVERIFY(!test.Action("ActFindNext")->isEnabled());
        QVERIFY(!test.Action("ActFindPrevious")->isEnabled());
    }

    // Undo of a typed name that is still in the editor: the name is committed, and undone.
    void undoWhileTypingUndoesTheTypedName() {
        WindowUnderTest test;
        test.Click(2, TLabelGridModel::ColumnLabelName);
        QLineEdit* editor = test.Grid().LabelEditor();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Porch"));
        test.window->Undo();
        QCOMPARE(Q(test.Zones().Items(2).LabelName()), QStringLiteral("Room 2"));
        QCOMPARE(test.Action("ActRedo")->text(), QStringLiteral("&Redo Edit Label"));
        QVERIFY(test.Grid().IsEditing());
        QCOMPARE(test.Grid().LabelEditor()->text(), QStringLiteral("Room 2"));
    }

    // The modified mark follows the save point: cleared when undo comes back to it, set
    // again by a redo away from it, for a save as for an open.
    void theModifiedMarkFollowsTheSavePoint() {
        WindowUnderTest test;
        test.Select({0});
        test.Action("ActDeleteLabel")->trigger();
        test.SaveAs(QStringLiteral("site.mtl"));
        QVERIFY(!test.Modified());
        test.Select({1});
        test.Action("ActDeleteLabel")->trigger();
        QVERIFY(test.Modified());
        test.window->Undo();
        QVERIFY(!test.Modified());
        // Before the save is as unsaved as after it.
        test.window->Undo();
        QVERIFY(test.Modified());
        test.window->Redo();
        QVERIFY(!test.Modified());
        test.window->Redo();
        QVERIFY(test.Modified());

        // A change made after undoing past the save loses the way back to it.
        test.window->Undo();
        test.window->Undo();
        test.Select({2});
        test.Action("ActDeleteLabel")->trigger();
        test.window->Undo();
        QVERIFY(test.Modified());

        // An opened file is the save point of a new history.
        test.window->OpenDocument(test.documents.File(QStringLiteral("site.mtl")));
        QVERIFY(!test.Modified());
        test.Select({3});
        test.Action("ActDeleteLabel")->trigger();
        QVERIFY(test.Modified());
        test.window->Undo();
        QVERIFY(!test.Modified());
    }

    // The steps point at the document's labels: whatever replaces them clears the stack.
    void theLabelsReplacedClearTheStack_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("modified");
        QTest::newRow("Open") << "open" << false;
        QTest::newRow("New") << "new" << false;
        QTest::newRow("change of panel family") << "family" << true;
    }

    void theLabelsReplacedClearTheStack() {
        QFETCH(QString, operation);
        QFETCH(bool, modified);
        WindowUnderTest test;
        test.SaveAs(QStringLiteral("site.mtl"));
        test.Select({0, 1});
        test.Action("ActDeleteLabel")->trigger();
        test.window->Undo();
        QVERIFY(test.Action("ActRedo")->isEnabled());
        test.Action("ActDeleteLabel")->trigger();
        QVERIFY(test.Action("ActUndo")->isEnabled());

        if (operation == "open")
            test.window->OpenDocument(test.documents.File(QStringLiteral("site.mtl")));
        else if (operation == "new")
            test.window->NewDocument(pfKAV, LanguageChinese, QStringLiteral("Untitled.mtl"));
        else
            test.window->ApplyPanelFamily(pfDLNX);

        QCOMPARE(test.window->UndoStack().count(), 0);
        QVERIFY(!test.Action("ActUndo")->isEnabled());
        QVERIFY(!test.Action("ActRedo")->isEnabled());
        QCOMPARE(test.Action("ActUndo")->text(), QStringLiteral("&Undo"));
        QCOMPARE(test.Modified(), modified);
        // Nothing to undo is nothing undone.
        const std::vector<TLabelState> zones = States(test.window->Document().List(TLabelCategory::KAVZone));
        test.window->Undo();
        QVERIFY(States(test.window->Document().List(TLabelCategory::KAVZone)) == zones);

        // Changes the stack never held stay unsaved whatever is undone after them.
        test.window->Grid(1).setFocus();
        test.Tabs()->setCurrentIndex(0);
        test.window->Grid(1).GoToRow(0);
        test.Action("ActDeleteLabel")->trigger();
        test.window->Undo();
        QCOMPARE(test.Modified(), modified);
    }

    // A step keeps which text names it, not the text found when it was made: after the
    // interface language changes (a reload after the translator saved, or another
    // system language), the items name every step in the new language only.
    void theStepNamesFollowALanguageReload_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("undoDelete");
        QTest::addColumn<QString>("redoEdit");
        QTest::addColumn<QString>("undoImport");
        QTest::addColumn<QString>("undoEdit");
        QTest::newRow("English to Chinese")
            << kEnglishSystem << kChineseSystem << QStringLiteral("撤销 删除标签(&U)")
            << QStringLiteral("重做 编辑标签(&R)") << QStringLiteral("撤销 导入名称(&U)")
            << QStringLiteral("撤销 编辑标签(&U)");
        QTest::newRow("Chinese to English")
            << kChineseSystem << kEnglishSystem << QStringLiteral("&Undo Delete Label")
            << QStringLiteral("&Redo Edit Label") << QStringLiteral("&Undo Import Names")
            << QStringLiteral("&Undo Edit Label");
    }

    void theStepNamesFollowALanguageReload() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, undoDelete);
        QFETCH(QString, redoEdit);
        QFETCH(QString, undoImport);
        QFETCH(QString, undoEdit);
        WindowUnderTest test(from);
        QAction* undo = test.Action("ActUndo");
        QAction* redo = test.Action("ActRedo");
        // Three steps made in the first language, the last one undone: both items name one.
        test.window->ChangeLabels({TLConstant::ImportNamesCaption, u"Import Names"}, {&test.Zones().Items(3)},
                                  [&] { test.Zones().Items(3).CommitName(u"Porch", LanguageChinese); });
        test.Select({0, 1});
        test.Action("ActDeleteLabel")->trigger();
        test.Type(2, QStringLiteral("Hall"));
        test.window->Undo();
        QCOMPARE(test.window->UndoStack().index(), 2);

        test.localisation.SystemLanguageId = to;
        test.window->ReloadLanguages();
        // Right after the reload, before the stack moves again.
        QCOMPARE(undo->text(), undoDelete);
        QCOMPARE(redo->text(), redoEdit);
        // And whenever the stack moves later, over steps made before the reload.
        test.window->Undo();
        QCOMPARE(undo->text(), undoImport);
        test.window->Redo();
        test.window->Redo();
        QCOMPARE(undo->text(), undoEdit);
        QVERIFY(!redo->isEnabled());
    }

    // The Edit menu sits between File and Help and names the change its items undo and
    // redo, in the interface language.
    void theEditMenuNamesTheChange_data() {
        QTest::addColumn<int>("systemLanguage");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QString>("undoNothing");
        QTest::addColumn<QString>("undoDelete");
        QTest::addColumn<QString>("redoDelete");
        QTest::addColumn<QString>("picture");
        QTest::newRow("English") << kEnglishSystem << QStringList{"&File", "&Edit", "&Help"} << "&Undo"
                                 << "&Undo Delete Label"
                                 << "&Redo Delete Label"
                                 << "main-edit-menu-english";
        QTest::newRow("Chinese") << kChineseSystem
                                 << QStringList{QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"),
                                                QStringLiteral("帮助(&H)")}
                                 << QStringLiteral("撤销(&U)") << QStringLiteral("撤销 删除标签(&U)")
                                 << QStringLiteral("重做 删除标签(&R)") << "main-edit-menu-chinese";
    }

    void theEditMenuNamesTheChange() {
        QFETCH(int, systemLanguage);
        QFETCH(QStringList, menus);
        QFETCH(QString, undoNothing);
        QFETCH(QString, undoDelete);
        QFETCH(QString, redoDelete);
        QFETCH(QString, picture);
        WindowUnderTest test(systemLanguage);
        QStringList titles;
        for (const QAction* menu : test.window->menuBar()->actions())
            titles << menu->text();
        QCOMPARE(titles, menus);
        QAction* undo = test.Action("ActUndo");
        QAction* redo = test.Action("ActRedo");
        QCOMPARE(undo->text(), undoNothing);
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                         QKeySequence(Qt::CTRL | Qt::Key_Y)}));

        test.Select({0, 1, 2});
        test.Action("ActDeleteLabel")->trigger();
        QCOMPARE(undo->text(), undoDelete);
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());

        // The window with its Edit menu open, as the user sees it after the delete.
        test.window->showNormal();
        test.window->resize(1100, 560);
        QCoreApplication::processEvents();
        auto* menu = test.window->findChild<QMenu*>(QStringLiteral("mnuEdit"));
        QVERIFY(menu);
        const QRect title = test.window->menuBar()->actionGeometry(menu->menuAction());
        const QPoint at = test.window->menuBar()->mapTo(test.window.get(), title.bottomLeft());
        menu->popup(test.window->mapToGlobal(at));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QPixmap shot = test.window->grab();
        {
            QPainter painter(&shot);
            painter.drawPixmap(at, menu->grab());
        }
        menu->hide();
        QLabel view;
        view.setPixmap(shot);
        view.resize(shot.size());
        QVERIFY(!SaveScreenshot(view, picture).isEmpty());

        test.window->Undo();
        QCOMPARE(redo->text(), redoDelete);
        QVERIFY(redo->isEnabled());
        QCOMPARE(undo->text(), undoNothing);
        QVERIFY(!undo->isEnabled());
    }
};

QTEST_MAIN(MainUndoTest)
#include "MainUndoTest.moc"
