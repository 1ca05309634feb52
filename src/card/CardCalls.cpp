/*
 * Performs each file operation on a card only after offering it to the optional Hook. When the
 * hook returns an error, the real call is skipped and that error stands as the call's result.
 * Every public call passes through Refused first, so the hook sees each call before any file is
 * touched.
 */
#include "card/CardCalls.h"

#include "base/Utf8Path.h"

#include <filesystem>

namespace nomenta {

namespace fs = std::filesystem;

bool TCardCalls::Refused(TCardCall call, const std::string& path, std::error_code& error) const {
    // Cleared first, so a missing hook, or one that returns no error, lets the call go ahead with
    // a clean error.
    error.clear();
    if (Hook)
        error = Hook(call, path);
    return static_cast<bool>(error);
}

bool TCardCalls::Remove(const std::string& path, std::error_code& error) const {
    if (Refused(TCardCall::Remove, path, error))
        return false;
    // fs::remove returns false with no error when there was no file to remove.
    return fs::remove(Utf8Path(path), error);
}

bool TCardCalls::Write(const std::string& path, std::span<const std::uint8_t> bytes, platform::TFlush flush,
                       std::error_code& error) const {
    return !Refused(TCardCall::Write, path, error) && platform::WriteWholeFile(path, bytes, flush, error);
}

bool TCardCalls::Flush(const std::string& path, std::error_code& error) const {
    return !Refused(TCardCall::Flush, path, error) && platform::FlushFile(path, error);
}

bool TCardCalls::SyncFolder(const std::string& folder, std::error_code& error) const {
    return !Refused(TCardCall::SyncFolder, folder, error) && platform::SyncFolder(folder, error);
}

bool TCardCalls::ReadBack(const std::string& path, std::vector<std::uint8_t>& bytes, std::error_code& error,
                          bool refetched) const {
    // Cleared before the hook is asked, so a refused read leaves no stale bytes behind.
    bytes.clear();
    return !Refused(TCardCall::ReadBack, path, error) &&
           platform::ReadWholeFileFromDevice(path, bytes, error, refetched);
}

bool TCardCalls::Rename(const std::string& from, const std::string& to, std::error_code& error) const {
    // The hook is given the target name, not the source.
    if (Refused(TCardCall::Rename, to, error))
        return false;
    fs::rename(Utf8Path(from), Utf8Path(to), error);
    return !error;
}

} // namespace nomenta
