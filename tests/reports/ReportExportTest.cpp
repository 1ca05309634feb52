/*
 * Exercises the report writers. One group of tests checks how a format is chosen from a file
 * extension and how the extension is fixed to match. Another checks the bytes of the CSV, HTML,
 * RTF, text and XLS exports built from hand-made tables: the paged formats go through
 * LayOutReport, while CSV, HTML and XLS take the table itself. The ReportFileTest fixture writes
 * real files into a fresh folder and reads them back with poppler-utils or LibreOffice, skipping
 * when those are not installed. The failure tests check that WriteReport names the path in its
 * error and leaves no file behind.
 */
#include "reports/ReportExport.h"

#include "base/Utf8Path.h"
#include "platform/Files.h"
#include "support/MemoryLimit.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace nomenta {
namespace {

namespace fs = std::filesystem;

// Builds a table with the given code and rows numbered from 1: default names are Zone n and label
// names are the prefix, then 张三, then n. The captions are the zone captions whatever the code, so
// tests can match them as fixed text.
TReportTable Table(int code, std::size_t rows, const std::string& prefix = "") {
    TReportTable table;
    table.Code = code;
    table.DefaultCaption = "Default Zone Label";
    table.LabelCaption = "Label Name";
    for (std::size_t i = 0; i < rows; ++i)
        table.Rows.push_back(
            {std::to_string(i + 1), "Zone " + std::to_string(i + 1), prefix + "张三 " + std::to_string(i + 1)});
    return table;
}

// Fixed texts, so titles and footers can be matched word for word. Write passes kTexts to the
// layout and kDataTexts to WriteReport.
const TReportTexts kTexts{"Label", "Printed 1/2/2026, 3:04 PM", "Page"};
const TDataExportTexts kDataTexts{"Report - Orvanex Security Systems - 1/2/2026", {"#", "Default Name", "Label Name"}};

// A page drawn in pixels, addressed in millimetres.
struct TPagePicture {
    // 300 pixels per inch makes one millimetre about 11.8 pixels. Pixel truncates, so 10 mm gives
    // 118.
    static constexpr int kDpi = 300;
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Pixels; // RGB

    static int Pixel(double millimetres) { return static_cast<int>(millimetres / 25.4 * kDpi); }
    std::array<int, 3> At(double x, double y) const {
        // Pixels are stored row by row with three bytes each, so pixel (x, y) starts at (y * Width
        // + x) * 3.
        const std::size_t at = (static_cast<std::size_t>(Pixel(y)) * Width + Pixel(x)) * 3;
        return {Pixels[at], Pixels[at + 1], Pixels[at + 2]};
    }
    // The pixels of the area that are nearly black, as text is.
    int DarkPixels(double left, double top, double width, double height) const {
        int dark = 0;
        for (int y = Pixel(top); y < Pixel(top + height); ++y)
            for (int x = Pixel(left); x < Pixel(left + width); ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * Width + x) * 3;
                // A pixel counts only when all three channels are below 100, so lighter pixels are
                // left out.
                dark += Pixels[at] < 100 && Pixels[at + 1] < 100 && Pixels[at + 2] < 100;
            }
        return dark;
    }
};

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Counts matches that do not overlap, searching on from the end of each one, so aa occurs
    // twice in aaaaa.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// nullopt marks a path whose name gives no report format.
struct TFormatCase {
    const char* Path;
    std::optional<TReportFormat> Format;
};

class ReportFormatTest : public testing::TestWithParam<TFormatCase> {};

TEST_P(ReportFormatTest, FormatOfTheExtension) {
    EXPECT_EQ(ReportFormatOfPath(GetParam().Path), GetParam().Format);
}

// Extensions match regardless of case, and .htm and .html both mean Htm. Only the file name's own
// extension counts: dir.pdf/r, a bare .pdf and a trailing dot give no format, and neither does
// .xlsx.
INSTANTIATE_TEST_SUITE_P(
    Paths, ReportFormatTest,
    testing::Values(TFormatCase{"a/report.pdf", TReportFormat::Pdf}, TFormatCase{"REPORT.RTF", TReportFormat::Rtf},
                    TFormatCase{"r.txt", TReportFormat::Txt}, TFormatCase{"r.htm", TReportFormat::Htm},
                    TFormatCase{"r.Html", TReportFormat::Htm}, TFormatCase{"r.xls", TReportFormat::Xls},
                    TFormatCase{"r.csv", TReportFormat::Csv}, TFormatCase{"r.xlsx", std::nullopt},
                    TFormatCase{"r", std::nullopt}, TFormatCase{"dir.pdf/r", std::nullopt},
                    TFormatCase{".pdf", std::nullopt}, TFormatCase{"r.", std::nullopt}));

