#pragma once

#include "reports/ReportLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nomenta {

// The file formats a label report is saved in. The page exports (PDF, RTF, text)
// carry every page of the run; the data exports (HTML, Excel, CSV) the first
// category's table.
enum class TReportFormat : std::uint8_t { Pdf, Rtf, Txt, Htm, Xls, Csv };

// The format of a file name's extension (".pdf", ".rtf", ".txt", ".htm", ".html",
// ".xls", ".csv", any case); nothing for any other.
std::optional<TReportFormat> ReportFormatOfPath(const std::string& path);
// The path with its extension (the part from the last dot of the file name)
// replaced by extension, e.g. ".xls"; the extension is added when there is none.
std::string PathWithExtension(const std::string& path, const std::string& extension);
// The format's own extension: ".pdf", ".rtf", ".txt", ".htm", ".xls", ".csv".
std::string ReportExtension(TReportFormat format);
// The file a report saved in a format goes to, so that its name always says what it
// holds: the path itself when its extension names the format already (any case,
// ".html" too), else the path with its extension replaced by the format's own.
std::string ReportPathFor(const std::string& path, TReportFormat format);
// A report without rows prints nothing: it has no pages, and nothing is written for it.
inline bool ReportIsEmpty(const TReportLayout& layout) {
    return layout.Pages.empty();
}

// What a data export writes besides the rows: its title and three column captions.
struct TDataExportTexts {
    std::string Title;                   // "Report - Orvanex Security Systems - 12/10/2026"
    std::array<std::string, 3> Captions; // "#", "Default Name", "Label Name"
};
TDataExportTexts DataExportTextsOf(const TLocalisation& localisation, const TRunMoment& moment);

// The data exports of one table. CSV and HTML are UTF-8 (CSV with a byte order mark,
// so spreadsheet programs read Chinese names right).
std::string CsvExport(const TReportTable& table, const TDataExportTexts& texts);
std::string HtmlExport(const TReportTable& table, const TDataExportTexts& texts);
// An Excel 97 workbook (BIFF8 in a compound file) with one sheet.
std::vector<std::uint8_t> XlsExport(const TReportTable& table, const TDataExportTexts& texts);

// The page exports. The RTF file is plain ASCII with every other character escaped;
// the text file is UTF-8 with pages separated by form feeds.
std::string RtfExport(const TReportLayout& layout, const std::string& fontFamily);
std::string TextExport(const TReportLayout& layout);

// The family every page export and the PDF use: it holds Latin and Chinese.
inline constexpr const char* kReportFontFamily = "Noto Sans CJK SC";

// False in a build without a PDF library, whose PdfExport refuses with this message.
bool PdfSupported();
inline constexpr const char* kPdfNotSupportedMessage = "This build of Touchscreen Nomenta cannot write PDF files.";

// A PDF of the pages, the fonts embedded as subsets. False with error set when the
// PDF library fails.
bool PdfExport(const TReportLayout& layout, const std::string& fontFamily, std::vector<std::uint8_t>& pdf,
               std::string& error);

// Writes the report in a format to path: written beside it and renamed over it, so
// a failure never leaves a half-written file under that name. False with error
// naming the file when it could not be written, also when memory ran out.
bool WriteReport(TReportFormat format, const TReportLayout& layout, const TReportTable& firstTable,
                 const TDataExportTexts& dataTexts, const std::string& path, std::string& error);

} // namespace nomenta
