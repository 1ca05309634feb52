// The main window's heavy moments: making a new document, opening a label file (both
// rebuild every grid), and the start of the program up to the first shown window,
// measured as a fresh process against a bare Qt window, and in one process (the main
// window and Getting Started) against a bare Qt window built likewise.
// Run offscreen: QT_QPA_PLATFORM=offscreen is set when nothing else is.
#include "document/MTDataFile.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "support/BenchEnvironment.h"
#include "ui/main/FormMain.h"
#include "ui/start/FormGettingStarted.h"
#include "ui/widgets/CommandLine.h"
#include "ui/widgets/LocaliseForm.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace nomenta {
namespace {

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

// What a probe program reports: the time from just before its start to its first
// painted window, in milliseconds (negative when it failed or did not show a window in
// time), its peak resident memory by then, in megabytes, and the processor time it used
// by then, in milliseconds: on a busy machine the processor time still compares.
struct TProbeStart {
    double Milliseconds = -1;
    double PeakMegabytes = 0;
    double ProcessorMilliseconds = 0;
};

TProbeStart StartProbe(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    const auto started = std::chrono::steady_clock::now().time_since_epoch();
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    bool read = lines.size() == 3;
    const long long shown = read ? lines[0].trimmed().toLongLong(&read) : 0;
    bool readMemory = false;
    const long long peakKilobytes = read ? lines[1].trimmed().toLongLong(&readMemory) : 0;
    bool readProcessor = false;
    const long long processorMicroseconds = read ? lines[2].trimmed().toLongLong(&readProcessor) : 0;
    if (!read || !readMemory || !readProcessor || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    const long long begun = std::chrono::duration_cast<std::chrono::nanoseconds>(started).count();
    return {static_cast<double>(shown - begun) / 1e6, static_cast<double>(peakKilobytes) / 1024,
            static_cast<double>(processorMicroseconds) / 1000};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The whole start of a fresh process up to its first painted window: the program
// (without Getting Started) against a bare QWidget program, taken in turns so that both
// see the same machine. The iteration time is the program's; the counters give both
// medians, their ratio and the peak memory of each.
void BM_StartToFirstShownWindow(benchmark::State& state) {
    Environment(); // the documents folder, which the probes inherit
    const QString program = QStringLiteral(NOMENTA_MAIN_WINDOW_START);
    const QStringList options{NoStartWindowOption};
    // The first start copies the shipped languages; a user's every later start does not.
    if (StartProbe(program, options).Milliseconds < 0) {
        state.SkipWithError("the program did not show its main window");
        return;
    }
    std::vector<double> bare, main, bareMemory, mainMemory, bareProcessor, mainProcessor;
    for (auto _ : state) {
        const TProbeStart bareStart = StartProbe(QStringLiteral(NOMENTA_BARE_WINDOW_START), {});
        const TProbeStart mainStart = StartProbe(program, options);
        if (bareStart.Milliseconds < 0 || mainStart.Milliseconds < 0) {
            state.SkipWithError("a probe did not show its window");
            break;
        }
        bare.push_back(bareStart.Milliseconds);
        main.push_back(mainStart.Milliseconds);
        bareMemory.push_back(bareStart.PeakMegabytes);
        mainMemory.push_back(mainStart.PeakMegabytes);
        bareProcessor.push_back(bareStart.ProcessorMilliseconds);
        mainProcessor.push_back(mainStart.ProcessorMilliseconds);
        state.SetIterationTime(mainStart.Milliseconds / 1000);
    }
    if (main.empty())
        return;
    state.counters["bare_ms"] = Median(bare);
    state.counters["main_ms"] = Median(main);
    state.counters["ratio"] = Median(main) / Median(bare);
    state.counters["bare_MB"] = Median(bareMemory);
    state.counters["main_MB"] = Median(mainMemory);
    state.counters["bare_cpu_ms"] = Median(bareProcessor);
    state.counters["main_cpu_ms"] = Median(mainProcessor);
    state.counters["cpu_ratio"] = Median(mainProcessor) / Median(bareProcessor);
}
BENCHMARK(BM_StartToFirstShownWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

// The processor time of this thread, in milliseconds: the windows are built and painted
// on it, and on a busy machine it still compares where the elapsed time does not.
double ThreadProcessorMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A window's time to its first painted frame: elapsed and processor milliseconds;
// negative when it did not paint.
struct TFrameTime {
    double Milliseconds = -1;
    double ProcessorMilliseconds = -1;
};

// Waits for the first painted frame of one window, in this process: the window paints
// while it handles its first expose, and the clock stops after that.
class TFirstFrame : public QObject {
public:
    explicit TFirstFrame(const QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~TFirstFrame() override { qApp->removeEventFilter(this); }
    TFirstFrame(const TFirstFrame&) = delete;
    TFirstFrame& operator=(const TFirstFrame&) = delete;

    // Processes events until the frame is painted; false when it was not within 10 s.
    bool Wait() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!painted_ && std::chrono::steady_clock::now() < limit)
            QCoreApplication::processEvents();
        return painted_;
    }
    std::chrono::steady_clock::time_point PaintedAt() const { return paintedAt_; }
    double PaintedProcessor() const { return paintedProcessor_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (painted_ || event->type() != QEvent::Expose || watched != window_.windowHandle())
            return false;
        if (!window_.windowHandle()->isExposed())
            return false;
        painted_ = true;
        watched->event(event);
        paintedAt_ = std::chrono::steady_clock::now();
        paintedProcessor_ = ThreadProcessorMilliseconds();
        return true;
    }

private:
    const QWidget& window_;
    bool painted_ = false;
    std::chrono::steady_clock::time_point paintedAt_;
    double paintedProcessor_ = 0;
};

double MillisecondsSince(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// A bare QWidget built, shown and painted in this process.
TFrameTime BareWindowTime() {
    const double processor = ThreadProcessorMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    QWidget window;
    window.resize(800, 600);
    TFirstFrame frame(window);
    window.show();
    if (!frame.Wait())
        return {};
    return {MillisecondsSince(start, frame.PaintedAt()), frame.PaintedProcessor() - processor};
}

// The main window built, shown and painted in this process, where the application, the
// languages and the font list already exist (the program makes them before its window).
TFrameTime MainWindowTime() {
    const double processor = ThreadProcessorMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    auto window = std::make_unique<TfrmMain>(Environment().localisation);
    // Getting Started would wait for an answer that never comes.
    window->NoteCommandLine({QStringLiteral("bench"), NoStartWindowOption});
    TFirstFrame frame(*window);
    window->show();
    if (!frame.Wait())
        return {};
    const TFrameTime time{MillisecondsSince(start, frame.PaintedAt()), frame.PaintedProcessor() - processor};
    // The start message (the new document) ends before the window goes.
    QCoreApplication::processEvents();
    return time;
}

// Getting Started built, shown over the started main window and painted, as the main
// window's ShowGettingStarted makes it before its modal loop.
TFrameTime GettingStartedTime(TfrmMain& mainWindow) {
    const double processor = ThreadProcessorMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    TfrmGettingStarted window(mainWindow, &mainWindow);
    window.SetRecentFiles(mainWindow.RecentFiles());
    window.SetBrowseFolder(mainWindow.LastFolder());
    window.SetStartOption(mainWindow.StartOption());
    window.setWindowModality(Qt::ApplicationModal);
    TFirstFrame frame(window);
    window.show();
    if (!frame.Wait())
        return {};
    const TFrameTime time{MillisecondsSince(start, frame.PaintedAt()), frame.PaintedProcessor() - processor};
    window.reject();
    QCoreApplication::processEvents();
    return time;
}

// The times of the windows of an in-process comparison, in turns with a bare window.
struct TFrameTimes {
    std::vector<double> Bare, Window, BareProcessor, WindowProcessor;
    void Add(const TFrameTime& bare, const TFrameTime& window) {
        Bare.push_back(bare.Milliseconds);
        Window.push_back(window.Milliseconds);
        BareProcessor.push_back(bare.ProcessorMilliseconds);
        WindowProcessor.push_back(window.ProcessorMilliseconds);
    }
};

// Sets the counters of an in-process comparison with a bare window.
void ReportAgainstBare(benchmark::State& state, const TFrameTimes& times) {
    state.counters["bare_ms"] = Median(times.Bare);
    state.counters["window_ms"] = Median(times.Window);
    state.counters["ratio"] = Median(times.Window) / Median(times.Bare);
    state.counters["bare_cpu_ms"] = Median(times.BareProcessor);
    state.counters["window_cpu_ms"] = Median(times.WindowProcessor);
    state.counters["cpu_ratio"] = Median(times.WindowProcessor) / Median(times.BareProcessor);
}

// A window from the start of its building to its first painted frame (windowTime), in
// one process whose application, languages and font list already exist, against a bare
// QWidget likewise, in turns. The first of each is left out: it meets the costs that a
// process pays once, which the fresh-process benchmark above counts. The bare window's
// fresh process is taken in turns too: against it the window's time reads as earlier
// measurements of this start did, before the benchmark started processes.
void TimeAgainstBare(benchmark::State& state, const std::function<TFrameTime()>& windowTime) {
    if (BareWindowTime().Milliseconds < 0 || windowTime().Milliseconds < 0) {
        state.SkipWithError("a window did not paint");
        return;
    }
    TFrameTimes times;
    std::vector<double> bareProcess, bareProcessProcessor;
    for (auto _ : state) {
        const TFrameTime bare = BareWindowTime();
        const TFrameTime window = windowTime();
        const TProbeStart bareStart = StartProbe(QStringLiteral(NOMENTA_BARE_WINDOW_START), {});
        if (bare.Milliseconds < 0 || window.Milliseconds < 0 || bareStart.Milliseconds < 0) {
            state.SkipWithError("a window did not paint");
            break;
        }
        times.Add(bare, window);
        bareProcess.push_back(bareStart.Milliseconds);
        bareProcessProcessor.push_back(bareStart.ProcessorMilliseconds);
        state.SetIterationTime(window.Milliseconds / 1000);
    }
    if (times.Window.empty())
        return;
    ReportAgainstBare(state, times);
    state.counters["bare_process_ms"] = Median(bareProcess);
    state.counters["ratio_to_bare_process"] = Median(times.Window) / Median(bareProcess);
    state.counters["cpu_ratio_to_bare_process"] = Median(times.WindowProcessor) / Median(bareProcessProcessor);
}

// The main window.
void BM_BuildToFirstShownWindow(benchmark::State& state) {
    Environment();
    TimeAgainstBare(state, MainWindowTime);
}
BENCHMARK(BM_BuildToFirstShownWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(25);

// Getting Started over the started main window.
void BM_GettingStartedToFirstShown(benchmark::State& state) {
    auto mainWindow = StartedWindow();
    TimeAgainstBare(state, [&] { return GettingStartedTime(*mainWindow); });
}
BENCHMARK(BM_GettingStartedToFirstShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(25);

} // namespace
} // namespace nomenta

int main(int argc, char** argv) {
    return nomenta::RunWindowBenchmarks(argc, argv);
}
