#include "card/CardUpdate.h"

#include "base/Utf8.h"
#include "base/Utf8Path.h"
#include "card/CardJournal.h"
#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <set>

namespace nomenta {

namespace {

// A disk quota is full: as good as a full card. Not every system's C library knows it.
bool IsQuotaExceeded(int code) {
#ifdef EDQUOT
    return code == EDQUOT;
#else
    (void)code;
    return false;
#endif
}

namespace fs = std::filesystem;

constexpr std::string_view kTemporarySuffix = ".part";

// The last name of a file's or a folder's path (a folder's path may end in a separator).
std::string FileNameOf(const std::string& path) {
    fs::path name = Utf8Path(path);
    if (!name.has_filename())
        name = name.parent_path();
    return Utf8Text(name.filename());
}

std::string FolderOf(const std::string& path) {
    return Utf8Text(Utf8Path(path).parent_path());
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size())
        return false;
    return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// The start of the message of a failed call, before the file's name.
std::string_view WhatFailed(TCardCall call) {
    switch (call) {
    case TCardCall::Remove:
        return "Cannot remove ";
    case TCardCall::Write:
    case TCardCall::Flush:
        break;
    case TCardCall::SyncFolder:
        return "Cannot flush the folder ";
    case TCardCall::ReadBack:
        return "Cannot read back ";
    case TCardCall::Rename:
        return "Cannot rename ";
    }
    return "Cannot write ";
}

} // namespace

std::string CardProblemText(const TCardProblem& problem, const TLocalisation* localisation) {
    // The text with its "[...]" replaced by the problem's detail.
    const auto text = [&](int number, std::u16string_view english) {
        std::string result = localisation ? localisation->GetLangTextUtf8(number, english) : Utf16ToUtf8(english);
        if (const std::size_t at = result.find("[...]"); at != std::string::npos)
            result.replace(at, 5, problem.Detail);
        return result;
    };
    switch (problem.Fault) {
    case TCardFault::None:
        return {};
    case TCardFault::CardFull:
        return text(TLConstant::CardFull, u"The card is full: [...] does not fit.");
    case TCardFault::ReadOnly:
        return text(TLConstant::CardReadOnly, u"The card is read-only ([...]).");
    case TCardFault::CardRemoved:
        return text(TLConstant::CardRemoved, u"The card was removed.");
    case TCardFault::DamagedLabelInfo:
        return text(TLConstant::CardLabelInfoDamaged, u"\"label.ini\" on the card is damaged: [...]");
    case TCardFault::VerifyFailed:
        return text(TLConstant::CardVerifyFailed, u"The card gave back other bytes than were written to [...].");
    case TCardFault::NameRefused:
        return "The card does not take the file name " + problem.Detail + ".";
    case TCardFault::WriteFailed:
    case TCardFault::TooManyLabels:
        break;
    }
    return problem.Detail;
}

TCardUpdate::TCardUpdate(std::string cardFolder) : cardFolder_(std::move(cardFolder)) {}

TCardUpdate::~TCardUpdate() {
    Discard();
}

std::string TCardUpdate::TemporaryPathOf(const std::string& path) {
    // The suffix keeps the temporary out of every name the touchscreen and the import
    // look for ("*.UBL", "*.mtl", "label.ini"), in the long name and in the 8.3 alias
    // that FAT gives it alike.
    return path + std::string(kTemporarySuffix);
}

std::vector<std::string> TCardUpdate::StagedPaths() const {
    std::vector<std::string> paths;
    for (const TStaged& file : staged_)
        paths.push_back(file.Path);
    return paths;
}

std::string TCardUpdate::JournalPath() const {
    return Utf8Text(Utf8Path(cardFolder_) / kCardJournalFileName);
}

bool TCardUpdate::CardPresent() const {
    std::error_code error;
    return fs::is_directory(Utf8Path(cardFolder_), error) && !error;
}

void TCardUpdate::Fail(TCardFault fault, std::string detail) {
    if (problem_.Fault == TCardFault::None)
        problem_ = {fault, std::move(detail)};
}

bool TCardUpdate::CreateRefused(const std::string& path, const std::error_code& error) {
    // fusefat answers EPERM both to a name it cannot store (Chinese, without Unicode
    // names) and to a new entry in a folder with no room left on a full card. Only a
    // name beyond ASCII can be refused; a new file under the same name in plain letters
    // (as many entries long) tells the two apart.
    std::error_code ignored;
    if (error != std::errc::operation_not_permitted || fs::exists(fs::symlink_status(Utf8Path(path), ignored)))
        return false;
    const std::string name = Utf8Text(Utf8Path(path).filename());
    std::string plain;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x80)
            plain += name[i];
        else if ((byte & 0xC0) != 0x80)
            plain += byte >= 0xF0 ? "__" : "_"; // as many UTF-16 units as the character
    }
    if (plain == name)
        return false;
    const std::string probe = Utf8Text(Utf8Path(path).parent_path() / Utf8Path(plain));
    if (fs::exists(fs::symlink_status(Utf8Path(probe), ignored)))
        return false;
    std::error_code probeError;
    if (!Calls.Write(probe, {}, platform::TFlush::None, probeError))
        return false;
    Calls.Remove(probe, probeError);
    return true;
}