struct TExtensionCase {
    const char* Path;
    const char* Extension;
    const char* Result;
};

class PathWithExtensionTest : public testing::TestWithParam<TExtensionCase> {};

TEST_P(PathWithExtensionTest, ReplacesTheFileNamesExtension) {
    EXPECT_EQ(PathWithExtension(GetParam().Path, GetParam().Extension), GetParam().Result);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathWithExtensionTest,
                         testing::Values(TExtensionCase{"report.txt", ".xls", "report.xls"},
                                         TExtensionCase{"/a.b/report", ".csv", "/a.b/report.csv"},
                                         TExtensionCase{"C:\\x.y\\report.rtf", ".htm", "C:\\x.y\\report.htm"},
                                         TExtensionCase{"r.tar.gz", ".csv", "r.tar.csv"}));

struct TReportPathCase {
    const char* Path;
    TReportFormat Format;
    const char* Result;
};

class ReportPathTest : public testing::TestWithParam<TReportPathCase> {};

// The second check ties ReportPathFor to ReportFormatOfPath: whatever path comes out must read
// back as the format asked for.
TEST_P(ReportPathTest, TheNameAlwaysSaysTheFormat) {
    EXPECT_EQ(ReportPathFor(GetParam().Path, GetParam().Format), GetParam().Result);
    EXPECT_EQ(ReportFormatOfPath(ReportPathFor(GetParam().Path, GetParam().Format)), GetParam().Format);
}

// A name that already says the format is kept as it is, case and .html included. Otherwise the
// extension is replaced, or appended when there is none, as with rep_txt.
INSTANTIATE_TEST_SUITE_P(Paths, ReportPathTest,
                         testing::Values(TReportPathCase{"/d/report.pdf", TReportFormat::Rtf, "/d/report.rtf"},
                                         TReportPathCase{"/d/rep_txt", TReportFormat::Txt, "/d/rep_txt.txt"},
                                         TReportPathCase{"/d/REPORT.PDF", TReportFormat::Pdf, "/d/REPORT.PDF"},
                                         TReportPathCase{"/d/page.html", TReportFormat::Htm, "/d/page.html"},
                                         TReportPathCase{"/d/page.html", TReportFormat::Csv, "/d/page.csv"},
                                         TReportPathCase{"/d/report.txt", TReportFormat::Xls, "/d/report.xls"},
                                         TReportPathCase{"/d.x/report", TReportFormat::Pdf, "/d.x/report.pdf"}));

// The CSV starts with the UTF-8 byte order mark, quotes every field, doubles inner quotes, drops
// CR and LF inside a value (a, CR, LF, b becomes ab) and ends each line with CRLF.
TEST(CsvExport, TitleCaptionsAndQuotedValuesWithCrLf) {
    TReportTable table = Table(2, 1);
    table.Rows.push_back({"2", "Zone \"2\", east", "a\r\nb"});
    EXPECT_EQ(CsvExport(table, kDataTexts), "\xEF\xBB\xBF\"Report - Orvanex Security Systems - 1/2/2026\"\r\n"
                                            "\"#\",\"Default Name\",\"Label Name\"\r\n"
                                            "\"1\",\"Zone 1\",\"张三 1\"\r\n"
                                            "\"2\",\"Zone \"\"2\"\", east\",\"ab\"\r\n");
}

// The page declares UTF-8, so the Chinese text goes in as it is, while <, > and & in cells are
// escaped. The last check proves the raw markup never reaches the page.
TEST(HtmlExport, Utf8PageWithEscapedCells) {
    TReportTable table = Table(2, 1);
    table.Rows.push_back({"2", "<b>&", "x"});
    const std::string html = HtmlExport(table, kDataTexts);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<font color=\"blue\" size=\"4\"><b>Report - Orvanex Security Systems - 1/2/2026</b>"),
              std::string::npos);
    EXPECT_NE(html.find("cellspacing=\"8\" cellpadding=\"8\""), std::string::npos);
    EXPECT_NE(html.find("<tr><th>#</th><th>Default Name</th><th>Label Name</th></tr>"), std::string::npos);
    EXPECT_NE(html.find("<tr><td>1</td><td>Zone 1</td><td>张三 1</td></tr>"), std::string::npos);
    EXPECT_NE(html.find("<td>&lt;b&gt;&amp;</td>"), std::string::npos);
    EXPECT_EQ(html.find("<b>&"), std::string::npos);
}

