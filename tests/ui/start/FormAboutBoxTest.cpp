/*
 * Tests the About box: the two version-text helpers, and the caption, button, font, frameless
 * shape and size taken from the language file. They also check that OK, a click on the picture or
 * Escape each closes the box and frees it, and they save English and Chinese screenshots. Each box
 * is created with new and watched through a QPointer, so the test can tell whether the box deleted
 * itself. ProcessDeletions runs the deferred deletions that deleteLater would queue, so a
 * self-freeing box is gone before the pointer is checked.
 */
#include "ui/start/FormAboutBox.h"

#include "ui/support/Screenshot.h"
#include "ui/support/TestLanguages.h"

#include <QBitmap>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace nomenta;

namespace {

// Delivers only the queued DeferredDelete events, for every receiver. Any object that called
// deleteLater is then destroyed, and the QPointers that watch it turn null.
void ProcessDeletions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class FormAboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    // The caption drops the first number of the file version and keeps the next three, with
    // missing ones filled with 0. For example, "1.2" keeps only "2" and pads it to "2.0.0", and an
    // empty version gives "0.0.0".
    void versionTextOfTheCaption_data() {
        QTest::addColumn<QString>("fileVersion");
        QTest::addColumn<QString>("caption");
        QTest::newRow("program version") << "1.0.0.0"
                                         << "0.0.0";
        QTest::newRow("last three numbers") << "2.3.4.5"
                                            << "3.4.5";
        QTest::newRow("numbers keep their size") << "1.12.0.305"
                                                 << "12.0.305";
        QTest::newRow("missing numbers count as 0") << "1.2"
                                                    << "2.0.0";
        QTest::newRow("empty") << ""
                               << "0.0.0";
    }
    void versionTextOfTheCaption() {
        QFETCH(QString, fileVersion);
        QFETCH(QString, caption);
        // AboutVersionText is expected to be the caption text with " V" in front, so the two
        // helpers must stay in step.
        QCOMPARE(CaptionVersionText(fileVersion), caption);
        QCOMPARE(AboutVersionText(fileVersion), QStringLiteral(" V") + caption);
    }

    void showsTheProgramsVersion() {
        QPointer<TfrmAboutBox> box = new TfrmAboutBox(english_.State);
        QCOMPARE(QStringLiteral(NOMENTA_VERSION), QStringLiteral("1.0.0.0"));
        QCOMPARE(box->VersionText(), QStringLiteral(" V0.0.0"));
        const auto* version = box->findChild<QLabel*>(QStringLiteral("lblVersion"));
        QVERIFY(version->alignment().testFlag(Qt::AlignRight));
        QCOMPARE(version->font().pixelSize(), 12);
        // The English file's text of id 44 replaces the default.
        QCOMPARE(box->findChild<QPushButton*>(QStringLiteral("btnOk"))->text(), QStringLiteral("Ok"));
        QCOMPARE(box->windowTitle(), QStringLiteral("About"));
        QVERIFY(box->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(box->size(), QSize(601, 258));
        delete box;
    }

    void okKeepsItsOwnDefault() {
        // Without language files the About box shows its own default, not Edit File Setup's "Ok".
        const TLocalisation noFiles;
        QPointer<TfrmAboutBox> box = new TfrmAboutBox(noFiles);
        QCOMPARE(box->findChild<QPushButton*>(QStringLiteral("btnOk"))->text(), QStringLiteral("OK"));
        delete box;
    }

    void pictureGivesTheShape() {
        QPointer<TfrmAboutBox> box = new TfrmAboutBox(english_.State);
        // The box is 601 by 258 pixels, so (600, 257) is its bottom-right pixel and row 129 is
        // half of 258. The points test one corner, the centre and the middles of the left and
        // right edges.
        const QRegion shape = box->mask();
        QVERIFY(!shape.isEmpty());
        // The rounded corners are left out, the middle and the edges' middles are in.
        QVERIFY(!shape.contains(QPoint(0, 0)));
        QVERIFY(!shape.contains(QPoint(600, 257)));
        QVERIFY(shape.contains(QPoint(300, 129)));
        QVERIFY(shape.contains(QPoint(0, 129)));
        QVERIFY(shape.contains(QPoint(600, 129)));
        delete box;
    }

    void closesAndFreesItself_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "OK";
        QTest::newRow("click on the picture") << "click";
        QTest::newRow("Escape") << "Escape";
    }
    void closesAndFreesItself() {
        QFETCH(QString, how);
        QPointer<TfrmAboutBox> box = new TfrmAboutBox(english_.State);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        if (how == QStringLiteral("OK")) {
            box->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        } else if (how == QStringLiteral("click")) {
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(120, 60));
        } else {
            QTest::keyClick(box, Qt::Key_Escape);
        }
        // Right after the action the box may already be deleted or only hidden. Once deferred
        // deletions run it must be gone, so each way of closing has to free the box and not just
        // hide it.
        QVERIFY(box.isNull() || !box->isVisible());
        ProcessDeletions();
        QVERIFY(box.isNull());
    }

    void screenshots_data() {
        QTest::addColumn<bool>("chinese");
        QTest::newRow("English") << false;
        QTest::newRow("Chinese") << true;
    }
    void screenshots() {
        QFETCH(bool, chinese);
        QPointer<TfrmAboutBox> box = new TfrmAboutBox(chinese ? chinese_.State : english_.State);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        if (chinese) {
            QCOMPARE(box->findChild<QPushButton*>(QStringLiteral("btnOk"))->text(), QStringLiteral("确定"));
        }
        QVERIFY(
            !test::SaveScreenshot(*box, chinese ? QStringLiteral("about-zh") : QStringLiteral("about-en")).isEmpty());
        // Closing and then running deferred deletions lets a self-freeing box go before the next
        // row makes another one.
        box->close();
        ProcessDeletions();
    }

private:
    // The language sets are loaded once per test object and shared by every test function. Their
    // State is the TLocalisation handed to each box.
    test::TTestLanguages english_{test::EnglishUnitedStates};
    test::TTestLanguages chinese_{test::ChinesePRC};
};

QTEST_MAIN(FormAboutBoxTest)
#include "FormAboutBoxTest.moc"
