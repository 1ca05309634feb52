/*
 * Tests TLabelProgress, which counts labels and how many are done, and TLabelCounterPanel, which
 * shows such a count in a bar, a count label and an icon. The data-driven case checks how the two
 * percentages round. Further cases check the texts, summing over several label lists with Of and
 * +=, and the panel's show, clear and first-show picture.
 */
#include "ui/main/LabelProgress.h"
#include "document/QZLabelList.h"
#include "ui/main/LabelCounterPanel.h"

#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QtTest>

using namespace nomenta;

namespace {

// A list of count labels of which the first done are done.
void Fill(TQZLabelList& list, int count, int done) {
    // Labels before index done get status 1 and the rest 0; aTabCountsAllItsLists expects status 1
    // to count as done.
    for (int i = 0; i < count; ++i)
        list.Add(list.NewLabel()).SetStatus(i < done ? 1 : 0);
}

} // namespace

class LabelProgressTest : public QObject {
    Q_OBJECT
private slots:
    void percentages_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("overall");
        // An empty count is expected to give 0 for both percentages, not a division by zero.
        QTest::newRow("nothing to count") << 0 << 0 << 0 << 0;
        // 1 of 8 is 12.5%, which is expected to round up to 13.
        QTest::newRow("a half rounds up") << 8 << 1 << 13 << 13;
        QTest::newRow("a third") << 3 << 1 << 33 << 33;
        QTest::newRow("two thirds") << 3 << 2 << 67 << 67;
        // 999 of 1000 is 99.9%. Percent rounds it to 100, while OverallPercent must stay at 99
        // until every label is done.
        QTest::newRow("one open of a thousand") << 1000 << 999 << 100 << 99;
        QTest::newRow("one open of two thousand") << 2000 << 1999 << 100 << 99;
        QTest::newRow("all done") << 10 << 10 << 100 << 100;
    }

    void percentages() {
        QFETCH(int, total);
        QFETCH(int, done);
        QFETCH(int, percent);
        QFETCH(int, overall);
        const TLabelProgress progress(static_cast<std::size_t>(total), static_cast<std::size_t>(done));
        QCOMPARE(progress.Percent(), percent);
        QCOMPARE(progress.OverallPercent(), overall);
    }

    void texts() {
        const TLabelProgress progress(8, 1);
        QCOMPARE(progress.CountText(), QStringLiteral("1 / 8"));
        QCOMPARE(TLabelProgress::PercentText(progress.Percent()), QStringLiteral("13%"));
        // The caption and the percent are joined by a space and a line break.
        QCOMPARE(TLabelProgress::OverallHint(QStringLiteral("Overall"), 99), QStringLiteral("Overall \n99%"));
    }

    void aTabCountsAllItsLists() {
        const std::int32_t maxLength = 8;
        TQZLabelList areas(nullptr, maxLength);
        TQZLabelList site(nullptr, maxLength);
        Fill(areas, 2, 1);
        Fill(site, 1, 1);
        // The null entry is expected to be skipped: 2 + 1 labels, 1 + 1 done.
        const TLabelProgress tab = TLabelProgress::Of({&areas, &site, nullptr});
        QCOMPARE(tab.Total, 3u);
        QCOMPARE(tab.Done, 2u);
        TLabelProgress overall = tab;
        // += adds both counts: 3 + 2 = 5 labels, 2 + 1 = 3 done.
        overall += TLabelProgress::Of({&areas});
        QCOMPARE(overall.Total, 5u);
        QCOMPARE(overall.Done, 3u);
    }

    void thePanelShowsAndClears() {
        TLabelCounterPanel panel(3);
        // The panel's number goes into its own and each child's object name, so the bar can be
        // found by name.
        QCOMPARE(panel.objectName(), QStringLiteral("pnlLabel_3"));
        QCOMPARE(panel.Bar()->objectName(), QStringLiteral("pBarLabel3"));
        QCOMPARE(panel.CountLabel()->objectName(), QStringLiteral("lblLabelCount3"));
        QCOMPARE(panel.Icon()->objectName(), QStringLiteral("imgLabel3"));
        QVERIFY(panel.findChild<QProgressBar*>(QStringLiteral("pBarLabel3")));

        // The bar's maximum is the total and its value the done count; 2 of 3 rounds to 67% in
        // both tooltips.
        panel.ShowProgress(TLabelProgress(3, 2));
        QCOMPARE(panel.CountLabel()->text(), QStringLiteral("2 / 3"));
        QCOMPARE(panel.Bar()->maximum(), 3);
        QCOMPARE(panel.Bar()->value(), 2);
        QCOMPARE(panel.Bar()->toolTip(), QStringLiteral("67%"));
        QCOMPARE(panel.Icon()->toolTip(), QStringLiteral("67%"));

        panel.ClearProgress();
        QCOMPARE(panel.Progress().Total, 0u);
        QVERIFY(panel.CountLabel()->text().isEmpty());
        QVERIFY(panel.Bar()->toolTip().isEmpty());
        QCOMPARE(panel.Bar()->value(), 0);
    }

    // The hidden panel leaves its picture to the first show.
    void theIconHasItsPictureOnceThePanelIsShown() {
        TLabelCounterPanel panel(1);
        // A panel not yet shown has no picture in its icon.
        QVERIFY(panel.Icon()->pixmap().isNull());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(!panel.Icon()->pixmap().isNull());
        // The picture is expected to be the style's apply-button icon at 16 by 16.
        QCOMPARE(panel.Icon()->pixmap().toImage(),
                 panel.style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16).toImage());
    }

    void theOverallBarNeverClaimsAllDoneEarly() {
        QProgressBar bar;
        QLabel icon;
        // ShowOverall works on any bar and label without a panel; 999 of 1000 sets the value 999
        // and a 99% hint.
        TLabelCounterPanel::ShowOverall(&bar, &icon, TLabelProgress(1000, 999), QStringLiteral("Overall"));
        QCOMPARE(bar.toolTip(), QStringLiteral("Overall \n99%"));
        QCOMPARE(icon.toolTip(), bar.toolTip());
        QCOMPARE(bar.value(), 999);
        TLabelCounterPanel::ClearOverall(&bar, &icon);
        QVERIFY(icon.toolTip().isEmpty());
        QCOMPARE(bar.value(), 0);
    }
};

QTEST_MAIN(LabelProgressTest)
#include "LabelProgressTest.moc"
