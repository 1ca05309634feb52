#pragma once

#include "document/LabelCategories.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

class TMTDataFile;
class TQZLabel;

// Names tables: the label names of a document as a spreadsheet holds them, one row
// per label under the header "category,number,name" (the category as LabelCategories
// names it, "KAVZone"). Written and read as CSV (UTF-8, RFC 4180, a byte order mark
// accepted) or as an .xlsx workbook (its first sheet, the number as a number cell).

enum class TNamesFileKind : std::uint8_t { Csv, Xlsx };
// ".xlsx" in any letter case is a workbook; every other name is CSV.
TNamesFileKind NamesFileKindOf(std::string_view path);

// The largest names file read: a full document's table is well under 1 MB.
inline constexpr std::size_t kMaxNamesFileBytes = std::size_t{64} << 20;

// Which categories a table holds.
enum class TNamesScope : std::uint8_t {
    AllCategories,  // both families' lists, as the command line exchanges them
    DocumentFamily, // the categories of the document's panel family, as the grids show them
};

// One row as read: the line of a CSV text or the row of a sheet it came from
// (1-based), and its fields.
struct TNamesTableRow {
    std::size_t Line = 0;
    std::vector<std::string> Fields;
    // How many fields the row has; for a sheet, one past its last column with text,
    // which may be more than the fields kept.
    std::size_t FieldCount = 0;
};

struct TNamesTable {
    TNamesFileKind Kind = TNamesFileKind::Csv;
    std::vector<TNamesTableRow> Rows; // the header first
};

// "line 3" for CSV, "row 3" for a sheet.
std::string NamesLineText(TNamesFileKind kind, std::size_t line);

// A names CSV text (a byte order mark is skipped). Lines without any text give no row;
// of every row the first three fields are kept and all are counted. False with error
// naming the line when it is no valid CSV or holds more rows than a sheet may
// (xlsx::kMaxRows).
bool ParseNamesCsv(std::string_view text, TNamesTable& table, std::string& error);
// A names workbook. False with error when it is no workbook, is damaged, unpacks to
// too much, or this build reads no workbooks.
bool ParseNamesXlsx(std::span<const std::uint8_t> bytes, TNamesTable& table, std::string& error);

enum class TNamesReadResult : std::uint8_t {
    Read,
    CannotRead, // the file is missing, no regular file, or too large: nothing was parsed
    Invalid,    // the content is no table of its kind, or memory ran out reading it
};
// Reads the file as its name's kind. error says why when not Read.
TNamesReadResult ReadNamesFile(const std::string& path, TNamesTable& table, std::string& error);

// Why one row of a table is not taken.
enum class TNamesRefusal : std::uint8_t {
    FieldCount,       // not three fields
    UnknownCategory,  // no category has that name
    OtherFamily,      // a category of the other panel family (with TNamesScope::DocumentFamily)
    NoSuchLabel,      // the number is no number, or no label of the list has it
    NotUtf8,          // the name is no UTF-8 text
    NameTooLong,      // more characters than the label's editor accepts
    ControlCharacter, // the name holds a control character (a line break from a cell)
};

struct TRefusedNamesRow {
    std::size_t Line = 0;
    TNamesRefusal Reason = TNamesRefusal::FieldCount;
    std::size_t FieldCount = 0; // FieldCount
    std::string Category;       // the category field as written
    std::string Number;         // the number field as written
    std::int32_t MaxLength = 0; // NameTooLong: the label's limit
    // OtherFamily: the document's family.
    TPanelFamily Family = pfNone;
    char16_t Character = 0; // ControlCharacter: the first one in the name
};

// "U+000D": a character as the refusals name it.
std::string CharacterCode(char16_t character);

// The reason in English, as the command line prints it after "line N: ".
std::string RefusalText(const TRefusedNamesRow& row);

// One row that is taken: the name it gives one label, and the label's state before.
struct TNamesChange {
    std::size_t Line = 0;
    TLabelCategory Category = TLabelCategory::KAVArea;
    std::int32_t Number = 0;
    // The label's position in its list when the plan was made.
    std::size_t Index = 0;
    std::u16string GivenName; // as the table gives it
    std::u16string OldName;
    // What the label will hold: GivenName as a name committed in the grid is stored.
    std::u16string NewName;

    bool NameChanges() const { return NewName != OldName; }
};

// Everything an import would do, worked out before anything changes.
struct TNamesImportPlan {
    TNamesFileKind Kind = TNamesFileKind::Csv;
    std::vector<TNamesChange> Changes;     // in the table's order
    std::vector<TRefusedNamesRow> Refused; // in the table's order
    // The changes whose name differs from the label's.
    std::size_t NameChangeCount() const;
};

// Checks every row of the table against the document. False with error when the
// table as a whole is refused (no header, or a wrong one) or memory ran out; otherwise
// each row is either a change or refused. Nothing changes in the document.
bool PlanNamesImport(const TMTDataFile& document, const TNamesTable& table, TNamesScope scope, TNamesImportPlan& plan,
                     std::string& error);

// Commits every change of the plan in order, as a name typed in the grid is committed
// (TQZLabel::CommitName): the label is done afterwards, and the document modified
// when a name differs. The plan must have been made for this document.
void ApplyNamesImport(TMTDataFile& document, const TNamesImportPlan& plan);
// The labels ApplyNamesImport changes, in the plan's order (a label named twice is
// there twice): what an editor notes before the import so that it can be undone.
std::vector<TQZLabel*> NamesImportLabels(TMTDataFile& document, const TNamesImportPlan& plan);

// The table of the document's names, the header first.
struct TNamesExportRow {
    std::string Category;
    std::int32_t Number = 0;
    std::string Name; // UTF-8
};
std::vector<TNamesExportRow> NamesExportRows(const TMTDataFile& document, TNamesScope scope);
// As CSV text, every line ended by CR LF.
std::string NamesCsvText(const TMTDataFile& document, TNamesScope scope);
// As a workbook. False with error when it could not be made (or this build makes no workbooks).
bool NamesXlsxBytes(const TMTDataFile& document, TNamesScope scope, std::vector<std::uint8_t>& bytes,
                    std::string& error);
// Writes the table to path as its name's kind; the old file is replaced only by a
// complete new one. False with error, also when memory ran out.
bool WriteNamesFile(const std::string& path, const TMTDataFile& document, TNamesScope scope, std::string& error);

} // namespace nomenta
