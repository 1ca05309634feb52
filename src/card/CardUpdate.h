#pragma once

#include "card/CardCalls.h"
#include "document/Guid.h"

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nomenta {

class TLocalisation;

// Why writing to a card failed, as far as the user can act on it.
enum class TCardFault {
    None,
    CardFull,
    ReadOnly,
    CardRemoved,
    DamagedLabelInfo, // "label.ini" on the card cannot be read as a label set record
    WriteFailed,      // any other error of the system
    VerifyFailed,     // a file read back from the card differs from what was written
    NameRefused,      // the card does not take a file of that name (a FAT driver without Unicode names)
    TooManyLabels,    // a category has more labels than the card's file names can number
};

struct TCardProblem {
    TCardFault Fault = TCardFault::None;
    std::string Detail; // the file concerned and the system's error text
};

// The reason of a failed transfer in one line, for the line under the failure message:
// "The card is full: UL04.UBL does not fit." Empty for no problem. In the interface
// language of localisation when given, else in English (the command line's).
std::string CardProblemText(const TCardProblem& problem, const TLocalisation* localisation = nullptr);

// One update of a card's files that ends with all of them replaced or none, even when
// the card is pulled out or fails half-way:
//  1. Each new file is written completely beside its old one under a temporary name
//     (the file's name followed by ".part").
//  2. Commit flushes them and their folders, reads every one back from the card and
//     compares it with what was written. Up to here no old file is touched: a card too
//     full, read-only, pulled out or giving back other bytes fails the update, and the
//     temporaries are removed again (on a card that is gone they stay: the next update
//     removes them first).
//  3. A journal (CardJournal.h) naming every rename, with the size and CRC of each new
//     file, is written beside, flushed and renamed into place: from here on the update
//     counts as made (Committed).
//  4. The new files are renamed over the old ones in the order they were staged, the
//     folders flushed and the journal removed.
// A card that fails during step 4 keeps the journal, and the next look at the card
// finishes the renames (FinishCardJournal): it never keeps a silent mix of two sets.
//
// Staging may run on one thread and the rest on another as long as the two do not
// overlap (the card transfer worker stages the label files; the UI thread adds the
// document copy and "label.ini" once the worker has been waited for).
class TCardUpdate {
public:
    // cardFolder is a folder that exists as long as the card is in (the model folder):
    // a failure while it is gone is reported as a removed card. The journal is kept in
    // it, and every staged file lies in it or in one of its folders.
    explicit TCardUpdate(std::string cardFolder);
    // Removes the temporaries of an update that was not committed.
    ~TCardUpdate();
    TCardUpdate(const TCardUpdate&) = delete;
    TCardUpdate& operator=(const TCardUpdate&) = delete;

    // Writes bytes under the temporary name of path and has the system start writing
    // them to the card; a temporary of that name left by an earlier run goes first.
    // False with Problem() set on failure (the update has then failed: the caller
    // discards it).
    bool Stage(const std::string& path, std::span<const std::uint8_t> bytes);
    // Steps 2 to 4 above. False with Problem() set; Committed() tells whether the card
    // will hold the new files once finished. An update that has failed commits nothing.
    bool Commit();
    // Removes every temporary not yet renamed. Nothing once committed.
    void Discard();

    // Marks the update failed for a reason found outside it (a damaged "label.ini").
    void Fail(TCardFault fault, std::string detail);
    // The first failure; None while all went well.
    const TCardProblem& Problem() const { return problem_; }
    bool Failed() const { return problem_.Fault != TCardFault::None; }
    // The journal is on the card: the new files replace the old ones, now or at the
    // next look at the card.
    bool Committed() const { return committed_; }
    // The final paths staged so far, in staging order.
    std::vector<std::string> StagedPaths() const;

    // The temporary name of a card file.
    static std::string TemporaryPathOf(const std::string& path);

    // The label set the update puts on the card, recorded in its journal.
    TGUID LabelSetID;

    // Every call on the card goes through it; tests set its hook to take the card away
    // at a given call or to make a call fail as a failing card would.
    TCardCalls Calls;

private:
    struct TStaged {
        std::string Path;
        std::string Temporary;
        std::vector<std::uint8_t> Bytes;
        bool Renamed = false;
    };

    bool Problem(const std::string& path, const std::error_code& error, TCardCall call);
    bool CreateRefused(const std::string& path, const std::error_code& error);
    bool CardPresent() const;
    bool FlushFolders(const std::set<std::string>& folders);
    bool Verify();
    bool WriteJournal();
    std::string JournalPath() const;

    std::string cardFolder_;
    std::vector<TStaged> staged_;
    TCardProblem problem_;
    // The journal, or its temporary, may be on the card.
    bool journalWritten_ = false;
    bool committed_ = false;
};

// Removes the temporaries that an update stopped by a crash or a pulled card left in
// folder: every "NAME.part" whose NAME ends in one of the extensions (".UBL"), compared
// without regard to letter case.
void RemoveStaleCardTemporaries(const std::string& folder, std::span<const std::string_view> extensions);

} // namespace nomenta
