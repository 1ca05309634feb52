#include "ui/main/FormMain.h"

#include <QtTest>

using nomenta::TfrmMain;

class FormMainTest : public QObject {
    Q_OBJECT
private slots:
    void opensAndCloses() {
        TfrmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), QStringLiteral("frmMain"));
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(FormMainTest)
#include "FormMainTest.moc"
