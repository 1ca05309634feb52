/*
 * Writes a report to disk in one of six formats, picked from the path's extension. PDF, RTF and
 * plain text render a layout already split into pages of bands. HTML, XLS and CSV tabulate only
 * the first table, using the data-export title and captions. WriteReport chooses the renderer,
 * then passes the finished bytes to a single file write, and turns a memory shortage into an error
 * message. The helpers decode UTF-8, escape text for each format and place band texts on character
 * columns.
 */
#include "reports/ReportExport.h"

#include "document/FileError.h"
#include "localisation/Localisation.h"
#include "platform/Files.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace nomenta {

namespace {

using G = TReportGeometry;

// Lowers ASCII letters only and leaves the bytes of multi-byte UTF-8 characters untouched, which
// is enough for comparing extensions.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The position of the extension's dot in the file name part of path, or npos.
std::size_t ExtensionDot(const std::string& path) {
    // For example, "dir.v2/report" gives npos because the dot comes before the slash. "report."
    // gives npos because the dot is last. "dir/.pdf" gives npos because a leading dot starts the
    // name. "a.pdf" gives 1.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size() ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return std::string::npos;
    return dot;
}

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes give U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    // The high bits of the lead byte give the number of continuation bytes: 0xxxxxxx none,
    // 110xxxxx one, 1110xxxx two, 11110xxx three. Anything else, including a stray continuation
    // byte, is malformed. A sequence cut off by the end of the text is rejected too.
    int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: 0x3F >> 1 leaves 5 bits, >> 2 leaves 4, >> 3 leaves
    // 3. For example, C3 A9 gives 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t c = extra == 0 ? b0 : (b0 & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        // Only the lead byte is consumed on a bad continuation, so the next call resumes at the
        // following byte.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

// Every field is quoted. Line breaks are dropped so that each record stays on one line, and a
// quote is doubled, so ab"c becomes "ab""c".
std::string CsvValue(const std::string& value) {
    std::string out = "\"";
    for (const char c : value) {
        if (c == '\r' || c == '\n')
            continue;
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// Escapes the characters that could end text or a quoted attribute. Non-ASCII bytes pass through
// as UTF-8, which the page declares as its charset.
std::string HtmlEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string RtfEscaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += ' ';
        } else {
            const auto unit = [&](char32_t u) {
                out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(u))) + "?";
            };
            if (c >= 0x10000) {
                unit(0xD800 + ((c - 0x10000) >> 10));
                unit(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                unit(c);
            }
        }
    }
    return out;
}

// 1440 twips to the inch and 25.4 mm to the inch, so 10 mm gives 567 twips.
int Twips(double millimetres) {
    return static_cast<int>(std::lround(millimetres * 1440 / 25.4));
}

// The three text items of a column header or detail band, in order.
std::vector<const TPageItem*> Texts(const TReportBand& band) {
    std::vector<const TPageItem*> texts;
    for (const TPageItem& item : band.Items)
        if (item.Kind == TItemKind::Text)
            texts.push_back(&item);
    return texts;
}

// Columns of the text export: two millimetres a character.
constexpr double kTextColumnWidth = 2.0;

// Counts East Asian wide characters (Hangul, CJK ideographs, fullwidth forms) as two columns and
// every other code point as one. This is how Chinese labels line up in the text export.
int DisplayWidth(std::string_view text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
        width += wide ? 2 : 1;
    }
    return width;
}

// One line of the text export with the band's texts at their columns.
std::string TextLine(const TReportBand& band) {
    std::string line;
    int column = 0;
    for (const TPageItem* item : Texts(band)) {
        const int width = DisplayWidth(item->Text);
        // Columns count 2 mm each from the left margin. For example, a box at margin + 20 mm and
        // 40 mm wide covers columns 10 to 29, and a 6-column text centred in it starts at 10 + (20
        // - 6) / 2 = 17.
        const int left = static_cast<int>(std::lround((item->Box.Left - G::MarginLeft) / kTextColumnWidth));
        const int boxColumns = static_cast<int>(std::lround(item->Box.Width / kTextColumnWidth));
        int start = left;
        if (item->Align == TTextAlign::Centre)
            start = left + std::max(0, (boxColumns - width) / 2);
        else if (item->Align == TTextAlign::Right)
            start = left + std::max(0, boxColumns - width);
        // Text never overwrites what is already on the line.
        if (column > 0)
            start = std::max(start, column + 1);
        // Once something is on the line, start is at least column + 1, so at least one space
        // separates texts. For a first text left of the margin, the max gives no padding. column
        // counts display columns, not bytes.
        line.append(static_cast<std::size_t>(std::max(0, start - column)), ' ');
        column = std::max(column, start);
        line += item->Text;
        column += width;
    }
    return line;
}

} // namespace

