/*
 * Tests that report layout splits tables into pages of whole detail rows, places each band and
 * item where expected, and builds the printed stamp for US English. Table, BandsOf and LastText
 * build inputs and read back results. The parameterised pagination test checks page numbers and
 * the "Page n/N" footers. It also walks every band, checking that bands touch without gaps and
 * that detail rows follow the tables in order. Fixed texts in kTexts let the tests compare titles
 * and footers without a localisation.
 */
#include "reports/ReportLayout.h"

#include "localisation/DateTime.h"
#include "localisation/Localisation.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <vector>

namespace nomenta {
namespace {

using G = TReportGeometry;

// Builds a table whose rows are numbered from 1, with "D<n>" and "L<n>" texts, so a detail band's
// last text shows which table row it came from.
TReportTable Table(int code, std::size_t rows) {
    TReportTable table;
    table.Code = code;
    table.DefaultCaption = "Default " + std::to_string(code);
    table.LabelCaption = "Label " + std::to_string(code);
    for (std::size_t i = 0; i < rows; ++i)
        table.Rows.push_back({std::to_string(i + 1), "D" + std::to_string(i + 1), "L" + std::to_string(i + 1)});
    return table;
}

const TReportTexts kTexts{"Label", "Printed 1/2/2026, 3:04 PM", "Page"};

std::vector<const TReportBand*> BandsOf(const TReportPage& page, TBandKind kind) {
    std::vector<const TReportBand*> bands;
    for (const auto& band : page.Bands)
        if (band.Kind == kind)
            bands.push_back(&band);
    return bands;
}

// Scans from the end because a band's last text is the one that tells it apart: the caption in a
// column header, the label name in a detail band, the page counter in a footer. A band with no
// text throws, which gtest reports as a failure.
const TPageItem& LastText(const TReportBand& band) {
    for (auto it = band.Items.rbegin(); it != band.Items.rend(); ++it)
        if (it->Kind == TItemKind::Text)
            return *it;
    throw std::logic_error("band without text");
}

TEST(ReportLayout, FortyNineRowsFitBelowTheHeaders) {
    // (279.4 - 10 - 6 - 12.2 - 7.4 - 5.6) / 4.8 = 49.6
    EXPECT_EQ(DetailRowsPerPage(), 49);
}

// Tables holds each table's row count; RowsPerPage and HeadersPerPage hold the expected counts per
// page, and empty vectors mean no page at all.
struct TPaginationCase {
    std::vector<std::size_t> Tables;
    std::vector<int> RowsPerPage; // detail bands on each page
    std::vector<int> HeadersPerPage;

