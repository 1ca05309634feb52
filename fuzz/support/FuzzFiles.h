// A private folder per fuzzing process, for readers that take a path: the input is
// written to a file there and read back through the reader's own file access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace nomenta::fuzz {

inline const std::filesystem::path& FuzzFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("nomenta-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(FuzzFolder(), error);
        });
        return made;
    }();
    return folder;
}

inline std::string WriteFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = FuzzFolder() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

} // namespace nomenta::fuzz
