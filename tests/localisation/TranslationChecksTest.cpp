/*
 * Tests the translation checks and the label length table behind them. CheckTranslation compares
 * one translation with its default text, under rules built for a code page, and returns a list of
 * failures; each failure holds a check kind and a one-line reason. The parameterised cases each
 * expect at most one failing check. Two tests tie LabelWordLimits to the label categories and to a
 * new document's MaxLabelLength. The last test runs CheckEntries over a whole list, which counts
 * the translated texts and collects the failing rows in order.
 */
#include "localisation/TranslationChecks.h"
#include "document/LabelCategories.h"
#include "document/LabelWordLimits.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"
#include "localisation/TranslatedEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>

namespace nomenta {
namespace {

// One row of the parameter table. TextId picks the rules that apply: 201 and 203 are label words
// with length limits, while 1 has no entry in LabelWordLimits.
struct CheckCase {
    const char* Name;
    int TextId;
    std::u16string Default;
    std::u16string Translation;
    // Passed to TranslationCheckRules. The cases use 936 for Chinese text and 1252 for Western
    // text, which decides what the CodePage check accepts.
    int CodePage;
    std::optional<TTranslationCheck> Fails; // the one check that fails, or none
    // Lets gtest label a failing instance by Name rather than dumping the UTF-16 strings.
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.Name; }
};

class TranslationChecks : public testing::TestWithParam<CheckCase> {};

// Each reason must be non-empty and on one line, because JoinReasons prints several reasons
// together.
TEST_P(TranslationChecks, FailsExactlyTheCheckThatIsBroken) {
    const CheckCase& c = GetParam();
    const auto failures = CheckTranslation(c.TextId, c.Default, c.Translation, TranslationCheckRules(c.CodePage));
    if (!c.Fails) {
        EXPECT_TRUE(failures.empty()) << JoinReasons(failures);
        return;
    }
    // ASSERT rather than EXPECT, so failures[0] is never read from an empty list.
    ASSERT_EQ(failures.size(), 1u) << JoinReasons(failures);
    EXPECT_EQ(failures[0].Check, *c.Fails);
    EXPECT_FALSE(failures[0].Reason.empty());
    EXPECT_EQ(failures[0].Reason.find('\n'), std::string::npos);
}

using enum TTranslationCheck;

// Cases that show the rules. An empty translation passes even though [File] is missing. Markers
// count by name and number, not by order: "[A] or [A]" needs [A] twice. A "[" that is never closed
// is not a marker. "(&O)" keeps a mnemonic, and "&&" is a plain ampersand. U+3000 counts as a
// blank, and the full-width punctuation counts as its ASCII form. "..." matches "…" but not ".".
// For text 201, four ideographs pass and five fail, while the same text under id 1 is not checked
// for length.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationChecks,
    testing::Values(
        CheckCase{"NotTranslatedYet", 1, u"Open [File]:", u"", 936, std::nullopt},
        CheckCase{"AllKept", 1, u"Delete [Name]?", u"\u5220\u9664 [Name]\uFF1F", 936, std::nullopt},
        CheckCase{"MarkerMissing", 1, u"Delete [Name]", u"\u5220\u9664", 936, PlaceMarkers},
        CheckCase{"MarkerOnceOfTwice", 1, u"[A] or [A]", u"[A] \u6216", 936, PlaceMarkers},
        CheckCase{"MarkerRenamed", 1, u"Copy [Src]", u"\u590D\u5236 [Quelle]", 936, PlaceMarkers},
        CheckCase{"MarkersReordered", 1, u"[A] to [B]", u"[B] \u5230 [A]", 936, std::nullopt},
        CheckCase{"UnclosedBracketIsNoMarker", 1, u"a [b", u"x", 936, std::nullopt},
        CheckCase{"MnemonicKept", 1, u"&Open", u"\u6253\u5F00(&O)", 936, std::nullopt},
        CheckCase{"MnemonicLost", 1, u"&Open", u"\u6253\u5F00", 936, Accelerators},
        CheckCase{"MnemonicAdded", 1, u"Open", u"\u6253\u5F00(&O)", 936, Accelerators},
        CheckCase{"DoubleAmpersandIsPlain", 1, u"R&&D", u"\u7814\u53D1", 936, std::nullopt},
        CheckCase{"LeadingBlankLost", 1, u" Zone", u"\u9632\u533A", 936, SurroundingBlanks},
        CheckCase{"TrailingBlankAdded", 1, u"Zone", u"\u9632\u533A ", 936, SurroundingBlanks},
        CheckCase{"IdeographicSpaceIsABlank", 1, u"Zone ", u"\u9632\u533A\u3000", 936, std::nullopt},
        CheckCase{"FullWidthColon", 1, u"Name:", u"\u540D\u79F0\uFF1A", 936, std::nullopt},
        CheckCase{"IdeographicFullStop", 1, u"Done.", u"\u5B8C\u6210\u3002", 936, std::nullopt},
        CheckCase{"FullWidthQuestion", 1, u"Save?", u"\u4FDD\u5B58\uFF1F", 936, std::nullopt},
        CheckCase{"FullWidthExclamation", 1, u"Stop!", u"\u505C\uFF01", 936, std::nullopt},
        CheckCase{"EllipsisEitherForm", 1, u"Open...", u"\u6253\u5F00\u2026", 936, std::nullopt},
        CheckCase{"QuestionBecomesStop", 1, u"Save changes?", u"\u4FDD\u5B58\u3002", 936, EndingPunctuation},
        CheckCase{"ColonLost", 1, u"Name:", u"\u540D\u79F0", 936, EndingPunctuation},
        CheckCase{"StopAdded", 1, u"Zones", u"Zonen.", 1252, EndingPunctuation},
        CheckCase{"EllipsisIsNotAStop", 1, u"Open...", u"Ouvrir.", 1252, EndingPunctuation},
        CheckCase{"LabelWordFits", 201, u"Zone", u"\u9632\u533A", 936, std::nullopt},
        CheckCase{"LabelWordWithThreeDigitsTooLong", 201, u"Zone", u"\u9632\u533A\u533A\u533A\u533A", 936, LabelLength},
        CheckCase{"LabelWordAtTheLimit", 201, u"Zone", u"\u9632\u533A\u533A\u533A", 936, std::nullopt},
        CheckCase{"SiteNameHasNoNumber", 203, u"Site Name", u"\u7AD9\u70B9\u540D\u79F0\u7AD9\u70B9\u540D\u79F0", 936,
                  std::nullopt},
        CheckCase{"SiteNameTooLong", 203, u"Site Name", u"Standortname", 1252, LabelLength},
        CheckCase{"SameWordElsewhereIsNoLabel", 1, u"Zone", u"\u9632\u533A\u533A\u533A\u533A", 936, std::nullopt},
        CheckCase{"ChineseInWesternCodePage", 1, u"Zone", u"Zone \u9632", 1252, CodePage},
        CheckCase{"LatinInWesternCodePage", 1, u"Zone", u"Zon\u00E9", 1252, std::nullopt},
        CheckCase{"ThaiNotInChineseCodePage", 1, u"Zone", u"\u0E01", 936, CodePage},
        CheckCase{"QuestionMarkItselfIsFine", 1, u"Why?", u"Warum?", 1252, std::nullopt}));