bool TCardUpdate::Problem(const std::string& path, const std::error_code& error, TCardCall call) {
    std::string name = FileNameOf(path);
    if (EndsWithIgnoringCase(name, kTemporarySuffix))
        name.resize(name.size() - kTemporarySuffix.size());
    if (!CardPresent()) {
        Fail(TCardFault::CardRemoved, name + ": " + error.message());
        return false;
    }
    const int code = error.value();
    const bool writing = call == TCardCall::Write || call == TCardCall::Flush;
    if (call == TCardCall::Write && CreateRefused(path, error))
        Fail(TCardFault::NameRefused, "\"" + name + "\" (" + error.message() + ")");
    // A full FAT volume shows as ENOSPC, as a short write (reported as ENOSPC too) or,
    // under fusefat, as EPERM on the write that does not fit.
    else if (code == ENOSPC || code == EFBIG || IsQuotaExceeded(code) || (writing && code == EPERM))
        Fail(TCardFault::CardFull, name);
    else if (code == EROFS || (writing && code == EACCES))
        Fail(TCardFault::ReadOnly, name + ": " + error.message());
    else
        Fail(TCardFault::WriteFailed, std::string(WhatFailed(call)) + name + ": " + error.message());
    return false;
}

bool TCardUpdate::Stage(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (Failed() || committed_)
        return false;
    TStaged file{path, TemporaryPathOf(path), {bytes.begin(), bytes.end()}};
    std::error_code error;
    Calls.Remove(file.Temporary, error);
    // Listed before the write, so that a temporary cut short by the failure goes too.
    staged_.push_back(file);
    // The device writes it while the next file is made; Commit waits for all of them
    // together instead of once per file.
    if (!Calls.Write(file.Temporary, file.Bytes, platform::TFlush::Start, error))
        return Problem(file.Temporary, error, TCardCall::Write);
    return true;
}

bool TCardUpdate::FlushFolders(const std::set<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::error_code error;
        if (!Calls.SyncFolder(folder, error))
            return Problem(folder, error, TCardCall::SyncFolder);
    }
    return true;
}

bool TCardUpdate::Verify() {
    // Read back what the card holds, as disk-image writers do: a card that takes writes
    // but keeps other bytes must fail while the old files are still there. The files'
    // cached pages are dropped and fetched again all at once, so the card is waited for
    // about once, not once per file.
    std::vector<std::string> temporaries;
    for (const TStaged& file : staged_)
        temporaries.push_back(file.Temporary);
    platform::StartReadingFromDevice(temporaries);
    for (const TStaged& file : staged_) {
        std::vector<std::uint8_t> bytes;
        std::error_code error;
        if (!Calls.ReadBack(file.Temporary, bytes, error, true))
            return Problem(file.Temporary, error, TCardCall::ReadBack);
        if (bytes != file.Bytes) {
            Fail(TCardFault::VerifyFailed, FileNameOf(file.Path));
            return false;
        }
    }
    return true;
}

bool TCardUpdate::WriteJournal() {
    TCardJournal journal;
    journal.LabelSetID = LabelSetID;
    fs::path base = Utf8Path(cardFolder_);
    if (!base.has_filename())
        base = base.parent_path();
    for (const TStaged& file : staged_) {
        const std::u8string name = Utf8Path(file.Path).lexically_relative(base).generic_u8string();
        journal.Files.push_back({std::string(name.begin(), name.end()), file.Bytes.size(), Crc32(file.Bytes)});
    }
    const std::vector<std::uint8_t> bytes = CardJournalBytes(journal);
    if (bytes.empty()) {
        Fail(TCardFault::WriteFailed, "Cannot record the new files in the card's journal");
        return false;
    }
    // Written beside and renamed into place, so that a journal under its own name is
    // always whole.
    const std::string path = JournalPath();
    const std::string temporary = TemporaryPathOf(path);
    journalWritten_ = true;
    std::error_code error;
    if (!Calls.Write(temporary, bytes, platform::TFlush::Wait, error))
        return Problem(temporary, error, TCardCall::Write);
    if (!Calls.Rename(temporary, path, error))
        return Problem(path, error, TCardCall::Rename);
    if (!Calls.SyncFolder(cardFolder_, error))
        return Problem(cardFolder_, error, TCardCall::SyncFolder);
    return true;
}

