#pragma once

#include <cstdint>
#include <functional>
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
};

struct TCardProblem {
    TCardFault Fault = TCardFault::None;
    std::string Detail; // the file concerned and the system's error text
};

// The reason of a failed transfer in one line, for the line under the failure message:
// "The card is full: UL04.UBL does not fit." Empty for no problem. In the interface
// language of localisation when given, else in English (the command line's).
std::string CardProblemText(const TCardProblem& problem, const TLocalisation* localisation = nullptr);

// One update of a card's files that either happens completely or leaves every old file
// as it was. Each new file is first written completely beside its old one under a
// temporary name (the file's name followed by ".part") and flushed; only when every file
// of the update is on the card are they renamed over the old ones, in the order they
// were staged, and then read back from the card and compared.
//
// So a card too full for the new files beside the old ones, a read-only card or a card
// pulled out fails while the new files are being written, before any old file is
// touched, and the temporaries of this update are removed again (on a card that is
// gone they stay: the next update removes them first).
//
// Staging may run on one thread and the rest on another as long as the two do not
// overlap (the card transfer worker stages the label files; the UI thread adds the
// document copy and "label.ini" once the worker has been waited for).
class TCardUpdate {
public:
    // cardFolder is a folder that exists as long as the card is in (the model folder):
    // a failure while it is gone is reported as a removed card.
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
    // Flushes every staged file and the folders, renames every staged file over its
    // old one, flushes the folders again, then reads each file back from the card and
    // compares it byte for byte. False with Problem() set.
    // An update that has failed commits nothing.
    bool Commit();
    // Removes every temporary not yet renamed. Nothing once committed.
    void Discard();

    // Marks the update failed for a reason found outside it (a damaged "label.ini").
    void Fail(TCardFault fault, std::string detail);
    // The first failure; None while all went well.
    const TCardProblem& Problem() const { return problem_; }
    bool Failed() const { return problem_.Fault != TCardFault::None; }
    bool Committed() const { return committed_; }
    // The final paths staged so far, in staging order.
    std::vector<std::string> StagedPaths() const;

    // The temporary name of a card file.
    static std::string TemporaryPathOf(const std::string& path);

    enum class TStep { Write, Rename, Verify };
    // Raised before each file is written, renamed or read back (tests use it to take
    // the card away at that moment).
    std::function<void(TCardUpdate& update, TStep step, const std::string& path)> OnStep;

private:
    struct TStaged {
        std::string Path;
        std::string Temporary;
        std::vector<std::uint8_t> Bytes;
        bool Renamed = false;
    };

    bool Problem(const std::string& path, const std::error_code& error, bool writing);
    bool CardPresent() const;
    void Raise(TStep step, const std::string& path);

    std::string cardFolder_;
    std::vector<TStaged> staged_;
    TCardProblem problem_;
    bool committed_ = false;
};

// Removes the temporaries that an update stopped by a crash or a pulled card left in
// folder: every "NAME.part" whose NAME ends in one of the extensions (".UBL"), compared
// without regard to letter case.
void RemoveStaleCardTemporaries(const std::string& folder, std::span<const std::string_view> extensions);

} // namespace nomenta
