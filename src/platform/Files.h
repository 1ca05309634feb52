#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace nomenta::platform {

// Replaces the file at path by bytes only once they are completely written and
// flushed to the device: the bytes go to a new file beside it, which is then
// renamed over the old one and the folder flushed. On failure the old file is
// untouched, the new one removed, false returned and error (when given) says why.
//
// The file keeps what the user gave it: a symbolic link stays a link and the file it
// leads to gets the bytes; a replaced file keeps its permissions, and its owner and
// group as far as the user may set them. Only a regular file (or a name not yet in
// use) is replaced: a device, a pipe or a folder at path is refused, and so is a file
// that is write-protected (error: "PATH is write-protected"), although its folder would
// let a new file take its place. Temporary files of earlier saves of the same file that
// were cut short by a crash are removed.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Whether the file at path (through links) exists and may not be written by this user:
// its read-only attribute or permissions say so. A file that is not there is not.
bool IsWriteProtected(const std::string& path);

// Why a save refuses a write-protected file: "PATH is write-protected".
inline std::string WriteProtectedText(const std::string& path) {
    return path + " is write-protected";
}

// The largest file ReadWholeFile reads unless told otherwise.
inline constexpr std::size_t kDefaultReadLimit = std::size_t{64} << 20;

// How far WriteWholeFile takes the bytes towards the device before it returns.
enum class TFlush {
    None,  // left to the system's cache
    Start, // the device is set writing them but not waited for: FlushFile waits later, and
           // several files started so are flushed about as fast as one
    Wait,  // forced to the device (the folder's entry is not: see SyncFolder)
};

// Writes bytes as the whole content of the file at path, creating or truncating it in
// place. Every short or failed write is a failure, and so is a file whose size
// afterwards is not the number of bytes written: some FAT drivers report a full volume
// only by writing less, or by nothing at all. The cause is given as the system's error
// code for a caller that must tell a full volume from a read-only or vanished one; a
// short write and a wrong size afterwards are reported as no_space_on_device: that is
// how FAT drivers show a full volume.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, TFlush flush, std::error_code& error);
// The same, with flush meaning TFlush::Wait and the reason (when given) as a message.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, bool flush,
                    std::string* error = nullptr);
inline bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, bool flush,
                           std::error_code& error) {
    return WriteWholeFile(path, bytes, flush ? TFlush::Wait : TFlush::None, error);
}

// Reads a whole file. Only a regular file is read (a pipe or a device would block or
// never end), and only up to limit bytes: a larger file fails before anything is
// allocated for it. On failure returns false with error (when given) set. Like every
// reader here it lets other programs read and write the file meanwhile, and a save
// rename another file over it (Windows otherwise refuses that while it is open).
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* error = nullptr,
                   std::size_t limit = kDefaultReadLimit);

// Reads the first bytes of a regular file, up to count of them (fewer when the file is
// shorter). Failures as ReadWholeFile.
bool ReadFileStart(const std::string& path, std::size_t count, std::vector<std::uint8_t>& bytes,
                   std::string* error = nullptr);

// Reads a whole file as the device holds it: the file's cached pages are dropped first
// (they are clean once the file was flushed), so a read-back checks what was really
// written, not the cache. Where the system cannot drop them, an ordinary read. With
// refetched, the pages are kept: StartReadingFromDevice has just had them read again.
bool ReadWholeFileFromDevice(const std::string& path, std::vector<std::uint8_t>& bytes, std::error_code& error,
                             bool refetched = false);

// Drops the cached pages of several files and has the system read them again from the
// device in the background, all at once, so that reading them back one by one right
// after (ReadWholeFileFromDevice with refetched) waits for the device about once rather
// than once per file. A file that cannot be opened is left for that read to report.
// Where the system cannot drop cached pages, nothing.
void StartReadingFromDevice(std::span<const std::string> paths);

// Forces a file's data and size to the device (its folder's entry is not: see
// SyncFolder). False with error set when the system reports that it could not.
bool FlushFile(const std::string& path, std::error_code& error);

// Flushes a folder's entries (new, renamed or removed files) to the device.
bool SyncFolder(const std::string& folder, std::string* error = nullptr);
// The same with the system's error code for a caller that must tell the causes apart.
bool SyncFolder(const std::string& folder, std::error_code& error);

} // namespace nomenta::platform
