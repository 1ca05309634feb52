/*
 * Turns category tables into pages of positioned items, measured in millimetres. TLayoutBuilder
 * keeps a running vertical position y_ on the last page. Table() stacks column header and detail
 * bands at that position, opening a new page with its header whenever the next band would cross
 * the footer. Finish() adds each footer afterwards, when the page count is known, and hands the
 * pages over. The remaining functions build the stamp's US-style date and time and the localised
 * texts.
 */
#include "reports/ReportLayout.h"

#include "localisation/DateTime.h"
#include "localisation/Localisation.h"

#include <cmath>

namespace nomenta {

namespace {

using G = TReportGeometry;

// Bands are placed by adding heights; the tolerance keeps a row that fits exactly
// from being pushed to the next page by rounding.
constexpr double kTolerance = 1e-6;
constexpr double kTextHeight = 4.2; // a 12-point line
// Column edges are offsets from the left margin; Text adds MarginLeft when it builds the box.
constexpr double kNumberLeft = 1.3;
constexpr double kNumberRight = 19.3;
constexpr double kDefaultNameLeft = 21.4;
constexpr double kLabelNameLeft = 102.1;
constexpr TColour kColumnHeaderBack{240, 240, 255};
constexpr TColour kRowRule{128, 128, 128};

constexpr double BodyTop() {
    return G::MarginTop + G::PageHeaderHeight;
}
constexpr double FooterTop() {
    return G::PageHeight - G::MarginBottom - G::PageFooterHeight;
}

TPageItem Text(double left, double top, double width, std::string text, bool bold, TTextAlign align) {
    TPageItem item;
    item.Kind = TItemKind::Text;
    item.Box = {G::MarginLeft + left, top, width, kTextHeight};
    item.Text = std::move(text);
    item.Bold = bold;
    item.Align = align;
    return item;
}

TPageItem Rule(double top, double width, TColour colour) {
    TPageItem item;
    item.Kind = TItemKind::Line;
    item.Box = {G::MarginLeft, top, G::ContentWidth, 0};
    item.LineWidth = width;
    item.Colour = colour;
    return item;
}

// The three cells of a column header or detail band.
void AddCells(TReportBand& band, const std::string& number, const std::string& defaultName,
              const std::string& labelName, bool bold) {
    // Centres the 4.2 mm line vertically, e.g. a 4.8 mm detail band puts the text 0.3 mm below its
    // top.
    const double top = band.Top + (band.Height - kTextHeight) / 2;
    band.Items.push_back(Text(kNumberLeft, top, kNumberRight - kNumberLeft, number, bold, TTextAlign::Centre));
    band.Items.push_back(
        Text(kDefaultNameLeft, top, kLabelNameLeft - kDefaultNameLeft - 1, defaultName, bold, TTextAlign::Left));
    band.Items.push_back(
        Text(kLabelNameLeft, top, G::ContentWidth - kLabelNameLeft, labelName, bold, TTextAlign::Left));
    // Names come from files and the clipboard and may be of any length.
    for (auto cell = band.Items.end() - 3; cell != band.Items.end(); ++cell)
        cell->ClipToColumn = true;
}

class TLayoutBuilder {
public:
    explicit TLayoutBuilder(const TReportTexts& texts) : texts_(texts) {}

    void Table(const TReportTable& table) {
        if (table.Rows.empty())
            return;
        // Needs room for the header plus one row, so a header is never stranded at a page foot;
        // Fits is false before any page exists, so the first table opens page 1.
        if (!Fits(G::ColumnHeaderHeight + G::DetailHeight))
            NewPage();
        ColumnHeader(table);
        for (const TReportRow& row : table.Rows) {
            // A row that would cross the footer starts a new page, which repeats this table's
            // column header.
            if (!Fits(G::DetailHeight)) {
                NewPage();
                ColumnHeader(table);
            }
            TReportBand& band = Band(TBandKind::Detail, G::DetailHeight, table.Code);
            // Each row is separated from the one above by a one-pixel grey rule at its top.
            band.Items.push_back(Rule(band.Top, G::Pixel, kRowRule));
            AddCells(band, row.Number, row.DefaultLabelName, row.LabelName, false);
        }
    }