TEST(RtfExport, AsciiWithEscapesAndOnePageBreakBetweenPages) {
    TReportTable table = Table(2, 60);
    table.Rows[0].DefaultLabelName = "{a}\\b";
    table.Rows[1].LabelName = "\xF0\x9F\x98\x80"; // U+1F600
    const TReportLayout layout = LayOutReport({table}, kTexts);
    ASSERT_EQ(layout.Pages.size(), 2u);
    const std::string rtf = RtfExport(layout, "Noto Sans CJK SC");
    for (const char c : rtf)
        ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << "a byte outside ASCII";
    EXPECT_TRUE(rtf.starts_with("{\\rtf1"));
    EXPECT_NE(rtf.find("\\fcharset134 Noto Sans CJK SC;"), std::string::npos);
    EXPECT_NE(rtf.find("\\u24352?\\u19977? 3"), std::string::npos); // 张三 3
    EXPECT_NE(rtf.find("\\{a\\}\\\\b"), std::string::npos);
    EXPECT_NE(rtf.find("\\u-10179?\\u-8704?"), std::string::npos); // the surrogate pair, signed
    EXPECT_EQ(Occurrences(rtf, "\\pagebb"), 1u);
    EXPECT_EQ(Occurrences(rtf, "\\row"), 60u + 2u);
    EXPECT_NE(rtf.find("Page 2/2"), std::string::npos);
}

// As in the RTF test, sixty rows give two pages, so one form feed separates them and each footer
// line ends with CRLF.
TEST(TextExport, PagesSeparatedByFormFeedsWithAlignedColumns) {
    const TReportLayout layout = LayOutReport({Table(2, 60)}, kTexts);
    const std::string text = TextExport(layout);
    EXPECT_EQ(Occurrences(text, "\f"), 1u);
    EXPECT_NE(text.find("Page 1/2\r\n"), std::string::npos);
    EXPECT_NE(text.find("Page 2/2\r\n"), std::string::npos);
    // The label name column starts at the same place after a Chinese default name.
    const std::size_t zone = text.find("Zone 9 ");
    const std::size_t zoneLine = text.rfind('\n', zone) + 1;
    const std::size_t name = text.find("张三 9", zone);
    // Everything from the line start to the label name is ASCII here, so the byte offset 51 is
    // also the column where label names begin.
    EXPECT_EQ(name - zoneLine, 51u);
}

// A small reader of the workbook, enough to find the cells back.
std::map<std::pair<int, int>, std::u16string> ReadXlsCells(const std::vector<std::uint8_t>& file) {
    // Values are read little-endian through at(), so an offset past the end throws
    // std::out_of_range rather than reading outside the file.
    const auto u16 = [&](std::size_t at) { return static_cast<unsigned>(file.at(at) | (file.at(at + 1) << 8)); };
    const auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    std::map<std::pair<int, int>, std::u16string> cells;
    // The file must start with this value. A failed EXPECT records the failure and reading goes
    // on.
    EXPECT_EQ(u32(0), 0xE011CFD0u);
    // Sectors are 512 bytes and follow a 512-byte header, and the header word at 48 gives the
    // directory's sector: sector 1 puts the directory at 1024.
    const std::size_t directory = 512 + 512 * static_cast<std::size_t>(u32(48));
    EXPECT_EQ(file.at(directory + 128 + 66), 2); // a stream
    // The second 128-byte directory entry gives the stream's first sector at 116 and its size at
    // 120. The stream is then read as one contiguous run of bytes.
    const std::size_t start = 512 + 512 * static_cast<std::size_t>(u32(directory + 128 + 116));
    const std::size_t size = u32(directory + 128 + 120);
    EXPECT_GE(size, 4096u);
    // Each record is a 2-byte type and a 2-byte length followed by the body. Type 0x0204 is read
    // as a text cell: row, column, a character count at 10, a flag byte at 12 that must be 1, then
    // UTF-16 characters from 13.
    for (std::size_t at = start; at + 4 <= start + size;) {
        const unsigned type = u16(at), length = u16(at + 2);
        if (type == 0x0204) {
            const int row = static_cast<int>(u16(at + 4)), column = static_cast<int>(u16(at + 6));
            const unsigned count = u16(at + 10);
            EXPECT_EQ(file.at(at + 12), 1);
            std::u16string text;
            for (unsigned i = 0; i < count; ++i)
                text += static_cast<char16_t>(u16(at + 13 + 2 * i));
            cells[{row, column}] = text;
        }
        at += 4 + length;
        // Reading stops at a 0x000A record only once some cells have been found, so a record of
        // that type earlier in the stream does not end the walk.
        if (type == 0x000A && cells.size() > 0)
            break;
    }
    return cells;
}

