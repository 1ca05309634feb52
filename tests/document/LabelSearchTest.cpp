/*
 * Tests the label search. A TLabelSearch built from a text matches label names by containment
 * without regard to case, and reports where its text occurs. CollectSearchHits walks lists of grid
 * labels, starting at the focused row of the active grid and wrapping around. The match and order
 * cases run as parameterised suites whose instances are reported by each case's Name. The order
 * cases build their grids through a helper that owns the labels while the grids hold only raw
 * pointers.
 */
#include "document/LabelSearch.h"

#include "document/QZLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nomenta {
namespace {

// Matches is the expected result of searching SearchText in LabelName; Name only labels the
// generated test instance.
struct MatchCase {
    const char* Name;
    std::u16string SearchText;
    std::u16string LabelName;
    bool Matches;
};

class LabelSearchMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(LabelSearchMatch, ContainmentWithoutRegardToCase) {
    const MatchCase& c = GetParam();
    // This checks the overload that takes a bare name string; the overload taking a TQZLabel is
    // checked separately below.
    EXPECT_EQ(TLabelSearch(c.SearchText).Matches(c.LabelName), c.Matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelSearchMatch,
    testing::Values(
        MatchCase{"LowerFindsMixed", u"door", u"Front Door", true},
        MatchCase{"LowerFindsUpper", u"door", u"DOOR 2", true},
        MatchCase{"UpperFindsLower", u"DOOR", u"back door", true}, MatchCase{"Middle", u"ont d", u"Front Door", true},
        MatchCase{"WholeName", u"front door", u"Front Door", true}, MatchCase{"NotContained", u"door", u"Dor", false},
        MatchCase{"LongerThanName", u"doors", u"Door", false}, MatchCase{"EmptyNameNeverMatches", u"door", u"", false},
        MatchCase{"EmptyTextMatchesNothing", u"", u"Door", false},
        // The text is not trimmed: its blank must be in the name too.
        MatchCase{"BlankIsPartOfTheText", u"door ", u"Front Door", false},
        MatchCase{"BlankFound", u"t d", u"Front Door", true}, MatchCase{"RepeatAfterFalseStart", u"aab", u"aaab", true},
        MatchCase{"Chinese", u"\u524D\u95E8", u"\u524D\u95E8 1", true},
        MatchCase{"ChineseOther", u"\u540E\u95E8", u"\u524D\u95E8 1", false},
        MatchCase{"LatinAccents", u"\u00E9tage", u"\u00C9TAGE 2", true},
        MatchCase{"Greek", u"\u03B1\u03B2", u"\u0391\u0392\u0393", true},
        MatchCase{"Cyrillic", u"\u0434\u0432\u0435\u0440\u044C", u"\u0414\u0412\u0415\u0420\u042C", true},
        MatchCase{"FullwidthLatin", u"\uFF41", u"\uFF21\uFF22", true},
        // Sharp s has no one-letter capital: it keeps its case and finds only itself.
        MatchCase{"SharpSIsNotSS", u"\u00DF", u"STRASSE", false},
        MatchCase{"SharpSFindsItself", u"\u00DF", u"Stra\u00DFe", true},
        MatchCase{"DigitsAsTheyAre", u"12", u"Zone 12", true}),
    [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.Name); });

// Only the name set through SetLabelName is searched. DefaultName and Number stay out even when
// they hold the search text, as "Door 12" shows for both "door" and "12".
TEST(LabelSearch, OnlyTheLabelNameIsSearched) {
    TQZLabel label;
    label.Number = 12;
    label.DefaultName = "Door 12";
    const TLabelSearch door(u"door");
    EXPECT_FALSE(door.Matches(label)) << "the default name is not searched";
    EXPECT_FALSE(TLabelSearch(u"12").Matches(label)) << "nor the number";
    label.SetLabelName(u"Back door");
    EXPECT_TRUE(door.Matches(label));
}

// The input holds a surrogate pair, and the size check shows that each UTF-16 unit maps to exactly
// one unit. So sharp s stays as it is, the pair passes through unchanged, and positions found in
// the upper-cased text line up with the original.
TEST(LabelSearch, UpperCaseKeepsTheLengthAndSurrogates) {
    const std::u16string text = u"a\u00DF\u00E0\u0101\u0103\u0430\U0001F600z";
    const std::u16string upper = SearchUpperCase(text);
    ASSERT_EQ(upper.size(), text.size());
    EXPECT_EQ(upper, u"A\u00DF\u00C0\u0100\u0102\u0410\U0001F600Z");
    // Every second character of a stride-two run has no capital of its own.
    EXPECT_EQ(SearchUpperCase(u'\u0100'), u'\u0100');
    // A character with no case, such as this CJK one, comes back unchanged.
    EXPECT_EQ(SearchUpperCase(u'\u4E2D'), u'\u4E2D');
}

// Occurrences yields (start, length) pairs, and a match consumes its units. "AaAab aA" upper-cases
// to "AAAAB AA": the match at 0 takes units 0 and 1, the search resumes at 2 for {2,2}, and the
// next match is at 6. In "aAa" the middle unit is used by {0,2}, so no second match starts at 1.
TEST(LabelSearch, OccurrencesDoNotOverlap) {
    const TLabelSearch search(u"aa");
    using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(search.Occurrences(u"AaAab aA"), (Ranges{{0, 2}, {2, 2}, {6, 2}}));
    EXPECT_EQ(search.Occurrences(u"aAa"), (Ranges{{0, 2}}));
    EXPECT_TRUE(search.Occurrences(u"a").empty());
    // A default-constructed search has empty text and, like the empty-text match case, finds
    // nothing.
    EXPECT_TRUE(TLabelSearch().Occurrences(u"aa").empty());
}

// Grids of labels named by one letter each; "x" marks a match for the search "x".
class Grids {
public:
    // Each string is one grid and each character one row. A '.' leaves that row's label unnamed;
    // any other character becomes its one-letter name. labels_ keeps every label alive, so a Grids
    // must outlive any use of the raw pointers in grids.
    explicit Grids(const std::vector<std::u16string>& names) {
        for (const std::u16string& gridNames : names) {
            TGridLabels grid;
            for (char16_t name : gridNames) {
                auto label = std::make_unique<TQZLabel>();
                if (name != u'.')
                    label->SetLabelName(std::u16string(1, name));
                grid.push_back(label.get());
                labels_.push_back(std::move(label));
            }
            grids.push_back(std::move(grid));
        }
    }
    std::vector<TGridLabels> grids;

private:
    std::vector<std::unique_ptr<TQZLabel>> labels_;
};

// FocusedRow -1, or a row past the end of the active grid, means no focus. Hits lists the expected
// (grid, row) pairs in visiting order.
struct OrderCase {
    const char* Name;
    std::vector<std::u16string> Names;
    int ActiveGrid;
    int FocusedRow;
    std::vector<TSearchHit> Hits;
};

class LabelSearchOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(LabelSearchOrder, StartsAtTheFocusedRowAndWrapsAround) {
    const OrderCase& c = GetParam();
    const Grids grids(c.Names);
    // The search text is "X" while the names are a lower-case "x", so every hit also exercises the
    // case folding.
    EXPECT_EQ(CollectSearchHits(grids.grids, c.ActiveGrid, c.FocusedRow, TLabelSearch(u"X")), c.Hits);
}

// In EarlierRowsOfTheActiveGridLast, grid 1 is focused at row 3. Rows 3, 4 and 6 of grid 1 come
// first, then grid 2, then the walk wraps to grid 0, and rows 0 and 1 of grid 1, which lie before
// the focus, come last. An active grid of -1, or one at or past the grid count, gives no hits even
// when labels match.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelSearchOrder,
    testing::Values(
        OrderCase{"FromTheFirstGridWithoutFocus", {u"x.x", u".x", u"x"}, 0, -1, {{0, 0}, {0, 2}, {1, 1}, {2, 0}}},
        OrderCase{"FocusedRowFirstAndIncluded", {u"x.x.x", u"x"}, 0, 2, {{0, 2}, {0, 4}, {1, 0}, {0, 0}}},
        OrderCase{"EarlierRowsOfTheActiveGridLast",
                  {u"x", u"xx.xx.x", u"x"},
                  1,
                  3,
                  {{1, 3}, {1, 4}, {1, 6}, {2, 0}, {0, 0}, {1, 0}, {1, 1}}},
        OrderCase{"WrapsFromTheLastGrid", {u"x", u".", u"x"}, 2, 0, {{2, 0}, {0, 0}}},
        OrderCase{"NoFocusInALaterGrid", {u"x", u".x", u"x"}, 1, -1, {{1, 1}, {2, 0}, {0, 0}}},
        OrderCase{"FocusPastTheEndIsNoFocus", {u"x", u"x"}, 1, 7, {{1, 0}, {0, 0}}},
        OrderCase{"EmptyGridsAreSkipped", {u"", u"x", u""}, 0, -1, {{1, 0}}},
        OrderCase{"NoActiveGrid", {u"x"}, -1, 0, {}}, OrderCase{"ActiveGridMissing", {u"x"}, 1, 0, {}},
        OrderCase{"NoMatches", {u"..", u"."}, 0, 1, {}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.Name); });

// Null rows are passed over. The focused row 2 is itself null, so the walk wraps within grid 0
// back to row 1 to find the single hit.
TEST(LabelSearch, NullRowsAreSkipped) {
    TQZLabel label;
    label.SetLabelName(u"x");
    const std::vector<TGridLabels> grids = {{nullptr, &label, nullptr}};
    EXPECT_EQ(CollectSearchHits(grids, 0, 2, TLabelSearch(u"x")), (std::vector<TSearchHit>{{0, 1}}));
}

} // namespace
} // namespace nomenta