// Case-insensitive, so "Report.PDF" gives Pdf. Both "htm" and "html" give Htm, and a missing or
// unknown extension gives nullopt.
std::optional<TReportFormat> ReportFormatOfPath(const std::string& path) {
    const std::size_t dot = ExtensionDot(path);
    if (dot == std::string::npos)
        return std::nullopt;
    const std::string extension = Lower(path.substr(dot + 1));
    if (extension == "pdf")
        return TReportFormat::Pdf;
    if (extension == "rtf")
        return TReportFormat::Rtf;
    if (extension == "txt")
        return TReportFormat::Txt;
    if (extension == "htm" || extension == "html")
        return TReportFormat::Htm;
    if (extension == "xls")
        return TReportFormat::Xls;
    if (extension == "csv")
        return TReportFormat::Csv;
    return std::nullopt;
}

// Replaces an existing extension or appends one; the argument includes its dot. For example,
// "a.txt" with ".csv" gives "a.csv", while "dir.v2/a" gives "dir.v2/a.csv".
std::string PathWithExtension(const std::string& path, const std::string& extension) {
    const std::size_t dot = ExtensionDot(path);
    return (dot == std::string::npos ? path : path.substr(0, dot)) + extension;
}

std::string ReportExtension(TReportFormat format) {
    switch (format) {
    case TReportFormat::Pdf:
        return ".pdf";
    case TReportFormat::Rtf:
        return ".rtf";
    case TReportFormat::Txt:
        return ".txt";
    case TReportFormat::Htm:
        return ".htm";
    case TReportFormat::Xls:
        return ".xls";
    case TReportFormat::Csv:
        return ".csv";
    }
    return {};
}

// A path that already carries the format's extension, in any case and including ".html" for Htm,
// is kept as typed. "report.txt" for Pdf becomes "report.pdf".
std::string ReportPathFor(const std::string& path, TReportFormat format) {
    if (ReportFormatOfPath(path) == format)
        return path;
    return PathWithExtension(path, ReportExtension(format));
}

// The three captions are the same for every report code, unlike the per-code captions of a
// TReportTable.
TDataExportTexts DataExportTextsOf(const TLocalisation& localisation, const TRunMoment& moment) {
    TDataExportTexts texts;
    texts.Title = "Report - Orvanex Security Systems - " + moment.ShortDate;
    texts.Captions = {"#", localisation.GetLangTextUtf8(187, u"Default Name"),
                      localisation.GetLangTextUtf8(113, u"Label Name")};
    return texts;
}

// The title takes a line of its own above the caption line. Every line, including the last, ends
// in CRLF.
std::string CsvExport(const TReportTable& table, const TDataExportTexts& texts) {
    std::string out = "\xEF\xBB\xBF";
    out += CsvValue(texts.Title) + "\r\n";
    out += CsvValue(texts.Captions[0]) + "," + CsvValue(texts.Captions[1]) + "," + CsvValue(texts.Captions[2]) + "\r\n";
    for (const TReportRow& row : table.Rows)
        out += CsvValue(row.Number) + "," + CsvValue(row.DefaultLabelName) + "," + CsvValue(row.LabelName) + "\r\n";
    return out;
}

// Every text and caption passes through HtmlEscaped, and the head declares UTF-8 to match the
// UTF-8 rows.
std::string HtmlExport(const TReportTable& table, const TDataExportTexts& texts) {
    const std::string title = HtmlEscaped(texts.Title);
    std::string out = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>" + title +
                      "</title>\r\n</head>\r\n<body style=\"color: black\">\r\n";
    out += "<p><font color=\"blue\" size=\"4\"><b>" + title + "</b></font></p>\r\n";
    out += "<table cellspacing=\"8\" cellpadding=\"8\">\r\n<tr>";
    for (const std::string& caption : texts.Captions)
        out += "<th>" + HtmlEscaped(caption) + "</th>";
    out += "</tr>\r\n";
    for (const TReportRow& row : table.Rows)
        out += "<tr><td>" + HtmlEscaped(row.Number) + "</td><td>" + HtmlEscaped(row.DefaultLabelName) + "</td><td>" +
               HtmlEscaped(row.LabelName) + "</td></tr>\r\n";
    out += "</table>\r\n</body>\r\n</html>\r\n";
    return out;
}

