/*
 * Times the card-text encoding and the two conversions between code page 936 and UTF-16 on one
 * fixed sixteen-character name, and the one-character lookup into GB2312 over a run of code units.
 * Each of the first three counts sixteen items a round, so their items per second read as
 * characters per second.
 */
#include "localisation/CodePages.h"

#include <benchmark/benchmark.h>

namespace {

// A label name as long as a KAV record holds, 16 Chinese characters in code page
// 936: "一楼东侧走廊被动红外探测器第二号" (first floor east corridor PIR detector no. 2).
std::string ChineseName() {
    return "\xD2\xBB\xC2\xA5\xB6\xAB\xB2\xE0\xD7\xDF\xC0\xC8\xB1\xBB\xB6\xAF"
           "\xBA\xEC\xCD\xE2\xCC\xBD\xB2\xE2\xC6\xF7\xB5\xDA\xB6\xFE\xBA\xC5";
}

void BM_EncodeCardText(benchmark::State& state) {
    const std::string name = ChineseName();
    for (auto _ : state)
        benchmark::DoNotOptimize(nomenta::EncodeCardText(name));
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_EncodeCardText);

void BM_WideToCodePage936(benchmark::State& state) {
    // The wide text is made once, before the timing, by converting the same name from 936, so only
    // the way back is timed.
    const std::u16string wide = nomenta::CodePageToWide(ChineseName(), 936);
    for (auto _ : state)
        benchmark::DoNotOptimize(nomenta::WideToCodePage(wide, 936));
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_WideToCodePage936);

void BM_CodePageToWide936(benchmark::State& state) {
    const std::string name = ChineseName();
    for (auto _ : state)
        benchmark::DoNotOptimize(nomenta::CodePageToWide(name, 936));
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_CodePageToWide936);

void BM_UnicodeToGB2312(benchmark::State& state) {
    char16_t unit = 0x4E00;
    for (auto _ : state) {
        benchmark::DoNotOptimize(nomenta::UnicodeToGB2312(unit));
        // Steps one code unit a round from 0x4E00 up to 0x9FA5 and then wraps back to 0x4E00, so
        // no two rounds in a row look up the same character.
        unit = unit == 0x9FA5 ? 0x4E00 : static_cast<char16_t>(unit + 1);
    }
}
BENCHMARK(BM_UnicodeToGB2312);

} // namespace