    // Names the case in test listings by the rows of its tables ("rows 8+16").
    friend void PrintTo(const TPaginationCase& c, std::ostream* os) {
        *os << "rows";
        const char* separator = " ";
        for (std::size_t rows : c.Tables) {
            *os << separator << rows;
            separator = "+";
        }
    }
};

class ReportPaginationTest : public testing::TestWithParam<TPaginationCase> {};

TEST_P(ReportPaginationTest, PagesHoldWholeRowsUnderRepeatedHeaders) {
    const TPaginationCase& c = GetParam();
    std::vector<TReportTable> tables;
    for (std::size_t i = 0; i < c.Tables.size(); ++i)
        tables.push_back(Table(static_cast<int>(i), c.Tables[i]));
    const TReportLayout layout = LayOutReport(tables, kTexts);

    std::vector<int> rows, headers;
    int expectedNumber = 1;
    // Cursor into the tables that advances with each detail band, so every row must appear exactly
    // once and in order.
    std::size_t table = 0, row = 0; // where the next detail band should come from
    for (const TReportPage& page : layout.Pages) {
        EXPECT_EQ(page.Number, expectedNumber++);
        ASSERT_GE(page.Bands.size(), 2u);
        EXPECT_EQ(page.Bands.front().Kind, TBandKind::PageHeader);
        EXPECT_DOUBLE_EQ(page.Bands.front().Top, G::MarginTop);
        EXPECT_EQ(page.Bands.back().Kind, TBandKind::PageFooter);
        EXPECT_EQ(LastText(page.Bands.back()).Text,
                  "Page " + std::to_string(page.Number) + "/" + std::to_string(layout.Pages.size()));
        // A page that goes on with a table starts with that table's column header.
        EXPECT_EQ(page.Bands[1].Kind, TBandKind::ColumnHeader);
        double y = G::MarginTop;
        int pageRows = 0, pageHeaders = 0;
        for (const TReportBand& band : page.Bands) {
            if (band.Kind == TBandKind::PageFooter) {
                // The footer may sit below the last band, but never above its bottom; 1e-9 absorbs
                // rounding in the summed heights.
                EXPECT_LE(y, band.Top + 1e-9) << "a band runs into the footer on page " << page.Number;
                EXPECT_NEAR(band.Top + band.Height, G::PageHeight - G::MarginBottom, 1e-9);
                continue;
            }
            // Every band other than the footer starts exactly where the one before ended.
            EXPECT_NEAR(band.Top, y, 1e-9);
            y = band.Top + band.Height;
            if (band.Kind == TBandKind::ColumnHeader) {
                ++pageHeaders;
                // Before a column header, skip tables whose rows are all laid out, including empty
                // ones. For {2, 0, 2}, after two rows the cursor moves from table 0 to table 1,
                // finds it empty and lands on table 2.
                while (table < tables.size() && row == tables[table].Rows.size()) {
                    ++table;
                    row = 0;
                }
                ASSERT_LT(table, tables.size());
                EXPECT_EQ(band.Code, tables[table].Code);
                EXPECT_EQ(LastText(band).Text, tables[table].LabelCaption);
            } else if (band.Kind == TBandKind::Detail) {
                ++pageRows;
                ASSERT_LT(table, tables.size());
                ASSERT_LT(row, tables[table].Rows.size());
                EXPECT_EQ(LastText(band).Text, tables[table].Rows[row].LabelName);
                ++row;
            }
        }
        rows.push_back(pageRows);
        headers.push_back(pageHeaders);
    }
    EXPECT_EQ(rows, c.RowsPerPage);
    EXPECT_EQ(headers, c.HeadersPerPage);
}

// No tables, or only empty ones, give no pages. 50 rows split 49 + 1, and 192 rows split 49 + 49 +
// 49 + 45.
INSTANTIATE_TEST_SUITE_P(Tables, ReportPaginationTest,
                         testing::Values(TPaginationCase{{}, {}, {}}, TPaginationCase{{0, 0}, {}, {}},
                                         TPaginationCase{{1}, {1}, {1}}, TPaginationCase{{49}, {49}, {1}},
                                         TPaginationCase{{50}, {49, 1}, {1, 1}},
                                         TPaginationCase{{192}, {49, 49, 49, 45}, {1, 1, 1, 1}},
                                         // The second table starts where the first ended, numbering runs on.
                                         TPaginationCase{{8, 16}, {24}, {2}},
                                         // A column header with no room for a row below it moves to the next
                                         // page: 48 rows leave 7.8 mm, a header and one row need 10.4.
                                         TPaginationCase{{48, 3}, {48, 3}, {1, 1}},
                                         // 47 rows leave 12.6 mm: the header and one row fit, the rest follow.
                                         TPaginationCase{{47, 3}, {48, 2}, {2, 1}},
                                         // An empty table in the middle prints nothing.
                                         TPaginationCase{{2, 0, 2}, {4}, {2}}));

TEST(ReportLayout, FullKAVRunLaysOutMorePagesThanTheEstimateAndSaysSo) {
    std::vector<TReportTable> tables;
    const std::vector<std::size_t> sizes{8, 999, 192, 32, 32, 32, 255, 16, 8};
    for (std::size_t i = 0; i < sizes.size(); ++i)
        tables.push_back(Table(static_cast<int>(i), sizes[i]));
    const TReportLayout layout = LayOutReport(tables, kTexts);
    std::size_t details = 0;
    for (const auto& page : layout.Pages)
        details += BandsOf(page, TBandKind::Detail).size();
    // Each of the 1,574 rows lands on some page exactly once.
    EXPECT_EQ(details, std::accumulate(sizes.begin(), sizes.end(), std::size_t{0}));
    // 1,574 rows at no more than 49 a page need at least 33 pages, one more than the
    // estimate of 32; the footers must say the real count.
    ASSERT_GE(layout.Pages.size(), 33u);
    // The last page's footer reads "Page N/N" with N the real page count.
    EXPECT_EQ(LastText(layout.Pages.back().Bands.back()).Text,
              "Page " + std::to_string(layout.Pages.size()) + "/" + std::to_string(layout.Pages.size()));
}

// One table with one row gives exactly four bands: page header, column header, one detail and
// footer. Every offset here is measured from the left margin.
TEST(ReportLayout, BandsCarryTheirItems) {
    const TReportLayout layout = LayOutReport({Table(2, 1)}, kTexts);
    ASSERT_EQ(layout.Pages.size(), 1u);
    const TReportPage& page = layout.Pages[0];
    ASSERT_EQ(page.Bands.size(), 4u);

    // The title comes from kTexts, not from the table's captions.
    const TPageItem& title = page.Bands[0].Items.at(0);
    EXPECT_EQ(title.Text, "Label");
    EXPECT_TRUE(title.Bold);
    EXPECT_DOUBLE_EQ(title.Box.Left, G::MarginLeft + 1.6);
    EXPECT_DOUBLE_EQ(title.Box.Top, G::MarginTop + 3.2);

    const TReportBand& header = page.Bands[1];
    ASSERT_EQ(header.Items.size(), 5u);
    EXPECT_EQ(header.Items[0].Kind, TItemKind::FillRect);
    EXPECT_EQ(header.Items[0].Colour, (TColour{240, 240, 255}));
    EXPECT_EQ(header.Items[1].Kind, TItemKind::Line);
    EXPECT_EQ(header.Items[2].Text, "#");
    EXPECT_EQ(header.Items[2].Align, TTextAlign::Centre);
    EXPECT_DOUBLE_EQ(header.Items[2].Box.Left, G::MarginLeft + 1.3);
    EXPECT_DOUBLE_EQ(header.Items[2].Box.Width, 18);
    EXPECT_DOUBLE_EQ(header.Items[3].Box.Left, G::MarginLeft + 21.4);
    EXPECT_DOUBLE_EQ(header.Items[4].Box.Left, G::MarginLeft + 102.1);
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_TRUE(header.Items[i].Bold);

    const TReportBand& detail = page.Bands[2];
    ASSERT_EQ(detail.Items.size(), 4u);
    EXPECT_EQ(detail.Items[0].Kind, TItemKind::Line);
    EXPECT_EQ(detail.Items[1].Text, "1");
    EXPECT_EQ(detail.Items[2].Text, "D1");
    EXPECT_EQ(detail.Items[3].Text, "L1");
    EXPECT_FALSE(detail.Items[3].Bold);

    // The footer's first item is not checked. The second is the printed stamp, the third a logo
    // and the fourth the page counter, whose right edge meets the right margin.
    const TReportBand& footer = page.Bands[3];
    ASSERT_EQ(footer.Items.size(), 4u);
    EXPECT_EQ(footer.Items[1].Text, "Printed 1/2/2026, 3:04 PM");
    EXPECT_DOUBLE_EQ(footer.Items[1].Box.Left, G::MarginLeft + 2.1);
    EXPECT_EQ(footer.Items[2].Kind, TItemKind::Logo);
    EXPECT_DOUBLE_EQ(footer.Items[2].Box.Left, G::MarginLeft + 74.3);
    EXPECT_NEAR(footer.Items[2].Box.Width, 42.1, 1e-9);
    EXPECT_EQ(footer.Items[3].Align, TTextAlign::Right);
    EXPECT_NEAR(footer.Items[3].Box.Left + footer.Items[3].Box.Width, G::PageWidth - G::MarginRight, 1e-9);
}

struct TStampCase {
    int Hour, Minute;
    const char* Text;