std::string RtfExport(const TReportLayout& layout, const std::string& fontFamily) {
    // The colour table below gives index 1 black, 2 a pale blue for header cell shading
    // (\clcbpat2) and 3 grey for detail borders (\brdrcf3). The page size and margins come from
    // the layout geometry converted to twips.
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n";
    out += "{\\fonttbl{\\f0\\fswiss\\fcharset134 " + RtfEscaped(fontFamily) + ";}}\r\n";
    out += "{\\colortbl;\\red0\\green0\\blue0;\\red240\\green240\\blue255;\\red128\\green128\\blue128;}\r\n";
    out += "\\paperw" + std::to_string(Twips(G::PageWidth)) + "\\paperh" + std::to_string(Twips(G::PageHeight)) +
           "\\margl" + std::to_string(Twips(G::MarginLeft)) + "\\margr" + std::to_string(Twips(G::MarginRight)) +
           "\\margt" + std::to_string(Twips(G::MarginTop)) + "\\margb" + std::to_string(Twips(G::MarginBottom)) +
           "\r\n";
    // The right edges of the three cells in twips from the left margin: the number column ends at
    // 20.35 mm, the default name at 101.1 mm and the label name at the content's right edge.
    const std::string cellEdges[3] = {std::to_string(Twips(20.35)), std::to_string(Twips(101.1)),
                                      std::to_string(Twips(G::ContentWidth))};
    // Every band takes exactly its height (exact line spacing, exact row heights), so
    // that a word processor breaks the pages where the layout does.
    const auto exactLine = [](double millimetres) {
        // A negative \sl with \slmult0 asks for exactly that spacing, so a line never grows for a
        // taller glyph.
        return "\\sl-" + std::to_string(Twips(millimetres)) + "\\slmult0";
    };
    const std::string textLine = exactLine(4.2);
    for (std::size_t p = 0; p < layout.Pages.size(); ++p) {
        double bottom = G::MarginTop; // where the last band ended
        for (const TReportBand& band : layout.Pages[p].Bands) {
            const auto texts = Texts(band);
            switch (band.Kind) {
            case TBandKind::PageHeader:
                // The exact line spans 3.2 + 4.2 mm, and \sa adds the rest of the band as space
                // after, so the paragraph fills the band; a 12 mm band gets 4.6 mm after. \pagebb
                // starts each page after the first.
                out += "\\pard\\plain" + std::string(p > 0 ? "\\pagebb" : "") + exactLine(3.2 + 4.2) + "\\sa" +
                       std::to_string(Twips(band.Height - 3.2 - 4.2)) + "\\f0\\fs24\\b " +
                       (texts.empty() ? "" : RtfEscaped(texts[0]->Text)) + "\\b0\\par\r\n";
                break;
            case TBandKind::ColumnHeader:
            case TBandKind::Detail: {
                const bool header = band.Kind == TBandKind::ColumnHeader;
                // A negative \trrh fixes the row at exactly the band's height. Zero top and bottom
                // padding keeps the cell contents from adding to it.
                out += "\\trowd\\trgaph57\\trleft0\\trpaddt0\\trpaddb0\\trpaddft3\\trpaddfb3\\trrh-" +
                       std::to_string(Twips(band.Height));
                for (const std::string& edge : cellEdges) {
                    out +=
                        header ? "\\clcbpat2\\clbrdrt\\brdrs\\brdrw20\\brdrcf1" : "\\clbrdrt\\brdrs\\brdrw10\\brdrcf3";
                    out += "\\clvertalc\\cellx" + edge;
                }
                out += "\r\n";
                // The first cell, holding the number, is centred; the other cells are
                // left-aligned.
                for (std::size_t i = 0; i < texts.size(); ++i)
                    out += std::string("\\pard\\plain\\intbl") + (i == 0 ? "\\qc" : "\\ql") + textLine + "\\f0\\fs24" +
                           (header ? "\\b " : " ") + RtfEscaped(texts[i]->Text) + "\\cell";
                out += "\\row\r\n";
                break;
            }
            case TBandKind::PageFooter:
                // Down to the footer's place; the footer line keeps some room below it
                // so that rounding never pushes it onto a page of its own.
                out += "\\pard\\plain\\sb" + std::to_string(Twips(band.Top - bottom)) + "\\brdrt\\brdrs\\brdrw20" +
                       textLine + "\\tqr\\tx" + cellEdges[2] + "\\f0\\fs24 " +
                       (texts.size() > 0 ? RtfEscaped(texts[0]->Text) : "") + "\\tab " +
                       (texts.size() > 1 ? RtfEscaped(texts.back()->Text) : "") + "\\par\r\n";
                break;
            }
            // bottom restarts at the top margin for each page and tracks the previous band's end,
            // so the footer's spacing covers any gap left on a short page.
            bottom = band.Top + band.Height;
        }
    }
    out += "}\r\n";
    return out;
}

