/*
 * Tests the Edit File Setup window over a fake main window and its document. The combo box shows
 * the document's family, and OK with that family closes without asking. A confirmed change carries
 * label names across, calls the main window and switches the family, while cancelling in the
 * question or by the button changes nothing. The What's this? link takes the chooser's answer by
 * mouse, keyboard and accessibility action, and English and Chinese screenshots are saved.
 * TSetupCase builds each window and clears the two static answer hooks on the way in and out.
 * PressOkAnswering installs a one-shot answer for the question and reports what was asked.
 */
#include "ui/start/FormEditFileSetup.h"

#include "document/MTDataFile.h"
#include "ui/start/FormChangeFileSetupMessage.h"
#include "ui/start/FormViewProduct.h"
#include "ui/widgets/LinkLabel.h"

#include "ui/support/FakeMainWindow.h"
#include "ui/support/Screenshot.h"
#include "ui/support/TestLanguages.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <optional>

using namespace nomenta;

// Both enums are registered so they can be used as QTest data columns.
Q_DECLARE_METATYPE(nomenta::TPanelFamily)
Q_DECLARE_METATYPE(nomenta::TLabelCategory)

namespace {

// Reads a label name as a QString from the UTF-16 name stored in the list of a category. The int
// position is cast to size_t, so it must not be negative.
QString Name(const TMTDataFile& document, TLabelCategory category, int position) {
    return QString::fromStdU16String(document.List(category).Items(static_cast<std::size_t>(position)).LabelName());
}

void SetName(TMTDataFile& document, TLabelCategory category, int position, const QString& name) {
    document.List(category).Items(static_cast<std::size_t>(position)).SetLabelName(name.toStdU16String());
}

// A window over the fake main window's document, set to the family, with no
// answers pending from earlier tests.
struct TSetupCase {
    // Both hooks are cleared first so an answer left by an earlier test cannot be used here. The
    // document gets its defaults and family before the window exists, so SetDocument sees the
    // final family. Window is emplaced only after Main is built because it is constructed from
    // Main.
    explicit TSetupCase(const TLocalisation& localisation, TPanelFamily family) : Main(localisation) {
        TfrmChangeFileSetupMessage::SetNextAnswerForTests({});
        TfrmViewProduct::SetNextAnswerForTests({});
        Main.Document().FillDefaults();
        Main.Document().SetPanelFamily(family);
        Window.emplace(localisation, Main);
        Window->SetDocument(Main.Document());
        Window->show();
    }
    // Clears the hooks again in case a test set an answer that was never used.
    ~TSetupCase() {
        TfrmChangeFileSetupMessage::SetNextAnswerForTests({});
        TfrmViewProduct::SetNextAnswerForTests({});
    }

    QComboBox* PanelBox() const { return Window->findChild<QComboBox*>(QStringLiteral("cmbPanel")); }
    QPushButton* Button(const char* name) const { return Window->findChild<QPushButton*>(QLatin1String(name)); }

    // The question's text when it was asked, answered with the given result.
    std::optional<QString> PressOkAnswering(int answer) {
        // Stays empty unless the question is actually asked. A nullopt return therefore means OK
        // closed the window without asking.
        std::optional<QString> asked;
        TfrmChangeFileSetupMessage::SetNextAnswerForTests([&asked, answer](TfrmChangeFileSetupMessage& question) {
            asked = question.Message();
            return answer;
        });
        Button("btnOk")->click();
        return asked;
    }

    test::TFakeMainWindow Main;
    // Declared after Main, so the window is destroyed before the fake main window it was built
    // over.
    std::optional<TfrmEditFileSetup> Window;
};

// The same English question that questionOfTheLanguageFile expects for a KAV to DL/NX change.
const QString EnglishQuestion = QStringLiteral(
    "Are you sure you want to change the Panel Type from KAV to DL/NX? The number and type of labels are different. "
    "Some labels you have programmed may be lost.");

} // namespace

class FormEditFileSetupTest : public QObject {
    Q_OBJECT
private slots:
    // A failed load of the English file would make every text check below misleading, so it is
    // reported once up front.
    void initTestCase() { QCOMPARE(QString::fromStdString(english_.LoadError), QString()); }

