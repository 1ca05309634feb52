// Writing every card file of a full KAV document (1,474 labels, 18 files) the way a
// transfer does, without the transfer window's pause after each step: records built,
// written to the temporary folder, copied to the card's label folder and flushed there.
// Beside it, a plain copy of the same bytes into a folder, with and without flushing,
// the two in turns for their ratio, and the record building alone.
#include "card/CardFiles.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace nomenta {
namespace {

namespace fs = std::filesystem;

// A folder of its own below the system's temporary folder, also the program's
// documents folder (and so the home of the card files' temporary folder).
class TBenchFolder {
public:
    TBenchFolder() : root_(fs::temp_directory_path() / ("nomenta-card-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "card" / "QZ80" / "Label");
        fs::create_directories(root_ / "copy");
        fs::create_directories(root_ / "replace");
        fs::create_directories(root_ / "documents");
    }
    ~TBenchFolder() { fs::remove_all(root_); }
    std::string LabelFolder() const { return (root_ / "card" / "QZ80" / "Label").string() + "/"; }
    std::string CopyFolder() const { return (root_ / "copy").string() + "/"; }
    std::string ReplaceFolder() const { return (root_ / "replace").string() + "/"; }
    // The data folder that holds the transfer's temporary folder.
    std::string DataFolder() const { return (root_ / "documents").string() + "/"; }

private:
    fs::path root_;
};

// Every KAV label named with sixteen Chinese characters, the longest a record holds.
void NameAll(TMTDataFile& document) {
    document.FillWithEnglishNames();
    for (TLabelCategory category : CategoriesOfFamily(pfKAV)) {
        TQZLabelList& list = document.List(category);
        for (std::size_t i = 0; i < list.Count(); ++i)
            list.Items(i).SetLabelName(std::u16string(15, u'\u524D') + static_cast<char16_t>(u'\u4E00' + i % 100));
    }
}

struct TCardFileSet {
    std::vector<std::string> Names;
    std::vector<std::vector<std::uint8_t>> Bytes;
};

TCardFileSet ReadFiles(const std::string& folder) {
    TCardFileSet set;
    for (const auto& entry : fs::directory_iterator(folder)) {
        set.Names.push_back(entry.path().filename().string());
        set.Bytes.emplace_back();
        platform::ReadWholeFile(entry.path().string(), set.Bytes.back());
    }
    return set;
}

// The card files' code page and the bench folder as data folder, ready before a
// document is made with them.
struct TBenchLocalisation {
    TBenchLocalisation() {
        localisation.DataFolder = folder.DataFolder();
        localisation.LabelCodePage = 936;
    }
    TBenchFolder folder;
    TLocalisation localisation;
};

// A KAV document with every label named (NameAll) over a bench folder of its own.
struct TNamedDocument : TBenchLocalisation {
    TNamedDocument() : document(localisation) { NameAll(document); }
    // The card files written once to the card's label folder and read back: what the
    // copies copy.
    TCardFileSet WrittenFiles() {
        document.WriteKAVCardFiles(folder.LabelFolder());
        return ReadFiles(folder.LabelFolder());
    }
    TMTDataFile document;
};

void BM_WriteKAVCardFiles(benchmark::State& state) {
    TNamedDocument bench;
    const TBenchFolder& folder = bench.folder;
    TMTDataFile& document = bench.document;
    for (auto _ : state) {
        if (document.WriteKAVCardFiles(folder.LabelFolder()) != kTransferSucceeded)
            state.SkipWithError("the card files could not be written");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(document.KAVLabelCount()));
}
BENCHMARK(BM_WriteKAVCardFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes copied the way a careful user copies files onto a card and makes it
// safe to pull out: each file made new, written with one call and forced to the device,
// then the folder flushed once. No temporary names, no read-back: the least a copy can
// do and still be on the device when it ends. The card files do more for the same
// bytes (all-or-nothing replacement, reading back) and are held to at most 1.5 times
// this. The previous round's copies are removed first, and that removal flushed,
// outside the timing, so that every round makes new files.
void RemoveCopies(const TCardFileSet& files, const std::string& copyFolder) {
    for (const std::string& name : files.Names)
        ::unlink((copyFolder + name).c_str());
    platform::SyncFolder(copyFolder);
}

bool PlainCopyFlushed(const TCardFileSet& files, const std::string& copyFolder) {
    bool ok = true;
    for (std::size_t i = 0; i < files.Names.size(); ++i) {
        const int fd = ::open((copyFolder + files.Names[i]).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const std::vector<std::uint8_t>& bytes = files.Bytes[i];
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
            ok = false;
        if (fd >= 0)
            ::close(fd);
    }
    return platform::SyncFolder(copyFolder) && ok;
}

void BM_PlainCopyFlushed(benchmark::State& state) {
    TNamedDocument bench;
    const TBenchFolder& folder = bench.folder;
    const TCardFileSet files = bench.WrittenFiles();
    for (auto _ : state) {
        state.PauseTiming();
        RemoveCopies(files, folder.CopyFolder());
        state.ResumeTiming();
        if (!PlainCopyFlushed(files, folder.CopyFolder()))
            state.SkipWithError("the copy could not be written");
    }
}
BENCHMARK(BM_PlainCopyFlushed)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The card files and the plain copy in turns, so that both see the same machine (the
// load of a shared machine changes from one second to the next). The iteration time is
// the card files'; the counters give the medians and the ratio to the copy.
//
// The card files replace the previous round's set, and freeing a replaced file's room is
// not free: on a file system that discards freed blocks at once (this machine's root,
// ext4 mounted with "discard") each costs a round trip to the device. The copy into new
// files leaves its removal out; so "replace_ms" also times the copy as a user replacing
// the old copies would make it: the old files removed, then the same copy, and
// "ratio_replace" compares with that.
void BM_CardFilesAgainstPlainCopy(benchmark::State& state) {
    TNamedDocument bench;
    const TBenchFolder& folder = bench.folder;
    const TCardFileSet files = bench.WrittenFiles();
    std::vector<double> card, copy, replace;
    for (auto _ : state) {
        RemoveCopies(files, folder.CopyFolder());
        auto start = std::chrono::steady_clock::now();
        bool ok = PlainCopyFlushed(files, folder.CopyFolder());
        copy.push_back(MillisecondsSince(start));

        start = std::chrono::steady_clock::now();
        for (const std::string& name : files.Names)
            ::unlink((folder.ReplaceFolder() + name).c_str());
        ok = PlainCopyFlushed(files, folder.ReplaceFolder()) && ok;
        replace.push_back(MillisecondsSince(start));

        start = std::chrono::steady_clock::now();
        ok = bench.document.WriteKAVCardFiles(folder.LabelFolder()) == kTransferSucceeded && ok;
        card.push_back(MillisecondsSince(start));
        if (!ok) {
            state.SkipWithError("the card files or a copy could not be written");
            break;
        }
        state.SetIterationTime(card.back() / 1000);
    }
    if (card.empty())
        return;
    state.counters["card_ms"] = Median(card);
    state.counters["copy_ms"] = Median(copy);
    state.counters["replace_ms"] = Median(replace);
    state.counters["ratio"] = Median(card) / Median(copy);
    state.counters["ratio_replace"] = Median(card) / Median(replace);
}
BENCHMARK(BM_CardFilesAgainstPlainCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

// The same bytes left to the page cache.
void BM_PlainCopyCached(benchmark::State& state) {
    TNamedDocument bench;
    const TBenchFolder& folder = bench.folder;
    const TCardFileSet files = bench.WrittenFiles();
    for (auto _ : state) {
        for (std::size_t i = 0; i < files.Names.size(); ++i)
            platform::WriteWholeFile(folder.CopyFolder() + files.Names[i], files.Bytes[i], false);
    }
}
BENCHMARK(BM_PlainCopyCached)->Unit(benchmark::kMillisecond)->UseRealTime();

// The records alone, in memory.
void BM_BuildKAVRecords(benchmark::State& state) {
    TLocalisation localisation;
    TMTDataFile document(localisation);
    NameAll(document);
    std::vector<std::uint8_t> buffer;
    for (auto _ : state) {
        buffer.clear();
        for (TLabelCategory category : CategoriesOfFamily(pfKAV)) {
            const TQZLabelList& list = document.List(category);
            for (std::size_t i = 0; i < list.Count(); ++i)
                AppendCardRecord(buffer, list.Items(i).LabelName(), 32, 0x20, 936);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(document.KAVLabelCount()));
}
BENCHMARK(BM_BuildKAVRecords)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace nomenta
