#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The .xlsx workbooks of names tables: one sheet of text and number cells. Where the
// libraries for it are missing (the Windows cross build) both directions refuse with
// a reason instead.
namespace nomenta::xlsx {

// False where this build reads and writes no workbooks; why, in such a build.
bool Supported();
inline constexpr const char* kNotSupportedMessage = ".xlsx files are not supported by this build";

// A part of a workbook (a sheet, the shared strings) that unpacks to more than this
// is refused before more of it is unpacked: a small zip may unpack to gigabytes.
inline constexpr std::size_t kMaxPartBytes = std::size_t{64} << 20;
// The text that the cells of a sheet may hold together, counted over every cell read
// (kept or not): shared strings may repeat one long text in many cells. A sheet that
// says more is refused, as a CSV file larger than this is.
inline constexpr std::size_t kMaxSheetTextBytes = std::size_t{64} << 20;
// More rows than any names table has; a sheet with more is refused.
inline constexpr std::size_t kMaxRows = 100000;
// More distinct texts than any names table has; shared strings beyond are refused.
inline constexpr std::size_t kMaxSharedStrings = 1u << 20;

// One row of a sheet that holds at least one cell with text.
struct TSheetRow {
    std::size_t Row = 0; // 1-based, as the spreadsheet numbers it
    // The texts of the first columns (A, B, ...), as many as the reader was asked to
    // keep; a cell without text gives an empty one. Numbers as their shortest text:
    // a whole number without decimals ("7", not "7.0").
    std::vector<std::string> Cells;
    // One past the last column that holds text (3 when C is the last), kept or not.
    std::size_t Width = 0;
};

// Reads the first sheet of the workbook in bytes, keeping the first keptColumns
// columns of each row. False with error (an English sentence) when the bytes are no
// workbook, are damaged, or unpack beyond the limits above.
bool ReadFirstSheet(std::span<const std::uint8_t> bytes, std::size_t keptColumns, std::vector<TSheetRow>& rows,
                    std::string& error);

// One cell to write.
struct TCell {
    enum TKind : std::uint8_t { Text, Number };
    TKind Kind = Text;
    std::string Value; // UTF-8 text, or for a number its decimal digits
};

// A one-sheet workbook with the rows from A1 on, the first row in bold, in memory.
// False with error when it could not be made.
bool WriteWorkbook(std::string_view sheetName, const std::vector<std::vector<TCell>>& rows,
                   const std::vector<double>& columnWidths, std::vector<std::uint8_t>& bytes, std::string& error);

} // namespace nomenta::xlsx
