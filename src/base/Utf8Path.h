#pragma once

#include <filesystem>
#include <string>

namespace nomenta {

// Paths are UTF-8 text in the core. A std::filesystem::path made straight from a
// std::string reads it in the system's narrow code page, which on Windows is not UTF-8:
// a Chinese file name would name another file. Going through char8_t keeps it UTF-8 on
// every system.
inline std::filesystem::path Utf8Path(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

inline std::string Utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace nomenta
