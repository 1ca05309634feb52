#include "ui/reports/ReportPainter.h"

#include "reports/ReportLayout.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace nomenta;

// fontconfig keeps its font caches for the life of the process; the leak checker is
// told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// The nearly black pixels of an area given in millimetres.
int DarkPixels(const QImage& page, const TBox& box, double scale) {
    int dark = 0;
    for (int y = static_cast<int>(box.Top * scale); y < static_cast<int>((box.Top + box.Height) * scale); ++y)
        for (int x = static_cast<int>(box.Left * scale); x < static_cast<int>((box.Left + box.Width) * scale); ++x)
            dark += qGray(page.pixel(x, y)) < 100;
    return dark;
}

} // namespace

class ReportPainterTest : public QObject {
    Q_OBJECT
private slots:
    // A name far wider than its column (from a crafted file or Paste) is cut at the
    // column's edge, on the screen and on paper alike: the next column stays clear.
    void everyNameStaysInItsColumn_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Latin") << QString(120, u'W');
        QTest::newRow("Chinese") << QString(60, u'\u9632');
    }
    void everyNameStaysInItsColumn() {
        QFETCH(QString, name);
        TReportTable table;
        table.Code = 2;
        table.DefaultCaption = "Default Zone Label";
        table.LabelCaption = "Label Name";
        table.Rows = {{"1", "Zone 1", "Front"}, {"2", name.toStdString(), ""}, {"3", "Zone 3", "Back"}};
        const TReportLayout layout = LayOutReport({table}, {"Label", "Printed", "Page"});
        const TReportBand* row = nullptr;
        for (const TReportBand& band : layout.Pages.front().Bands)
            if (band.Kind == TBandKind::Detail && !row && band.Items.back().Text.empty())
                row = &band;
        QVERIFY(row);

        constexpr double scale = 8; // pixels a millimetre
        QImage page(static_cast<int>(layout.PageWidth * scale), static_cast<int>(layout.PageHeight * scale),
                    QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            PaintReportPage(painter, layout.Pages.front(), scale);
        }
        const auto within = [&row](const TPageItem& cell) {
            return TBox{cell.Box.Left, row->Top + 0.5, cell.Box.Width, row->Height - 1};
        };
        const TPageItem& own = row->Items[row->Items.size() - 2];
        QVERIFY(DarkPixels(page, within(own), scale) > 0);
        QCOMPARE(DarkPixels(page, within(row->Items.back()), scale), 0);
    }
};

QTEST_MAIN(ReportPainterTest)
#include "ReportPainterTest.moc"
