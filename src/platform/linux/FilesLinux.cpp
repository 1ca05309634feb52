#include "platform/Files.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace nomenta::platform {

namespace {

void SetError(std::string* error, const std::string& what, const std::string& path, int code) {
    if (error)
        *error = what + " " + path + ": " + std::strerror(code);
}

void SetMessage(std::string* error, const std::string& what, const std::string& path, const std::string& why) {
    if (error)
        *error = what + " " + path + ": " + why;
}

// The temporaries of a save are ".NAME.XXXXXXXX~" beside the file NAME.
bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    if (entry.size() != prefix.size() + 9 || entry.compare(0, prefix.size(), prefix) != 0 || entry.back() != '~')
        return false;
    for (std::size_t i = prefix.size(); i + 1 < entry.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

// A save holds a lock on its temporary from creation to rename, and the lock goes
// with the process: a temporary that can be locked belongs to a save that ended
// without renaming it (a crash or a kill). One changed moments ago may belong to a
// save that has created it but not yet locked it, so it is left for the next time.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
    constexpr time_t kSettleSeconds = 10;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, name))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && now.tv_sec - info.st_mtime >= kSettleSeconds &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Follows symbolic links to the file they finally name, which need not exist yet
// (a save through a dangling link creates its target). Fails on a loop.
bool ResolveLinks(const std::string& path, std::string& target, int& code) {
    namespace fs = std::filesystem;
    fs::path current(path);
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = current.string();
            return true;
        }
        if (hops >= 40) {
            code = ELOOP;
            return false;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), link, sizeof link - 1);
        if (n < 0) {
            code = errno;
            return false;
        }
        const fs::path next(std::string(link, static_cast<std::size_t>(n)));
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
}

std::string TemporaryNameBeside(const std::string& path) {
    static thread_local std::mt19937 engine{std::random_device{}()};
    const std::filesystem::path target(path);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x~", static_cast<unsigned>(engine()));
    std::string name = ".";
    name += target.filename().string();
    name += suffix;
    return (target.parent_path() / name).string();
}

// No one may write the file (as FAT shows its read-only attribute), or this user may
// not. The superuser may write any file, but one without a write permission for anyone
// is protected all the same.
bool WriteProtected(const std::string& path, const struct stat& info) {
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// A file descriptor closed when the scope ends, however it ends.
struct TDescriptor {
    explicit TDescriptor(int descriptor) : fd(descriptor) {}
    ~TDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    const int fd;
};

// Writes everything or fails: a short write counts as a failure, since some FAT
// drivers report a full volume only by writing less.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& code) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            code = errno;
            return false;
        }
        if (n == 0) {
            code = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool SyncFolder(const std::string& folder, std::error_code& error) {
    error.clear();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error.assign(errno, std::generic_category());
        return false;
    }
    // Some file systems (FUSE drivers among them) do not support fsync on a folder.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOSYS || errno == EROFS;
    if (!ok)
        error.assign(errno, std::generic_category());
    ::close(fd);
    return ok;
}

bool SyncFolder(const std::string& folder, std::string* error) {
    std::error_code code;
    if (SyncFolder(folder, code))
        return true;
    SetError(error, "Cannot flush folder", folder, code.value());
    return false;
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    std::string target;
    int code = 0;
    if (!ResolveLinks(path, target, code)) {
        SetError(error, "Cannot write", path, code);
        return false;
    }
    // What is there already decides the new file's permissions and owner; anything
    // but a regular file (a device, a pipe, a folder) is not for replacing.
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        SetError(error, "Cannot write", path, errno);
        return false;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        SetMessage(error, "Cannot write", path,
                   "not a regular file (a folder, device or pipe); only regular files are saved over");
        return false;
    }
    // The rename needs only the folder's permission: a file the user protected would be
    // replaced all the same.
    if (exists && WriteProtected(target, existing)) {
        if (error)
            *error = WriteProtectedText(path);
        return false;
    }
    const std::filesystem::path targetPath(target);
    const std::string folder = targetPath.parent_path().string();
    RemoveStaleTemporaries(folder, targetPath.filename().string());

    const std::string temporary = TemporaryNameBeside(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "Cannot create", path, errno);
        return false;
    }
    // Held until the rename: a lockable temporary is a crashed save's (see above).
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (exists) {
        // The owner first: changing it clears the set-id bits that the mode then
        // restores. A user may not give a file away, and may give it only to groups of
        // their own; FAT keeps no owners and only the permissions of the whole volume.
        // What cannot be kept is left as the new file has it.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0)
            (void)!::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
        (void)!::fchmod(fd, existing.st_mode & 07777);
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), code);
    if (ok && ::fsync(fd) != 0) {
        code = errno;
        ok = false;
    }
    struct stat written {};
    if (ok && (::fstat(fd, &written) != 0 || written.st_size != static_cast<off_t>(bytes.size()))) {
        code = errno ? errno : EIO;
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        code = errno;
        ok = false;
    }
    if (!ok)
        ::unlink(temporary.c_str());
    if (::close(fd) != 0 && ok) {
        code = errno;
        ok = false;
    }
    if (!ok) {
        SetError(error, "Cannot write", path, code);
        return false;
    }
    return SyncFolder(folder, error);
}

