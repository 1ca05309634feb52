#pragma once

#include "document/LabelCategories.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

class TMTDataFile;

// The mistakes in label names that the touchscreen would show wrongly, looked for before
// the names go to a card.
enum class TLabelCheck : std::uint8_t {
    // Another label of the category shows the same name on the touchscreen: the same card
    // codes up to where the touchscreen stops reading, ignoring the case of letters and
    // blanks at the end. OtherNumber is the first such label's number.
    Duplicate,
    // A paste offered the name field more than it holds: the name is the start of Detail,
    // cut at the label's maximum (Limit).
    CutByPaste,
    // The name's card codes do not fit a record: the touchscreen shows Shown, the Limit
    // characters that fit.
    TooLongForCard,
    // Characters the card cannot carry are in the name (Detail, each once, in order): the
    // card gets 00 00 for them, where the touchscreen's name ends, or drops them, or has
    // "?" for them. The touchscreen shows Shown.
    UncarriedCharacters,
    // Characters given for the name that the card cannot carry (Detail) were turned into
    // blanks when the name was committed.
    BlankedCharacters,
    // The name begins with a blank (an ASCII, ideographic or other white space).
    LeadingBlank,
    // The name ends with a blank.
    TrailingBlank,
    // The label is marked done, but its name is empty.
    DoneButEmpty,
};

// One mistake found in one label.
struct TLabelFinding {
    TLabelCategory Category{};
    std::size_t Index = 0; // the label's position in its list
    std::int32_t Number = 0;
    std::u16string Name;
    TLabelCheck Check{};
    std::int32_t OtherNumber = 0; // Duplicate
    std::u16string Detail;        // CutByPaste, UncarriedCharacters, BlankedCharacters
    std::u16string Shown;         // TooLongForCard, UncarriedCharacters
    int Limit = 0;                // CutByPaste, TooLongForCard

    friend bool operator==(const TLabelFinding&, const TLabelFinding&) = default;
};

// Checks every label of the document's panel family: category by category in transfer
// order, each in list order, and for one label in the order of TLabelCheck. The card
// codes are those a transfer writes, through the label code page of the document's
// localisation.
std::vector<TLabelFinding> CheckLabels(const TMTDataFile& document);

// Characters named for a person: each as itself in quotes followed by its code point,
// separated by ", " ("€" (U+20AC), "·" (U+00B7)).
std::u16string NamedCharacters(std::u16string_view characters);

// A name in double quotes for a line of its own, in UTF-8: control characters (a line
// break pasted into a name) as their code point, "<U+000A>".
std::string QuotedName(std::u16string_view name);

// The finding in one line of English, as the command line prints it:
// KAVZone 2: "Gate" is also zone 1
std::string LabelFindingLine(const TLabelFinding& finding);

} // namespace nomenta
