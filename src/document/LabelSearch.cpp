/*
 * Gives a case-insensitive substring search over label names by upper-casing both sides through
 * one table covering all 65536 UTF-16 code units, built on first use. TLabelSearch upper-cases its
 * text once, when it is constructed. Find compares each code unit of a name through the table.
 * CollectSearchHits walks the grids in wrap-around order, starting at the focused row.
 */
#include "document/LabelSearch.h"

#include "document/QZLabel.h"
#include "document/UpperCaseTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace nomenta {

namespace {

// The capital of every code unit, made once from the runs: a search upper-cases every
// character of every label name, and one look-up each keeps that fast.
using TUpperCaseMap = std::array<char16_t, 0x10000>;

// Starts as the identity map. Each run then maps every Stride-th unit from First to Last by adding
// Delta, and units outside all runs map to themselves.
std::unique_ptr<TUpperCaseMap> MakeUpperCaseMap() {
    auto map = std::make_unique<TUpperCaseMap>();
    for (std::size_t unit = 0; unit < map->size(); ++unit)
        (*map)[unit] = static_cast<char16_t>(unit);
    for (const uppercase::TUpperCaseRun& run : uppercase::kRuns)
        for (std::uint32_t unit = run.First; unit <= run.Last; unit += run.Stride)
            (*map)[unit] = static_cast<char16_t>(static_cast<std::int32_t>(unit) + run.Delta);
    return map;
}

const TUpperCaseMap& UpperCaseMap() {
    // Built once, on first use: function-local static initialisation is thread-safe. The 128 KiB
    // table lives on the heap.
    static const std::unique_ptr<TUpperCaseMap> map = MakeUpperCaseMap();
    return *map;
}

} // namespace

char16_t SearchUpperCase(char16_t unit) {
    return UpperCaseMap()[unit];
}

std::u16string SearchUpperCase(std::u16string_view text) {
    std::u16string result(text);
    for (char16_t& unit : result)
        unit = SearchUpperCase(unit);
    return result;
}

TLabelSearch::TLabelSearch(std::u16string_view text) : upperText_(SearchUpperCase(text)) {}

// A straight scan: each start position whose upper-cased unit equals the first search unit is
// extended one unit at a time. Empty search text, a name shorter than the text, or a from past the
// last possible start all give npos.
std::size_t TLabelSearch::Find(std::u16string_view labelName, std::size_t from) const {
    const std::size_t length = upperText_.size();
    if (length == 0 || labelName.size() < length)
        return std::u16string_view::npos;
    const TUpperCaseMap& upper = UpperCaseMap();
    const char16_t first = upperText_.front();
    for (std::size_t start = from; start + length <= labelName.size(); ++start) {
        if (upper[labelName[start]] != first)
            continue;
        std::size_t matched = 1;
        while (matched < length && upper[labelName[start + matched]] == upperText_[matched])
            ++matched;
        if (matched == length)
            return start;
    }
    return std::u16string_view::npos;
}

bool TLabelSearch::Matches(const TQZLabel& label) const {
    return Matches(label.LabelName());
}

// Matches do not overlap, because the next search starts after the whole match: "aa" in "aaaa" is
// found at 0 and 2, not at 1.
std::vector<std::pair<std::size_t, std::size_t>> TLabelSearch::Occurrences(std::u16string_view labelName) const {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t at = Find(labelName); at != std::u16string_view::npos;
         at = Find(labelName, at + upperText_.size()))
        found.emplace_back(at, upperText_.size());
    return found;
}

// Order: the active grid from the focused row to its end, then each other grid once, cycling from
// the next one, then the active grid's rows above the focused row. With three grids, active grid 1
// and focused row 5, that is grid 1 from row 5, grid 2, grid 0, then grid 1 rows 0 to 4. Null
// label pointers are skipped.
std::vector<TSearchHit> CollectSearchHits(const std::vector<TGridLabels>& grids, int activeGrid, int focusedRow,
                                          const TLabelSearch& search) {
    std::vector<TSearchHit> hits;
    const int gridCount = static_cast<int>(grids.size());
    if (activeGrid < 0 || activeGrid >= gridCount || search.Empty())
        return hits;
    const auto searchRows = [&](int grid, int from, int to) {
        const TGridLabels& labels = grids[static_cast<std::size_t>(grid)];
        to = std::min(to, static_cast<int>(labels.size()));
        for (int row = std::max(from, 0); row < to; ++row) {
            const TQZLabel* label = labels[static_cast<std::size_t>(row)];
            if (label && search.Matches(*label))
                hits.push_back({grid, row});
        }
    };
    const int activeRows = static_cast<int>(grids[static_cast<std::size_t>(activeGrid)].size());
    const bool focused = focusedRow >= 0 && focusedRow < activeRows;
    searchRows(activeGrid, focused ? focusedRow : 0, activeRows);
    for (int step = 1; step < gridCount; ++step) {
        const int grid = (activeGrid + step) % gridCount;
        searchRows(grid, 0, static_cast<int>(grids[static_cast<std::size_t>(grid)].size()));
    }
    if (focused)
        searchRows(activeGrid, 0, focusedRow);
    return hits;
}

} // namespace nomenta