TEST(XlsExport, CellsInAWorkbookStreamOfACompoundFile) {
    // The file must be a whole number of 512-byte sectors. Row 0 holds the title and row 1 the
    // headers, and table rows start at row 2, so row 301 holds the 300th row. The cell count is
    // one title, three headers and three cells per row.
    const auto file = XlsExport(Table(2, 300), kDataTexts);
    ASSERT_EQ(file.size() % 512, 0u);
    const auto cells = ReadXlsCells(file);
    EXPECT_EQ(cells.at({0, 0}), u"Report - Orvanex Security Systems - 1/2/2026");
    EXPECT_EQ(cells.at({1, 2}), u"Label Name");
    EXPECT_EQ(cells.at({2, 0}), u"1");
    EXPECT_EQ(cells.at({301, 2}), u"张三 300");
    EXPECT_EQ(cells.size(), 4u + 3u * 300u);
}

// In a folder whose name is not ASCII (and holds a blank): the writers get their path as
// UTF-8 text, and the tools below get it quoted.
class ReportFileTest : public testing::Test {
protected:
    // Each test starts from an empty folder, even after an earlier run left files behind.
    void SetUp() override {
        folder_ = testsupport::TestFolderPath("nomenta-reports");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Asks the shell whether the program is on the path. Tests that need a missing program skip.
    static bool Installed(const std::string& program) {
        return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
    }
    // The path as a word of a shell command (test paths hold no single quote).
    static std::string Quoted(const fs::path& path) { return "'" + Utf8Text(path) + "'"; }
    // The path as a file URL, every byte but the unreserved ones percent-encoded.
    static std::string FileUrl(const fs::path& path) {
        // A blank becomes %20, and each byte of a multi-byte UTF-8 character is encoded on its
        // own, so 张 gives three %XX groups.
        std::string url = "file://";
        for (const unsigned char c : Utf8Text(path)) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
                c == '_' || c == '.' || c == '~') {
                url += static_cast<char>(c);
            } else {
                constexpr char kDigits[] = "0123456789ABCDEF";
                url += {'%', kDigits[c >> 4], kDigits[c & 0xF]};
            }
        }
        return url;
    }
    // Sends both output streams to command-output in the folder and fails the test on a non-zero
    // status, showing that output. The file stays in the folder, which the folder listings below
    // expect.
    std::string Run(const std::string& command) {
        const fs::path out = folder_ / "command-output";
        const int status = std::system((command + " >" + Quoted(out) + " 2>&1").c_str());
        EXPECT_EQ(status, 0) << command << "\n" << ReadText(out);
        return ReadText(out);
    }
    // LibreOffice converts file to the filter in its own profile folder; the path of
    // the converted file, which must exist: a run that hands the work to another
    // instance exits with 0 and writes nothing.
    fs::path Convert(const fs::path& file, const std::string& filter, const std::string& extension) {
        // The profile lives inside the test folder, so TearDown removes it with everything else.
        const fs::path profile = folder_ / "lo-profile";
        const fs::path out = folder_ / "converted";
        Run("libreoffice -env:UserInstallation=" + FileUrl(profile) + " --headless --convert-to '" + filter +
            "' --outdir " + Quoted(out) + " " + Quoted(file));
        // The converted file takes the source file's stem with the new extension, inside the out
        // folder.
        const fs::path converted = out / Utf8Path(Utf8Text(file.stem()) + "." + extension);
        EXPECT_TRUE(fs::exists(converted)) << converted;
        return converted;
    }
    // Sorted, so folder listings compare in a fixed order.
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(Utf8Text(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }
    // tables must not be empty. WriteReport gets the layout of all the tables but only the first
    // table itself.
    bool Write(TReportFormat format, const std::vector<TReportTable>& tables, const fs::path& path,
               std::string& error) {
        const TReportLayout layout = LayOutReport(tables, kTexts);
        return WriteReport(format, layout, tables.front(), kDataTexts, Utf8Text(path), error);
    }

    // The first page of the PDF of tables, as pdftoppm draws it.
    TPagePicture FirstPdfPage(const std::vector<TReportTable>& tables) {
        // With -singlefile, pdftoppm writes page.ppm: the output name given plus .ppm.
        const fs::path pdf = folder_ / "pictured.pdf";
        std::string error;
        EXPECT_TRUE(Write(TReportFormat::Pdf, tables, pdf, error)) << error;
        Run("pdftoppm -r " + std::to_string(TPagePicture::kDpi) + " -f 1 -l 1 -singlefile " + Quoted(pdf) + " " +
            Quoted(folder_ / "page"));
        TPagePicture page;
        // Binary PPM: "P6", width, height, 255, then RGB bytes.
        std::ifstream in(folder_ / "page.ppm", std::ios::binary);
        std::string magic;
        int maximum = 0;
        in >> magic >> page.Width >> page.Height >> maximum;
        // Skips the one whitespace byte after the maximum value, where the pixel bytes begin.
        in.get();
        EXPECT_EQ(magic, "P6");
        // Three bytes per pixel, which fits a maximum of 255. A short file leaves the stream
        // failed and trips the check below.
        page.Pixels.resize(static_cast<std::size_t>(page.Width) * page.Height * 3);
        in.read(reinterpret_cast<char*>(page.Pixels.data()), static_cast<std::streamsize>(page.Pixels.size()));
        EXPECT_TRUE(in);
        return page;
    }

    // Set afresh in SetUp for every test.
    fs::path folder_;
};

