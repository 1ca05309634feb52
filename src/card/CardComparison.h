#pragma once

#include "card/CardLayout.h"
#include "document/LabelCategories.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nomenta {

class TMTDataFile;

// Where the label set on a card came from, as its "label.ini" records it.
enum class TCardLabelSet : std::uint8_t {
    None,          // no "label.ini", no GUID in it, or the all-zero GUID: no set recorded
    ThisDocument,  // the GUID is the document's LabelSetID, or one it had before a save
    OtherDocument, // the GUID of another label file's set
    Unreadable,    // "label.ini" cannot be read, or its GUID is no GUID
};

// One label whose name on the card is not the one a transfer of the document writes.
struct TCardDifference {
    TLabelCategory Category{};
    std::int32_t Number = 0;
    // The document's label (its position in its list); none for a record the card holds
    // beyond the document's labels, which the transfer removes.
    std::optional<std::size_t> Index;
    // The name the card holds; none when the card holds no record for the label.
    std::optional<std::u16string> CardName;
    // The document's name; none when the document has no such label.
    std::optional<std::u16string> DocumentName;

    friend bool operator==(const TCardDifference&, const TCardDifference&) = default;
};

// What a transfer of the document would change on a card.
struct TCardComparison {
    // The card's model folder exists.
    bool CardFound = false;
    // What the card's "info.ini" says, when it has one.
    std::optional<TCardInfo> CardInfo;
    // At least one of the label files a transfer of the document writes is on the card.
    bool HoldsLabelFiles = false;
    TCardLabelSet LabelSet = TCardLabelSet::None;
    // Category by category in transfer order, each in list order.
    std::vector<TCardDifference> Differences;
};

// Reads the label files of the document's panel family on the card at root (its model
// folder's "Label" folder) and compares each record's name, as the touchscreen reads it,
// with the record a transfer writes for the document's label at that place: the names
// are equal when their card codes are, up to the 00 00 that ends a short name. Only the
// files a transfer replaces are read (a category without labels writes none); records
// that the card holds beyond the document's labels in those files are differences too.
// A label file that cannot be read, or is larger than a label file ever is, counts as
// one that holds no records. Also reads whose label set "label.ini" records.
TCardComparison CompareWithCard(const TMTDataFile& document, const std::string& root);

// The difference in one line of English, as the command line prints it:
// KAVZone 2: "Zone 002" -> "Gate", with (none) for a name that is not there.
std::string CardDifferenceLine(const TCardDifference& difference);

} // namespace nomenta
