/*
 * Checks that the drive list model's status word for a ready card (csOk) comes from the language
 * that is loaded. For a Chinese system, it must also differ from the language's text for the Ok
 * constant. The model is built over an empty drive list, so only its texts are used.
 */
#include "ui/widgets/DriveListView.h"

#include "card/RemovableDrives.h"
#include "localisation/TLConstant.h"
#include "ui/support/TestLanguages.h"

#include <QtTest>

using namespace nomenta;
using namespace nomenta::test;

class DriveListModelTest : public QObject {
    Q_OBJECT
private slots:
    // A card ready for a transfer has a status word of its own, not the OK button's.
    void aReadyCardHasItsOwnStatusWord_data() {
        QTest::addColumn<int>("system");
        QTest::addColumn<QString>("ready");
        QTest::newRow("English") << EnglishUnitedStates << QStringLiteral("Ok");
        QTest::newRow("Chinese") << ChinesePRC << QStringLiteral("正常");
    }
    void aReadyCardHasItsOwnStatusWord() {
        QFETCH(int, system);
        QFETCH(QString, ready);
        const TTestLanguages languages(system);
        QVERIFY(languages.LoadError.empty());
        TRemovableDriveList drives;
        const TDriveListModel model(languages.State, drives);
        QCOMPARE(model.StatusText(csOk), ready);
        // Both texts read "Ok" in English, so the difference is checked only for Chinese.
        if (system == ChinesePRC)
            QVERIFY(model.StatusText(csOk) !=
                    QString::fromStdU16String(languages.State.GetLangTextW(TLConstant::Ok, u"Ok")));
    }
};

QTEST_MAIN(DriveListModelTest)
#include "DriveListModelTest.moc"
