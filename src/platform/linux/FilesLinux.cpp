#include "platform/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace nomenta::platform {

namespace {

void SetError(std::string* error, const std::string& what, const std::string& path, int code) {
    if (error)
        *error = what + " " + path + ": " + std::strerror(code);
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

bool SyncFolder(const std::string& folder, std::string* error) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "Cannot open folder", folder, errno);
        return false;
    }
    // Some file systems (FUSE drivers among them) do not support fsync on a folder.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOSYS || errno == EROFS;
    const int code = errno;
    ::close(fd);
    if (!ok)
        SetError(error, "Cannot flush folder", folder, code);
    return ok;
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    const std::string temporary = TemporaryNameBeside(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "Cannot create", path, errno);
        return false;
    }
    int code = 0;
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
    if (::close(fd) != 0 && ok) {
        code = errno;
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        code = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        SetError(error, "Cannot write", path, code);
        return false;
    }
    return SyncFolder(std::filesystem::path(path).parent_path().string(), error);
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, bool flush, std::string* error) {
    std::error_code code;
    if (WriteWholeFile(path, bytes, flush, code))
        return true;
    SetError(error, "Cannot write", path, code.value());
    return false;
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, bool flush, std::error_code& error) {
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
    if (ok && flush && ::fsync(fd) != 0) {
        code = errno;
        ok = false;
    }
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

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* error) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "Cannot open", path, errno);
        return false;
    }
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(fd);
            bytes.clear();
            SetError(error, "Cannot read", path, code);
            return false;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

bool ReadWholeFileFromDevice(const std::string& path, std::vector<std::uint8_t>& bytes, std::error_code& error) {
    error.clear();
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error.assign(errno, std::generic_category());
        return false;
    }
    // Clean pages go; a driver that keeps no page cache ignores the advice.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error.assign(errno, std::generic_category());
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

} // namespace nomenta::platform
