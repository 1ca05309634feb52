/*
 * Tests the Change File Setup question: how ChangePanelTypeQuestion fills "[...]" places with the
 * two family names, and the text it takes from the English and Chinese files. They also check the
 * OK, Cancel and close-box results of Ask. They show that a hook set by SetNextAnswerForTests
 * answers one Ask without showing the window and is then used up. A last test checks that the
 * message wraps within the fixed window size.
 */
#include "ui/start/FormChangeFileSetupMessage.h"

#include "ui/start/FormEditFileSetup.h"

#include "ui/support/Screenshot.h"
#include "ui/support/TestLanguages.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace nomenta;

// Registering the family type lets QTest::addColumn and QFETCH carry TPanelFamily values in data
// rows.
Q_DECLARE_METATYPE(nomenta::TPanelFamily)

class FormChangeFileSetupMessageTest : public QObject {
    Q_OBJECT
private slots:
    // Exact "[...]" places are filled left to right, the first with the from family and the second
    // with the to family. Any further place is left as written, and "[..]" is not a place. With
    // one place, only the from family is used.
    void questionFillsThePlacesInOrder_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<TPanelFamily>("from");
        QTest::addColumn<TPanelFamily>("to");
        QTest::addColumn<QString>("expected");
        QTest::newRow("KAV to DL/NX") << "from [...] to [...]?" << pfKAV << pfDLNX << "from KAV to DL/NX?";
        QTest::newRow("DL/NX to KAV") << "from [...] to [...]?" << pfDLNX << pfKAV << "from DL/NX to KAV?";
        QTest::newRow("one place: the document's family")
            << "Change from [...]?" << pfDLNX << pfKAV << "Change from DL/NX?";
        QTest::newRow("no place") << "Change the panel type?" << pfKAV << pfDLNX << "Change the panel type?";
        QTest::newRow("a third place stays") << "[...] [...] [...]" << pfKAV << pfDLNX << "KAV DL/NX [...]";
        QTest::newRow("places side by side") << "[...][...]" << pfKAV << pfDLNX << "KAVDL/NX";
        QTest::newRow("brackets without dots stay") << "[..] [...] [...]" << pfKAV << pfDLNX << "[..] KAV DL/NX";
    }
    void questionFillsThePlacesInOrder() {
        QFETCH(QString, question);
        QFETCH(TPanelFamily, from);
        QFETCH(TPanelFamily, to);
        QFETCH(QString, expected);
        QCOMPARE(ChangePanelTypeQuestion(question, from, to), expected);
    }

    void questionOfTheLanguageFile() {
        QCOMPARE(ChangePanelTypeQuestion(english_.State, pfKAV, pfDLNX),
                 QStringLiteral("Are you sure you want to change the Panel Type from KAV to DL/NX? The number and type "
                                "of labels are different. Some labels you have programmed may be lost."));
        QVERIFY(ChangePanelTypeQuestion(chinese_.State, pfKAV, pfDLNX)
                    .startsWith(QStringLiteral("确定要将主机类型从 KAV 更改为 DL/NX 吗？")));
    }

    void buttonsGiveTheirResults_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "btnOk" << int(QDialog::Accepted);
        QTest::newRow("Cancel") << "btnCancel" << int(QDialog::Rejected);
        QTest::newRow("close box") << QString() << int(QDialog::Rejected);
    }
    void buttonsGiveTheirResults() {
        QFETCH(QString, button);
        QFETCH(int, result);
        TfrmChangeFileSetupMessage question(english_.State, QStringLiteral("Change?"));
        QCOMPARE(question.windowTitle(), QStringLiteral("Change File Setup?"));
        QCOMPARE(question.findChild<QPushButton*>(QStringLiteral("btnOk"))->text(), QStringLiteral("Ok"));
        QCOMPARE(question.findChild<QPushButton*>(QStringLiteral("btnCancel"))->text(), QStringLiteral("Cancel"));
        bool answered = false;
        // A zero-time single shot runs once Ask has entered its event loop. By then the dialog
        // must be visible, which "answered" records, and the lambda then ends the dialog the way
        // the row describes.
        QTimer::singleShot(0, &question, [&] {
            answered = question.isVisible();
            if (button.isEmpty()) {
                question.close();
            } else {
                question.findChild<QPushButton*>(button)->click();
            }
        });
        QCOMPARE(question.Ask(), result);
        QVERIFY(answered);
    }

    void nextAnswerIsUsedOnce() {
        int calls = 0;
        // The hook answers the first Ask without showing anything. The second Ask runs the real
        // dialog, which the timer rejects, and calls stays at 1. This proves the hook is cleared
        // after one use, even though it would return -1 for "Second".
        TfrmChangeFileSetupMessage::SetNextAnswerForTests([&calls](TfrmChangeFileSetupMessage& question) {
            ++calls;
            return question.Message() == QStringLiteral("First") ? int(QDialog::Accepted) : -1;
        });
        TfrmChangeFileSetupMessage first(english_.State, QStringLiteral("First"));
        QCOMPARE(first.Ask(), int(QDialog::Accepted));
        TfrmChangeFileSetupMessage second(english_.State, QStringLiteral("Second"));
        QTimer::singleShot(0, &second, [&second] { second.reject(); });
        QCOMPARE(second.Ask(), int(QDialog::Rejected));
        QCOMPARE(calls, 1);
    }

    void messageWrapsInsideTheWindow() {
        const QString message = ChangePanelTypeQuestion(english_.State, pfKAV, pfDLNX);
        TfrmChangeFileSetupMessage question(english_.State, message);
        question.show();
        QVERIFY(QTest::qWaitForWindowExposed(&question));
        const auto* text = question.findChild<QLabel*>(QStringLiteral("lblMessage"));
        QVERIFY(text->wordWrap());
        QCOMPARE(text->font().pointSize(), 12);
        // heightForWidth at the label's own width must not exceed its height, otherwise the
        // wrapped lines would be cut off at the bottom.
        QVERIFY(text->heightForWidth(text->width()) <= text->height());
        QVERIFY(question.rect().contains(text->geometry()));
        QCOMPARE(question.size(), QSize(441, 235));
    }

private:
    test::TTestLanguages english_{test::EnglishUnitedStates};
    test::TTestLanguages chinese_{test::ChinesePRC};
};

QTEST_MAIN(FormChangeFileSetupMessageTest)
#include "FormChangeFileSetupMessageTest.moc"
