#include "ui/main/FormMain.h"

#include "localisation/Localisation.h"

#include <QtTest>

using namespace nomenta;

class FormMainTest : public QObject {
    Q_OBJECT
private slots:
    void opensAndCloses() {
        TLocalisation localisation;
        TfrmMain window(localisation);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), QStringLiteral("frmMain"));
    }
};

QTEST_MAIN(FormMainTest)
#include "FormMainTest.moc"
