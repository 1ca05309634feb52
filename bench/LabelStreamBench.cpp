// Writing and reading back as many labels as a full document holds (1,694), the
// bulk of every save and load of a label file.
#include "document/QZLabelList.h"

#include <benchmark/benchmark.h>

#include <string>

namespace nomenta {
namespace {

// The label count of a full document, used both to fill the list and as the items counted each
// round.
constexpr int kLabels = 1694;

// Numbers run from 1 to kLabels. Each name is two Chinese characters, a blank and a letter picked
// by the number modulo 26, so the names repeat every 26 labels.
void FillList(TQZLabelList& list) {
    for (int n = 1; n <= kLabels; ++n) {
        auto label = list.NewLabel();
        label->Number = n;
        label->DefaultName = "Zone " + std::to_string(n);
        list.Add(std::move(label))
            .SetLabelName(u"\u524D\u95E8 " + std::u16string(1, static_cast<char16_t>(u'A' + n % 26)));
    }
}

void BM_WriteLabels(benchmark::State& state) {
    std::int32_t maxLength = 8;
    TQZLabelList list(nullptr, maxLength);
    FillList(list);
    for (auto _ : state) {
        TMemoryStream s;
        benchmark::DoNotOptimize(list.WriteToStream(s));
        benchmark::DoNotOptimize(s.Size());
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_WriteLabels);

void BM_ReadLabels(benchmark::State& state) {
    std::int32_t maxLength = 8;
    TQZLabelList source(nullptr, maxLength);
    FillList(source);
    TMemoryStream written;
    source.WriteToStream(written);
    for (auto _ : state) {
        // A new list each round, and the written stream set back to its start, so every round
        // reads all 1,694 labels into an empty list.
        TQZLabelList list(nullptr, maxLength);
        written.SetPosition(0);
        benchmark::DoNotOptimize(list.ReadFromStream(written));
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_ReadLabels);

} // namespace
} // namespace nomenta
