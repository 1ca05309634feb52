/*
 * Drives a shown TLabelGrid through mouse, keyboard, input-method, clipboard and accessibility
 * events, then checks what reaches the TQZLabel objects it edits. LabelTab wraps one TQZLabelList
 * and counts its change callbacks. GridUnderTest owns a TLabelGridContext and the grid built on
 * it; it fills the grid between BeginRebuild and EndRebuild, sorts by number and waits for the
 * window to be exposed. Each slot builds fresh tabs and sets context fields before or after Show,
 * as the behaviour needs. It then acts through the grid or its editor and compares names,
 * statuses, focus, sort order and signals. The grid keeps the addresses of the labels it shows, so
 * every tab is declared before the grid and outlives it.
 */
#include "ui/main/LabelGrid.h"
#include "document/QZLabelList.h"
#include "localisation/CodePages.h"
#include "localisation/Utilities.h"
#include "ui/main/LabelEditDelegate.h"
#include "ui/main/LabelGridModel.h"
#include "ui/main/LabelProgress.h"
#include "ui/main/LabelSortProxy.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace nomenta;

namespace {

// Copies the UTF-16 units of a std::u16string into a QString unchanged; the size is cast because
// QString takes a qsizetype length.
QString Q(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The reverse of Q: reads the QString's own UTF-16 buffer as char16_t, so names compare unit for
// unit with what TQZLabel stores.
std::u16string U(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// One label list as a document would hold it, counting the change events it raises.
class LabelTab {
public:
    // maxLength_ is declared before list, so it is initialised first and list receives the real
    // limit; swapping the two field declarations would hand list an indeterminate value. Both
    // callbacks capture this, so a LabelTab must stay at its address while the list can fire them.
    // The default of 8 is the limit the editor, counter and truncation checks below rely on.
    explicit LabelTab(std::int32_t maxLength = 8) : maxLength_(maxLength), list(nullptr, maxLength_) {
        list.OnChange = [this](TQZLabelList&) { ++changes; };
        list.OnDocumentChange = [this](TQZLabelList&) { ++documentChanges; };
    }

    // Appends a fresh label and fills it. It then clears the modified flag and both counters, so
    // each test counts only what the grid does after setup. Status 0 is a label not yet done;
    // tests pass 1 for labels that start done.
    TQZLabel& Add(int number, const std::string& defaultName, const std::u16string& name = {},
                  std::uint8_t status = 0) {
        TQZLabel& label = list.Add(list.NewLabel());
        label.Number = number;
        label.DefaultName = defaultName;
        label.SetLabelName(name);
        label.SetStatus(status);
        label.SetModified(false);
        changes = documentChanges = 0;
        return label;
    }

    // The grid edits the labels it shows, so a tab handed around as const still lends them out.
    TQZLabel& At(std::size_t index) const { return list.Items(index); }

private:
    // Read only by the constructor to size list.
    std::int32_t maxLength_;

public:
    // mutable lets the const At hand out writable labels.
    mutable TQZLabelList list;
    // Raised by OnChange and OnDocumentChange respectively; tests treat a value above zero as
    // proof that a change was reported.
    int changes = 0;
    int documentChanges = 0;
};

// A shown grid over some lists, rebuilt and sorted as the main window does it.
class GridUnderTest {
public:
    // Sizes the grid before it is shown so its columns have room; theLabelColumnFillsTheWidth
    // resizes it again afterwards.
    GridUnderTest() {
        grid.setObjectName(QStringLiteral("vstLabel_1"));
        grid.resize(640, 300);
    }

    // Mirrors the main window's refresh: labels from all tabs go in between BeginRebuild and
    // EndRebuild in the order given, then rows are sorted ascending by number, so row indexes in
    // tests are number order, not insertion order. Showing, activating and waiting are needed
    // because clicks, key focus and visualRect all need a mapped window; a failed wait makes
    // QVERIFY return from Show and marks the test failed.
    void Show(std::initializer_list<const LabelTab*> tabs) {
        grid.BeginRebuild();
        for (const LabelTab* tab : tabs)
            for (std::size_t i = 0; i < tab->list.Count(); ++i)
                grid.AddLabel(tab->At(i));
        grid.EndRebuild();
        grid.SortOn(TLabelGridModel::ColumnNumber, Qt::AscendingOrder);
        grid.show();
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }

    // Indexes come from the grid's own model, so a row here is the row as displayed after sorting.
    QModelIndex Cell(int row, int column) const { return grid.model()->index(row, column); }
    QString Text(int row, int column) const { return Cell(row, column).data().toString(); }

    // Clicks the centre of the cell's visual rectangle in the viewport; the cell must be on screen
    // for the click to land on it.
    void Click(int row, int column, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(grid.viewport(), button, modifiers, grid.visualRect(Cell(row, column)).center());
    }

    // Null whenever no label editor is open, which the tests use to tell whether editing is on.
    QLineEdit* Editor() const { return grid.LabelEditor(); }

    // Writes a PNG into a screenshots folder under the build's test binary directory, creating the
    // folder first; the save result is verified.
    void SaveScreenshot(const QString& name) {
        const QString folder = QStringLiteral(NOMENTA_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        QVERIFY(grid.grab().save(folder + "/" + name + ".png"));
    }

    // Declared before grid so it is constructed first and destroyed last. Tests change its fields
    // after the grid exists and the grid follows them, so the grid reads the context when it acts.
    TLabelGridContext context;
    TLabelGrid grid{context};
};

} // namespace

class LabelGridTest : public QObject {
    Q_OBJECT
private slots:
    // Registers the pointer type so QVariant, and through it QSignalSpy, can hold TQZLabel*
    // values.
    void initTestCase() { qRegisterMetaType<TQZLabel*>(); }
    // Empties the system clipboard before every test so an earlier test's copy cannot leak into
    // the next.
    void init() { QApplication::clipboard()->clear(); }

    void typingStopsAtTheMaximumAndTheCounterFollows() {
        LabelTab zones;
        zones.Add(1, "Zone 01");
        zones.Add(2, "Zone 02");
        GridUnderTest test;
        test.Show({&zones});

        test.Click(0, TLabelGridModel::ColumnLabelName);
        QLineEdit* editor = test.Editor();
        QVERIFY(editor);
        // The editor's limit comes from the tab's maximum length of 8.
        QCOMPARE(editor->maxLength(), 8);
        const QModelIndex cell = test.Cell(0, TLabelGridModel::ColumnLabelName);
        QCOMPARE(test.grid.Delegate().CounterText(cell), QStringLiteral("0/8"));
        QTest::keyClicks(editor, QStringLiteral("Front"));
        QCOMPARE(test.grid.Delegate().CounterText(cell), QStringLiteral("5/8"));
        // Worked: "Front" gave 5/8; " door 1" adds seven more characters, but maxLength 8 lets
        // only " do" in, leaving "Front do" and 8/8.
        QTest::keyClicks(editor, QStringLiteral(" door 1"));
        QCOMPARE(editor->text(), QStringLiteral("Front do"));
        QCOMPARE(test.grid.Delegate().CounterText(cell), QStringLiteral("8/8"));
        // Typing does not reach the label before the commit.
        QVERIFY(zones.At(0).LabelName().empty());
        test.SaveScreenshot(QStringLiteral("label-editor-at-maximum"));

        // Return commits: the name is stored, status becomes 1, the focus stays on row 0, and the
        // counter now reads the stored 8 characters.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!test.grid.IsEditing());
        QCOMPARE(Q(zones.At(0).LabelName()), QStringLiteral("Front do"));
        QCOMPARE(zones.At(0).Status(), 1);
        QCOMPARE(test.grid.FocusedRow(), 0);
        QCOMPARE(test.grid.Delegate().CounterText(cell), QStringLiteral("8/8"));
    }

    // Retyping the label's current "Gate" against typing the new "Gate 2".
    void committingMarksDoneAndModifiesOnlyOnChange_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("documentModified");
        QTest::newRow("same text") << QStringLiteral("Gate") << false;
        QTest::newRow("new text") << QStringLiteral("Gate 2") << true;
    }

    void committingMarksDoneAndModifiesOnlyOnChange() {
        QFETCH(QString, typed);
        QFETCH(bool, documentModified);
        LabelTab areas;
        areas.Add(1, "Area 01", u"Gate");
        GridUnderTest test;
        test.Show({&areas});
        QSignalSpy committed(&test.grid, &TLabelGrid::TextCommitted);

        test.Click(0, TLabelGridModel::ColumnLabelName);
        QVERIFY(test.Editor());
        // A click opens the editor with the whole name selected, so the typed text replaces "Gate"
        // rather than extending it.
        QTest::keyClicks(test.Editor(), typed);
        QTest::keyClick(test.Editor(), Qt::Key_Enter);
        QTRY_VERIFY(!test.grid.IsEditing());

        QCOMPARE(Q(areas.At(0).LabelName()), typed);
        QCOMPARE(areas.At(0).Status(), 1);
        // With the same text, status still becomes 1, but Modified stays false and neither
        // callback fires; TextCommitted is emitted once in both rows.
        QCOMPARE(areas.At(0).Modified(), documentModified);
        QCOMPARE(areas.changes > 0, documentModified);
        QCOMPARE(areas.documentChanges > 0, documentModified);
        QCOMPARE(committed.count(), 1);
    }

    void movingTheFocusWithoutTypingCommitsNothing() {
        LabelTab zones;
        zones.Add(1, "Zone 01", u"Hall");
        zones.Add(2, "Zone 02");
        GridUnderTest test;
        test.Show({&zones});

        test.Click(0, TLabelGridModel::ColumnLabelName);
        QVERIFY(test.Editor());
        // Moving the editor to row 1's label cell leaves row 0 uncommitted: status stays 0 and no
        // change event is raised.
        test.Click(1, TLabelGridModel::ColumnLabelName);
        QCOMPARE(test.grid.Delegate().EditedIndex().row(), 1);
        QCOMPARE(zones.At(0).Status(), 0);
        QCOMPARE(zones.changes, 0);

        // The commit step of the main window: a typed text is stored, an untouched one is not.
        QTest::keyClicks(test.Editor(), QStringLiteral("Stairs"));
        // EndEdit commits the open editor directly, without a key.
        test.grid.EndEdit();
        QVERIFY(!test.grid.IsEditing());
        QCOMPARE(Q(zones.At(1).LabelName()), QStringLiteral("Stairs"));
        QCOMPARE(zones.At(1).Status(), 1);
    }

    void theDownKeyCarriesTheEditorToTheNextRow() {
        LabelTab zones;
        zones.Add(1, "Zone 01");
        zones.Add(2, "Zone 02");
        GridUnderTest test;
        test.Show({&zones});
        test.Click(0, TLabelGridModel::ColumnLabelName);
        QTest::keyClicks(test.Editor(), QStringLiteral("Hall"));
        // Down commits "Hall" to row 0 and reopens the editor on row 1.
        QTest::keyClick(test.Editor(), Qt::Key_Down);
        QTRY_COMPARE(test.grid.FocusedRow(), 1);
        QCOMPARE(Q(zones.At(0).LabelName()), QStringLiteral("Hall"));
        QVERIFY(test.Editor());
        QCOMPARE(test.grid.Delegate().EditedIndex().row(), 1);
    }

    // As in a spreadsheet: with a row focused, on any of its cells, a typed character
    // starts the row's name with it, F2 and Enter open the name to edit with the text
    // selected, and Right moves the focused cell, the label cell opening its editor. The
    // keys go where a person's keyboard sends them: to the widget that has the focus.
    void keysStartANameAsInASpreadsheet_data() {
        QTest::addColumn<int>("startColumn"); // -1: no cell focused yet
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("editorText"); // empty: no editor
        QTest::addColumn<QString>("selected");
        const int number = TLabelGridModel::ColumnNumber;
        const int defaultName = TLabelGridModel::ColumnDefaultName;
        const int label = TLabelGridModel::ColumnLabelName;
        // Each row gives the start column, the key and any character it carries, then the row and
        // column expected to be focused, the editor text expected and its expected selection. A
        // typed character starts an unselected one-character name. F2 and both Enter keys open row
        // 1's "Hall" fully selected. Left and Right only move the cell, except Right into the
        // label cell.
        QTest::newRow("a letter on the number") << number << int(Qt::Key_K) << "K" << 1 << label << "K"
                                                << "";
        QTest::newRow("a letter on the default name") << defaultName << int(Qt::Key_K) << "K" << 1 << label << "K"
                                                      << "";
        QTest::newRow("a digit on the number") << number << int(Qt::Key_7) << "7" << 1 << label << "7"
                                               << "";
        QTest::newRow("F2 on the number") << number << int(Qt::Key_F2) << "" << 1 << label << "Hall"
                                          << "Hall";
        QTest::newRow("Enter on the default name") << defaultName << int(Qt::Key_Return) << "" << 1 << label << "Hall"
                                                   << "Hall";
        QTest::newRow("keypad Enter on the number") << number << int(Qt::Key_Enter) << "" << 1 << label << "Hall"
                                                    << "Hall";
        QTest::newRow("Right from the number") << number << int(Qt::Key_Right) << "" << 1 << defaultName << ""
                                               << "";
        QTest::newRow("Right to the label") << defaultName << int(Qt::Key_Right) << "" << 1 << label << "Hall"
                                            << "Hall";
        QTest::newRow("Left from the default name") << defaultName << int(Qt::Key_Left) << "" << 1 << number << ""
                                                    << "";
        // Without a current index, the letter is expected to land on row 0.
        QTest::newRow("a letter before any cell is focused") << -1 << int(Qt::Key_K) << "K" << 0 << label << "K"
                                                             << "";
    }
    void keysStartANameAsInASpreadsheet() {
        QFETCH(int, startColumn);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, editorText);
        QFETCH(QString, selected);
        LabelTab zones;
        zones.Add(1, "Zone 01");
        zones.Add(2, "Zone 02", u"Hall");
        GridUnderTest test;
        test.Show({&zones});
        // The grid takes the keyboard focus; setCurrentIndex focuses a cell of row 1 without
        // opening an editor, as the next check confirms.
        test.grid.setFocus();
        if (startColumn >= 0)
            test.grid.setCurrentIndex(test.Cell(1, startColumn));
        QVERIFY(!test.Editor());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&test.grid));

