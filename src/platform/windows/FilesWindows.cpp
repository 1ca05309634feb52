#include "platform/Files.h"

#include "platform/windows/ReadHandle.h"
#include "platform/windows/WideText.h"

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>
#include <windows.h>

namespace nomenta::platform {

namespace {

using windows::ErrorText;
using windows::Utf8ToWide;

void SetError(std::string* error, const std::string& what, const std::string& path, DWORD code) {
    if (error)
        *error = what + " " + path + ": " + ErrorText(code);
}

std::wstring TemporaryNameBeside(const std::wstring& path) {
    static thread_local std::mt19937 engine{std::random_device{}()};
    const std::filesystem::path target(path);
    wchar_t suffix[16];
    ::swprintf(suffix, 16, L".%08x~", static_cast<unsigned>(engine()));
    std::wstring name = L".";
    name += target.filename().wstring();
    name += suffix;
    return (target.parent_path() / name).wstring();
}

// Closes the handle when the scope ends, whatever way it ends.
class THandle {
public:
    explicit THandle(HANDLE handle) : Handle(handle) {}
    ~THandle() { Close(); }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    bool Valid() const { return Handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return Handle; }
    bool Close() {
        if (!Valid())
            return true;
        const bool ok = ::CloseHandle(Handle) != 0;
        Handle = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE Handle;
};

// Writes everything or fails: a short write counts as a failure, since some FAT
// drivers report a full volume only by writing less.
bool WriteAll(HANDLE file, const std::uint8_t* data, std::size_t size, DWORD& code) {
    while (size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!::WriteFile(file, data, chunk, &written, nullptr)) {
            code = ::GetLastError();
            return false;
        }
        if (written == 0) {
            code = ERROR_DISK_FULL;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool SizeIs(HANDLE file, std::size_t expected, DWORD& code) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size)) {
        code = ::GetLastError();
        return false;
    }
    if (static_cast<unsigned long long>(size.QuadPart) != expected) {
        code = ERROR_WRITE_FAULT;
        return false;
    }
    return true;
}

// The rename of Windows 10 (1709 on) that may replace a file other handles hold open,
// when they share delete: the SDK names it only for programs that need that Windows.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kRenameReplaceIfExists = 0x1;
constexpr DWORD kRenamePosixSemantics = 0x2;

// The name the rename takes: a whole path in the form without the length limit.
std::wstring FullPathName(const std::wstring& path) {
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::wstring full(size, L'\0');
    full.resize(::GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
    if (full.starts_with(L"\\\\?\\"))
        return full;
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Renames temporary over target in one step. A plain rename fails while anyone holds the
// target open, even a reader of ours that shares delete; the rename with POSIX semantics
// does not, where the system and the file system have it. Where it fails (older Windows,
// FAT, Wine) MoveFileEx, which fails for the same reasons but that one, and with
// write-through returns only once the rename is on the device.
bool RenameOver(const std::wstring& temporary, const std::wstring& target, DWORD& code) {
    {
        THandle source(::CreateFileW(temporary.c_str(), DELETE | SYNCHRONIZE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        const std::wstring name = FullPathName(target);
        if (source.Valid() && !name.empty()) {
            const std::size_t nameBytes = name.size() * sizeof(wchar_t);
            std::vector<std::uint8_t> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
            auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
            rename->Flags = kRenameReplaceIfExists | kRenamePosixSemantics;
            rename->RootDirectory = nullptr;
            rename->FileNameLength = static_cast<DWORD>(nameBytes);
            std::memcpy(rename->FileName, name.c_str(), nameBytes);
            if (::SetFileInformationByHandle(source.Get(), kFileRenameInfoEx, rename,
                                             static_cast<DWORD>(buffer.size())))
                return true;
        }
    }
    if (::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    code = ::GetLastError();
    return false;
}

} // namespace

HANDLE windows::OpenForReading(const std::string& path) {
    return ::CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool SyncFolder(const std::string& /*folder*/, std::error_code& error) {
    // Windows writes a folder's entries with the file system's own journal or, on FAT,
    // when the files' handles are flushed and closed; a folder cannot be flushed by itself.
    error.clear();
    return true;
}

bool SyncFolder(const std::string& folder, std::string* /*error*/) {
    std::error_code code;
    return SyncFolder(folder, code);
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    const std::wstring target = Utf8ToWide(path);
    // Only a file (or a new name) is replaced: a folder or a device at path is refused.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
        if (error)
            *error =
                "Cannot write " + path + ": not a regular file (a folder or device); only regular files are saved over";
        return false;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        if (error)
            *error = WriteProtectedText(path);
        return false;
    }
    const std::wstring temporary = TemporaryNameBeside(target);
    THandle file(
        ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        SetError(error, "Cannot create", path, ::GetLastError());
        return false;
    }
    DWORD code = 0;
    bool ok = WriteAll(file.Get(), bytes.data(), bytes.size(), code);
    if (ok && !::FlushFileBuffers(file.Get())) {
        code = ::GetLastError();
        ok = false;
    }
    if (ok)
        ok = SizeIs(file.Get(), bytes.size(), code);
    if (!file.Close() && ok) {
        code = ::GetLastError();
        ok = false;
    }
    if (ok)
        ok = RenameOver(temporary, target, code);
    if (!ok) {
        ::DeleteFileW(temporary.c_str());
        SetError(error, "Cannot write", path, code);
    }
    return ok;
}

bool IsWriteProtected(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(Utf8ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

namespace {

// The cause of a failed file operation in the portable terms the core tells apart: a
// full volume, a write-protected or vanished one, or another input/output failure.
std::error_code PortableError(DWORD code) {
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_WRITE_FAULT: // a short write or a wrong size afterwards: how FAT shows a full volume
        return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_WRITE_PROTECT:
        return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_ACCESS_DENIED:
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_INVALID_DRIVE:
        return std::make_error_code(std::errc::no_such_device);
    default:
        return std::make_error_code(std::errc::io_error);
    }
}

// Windows starts writing a file's data on its own: TFlush::Start needs nothing more.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, TFlush flush, DWORD& code) {
    const std::wstring target = Utf8ToWide(path);
    THandle file(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        code = ::GetLastError();
        return false;
    }
    bool ok = WriteAll(file.Get(), bytes.data(), bytes.size(), code);
    if (ok && flush == TFlush::Wait && !::FlushFileBuffers(file.Get())) {
        code = ::GetLastError();
        ok = false;
    }
    if (ok)
        ok = SizeIs(file.Get(), bytes.size(), code);
    if (!file.Close() && ok) {
        code = ::GetLastError();
        ok = false;
    }
    // The size as the file system gives it back once the file is closed: a driver that
    // dropped the data on a full volume shows it here at the latest.
    if (ok) {
        WIN32_FILE_ATTRIBUTE_DATA info{};
        if (!::GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &info)) {
            code = ::GetLastError();
            ok = false;
        } else if ((static_cast<unsigned long long>(info.nFileSizeHigh) << 32 | info.nFileSizeLow) != bytes.size()) {
            code = ERROR_WRITE_FAULT;
            ok = false;
        }
    }
    return ok;
}

} // namespace

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, bool flush, std::string* error) {
    DWORD code = 0;
    if (WriteWholeFile(path, bytes, flush ? TFlush::Wait : TFlush::None, code))
        return true;
    SetError(error, "Cannot write", path, code);
    return false;
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, TFlush flush,
                    std::error_code& error) {
    error.clear();
    DWORD code = 0;
    if (WriteWholeFile(path, bytes, flush, code))
        return true;
    // Windows refuses to create a file over a folder as it refuses a protected file; the
    // core tells the two apart (a folder in the way is no read-only volume).
    const DWORD attributes = ::GetFileAttributesW(Utf8ToWide(path).c_str());
    if (code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        error = std::make_error_code(std::errc::is_a_directory);
    else
        error = PortableError(code);
    return false;
}

// Windows offers no way to drop one file's cached pages short of unbuffered reads in
// whole sectors; the read-back reads through the cache.
bool ReadWholeFileFromDevice(const std::string& path, std::vector<std::uint8_t>& bytes, std::error_code& error,
                             bool /*refetched*/) {
    error.clear();
    bytes.clear();
    THandle file(windows::OpenForReading(path));
    if (!file.Valid()) {
        error = PortableError(::GetLastError());
        return false;
    }
    std::uint8_t buffer[65536];
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr)) {
            error = PortableError(::GetLastError());
            bytes.clear();
            return false;
        }
        if (read == 0)
            return true;
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* error, std::size_t limit) {
    bytes.clear();
    THandle file(windows::OpenForReading(path));
    if (!file.Valid()) {
        SetError(error, "Cannot open", path, ::GetLastError());
        return false;
    }
    // Only a file on a disk: a pipe or a console would block or never end.
    LARGE_INTEGER size{};
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK || !::GetFileSizeEx(file.Get(), &size)) {
        if (error)
            *error = "Cannot read " + path + ": not a regular file";
        return false;
    }
    const auto tooLarge = [&] {
        if (error)
            *error = "Cannot read " + path + ": larger than " + std::to_string(limit) + " bytes";
        return false;
    };
    if (static_cast<unsigned long long>(size.QuadPart) > limit)
        return tooLarge();
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    std::uint8_t buffer[65536];
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr)) {
            const DWORD code = ::GetLastError();
            bytes.clear();
            SetError(error, "Cannot read", path, code);
            return false;
        }
        if (read == 0)
            return true;
        if (bytes.size() + read > limit) { // the file grew while it was read
            bytes.clear();
            return tooLarge();
        }
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
}

