#pragma once

#include "card/CardCalls.h"
#include "document/Guid.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nomenta {

// The journal of a card update: the renames still to do, each with the size and CRC-32
// of the file waiting as "NAME.part", and the label set they put in place. An update
// writes it once every new file is on the card and has been read back, and removes it
// once every rename is done; in between, a card that was pulled or failed holds some
// new files and some old, and the journal says how to finish. The touchscreen reads
// nothing but its own files, so it never sees the journal.
inline constexpr const char* kCardJournalFileName = "nomenta.jnl";

struct TCardJournalFile {
    std::string Name; // below the journal's folder: "label.ini", "Shop.mtl", "Label/AL01.UBL"
    std::uint64_t Size = 0;
    std::uint32_t Crc = 0;

    friend bool operator==(const TCardJournalFile&, const TCardJournalFile&) = default;
};

struct TCardJournal {
    TGUID LabelSetID;                    // the set the renames put on the card
    std::vector<TCardJournalFile> Files; // in the order they are renamed

    friend bool operator==(const TCardJournal&, const TCardJournal&) = default;
};

// The CRC-32 of zip and PNG (polynomial 0xEDB88320).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// Whether a name may stand in a journal: a file of the model folder or of one folder
// below it, with no way out of the model folder (no "..", no root, no drive, no
// backslash), of a kind an update writes (".UBL", ".mtl" or "label.ini").
bool IsCardJournalName(const std::string& name);

// The journal as text, ending in the CRC-32 of everything before it, so that a journal
// cut short or damaged is never taken for one that is whole. Empty when a name cannot
// stand in a journal (IsCardJournalName).
std::vector<std::uint8_t> CardJournalBytes(const TCardJournal& journal);
// The journal in bytes; nullopt unless they are whole and every name may stand in it.
std::optional<TCardJournal> ParseCardJournal(std::span<const std::uint8_t> bytes);

enum class TCardJournalState {
    None,       // no journal: the card holds what the last update left
    Finished,   // a journal was found and every rename it names is done now
    Unfinished, // a journal was found and cannot be finished: the card may hold two sets
};

// What every look at a card does first: finishes the update whose journal lies in
// folder. When every file of the journal is either waiting as "NAME.part" with its
// recorded size and CRC, or already in place with them, the waiting ones are renamed in
// the journal's order, the folders flushed and the journal removed. Otherwise nothing
// is touched and the card is Unfinished: only a new transfer mends it. Every call on the
// card goes through calls.
TCardJournalState FinishCardJournal(const std::string& folder, const TCardCalls& calls = {});

} // namespace nomenta
