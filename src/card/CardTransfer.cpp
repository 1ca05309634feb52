/*
 * Carries out the card side of a label transfer around one TCardUpdate, whose files are replaced
 * together or not at all. PrepareCardTransfer checks the card, makes its label folder and creates
 * the update, which TCardTransferTarget shares. StartCardTransfer hands the update to the
 * document's worker, which stages the label files. CompleteCardTransfer stages the document copy
 * and label.ini in the same update and commits, and DiscardCardTransfer removes what was staged
 * after a failure or cancel. RunCardTransfer runs these in order and waits for the worker.
 */
#include "card/CardTransfer.h"

#include "base/Utf8Path.h"
#include "card/CardJournal.h"
#include "card/CardUpdate.h"
#include "card/IniFileEx.h"
#include "document/FileError.h"
#include "document/Guid.h"
#include "document/MTDataFile.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace nomenta {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLabelSection = "LABEL";

bool IsFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(Utf8Path(path), error);
}

// Why the label folder cannot be made, in one line.
std::string LabelFolderProblem(const std::string& labelFolder, const std::error_code& error) {
    // For ".../Label/", parent_path only drops the empty last part, so folder is the label folder
    // itself and name is "Label".
    const fs::path folder = Utf8Path(labelFolder).parent_path(); // the path ends in a separator
    const std::string name = Utf8Text(folder.filename());
    std::error_code statusError;
    const fs::file_status status = fs::symlink_status(folder, statusError);
    // This is tested before the error code: since IsFolder failed, whatever already stands under
    // the name is not a folder.
    if (fs::exists(status))
        return "\"" + name + "\" on the card is a file, not a folder: move it away and transfer again.";
    if (error.value() == EROFS || error.value() == EACCES)
        return CardProblemText({TCardFault::ReadOnly, name + ": " + error.message()});
    return "Cannot make the folder " + name + " on the card: " + error.message();
}

} // namespace

// A missing model folder returns nothing and leaves problem unset, because the drive is not taken
// as the card. A problem text is set only when the label folder cannot be made.
std::optional<TCardTransferTarget> PrepareCardTransfer(const std::string& root, const TMTDataFile& document,
                                                       std::string* problem) {
    TCardTransferTarget target;
    target.ModelFolder = CardModelFolder(root);
    if (!IsFolder(target.ModelFolder))
        return std::nullopt;
    target.LabelFolder = CardLabelFolder(target.ModelFolder);
    std::error_code error;
    // Neither its result nor its error is judged here: an existing folder is no failure, so
    // IsFolder below decides, and error only feeds the message.
    fs::create_directory(Utf8Path(target.LabelFolder), error);
    if (!IsFolder(target.LabelFolder)) {
        // The card is the right one; only the user can clear what stands in the way.
        if (problem)
            *problem = LabelFolderProblem(target.LabelFolder, error);
        return std::nullopt;
    }
    // The result is ignored: a missing info.ini leaves all fields 0 for the tests below to judge.
    ReadCardInfo(CardEntryPath(target.ModelFolder, kCardInfoFileName), target.CardInfo);
    const TCardInfo& card = target.CardInfo;
    // Unlike JudgeCard, this always requires the document's family, and these failures leave
    // problem empty.
    if ((card.Language & 0xFF) != LanguageChinese || card.Family != document.PanelFamily() ||
        NormalisedProduct(card.Product) == 0)
        return std::nullopt;
    // An interrupted transfer is finished first where it can be; where it cannot, this
    // transfer replaces all its files.
    FinishCardJournal(target.ModelFolder);
    // What a transfer stopped by a crash or a pulled card left beside the old files.
    static constexpr std::string_view kModelExtensions[] = {".mtl", kCardLabelInfoFileName, ".jnl"};
    // Removes entries whose names end in ".part" (in any case) after one of these endings, such as
    // "Shop.mtl.part"; other ".part" files stay.
    RemoveStaleCardTemporaries(target.ModelFolder, kModelExtensions);
    target.Update = std::make_shared<TCardUpdate>(target.ModelFolder);
    return target;
}