// The footer's mark: a white ring in a blue square beside the name. The ring is its own
// path: no white stroke runs on from the name's end to the ring through the square.
TEST_F(ReportFileTest, PdfLogoRingStandsAlone) {
    if (!Installed("pdftoppm"))
        GTEST_SKIP() << "poppler-utils is not installed";
    const std::vector<TReportTable> tables{Table(0, 8)};
    const TPagePicture page = FirstPdfPage(tables);
    const TReportLayout layout = LayOutReport(tables, kTexts);
    // Keeps the last logo item found in the first page's bands. A height of 0 means no logo item
    // was found.
    TBox logo;
    for (const TReportBand& band : layout.Pages.front().Bands)
        for (const TPageItem& item : band.Items)
            if (item.Kind == TItemKind::Logo)
                logo = item.Box;
    ASSERT_GT(logo.Height, 0);
    const auto blue = [&](double x, double y) {
        const auto [red, green, b] = page.At(x, y);
        return red < 80 && green < 120 && b > 110;
    };
    // Right of the ring, in the square, on the height of the ring's centre and a little
    // above and below it, where a stroke from the name's baseline would cross.
    const double x = logo.Left + logo.Height * 0.92;
    for (const double y : {0.45, 0.5, 0.55, 0.6})
        EXPECT_TRUE(blue(x, logo.Top + logo.Height * y)) << y;
    // The ring itself is white.
    EXPECT_FALSE(blue(logo.Left + logo.Height * 0.78, logo.Top + logo.Height * 0.5));
}

// A name far wider than its column (from a crafted file or Paste) is cut at the
// column's edge: the next column stays clear of it.
TEST_F(ReportFileTest, PdfKeepsEveryNameInItsColumn) {
    if (!Installed("pdftoppm"))
        GTEST_SKIP() << "poppler-utils is not installed";
    TReportTable table = Table(0, 3);
    // 120 capitals are far wider than the column. The empty label lets the row be found by its
    // empty last item.
    table.Rows[1].DefaultLabelName = std::string(120, 'W');
    table.Rows[1].LabelName.clear();
    const TPagePicture page = FirstPdfPage({table});
    const TReportLayout layout = LayOutReport({table}, kTexts);
    const TReportBand* row = nullptr;
    // The first detail band whose last item has empty text is the long name's row. Its
    // second-to-last item is the default name column and its last item is the label column.
    for (const TReportBand& band : layout.Pages.front().Bands)
        if (band.Kind == TBandKind::Detail && !row && band.Items.back().Text.empty())
            row = &band;
    ASSERT_NE(row, nullptr);
    const TBox name = row->Items[row->Items.size() - 2].Box;
    const TBox next = row->Items.back().Box;
    // Ink in the long name's own column, none in the next one.
    EXPECT_GT(page.DarkPixels(name.Left, row->Top + 1, name.Width, row->Height - 2), 0);
    EXPECT_EQ(page.DarkPixels(next.Left, row->Top + 1, next.Width, row->Height - 2), 0);
}

