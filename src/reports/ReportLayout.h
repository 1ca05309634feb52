#pragma once

#include "reports/ReportData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nomenta {

// The laid-out label report as data, in millimetres from the paper's top left
// corner. The screen, the printer, the PDF file and the RTF and text exports all
// draw these pages, so they agree page for page.

enum class TItemKind : std::uint8_t {
    Text,     // Text in Box, one line, aligned within the box
    Line,     // a horizontal rule along the top of Box, LineWidth thick
    FillRect, // Box filled with Colour
    Logo,     // the company logo stretched over Box
};

enum class TTextAlign : std::uint8_t { Left, Centre, Right };

struct TColour {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    bool operator==(const TColour&) const = default;
};

struct TBox {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

struct TPageItem {
    TItemKind Kind = TItemKind::Text;
    TBox Box;
    std::string Text; // UTF-8
    bool Bold = false;
    double FontPoints = 12;
    TTextAlign Align = TTextAlign::Left;
    TColour Colour;
    double LineWidth = 0; // millimetres, for Line
    // A table cell's text stays in its column: what is wider than the box is cut at
    // its left and right edges (not above or below), never printed over the next one.
    bool ClipToColumn = false;
};

enum class TBandKind : std::uint8_t { PageHeader, ColumnHeader, Detail, PageFooter };

struct TReportBand {
    TBandKind Kind = TBandKind::Detail;
    double Top = 0;
    double Height = 0;
    int Code = -1; // the category of a column header or detail band
    std::vector<TPageItem> Items;
};

struct TReportPage {
    int Number = 0; // from 1, running on across the categories
    std::vector<TReportBand> Bands;
};

// The page and its bands.
struct TReportGeometry {
    static constexpr double PageWidth = 215.9; // US Letter, portrait
    static constexpr double PageHeight = 279.4;
    static constexpr double MarginTop = 10;
    static constexpr double MarginBottom = 6;
    static constexpr double MarginLeft = 5;
    static constexpr double MarginRight = 10;
    static constexpr double PageHeaderHeight = 12.2;
    static constexpr double ColumnHeaderHeight = 5.6;
    static constexpr double DetailHeight = 4.8;
    static constexpr double PageFooterHeight = 7.4;
    static constexpr double ContentWidth = PageWidth - MarginLeft - MarginRight;
    // One pixel of the report designer's 96 dots per inch.
    static constexpr double Pixel = 25.4 / 96;
};

// Texts the layout prints besides the tables, UTF-8.
struct TReportTexts {
    std::string Title;        // "Label"
    std::string PrintedStamp; // "Printed 12/10/2026, 6:41 PM"
    std::string PageWord;     // "Page"
};

struct TReportLayout {
    std::vector<TReportPage> Pages;
    double PageWidth = TReportGeometry::PageWidth;
    double PageHeight = TReportGeometry::PageHeight;
};

// Lays the tables out one after the other: the page header and the footer on every
// page, each table's column header where the previous table ended and again at the
// top of each page it continues on, detail rows never split, a column header never
// left alone at the foot of a page. Tables without rows print nothing. The footer's
// page text carries the real page count.
TReportLayout LayOutReport(const std::vector<TReportTable>& tables, const TReportTexts& texts);

// The detail rows that fit on a page below the page header and one column header.
int DetailRowsPerPage();

// The moment of a run as the user reads dates and times: the short date and the short
// time of the user's locale ("12/10/2026" and "6:41 PM" in the United States).
struct TRunMoment {
    std::string ShortDate;
    std::string ShortTime;
};

// The moment in the US English short forms, which the command line writes.
TRunMoment UsEnglishRunMoment(double dateTime);

// The texts of a run: title (text 4), "Printed" (text 104) with the stamp's date and
// time ("Printed 12/10/2026, 6:41 PM"), "Page" (text 105).
TReportTexts ReportTextsOf(const TLocalisation& localisation, const TRunMoment& moment);
// "12/10/2026"; "6:41 PM".
std::string ShortDateText(double dateTime);
std::string ShortTimeText(double dateTime);

} // namespace nomenta
