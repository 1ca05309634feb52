#pragma once

#include "base/MemoryStream.h"
#include "document/BaseObject.h"
#include "document/Guid.h"
#include "document/LabelCategories.h"
#include "document/QZLabelList.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nomenta {

class TLocalisation;
class TSavingThread;
class TCardUpdate;
struct TCardInfo;
// Ends and frees a card transfer worker (card/SavingThread.cpp).
struct TSavingThreadDeleter {
    void operator()(TSavingThread* thread) const;
};

// The kind tag at the start of every label file's payload.
// The largest label file that is read: a full document of both families is well
// under 1 MB, so anything near this is not a label file.
inline constexpr std::size_t kMaxLabelFileBytes = std::size_t{64} << 20;

inline constexpr TGUID kDocumentKind{0x4C252AC3, 0x44F4, 0x45EA, {0xAA, 0xFA, 0xE7, 0xB7, 0x63, 0xF7, 0xFB, 0xEB}};

// The label document: every label of one installation for both panel families,
// with the family it is set to, the touchscreen language and its identity.
class TMTDataFile : public TBaseObject {
public:
    // The localisation state gives the default label words; it must outlive the document.
    explicit TMTDataFile(const TLocalisation& localisation);
    ~TMTDataFile() override;

    const TLocalisation& Localisation() const { return localisation_; }

    TQZLabelList& List(TLabelCategory category) { return *lists_[static_cast<std::size_t>(category)]; }
    const TQZLabelList& List(TLabelCategory category) const { return *lists_[static_cast<std::size_t>(category)]; }

    // Empties all 19 lists; raises nothing and leaves Modified as it is.
    void Clear();

    TPanelFamily PanelFamily() const { return panelFamily_; }
    // A different family is stored and announced; an equal one does nothing.
    void SetPanelFamily(TPanelFamily family);
    std::uint8_t Language() const { return language_; }
    void SetLanguage(std::uint8_t language);

    // Every category filled with its default labels; Modified is cleared.
    void FillDefaults();
    // Replaces one list by count default labels, announcing each. Marks nothing.
    void FillCategory(TLabelCategory category, int count);
    // FillDefaults, then each label named with its default text (ends modified).
    void FillWithDefaultNames();
    // FillDefaults, then each label named with its English default text (ends modified).
    void FillWithEnglishNames();
    // Rebuilds every DefaultName from the label-language file; names, statuses and
    // Modified stay as they are.
    void RelocaliseDefaults();

    // Names carried between the categories the two families share, position by position.
    void CopyKAVToDLNX();
    void CopyDLNXToKAV();
    // OnLabelAdded of each list of the family for each of its labels, so a view can rebuild.
    void AnnounceKAVLabels();
    void AnnounceDLNXLabels();

    std::size_t KAVLabelCount() const;
    std::size_t KAVDoneCount() const;
    std::size_t DLNXLabelCount() const;
    std::size_t DLNXDoneCount() const;

    // From another document: MaxLabelLength, Reserved, LabelSetID, the versions,
    // PanelFamily and Language. The lists are not copied.
    void AssignFrom(const TBaseObject& source, bool copyKind) override;

    // The label file (LabelFile.cpp). The payload: kind, versions, header fields,
    // 19 lists in file order, LabelSetID. Writing sets the version to 1.5.
    bool WriteToStream(TMemoryStream& stream);
    // Reads a payload from the stream's position; older versions get default labels for
    // the lists they lack. Never trusts a count from the stream. True only for a whole
    // document: the payload begins with the document kind, every field and list its
    // version declares is there with all of its labels, and (in a version this reader
    // knows) nothing follows the last field. A document that is not whole is damaged:
    // false, with damage (when given) saying where.
    bool ReadFromStream(TMemoryStream& stream, std::string* damage = nullptr);
    // The whole file: the 8-byte payload length, then the payload.
    void SaveToStream(TMemoryStream& fileStream);
    // Clears the document and reads a whole file from the stream's start. False when
    // the file held no whole label document: too short, no payload, another kind, or
    // damaged (a payload that is not whole, or a file of another length than its
    // payload's). A damaged file sets damage (when given) to why and leaves every list
    // empty.
    bool LoadFromStream(TMemoryStream& fileStream, std::string* damage = nullptr);
    // Replaces the file only once the new one is completely written and flushed, so
    // a failed save leaves the old file as it was. Throws TFileError on failure, also
    // when memory runs out.
    void SaveToFile(const std::string& path);
    // The user's save: a modified document, or one without identity, first gets a new
    // LabelSetID (the touchscreen tells label sets apart by it); once the file is written
    // the document is no longer modified. Throws TFileError as SaveToFile does, and the
    // document then stays modified.
    void SaveLabelSet(const std::string& path);
    // Throws TFileError when the file cannot be read (the document is then unchanged),
    // or memory ran out while it was read. Otherwise as LoadFromStream, whose result it
    // returns.
    bool LoadFromFile(const std::string& path, std::string* damage = nullptr);
    // Takes over what a load gave another document: the labels of all 19 lists, the
    // panel family, the language, the versions, MaxLabelLength, Reserved, LabelSetID and
    // EarlierLabelSetIDs.
    // That document's lists are left empty. Raises nothing and leaves Modified as it is;
    // the taken labels report their changes to this document's lists from then on. A
    // file is read into a document of its own this way and taken over only when the
    // read succeeded, so a file that fails leaves the document being edited as it was.
    void TakeLoadedFrom(TMTDataFile& loaded);

