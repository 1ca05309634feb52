#include "platform/Folders.h"

#include "platform/Files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nomenta::platform {

std::string SourceLanguagesFolder(const std::string& programFolder) {
    // A path and a line end: a few hundred bytes at most.
    constexpr std::size_t kLimit = 64 * 1024;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(programFolder + "/" + kSourceLanguagesFileName, bytes, nullptr, kLimit))
        return {};
    std::string folder(bytes.begin(), bytes.end());
    folder = folder.substr(0, folder.find_first_of("\r\n"));
    return folder;
}

} // namespace nomenta::platform
