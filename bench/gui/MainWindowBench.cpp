// The main window's heavy moments: making a new document, opening a label file (both
// rebuild every grid), and the start of the program up to the first shown window.
// Run offscreen: QT_QPA_PLATFORM=offscreen is set when nothing else is.
#include "document/MTDataFile.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "ui/main/FormMain.h"
#include "ui/widgets/LocaliseForm.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace nomenta {
namespace {

// A documents folder of its own, with the shipped languages, shared by every benchmark.
struct TBenchEnvironment {
    TBenchEnvironment() {
        qputenv("NOMENTA_DOCUMENTS_DIR", folder.path().toUtf8());
        TLocalisationEnvironment environment = PlatformLocalisationEnvironment(InstalledFontFamilies);
        environment.SystemLanguageId = 1033;
        environment.ShippedLanguagesFolders = {NOMENTA_SOURCE_DIR "/languages"};
        StartLocalisation(localisation, environment);
    }
    QTemporaryDir folder;
    TLocalisation localisation;
};

TBenchEnvironment& Environment() {
    static TBenchEnvironment environment;
    return environment;
}

std::unique_ptr<TfrmMain> StartedWindow() {
    auto window = std::make_unique<TfrmMain>(Environment().localisation);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

// Every list of the family holds its default count of labels, or labelsPerList when
// that is larger, all named and half of them done.
QString WriteFullDocument(TfrmMain& window, TPanelFamily family, int labelsPerList) {
    window.NewDocument(family, LanguageChinese, QStringLiteral("Untitled.mtl"));
    TMTDataFile& document = window.Document();
    for (TLabelCategory category : CategoriesOfFamily(family))
        if (labelsPerList > CategoryInfo(category).Count)
            document.FillCategory(category, labelsPerList);
    for (TLabelCategory category : CategoriesOfFamily(family)) {
        TQZLabelList& list = document.List(category);
        for (std::size_t i = 0; i < list.Count(); ++i) {
            list.Items(i).SetLabelName(u"\u524D\u95E8 " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
            list.Items(i).SetStatus(i % 2);
        }
    }
    const QString path = Environment().folder.filePath(QStringLiteral("full-%1.mtl").arg(labelsPerList));
    window.SaveDocumentTo(path);
    return path;
}

void BM_NewDocument(benchmark::State& state) {
    auto window = StartedWindow();
    for (auto _ : state) {
        window->NewDocument(pfKAV, LanguageChinese, QStringLiteral("Untitled.mtl"));
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(window->Document().KAVLabelCount());
}
BENCHMARK(BM_NewDocument)->Unit(benchmark::kMillisecond);

void BM_OpenDocument(benchmark::State& state) {
    auto window = StartedWindow();
    const QString path = WriteFullDocument(*window, pfKAV, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window->OpenDocument(path);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(window->Document().KAVLabelCount());
}
// The default counts (999 users, 1,574 labels), then 5,000 labels in each of the nine lists.
BENCHMARK(BM_OpenDocument)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_StartToFirstShownWindow(benchmark::State& state) {
    Environment();
    for (auto _ : state) {
        auto window = StartedWindow();
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstShownWindow)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nomenta

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
