// Import Names in the main window with a 1,694-name .xlsx workbook (every label of a
// new document, both families, Chinese names) into a KAV document: the file read and
// planned (1,574 changes, the 120 DL/NX lines refused), the preview built and painted
// once; then the same with OK, the names committed and the grids refreshed.
// Run offscreen: QT_QPA_PLATFORM=offscreen is set when nothing else is.
#include "document/MTDataFile.h"
#include "document/NamesTable.h"
#include "document/xlsx/Workbook.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "support/BenchEnvironment.h"
#include "ui/main/FormMain.h"
#include "ui/main/FormNamesImport.h"
#include "ui/widgets/CommandLine.h"
#include "ui/widgets/FileDialogs.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/ModalWindows.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace nomenta {
namespace {

// The workbook of every KAV label with a new Chinese name.
QString Workbook() {
    TMTDataFile document(Environment().localisation);
    document.SetPanelFamily(pfKAV);
    document.SetLanguage(LanguageChinese);
    document.FillDefaults();
    for (const TCategoryInfo& info : LabelCategories()) {
        TQZLabelList& list = document.List(info.Category);
        for (std::size_t i = 0; i < list.Count(); ++i)
            list.Items(i).SetLabelName(u"\u524D\u95E8" + std::u16string(1, u'A' + static_cast<char16_t>(i % 26)));
    }
    const QString path = Environment().folder.filePath(QStringLiteral("names.xlsx"));
    std::string error;
    if (!WriteNamesFile(path.toStdString(), document, TNamesScope::AllCategories, error))
        return {};
    return path;
}

void Import(benchmark::State& state, int answer) {
    if (!xlsx::Supported()) {
        state.SkipWithError("no .xlsx support in this build");
        return;
    }
    const QString path = Workbook();
    auto window = StartedWindow();
    QAction* import = window->findChild<QAction*>(QStringLiteral("ActImportNames"));
    int rows = 0;
    int refused = 0;
    for (auto _ : state) {
        SetNextFileDialogAnswerForTests([&path](const TFileDialogRequest&) { return path; });
        TfrmNamesImport::SetNextAnswerForTests([&rows, &refused, answer](TfrmNamesImport& preview) {
            // Laid out and painted once, as it first shows.
            preview.resize(680, 560);
            benchmark::DoNotOptimize(preview.grab());
            rows = preview.findChild<QAbstractItemView*>(QStringLiteral("tblChanges"))->model()->rowCount();
            refused = preview.findChild<QAbstractItemView*>(QStringLiteral("tblRefused"))->model()->rowCount();
            return answer;
        });
        import->trigger();
    }
    state.counters["changes"] = rows;
    state.counters["refused"] = refused;
}

void BM_ImportPreviewCancelled(benchmark::State& state) {
    Import(state, QDialog::Rejected);
}
BENCHMARK(BM_ImportPreviewCancelled)->Unit(benchmark::kMillisecond);

void BM_ImportPreviewApplied(benchmark::State& state) {
    Import(state, QDialog::Accepted);
}
BENCHMARK(BM_ImportPreviewApplied)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nomenta

int main(int argc, char** argv) {
    return nomenta::RunWindowBenchmarks(argc, argv, true);
}
