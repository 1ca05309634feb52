// The program's processor use while nobody touches it, with a card in a reader and
// Getting Started open (the window a user leaves up while fetching the card): the
// program is started as a user starts it, left to settle, and its processor time read
// from the system over thirty seconds. Once with the C locale (the clock shows seconds
// and must change every second) and once with an English one (it shows minutes).
#include "support/linux/FakeDrives.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace nomenta {
namespace {

namespace fs = std::filesystem;

constexpr auto kSettle = std::chrono::seconds(5);
constexpr auto kMeasured = std::chrono::seconds(30);

// The processor time of a process so far, all its threads together, in seconds; the
// scheduler's own count in nanoseconds (the clock-tick count is too coarse for what an
// idle program uses). Negative when the process has gone.
double ProcessorSeconds(pid_t pid) {
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    long long nanoseconds = 0;
    bool any = false;
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long onProcessor = 0;
        if (schedstat >> onProcessor) {
            nanoseconds += onProcessor;
            any = true;
        }
    }
    return any ? static_cast<double>(nanoseconds) / 1e9 : -1;
}

// A card as the touchscreen leaves it: its model folder with "info.ini" and labels.
void FillCard(const std::string& root) {
    fs::create_directories(root + "/QZ80/Label");
    std::ofstream(root + "/QZ80/info.ini") << "[INFO]\r\nLANGUAGE=19\r\nPRODUCT=3\r\n";
    std::ofstream(root + "/QZ80/label.ini") << "[LABEL]\r\nLabelSetID=1\r\n";
}

void BM_IdleWithCardAndGettingStarted(benchmark::State& state, const char* locale) {
    test::TFakeDrives drives;
    FillCard(drives.AddCard("CARD"));
    drives.Apply();
    const fs::path documents = fs::path(drives.Folder()) / "documents";
    fs::create_directories(documents);
    setenv("NOMENTA_DOCUMENTS_DIR", documents.c_str(), 1);
    setenv("LC_ALL", locale, 1);
    setenv("LANG", locale, 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The program's complaints (no input method, fonts) are not the benchmark's output.
    setenv("QT_LOGGING_RULES", "*=false", 1);

    // Another build of the program may be named, to compare before and after a change.
    const char* named = std::getenv("NOMENTA_IDLE_PROGRAM");
    const std::string program = named && *named ? named : NOMENTA_PROGRAM;
    std::vector<double> percents;
    for (auto _ : state) {
        char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
            state.SkipWithError("the program could not be started");
            break;
        }
        std::this_thread::sleep_for(kSettle);
        const double before = ProcessorSeconds(pid);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kMeasured);
        const double after = ProcessorSeconds(pid);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        if (before < 0 || after < 0) {
            state.SkipWithError("the program ended by itself");
            break;
        }
        percents.push_back(100.0 * (after - before) / seconds);
        state.SetIterationTime(seconds);
    }
    if (!percents.empty())
        state.counters["cpu_percent"] = percents.back();
}
BENCHMARK_CAPTURE(BM_IdleWithCardAndGettingStarted, c_locale, "C")
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_IdleWithCardAndGettingStarted, english, "en_US.UTF-8")
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace
} // namespace nomenta

BENCHMARK_MAIN();