TEST_F(ReportFileTest, PdfHoldsEveryPageFooterAndTheChineseNames) {
    if (!Installed("pdftotext") || !Installed("pdfinfo"))
        GTEST_SKIP() << "poppler-utils is not installed";
    const fs::path pdf = folder_ / "report.pdf";
    std::string error;
    // 8, 120 and 30 rows, with the user names prefixed by 用户, lay out to four pages.
    ASSERT_TRUE(Write(TReportFormat::Pdf, {Table(0, 8), Table(1, 120, "用户"), Table(2, 30)}, pdf, error)) << error;
    // The match includes the padding and the newline, so a page count such as 40 would not pass.
    EXPECT_NE(Run("pdfinfo " + Quoted(pdf)).find("Pages:           4\n"), std::string::npos);
    const std::string text = Run("pdftotext -layout " + Quoted(pdf) + " -");
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(Occurrences(text, "Page " + std::to_string(page) + "/4"), 1u) << page;
    EXPECT_NE(text.find("用户张三 120"), std::string::npos);
    EXPECT_NE(text.find("Default Zone Label"), std::string::npos);
    EXPECT_NE(text.find("Printed 1/2/2026, 3:04 PM"), std::string::npos);
    // Only the report and the command output remain, so the writer leaves no working file beside
    // the report.
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"command-output", "report.pdf"}));
}

TEST_F(ReportFileTest, LibreOfficeReadsTheWorkbookCells) {
    if (!Installed("libreoffice"))
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path xls = folder_ / "report.xls";
    std::string error;
    ASSERT_TRUE(Write(TReportFormat::Xls, {Table(2, 40)}, xls, error)) << error;
    // LibreOffice's CSV ends lines with LF, unlike CsvExport, and writes the title row's two empty
    // cells as trailing commas.
    const std::string csv = ReadText(Convert(xls, "csv:Text - txt - csv (StarCalc):44,34,76,1", "csv"));
    // LibreOffice quotes every text cell.
    EXPECT_TRUE(csv.starts_with("\"Report - Orvanex Security Systems - 1/2/2026\",,\n"
                                "\"#\",\"Default Name\",\"Label Name\"\n\"1\",\"Zone 1\",\"张三 1\"\n"))
        << csv;
    EXPECT_NE(csv.find("\n\"40\",\"Zone 40\",\"张三 40\"\n"), std::string::npos) << csv;
}