    void handingInTheDocumentSelectsItsFamily_data() {
        QTest::addColumn<TPanelFamily>("family");
        QTest::addColumn<QString>("entry");
        QTest::newRow("KAV") << pfKAV << "KAV";
        QTest::newRow("DL/NX") << pfDLNX << "DL/NX";
        QTest::newRow("none") << pfNone << "Select...";
    }
    void handingInTheDocumentSelectsItsFamily() {
        QFETCH(TPanelFamily, family);
        QFETCH(QString, entry);
        TSetupCase setup(english_.State, family);
        QCOMPARE(setup.PanelBox()->currentText(), entry);
        QCOMPARE(setup.Window->ChosenPanelFamily(), family);
        // With the English set the language box is expected to be disabled and to hold just one
        // entry, "Chinese", with ChosenLanguage 19.
        QCOMPARE(int(setup.Window->ChosenLanguage()), 19);
        const auto* language = setup.Window->findChild<QComboBox*>(QStringLiteral("cmbLanguage"));
        QVERIFY(!language->isEnabled());
        QCOMPARE(language->count(), 1);
        QCOMPARE(language->currentText(), QStringLiteral("Chinese"));
        QCOMPARE(setup.Window->size(), QSize(552, 300));
        QCOMPARE(setup.Window->windowTitle(), QStringLiteral("Edit File Setup"));
    }

    void okWithTheDocumentsFamilyClosesWithoutAsking_data() {
        QTest::addColumn<TPanelFamily>("family");
        QTest::addColumn<QList<int>>("entries");
        // Combo entries are 0 "Select...", 1 KAV and 2 DL/NX. In the second row, picking
        // "Select..." last keeps DL/NX, so the choice still equals the document's family. In the
        // third row, going to DL/NX and back to KAV returns to the document's family.
        QTest::newRow("DL/NX unchanged") << pfDLNX << QList<int>{};
        // The first entry keeps the family chosen before it.
        QTest::newRow("KAV, DL/NX, then Select...") << pfDLNX << QList<int>{1, 2, 0};
        QTest::newRow("DL/NX, then KAV again") << pfKAV << QList<int>{2, 1};
    }
    void okWithTheDocumentsFamilyClosesWithoutAsking() {
        QFETCH(TPanelFamily, family);
        QFETCH(QList<int>, entries);
        TSetupCase setup(english_.State, family);
        for (const int entry : entries) {
            setup.PanelBox()->setCurrentIndex(entry);
        }
        QCOMPARE(setup.Window->ChosenPanelFamily(), family);
        QCOMPARE(setup.PressOkAnswering(QDialog::Accepted), std::nullopt);
        QVERIFY(!setup.Window->isVisible());
        // OK without a change ends the dialog as Rejected, and the main window gets no calls.
        QCOMPARE(setup.Window->result(), int(QDialog::Rejected));
        QCOMPARE(setup.Main.Calls, QStringList());
        QCOMPARE(setup.Main.Document().PanelFamily(), family);
    }

    void confirmedChangeCarriesNamesAndSwitchesTheFamily_data() {
        QTest::addColumn<TPanelFamily>("from");
        QTest::addColumn<TPanelFamily>("to");
        QTest::addColumn<TLabelCategory>("source");
        QTest::addColumn<TLabelCategory>("target");
        QTest::addColumn<TLabelCategory>("unpaired");
        QTest::newRow("KAV to DL/NX") << pfKAV << pfDLNX << TLabelCategory::KAVUser << TLabelCategory::DLNXUser
                                      << TLabelCategory::KAVDoor;
        QTest::newRow("DL/NX to KAV") << pfDLNX << pfKAV << TLabelCategory::DLNXZone << TLabelCategory::KAVZone
                                      << TLabelCategory::DLNXOutput;
    }
    void confirmedChangeCarriesNamesAndSwitchesTheFamily() {
        QFETCH(TPanelFamily, from);
        QFETCH(TPanelFamily, to);
        QFETCH(TLabelCategory, source);
        QFETCH(TLabelCategory, target);
        QFETCH(TLabelCategory, unpaired);
        TSetupCase setup(english_.State, from);
        TMTDataFile& document = setup.Main.Document();
        // Positions 0 and 31 of the source hold names, and so does position 1 of the target. The
        // unpaired category has no counterpart in the other family. Clearing Modified afterwards
        // lets the check at the end show that the change itself marked the document.
        SetName(document, source, 0, QStringLiteral("John"));
        SetName(document, source, 31, QStringLiteral("Front"));
        SetName(document, unpaired, 0, QStringLiteral("Gate"));
        SetName(document, target, 1, QStringLiteral("Old"));
        document.SetModified(false);

        // Entry 1 is KAV and entry 2 is DL/NX.
        setup.PanelBox()->setCurrentIndex(to == pfKAV ? 1 : 2);
        const auto asked = setup.PressOkAnswering(QDialog::Accepted);

        QVERIFY(asked.has_value());
        QCOMPARE(*asked, ChangePanelTypeQuestion(english_.State, from, to));
        // The order is checked: the product code is reset to 0 before the new family is applied,
        // with the family passed as its int value.
        QCOMPARE(setup.Main.Calls,
                 (QStringList{QStringLiteral("SetProductCode 0"), QStringLiteral("ApplyPanelFamily %1").arg(int(to))}));
        QCOMPARE(document.PanelFamily(), to);
        // Names move position for position, so "John" at 0 and "Front" at 31 of the source land at
        // 0 and 31 of the target.
        QCOMPARE(Name(document, target, 0), QStringLiteral("John"));
        QCOMPARE(Name(document, target, 31), QStringLiteral("Front"));
        // An empty source name empties its counterpart.
        QCOMPARE(Name(document, target, 1), QString());
        QCOMPARE(Name(document, unpaired, 0), QStringLiteral("Gate"));
        QVERIFY(document.Modified());
        QVERIFY(!setup.Window->isVisible());
        QCOMPARE(setup.Window->result(), int(QDialog::Accepted));
    }

