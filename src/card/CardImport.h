#pragma once

#include "card/CardLayout.h"

#include <string>

namespace nomenta {

// What the import from a card leads to: the label file to open, or, when the card
// holds none that fits, a new document with a display name after the card's model
// and family.
struct TCardImport {
    std::string Path;            // the label file to open; empty for a new document
    std::string NewDocumentName; // "QZ80-KAV.mtl", "QZ80-DLNX.mtl" or "Untitled.mtl"; empty with a path
};

// Looks at every ".mtl" file in the card's model folder and takes the newest (by its
// last write; the first of equal times) whose panel family and language are the
// card's. A newer file of another family or language is passed over; a file that
// cannot be read counts as one that does not fit. The card's language is taken by its
// low byte, as the language test of the compatibility check does.
TCardImport FindCardDocument(const std::string& root, const TCardInfo& card);

// The display name of a new document for a card of this product.
std::string NewCardDocumentName(int product);

} // namespace nomenta
