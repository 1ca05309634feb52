#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace nomenta {

// Why an open, import, save or export failed when memory ran out: the operation stops
// with this reason and leaves the document as it was, rather than ending the program.
inline constexpr std::string_view kNotEnoughMemory = "there is not enough memory for it";

// A file that could not be opened, read, created or written. The message names
// the file and says why; the window that started the operation shows it.
class TFileError : public std::runtime_error {
public:
    TFileError(std::string path, const std::string& message) : std::runtime_error(message), path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace nomenta