    void changeWithoutNamesLeavesNothingUnsaved() {
        TSetupCase setup(english_.State, pfKAV);
        setup.PanelBox()->setCurrentIndex(2);
        // The change is confirmed, yet with only default names nothing is copied, so the document
        // must stay unmodified.
        QVERIFY(setup.PressOkAnswering(QDialog::Accepted).has_value());
        QCOMPARE(setup.Main.Document().PanelFamily(), pfDLNX);
        QVERIFY(!setup.Main.Document().Modified());
    }

    void cancelInTheQuestionChangesNothing() {
        TSetupCase setup(english_.State, pfKAV);
        TMTDataFile& document = setup.Main.Document();
        SetName(document, TLabelCategory::KAVUser, 0, QStringLiteral("John"));
        document.SetModified(false);
        setup.PanelBox()->setCurrentIndex(2);

        // Rejecting the question must leave the family, the names and the modified flag as they
        // were, and the window still closes as Rejected.
        const auto asked = setup.PressOkAnswering(QDialog::Rejected);

        QCOMPARE(asked, std::optional<QString>(EnglishQuestion));
        QCOMPARE(setup.Main.Calls, QStringList());
        QCOMPARE(document.PanelFamily(), pfKAV);
        QCOMPARE(Name(document, TLabelCategory::DLNXUser, 0), QString());
        QVERIFY(!document.Modified());
        QVERIFY(!setup.Window->isVisible());
        QCOMPARE(setup.Window->result(), int(QDialog::Rejected));
    }

    void cancelButtonChangesNothing() {
        TSetupCase setup(english_.State, pfKAV);
        SetName(setup.Main.Document(), TLabelCategory::KAVZone, 0, QStringLiteral("Hall"));
        setup.Main.Document().SetModified(false);
        setup.PanelBox()->setCurrentIndex(2);
        bool asked = false;
        // The hook is armed to accept, so a question asked by Cancel would go through. "asked"
        // staying false shows that Cancel never asks.
        TfrmChangeFileSetupMessage::SetNextAnswerForTests([&asked](TfrmChangeFileSetupMessage&) {
            asked = true;
            return int(QDialog::Accepted);
        });
        setup.Button("btnCancel")->click();
        QVERIFY(!asked);
        QVERIFY(!setup.Window->isVisible());
        QCOMPARE(setup.Main.Calls, QStringList());
        QCOMPARE(setup.Main.Document().PanelFamily(), pfKAV);
        QCOMPARE(Name(setup.Main.Document(), TLabelCategory::DLNXZone, 0), QString());
        QVERIFY(!setup.Main.Document().Modified());
    }

    void whatsThisTakesTheChoosersChoice_data() {
        QTest::addColumn<TPanelFamily>("answer");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<TPanelFamily>("chosen");
        QTest::newRow("DL/NX picture") << pfDLNX << "DL/NX" << pfDLNX;
        // When the product view closes with pfNone, the combo box keeps the family it had, here
        // KAV.
        QTest::newRow("closed without a picture") << pfNone << "KAV" << pfKAV;
    }
    void whatsThisTakesTheChoosersChoice() {
        QFETCH(TPanelFamily, answer);
        QFETCH(QString, entry);
        QFETCH(TPanelFamily, chosen);
        TSetupCase setup(english_.State, pfKAV);
        int shown = 0;
        TfrmViewProduct::SetNextAnswerForTests([&shown, answer](TfrmViewProduct&) {
            ++shown;
            return answer;
        });
        auto* link = setup.Window->findChild<TLinkLabel*>(QStringLiteral("lblWhatsThis"));
        QCOMPARE(link->text(), QStringLiteral("What's this?"));
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(shown, 1);
        QCOMPARE(setup.PanelBox()->currentText(), entry);
        QCOMPARE(setup.Window->ChosenPanelFamily(), chosen);
        QCOMPARE(setup.Main.Calls, QStringList());
    }

