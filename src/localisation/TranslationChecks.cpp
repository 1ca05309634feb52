/*
 * Compares each translation with its default text and collects one failure, with a UTF-8 reason,
 * per mismatch. CheckTranslation runs the checks one after another into a single vector, in the
 * order the TTranslationCheck values are declared. CheckEntries runs it over an entry list and
 * records failing entries by row, and JoinReasons turns one entry's failures into lines of text.
 */
#include "localisation/TranslationChecks.h"

#include "localisation/CodePages.h"
#include "localisation/TranslatedEntry.h"
#include "platform/CodePageConversion.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace nomenta {

namespace {

// Code page 65001 is UTF-8, the encoding of TTranslationFailure::Reason.
std::string Utf8(std::u16string_view text) {
    return platform::Utf16ToCodePage(text, 65001);
}

std::string Quoted(std::u16string_view text) {
    return "\"" + Utf8(text) + "\"";
}

// The "[...]" markers of a text in order of appearance, each with its count.
std::map<std::u16string, int> PlaceMarkers(std::u16string_view text) {
    // Keyed by the marker with its brackets, so "[n] of [n]" gives {"[n]": 2}; the map orders keys
    // by text, and the comparison only needs the counts.
    std::map<std::u16string, int> markers;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = text.find(u'[', from);
        if (open == std::u16string_view::npos)
            break;
        // An unclosed "[" ends the scan, so "a [b" has no markers. The search for "]" starts just
        // after "[", so "[x[y]" is one marker.
        const std::size_t close = text.find(u']', open + 1);
        if (close == std::u16string_view::npos)
            break;
        ++markers[std::u16string(text.substr(open, close - open + 1))];
        from = close + 1;
    }
    return markers;
}

// "&x" is a mnemonic, "&&" a plain ampersand; a trailing "&" marks nothing.
int Accelerators(std::u16string_view text) {
    int count = 0;
    // Stopping one unit short of the end is what leaves a trailing "&" uncounted.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            ++count;
        // Skips the unit after every "&": "&&&a" counts once, because "&&" is consumed first and
        // then "&a" counts.
        ++i;
    }
    return count;
}

bool IsBlank(char16_t c) {
    // Space, tab, no-break space and ideographic space.
    return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u3000';
}

enum class TEnding { None, FullStop, Colon, Question, Exclamation, Ellipsis };

// The closing mark of a text, trailing blanks aside. Full-width and ideographic forms
// count as their ASCII kin, and "..." as the ellipsis.
TEnding EndingOf(std::u16string_view text) {
    // Blanks go first, so "Save. " ends with a full stop.
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return TEnding::None;
    // Tested before the switch, since "..." also ends in "." and would otherwise count as a full
    // stop.
    if (text.ends_with(u"...") || text.back() == u'\u2026')
        return TEnding::Ellipsis;
    switch (text.back()) {
    case u'.':
    case u'\u3002':
    case u'\uFF0E':
        return TEnding::FullStop;
    case u':':
    case u'\uFF1A':
        return TEnding::Colon;
    case u'?':
    case u'\uFF1F':
        return TEnding::Question;
    case u'!':
    case u'\uFF01':
        return TEnding::Exclamation;
    default:
        return TEnding::None;
    }
}

const char* EndingName(TEnding ending) {
    switch (ending) {
    case TEnding::FullStop:
        return "\".\"";
    case TEnding::Colon:
        return "\":\"";
    case TEnding::Question:
        return "\"?\"";
    case TEnding::Exclamation:
        return "\"!\"";
    case TEnding::Ellipsis:
        return "\"...\"";
    case TEnding::None:
        break;
    }
    // None falls through to here, so a reason reads "ends with no closing mark".
    return "no closing mark";
}

// Characters as the touchscreen counts them: a surrogate pair is one.
int CharacterCount(std::u16string_view text) {
    int count = 0;
    // Every unit except a low surrogate counts, so a pair counts once through its high half. For
    // example, "a" followed by an emoji is 3 units but 2 characters.
    for (char16_t unit : text)
        if (unit < 0xDC00 || unit > 0xDFFF)
            ++count;
    return count;
}

std::string UnitName(char16_t unit) {
    char code[8];
    // "U+" plus four hex digits plus the terminator fits in 8 bytes, because a char16_t never
    // exceeds FFFF.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(unit));
    return code;
}

void CheckPlaceMarkers(std::u16string_view source, std::u16string_view translation,
                       std::vector<TTranslationFailure>& failures) {
    const auto expected = PlaceMarkers(source);
    const auto found = PlaceMarkers(translation);
    // Only the markers of the default text are checked. For "[n] of [m]" translated as "[n] von
    // [n]", both "[n]" (1 against 2) and "[m]" (1 against 0) fail, while a marker found only in
    // the translation is never reported.
    for (const auto& [marker, count] : expected) {
        const auto it = found.find(marker);
        const int have = it == found.end() ? 0 : it->second;
        if (have != count)
            failures.push_back({TTranslationCheck::PlaceMarkers,
                                "place marker " + Quoted(marker) + " appears " + std::to_string(count) +
                                    " time(s) in the default text, " + std::to_string(have) + " in the translation"});
    }
}

