#pragma once

#include "platform/Files.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace nomenta {

// The calls that change or check a card's files while they are updated.
enum class TCardCall {
    Remove,     // a file is removed
    Write,      // a file is written
    Flush,      // a written file is forced to the card
    SyncFolder, // a folder's entries are forced to the card
    ReadBack,   // a file is read back from the card
    Rename,     // a file is renamed over another
};

// Raised before each call with the file or folder it concerns (for a rename, the name
// the file gets). An error returned stands for the card's answer: the call is not made
// and fails with it. Tests take the card away there or play a failing card.
using TCardCallHook = std::function<std::error_code(TCardCall call, const std::string& path)>;

// The calls on a card, each offered to Hook first. Paths are UTF-8.
struct TCardCalls {
    TCardCallHook Hook;

    // True when a file was removed; false with error clear when there was none.
    bool Remove(const std::string& path, std::error_code& error) const;
    bool Write(const std::string& path, std::span<const std::uint8_t> bytes, platform::TFlush flush,
               std::error_code& error) const;
    bool Flush(const std::string& path, std::error_code& error) const;
    bool SyncFolder(const std::string& folder, std::error_code& error) const;
    // The file's bytes as the card holds them (platform::ReadWholeFileFromDevice).
    bool ReadBack(const std::string& path, std::vector<std::uint8_t>& bytes, std::error_code& error,
                  bool refetched) const;
    bool Rename(const std::string& from, const std::string& to, std::error_code& error) const;

private:
    bool Refused(TCardCall call, const std::string& path, std::error_code& error) const;
};

} // namespace nomenta
