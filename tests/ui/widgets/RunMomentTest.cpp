/*
 * Checks that the run moment made from a fixed date and time and a locale drives both the printed
 * report stamp and the data export title in that locale's short date form. Each data row gives a
 * locale name and the exact strings expected. The texts come from a default English localisation,
 * so only the date's order and separators differ between rows.
 */
#include "ui/widgets/RunMoment.h"

#include "localisation/Localisation.h"
#include "reports/ReportExport.h"

#include <QtTest>

using namespace nomenta;

class RunMomentTest : public QObject {
    Q_OBJECT
private slots:
    // The printed stamp and the data exports' title read the date and time as the
    // user's locale writes them in short form, not always as in the United States.
    void theStampFollowsTheLocalesShortForms_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("title");
        QTest::newRow("German") << "de_DE"
                                << "Printed 10.12.26, 18:41"
                                << "Report - Orvanex Security Systems - 10.12.26";
        QTest::newRow("Chinese") << "zh_CN"
                                 << "Printed 2026/12/10, 18:41"
                                 << "Report - Orvanex Security Systems - 2026/12/10";
        QTest::newRow("British") << "en_GB"
                                 << "Printed 10/12/2026, 18:41"
                                 << "Report - Orvanex Security Systems - 10/12/2026";
    }
    void theStampFollowsTheLocalesShortForms() {
        QFETCH(QString, locale);
        QFETCH(QString, stamp);
        QFETCH(QString, title);
        // The 30 seconds are given but appear in no expected string, so the stamp uses a short
        // time without seconds. 18:41 reads the same in all three locales.
        const TRunMoment moment = RunMomentOf(QDateTime(QDate(2026, 12, 10), QTime(18, 41, 30)), QLocale(locale));
        // A default-constructed localisation supplies the English words "Printed" and "Report", so
        // a row fails only on the date or time part.
        const TLocalisation english;
        QCOMPARE(QString::fromStdString(ReportTextsOf(english, moment).PrintedStamp), stamp);
        QCOMPARE(QString::fromStdString(DataExportTextsOf(english, moment).Title), title);
    }
};

QTEST_MAIN(RunMomentTest)
#include "RunMomentTest.moc"