void CheckBlanks(std::u16string_view source, std::u16string_view translation,
                 std::vector<TTranslationFailure>& failures) {
    // Only the first and last units are looked at. Each end is compared on its own, so one
    // translation can give two SurroundingBlanks failures.
    const auto leading = [](std::u16string_view t) { return !t.empty() && IsBlank(t.front()); };
    const auto trailing = [](std::u16string_view t) { return !t.empty() && IsBlank(t.back()); };
    const auto says = [](bool has) { return has ? "does" : "does not"; };
    if (leading(source) != leading(translation))
        failures.push_back({TTranslationCheck::SurroundingBlanks,
                            std::string("the default text ") + says(leading(source)) +
                                " start with a blank, the translation " + says(leading(translation))});
    if (trailing(source) != trailing(translation))
        failures.push_back({TTranslationCheck::SurroundingBlanks,
                            std::string("the default text ") + says(trailing(source)) +
                                " end with a blank, the translation " + says(trailing(translation))});
}

void CheckLabelWord(int textId, std::u16string_view translation, const TTranslationCheckRules& rules,
                    std::vector<TTranslationFailure>& failures) {
    // Only text ids listed in rules.LabelWords are checked, and the first matching limit applies.
    const auto limit = std::find_if(rules.LabelWords.begin(), rules.LabelWords.end(),
                                    [&](const TLabelWordLimit& l) { return l.TextId == textId; });
    if (limit == rules.LabelWords.end())
        return;
    std::u16string label(translation);
    // The widest number is represented by NumberWidth zeros after a blank. With width 3 and
    // MaxLength 10, "Zone" becomes "Zone 000" (8, passes), while "Bereiche" becomes "Bereiche 000"
    // (12, fails).
    if (limit->NumberWidth > 0)
        label += u' ' + std::u16string(static_cast<std::size_t>(limit->NumberWidth), u'0');
    const int length = CharacterCount(label);
    if (length > limit->MaxLength)
        failures.push_back({TTranslationCheck::LabelLength,
                            "the label " + Quoted(label) + " has " + std::to_string(length) +
                                " characters, the touchscreen shows " + std::to_string(limit->MaxLength)});
}

void CheckCodePage(std::u16string_view translation, int codePage, std::vector<TTranslationFailure>& failures) {
    // The whole text passes when converting it to the code page and back gives it unchanged.
    if (CodePageToWide(WideToCodePage(translation, codePage), codePage) == translation)
        return;
    // Character by character, to name the first one the code page lacks.
    for (std::size_t i = 0; i < translation.size(); ++i) {
        std::size_t length = 1;
        // A high surrogate is converted together with the unit after it, so a pair is tested as
        // one character.
        if (translation[i] >= 0xD800 && translation[i] <= 0xDBFF && i + 1 < translation.size())
            length = 2;
        const std::u16string_view one = translation.substr(i, length);
        if (CodePageToWide(WideToCodePage(one, codePage), codePage) != one) {
            failures.push_back({TTranslationCheck::CodePage, "the character " + Quoted(one) + " (" +
                                                                 UnitName(translation[i]) + ") is not in code page " +
                                                                 std::to_string(codePage)});
            // Only the first character that fails is reported.
            return;
        }
        // Together with the loop's ++i, this steps past the second unit of a pair.
        i += length - 1;
    }
}

bool HasVisibleCharacter(std::u16string_view text) {
    // Any unit above U+0020 is visible, including a no-break space; a default text of only spaces
    // or control characters counts as having nothing to translate.
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c > u' '; });
}

} // namespace

std::vector<TTranslationFailure> CheckTranslation(int textId, std::u16string_view defaultText,
                                                  std::u16string_view translation,
                                                  const TTranslationCheckRules& rules) {
    std::vector<TTranslationFailure> failures;
    if (translation.empty())
        return failures;
    CheckPlaceMarkers(defaultText, translation, failures);
    // Only the number of mnemonics is compared, not which letters carry them.
    const int sourceMarks = Accelerators(defaultText);
    const int translatedMarks = Accelerators(translation);
    if (sourceMarks != translatedMarks)
        failures.push_back({TTranslationCheck::Accelerators, "the default text has " + std::to_string(sourceMarks) +
                                                                 " \"&\" mnemonic(s), the translation " +
                                                                 std::to_string(translatedMarks)});
    CheckBlanks(defaultText, translation, failures);
    const TEnding sourceEnding = EndingOf(defaultText);
    const TEnding translatedEnding = EndingOf(translation);
    if (sourceEnding != translatedEnding)
        failures.push_back({TTranslationCheck::EndingPunctuation,
                            std::string("the default text ends with ") + EndingName(sourceEnding) +
                                ", the translation with " + EndingName(translatedEnding)});
    CheckLabelWord(textId, translation, rules, failures);
    CheckCodePage(translation, rules.CodePage, failures);
    return failures;
}

TLanguageCheck CheckEntries(const TLTranslatedList& entries, const TTranslationCheckRules& rules) {
    TLanguageCheck result;
    for (int row = 0; row < entries.Count(); ++row) {
        const TLTranslated& entry = entries[row];
        // Skipped entries are not counted in Translated, so Translated equals the number of
        // entries that went through CheckTranslation.
        if (entry.TranslatedText().empty() || !HasVisibleCharacter(entry.DefaultText()))
            continue;
        ++result.Translated;
        // The text number, not the row, is what LabelWords ids match; the row is kept to find the
        // entry again.
        auto failures = CheckTranslation(entry.Index, entry.DefaultText(), entry.TranslatedText(), rules);
        if (!failures.empty())
            result.Failing.push_back({row, std::move(failures)});
    }
    return result;
}

std::string JoinReasons(const std::vector<TTranslationFailure>& failures) {
    std::string text;
    for (const auto& failure : failures) {
        // The reasons are separated by newlines with none at the end, and an empty list gives an
        // empty text.
        if (!text.empty())
            text += '\n';
        text += failure.Reason;
    }
    return text;
}

} // namespace nomenta
