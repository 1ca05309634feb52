#include "cli/CliDocument.h"
#include "cli/Commands.h"
#include "localisation/DateTime.h"
#include "localisation/Localisation.h"
#include "reports/ReportExport.h"

#include <charconv>
#include <ostream>

namespace nomenta::cli {

namespace {

// "1,2,7": report category codes 0 to 12, at least one.
bool ParseCodes(const std::string& text, std::vector<int>& codes) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        int code = -1;
        const char* first = text.data() + start;
        const char* last = text.data() + comma;
        const auto [end, ec] = std::from_chars(first, last, code);
        if (first == last || ec != std::errc() || end != last || code < 0 || code >= kReportCodeCount)
            return false;
        codes.push_back(code);
        start = comma + 1;
    }
    return !codes.empty();
}

} // namespace

int RunReport(std::span<const std::string> args, TCliIo io) {
    const TCliCommand& command = *FindCommand("report");
    std::vector<std::string> files;
    std::vector<int> codes;
    bool codesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--categories") {
            if (i + 1 >= args.size())
                return UsageError(command, "--categories needs a list of codes", io);
            codesGiven = true;
            if (!ParseCodes(args[++i], codes))
                return UsageError(command, "--categories takes codes 0 to 12 separated by commas", io);
        } else if (arg.starts_with("-") && arg.size() > 1) {
            return UsageError(command, "unknown option '" + arg + "'", io);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2)
        return UsageError(command, "give a label file and an output file", io);
    const auto format = ReportFormatOfPath(files[1]);
    if (!format)
        return UsageError(command, "the output file must end in .pdf, .rtf, .txt, .htm, .html, .xls or .csv", io);

    const TCliLocalisation localisation(io);
    // The report's texts and default label names come from the language files: without
    // them it would pass English texts off as the report asked for.
    if (localisation.Failed())
        return ExitLanguageFiles;
    TMTDataFile document(localisation.State());
    const auto loaded = LoadDocument(files[0], document, io);
    if (!loaded)
        return ExitUsage;
    if (loaded->Content != TFileContent::Document)
        return NotADocument(io);
    // A format this build cannot write is a wrong argument, not a failed save.
    if (*format == TReportFormat::Pdf && !PdfSupported()) {
        io.err << "nomenta-cli: cannot write \"" << files[1] << "\": " << kPdfNotSupportedMessage << "\n";
        return ExitUsage;
    }
    if (!codesGiven)
        codes = DefaultReportCodes(document.PanelFamily());

    std::vector<TReportTable> tables;
    for (const int code : codes)
        tables.push_back(BuildReportTable(document, code));
    // The command line's output keeps one form wherever it runs: the US English one.
    const TRunMoment now = UsEnglishRunMoment(NowDateTime());
    const TReportLayout layout = LayOutReport(tables, ReportTextsOf(localisation.State(), now));
    if (ReportIsEmpty(layout)) {
        // A report without rows prints nothing: no blank page, and OUT stays as it was.
        io.err << "nomenta-cli: the chosen categories hold no labels; nothing was written\n";
        return ExitEmptyReport;
    }
    const TReportTable firstTable = tables.empty() ? TReportTable{} : tables.front();
    std::string error;
    if (!WriteReport(*format, layout, firstTable, DataExportTextsOf(localisation.State(), now), files[1], error)) {
        io.err << "nomenta-cli: " << error << "\n";
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace nomenta::cli