// The of helper gives the NumberWidth of the first entry with that TextId, or -1 when there is
// none. The loop then requires an entry for the word of every category.
TEST(LabelWordLimits, TakeTheWidestNumberOfEveryCategoryThatSharesTheWord) {
    const auto limits = LabelWordLimits();
    const auto of = [&](int id) {
        auto it = std::find_if(limits.begin(), limits.end(), [&](const TLabelWordLimit& l) { return l.TextId == id; });
        return it == limits.end() ? -1 : it->NumberWidth;
    };
    EXPECT_EQ(of(201), 3); // zones: three digits on KAV, two on DL/NX
    EXPECT_EQ(of(200), 3); // users
    EXPECT_EQ(of(194), 1); // areas 1 to 8
    EXPECT_EQ(of(203), 0); // the site name stands alone
    EXPECT_EQ(of(204), 2); // outputs
    EXPECT_EQ(of(1), -1);
    for (const TCategoryInfo& info : LabelCategories())
        EXPECT_NE(of(info.WordTextId), -1) << info.Name;
}

// The MaxLength of every entry must equal the MaxLabelLength of a freshly made document, so the
// table follows the document's setting.
TEST(LabelWordLimits, AreTheLengthOfANewDocumentsLabels) {
    TLocalisation localisation;
    // localisation is declared first, so it is destroyed after the document that was built from
    // it.
    const auto document = std::make_unique<TMTDataFile>(localisation);
    for (const TLabelWordLimit& limit : LabelWordLimits())
        EXPECT_EQ(limit.MaxLength, document->MaxLabelLength);
}

// Translated counts 3 (entries 0, 3 and 4). Entry 1 has no translation, and entry 2 has a blank
// default, so neither is counted and neither gets a row. Row 4 fails two checks, reported in the
// order EndingPunctuation then CodePage, and the code page reason names the character as U+9632.
TEST(CheckEntries, CountsTranslatedTextsAndListsTheFailingOnes) {
    TLTranslatedList entries;
    // Builds an entry and moves its ownership into the list.
    const auto add = [&](int index, std::u16string defaultText, std::u16string translation) {
        auto entry = std::make_unique<TLTranslated>();
        entry->Index = index;
        entry->SetDefaultText(defaultText);
        entry->SetTranslatedText(translation);
        entries.Add(std::move(entry));
    };
    add(0, u"Save?", u"Sichern?");   // passes
    add(1, u"Open", u"");            // not translated
    add(2, u"  ", u"x");             // no row: a blank default
    add(3, u"&File", u"Datei");      // fails: the mnemonic
    add(4, u"Name:", u"Nom \u9632"); // fails twice: colon and code page
    const TLanguageCheck check = CheckEntries(entries, TranslationCheckRules(1252));
    EXPECT_EQ(check.Translated, 3);
    ASSERT_EQ(check.Failing.size(), 2u);
    EXPECT_EQ(check.Failing[0].Row, 3);
    EXPECT_EQ(check.Failing[1].Row, 4);
    ASSERT_EQ(check.Failing[1].Failures.size(), 2u);
    EXPECT_EQ(check.Failing[1].Failures[0].Check, TTranslationCheck::EndingPunctuation);
    EXPECT_EQ(check.Failing[1].Failures[1].Check, TTranslationCheck::CodePage);
    EXPECT_NE(check.Failing[1].Failures[1].Reason.find("U+9632"), std::string::npos);
}

} // namespace
} // namespace nomenta