void StartCardTransfer(TMTDataFile& document, const TCardTransferTarget& target) {
    document.StartTransfer(target.LabelFolder, target.CardInfo.Product, target.CardInfo, target.Update);
}

void DiscardCardTransfer(const TCardTransferTarget& target) {
    if (target.Update)
        target.Update->Discard();
}

std::string CardTransferProblem(const TCardTransferTarget& target, const TLocalisation* localisation) {
    return target.Update ? CardProblemText(target.Update->Problem(), localisation) : std::string();
}

// "Shop.mtl" gives the model folder plus "Shop.mtl". "Shop.MTL" or an unsaved "Untitled" gives
// "label.mtl", because ends_with compares letters exactly.
std::string CardDocumentPath(const std::string& modelFolder, const std::string& currentFileName) {
    const std::string name = Utf8Text(Utf8Path(currentFileName).filename());
    return modelFolder + (name.ends_with(".mtl") ? name : std::string("label.mtl"));
}

// Seconds are kept in 5 bits as halves, so 59 is stored as 29 and reads back as 58. Year 2107 is
// stored as 127, the largest 7-bit value.
std::int32_t DosDateTime(TDateTime local) {
    TDateTimeParts parts;
    if (!DecodeDateTime(local, parts) || parts.Year < 1980 || parts.Year > 2107)
        return 0;
    // Milliseconds are dropped, not rounded: 23:59:59.999 must stay on its day.
    const std::uint32_t value =
        static_cast<std::uint32_t>(parts.Year - 1980) << 25 | static_cast<std::uint32_t>(parts.Month) << 21 |
        static_cast<std::uint32_t>(parts.Day) << 16 | static_cast<std::uint32_t>(parts.Hour) << 11 |
        static_cast<std::uint32_t>(parts.Minute) << 5 | static_cast<std::uint32_t>(parts.Second / 2);
    // Years from 2044 on set bit 31 (64 << 25), so the signed result is negative.
    return static_cast<std::int32_t>(value);
}

// A GUID that does not parse throws. The callers add the file's name or report it as a damaged
// label.ini.
void RecordLabelSet(TMemIniFileEx& ini, const TMTDataFile& document, int product, TDateTime now) {
    const std::string recorded = ini.ReadString(kLabelSection, "GUID", TGUID{}.ToString());
    const std::optional<TGUID> guid = TGUID::FromString(recorded);
    if (!guid)
        throw std::runtime_error("its GUID \"" + recorded + "\" is no GUID");
    // Transferring the same label set again keeps its TIMESTAMP, while PRODUCT and LANGUAGE are
    // written every time.
    if (*guid != document.LabelSetID) {
        ini.WriteString(kLabelSection, "GUID", document.LabelSetID.ToString());
        ini.WriteInteger(kLabelSection, "TIMESTAMP", DosDateTime(now));
    }
    ini.WriteInteger(kLabelSection, "PRODUCT", product);
    ini.WriteInteger(kLabelSection, "LANGUAGE", document.Language());
}

// The file is written back only when RecordLabelSet succeeded; its runtime_error is rethrown with
// the file's name in front.
void UpdateLabelInfo(const std::string& modelFolder, const TMTDataFile& document, int product, TDateTime now) {
    TMemIniFileEx ini(CardEntryPath(modelFolder, kCardLabelInfoFileName));
    try {
        RecordLabelSet(ini, document, product, now);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("\"" + ini.FileName() + "\": " + e.what());
    }
    ini.UpdateFile();
}

