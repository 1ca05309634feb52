#include "card/CardUpdate.h"

#include "base/Utf8.h"
#include "base/Utf8Path.h"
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

std::string FileNameOf(const std::string& path) {
    return Utf8Text(Utf8Path(path).filename());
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
    case TCardFault::WriteFailed:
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

void TCardUpdate::Raise(TStep step, const std::string& path) {
    if (OnStep)
        OnStep(*this, step, path);
}

bool TCardUpdate::CardPresent() const {
    std::error_code error;
    return fs::is_directory(Utf8Path(cardFolder_), error) && !error;
}

void TCardUpdate::Fail(TCardFault fault, std::string detail) {
    if (problem_.Fault == TCardFault::None)
        problem_ = {fault, std::move(detail)};
}

bool TCardUpdate::Problem(const std::string& path, const std::error_code& error, bool writing) {
    const std::string name = FileNameOf(path);
    if (!CardPresent()) {
        Fail(TCardFault::CardRemoved, name + ": " + error.message());
        return false;
    }
    const int code = error.value();
    // A full FAT volume shows as ENOSPC, as a short write (reported as ENOSPC too) or,
    // under fusefat, as EPERM on the write that does not fit.
    if (code == ENOSPC || code == EFBIG || IsQuotaExceeded(code) || (writing && code == EPERM))
        Fail(TCardFault::CardFull, name);
    else if (code == EROFS || code == EACCES)
        Fail(TCardFault::ReadOnly, name + ": " + error.message());
    else
        Fail(TCardFault::WriteFailed, (writing ? "Cannot write " : "Cannot rename ") + name + ": " + error.message());
    return false;
}

bool TCardUpdate::Stage(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (Failed() || committed_)
        return false;
    TStaged file{path, TemporaryPathOf(path), {bytes.begin(), bytes.end()}};
    Raise(TStep::Write, path);
    std::error_code error;
    fs::remove(Utf8Path(file.Temporary), error);
    // Listed before the write, so that a temporary cut short by the failure goes too.
    staged_.push_back(file);
    // The device writes it while the next file is made; Commit waits for all of them
    // together instead of once per file.
    if (!platform::WriteWholeFile(file.Temporary, file.Bytes, platform::TFlush::Start, error))
        return Problem(path, error, true);
    return true;
}

bool TCardUpdate::Commit() {
    if (Failed() || committed_)
        return false;
    std::set<std::string> folders;
    for (const TStaged& file : staged_)
        folders.insert(FolderOf(file.Path));
    // Every new file is on the card before anything old is replaced.
    for (const TStaged& file : staged_) {
        std::error_code error;
        if (!platform::FlushFile(file.Temporary, error)) {
            Problem(file.Path, error, true);
            Discard();
            return false;
        }
    }
    // The temporaries' entries reach the card before any old file is replaced.
    for (const std::string& folder : folders) {
        std::string why;
        if (!platform::SyncFolder(folder, &why)) {
            Problem(folder, std::make_error_code(std::errc::io_error), false);
            Discard();
            return false;
        }
    }
    // A rename cannot replace a folder: find such an obstacle while nothing is replaced.
    for (const TStaged& file : staged_) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(Utf8Path(file.Path), error);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            Fail(TCardFault::WriteFailed, "Cannot replace " + FileNameOf(file.Path) + ": it is not a file");
            Discard();
            return false;
        }
    }
    // Renaming over the old file leaves no moment without a file of that name:
    //  - kernel vfat (read in its source, fs/fat/namei_vfat.c; no vfat module to run it
    //    on here): the new file takes over the old file's directory entry, then its own
    //    entry is removed and the old clusters freed. A power cut in between leaves both
    //    names sharing one cluster chain (a fsck.fat finding), never a missing name.
    //  - fusefat (run here): rename over an existing file replaces it, and fsck.fat -n
    //    finds the volume clean afterwards.
    // The renames themselves are not one step: a card pulled between two of them holds
    // some new files and the rest old. "label.ini", renamed last, announces a new set to
    // the touchscreen, so until it is replaced the card still claims the old set.
    for (TStaged& file : staged_) {
        Raise(TStep::Rename, file.Path);
        std::error_code error;
        fs::rename(Utf8Path(file.Temporary), Utf8Path(file.Path), error);
        if (error) {
            Problem(file.Path, error, false);
            Discard();
            return false;
        }
        file.Renamed = true;
    }
    committed_ = true;
    for (const std::string& folder : folders) {
        std::string why;
        if (!platform::SyncFolder(folder, &why)) {
            Problem(folder, std::make_error_code(std::errc::io_error), false);
            return false;
        }
    }
    // Read back what the card holds now, as disk-image writers do: a card that takes
    // writes but keeps other bytes must not pass for a good transfer. The files' cached
    // pages are dropped and fetched again all at once, so the card is waited for about
    // once, not once per file.
    platform::StartReadingFromDevice(StagedPaths());
    for (const TStaged& file : staged_) {
        Raise(TStep::Verify, file.Path);
        std::vector<std::uint8_t> bytes;
        std::error_code error;
        if (!platform::ReadWholeFileFromDevice(file.Path, bytes, error, true)) {
            if (!CardPresent())
                Fail(TCardFault::CardRemoved, FileNameOf(file.Path) + ": " + error.message());
            else
                Fail(TCardFault::WriteFailed, "Cannot read back " + FileNameOf(file.Path) + ": " + error.message());
            return false;
        }
        if (bytes != file.Bytes) {
            Fail(TCardFault::VerifyFailed, FileNameOf(file.Path));
            return false;
        }
    }
    return true;
}

void TCardUpdate::Discard() {
    if (committed_)
        return;
    std::set<std::string> folders;
    for (TStaged& file : staged_) {
        if (file.Renamed)
            continue;
        std::error_code error;
        if (fs::remove(Utf8Path(file.Temporary), error))
            folders.insert(FolderOf(file.Path));
    }
    staged_.erase(std::remove_if(staged_.begin(), staged_.end(), [](const TStaged& file) { return !file.Renamed; }),
                  staged_.end());
    for (const std::string& folder : folders)
        platform::SyncFolder(folder);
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