    friend void PrintTo(const TStampCase& c, std::ostream* os) { *os << c.Text; }
};

class ReportStampTest : public testing::TestWithParam<TStampCase> {};

// Uses a fixed date with the case's hour and minute. The seconds are left out of the stamp, and
// the 12-hour clock turns hour 0 into 12 AM and hour 12 into 12 PM.
TEST_P(ReportStampTest, UsShortDateAndTime) {
    TDateTime date = 0, time = 0;
    ASSERT_TRUE(TryEncodeDate(2026, 12, 10, date));
    ASSERT_TRUE(TryEncodeTime(GetParam().Hour, GetParam().Minute, 30, 0, time));
    TLocalisation localisation;
    const TReportTexts texts = ReportTextsOf(localisation, UsEnglishRunMoment(CombineDateTime(date, time)));
    EXPECT_EQ(texts.PrintedStamp, GetParam().Text);
    EXPECT_EQ(texts.Title, "Label");
    EXPECT_EQ(texts.PageWord, "Page");
}

INSTANTIATE_TEST_SUITE_P(Times, ReportStampTest,
                         testing::Values(TStampCase{18, 41, "Printed 12/10/2026, 6:41 PM"},
                                         TStampCase{0, 5, "Printed 12/10/2026, 12:05 AM"},
                                         TStampCase{12, 0, "Printed 12/10/2026, 12:00 PM"},
                                         TStampCase{9, 59, "Printed 12/10/2026, 9:59 AM"}));

} // namespace
} // namespace nomenta