bool ReadFileStart(const std::string& path, std::size_t count, std::vector<std::uint8_t>& bytes, std::string* error) {
    bytes.clear();
    THandle file(windows::OpenForReading(path));
    if (!file.Valid()) {
        SetError(error, "Cannot open", path, ::GetLastError());
        return false;
    }
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK) {
        if (error)
            *error = "Cannot read " + path + ": not a regular file";
        return false;
    }
    bytes.resize(count);
    std::size_t got = 0;
    while (got < count) {
        const DWORD chunk = count - got > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count - got);
        DWORD read = 0;
        if (!::ReadFile(file.Get(), bytes.data() + got, chunk, &read, nullptr)) {
            const DWORD code = ::GetLastError();
            bytes.clear();
            SetError(error, "Cannot read", path, code);
            return false;
        }
        if (read == 0)
            break;
        got += read;
    }
    bytes.resize(got);
    return true;
}

// No cached pages to drop (see above), so nothing to fetch ahead either.
void StartReadingFromDevice(std::span<const std::string> /*paths*/) {}

bool FlushFile(const std::string& path, std::error_code& error) {
    error.clear();
    THandle file(::CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid() || !::FlushFileBuffers(file.Get())) {
        error = PortableError(::GetLastError());
        return false;
    }
    return true;
}

} // namespace nomenta::platform