        // Keys without text are sent as key codes; a character is sent as its Latin-1 value so the
        // event carries text as a real keystroke does.
        if (text.isEmpty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        else
            QTest::keyClick(QApplication::focusWidget(), text.at(0).toLatin1());
        QCOMPARE(test.grid.FocusedRow(), row);
        QCOMPARE(test.grid.FocusedColumn(), column);
        if (editorText.isEmpty()) {
            QVERIFY(!test.Editor());
            return;
        }
        QLineEdit* editor = test.Editor();
        QVERIFY(editor);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QCOMPARE(editor->text(), editorText);
        QCOMPARE(editor->selectedText(), selected);
        // The name goes on where it started and is committed with Enter.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ey"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!test.Editor());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&test.grid));
        // Worked: an unselected "K" is extended by "ey" to "Key", while a selected "Hall" is
        // replaced, leaving "ey".
        const QString expected = selected.isEmpty() ? editorText + QStringLiteral("ey") : QStringLiteral("ey");
        QCOMPARE(Q(zones.At(static_cast<std::size_t>(row)).LabelName()), expected);
        QCOMPARE(zones.At(static_cast<std::size_t>(row)).Status(), 1);
        // Enter on the committed row opens it again, as F2 does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(test.Editor());
        // The reopened editor selects the whole committed name, as F2 does.
        QCOMPARE(test.Editor()->selectedText(), expected);
    }

