// From pressing Preview to the first page on screen: the full KAV report (all nine
// categories, 1,574 rows) built, laid out, and the preview window shown with its
// first page and thumbnails. Run offscreen: QT_QPA_PLATFORM=offscreen is set when
// nothing else is.
#include "document/MTDataFile.h"
#include "localisation/DateTime.h"
#include "localisation/Localisation.h"
#include "reports/ReportLayout.h"
#include "support/BenchEnvironment.h"
#include "ui/reports/FormReportPreview.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace nomenta {
namespace {

void BM_PreviewFirstPage(benchmark::State& state) {
    TLocalisation localisation;
    TMTDataFile document(localisation);
    document.SetPanelFamily(pfKAV);
    document.FillWithDefaultNames();
    for (auto _ : state) {
        std::vector<TReportTable> tables;
        for (const int code : DefaultReportCodes(pfKAV))
            tables.push_back(BuildReportTable(document, code));
        const TReportLayout layout =
            LayOutReport(tables, ReportTextsOf(localisation, UsEnglishRunMoment(NowDateTime())));
        TReportPreviewForm preview(localisation, layout, tables.front());
        preview.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(preview.CurrentPage());
        state.PauseTiming();
        preview.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nomenta

int main(int argc, char** argv) {
    return nomenta::RunWindowBenchmarks(argc, argv);
}
