// Writing every card file of a full KAV document (1,474 labels, 18 files) the way a
// transfer does, without the transfer window's pause after each step: records built,
// written to the temporary folder, copied to the card's label folder and flushed there.
// Beside it, a plain copy of the same bytes into a folder, with and without flushing,
// and the record building alone.
#include "card/CardFiles.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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
        fs::create_directories(root_ / "documents");
    }
    ~TBenchFolder() { fs::remove_all(root_); }
    std::string LabelFolder() const { return (root_ / "card" / "QZ80" / "Label").string() + "/"; }
    std::string CopyFolder() const { return (root_ / "copy").string() + "/"; }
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

void BM_WriteKAVCardFiles(benchmark::State& state) {
    TBenchFolder folder;
    TLocalisation localisation;
    localisation.DataFolder = folder.DataFolder();
    localisation.LabelCodePage = 936;
    TMTDataFile document(localisation);
    NameAll(document);
    for (auto _ : state) {
        if (document.WriteKAVCardFiles(folder.LabelFolder()) != kTransferSucceeded)
            state.SkipWithError("the card files could not be written");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(document.KAVLabelCount()));
}
BENCHMARK(BM_WriteKAVCardFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes as plain files, each forced to the device, the folder flushed once:
// what any program that leaves the card safe to pull out must at least do.
void BM_PlainCopyFlushed(benchmark::State& state) {
    TBenchFolder folder;
    TLocalisation localisation;
    localisation.DataFolder = folder.DataFolder();
    localisation.LabelCodePage = 936;
    TMTDataFile document(localisation);
    NameAll(document);
    document.WriteKAVCardFiles(folder.LabelFolder());
    const TCardFileSet files = ReadFiles(folder.LabelFolder());
    for (auto _ : state) {
        for (std::size_t i = 0; i < files.Names.size(); ++i)
            platform::WriteWholeFile(folder.CopyFolder() + files.Names[i], files.Bytes[i], true);
        platform::SyncFolder(folder.CopyFolder());
    }
}
BENCHMARK(BM_PlainCopyFlushed)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes left to the page cache.
void BM_PlainCopyCached(benchmark::State& state) {
    TBenchFolder folder;
    TLocalisation localisation;
    localisation.DataFolder = folder.DataFolder();
    localisation.LabelCodePage = 936;
    TMTDataFile document(localisation);
    NameAll(document);
    document.WriteKAVCardFiles(folder.LabelFolder());
    const TCardFileSet files = ReadFiles(folder.LabelFolder());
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
