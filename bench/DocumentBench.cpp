// The document's everyday costs: making a new document (1,694 labels), saving
// it, loading it, and how loading grows with the number of labels.
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace nomenta {
namespace {

// Clears the document and refills it as a new KAV document in Chinese with default names, then
// marks it unmodified, so every round starts from the same state whatever the round before left in
// it.
void NewDocument(TMTDataFile& document) {
    document.Clear();
    document.SetPanelFamily(pfKAV);
    document.SetLanguage(LanguageChinese);
    document.FillWithDefaultNames();
    document.SetModified(false);
}

// With extraUsers above zero the KAV user list is filled before saving, so the stream's size
// follows the user count. The label count in BM_LoadLargeDocument relies on this.
TMemoryStream SavedDocument(const TLocalisation& localisation, int extraUsers) {
    TMTDataFile document(localisation);
    NewDocument(document);
    if (extraUsers > 0)
        document.FillCategory(TLabelCategory::KAVUser, extraUsers);
    TMemoryStream file;
    document.SaveToStream(file);
    return file;
}

// The process id in the name keeps two bench runs at once from sharing a file.
std::string TemporaryPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("nomenta-bench-") + std::to_string(::getpid()) + name))
        .string();
}

void BM_NewDocument(benchmark::State& state) {
    TLocalisation localisation;
    TMTDataFile document(localisation);
    for (auto _ : state) {
        NewDocument(document);
        benchmark::DoNotOptimize(document.KAVLabelCount());
    }
    // 1,694 is the label count of a new document, so items per second counts labels made.
    state.SetItemsProcessed(state.iterations() * 1694);
}
BENCHMARK(BM_NewDocument)->Unit(benchmark::kMicrosecond);

void BM_SaveToStream(benchmark::State& state) {
    TLocalisation localisation;
    TMTDataFile document(localisation);
    NewDocument(document);
    for (auto _ : state) {
        // A new stream each round, so no round inherits the bytes the one before wrote.
        TMemoryStream file;
        document.SaveToStream(file);
        benchmark::DoNotOptimize(file.Size());
    }
}
BENCHMARK(BM_SaveToStream)->Unit(benchmark::kMicrosecond);

// Includes writing beside the old file, flushing it to the device and the rename.
void BM_SaveToFile(benchmark::State& state) {
    TLocalisation localisation;
    TMTDataFile document(localisation);
    NewDocument(document);
    const std::string path = TemporaryPath("-save.mtl");
    for (auto _ : state)
        document.SaveToFile(path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMicrosecond);

void BM_LoadFromStream(benchmark::State& state) {
    TLocalisation localisation;
    // Saved once, outside the timing, so only loading is measured. Every round loads into the same
    // document object.
    TMemoryStream file = SavedDocument(localisation, 0);
    TMTDataFile document(localisation);
    for (auto _ : state) {
        document.LoadFromStream(file);
        benchmark::DoNotOptimize(document.KAVLabelCount());
    }
    state.SetItemsProcessed(state.iterations() * 1694);
}
BENCHMARK(BM_LoadFromStream)->Unit(benchmark::kMicrosecond);

void BM_LoadFromFile(benchmark::State& state) {
    TLocalisation localisation;
    TMTDataFile document(localisation);
    NewDocument(document);
    const std::string path = TemporaryPath("-load.mtl");
    // The file is written once, before the rounds, so that the first load finds it.
    document.SaveToFile(path);
    for (auto _ : state) {
        document.LoadFromFile(path);
        benchmark::DoNotOptimize(document.KAVLabelCount());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMicrosecond);

// A document whose KAV users list holds state.range(0) labels, the other lists as new.
void BM_LoadLargeDocument(benchmark::State& state) {
    TLocalisation localisation;
    const int users = static_cast<int>(state.range(0));
    TMemoryStream file = SavedDocument(localisation, users);
    TMTDataFile document(localisation);
    for (auto _ : state) {
        document.LoadFromStream(file);
        benchmark::DoNotOptimize(document.KAVLabelCount());
    }
    // A new document's 999 users are replaced by the given number: with 10,000 users the count is
    // 1694 − 999 + 10000 = 10,695 labels. That is the N the complexity fit uses.
    const auto labels = static_cast<std::int64_t>(1694 - 999 + users);
    state.SetComplexityN(labels);
    state.SetItemsProcessed(state.iterations() * labels);
    // The stream's size, reported beside the time so the growth in bytes can be set against the
    // growth in time.
    state.counters["fileBytes"] = static_cast<double>(file.Size());
}
// oN asks the library to fit the times to a straight line in the label count given by
// SetComplexityN.
BENCHMARK(BM_LoadLargeDocument)
    ->Arg(999)
    ->Arg(10'000)
    ->Arg(99'305) // 100,000 labels in all
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
} // namespace nomenta