bool TCardUpdate::Commit() {
    if (Failed() || committed_)
        return false;
    const auto fail = [this] {
        Discard();
        return false;
    };
    std::set<std::string> folders;
    for (const TStaged& file : staged_)
        folders.insert(FolderOf(file.Path));
    // Every new file is on the card, with its entry, and reads back as written before
    // anything old is replaced.
    for (const TStaged& file : staged_) {
        std::error_code error;
        if (!Calls.Flush(file.Temporary, error)) {
            Problem(file.Temporary, error, TCardCall::Flush);
            return fail();
        }
    }
    if (!FlushFolders(folders) || !Verify())
        return fail();
    // A rename cannot replace a folder: find such an obstacle while nothing is replaced.
    for (const TStaged& file : staged_) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(Utf8Path(file.Path), error);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            Fail(TCardFault::WriteFailed, "Cannot replace " + FileNameOf(file.Path) + ": it is not a file");
            return fail();
        }
    }
    if (!WriteJournal())
        return fail();
    committed_ = true;
    // Renaming over the old file leaves no moment without a file of that name:
    //  - kernel vfat (read in its source, fs/fat/namei_vfat.c; no vfat module to run it
    //    on here): the new file takes over the old file's directory entry, then its own
    //    entry is removed and the old clusters freed. A power cut in between leaves both
    //    names sharing one cluster chain (a fsck.fat finding), never a missing name.
    //  - fusefat (run here): rename over an existing file replaces it, and fsck.fat -n
    //    finds the volume clean afterwards.
    // The renames themselves are not one step; the journal on the card lets the next
    // look at it finish them when the card goes in between. "label.ini", renamed last,
    // announces the new set to the touchscreen.
    for (TStaged& file : staged_) {
        std::error_code error;
        if (!Calls.Rename(file.Temporary, file.Path, error))
            return Problem(file.Path, error, TCardCall::Rename);
        file.Renamed = true;
    }
    if (!FlushFolders(folders))
        return false;
    std::error_code error;
    if (!Calls.Remove(JournalPath(), error) && error)
        return Problem(JournalPath(), error, TCardCall::Remove);
    journalWritten_ = false;
    return FlushFolders({cardFolder_});
}

void TCardUpdate::Discard() {
    if (committed_)
        return;
    std::set<std::string> folders;
    std::error_code error;
    if (journalWritten_) {
        // The journal may be on the card: it goes first. While it stays, so do the new
        // files, so that the next look at the card can still finish the update instead
        // of finding a journal whose files are gone.
        Calls.Remove(TemporaryPathOf(JournalPath()), error);
        Calls.Remove(JournalPath(), error);
        if (error || !Calls.SyncFolder(cardFolder_, error))
            return;
        journalWritten_ = false;
    }
    for (TStaged& file : staged_) {
        if (file.Renamed)
            continue;
        if (Calls.Remove(file.Temporary, error))
            folders.insert(FolderOf(file.Path));
    }
    staged_.erase(std::remove_if(staged_.begin(), staged_.end(), [](const TStaged& file) { return !file.Renamed; }),
                  staged_.end());
    for (const std::string& folder : folders)
        Calls.SyncFolder(folder, error);
}

void RemoveStaleCardTemporaries(const std::string& folder, std::span<const std::string_view> extensions) {
    std::vector<fs::path> stale;
    std::error_code error;
    for (fs::directory_iterator it(Utf8Path(folder), error), end; !error && it != end; it.increment(error)) {
        const std::string name = Utf8Text(it->path().filename());
        if (!EndsWithIgnoringCase(name, kTemporarySuffix))
            continue;
        const std::string_view base(name.data(), name.size() - kTemporarySuffix.size());
        if (std::any_of(extensions.begin(), extensions.end(),
                        [base](std::string_view extension) { return EndsWithIgnoringCase(base, extension); }))
            stale.push_back(it->path());
    }
    for (const fs::path& path : stale)
        fs::remove(path, error);
}

} // namespace nomenta
