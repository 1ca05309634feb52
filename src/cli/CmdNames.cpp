/*
 * Implements the names command, which exports a label document's names to a CSV or xlsx names
 * file, or imports them from one and saves the document. RunNames parses the options, refuses an
 * export onto the label file itself, loads the document and checks xlsx support before
 * dispatching. Import reads the table and, like ImportNames for CSV text, goes through
 * ImportTable, which plans the import and applies it only when the plan holds no refused row.
 */
#include "base/Utf8Path.h"
#include "cli/CliDocument.h"
#include "cli/Commands.h"
#include "document/NamesTable.h"
#include "document/xlsx/Workbook.h"
#include "localisation/Localisation.h"

#include <filesystem>
#include <ostream>

namespace nomenta::cli {

namespace {

int Export(const TMTDataFile& document, const std::string& path, TCliIo io) {
    std::string error;
    // Every category is exported; WriteNamesFile fills error when it fails.
    if (!WriteNamesFile(path, document, TNamesScope::AllCategories, error)) {
        io.err << "nomenta-cli: cannot write \"" << path << "\": " << error << "\n";
        return ExitFailure;
    }
    return ExitOk;
}

// Every line is checked before any name changes, so a bad file changes nothing; the
// first bad line is the one reported.
bool ImportTable(TMTDataFile& document, const TNamesTable& table, TCliIo io) {
    TNamesImportPlan plan;
    std::string error;
    if (!PlanNamesImport(document, table, TNamesScope::AllCategories, plan, error)) {
        io.err << "nomenta-cli: " << error << "\n";
        return false;
    }
    if (!plan.Refused.empty()) {
        const TRefusedNamesRow& first = plan.Refused.front();
        io.err << "nomenta-cli: " << NamesLineText(plan.Kind, first.Line) << ": " << RefusalText(first) << "\n";
        return false;
    }
    ApplyNamesImport(document, plan);
    return true;
}

int Import(TMTDataFile& document, const std::string& documentPath, const std::string& namesPath, TCliIo io) {
    TNamesTable table;
    std::string error;
    // A file that cannot be read is a usage error (2); a file that is read but invalid gives
    // ExitFailure (1).
    switch (ReadNamesFile(namesPath, table, error)) {
    case TNamesReadResult::CannotRead:
        io.err << "nomenta-cli: " << error << "\n";
        return ExitUsage;
    case TNamesReadResult::Invalid:
        io.err << "nomenta-cli: " << error << "\n";
        return ExitFailure;
    case TNamesReadResult::Read:
        break;
    }
    if (!ImportTable(document, table, io))
        return ExitFailure;
    // The document is saved back to the label file it was loaded from.
    return SaveDocumentTo(document, documentPath, io) ? ExitOk : ExitFailure;
}

} // namespace

// Takes names as CSV text instead of a file, parses it and imports it into the document without
// saving; returns false after any error, which is printed to io.err.
bool ImportNames(TMTDataFile& document, std::string_view csvText, TCliIo io) {
    TNamesTable table;
    std::string error;
    if (!ParseNamesCsv(csvText, table, error)) {
        io.err << "nomenta-cli: " << error << "\n";
        return false;
    }
    return ImportTable(document, table, io);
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
    // Exactly one of --export and --import must be given: both empty or both set is a usage error.
    if (exportPath.empty() == importPath.empty())
        return UsageError(command, "give either --export or --import", io);
    // The same file under another name (a link, a relative path) counts too: the
    // export would replace the document by its table.
    std::error_code sameError;
    // equivalent needs both paths to exist; when the export file does not exist yet, it sets
    // sameError and returns false, so the export goes on.
    if (!exportPath.empty() && std::filesystem::equivalent(Utf8Path(file), Utf8Path(exportPath), sameError))
        return UsageError(command, "the output \"" + exportPath + "\" is the label file itself", io);

    TCliDocument loadedFile(io);
    // Load returns an exit code; anything other than ExitOk becomes the command's result.
    if (const int loaded = loadedFile.Load(file); loaded != ExitOk)
        return loaded;
    TMTDataFile& document = loadedFile.Document();
    // A kind of names file this build cannot handle is a wrong argument, not a failed save.
    if (NamesFileKindOf(exportPath.empty() ? importPath : exportPath) == TNamesFileKind::Xlsx && !xlsx::Supported()) {
        if (exportPath.empty())
            io.err << "nomenta-cli: " << xlsx::kNotSupportedMessage << "\n";
        else
            io.err << "nomenta-cli: cannot write \"" << exportPath << "\": " << xlsx::kNotSupportedMessage << "\n";
        return ExitUsage;
    }
    return exportPath.empty() ? Import(document, file, importPath, io) : Export(document, exportPath, io);
}

} // namespace nomenta::cli
