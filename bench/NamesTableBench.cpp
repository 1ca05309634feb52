// A names import as the command line makes it: the table of every label of a new
// document, both families (1,694 names, Chinese), read from its file and checked
// against the document into an import plan, from an .xlsx workbook and from CSV.
#include "document/MTDataFile.h"
#include "document/NamesTable.h"
#include "document/xlsx/Workbook.h"
#include "localisation/Localisation.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace nomenta {
namespace {

// The localisation is declared before the document, so it already exists when the document is
// built with it. The document gets KAV and Chinese, then its defaults. Then every label in every
// category of LabelCategories is named with two Chinese characters, a letter (index modulo 26) and
// a digit (index modulo 10).
struct TNamedDocument {
    TLocalisation localisation;
    TMTDataFile document{localisation};
    TNamedDocument() {
        document.SetPanelFamily(pfKAV);
        document.SetLanguage(LanguageChinese);
        document.FillDefaults();
        for (const TCategoryInfo& info : LabelCategories()) {
            TQZLabelList& list = document.List(info.Category);
            for (std::size_t i = 0; i < list.Count(); ++i)
                list.Items(i).SetLabelName(u"\u524D\u95E8" + std::u16string(1, u'A' + static_cast<char16_t>(i % 26)) +
                                           std::u16string(1, u'0' + static_cast<char16_t>(i % 10)));
        }
    }
};

// Writes the table of all categories to a file below the temporary folder, named by the process id
// and the extension given. It returns an empty path when writing fails, and the error text is
// dropped.
std::string WrittenTable(const TNamedDocument& named, const char* extension) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("nomenta-names-bench-" + std::to_string(::getpid()) + extension))
            .string();
    std::string error;
    if (!WriteNamesFile(path, named.document, TNamesScope::AllCategories, error))
        return {};
    return path;
}

// Each round reads the file into a new table and plans its import against the document that wrote
// it. A failure in either skips the run with the error text and stops the rounds. The file is
// removed after the rounds, and "names" counts the last round's planned changes.
void ReadAndPlan(benchmark::State& state, const char* extension) {
    // Without .xlsx support the run is skipped before any document or file is made.
    if (std::string(extension) == ".xlsx" && !xlsx::Supported()) {
        state.SkipWithError("no .xlsx support in this build");
        return;
    }
    const TNamedDocument named;
    const std::string path = WrittenTable(named, extension);
    if (path.empty()) {
        state.SkipWithError("the table could not be written");
        return;
    }
    std::size_t changes = 0;
    for (auto _ : state) {
        TNamesTable table;
        TNamesImportPlan plan;
        std::string error;
        if (ReadNamesFile(path, table, error) != TNamesReadResult::Read ||
            !PlanNamesImport(named.document, table, TNamesScope::AllCategories, plan, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        changes = plan.Changes.size();
        benchmark::DoNotOptimize(plan);
    }
    std::filesystem::remove(path);
    state.counters["names"] = static_cast<double>(changes);
}

void BM_ReadAndPlanXlsx(benchmark::State& state) {
    ReadAndPlan(state, ".xlsx");
}
BENCHMARK(BM_ReadAndPlanXlsx)->Unit(benchmark::kMillisecond);

void BM_ReadAndPlanCsv(benchmark::State& state) {
    ReadAndPlan(state, ".csv");
}
BENCHMARK(BM_ReadAndPlanCsv)->Unit(benchmark::kMillisecond);

void BM_WriteXlsx(benchmark::State& state) {
    if (!xlsx::Supported()) {
        state.SkipWithError("no .xlsx support in this build");
        return;
    }
    const TNamedDocument named;
    for (auto _ : state) {
        // The workbook is built in memory only and never written to a file, so this times making
        // the .xlsx without the disk.
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!NamesXlsxBytes(named.document, TNamesScope::AllCategories, bytes, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_WriteXlsx)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nomenta