    // The file format version of the file last read or written.
    std::int32_t VersionMajor = 1;
    std::int32_t VersionMinor = 0;
    // Characters allowed in a label name; each label added to a list gets it.
    std::int32_t MaxLabelLength = 8;
    // Kept in the file and carried unchanged.
    std::int64_t Reserved = 0;
    // The identity of the saved label set; a modified document gets a new one when saved.
    TGUID LabelSetID;
    // Before a save: a modified document, or one without identity, gets a new
    // LabelSetID, so the touchscreen can tell a changed label set by it. The old one is
    // kept among EarlierLabelSetIDs.
    void RenewLabelSetIDForSave();
    // The identities this document had before saves renewed it, since it was made, opened
    // or given a new label set: a card written from an earlier save still holds one. Kept
    // in memory only; TakeLoadedFrom takes the other document's (none after a load).
    std::vector<TGUID> EarlierLabelSetIDs;
    // Whether the label set with this identity was written from this document: its
    // LabelSetID or an earlier one. Never for the all-zero GUID.
    bool HadLabelSetID(const TGUID& id) const;
    // A new document: no identity until its first save, none earlier.
    void StartNewLabelSet();

    std::function<void(TMTDataFile& document, const TGUID& kindRead)> OnUnknownFileKind;
    std::function<void(TMTDataFile& document, TPanelFamily family)> OnPanelFamilyRead;
    std::function<void(TMTDataFile& document, TPanelFamily family)> OnPanelFamilyChange;
    std::function<void(TMTDataFile& document, std::uint8_t language)> OnLanguageChange;
    std::function<void(TMTDataFile& document, std::uint8_t language)> OnLanguageRead;

    // Set by the transfer window to stop a running card transfer; read by the worker.
    std::atomic<bool> CancelRequested{false};
    // Set when a card transfer has been started.
    std::atomic<bool> TransferStarted{false};

    // The card transfer (card/SavingThread.cpp, card/CardFiles.cpp).
    // Writes the family's label files for the card's label folder on a worker thread
    // and returns at once: CancelRequested is cleared, TransferStarted set. The two
    // transfer events are taken as they are bound now and raised on the worker thread;
    // OnTransferDone comes last, however the work ends. A transfer still running is
    // waited for first. Must not be called from a transfer event. With update the label
    // files are only staged on the card in it, for the caller to commit with the other
    // card files once the worker has ended; without, they replace the old ones at once.
    void StartTransfer(const std::string& labelFolder, int product, const TCardInfo& cardInfo,
                       std::shared_ptr<TCardUpdate> update = nullptr);
    // Waits until the worker of the last StartTransfer has ended and frees it; nothing
    // when none runs. Called from a transfer event it does nothing (the worker cannot
    // wait for itself). The destructor waits too.
    void WaitForTransfer();
    // All KAV (or DL/NX) categories as label files for the card's label folder,
    // raising OnTransferProgress on the calling thread. 0 on success, else a failure code.
    std::int32_t WriteKAVCardFiles(const std::string& labelFolder);
    std::int32_t WriteDLNXCardFiles(const std::string& labelFolder);
    // Once per category written: its step text (interface language, 8-bit), whether it
    // was written, the family's number of steps and this step's number (from 1).
    std::function<void(TMTDataFile& document, const std::string& stepText, bool succeeded, int stepCount,
                       int stepNumber)>
        OnTransferProgress;
    // The worker's result (0 for success, else the failure code E_FAIL) and the card.
    std::function<void(TMTDataFile& document, std::int32_t result, const TCardInfo& cardInfo)> OnTransferDone;

private:
    void CopyNames(bool kavToDLNX);
    void Announce(TPanelFamily family);
    std::size_t LabelCount(TPanelFamily family) const;
    std::size_t DoneCount(TPanelFamily family) const;

    const TLocalisation& localisation_;
    std::array<std::unique_ptr<TQZLabelList>, kLabelCategoryCount> lists_;
    TPanelFamily panelFamily_ = pfKAV;
    std::uint8_t language_ = LanguageChinese;
    // Last, so it is ended first: the worker reads the lists and raises the events.
    std::unique_ptr<TSavingThread, TSavingThreadDeleter> savingThread_;
};

// Panel family and language of a label file, read from its header alone.
struct TFileHeader {
    TPanelFamily PanelFamily = pfNone;
    std::uint8_t Language = 0;
};
// The family and language as far as the header holds them (pfNone and 0 otherwise).
TFileHeader ReadFileHeader(TMemoryStream& fileStream);
// Reads only the file's first bytes. Throws TFileError when the file cannot be read.
TFileHeader ReadFileHeader(const std::string& path);
// The LabelSetID of the label document at path, from the end of its payload: only from
// a whole file (the payload as long as its length says) of a format that carries one.
// nullopt otherwise, also when the file cannot be read.
std::optional<TGUID> ReadFileLabelSetID(const std::string& path);

} // namespace nomenta
