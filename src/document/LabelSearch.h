#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nomenta {

class TQZLabel;

// The capital of one UTF-16 code unit (simple case mapping: one unit gives one unit,
// so that an upper-cased text has the positions of the text). Surrogates and
// characters without a single-character capital come back unchanged.
char16_t SearchUpperCase(char16_t unit);
std::u16string SearchUpperCase(std::u16string_view text);

// One search text and the rule by which a label name contains it: the text occurs
// anywhere in the name, both upper-cased. Only the label name is searched (neither
// the default name nor the number), and an empty name or an empty search text never
// matches.
class TLabelSearch {
public:
    TLabelSearch() = default;
    explicit TLabelSearch(std::u16string_view text);

    // The search text, upper-cased; empty for a search that matches nothing.
    const std::u16string& UpperText() const { return upperText_; }
    bool Empty() const { return upperText_.empty(); }

    // The position of the first occurrence in the name (in UTF-16 units), or npos.
    std::size_t Find(std::u16string_view labelName, std::size_t from = 0) const;
    bool Matches(std::u16string_view labelName) const { return Find(labelName) != std::u16string_view::npos; }
    bool Matches(const TQZLabel& label) const;
    // Every occurrence in the name as (position, length), left to right, none overlapping.
    std::vector<std::pair<std::size_t, std::size_t>> Occurrences(std::u16string_view labelName) const;

private:
    std::u16string upperText_;
};

// A hit: the grid (0 = the first tab) and the row in that grid's displayed order.
struct TSearchHit {
    int Grid = -1;
    int Row = -1;
    friend bool operator==(const TSearchHit&, const TSearchHit&) = default;
};

// The labels of one grid in its displayed order; a row without a label may be null.
using TGridLabels = std::vector<const TQZLabel*>;

// Collects the hits of a search over every grid, in the order the user steps through
// them: the active grid from its focused row (included) to its end, then the other
// grids in tab order, wrapping from the last to the first, each from its first row to
// its last, and last the active grid's rows above the focused one. Without a focused
// row (-1, or a row past the end) the active grid is searched once, from its first
// row. An active grid that does not exist gives no hits.
std::vector<TSearchHit> CollectSearchHits(const std::vector<TGridLabels>& grids, int activeGrid, int focusedRow,
                                          const TLabelSearch& search);

} // namespace nomenta