bool IsWriteProtected(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && WriteProtected(path, info);
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, bool flush, std::string* error) {
    std::error_code code;
    if (WriteWholeFile(path, bytes, flush, code))
        return true;
    SetError(error, "Cannot write", path, code.value());
    return false;
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, TFlush flush,
                    std::error_code& error) {
    error.clear();
    const auto fail = [&error](int code) {
        error.assign(code, std::generic_category());
        return false;
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(errno);
    int code = 0;
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), code);
    if (ok && flush == TFlush::Wait && ::fsync(fd) != 0) {
        code = errno;
        ok = false;
    }
    // Only queued: the device takes the writes of several files together.
    if (ok && flush == TFlush::Start)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    const auto sizeIs = [&bytes, &code](int statResult, const struct stat& info) {
        if (statResult != 0) {
            code = errno;
            return false;
        }
        if (info.st_size != static_cast<off_t>(bytes.size())) {
            code = ENOSPC;
            return false;
        }
        return true;
    };
    struct stat written {};
    if (ok)
        ok = sizeIs(::fstat(fd, &written), written);
    if (::close(fd) != 0 && ok) {
        code = errno;
        ok = false;
    }
    // The size as the file system gives it back once the file is closed: a driver that
    // dropped the data on a full volume shows it here at the latest.
    if (ok)
        ok = sizeIs(::stat(path.c_str(), &written), written);
    return ok || fail(code);
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* error, std::size_t limit) {
    bytes.clear();
    // Not blocking on open: a pipe without a writer would wait forever.
    const TDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) {
        SetError(error, "Cannot open", path, errno);
        return false;
    }
    const auto fail = [&](const std::string& why) {
        bytes.clear();
        bytes.shrink_to_fit();
        SetMessage(error, "Cannot read", path, why);
        return false;
    };
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return fail("not a regular file (a folder, device or pipe); only regular files are read");
    const std::string tooLarge =
        "larger than " + std::to_string(limit >> 20) + " MB, more than a file of its kind holds";
    if (static_cast<std::uint64_t>(info.st_size) > limit)
        return fail(tooLarge);
    ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
    // May throw std::bad_alloc; the descriptor is closed all the same.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(std::strerror(errno));
        }
        if (n == 0)
            break;
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(n) > limit)
            return fail(tooLarge);
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return true;
}

bool ReadFileStart(const std::string& path, std::size_t count, std::vector<std::uint8_t>& bytes, std::string* error) {
    bytes.clear();
    const TDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) {
        SetError(error, "Cannot open", path, errno);
        return false;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        SetError(error, "Cannot read", path, errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        SetMessage(error, "Cannot read", path,
                   "not a regular file (a folder, device or pipe); only regular files are read");
        return false;
    }
    bytes.resize(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, count - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            bytes.clear();
            SetError(error, "Cannot read", path, code);
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

bool ReadWholeFileFromDevice(const std::string& path, std::vector<std::uint8_t>& bytes, std::error_code& error,
                             bool refetched) {
    error.clear();
    bytes.clear();
    const TDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) {
        error.assign(errno, std::generic_category());
        return false;
    }
    // Clean pages go; a driver that keeps no page cache ignores the advice.
    if (!refetched)
        ::posix_fadvise(file.fd, 0, 0, POSIX_FADV_DONTNEED);
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error.assign(errno, std::generic_category());
            bytes.clear();
            return false;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return true;
}

void StartReadingFromDevice(std::span<const std::string> paths) {
    for (const std::string& path : paths) {
        // Not blocking on open, should a pipe have taken the file's place.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // The read-ahead is only queued here; the device takes the files' reads together.
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
        ::close(fd);
    }
}

bool FlushFile(const std::string& path, std::error_code& error) {
    error.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error.assign(errno, std::generic_category());
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok)
        error.assign(errno, std::generic_category());
    ::close(fd);
    return ok;
}

} // namespace nomenta::platform
