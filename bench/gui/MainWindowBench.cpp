// The main window's heavy moments: making a new document, opening a label file (both
// rebuild every grid), and the start of the program up to the first shown window,
// measured as a fresh process against a bare Qt window.
// Run offscreen: QT_QPA_PLATFORM=offscreen is set when nothing else is.
#include "document/MTDataFile.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "ui/main/FormMain.h"
#include "ui/widgets/CommandLine.h"
#include "ui/widgets/LocaliseForm.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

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
    // Getting Started would wait for an answer that never comes.
    window->NoteCommandLine({QStringLiteral("bench"), NoStartWindowOption});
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

// Starts a probe program and returns the time from just before its start to its first
// exposed window, in milliseconds; negative when it failed or did not show a window in time.
double StartToShownMilliseconds(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    const auto started = std::chrono::steady_clock::now().time_since_epoch();
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    bool read = false;
    const long long shown = process.readAllStandardOutput().trimmed().toLongLong(&read);
    if (!read || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    const long long begun = std::chrono::duration_cast<std::chrono::nanoseconds>(started).count();
    return static_cast<double>(shown - begun) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The whole start of a fresh process up to its first shown window: the program (without
// Getting Started) against a bare QWidget program, taken in turns so that both see the
// same machine. The iteration time is the program's; the counters give both medians
// and their ratio.
void BM_StartToFirstShownWindow(benchmark::State& state) {
    Environment(); // the documents folder, which the probes inherit
    const QString program = QStringLiteral(NOMENTA_MAIN_WINDOW_START);
    const QStringList options{NoStartWindowOption};
    // The first start copies the shipped languages; a user's every later start does not.
    if (StartToShownMilliseconds(program, options) < 0) {
        state.SkipWithError("the program did not show its main window");
        return;
    }
    std::vector<double> bare, main;
    for (auto _ : state) {
        const double bareTime = StartToShownMilliseconds(QStringLiteral(NOMENTA_BARE_WINDOW_START), {});
        const double mainTime = StartToShownMilliseconds(program, options);
        if (bareTime < 0 || mainTime < 0) {
            state.SkipWithError("a probe did not show its window");
            break;
        }
        bare.push_back(bareTime);
        main.push_back(mainTime);
        state.SetIterationTime(mainTime / 1000);
    }
    if (main.empty())
        return;
    state.counters["bare_ms"] = Median(bare);
    state.counters["main_ms"] = Median(main);
    state.counters["ratio"] = Median(main) / Median(bare);
}
BENCHMARK(BM_StartToFirstShownWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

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
