#include "base/Utf8.h"
#include "base/Utf8Path.h"
#include "cli/CliDocument.h"
#include "cli/Commands.h"
#include "cli/Csv.h"
#include "localisation/Localisation.h"
#include "platform/Files.h"

#include <charconv>
#include <filesystem>
#include <ostream>

namespace nomenta::cli {

namespace {

const std::vector<std::string> kHeader{"category", "number", "name"};

int Export(const TMTDataFile& document, const std::string& path, TCliIo io) {
    std::string text = CsvLine(kHeader);
    for (const auto& info : LabelCategories()) {
        const TQZLabelList& list = document.List(info.Category);
        for (std::size_t i = 0; i < list.Count(); ++i) {
            const TQZLabel& label = list.Items(i);
            text += CsvLine({std::string(info.Name), std::to_string(label.Number), Utf16ToUtf8(label.LabelName())});
        }
    }
    std::string error;
    if (!platform::WriteFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                                       &error)) {
        io.err << "nomenta-cli: cannot write \"" << path << "\": " << error << "\n";
        return ExitFailure;
    }
    return ExitOk;
}

struct TNameChange {
    TQZLabel* Label;
    std::u16string Name;
};

TQZLabel* FindLabel(TQZLabelList& list, std::int32_t number) {
    for (std::size_t i = 0; i < list.Count(); ++i)
        if (list.Items(i).Number == number)
            return &list.Items(i);
    return nullptr;
}

// Every line is checked before any name changes, so a bad file changes nothing.
bool ReadChanges(TMTDataFile& document, std::string_view text, std::vector<TNameChange>& changes, TCliIo io) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    std::vector<TCsvRecord> records;
    std::string error;
    if (!ParseCsv(text, records, error)) {
        io.err << "nomenta-cli: " << error << "\n";
        return false;
    }
    if (records.empty() || records[0].Fields != kHeader) {
        io.err << "nomenta-cli: line 1: the header must be category,number,name\n";
        return false;
    }
    for (std::size_t r = 1; r < records.size(); ++r) {
        const TCsvRecord& record = records[r];
        const std::string where = "line " + std::to_string(record.Line) + ": ";
        if (record.Fields.size() != 3) {
            io.err << "nomenta-cli: " << where << "expected 3 fields, found " << record.Fields.size() << "\n";
            return false;
        }
        const auto category = CategoryOfName(record.Fields[0]);
        if (!category) {
            io.err << "nomenta-cli: " << where << "unknown category '" << record.Fields[0] << "'\n";
            return false;
        }
        const std::string& numberText = record.Fields[1];
        std::int32_t number = 0;
        const auto [end, ec] = std::from_chars(numberText.data(), numberText.data() + numberText.size(), number);
        TQZLabel* label = nullptr;
        if (ec == std::errc() && end == numberText.data() + numberText.size() && !numberText.empty())
            label = FindLabel(document.List(*category), number);
        if (!label) {
            io.err << "nomenta-cli: " << where << "no label " << numberText << " in " << record.Fields[0] << "\n";
            return false;
        }
        auto name = Utf8ToUtf16(record.Fields[2]);
        if (!name) {
            io.err << "nomenta-cli: " << where << "the name is not UTF-8\n";
            return false;
        }
        // The limit is the editor's: default names may be longer ("Schedule 01"),
        // and like an editor committed unchanged they go back as they are.
        if (name->size() > static_cast<std::size_t>(std::max(label->MaxLength, 0)) && *name != label->LabelName()) {
            io.err << "nomenta-cli: " << where << "the name is longer than " << label->MaxLength << " characters\n";
            return false;
        }
        changes.push_back({label, std::move(*name)});
    }
    return true;
}

int Import(TMTDataFile& document, const std::string& documentPath, const std::string& csvPath, TCliIo io) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!platform::ReadWholeFile(csvPath, bytes, &error, kMaxCsvBytes)) {
        io.err << "nomenta-cli: " << error << "\n";
        return ExitUsage;
    }
    if (!ImportNames(document, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, io))
        return ExitFailure;
    return SaveDocumentTo(document, documentPath, io) ? ExitOk : ExitFailure;
}

} // namespace

bool ImportNames(TMTDataFile& document, std::string_view csvText, TCliIo io) {
    std::vector<TNameChange> changes;
    if (!ReadChanges(document, csvText, changes, io))
        return false;
    for (const auto& change : changes)
        change.Label->CommitName(change.Name, document.Language()); // as a name committed in the grid
    return true;
}

int RunNames(std::span<const std::string> args, TCliIo io) {
    const TCliCommand& command = *FindCommand("names");
    std::string file, exportPath, importPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--export" || arg == "--import") {
            if (i + 1 >= args.size())
                return UsageError(command, arg + " needs a file", io);
            (arg == "--export" ? exportPath : importPath) = args[++i];
        } else if (arg.starts_with("-") && arg.size() > 1) {
            return UsageError(command, "unknown option '" + arg + "'", io);
        } else if (file.empty()) {
            file = arg;
        } else {
            return UsageError(command, "only one label file", io);
        }
    }
    if (file.empty())
        return UsageError(command, "no label file", io);
    if (exportPath.empty() == importPath.empty())
        return UsageError(command, "give either --export or --import", io);
    // The same file under another name (a link, a relative path) counts too: the
    // export would replace the document by its CSV.
    std::error_code sameError;
    if (!exportPath.empty() && std::filesystem::equivalent(Utf8Path(file), Utf8Path(exportPath), sameError))
        return UsageError(command, "the output \"" + exportPath + "\" is the label file itself", io);

    const TCliLocalisation localisation(io);
    if (localisation.Failed())
        return ExitLanguageFiles;
    TMTDataFile document(localisation.State());
    const auto loaded = LoadDocument(file, document, io);
    if (!loaded)
        return ExitUsage;
    if (loaded->Content != TFileContent::Document)
        return NotADocument(io);
    return exportPath.empty() ? Import(document, file, importPath, io) : Export(document, exportPath, io);
}

} // namespace nomenta::cli