    // The link takes the keyboard focus by Tab, opens with Enter or Space, and reads as a
    // link that can be pressed.
    void whatsThisByKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void whatsThisByKeyboard() {
        QFETCH(int, key);
        TSetupCase setup(english_.State, pfKAV);
        // Key clicks go to the focus widget, so the window must be shown and really active before
        // Tab can move focus inside it.
        QVERIFY(QTest::qWaitForWindowExposed(&*setup.Window));
        setup.Window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&*setup.Window));
        int shown = 0;
        TfrmViewProduct::SetNextAnswerForTests([&shown](TfrmViewProduct&) {
            ++shown;
            return pfDLNX;
        });
        auto* link = setup.Window->findChild<TLinkLabel*>(QStringLiteral("lblWhatsThis"));
        // At most six Tabs are pressed. If the link is not reached by then, the comparison below
        // fails rather than the loop running on.
        for (int i = 0; i < 6 && QApplication::focusWidget() != link; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(link));
        // The link shows that it has the keyboard.
        QVERIFY(!test::SaveScreenshot(*setup.Window, QStringLiteral("edit-file-setup-link-focus")).isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(shown, 1);
        QCOMPARE(setup.PanelBox()->currentText(), QStringLiteral("DL/NX"));
        // The window stays open: Enter on the link is not OK.
        QVERIFY(setup.Window->isVisible());

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(link);
        QCOMPARE(accessible->role(), QAccessible::Link);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("What's this?"));
        QVERIFY(accessible->state().focusable);
        QVERIFY(accessible->actionInterface());
        // A fresh hook is needed because the previous one was used by the key press. Answering KAV
        // this time shows the accessible press reaches the same chooser.
        TfrmViewProduct::SetNextAnswerForTests([&shown](TfrmViewProduct&) {
            ++shown;
            return pfKAV;
        });
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(shown, 2);
        QCOMPARE(setup.PanelBox()->currentText(), QStringLiteral("KAV"));
    }

    void questionInChinese() {
        TSetupCase setup(chinese_.State, pfDLNX);
        setup.PanelBox()->setCurrentIndex(1);
        const auto asked = setup.PressOkAnswering(QDialog::Rejected);
        QCOMPARE(asked, std::optional<QString>(
                            QStringLiteral("确定要将主机类型从 DL/NX 更改为 KAV "
                                           "吗？两种类型的标签数量和种类不同，您已设置的部分标签可能会丢失。")));
    }

    void screenshots_data() {
        QTest::addColumn<bool>("chinese");
        QTest::newRow("English") << false;
        QTest::newRow("Chinese") << true;
    }
    void screenshots() {
        QFETCH(bool, chinese);
        const TLocalisation& localisation = chinese ? chinese_.State : english_.State;
        const QString suffix = chinese ? QStringLiteral("-zh") : QStringLiteral("-en");
        TSetupCase setup(localisation, pfKAV);
        QVERIFY(QTest::qWaitForWindowExposed(&*setup.Window));
        QVERIFY(!test::SaveScreenshot(*setup.Window, QStringLiteral("edit-file-setup") + suffix).isEmpty());
        // Every text fits its control.
        for (const QLabel* label : setup.Window->findChildren<QLabel*>()) {
            if (!label->wordWrap()) {
                QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
            }
        }
        // The question is parented to the setup window and must keep the same 441 by 235 size in
        // both languages.
        TfrmChangeFileSetupMessage question(localisation, ChangePanelTypeQuestion(localisation, pfKAV, pfDLNX),
                                            &*setup.Window);
        question.show();
        QVERIFY(QTest::qWaitForWindowExposed(&question));
        QCOMPARE(question.size(), QSize(441, 235));
        QVERIFY(!test::SaveScreenshot(question, QStringLiteral("change-file-setup") + suffix).isEmpty());
    }

private:
    test::TTestLanguages english_{test::EnglishUnitedStates};
    test::TTestLanguages chinese_{test::ChinesePRC};
};

QTEST_MAIN(FormEditFileSetupTest)
#include "FormEditFileSetupTest.moc"