TEST_F(ReportFileTest, LibreOfficeReadsEveryPageOfTheRtf) {
    if (!Installed("libreoffice"))
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path rtf = folder_ / "report.rtf";
    std::string error;
    // Sixty users and three zones lay out to two pages.
    ASSERT_TRUE(Write(TReportFormat::Rtf, {Table(1, 60), Table(2, 3)}, rtf, error)) << error;
    const std::string text = ReadText(Convert(rtf, "txt:Text (encoded):UTF8", "txt"));
    EXPECT_NE(text.find("Page 1/2"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 2/2"), std::string::npos);
    EXPECT_NE(text.find("张三 60"), std::string::npos);
    EXPECT_NE(text.find("Default Zone Label"), std::string::npos);
    EXPECT_EQ(Occurrences(text, "Label Name"), 3u); // the column header on both pages and of the second table
}

TEST_F(ReportFileTest, AWordProcessorBreaksTheRtfPagesWhereTheLayoutDoes) {
    if (!Installed("libreoffice") || !Installed("pdftotext"))
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    const fs::path rtf = folder_ / "pages.rtf";
    std::string error;
    const std::vector<TReportTable> tables{Table(0, 8), Table(1, 140), Table(2, 50)};
    ASSERT_TRUE(Write(TReportFormat::Rtf, tables, rtf, error)) << error;
    const std::size_t pages = LayOutReport(tables, kTexts).Pages.size();
    // 8, 140 and 50 rows lay out to five pages. This is checked first, so the converted PDF is
    // compared against a known page count.
    ASSERT_EQ(pages, 5u);
    const fs::path pdf = Convert(rtf, "pdf", "pdf");
    EXPECT_NE(Run("pdfinfo " + Quoted(pdf)).find("Pages:           5\n"), std::string::npos);
    // Each page ends with its own footer.
    const std::string text = Run("pdftotext -layout " + Quoted(pdf) + " -");
    // at moves past each form feed, so each footer has to appear before the next page break. The
    // last page may have no form feed after it, and then the search carries on from that footer.
    std::size_t at = 0;
    for (int page = 1; page <= 5; ++page) {
        const std::size_t footer = text.find("Page " + std::to_string(page) + "/5", at);
        ASSERT_NE(footer, std::string::npos) << page;
        const std::size_t pageEnd = text.find('\f', at);
        if (pageEnd != std::string::npos) {
            EXPECT_LT(footer, pageEnd) << "the footer of page " << page << " is not on that page";
        }
        at = pageEnd == std::string::npos ? footer : pageEnd + 1;
    }
}

class ReportWriteFailureTest : public ReportFileTest, public testing::WithParamInterface<TReportFormat> {};

TEST_P(ReportWriteFailureTest, NamesTheFileAndLeavesNothingBehind) {
    // A folder stands where the file should go: the rename over it fails.
    const fs::path target = folder_ / "report.out";
    fs::create_directories(target / "inside");
    std::string error;
    EXPECT_FALSE(Write(GetParam(), {Table(2, 5)}, target, error));
    // The error holds the full target path in double quotes.
    EXPECT_NE(error.find("\"" + Utf8Text(target) + "\""), std::string::npos) << error;
    // No temporary file is left beside the directory, and the directory keeps its content.
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"report.out"});
    EXPECT_TRUE(fs::is_directory(target / "inside"));

    // A missing parent folder also fails, and the message ends the path with the closing quote.
    EXPECT_FALSE(Write(GetParam(), {Table(2, 5)}, folder_ / "missing" / "report.out", error));
    EXPECT_NE(error.find(Utf8Text(fs::path("missing") / "report.out") + "\""), std::string::npos) << error;
}

TEST_P(ReportWriteFailureTest, MemoryRunningOutIsAFailureWithAReason) {
    const std::vector<TReportTable> tables{Table(2, 300)};
    const TReportLayout layout = LayOutReport(tables, kTexts);
    const fs::path target = folder_ / "report.out";
    std::string error;
    // Without the limit the report is written (a build may write no PDF at all).
    if (!WriteReport(GetParam(), layout, tables.front(), kDataTexts, Utf8Text(target), error))
        GTEST_SKIP() << error;
    // Removed so the folder is empty before the limited write.
    fs::remove(target);
    bool written = true;
    {
        // The report's bytes need more than this at once.
        testsupport::TMemoryLimit limit({.Single = 4 << 10});
        written = WriteReport(GetParam(), layout, tables.front(), kDataTexts, Utf8Text(target), error);
    }
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("not enough memory"), std::string::npos) << error;
    // A write that runs out of memory leaves no file at all.
    EXPECT_TRUE(FilesInFolder().empty());
}

// Each failure test runs once for each of the six formats.
INSTANTIATE_TEST_SUITE_P(Formats, ReportWriteFailureTest,
                         testing::Values(TReportFormat::Pdf, TReportFormat::Rtf, TReportFormat::Txt, TReportFormat::Htm,
                                         TReportFormat::Xls, TReportFormat::Csv));

TEST_F(ReportFileTest, AnExistingFileIsReplacedWhole) {
    const fs::path csv = folder_ / "report.csv";
    // 100000 bytes is far longer than the new report, so any leftover tail of the old file would
    // show in the comparison.
    std::ofstream(csv) << std::string(100000, 'x');
    std::string error;
    ASSERT_TRUE(Write(TReportFormat::Csv, {Table(2, 2)}, csv, error)) << error;
    EXPECT_EQ(ReadText(csv), CsvExport(Table(2, 2), kDataTexts));
    // Replacing the file leaves no other file behind.
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"report.csv"});
}

} // namespace
} // namespace nomenta