    // An input method (Chinese pinyin) composes in the row's label cell as typing does.
    void anInputMethodComposesTheName() {
        LabelTab zones;
        zones.Add(1, "Zone 01");
        GridUnderTest test;
        test.Show({&zones});
        test.grid.setFocus();
        test.grid.setCurrentIndex(test.Cell(0, TLabelGridModel::ColumnNumber));
        // An input-method event with only a commit string, sent to the focused grid. It is
        // expected to move the focus to the label column and open the editor holding exactly that
        // text.
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("\u5927\u95E8"));
        QCoreApplication::sendEvent(QApplication::focusWidget(), &composed);
        QVERIFY(test.Editor());
        QCOMPARE(test.grid.FocusedColumn(), int(TLabelGridModel::ColumnLabelName));
        QCOMPARE(test.Editor()->text(), QStringLiteral("\u5927\u95E8"));
    }

    // A screen reader tells the label cell's counter as its description, and the open
    // editor's as it changes, named by the label it edits.
    void theLabelCellTellsItsCounter() {
        LabelTab zones;
        zones.Add(1, "Zone 01", u"Hall");
        GridUnderTest test;
        test.Show({&zones});
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&test.grid);
        QVERIFY(grid && grid->tableInterface());
        QAccessibleInterface* cell = grid->tableInterface()->cellAt(0, TLabelGridModel::ColumnLabelName);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Hall"));
        // "Hall" is 4 characters against the limit of 8.
        QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("4 of 8 characters"));
        test.Click(0, TLabelGridModel::ColumnLabelName);
        QLineEdit* editor = test.Editor();
        QVERIFY(editor);
        // The editor is named by the label's default name.
        QCOMPARE(editor->accessibleName(), QStringLiteral("Zone 01"));
        QCOMPARE(editor->accessibleDescription(), QStringLiteral("4 of 8 characters"));
        // The click opened the editor with "Hall" selected, so "way" replaces it and the
        // description follows the editor's text to 3.
        QTest::keyClicks(editor, QStringLiteral("way"));
        QCOMPARE(editor->accessibleDescription(), QStringLiteral("3 of 8 characters"));
    }

    void theHiddenStatusColumnCarriesTheFlag() {
        LabelTab zones;
        zones.Add(1, "Zone 01");
        GridUnderTest test;
        test.Show({&zones});
        // The status column is hidden, yet its CheckStateRole data still reads and writes the
        // label's status.
        QVERIFY(test.grid.isColumnHidden(TLabelGridModel::ColumnStatus));
        QSignalSpy statusChanges(&test.grid, &TLabelGrid::StatusChanged);
        const QModelIndex status = test.Cell(0, TLabelGridModel::ColumnStatus);
        QCOMPARE(status.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(test.grid.model()->setData(status, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(zones.At(0).Status(), 1);
        QCOMPARE(statusChanges.count(), 1);
        // A rebuild in progress keeps the counters still.
        test.context.GridsRebuilding = true;
        QVERIFY(test.grid.model()->setData(status, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(zones.At(0).Status(), 0);
        QCOMPARE(statusChanges.count(), 1);
    }

    void aCommittedNameLosesWhatTheTouchscreenCannotShow_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The rule itself is the document's (its own table); the grid must apply it with
        // the document's language. The command line's import gives the same "A\u3000B".
        QTest::newRow("Chinese, a pair is one blank")
            << 19 << QStringLiteral("A\U0001F600B") << QStringLiteral("A\u3000B");
        QTest::newRow("Other language keeps it")
            << 32 << QStringLiteral("A\U0001F600B") << QStringLiteral("A\U0001F600B");
    }

    void aCommittedNameLosesWhatTheTouchscreenCannotShow() {
        QFETCH(int, language);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        LabelTab zones;
        zones.Add(1, "Zone 01");
        GridUnderTest test;
        // Set before Show; the grid reads it when the name is committed.
        test.context.DocumentLanguage = language;
        test.Show({&zones});

        test.Click(0, TLabelGridModel::ColumnLabelName);
        QVERIFY(test.Editor());
        // insert places the whole text, surrogate pair included, into the field in one step.
        test.Editor()->insert(typed);
        QTest::keyClick(test.Editor(), Qt::Key_Return);
        QTRY_VERIFY(!test.grid.IsEditing());
        QCOMPARE(Q(zones.At(0).LabelName()), stored);
    }

    void pasteLabelStoresTheClipboardAsItStands() {
        LabelTab zones;
        zones.Add(1, "Zone 01", u"Hall");
        zones.Add(2, "Zone 02", u"Stairs");
        zones.Add(3, "Zone 03", u"Garage");
        GridUnderTest test;
        test.context.DocumentLanguage = 19;
        test.Show({&zones});

        // Copy from the editor takes its selected text only.
        test.Click(2, TLabelGridModel::ColumnLabelName);
        QVERIFY(test.Editor());
        test.Editor()->setSelection(1, 3);
        QVERIFY(test.grid.CopyLabel());
        QCOMPARE(Q(test.context.LabelClipboard), QStringLiteral("ara"));
        // Without an editor it takes the whole name.
        test.Click(1, TLabelGridModel::ColumnNumber);
        QVERIFY(!test.grid.IsEditing());
        QVERIFY(test.grid.CopyLabel());
        QCOMPARE(Q(test.context.LabelClipboard), QStringLiteral("Stairs"));

        // Longer than the maximum and with a character GB2312 lacks: stored unchanged.
        test.context.LabelClipboard = u"Front \u20AC door";
        test.Click(0, TLabelGridModel::ColumnNumber);
        // The click on row 0 and the Ctrl-click on row 1's label cell select both rows and open
        // the editor on row 1.
        test.Click(1, TLabelGridModel::ColumnLabelName, Qt::ControlModifier);
        QVERIFY(test.Editor());
        // PasteLabel stores the full clipboard text in each selected row and sets its status to 1.
        // Row 2, not selected, is untouched.
        test.grid.PasteLabel();
        for (std::size_t i : {0u, 1u}) {
            QCOMPARE(Q(zones.At(i).LabelName()), QStringLiteral("Front \u20AC door"));
            QCOMPARE(zones.At(i).Status(), 1);
        }
        QCOMPARE(Q(zones.At(2).LabelName()), QStringLiteral("Garage"));
        // The focused row's editor shows the pasted name, not the one it opened with.
        QVERIFY(test.Editor());
        // Worked: the editor's maxLength trims the 12-character text to its first 8 units, "Front
        // € ". The edited cell's counter therefore reads 8/8, while row 0, with no editor, counts
        // its stored 12 as 12/8.
        QCOMPARE(test.Editor()->text(), QStringLiteral("Front \u20AC "));
        QCOMPARE(test.grid.Delegate().CounterText(test.Cell(1, 2)), QStringLiteral("8/8"));
        QCOMPARE(test.grid.Delegate().CounterText(test.Cell(0, 2)), QStringLiteral("12/8"));
        test.SaveScreenshot(QStringLiteral("label-paste-over-maximum"));
    }

    // "key" sends the Delete key to the grid, "delete" calls DeleteLabel, and anything else calls
    // LoadLabelDefaultValue.
    void menuOperationsChangeEverySelectedRow_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("loadsDefault");
        QTest::newRow("Delete key in the grid") << QStringLiteral("key") << false;
        QTest::newRow("Delete Label") << QStringLiteral("delete") << false;
        QTest::newRow("Load Label Default Value") << QStringLiteral("default") << true;
    }

    void menuOperationsChangeEverySelectedRow() {
        QFETCH(QString, operation);
        QFETCH(bool, loadsDefault);
        LabelTab zones;
        const std::u16string chineseDefault = u"\u9632\u533A 0";
        for (int number = 1; number <= 6; ++number)
            zones.Add(number, WideToCodePage(chineseDefault + char16_t(u'0' + number), 936),
                      u"Name " + std::u16string(1, char16_t(u'0' + number)), 1);
        GridUnderTest test;
        test.context.LabelCodePage = 936;
        test.Show({&zones});

        test.Click(0, TLabelGridModel::ColumnNumber);
        // A click on row 0 then a Shift-click on row 4 selects rows 0 to 4, five labels.
        test.Click(4, TLabelGridModel::ColumnNumber, Qt::ShiftModifier);
        QCOMPARE(test.grid.SelectedLabels().size(), 5u);
        if (operation == "key")
            QTest::keyClick(&test.grid, Qt::Key_Delete);
        else if (operation == "delete")
            test.grid.DeleteLabel();
        else
            test.grid.LoadLabelDefaultValue();

        for (std::size_t i = 0; i < 5; ++i) {
            // Worked: row i holds number i+1, so u'1' + i rebuilds its digit; row 0 expects the
            // base followed by "1".
            const std::u16string expected = loadsDefault ? chineseDefault + char16_t(u'1' + i) : u"";
            QCOMPARE(Q(zones.At(i).LabelName()), Q(expected));
            QCOMPARE(zones.At(i).Status(), 0);
        }
        // Row 5 was not selected and keeps its name and its status of 1.
        QCOMPARE(Q(zones.At(5).LabelName()), QStringLiteral("Name 6"));
        QCOMPARE(zones.At(5).Status(), 1);
        // The model's data shows the new name without a rebuild.
        QCOMPARE(test.Text(2, TLabelGridModel::ColumnLabelName), Q(zones.At(2).LabelName()));
    }

    void deleteLabelOnTheFocusedLabelCellReopensTheEditor() {
        LabelTab zones;
        zones.Add(1, "Zone 01", u"Hall", 1);
        GridUnderTest test;
        test.Show({&zones});
        test.Click(0, TLabelGridModel::ColumnLabelName);
        QVERIFY(test.Editor());
        // DeleteLabel during an edit of the label cell clears the stored name and status, and the
        // editor stays open, now empty.
        test.grid.DeleteLabel();
        QVERIFY(zones.At(0).LabelName().empty());
        QCOMPARE(zones.At(0).Status(), 0);
        QVERIFY(test.Editor());
        QCOMPARE(test.Editor()->text(), QString());
    }

    void aFocusRestoredWhileHiddenScrollsWhenTheGridShows() {
        LabelTab zones;
        for (int number = 1; number <= 60; ++number)
            zones.Add(number, "Zone " + std::to_string(number));
        TLabelGridContext context;
        QWidget tab;
        tab.resize(640, 300);
        // The grid is a child of a plain widget, outside GridUnderTest, so it can be hidden while
        // its parent is shown.
        auto* grid = new TLabelGrid(context, &tab);
        grid->resize(640, 300);
        grid->BeginRebuild();
        for (std::size_t i = 0; i < zones.list.Count(); ++i)
            grid->AddLabel(zones.At(i));
        grid->EndRebuild();
        // The same fill and sort as Show, but without showing the grid.
        grid->SortOn(TLabelGridModel::ColumnNumber, Qt::AscendingOrder);
        // As the main window restores the focus of the grid on a tab not shown.
        grid->hide();
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        // Number 40 is focused while the grid is hidden: row 39 becomes current, but the scroll
        // bar is expected to stay at 0.
        QVERIFY(grid->FocusLabelNumber(40, TLabelGridModel::ColumnLabelName));
        QCOMPARE(grid->FocusedRow(), 39);
        QCOMPARE(grid->verticalScrollBar()->value(), 0);

        grid->show();
        QCoreApplication::processEvents();
        const QRect row = grid->visualRect(grid->model()->index(39, 0));
        // Once shown and after pending events are processed, row 39 lies fully in the viewport and
        // the top row is no longer row 0, so the deferred scroll has happened.
        QVERIFY(grid->viewport()->rect().contains(row));
        QVERIFY(grid->indexAt(QPoint(4, 4)).row() > 0);

        // A rebuild shows the new rows from the top.
        grid->BeginRebuild();
        // Clear inside the rebuild drops every row before they are re-added; afterwards the top
        // visible row is expected to be row 0 again.
        grid->Clear();
        for (std::size_t i = 0; i < zones.list.Count(); ++i)
            grid->AddLabel(zones.At(i));
        grid->EndRebuild();
        QCoreApplication::processEvents();
        QCOMPARE(grid->indexAt(QPoint(4, 4)).row(), 0);
    }

    void theLabelColumnFillsTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("labelWidth"); // -1: what the other columns leave
        // -1 means the label column takes whatever the viewport leaves after the 55 and 200 pixel
        // columns.
        QTest::newRow("wide") << 1200 << -1;
        QTest::newRow("wider still") << 1600 << -1;
        QTest::newRow("narrower than the columns") << 400 << 300;
    }
    void theLabelColumnFillsTheWidth() {
        QFETCH(int, width);
        QFETCH(int, labelWidth);
        LabelTab zones;
        zones.Add(1, "Zone 01", u"Hall");
        GridUnderTest test;
        test.Show({&zones});
        test.grid.resize(width, 300);
        QCoreApplication::processEvents();
        // The number and default-name columns keep fixed widths whatever the grid width.
        QCOMPARE(test.grid.columnWidth(TLabelGridModel::ColumnNumber), 55);
        QCOMPARE(test.grid.columnWidth(TLabelGridModel::ColumnDefaultName), 200);
        // Worked: at 1200 the label column is the viewport width minus 255. At 400 that rest would
        // fall below 300, and 300 is expected instead, the floor that the last check enforces.
        const int expected = labelWidth >= 0 ? labelWidth : test.grid.viewport()->width() - 55 - 200;
        QCOMPARE(test.grid.columnWidth(TLabelGridModel::ColumnLabelName), expected);
        QVERIFY(expected >= 300);
    }

    void deleteInTheEditorEditsTheFieldAsAnyTextField_data() {
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("committed");
        // Worked on "Hall": the caret at 1 deletes "a" to give "Hll"; selecting 2 from 1 removes
        // "al" to give "Hl"; selecting all gives an empty name; the caret at 4 has nothing after
        // it, so "Hall" stays.
        QTest::newRow("character after the caret") << 1 << 0 << QStringLiteral("Hll");
        QTest::newRow("selection") << 1 << 2 << QStringLiteral("Hl");
        QTest::newRow("whole name selected") << 0 << 4 << QString();
        QTest::newRow("caret at the end") << 4 << 0 << QStringLiteral("Hall");
    }

    void deleteInTheEditorEditsTheFieldAsAnyTextField() {
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QString, committed);
        LabelTab zones;
        zones.Add(1, "Zone 01", u"Hall");
        GridUnderTest test;
        test.Show({&zones});
        QSignalSpy statusChanged(&test.grid, &TLabelGrid::StatusChanged);
        test.Click(0, TLabelGridModel::ColumnLabelName);
        QVERIFY(test.Editor());
        if (selectionLength > 0)
            test.Editor()->setSelection(selectionStart, selectionLength);
        else
            test.Editor()->setCursorPosition(selectionStart);
        QTest::keyClick(test.Editor(), Qt::Key_Delete);

        // The label is done at once; the name waits in the field until the edit ends.
        QCOMPARE(zones.At(0).Status(), 1);
        QVERIFY(statusChanged.count() >= 1);
        QVERIFY(test.Editor());
        QCOMPARE(test.Editor()->text(), committed);
        QCOMPARE(Q(zones.At(0).LabelName()), QStringLiteral("Hall"));
        QSignalSpy textCommitted(&test.grid, &TLabelGrid::TextCommitted);
        // EndEdit stores the field text and emits TextCommitted once; status remains 1, even in
        // the row where nothing changed.
        test.grid.EndEdit();
        QCOMPARE(Q(zones.At(0).LabelName()), committed);
        QCOMPARE(textCommitted.count(), 1);
        QCOMPARE(zones.At(0).Status(), 1);
    }

    void ctrlVFillsTheOtherSelectedRows_data() {
        QTest::addColumn<bool>("clipboardHasText");
        QTest::newRow("text") << true;
        QTest::newRow("no text") << false;
    }

    void ctrlVFillsTheOtherSelectedRows() {
        QFETCH(bool, clipboardHasText);
        LabelTab zones;
        for (int number = 1; number <= 5; ++number)
            zones.Add(number, "Zone 0" + std::to_string(number));
        // Renamed after Add, so row 3 starts as "Ab".
        zones.At(3).SetLabelName(u"Ab");
        GridUnderTest test;
        test.context.DocumentLanguage = 19;
        // The "old" seed shows what Ctrl+V does to the internal clipboard: text overwrites it, and
        // a clipboard without text empties it.
        test.context.LabelClipboard = u"old";
        test.Show({&zones});

        // setMimeData passes ownership of data to the clipboard, so it is not deleted here.
        auto* data = new QMimeData;
        if (clipboardHasText)
            data->setText(QStringLiteral("Hallway \u20AC2"));
        else
            data->setData(QStringLiteral("application/octet-stream"), QByteArray("\x01\x02", 2));
        QApplication::clipboard()->setMimeData(data);

        test.Click(1, TLabelGridModel::ColumnNumber);
        test.Click(2, TLabelGridModel::ColumnNumber, Qt::ControlModifier);
        // Rows 1 and 2 are selected through their number cells; the Ctrl-click on row 3's label
        // cell adds it and opens the editor there, making three selected rows.
        test.Click(3, TLabelGridModel::ColumnLabelName, Qt::ControlModifier);
        QCOMPARE(test.grid.SelectedLabels().size(), 3u);
        QLineEdit* editor = test.Editor();
        QVERIFY(editor);
        // End puts the caret after "Ab".
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);

        if (clipboardHasText) {
            QCOMPARE(Q(test.context.LabelClipboard), QStringLiteral("Hallway \u20AC2"));
            for (std::size_t i : {1u, 2u}) {
                // Neither cut to the maximum nor cleaned for the touchscreen.
                QCOMPARE(Q(zones.At(i).LabelName()), QStringLiteral("Hallway \u20AC2"));
                QCOMPARE(zones.At(i).Status(), 1);
            }
            // Worked: the editor inserts at the caret within its limit, so "Ab" plus the first six
            // characters "Hallwa" fills the 8.
            QCOMPARE(editor->text(), QStringLiteral("AbHallwa"));
        } else {
            QVERIFY(test.context.LabelClipboard.empty());
            for (std::size_t i : {1u, 2u}) {
                QVERIFY(zones.At(i).LabelName().empty());
                QCOMPARE(zones.At(i).Status(), 0);
            }
            QCOMPARE(editor->text(), QStringLiteral("Ab"));
        }
        // Row 3's stored name stays "Ab" because its editor's text is not committed by the paste;
        // rows 0 and 4 were never selected.
        QCOMPARE(Q(zones.At(3).LabelName()), QStringLiteral("Ab"));
        QVERIFY(zones.At(0).LabelName().empty());
        QVERIFY(zones.At(4).LabelName().empty());
    }

    void sortingFollowsTheNaturalOrder_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("expected");
        // Ascending, the empty name comes first and the others ignore case, with digit runs
        // compared by value, so "zone 3" falls between "Zone 2" and "Zone 10"; descending reverses
        // all of it.
        const QStringList names{"Zone 10", "zone 3", "", "Zone 2"};
        QTest::newRow("label ascending") << 2 << int(Qt::AscendingOrder) << names
                                         << QStringList{"", "Zone 2", "zone 3", "Zone 10"};
        QTest::newRow("label descending")
            << 2 << int(Qt::DescendingOrder) << names << QStringList{"Zone 10", "zone 3", "Zone 2", ""};
        // Default names are expected to place "3 Garage 5" first and "door 100" after "Door 12".
        QTest::newRow("default ascending")
            << 1 << int(Qt::AscendingOrder) << QStringList{"Door 12", "3 Garage 5", "Door 7", "door 100"}
            << QStringList{"3 Garage 5", "Door 7", "Door 12", "door 100"};
    }

    void sortingFollowsTheNaturalOrder() {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, values);
        QFETCH(QStringList, expected);
        LabelTab tab;
        int number = 1;
        for (const QString& value : values) {
            // The default-name column fills default names, whose ASCII values give the same bytes
            // through toStdString; any other column fills label names.
            if (column == TLabelGridModel::ColumnDefaultName)
                tab.Add(number++, value.toStdString());
            else
                tab.Add(number++, "Zone", U(value));
        }
        GridUnderTest test;
        test.Show({&tab});
        test.grid.SortOn(column, Qt::SortOrder(order));
        QStringList shown;
        for (int row = 0; row < test.grid.RowCount(); ++row)
            shown << test.Text(row, column);
        QCOMPARE(shown, expected);
        // SortOn also moves the header's sort indicator to the sorted column.
        QCOMPARE(test.grid.header()->sortIndicatorSection(), column);
    }

    // Every sort, and every sort after names changed (through the grid, and behind its
    // back), gives the order of the natural comparison of the rows' texts, stable from
    // the order shown before it: the keys the grid keeps between sorts never show
    // through.
    void sortsFollowTheNaturalComparisonOfTheShownOrder_data() {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QByteArrayList>("defaults");
        QTest::addColumn<QStringList>("names");
        // Texts differing only in case, and in one name by leading zeros, leave many ties, so
        // stability decides much of the order.
        QTest::newRow("equal keys") << QList<int>{4, 2, 3, 1, 5}
                                    << QByteArrayList{"Door", "door", "DOOR", "Door", "Door"}
                                    << QStringList{"Zone 2", "zone 2", "ZONE 2", "Zone 0002", "Zone 2"};
        QTest::newRow("empty names") << QList<int>{1, 2, 3, 4, 5} << QByteArrayList{"", "B", "", "a", ""}
                                     << QStringList{"", "Gate", "", "", "gate"};
        QTest::newRow("chinese names") << QList<int>{3, 1, 2, 5, 4}
                                       << QByteArrayList{"\xD6\xD0 10", "\xD6\xD0 2", "\xB4\xF3", "A", "\xD6\xD0 2"}
                                       << QStringList{"\u540E\u95E8 10", "\u540E\u95E8 2", "\u524D\u95E8", "Hall",
                                                      "\u5927\u5385 1"};
        // Digit runs longer than four digits, next to an empty default name and a single letter.
        QTest::newRow("numbers past four digits")
            << QList<int>{10000, 9999, 2, 100000, 12345} << QByteArrayList{"Zone 10000", "Zone 9999", "Zone 2", "", "x"}
            << QStringList{"12345", "9999", "10000", "2", "0"};
    }

    void sortsFollowTheNaturalComparisonOfTheShownOrder() {
        QFETCH(QList<int>, numbers);
        QFETCH(QByteArrayList, defaults);
        QFETCH(QStringList, names);
        // A limit of 40 so no name is cut.
        LabelTab tab(40);
        for (int i = 0; i < numbers.size(); ++i)
            tab.Add(numbers[i], defaults[i].toStdString(), U(names[i]), static_cast<std::uint8_t>(i % 2));
        GridUnderTest test;
        test.Show({&tab});
        // The focus stays on its label however the rows move.
        test.grid.setCurrentIndex(test.Cell(2, TLabelGridModel::ColumnDefaultName));
        // The label focused now must stay focused through every sort below.
        const TQZLabel* focused = test.grid.FocusedLabel();
        QVERIFY(focused);
        // The expected order is a stable sort of the current display order by NaturalCompareText
        // over SortText for the column, with the comparison flipped for descending. Rows that
        // compare equal keep their previous relative order.
        const auto sortAndCompare = [&](int column, Qt::SortOrder order) {
            std::vector<const TQZLabel*> expected = test.grid.LabelsInDisplayOrder();
            std::stable_sort(expected.begin(), expected.end(), [&](const TQZLabel* a, const TQZLabel* b) {
                const int compared =
                    NaturalCompareText(TLabelGridModel::SortText(*a, column), TLabelGridModel::SortText(*b, column));
                return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
            });
            test.grid.SortOn(column, order);
            QCOMPARE(test.grid.LabelsInDisplayOrder(), expected);
            QCOMPARE(test.grid.FocusedLabel(), focused);
        };
        // Sorts the columns in the order 2, 1, 0, 3 and then 2 again, covering the hidden status
        // column. The second pass over the label column starts from a different order and so tests
        // stability anew.
        for (int column : {2, 1, 0, 3, 2})
            for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
                sortAndCompare(column, order);

        // The first shown row renamed in the grid, the last one behind its back.
        QVERIFY(test.grid.Model().CommitTypedName(test.grid.Model().RowOf(*test.grid.LabelAtRow(0)), u"Zone 1"));
        test.grid.LabelAtRow(test.grid.RowCount() - 1)->SetLabelName(u"");
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder, Qt::AscendingOrder})
            sortAndCompare(TLabelGridModel::ColumnLabelName, order);
        // After the final ascending label sort, an empty name comes first.
        QCOMPARE(test.grid.LabelAtRow(0)->LabelName(), std::u16string());
        // A default name reworded (a new language file) behind the grid's back.
        TQZLabel* reworded = test.grid.LabelAtRow(test.grid.RowCount() - 1);
        // Changed directly on the label, without telling the grid.
        reworded->DefaultName = "!";
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder, Qt::AscendingOrder})
            sortAndCompare(TLabelGridModel::ColumnDefaultName, order);
        // After the empty ones, the only texts below it.
        const std::vector<const TQZLabel*> shown = test.grid.LabelsInDisplayOrder();
        // Worked: in the last ascending sort the empty default names come first and "!" precedes
        // every other text, so its row equals the count of empty defaults, 3 in the "empty names"
        // row.
        QCOMPARE(test.grid.RowOfLabel(*reworded),
                 int(std::count_if(shown.begin(), shown.end(),
                                   [](const TQZLabel* label) { return label->DefaultName.empty(); })));
    }

    void numbersSortByValue() {
        LabelTab users;
        for (int number : {10, 2, 100, 1, 12})
            users.Add(number, "User");
        GridUnderTest test;
        test.Show({&users});
        QStringList shown;
        for (int row = 0; row < test.grid.RowCount(); ++row)
            shown << test.Text(row, TLabelGridModel::ColumnNumber);
        // The number column compares values, so 10 follows 2 rather than 1.
        QCOMPARE(shown, (QStringList{"1", "2", "10", "12", "100"}));
    }

    void headerClicksReverseTheDirection() {
        LabelTab areas;
        areas.Add(1, "Area 1");
        areas.Add(2, "Area 10");
        areas.Add(3, "Area 2");
        GridUnderTest test;
        test.Show({&areas});
        QHeaderView* header = test.grid.header();
        const auto clickHeader = [&](int section, Qt::MouseButton button = Qt::LeftButton) {
            // Clicks 20 pixels into the section's visible start, at half the header's height.
            QTest::mouseClick(header->viewport(), button, {},
                              QPoint(header->sectionViewportPosition(section) + 20, header->height() / 2));
        };
        const auto defaultNames = [&] {
            QStringList shown;
            for (int row = 0; row < test.grid.RowCount(); ++row)
                shown << test.Text(row, TLabelGridModel::ColumnDefaultName);
            return shown;
        };

        // Worked: the first click on a section other than the sorted one sorts descending, giving
        // "Area 10", "Area 2", "Area 1"; a second click reverses to ascending.
        clickHeader(TLabelGridModel::ColumnDefaultName);
        QCOMPARE(defaultNames(), (QStringList{"Area 10", "Area 2", "Area 1"}));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        clickHeader(TLabelGridModel::ColumnDefaultName);
        QCOMPARE(defaultNames(), (QStringList{"Area 1", "Area 2", "Area 10"}));
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // The right button does not sort.
        clickHeader(TLabelGridModel::ColumnNumber, Qt::RightButton);
        QCOMPARE(header->sortIndicatorSection(), int(TLabelGridModel::ColumnDefaultName));
        // A left click on the number section again starts descending, so number 3 is shown first.
        clickHeader(TLabelGridModel::ColumnNumber);
        QCOMPARE(header->sortIndicatorSection(), int(TLabelGridModel::ColumnNumber));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(test.Text(0, TLabelGridModel::ColumnNumber), QStringLiteral("3"));
        // The header keeps the fixed TLabelGrid::HeaderHeight.
        QCOMPARE(header->height(), TLabelGrid::HeaderHeight);
    }

    void oneGridHoldsTheAreasAndTheSiteName() {
        LabelTab areas;
        LabelTab site;
        TQZLabel& siteName = site.Add(3, "Site name");
        areas.Add(2, "Area 2");
        areas.Add(1, "Area 1");
        GridUnderTest test;
        // The site name arrives first, yet sorts after both areas.
        test.Show({&site, &areas});
        QCOMPARE(test.grid.RowCount(), 3);
        QCOMPARE(test.grid.LabelAtRow(0)->Number, 1);
        QCOMPARE(test.grid.LabelAtRow(1)->Number, 2);
        QCOMPARE(test.grid.LabelAtRow(2), &siteName);
        QCOMPARE(test.grid.RowOfLabel(siteName), 2);
        // Progress totals the labels of both lists, 2 areas plus the site name.
        const TLabelProgress progress = TLabelProgress::Of({&areas.list, &site.list});
        QCOMPARE(progress.Total, 3u);
    }

    void aRebuildIsOneReset() {
        LabelTab zones;
        for (int number = 1; number <= 1000; ++number)
            zones.Add(number, "Zone");
        LabelTab later;
        TQZLabel& extra = later.Add(0, "Zone");
        GridUnderTest test;
        // The spies are attached before Show so they count the rebuild itself: one reset and no
        // row inserts for 1000 rows.
        QSignalSpy resets(&test.grid.Model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&test.grid.Model(), &QAbstractItemModel::rowsInserted);
        test.Show({&zones});
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserts.count(), 0);
        QCOMPARE(test.grid.RowCount(), 1000);

        // A row added outside a rebuild is appended and waits for the next sort.
        test.grid.AddLabel(extra);
        QCOMPARE(inserts.count(), 1);
        // The extra label, number 0, lands at row 1000 and moves to row 0 only with the next sort.
        QCOMPARE(test.grid.LabelAtRow(1000), &extra);
        test.grid.SortOn(TLabelGridModel::ColumnNumber, Qt::AscendingOrder);
        QCOMPARE(test.grid.LabelAtRow(0), &extra);

        // Emptying the grid drops an open editor with its row.
        test.Click(0, TLabelGridModel::ColumnLabelName);
        QVERIFY(test.grid.IsEditing());
        test.grid.Clear();
        QCOMPARE(test.grid.RowCount(), 0);
        QVERIFY(!test.grid.IsEditing());
        // EndEdit after Clear, with no editor left, is expected to do nothing.
        test.grid.EndEdit();
    }

    void rowHeightsFollowTheFontSize_data() {
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("rowHeight");
        // Both rows satisfy height = 2 × size + 6, so 12 gives 30 and 16 gives 38.
        QTest::newRow("default 12") << 12 << 30;
        QTest::newRow("16") << 16 << 38;
    }

    void rowHeightsFollowTheFontSize() {
        QFETCH(int, fontSize);
        QFETCH(int, rowHeight);
        LabelTab zones;
        zones.Add(1, "Zone");
        zones.Add(2, "Zone");
        GridUnderTest test;
        test.context.GridFontSize = fontSize;
        // ApplyFonts before Show picks up GridFontSize; ApplyRowHeights runs once the rows exist.
        test.grid.ApplyFonts();
        test.Show({&zones});
        test.grid.ApplyRowHeights(fontSize);
        QCOMPARE(test.grid.visualRect(test.Cell(1, 0)).height(), rowHeight);
        QCOMPARE(test.grid.font().pointSize(), fontSize);
    }

    void aStoredFocusIsRestored() {
        LabelTab zones;
        for (int number = 1; number <= 40; ++number)
            zones.Add(number, "Zone");
        GridUnderTest test;
        test.Show({&zones});
        // Number 99 is absent, so the call returns false.
        QVERIFY(!test.grid.FocusLabelNumber(99, 2));
        // Number 30 sits at row 29 in number order; focusing it opens the editor in the label
        // column and scrolls the row into view.
        QVERIFY(test.grid.FocusLabelNumber(30, 2));
        QCOMPARE(test.grid.FocusedLabel()->Number, 30);
        QCOMPARE(test.grid.FocusedColumn(), 2);
        QVERIFY(test.grid.IsEditing());
        QVERIFY(test.grid.viewport()->rect().contains(test.grid.visualRect(test.Cell(29, 2))));
        // The hidden status column hands the focus to the label cell.
        QVERIFY(test.grid.FocusLabelNumber(5, 3));
        QCOMPARE(test.grid.FocusedColumn(), 2);
        QCOMPARE(test.grid.FocusedLabel()->Number, 5);
    }

    void rightClickSelectsTheRowAndOpensTheMenu() {
        LabelTab zones;
        for (int number = 1; number <= 4; ++number)
            zones.Add(number, "Zone");
        GridUnderTest test;
        QAction load(QStringLiteral("Load Label Default Value"));
        QAction remove(QStringLiteral("Delete Label"));
        QAction copy(QStringLiteral("Copy Label"));
        QAction paste(QStringLiteral("Paste Label"));
        // With a null parent, unique_ptr owns the menu. Four actions plus one separator make 5
        // entries, with the separator at index 2.
        std::unique_ptr<QMenu> menu(TLabelGrid::CreatePopupMenu(nullptr, &load, &remove, &copy, &paste));
        QCOMPARE(menu->objectName(), QStringLiteral("popupMenuVST"));
        QCOMPARE(menu->actions().size(), 5);
        QVERIFY(menu->actions().at(2)->isSeparator());
        test.grid.SetPopupMenu(menu.get());
        test.Show({&zones});

        test.Click(0, TLabelGridModel::ColumnNumber);
        test.Click(1, TLabelGridModel::ColumnNumber, Qt::ControlModifier);
        // The right-click replaces the Ctrl-built selection of rows 0 and 1 with row 3 alone and
        // focuses it, without opening the editor even on the label cell.
        test.Click(3, TLabelGridModel::ColumnLabelName, {}, Qt::RightButton);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(test.grid.SelectedLabels(), std::vector<TQZLabel*>{&zones.At(3)});
        QCOMPARE(test.grid.FocusedRow(), 3);
        QVERIFY(!test.grid.IsEditing());
        menu->hide();

        // The label editor offers the same menu.
        test.Click(0, TLabelGridModel::ColumnLabelName);
        QVERIFY(test.Editor());
        // A mouse context-menu request at point (4, 4) of the editor, with its global position, as
        // the editor would receive it.
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(4, 4), test.Editor()->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(test.Editor(), &request);
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
    }

    void aRightToLeftLabelFontTurnsTheLabelColumn() {
        LabelTab zones;
        zones.Add(1, "Zone", u"\u05D0\u05D1");
        GridUnderTest test;
        // Set before Show; with LabelCharset 177 the label column is expected to align right and
        // its editor to lay out right to left.
        test.context.LabelCharset = 177;
        test.Show({&zones});
        // The mask keeps only the horizontal alignment bits, so vertical alignment does not affect
        // the comparison.
        QCOMPARE(Qt::Alignment(test.Cell(0, 2).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        test.Click(0, TLabelGridModel::ColumnLabelName);
        QVERIFY(test.Editor());
        QCOMPARE(test.Editor()->layoutDirection(), Qt::RightToLeft);
    }

    void chineseGridLooksRight() {
        // Default names as the Chinese language file gives them, in code page 936.
        const char16_t* defaults[] = {u"\u9632\u533A01", u"\u9632\u533A02", u"\u9632\u533A03", u"\u9632\u533A04",
                                      u"\u9632\u533A05", u"\u9632\u533A06", u"\u9632\u533A07"};
        const char16_t* names[] = {u"\u524D\u95E8", u"Garage", u"", u"\u53A8\u623F\u7A97\u6237", u"", u"Hall 2", u""};
        LabelTab zones;
        for (int i = 0; i < 7; ++i)
            zones.Add(i + 1, WideToCodePage(defaults[i], 936), names[i], names[i][0] ? 1 : 0);
        GridUnderTest test;
        test.context.LabelCodePage = 936;
        test.context.LabelFontName = QStringLiteral("Noto Sans CJK SC");
        // The code page and font name are set before ApplyFonts, which reads them.
        test.grid.ApplyFonts();
        test.grid.SetHeaderTexts(QStringLiteral("Default Label"), QStringLiteral("Label"), QStringLiteral("Status"));
        test.grid.resize(600, 300);
        test.Show({&zones});
        // The code page 936 bytes show as the same wide text they were made from.
        QCOMPARE(test.Text(0, TLabelGridModel::ColumnDefaultName), QStringLiteral("\u9632\u533A01"));

        test.Click(1, TLabelGridModel::ColumnNumber);
        // Row 1 is selected, and the Ctrl-click on row 3's label cell opens the editor there.
        test.Click(3, TLabelGridModel::ColumnLabelName, Qt::ControlModifier);
        QVERIFY(test.Editor());
        QTest::keyClick(test.Editor(), Qt::Key_End);
        test.Editor()->insert(QStringLiteral("\u4E0A"));
        // Worked: row 3's name is 4 units; End and one inserted character give 5/8.
        QCOMPARE(test.grid.Delegate().CounterText(test.Cell(3, 2)), QStringLiteral("5/8"));
        // The pointer rests over row 5's default-name cell while the screenshot is taken.
        QTest::mouseMove(test.grid.viewport(), test.grid.visualRect(test.Cell(5, 1)).center());
        test.SaveScreenshot(QStringLiteral("label-grid-chinese"));
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(LabelGridTest)
#include "LabelGridTest.moc"
