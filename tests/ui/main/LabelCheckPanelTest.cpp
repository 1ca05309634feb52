/*
 * Drives a started main window by keyboard and clipboard to test the label-check panel: F7 opens
 * it, its findings follow zone names as they are typed, pasted, undone and redone, and activating
 * a finding jumps to that label's editor. CheckWindow wraps TStartedMainWindow with helpers that
 * find the panel's summary label and model and type into a zone's editor the way a user does. Each
 * test slot builds its own window, and init resets shared application state between slots. The
 * screenshot test runs once per system language.
 */
#include "ui/main/LabelCheckPanel.h"
#include "card/LabelChecks.h"
#include "ui/main/LabelGrid.h"
#include "ui/main/MainWindowTestSupport.h"
#include "ui/support/Screenshot.h"
#include "ui/widgets/LabelFindingsModel.h"
#include "ui/widgets/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace nomenta;
using namespace nomenta::test;

namespace {

using C = TLabelCategory;

// A started main window whose KAV labels of tabs 1 and 3 (areas, zones) are named as
// a test needs; the other names stay the default ones, which have no finding.
class CheckWindow : public TStartedMainWindow {
public:
    // English is the default; only the screenshot test passes another language.
    explicit CheckWindow(int systemLanguage = kEnglishSystem) : TStartedMainWindow(systemLanguage) {}

    TLabelCheckPanel& Panel() { return window->CheckPanel(); }
    // Relies on the panel holding a QLabel whose object name is lblCheckSummary.
    QString Summary() { return Panel().findChild<QLabel*>(QStringLiteral("lblCheckSummary"))->text(); }
    // Each model row is one finding, so the row count is the number of findings.
    int Findings() { return Panel().Model().rowCount(); }
    TQZLabel& Zone(std::size_t index) { return Document().List(C::KAVZone).Items(index); }
    // Types a name into a zone's label editor as the user does, and presses Enter.
    void Type(std::size_t zone, const QString& name) {
        window->GoToLabel(C::KAVZone, zone);
        // GoToLabel is expected to leave focus in a QLineEdit; QVERIFY here returns only from
        // Type, not from the calling test.
        QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // Selecting everything first makes the typed keys replace the old name instead of being
        // inserted into it.
        editor->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), name);
        PressEnter();
    }
    // Enter in the label editor; the editor commits once the key is handled.
    static void PressEnter() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Processing events lets the commit land before callers read the document or the findings.
        QCoreApplication::processEvents();
    }
    // F7 wherever the keyboard is.
    void PressCheckLabels() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7); }
};

} // namespace

class LabelCheckPanelTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test slot, so no slot inherits another's windows or clipboard text.
    void init() {
        CloseSecondaryWindowsAtOnce();
        QApplication::clipboard()->clear();
    }

    void f7ShowsTheCheckWithTheKeyboardInItsList() {
        CheckWindow test;
        QVERIFY(test.window);
        QVERIFY(!test.Panel().isVisible());
        QCOMPARE(test.Action("ActCheckLabels")->shortcut(), QKeySequence(Qt::Key_F7));
        test.PressCheckLabels();
        QVERIFY(test.Panel().isVisible());
        // Focus moves into the findings list, so the keyboard can walk the findings at once.
        QCOMPARE(QApplication::focusWidget(), &test.Panel().List());
        QCOMPARE(test.Findings(), 0);
        QCOMPARE(test.Summary(), QStringLiteral("No problems found in the labels."));
        // Escape closes it again, the keyboard back in the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!test.Panel().isVisible());
        QWidget* focus = QApplication::focusWidget();
        // Focus may be on the grid itself or on a child of it, such as its editor.
        QVERIFY(focus == &test.window->ActiveGrid() || test.window->ActiveGrid().isAncestorOf(focus));
    }

    void theListFollowsTheNamesAndAFindingGoesToItsRow() {
        CheckWindow test;
        QVERIFY(test.window);
        test.PressCheckLabels();
        test.Type(0, QStringLiteral("Gate"));
        // "GATE" differs from zone 1's "Gate" only in case, yet the check reports it as the same
        // name.
        test.Type(1, QStringLiteral("GATE"));
        // QTRY_COMPARE polls until the value matches or it times out, since the check need not
        // update in the same event.
        QTRY_COMPARE(test.Findings(), 1);
        QCOMPARE(test.Summary(), QStringLiteral("Labels to look at: 1"));
        const QAbstractItemModel& model = test.Panel().Model();
        QCOMPARE(model.index(0, TLabelFindingsModel::ColumnCategory).data().toString(), QStringLiteral("Zones"));
        // The number column counts from 1, so zone index 1 shows as 2.
        QCOMPARE(model.index(0, TLabelFindingsModel::ColumnNumber).data().toInt(), 2);
        QCOMPARE(model.index(0, TLabelFindingsModel::ColumnName).data().toString(), QStringLiteral("GATE"));
        QCOMPARE(model.index(0, TLabelFindingsModel::ColumnReason).data().toString(),
                 QStringLiteral("Same name as number 1"));

        // From another tab, by keyboard: the finding's tab and row, the editor on its name.
        test.Tabs()->setCurrentIndex(0);
        test.PressCheckLabels();
        QCOMPARE(QApplication::focusWidget(), &test.Panel().List());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // currentIndex counts from 0, so index 2 is the zones tab that Grid(3) returns.
        QCOMPARE(test.Tabs()->currentIndex(), 2);
        TLabelGrid& zones = test.window->Grid(3);
        QCOMPARE(zones.FocusedLabel(), &test.Zone(1));
        QCOMPARE(QApplication::focusWidget(), zones.LabelEditor());
        QCOMPARE(zones.LabelEditor()->text(), QStringLiteral("GATE"));

        // Mended where it was found, the finding goes; undone, it comes back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" 2"));
        test.PressEnter();
        QTRY_COMPARE(test.Findings(), 0);
        // Undo brings back "GATE", and with it the duplicate finding.
        test.Action("ActUndo")->trigger();
        QTRY_COMPARE(test.Findings(), 1);
    }

    void aPasteTheFieldCutIsAFindingUntilTheNameChanges() {
        CheckWindow test;
        QVERIFY(test.window);
        test.PressCheckLabels();
        // This text is 16 characters, longer than the editor accepts, so the paste is cut.
        QApplication::clipboard()->setText(QStringLiteral("Front Gate 12345"));
        test.window->GoToLabel(C::KAVZone, 4);
        QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        // The editor keeps only the first 8 characters of the pasted text.
        QCOMPARE(editor->text(), QStringLiteral("Front Ga"));
        test.PressEnter();
        QCOMPARE(Q(test.Zone(4).LabelName()), QStringLiteral("Front Ga"));
        // The zone's Loss records the full pasted text it was cut from, and the finding's reason
        // quotes it.
        QCOMPARE(Q(test.Zone(4).Loss().CutFrom), QStringLiteral("Front Gate 12345"));
        QTRY_COMPARE(test.Findings(), 1);
        QCOMPARE(test.Panel().Model().index(0, TLabelFindingsModel::ColumnReason).data().toString(),
                 QStringLiteral("Cut to its 8 characters from the pasted \"Front Gate 12345\""));

        // The note goes and comes with the name through undo and redo.
        test.Action("ActUndo")->trigger();
        // Undo clears the loss note together with the name.
        QVERIFY(test.Zone(4).Loss().Empty());
        QTRY_COMPARE(test.Findings(), 0);
        test.Action("ActRedo")->trigger();
        QCOMPARE(Q(test.Zone(4).Loss().CutFrom), QStringLiteral("Front Gate 12345"));
        QTRY_COMPARE(test.Findings(), 1);

        // A paste that fits is no cut.
        QApplication::clipboard()->setText(QStringLiteral("Porch"));
        test.window->GoToLabel(C::KAVZone, 4);
        QLineEdit* again = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(again);
        again->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        test.PressEnter();
        QCOMPARE(Q(test.Zone(4).LabelName()), QStringLiteral("Porch"));
        QVERIFY(test.Zone(4).Loss().Empty());
        QTRY_COMPARE(test.Findings(), 0);
    }

    void aNewDocumentHasNoLabelSetYet() {
        CheckWindow test;
        QVERIFY(test.window);
        // A non-null ID is set first, so the null check after NewDocument proves that NewDocument
        // clears it.
        test.Document().LabelSetID = TGUID::Create();
        test.window->NewDocument(pfKAV, LanguageChinese, QStringLiteral("Untitled.mtl"));
        QVERIFY(test.Document().LabelSetID.IsNull());
    }

    void screenshots_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << kEnglishSystem;
        QTest::newRow("zh") << kChineseSystem;
    }
    void screenshots() {
        QFETCH(int, language);
        CheckWindow test(language);
        QVERIFY(test.window);
        test.window->resize(1280, 720);
        // Names are set directly on the document, not through the editor; zones 0 and 3 share one
        // name.
        test.Zone(0).SetLabelName(u"\u524D\u95E8");
        test.Zone(3).SetLabelName(u"\u524D\u95E8");
        test.Zone(5).SetLabelName(u"Lobby\u00B7East");
        test.Zone(6).CommitName(u"Gate \u20AC5", LanguageChinese);
        test.Zone(7).SetLabelName(u"Back Yard ");
        test.Zone(8).SetLabelName(u"");
        test.Zone(8).SetStatus(1);
        test.Document().List(C::KAVArea).Items(1).SetLabelName(u"Warehouse and loading bay");
        test.PressCheckLabels();
        // The names set above are expected to give exactly six findings.
        QTRY_COMPARE(test.Findings(), 6);
        // The suffix keeps the English and Chinese screenshots apart.
        const QString suffix = language == kChineseSystem ? QStringLiteral("-zh") : QStringLiteral("-en");
        QVERIFY(!SaveScreenshot(*test.window, QStringLiteral("check-labels") + suffix).isEmpty());
    }
};

// QTEST_MAIN provides main, which creates the QApplication and runs every private slot; the moc
// include is needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(LabelCheckPanelTest)
#include "LabelCheckPanelTest.moc"
