// The full KAV label report (all nine categories, 1,574 rows) to PDF: through the
// command line, process start included, as a user or a script runs it; and beside
// it LibreOffice converting the same report's HTML export to PDF, the usual way of
// getting a PDF from such an export on this platform. Also the report built and
// written in-process, without the process start.
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"
#include "reports/ReportExport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace nomenta {
namespace {

namespace fs = std::filesystem;

class TReportBenchFolder {
public:
    TReportBenchFolder() : root_(fs::temp_directory_path() / ("nomenta-report-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "documents");
        ::setenv("NOMENTA_DOCUMENTS_DIR", (root_ / "documents").c_str(), 1);
        TLocalisation localisation;
        TMTDataFile document(localisation);
        document.SetPanelFamily(pfKAV);
        document.FillWithDefaultNames();
        // Chinese names, as the touchscreen is sold with, so the PDF embeds Chinese glyphs.
        const std::u16string words[] = {u"前门", u"仓库", u"大厅", u"办公室", u"后门"};
        for (const TLabelCategory category : CategoriesOfFamily(pfKAV)) {
            TQZLabelList& list = document.List(category);
            for (std::size_t i = 0; i < list.Count(); ++i)
                list.Items(i).SetLabelName(words[i % 5] + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
        }
        document.SaveToFile(Path("kav.mtl"));
    }
    ~TReportBenchFolder() { fs::remove_all(root_); }
    std::string Path(const std::string& name) const { return (root_ / name).string(); }

private:
    fs::path root_;
};

TReportBenchFolder& Folder() {
    static TReportBenchFolder folder;
    return folder;
}

// Runs a program and waits for it; false when it could not start or failed.
bool RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void FullKAVReportPdfThroughCli(benchmark::State& state) {
    const std::string document = Folder().Path("kav.mtl");
    const std::string pdf = Folder().Path("report.pdf");
    for (auto _ : state) {
        if (!RunProgram({NOMENTA_CLI, "report", document, pdf})) {
            state.SkipWithError("nomenta-cli report failed");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(pdf));
}
BENCHMARK(FullKAVReportPdfThroughCli)->Unit(benchmark::kMillisecond)->Iterations(20);

void FullKAVReportPdfInProcess(benchmark::State& state) {
    TLocalisation localisation;
    TMTDataFile document(localisation);
    document.LoadFromFile(Folder().Path("kav.mtl"));
    const std::string pdf = Folder().Path("in-process.pdf");
    for (auto _ : state) {
        std::vector<TReportTable> tables;
        for (const int code : DefaultReportCodes(pfKAV))
            tables.push_back(BuildReportTable(document, code));
        const TReportLayout layout = LayOutReport(tables, ReportTextsOf(localisation, UsEnglishRunMoment(46000.5)));
        std::string error;
        if (!WriteReport(TReportFormat::Pdf, layout, tables.front(),
                         DataExportTextsOf(localisation, UsEnglishRunMoment(46000.5)), pdf, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}
BENCHMARK(FullKAVReportPdfInProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

void LibreOfficeHtmlExportToPdf(benchmark::State& state) {
    if (std::system("command -v libreoffice >/dev/null 2>&1") != 0) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    // The whole report as HTML: every table in one page, as a converter would get it.
    TLocalisation localisation;
    TMTDataFile document(localisation);
    document.LoadFromFile(Folder().Path("kav.mtl"));
    TReportTable all;
    for (const int code : DefaultReportCodes(pfKAV)) {
        TReportTable table = BuildReportTable(document, code);
        all.Rows.insert(all.Rows.end(), table.Rows.begin(), table.Rows.end());
    }
    const std::string html = Folder().Path("report.htm");
    std::string error;
    WriteReport(TReportFormat::Htm, {}, all, DataExportTextsOf(localisation, UsEnglishRunMoment(46000.5)), html, error);
    const std::string profile = "-env:UserInstallation=file://" + Folder().Path("lo-profile");
    const std::vector<std::string> convert{
        "libreoffice", profile, "--headless", "--convert-to", "pdf", "--outdir", Folder().Path("lo-out"), html};
    RunProgram(convert); // the first start creates the profile; not measured
    for (auto _ : state) {
        if (!RunProgram(convert) || !fs::exists(Folder().Path("lo-out/report.pdf"))) {
            state.SkipWithError("LibreOffice did not convert the HTML");
            return;
        }
    }
}
BENCHMARK(LibreOfficeHtmlExportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace nomenta
