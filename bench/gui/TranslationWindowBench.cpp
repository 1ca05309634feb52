// The Language Translation window's heavy moments on the shipped pair (the English
// master and Chinese.lan): opening the window and filling its grid, and a save that
// rebuilds the translated file, written and flushed to disk.
// Run offscreen: QT_QPA_PLATFORM=offscreen is set when nothing else is.
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "localisation/TranslatedEntry.h"
#include "support/BenchEnvironment.h"
#include "ui/translation/FormLanguageTranslation.h"
#include "ui/translation/TranslationGrid.h"
#include "ui/widgets/LocaliseForm.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace nomenta {
namespace {

// The shipped Chinese language file, where the environment installed it.
QString ShippedChinese() {
    return QString::fromStdString(Environment().localisation.LanguagesPath) + "Chinese.lan";
}

void BM_OpenWindowAndFillGrid(benchmark::State& state) {
    for (auto _ : state) {
        TfrmLanguageTranslation window(Environment().localisation);
        window.OpenFile(ShippedChinese());
        benchmark::DoNotOptimize(window.Model().rowCount());
    }
}
BENCHMARK(BM_OpenWindowAndFillGrid)->Unit(benchmark::kMillisecond);

void BM_SaveWithRebuild(benchmark::State& state) {
    TfrmLanguageTranslation window(Environment().localisation);
    window.OpenFile(ShippedChinese());
    TTranslationModel& model = window.Model();
    int round = 0;
    for (auto _ : state) {
        // A changed translation each time, as a translator saves after an edit.
        model.setData(model.index(round % model.rowCount(), colTranslated),
                      QStringLiteral("\u7FFB\u8BD1 %1").arg(round), Qt::EditRole);
        ++round;
        if (!window.SaveFile())
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SaveWithRebuild)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nomenta

int main(int argc, char** argv) {
    return nomenta::RunWindowBenchmarks(argc, argv);
}
