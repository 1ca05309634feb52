#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

class TLTranslatedList;

// The checks a translator knows from translation editors: each compares a translation
// with its default text (or with what the touchscreen and the file's code page can hold).
enum class TTranslationCheck : std::uint8_t {
    PlaceMarkers,      // every "[...]" of the default text appears as often in the translation
    Accelerators,      // as many "&" mnemonics ("&&" is a plain ampersand)
    SurroundingBlanks, // leading and trailing blanks as in the default text
    EndingPunctuation, // the same kind of closing mark; full-width forms count as their ASCII kin
    LabelLength,       // a default label word with its widest number fits the touchscreen's label
    CodePage,          // every character exists in the file's code page
};

// A label word of the label-language file: the word of text TextId is followed on the
// touchscreen by a blank and a number of up to NumberWidth digits (none when 0), and the
// whole label holds at most MaxLength characters.
struct TLabelWordLimit {
    int TextId = 0;
    int NumberWidth = 0;
    int MaxLength = 0;
};

struct TTranslationCheckRules {
    int CodePage = 1252; // the translated file's code page
    std::vector<TLabelWordLimit> LabelWords;
};

struct TTranslationFailure {
    TTranslationCheck Check;
    std::string Reason; // UTF-8, one line, for a tooltip or a command's output
};

// The failures of one translation, in the order of TTranslationCheck. An empty
// translation is not translated yet (the program shows the default) and fails nothing.
std::vector<TTranslationFailure> CheckTranslation(int textId, std::u16string_view defaultText,
                                                  std::u16string_view translation, const TTranslationCheckRules& rules);

// The failures of every entry that has a translation.
struct TEntryCheck {
    int Row = 0; // position in the entry list
    std::vector<TTranslationFailure> Failures;
};
struct TLanguageCheck {
    int Translated = 0;               // entries with a default text and a translation
    std::vector<TEntryCheck> Failing; // in entry order
};
TLanguageCheck CheckEntries(const TLTranslatedList& entries, const TTranslationCheckRules& rules);

// The failures joined into one text, one reason a line.
std::string JoinReasons(const std::vector<TTranslationFailure>& failures);

} // namespace nomenta