bool CompleteCardTransfer(TMTDataFile& document, ITransferHost& host, const TCardTransferTarget& target,
                          std::string* error, const TLocalisation* localisation) {
    // This is used only when the target has no update. Its destructor discards whatever it staged
    // unless it committed.
    TCardUpdate ownUpdate(target.ModelFolder);
    TCardUpdate& update = target.Update ? *target.Update : ownUpdate;
    const std::string copy = CardDocumentPath(target.ModelFolder, host.CurrentFileName());
    const std::string labelInfo = CardEntryPath(target.ModelFolder, kCardLabelInfoFileName);
    const TGUID oldLabelSetID = document.LabelSetID;
    const auto finish = [&](bool ok) {
        if (!ok) {
            update.Discard();
            // Unless the new set was put in place before the card failed, the card still
            // names the old set; so does the document, which stays modified.
            if (!update.Committed())
                document.LabelSetID = oldLabelSetID;
            if (error)
                *error = CardProblemText(update.Problem(), localisation);
        }
        return ok;
    };

    // The new ID goes into the saved copy, into label.ini and, through update.LabelSetID, into the
    // card's journal.
    document.RenewLabelSetIDForSave();
    update.LabelSetID = document.LabelSetID;
    TMemoryStream bytes;
    document.SaveToStream(bytes);
    if (!update.Stage(copy, bytes.Span()))
        return finish(false);
    try {
        // label.ini is staged from memory rather than written, so it changes only together with
        // the rest at Commit.
        TMemIniFileEx ini(labelInfo);
        RecordLabelSet(ini, document, target.CardInfo.Product, NowDateTime());
        if (!update.Stage(labelInfo, ini.Content()))
            return finish(false);
    } catch (const TFileError& e) {
        // It exists and cannot be read: gone with the card, or broken.
        update.Fail(IsFolder(target.ModelFolder) ? TCardFault::DamagedLabelInfo : TCardFault::CardRemoved, e.what());
        return finish(false);
    } catch (const std::runtime_error& e) {
        update.Fail(TCardFault::DamagedLabelInfo, e.what());
        return finish(false);
    }
    // Commit replaces the files in staging order: the worker's label files first, then the copy,
    // then label.ini.
    if (!update.Commit())
        return finish(false);
    document.SetModified(false);
    host.DocumentSavedTo(copy);
    host.StoreProductCode(target.CardInfo.Product);
    return finish(true);
}

TCardTransferOutcome RunCardTransfer(TMTDataFile& document, ITransferHost& host, const std::string& root,
                                     const TCardFilesProgress& progress, std::string* error) {
    std::string problem;
    const std::optional<TCardTransferTarget> target = PrepareCardTransfer(root, document, &problem);
    if (!target) {
        if (error)
            *error = problem;
        return TCardTransferOutcome::NotStarted;
    }

    // result starts as failed, so a worker that ends without reporting counts as a failure. It is
    // atomic because the worker thread stores it.
    std::atomic<std::int32_t> result{kTransferFailed};
    {
        // The worker takes the events as they are bound when it starts; the owner's own
        // handlers come back right after.
        struct TRestoreEvents {
            // Declared first: members are initialised in declaration order, so Progress and Done
            // can move from it.
            TMTDataFile& Document;
            decltype(TMTDataFile::OnTransferProgress) Progress = std::move(Document.OnTransferProgress);
            decltype(TMTDataFile::OnTransferDone) Done = std::move(Document.OnTransferDone);
            ~TRestoreEvents() {
                Document.OnTransferProgress = std::move(Progress);
                Document.OnTransferDone = std::move(Done);
            }
        } restore{document};
        document.OnTransferProgress = progress;
        // result is captured by reference and must outlive the worker, which the wait below
        // ensures.
        document.OnTransferDone = [&result](TMTDataFile&, std::int32_t code, const TCardInfo&) { result = code; };
        StartCardTransfer(document, *target);
    }
    document.WaitForTransfer();

    // Cancel is checked before the result, so a cancelled run discards even what the worker
    // finished.
    if (document.CancelRequested) {
        DiscardCardTransfer(*target);
        return TCardTransferOutcome::Cancelled;
    }
    if (result != kTransferSucceeded) {
        DiscardCardTransfer(*target);
        if (error) {
            *error = CardTransferProblem(*target);
            if (error->empty())
                *error = "The label files could not be written to the card.";
        }
        return TCardTransferOutcome::Failed;
    }
    return CompleteCardTransfer(document, host, *target, error) ? TCardTransferOutcome::Succeeded
                                                                : TCardTransferOutcome::Failed;
}

} // namespace nomenta
