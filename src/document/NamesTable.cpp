/*
 * Imports and exports label names as a three-column table of category, number and name, in CSV or
 * in the first sheet of an xlsx workbook, chosen by the file's extension. Reading only turns a
 * file into rows; PlanNamesImport then checks each row against the document and splits them into
 * planned changes and refused rows with a reason, which RefusalText turns into a message.
 * ApplyNamesImport commits the plan later, finding each label again, so a plan can be shown before
 * anything changes. Running out of memory is caught at each entry point and reported as an error.
 */
#include "document/NamesTable.h"

#include "base/Csv.h"
#include "base/Utf8.h"
#include "document/FileError.h"
#include "document/MTDataFile.h"
#include "document/xlsx/Workbook.h"
#include "platform/Files.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <optional>

namespace nomenta {

namespace {

// The exact header PlanRows requires of the first row, and the one both exports write first.
const std::vector<std::string> kHeader{"category", "number", "name"};
constexpr std::size_t kFields = 3;

// Only the text is lower-cased, so end must be given in lower case: "Names.XLSX" ends with
// ".xlsx".
bool EndsWithNoCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size())
        return false;
    text = text.substr(text.size() - end.size());
    return std::equal(text.begin(), text.end(), end.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// The position of the label with the number in the list. Lists hold their labels in
// number order from the first number, which is tried first.
std::optional<std::size_t> IndexOfNumber(const TQZLabelList& list, std::int32_t number) {
    if (list.Count() > 0) {
        // Computed in 64 bits so a number far from the first cannot overflow; with first number 1,
        // number 5 is tried at index 4 and kept only if that label really has it.
        const std::int64_t guess = std::int64_t{number} - list.Items(0).Number;
        if (guess >= 0 && static_cast<std::uint64_t>(guess) < list.Count() &&
            list.Items(static_cast<std::size_t>(guess)).Number == number)
            return static_cast<std::size_t>(guess);
    }
    // A list not in number order still finds the label by this linear scan.
    for (std::size_t i = 0; i < list.Count(); ++i)
        if (list.Items(i).Number == number)
            return i;
    return std::nullopt;
}

std::optional<std::int32_t> ParseNumber(const std::string& text) {
    std::int32_t number = 0;
    // from_chars takes an optional minus but no plus sign or spaces; "12a" leaves text unread and
    // a value beyond 32 bits sets ec, and both are refused.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// The C0 and C1 controls and DEL: no character of a name.
bool IsControlCharacter(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

// The label a change was planned for: where the plan found it, or, should the list
// have changed since, wherever the number is now.
TQZLabel* LabelOf(TMTDataFile& document, const TNamesChange& change) {
    TQZLabelList& list = document.List(change.Category);
    // The index is used only while the label there still has the planned number; a number no
    // longer in the list gives null, which the callers skip.
    if (change.Index < list.Count() && list.Items(change.Index).Number == change.Number)
        return &list.Items(change.Index);
    const auto index = IndexOfNumber(list, change.Number);
    return index ? &list.Items(*index) : nullptr;
}

} // namespace

TNamesFileKind NamesFileKindOf(std::string_view path) {
    // Any path not ending in .xlsx, including one without an extension, is read and written as
    // CSV.
    return EndsWithNoCase(path, ".xlsx") ? TNamesFileKind::Xlsx : TNamesFileKind::Csv;
}

std::string NamesLineText(TNamesFileKind kind, std::size_t line) {
    return (kind == TNamesFileKind::Xlsx ? "row " : "line ") + std::to_string(line);
}

bool ParseNamesCsv(std::string_view text, TNamesTable& table, std::string& error) {
    // The table is reset first, so rows from an earlier read never mix with this one.
    table = TNamesTable{TNamesFileKind::Csv, {}};
    // Spreadsheets write UTF-8 CSV with a byte order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    // Only the fields a row can use are kept, and a line without text is no row, as
    // a sheet's row without text is none: a CSV import costs about what its text does.
    return ReadCsvRecords(
        text, kFields,
        [&table](std::size_t line, std::vector<std::string>& fields, std::size_t count, std::string& error) {
            // A blank line yields one empty field and is skipped rather than refused.
            if (count == 1 && fields[0].empty())
                return true;
            // The same row limit as a workbook's, so an oversized CSV stops here, naming the line
            // that went past it.
            if (table.Rows.size() >= xlsx::kMaxRows) {
                error = NamesLineText(TNamesFileKind::Csv, line) + ": more than " + std::to_string(xlsx::kMaxRows) +
                        " rows";
                return false;
            }
            // count is the number of fields the line really had, which may exceed the kept fields,
            // so PlanRows can still refuse a line with too many.
            table.Rows.push_back({line, std::move(fields), count});
            return true;
        },
        error);
}

bool ParseNamesXlsx(std::span<const std::uint8_t> bytes, TNamesTable& table, std::string& error) {
    table = TNamesTable{TNamesFileKind::Xlsx, {}};
    std::vector<xlsx::TSheetRow> rows;
    if (!xlsx::ReadFirstSheet(bytes, kFields, rows, error))
        return false;
    // Rows keep their sheet row numbers, so messages point at the row shown in the spreadsheet.
    table.Rows.reserve(rows.size());
    for (xlsx::TSheetRow& row : rows) {
        // An empty cell is an empty name: a sheet row is three fields unless it has
        // text beyond the third column. Rows without any text are not listed at all.
        table.Rows.push_back({row.Row, std::move(row.Cells), std::max(row.Width, kFields)});
    }
    return true;
}

TNamesReadResult ReadNamesFile(const std::string& path, TNamesTable& table, std::string& error) {
    try {
        std::vector<std::uint8_t> bytes;
        // A failure to read the file, with the size cap given, is CannotRead, kept apart from a
        // file that was read but did not parse (Invalid).
        if (!platform::ReadWholeFile(path, bytes, &error, kMaxNamesFileBytes))
            return TNamesReadResult::CannotRead;
        const bool parsed =
            NamesFileKindOf(path) == TNamesFileKind::Xlsx
                ? ParseNamesXlsx(bytes, table, error)
                : ParseNamesCsv({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, table, error);
        return parsed ? TNamesReadResult::Read : TNamesReadResult::Invalid;
    } catch (const std::bad_alloc&) {
        // A table half built when memory ran out is dropped, so the caller never sees partial
        // rows.
        table = TNamesTable{};
        error = "\"" + path + "\" cannot be read: " + std::string(kNotEnoughMemory);
        return TNamesReadResult::Invalid;
    }
}

std::string RefusalText(const TRefusedNamesRow& row) {
    switch (row.Reason) {
    case TNamesRefusal::FieldCount:
        // The count is the one the file gave, e.g. "expected 3 fields, found 4".
        return "expected 3 fields, found " + std::to_string(row.FieldCount);
    case TNamesRefusal::UnknownCategory:
        return "unknown category '" + row.Category + "'";
    case TNamesRefusal::OtherFamily:
        return row.Category + " is not a category of the document's panel family (" +
               std::string(PanelFamilyName(row.Family)) + ")";
    case TNamesRefusal::NoSuchLabel:
        return "no label " + row.Number + " in " + row.Category;
    case TNamesRefusal::NotUtf8:
        return "the name is not UTF-8";
    case TNamesRefusal::NameTooLong:
        return "the name is longer than " + std::to_string(row.MaxLength) + " characters";
    case TNamesRefusal::ControlCharacter:
        return "the name holds the control character " + CharacterCode(row.Character);
    }
    return {};
}

std::string CharacterCode(char16_t character) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string code = "U+";
    // Four hex digits, most significant first: a carriage return, 0x0D, gives "U+000D".
    for (int shift = 12; shift >= 0; shift -= 4)
        code += kDigits[(character >> shift) & 0xF];
    return code;
}

std::size_t TNamesImportPlan::NameChangeCount() const {
    return static_cast<std::size_t>(
        std::count_if(Changes.begin(), Changes.end(), [](const TNamesChange& c) { return c.NameChanges(); }));
}

namespace {

bool PlanRows(const TMTDataFile& document, const TNamesTable& table, TNamesScope scope, TNamesImportPlan& plan,
              std::string& error) {
    plan = TNamesImportPlan{table.Kind, {}, {}};
    if (table.Rows.empty() || table.Rows[0].FieldCount != kFields || table.Rows[0].Fields != kHeader) {
        const std::size_t line = table.Rows.empty() ? 1 : table.Rows[0].Line;
        error = NamesLineText(table.Kind, line) + ": the header must be category,number,name";
        return false;
    }
    // Rows is non-empty here, so the subtraction cannot wrap.
    plan.Changes.reserve(table.Rows.size() - 1);
    for (std::size_t r = 1; r < table.Rows.size(); ++r) {
        const TNamesTableRow& row = table.Rows[r];
        TRefusedNamesRow refused;
        refused.Line = row.Line;
        refused.FieldCount = row.FieldCount;
        // The category and number are copied as written before any check, so every refusal message
        // can quote them.
        if (!row.Fields.empty())
            refused.Category = row.Fields[0];
        if (row.Fields.size() > 1)
            refused.Number = row.Fields[1];
        // refused is moved into the plan, so each row calls this at most once and then moves on.
        auto refuse = [&](TNamesRefusal reason) {
            refused.Reason = reason;
            plan.Refused.push_back(std::move(refused));
        };
        // A row is refused for the first check it fails, in this order: field count, category,
        // family, label number, UTF-8, control character, length. Both counts are checked because
        // a row may report more fields than were kept.
        if (row.FieldCount != kFields || row.Fields.size() != kFields) {
            refuse(TNamesRefusal::FieldCount);
            continue;
        }
        const auto category = CategoryOfName(row.Fields[0]);
        if (!category) {
            refuse(TNamesRefusal::UnknownCategory);
            continue;
        }
        // With the whole-file scope, categories of either family are accepted.
        if (scope == TNamesScope::DocumentFamily && CategoryInfo(*category).Family != document.PanelFamily()) {
            refused.Family = document.PanelFamily();
            refuse(TNamesRefusal::OtherFamily);
            continue;
        }
        const TQZLabelList& list = document.List(*category);
        const auto number = ParseNumber(row.Fields[1]);
        // A number that does not parse is refused like one that names no label.
        const auto index = number ? IndexOfNumber(list, *number) : std::nullopt;
        if (!index) {
            refuse(TNamesRefusal::NoSuchLabel);
            continue;
        }
        auto name = Utf8ToUtf16(row.Fields[2]);
        if (!name) {
            refuse(TNamesRefusal::NotUtf8);
            continue;
        }
        // A cell may hold a line break or a tab (a CR in a quoted CSV field, "_x000D_" in
        // a workbook), which no label name typed in the grid can: refused in every
        // document language alike.
        const auto control = std::find_if(name->begin(), name->end(), IsControlCharacter);
        if (control != name->end()) {
            refused.Character = *control;
            refuse(TNamesRefusal::ControlCharacter);
            continue;
        }
        const TQZLabel& label = list.Items(*index);
        // The limit is the editor's: default names may be longer ("Schedule 01"),
        // and like an editor committed unchanged they go back as they are.
        if (name->size() > static_cast<std::size_t>(std::max(label.MaxLength, 0)) && *name != label.LabelName()) {
            refused.MaxLength = label.MaxLength;
            refuse(TNamesRefusal::NameTooLong);
            continue;
        }
        TNamesChange change;
        change.Line = row.Line;
        change.Category = *category;
        change.Number = *number;
        change.Index = *index;
        // NewName is the touchscreen form for the document's language, while GivenName keeps the
        // text as given and is what ApplyNamesImport commits.
        change.NewName = TouchscreenName(*name, document.Language());
        change.GivenName = std::move(*name);
        change.OldName = label.LabelName();
        plan.Changes.push_back(std::move(change));
    }
    return true;
}

} // namespace

bool PlanNamesImport(const TMTDataFile& document, const TNamesTable& table, TNamesScope scope, TNamesImportPlan& plan,
                     std::string& error) {
    try {
        return PlanRows(document, table, scope, plan, error);
    } catch (const std::bad_alloc&) {
        // The plan is reset, so no partial changes can be applied after the failure.
        plan = TNamesImportPlan{table.Kind, {}, {}};
        error = "the import cannot be planned: " + std::string(kNotEnoughMemory);
        return false;
    }
}

void ApplyNamesImport(TMTDataFile& document, const TNamesImportPlan& plan) {
    // Changes whose label is gone are skipped silently; each name is committed through the label
    // with the document's language.
    for (const TNamesChange& change : plan.Changes)
        if (TQZLabel* label = LabelOf(document, change))
            label->CommitName(change.GivenName, document.Language());
}

std::vector<TQZLabel*> NamesImportLabels(TMTDataFile& document, const TNamesImportPlan& plan) {
    std::vector<TQZLabel*> labels;
    labels.reserve(plan.Changes.size());
    // Labels come in the plan's order, leaving out those no longer found, so the result can be
    // shorter than the plan.
    for (const TNamesChange& change : plan.Changes)
        if (TQZLabel* label = LabelOf(document, change))
            labels.push_back(label);
    return labels;
}

std::vector<TNamesExportRow> NamesExportRows(const TMTDataFile& document, TNamesScope scope) {
    std::vector<TNamesExportRow> rows;
    // Rows follow the category order of LabelCategories and, within each category, the list's
    // order.
    for (const TCategoryInfo& info : LabelCategories()) {
        if (scope == TNamesScope::DocumentFamily && info.Family != document.PanelFamily())
            continue;
        const TQZLabelList& list = document.List(info.Category);
        for (std::size_t i = 0; i < list.Count(); ++i) {
            const TQZLabel& label = list.Items(i);
            // The name is exported as UTF-8, converted from its UTF-16 form.
            rows.push_back({std::string(info.Name), label.Number, Utf16ToUtf8(label.LabelName())});
        }
    }
    return rows;
}

std::string NamesCsvText(const TMTDataFile& document, TNamesScope scope) {
    std::string text = CsvLine(kHeader);
    for (const TNamesExportRow& row : NamesExportRows(document, scope))
        text += CsvLine({row.Category, std::to_string(row.Number), row.Name});
    return text;
}

bool NamesXlsxBytes(const TMTDataFile& document, TNamesScope scope, std::vector<std::uint8_t>& bytes,
                    std::string& error) {
    using xlsx::TCell;
    std::vector<std::vector<TCell>> cells;
    cells.push_back({{TCell::Text, kHeader[0]}, {TCell::Text, kHeader[1]}, {TCell::Text, kHeader[2]}});
    // The number column is a numeric cell, while category and name stay text.
    for (TNamesExportRow& row : NamesExportRows(document, scope))
        cells.push_back({{TCell::Text, std::move(row.Category)},
                         {TCell::Number, std::to_string(row.Number)},
                         {TCell::Text, std::move(row.Name)}});
    // One sheet named Names, with column widths 16, 9 and 32 for category, number and name.
    return xlsx::WriteWorkbook("Names", cells, {16, 9, 32}, bytes, error);
}

bool WriteNamesFile(const std::string& path, const TMTDataFile& document, TNamesScope scope, std::string& error) {
    try {
        std::vector<std::uint8_t> bytes;
        if (NamesFileKindOf(path) == TNamesFileKind::Xlsx) {
            if (!NamesXlsxBytes(document, scope, bytes, error))
                return false;
        } else {
            const std::string text = NamesCsvText(document, scope);
            bytes.assign(text.begin(), text.end());
        }
        // The bytes are fully built before the file is touched, so a memory failure while building
        // them leaves the existing file as it was.
        return platform::WriteFileAtomically(path, bytes, &error);
    } catch (const std::bad_alloc&) {
        error = std::string(kNotEnoughMemory);
        return false;
    }
}

} // namespace nomenta
