#pragma once

#include <string>
#include <windows.h>

namespace nomenta::platform::windows {

// Opens an existing file for reading as every reader of the platform layer does: other
// programs may read and write it meanwhile, and a save may rename another file over it
// (Windows refuses that rename while a handle without delete sharing is open on the
// file). INVALID_HANDLE_VALUE when it cannot be opened; the caller closes the handle.
HANDLE OpenForReading(const std::string& path);

} // namespace nomenta::platform::windows
