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
    // An interrupted transfer left the card with part of its files and could not be
    // finished: there is nothing to import (no path, no name) until a transfer mends it.
    bool Unfinished = false;
};

// First finishes an interrupted transfer (FinishCardJournal). Then looks at every ".mtl"
// file in the card's model folder whose panel family and language are the card's, and
// takes the one whose LabelSetID is the label set that the card's "label.ini" records:
// the copy the last transfer wrote with the labels the card holds. Without such a copy
// (no "label.ini", or a card written otherwise) it takes the newest (by its last write;
// the first of equal times). A file of another family or language is passed over; a
// file that cannot be read counts as one that does not fit. The card's language is taken
// by its low byte, as the language test of the compatibility check does.
TCardImport FindCardDocument(const std::string& root, const TCardInfo& card);

// The display name of a new document for a card of this product.
std::string NewCardDocumentName(int product);

} // namespace nomenta
