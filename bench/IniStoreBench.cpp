// The ini store behind language files and the card's ini files: lookups in the shape
// of a language file (one section of many keys) and of a large "label.ini" (many
// small sections), and the heap a 10 MB file holds once loaded and looked up.
#include "localisation/MemIniStream.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using nomenta::TMemIniStream;
using nomenta::TMemoryStream;

TMemoryStream StreamOf(const std::string& text) {
    return TMemoryStream(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string SectionName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "Section%06d", i);
    return name;
}

// About 73 bytes a section: 140,000 sections make a 10 MB file.
std::string LabelIniText(int sections) {
    std::string text;
    text.reserve(static_cast<std::size_t>(sections) * 74);
    for (int i = 0; i < sections; ++i)
        text += "[" + SectionName(i) + "]\r\nName=Front door number " + std::to_string(100000 + i) +
                "\r\nProduct=7\r\nLang=19\r\n\r\n";
    return text;
}

// One section of keys as a language file holds its texts.
std::string LanguageText(int keys) {
    std::string text = "[<<Translated Text>>]\r\n";
    for (int i = 0; i < keys; ++i)
        text += "TextKey" + std::to_string(i) + "=0055006E007400690074006C00650064\r\n";
    return text;
}

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

void BM_LanguageFileKeyLookup(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    TMemoryStream stream = StreamOf(LanguageText(keys));
    const TMemIniStream store(&stream);
    std::vector<std::string> names;
    for (int i = 0; i < keys; ++i)
        names.push_back("textkey" + std::to_string(i));
    for (auto _ : state)
        for (const std::string& name : names)
            benchmark::DoNotOptimize(store.GetString("<<Translated Text>>", name));
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_LanguageFileKeyLookup)->Arg(600)->Arg(5000);

void BM_LabelIniSectionLookup(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    TMemoryStream stream = StreamOf(LabelIniText(sections));
    const TMemIniStream store(&stream);
    std::vector<std::string> names;
    for (int i = 0; i < sections; i += 97)
        names.push_back(SectionName(i));
    for (auto _ : state)
        for (const std::string& name : names)
            benchmark::DoNotOptimize(store.GetString(name, "Name"));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(BM_LabelIniSectionLookup)->Arg(1000)->Arg(140000);

// Loads a file of range(0) sections and looks a key up in every one of them; the
// counters give the file's size and the heap the loaded store holds.
void BM_LabelIniLoadMemory(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    const std::string text = LabelIniText(sections);
    std::size_t held = 0;
    for (auto _ : state) {
        TMemoryStream stream = StreamOf(text);
        const std::size_t before = HeapInUse();
        auto store = std::make_unique<TMemIniStream>(&stream);
        for (int i = 0; i < sections; ++i)
            benchmark::DoNotOptimize(store->GetString(i, "Lang"));
        held = HeapInUse() - before;
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["heap_MB"] = static_cast<double>(held) / 1e6;
    state.counters["heap_per_file_byte"] = static_cast<double>(held) / static_cast<double>(text.size());
}
BENCHMARK(BM_LabelIniLoadMemory)->Arg(14000)->Arg(140000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A language file made of nothing but empty section headers: 1,000,000 in 10 MB.
void BM_EmptySectionsLoadMemory(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < sections; ++i)
        text += "[" + std::to_string(100000 + i % 900000) + "]\r\n";
    std::size_t held = 0;
    for (auto _ : state) {
        TMemoryStream stream = StreamOf(text);
        const std::size_t before = HeapInUse();
        auto store = std::make_unique<TMemIniStream>(&stream);
        benchmark::DoNotOptimize(store->GetString("<<Information>>", "Code Page"));
        held = HeapInUse() - before;
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["heap_MB"] = static_cast<double>(held) / 1e6;
}
BENCHMARK(BM_EmptySectionsLoadMemory)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The worst text for the store: the largest ini file that is read (16 MB) made of
// the shortest sections there are, "[x]" and a line break, each then looked up.
void BM_WorstCaseLoadMemory(benchmark::State& state) {
    std::string text;
    while (text.size() + 4 <= nomenta::kMaxIniFileBytes)
        text += "[x]\n";
    std::size_t held = 0;
    for (auto _ : state) {
        TMemoryStream stream = StreamOf(text);
        const std::size_t before = HeapInUse();
        auto store = std::make_unique<TMemIniStream>(&stream);
        benchmark::DoNotOptimize(store->GetString("x", "y"));
        held = HeapInUse() - before;
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["heap_MB"] = static_cast<double>(held) / 1e6;
}
BENCHMARK(BM_WorstCaseLoadMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
