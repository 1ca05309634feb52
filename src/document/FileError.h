#pragma once

#include "base/NotEnoughMemory.h"

#include <stdexcept>
#include <string>

namespace nomenta {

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
