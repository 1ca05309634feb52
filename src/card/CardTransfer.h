#pragma once

#include "card/CardFiles.h"
#include "card/CardLayout.h"
#include "localisation/DateTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace nomenta {

class TLocalisation;
class TMTDataFile;
class TCardUpdate;
class TMemIniFileEx;

// What a card transfer needs of the window that owns the document (the main window).
class ITransferHost {
public:
    // The document's copy is on the card at path and the document is no longer
    // modified: path becomes the current file, as after the user's own save.
    virtual void DocumentSavedTo(const std::string& path) = 0;
    // Remembers the product code of the card written last.
    virtual void StoreProductCode(int product) = 0;
    // The current file's path, or the display name of a document not yet saved.
    virtual std::string CurrentFileName() const = 0;

protected:
    ~ITransferHost() = default;
};

// The card a transfer writes to, once it has been found able to take the document.
struct TCardTransferTarget {
    std::string ModelFolder; // ends in a separator
    std::string LabelFolder; // ends in a separator
    TCardInfo CardInfo;
    // The card's files of this transfer, replaced together or not at all: the worker
    // stages the label files in it, CompleteCardTransfer adds the document copy and
    // "label.ini" and commits. It holds the reason when the transfer failed.
    std::shared_ptr<TCardUpdate> Update;
};

// The card side of a transfer runs in three parts:
//  1. PrepareCardTransfer: the card's model folder must exist; its label folder is made
//     when missing; the card must report Chinese (in the low byte of its language), the
//     document's panel family and a known product. Nothing when any of that fails; when
//     the label folder cannot be made (a file in its place, a read-only card), problem
//     (when given) says why in one line. An interrupted transfer is finished where it
//     can be (FinishCardJournal), then the temporaries it left on the card are removed.
//  2. StartCardTransfer: the document's worker writes the label files beside the old
//     ones (its events report each category and the end, on the worker thread).
//  3. After a worker result of success, and no cancel: CompleteCardTransfer on the
//     document's own thread (document copy, "label.ini", the host's product code).
//     After a failure or a cancel: DiscardCardTransfer.
// RunCardTransfer does all three in a row and waits for the worker.
std::optional<TCardTransferTarget> PrepareCardTransfer(const std::string& root, const TMTDataFile& document,
                                                       std::string* problem = nullptr);
void StartCardTransfer(TMTDataFile& document, const TCardTransferTarget& target);

// Writes the document copy (see CardDocumentPath; a modified document, or one without
// identity, gets a new LabelSetID first) and "label.ini" (RecordLabelSet) beside the
// old ones, reads every new file back, then replaces the label files, the copy and
// "label.ini" in this order (TCardUpdate). Then the document is unmodified, the host is
// told of the copy and stores the card's product. False when anything failed, with
// error (when given) holding the reason in one line (CardProblemText, in the language of
// localisation when given): every old file on the card is then as it was, unless the
// card failed during the renames; then the next look at the card finishes them, and the
// document keeps the new LabelSetID the card will record. Call it only once the worker
// has ended.
bool CompleteCardTransfer(TMTDataFile& document, ITransferHost& host, const TCardTransferTarget& target,
                          std::string* error = nullptr, const TLocalisation* localisation = nullptr);

// Removes what a failed or cancelled transfer staged on the card. Only once the worker
// has ended.
void DiscardCardTransfer(const TCardTransferTarget& target);

// The reason a transfer failed, in one line (CardProblemText); empty when none is known.
std::string CardTransferProblem(const TCardTransferTarget& target, const TLocalisation* localisation = nullptr);

// Where the document copy goes: the model folder plus the file name of currentFileName
// when that ends in ".mtl" (in exactly these letters), else plus "label.mtl".
std::string CardDocumentPath(const std::string& modelFolder, const std::string& currentFileName);

// Records the document's label set in the card's "label.ini": "GUID" and "TIMESTAMP"
// (now) only when the recorded GUID differs from the document's LabelSetID, so the
// touchscreen sees a new label set only when there is one; then "PRODUCT" and
// "LANGUAGE". Throws std::runtime_error when its "GUID" is not a GUID.
void RecordLabelSet(TMemIniFileEx& labelInfo, const TMTDataFile& document, int product, TDateTime now);

// RecordLabelSet on the card's "label.ini", written back at once. Throws TFileError
// when the file cannot be read or written.
void UpdateLabelInfo(const std::string& modelFolder, const TMTDataFile& document, int product,
                     TDateTime now = NowDateTime());

// The 32-bit file-date form of a local date and time: bits 31-25 year - 1980, 24-21
// month, 20-16 day, 15-11 hour, 10-5 minute, 4-0 seconds / 2. 0 outside 1980 to 2107.
std::int32_t DosDateTime(TDateTime local);

enum class TCardTransferOutcome {
    NotStarted, // the card cannot take the document: nothing was written
    Succeeded,
    Failed,
    Cancelled,
};

// The whole card side of a transfer, as the transfer window runs it, waiting for the
// worker: progress is raised on the worker after each category (it may pause there).
// error (when given) gets the reason of a failure, and of NotStarted when one is known.
TCardTransferOutcome RunCardTransfer(TMTDataFile& document, ITransferHost& host, const std::string& root,
                                     const TCardFilesProgress& progress, std::string* error = nullptr);

} // namespace nomenta
