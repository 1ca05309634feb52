#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nomenta::platform {

// Replaces the file at path by bytes only once they are completely written and
// flushed to the device: the bytes go to a new file beside it, which is then
// renamed over the old one and the folder flushed. On failure the old file is
// untouched, the new one removed, false returned and error (when given) says why.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Reads a whole file. On failure returns false with error (when given) set.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

// Flushes a folder's entries (new, renamed or removed files) to the device.
bool SyncFolder(const std::string& folder, std::string* error = nullptr);

} // namespace nomenta::platform