// Pages are separated by a form feed. A rule spans the content width at 2 mm a column, so content
// 180 mm wide would give 90 dashes.
std::string TextExport(const TReportLayout& layout) {
    const int lineWidth = static_cast<int>(std::lround(G::ContentWidth / kTextColumnWidth));
    const std::string rule(static_cast<std::size_t>(lineWidth), '-');
    std::string out;
    for (std::size_t p = 0; p < layout.Pages.size(); ++p) {
        if (p > 0)
            out += "\f";
        for (const TReportBand& band : layout.Pages[p].Bands) {
            switch (band.Kind) {
            case TBandKind::PageHeader:
                out += TextLine(band) + "\r\n\r\n";
                break;
            case TBandKind::ColumnHeader:
                out += rule + "\r\n" + TextLine(band) + "\r\n" + rule + "\r\n";
                break;
            case TBandKind::Detail:
                out += TextLine(band) + "\r\n";
                break;
            case TBandKind::PageFooter:
                out += rule + "\r\n" + TextLine(band) + "\r\n";
                break;
            }
        }
    }
    return out;
}

namespace {

bool WriteReportBytes(TReportFormat format, const TReportLayout& layout, const TReportTable& firstTable,
                      const TDataExportTexts& dataTexts, const std::string& path, std::string& error) {
    // The PDF and XLS writers fill the bytes themselves; the three text formats go through take,
    // which copies the string's bytes. Every format then reaches the disk through the one
    // WriteFileAtomically call.
    std::vector<std::uint8_t> bytes;
    const auto take = [&](const std::string& text) { bytes.assign(text.begin(), text.end()); };
    switch (format) {
    case TReportFormat::Pdf:
        // The PDF writer's own message is prefixed with the path, like every other failure here.
        if (!PdfExport(layout, kReportFontFamily, bytes, error)) {
            error = "cannot write \"" + path + "\": " + error;
            return false;
        }
        break;
    case TReportFormat::Rtf:
        take(RtfExport(layout, kReportFontFamily));
        break;
    case TReportFormat::Txt:
        take(TextExport(layout));
        break;
    case TReportFormat::Htm:
        take(HtmlExport(firstTable, dataTexts));
        break;
    case TReportFormat::Xls:
        bytes = XlsExport(firstTable, dataTexts);
        // An empty result from XlsExport is read as a table too large for a workbook, and nothing
        // is written.
        if (bytes.empty()) {
            error = "cannot write \"" + path + "\": the table is too large for a workbook";
            return false;
        }
        break;
    case TReportFormat::Csv:
        take(CsvExport(firstTable, dataTexts));
        break;
    }
    std::string reason;
    if (!platform::WriteFileAtomically(path, bytes, &reason)) {
        error = "cannot write \"" + path + "\": " + reason;
        return false;
    }
    return true;
}

} // namespace

// Building large strings or byte vectors can throw std::bad_alloc. It is caught here and becomes
// false with the shared message, so callers only check the return value; other exceptions pass
// through.
bool WriteReport(TReportFormat format, const TReportLayout& layout, const TReportTable& firstTable,
                 const TDataExportTexts& dataTexts, const std::string& path, std::string& error) {
    try {
        return WriteReportBytes(format, layout, firstTable, dataTexts, path, error);
    } catch (const std::bad_alloc&) {
        error = "cannot write \"" + path + "\": " + std::string(kNotEnoughMemory);
        return false;
    }
}

} // namespace nomenta