    // Footers are added only after every table is laid out, because "Page n/total" needs the final
    // count; each footer sits at the fixed FooterTop, not at y_.
    TReportLayout Finish() {
        const std::string total = std::to_string(layout_.Pages.size());
        for (TReportPage& page : layout_.Pages) {
            TReportBand band;
            band.Kind = TBandKind::PageFooter;
            band.Top = FooterTop();
            band.Height = G::PageFooterHeight;
            band.Items.push_back(Rule(band.Top, 2 * G::Pixel, {}));
            band.Items.push_back(Text(2.1, band.Top + 1.4, 70, texts_.PrintedStamp, false, TTextAlign::Left));
            TPageItem logo;
            logo.Kind = TItemKind::Logo;
            logo.Box = {G::MarginLeft + 74.3, band.Top + 0.9, 116.4 - 74.3, 5.6};
            band.Items.push_back(logo);
            const double pageTextLeft = 120;
            band.Items.push_back(Text(pageTextLeft, band.Top + 1.4, G::ContentWidth - pageTextLeft,
                                      texts_.PageWord + " " + std::to_string(page.Number) + "/" + total, false,
                                      TTextAlign::Right));
            page.Bands.push_back(std::move(band));
        }
        // Moving out leaves the builder empty, so Finish is called once, after the last Table.
        return std::move(layout_);
    }

private:
    // The tolerance lets a band ending exactly at FooterTop (266.0 mm) fit despite summed
    // rounding.
    bool Fits(double height) const { return !layout_.Pages.empty() && y_ + height <= FooterTop() + kTolerance; }

    void NewPage() {
        TReportPage page;
        // Numbers run on from the previous page, across categories, starting at 1.
        page.Number = static_cast<int>(layout_.Pages.size()) + 1;
        layout_.Pages.push_back(std::move(page));
        y_ = G::MarginTop;
        // The page header belongs to no category, hence code -1.
        TReportBand& header = Band(TBandKind::PageHeader, G::PageHeaderHeight, -1);
        header.Items.push_back(Text(1.6, header.Top + 3.2, 120, texts_.Title, true, TTextAlign::Left));
    }

    void ColumnHeader(const TReportTable& table) {
        TReportBand& band = Band(TBandKind::ColumnHeader, G::ColumnHeaderHeight, table.Code);
        TPageItem back;
        back.Kind = TItemKind::FillRect;
        back.Box = {G::MarginLeft, band.Top, G::ContentWidth, band.Height};
        back.Colour = kColumnHeaderBack;
        band.Items.push_back(back);
        band.Items.push_back(Rule(band.Top, 2 * G::Pixel, {}));
        AddCells(band, "#", table.DefaultCaption, table.LabelCaption, true);
    }

    // Advances y_ by the height and returns a reference into the page's band vector, which stays
    // valid only until the next band is added to that page.
    TReportBand& Band(TBandKind kind, double height, int code) {
        TReportBand band;
        band.Kind = kind;
        band.Top = y_;
        band.Height = height;
        band.Code = code;
        y_ += height;
        auto& bands = layout_.Pages.back().Bands;
        bands.push_back(std::move(band));
        return bands.back();
    }

    const TReportTexts& texts_;
    TReportLayout layout_;
    double y_ = 0;
};

// Pads with a zero below 10, e.g. 5 gives "05".
std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

TReportLayout LayOutReport(const std::vector<TReportTable>& tables, const TReportTexts& texts) {
    TLayoutBuilder builder(texts);
    for (const TReportTable& table : tables)
        builder.Table(table);
    return builder.Finish();
}

// (266.0 - 22.2 - 5.6) / 4.8 = 49.625, so 49 rows; the tolerance keeps an exact fit from flooring
// one short.
int DetailRowsPerPage() {
    return static_cast<int>(
        std::floor((FooterTop() - BodyTop() - G::ColumnHeaderHeight) / G::DetailHeight + kTolerance));
}

// Returns an empty string when the value cannot be decoded; month and day are not padded.
std::string ShortDateText(double dateTime) {
    TDateTimeParts parts;
    if (!DecodeDateTime(dateTime, parts))
        return {};
    return std::to_string(parts.Month) + "/" + std::to_string(parts.Day) + "/" + std::to_string(parts.Year);
}

std::string ShortTimeText(double dateTime) {
    TDateTimeParts parts;
    if (!DecodeDateTime(dateTime, parts))
        return {};
    // Hour 0 reads 12 AM, 12 reads 12 PM, 18 reads 6 PM.
    const int hour12 = parts.Hour % 12 == 0 ? 12 : parts.Hour % 12;
    return std::to_string(hour12) + ":" + TwoDigits(parts.Minute) + (parts.Hour < 12 ? " AM" : " PM");
}

TRunMoment UsEnglishRunMoment(double dateTime) {
    return {ShortDateText(dateTime), ShortTimeText(dateTime)};
}

// Each text is looked up by its number, and the English word after it is used as the fallback.
TReportTexts ReportTextsOf(const TLocalisation& localisation, const TRunMoment& moment) {
    TReportTexts texts;
    texts.Title = localisation.GetLangTextUtf8(4, u"Label");
    texts.PrintedStamp =
        localisation.GetLangTextUtf8(104, u"Printed") + " " + moment.ShortDate + ", " + moment.ShortTime;
    texts.PageWord = localisation.GetLangTextUtf8(105, u"Page");
    return texts;
}

} // namespace nomenta
