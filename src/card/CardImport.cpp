/*
 * Chooses the label document to open when importing from a card. It first finishes any interrupted
 * transfer in the card's model folder, then scans that folder's ".mtl" files and keeps only those
 * whose header matches the card's panel family and language. In the same pass it tracks two
 * candidates: the newest file overall, and the newest whose label set ID equals the one recorded
 * in "label.ini". A label-set match beats mere recency, and with no fitting file the result is a
 * new document name chosen by the product's family.
 */
#include "card/CardImport.h"

#include "base/Utf8Path.h"
#include "card/CardJournal.h"
#include "card/IniFileEx.h"
#include "document/FileError.h"
#include "document/MTDataFile.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace nomenta {

namespace {

namespace fs = std::filesystem;

// Compares the last four characters case-insensitively: "SHOP.MTL" passes, and a name shorter than
// four characters is refused before substr could be asked for a position past its end.
bool HasDocumentExtension(const std::string& name) {
    if (name.size() < 4)
        return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension == ".mtl";
}

// The label set the card's "label.ini" records; nullopt without one.
std::optional<TGUID> RecordedLabelSet(const std::string& modelFolder) {
    // A TFileError from reading the ini, a missing or unparsable GUID, and a GUID that IsNull
    // reports as null all give nullopt, so none of them can select a file.
    try {
        const TMemIniFileEx ini(CardEntryPath(modelFolder, kCardLabelInfoFileName));
        const std::optional<TGUID> guid = TGUID::FromString(ini.ReadString("LABEL", "GUID", ""));
        return guid && !guid->IsNull() ? guid : std::nullopt;
    } catch (const TFileError&) {
        return std::nullopt;
    }
}

} // namespace

std::string NewCardDocumentName(int product) {
    switch (FamilyOfProduct(product)) {
    case pfKAV:
        return "QZ80-KAV.mtl";
    case pfDLNX:
        return "QZ80-DLNX.mtl";
    default:
        return "Untitled.mtl";
    }
}

TCardImport FindCardDocument(const std::string& root, const TCardInfo& card) {
    const std::string modelFolder = CardModelFolder(root);
    // An unfinished journal means the card may hold two label sets, so the result carries neither
    // a path nor a name, only the Unfinished flag.
    if (FinishCardJournal(modelFolder) == TCardJournalState::Unfinished)
        return {{}, {}, true};
    // FAT keeps a file's time to two seconds, and a copy from another PC may carry any
    // time: the label set's identity names the right copy where a time cannot.
    const std::optional<TGUID> labelSet = RecordedLabelSet(modelFolder);
    std::optional<fs::file_time_type> newestTime, setTime;
    std::string newest, ofSet;
    std::error_code error;
    // An error while listing ends the scan quietly, and whatever was found so far is still used.
    // Errors on a single entry go to entryError, so that entry alone is skipped.
    for (fs::directory_iterator it(Utf8Path(modelFolder), error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        const std::string name = Utf8Text(it->path().filename());
        if (!HasDocumentExtension(name) || !it->is_regular_file(entryError))
            continue;
        const fs::file_time_type written = it->last_write_time(entryError);
        if (entryError)
            continue;
        const std::string path = Utf8Text(it->path());
        TFileHeader header;
        try {
            header = ReadFileHeader(path);
        } catch (const TFileError&) {
            continue;
        }
        // The card's language is compared by its low byte only: a card value of 0x0104 matches a
        // header language of 4.
        if (header.PanelFamily != card.Family || header.Language != (card.Language & 0xFF))
            continue;
        // Strict greater-than keeps the first file seen among equal times, so ties follow
        // directory order.
        if (!newestTime || written > *newestTime) {
            newestTime = written;
            newest = path;
        }
        // The file's label set ID is read only when "label.ini" gave one and the file is newer
        // than the current match.
        if (labelSet && (!setTime || written > *setTime) && ReadFileLabelSetID(path) == labelSet) {
            setTime = written;
            ofSet = path;
        }
    }
    // A label-set match wins even when an unrelated file of the same family is newer.
    if (!ofSet.empty())
        return {ofSet, {}};
    if (!newest.empty())
        return {newest, {}};
    return {{}, NewCardDocumentName(card.Product)};
}

} // namespace nomenta
