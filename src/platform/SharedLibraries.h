#pragma once

#include <string>

namespace nomenta::platform {

// Libraries that only an export or an import uses (the PDF writer, the workbook reader
// and writer) are loaded when that work first runs instead of with the program, so that
// the program starts without them; the program then calls them through the functions
// it looked up.

// The library of that file name (libcairo.so.2, found where the system finds the
// libraries a program links to), loaded once and kept for the rest of the run: the same
// handle on every call. Null with error (the system's reason) when it cannot be loaded.
void* LoadSharedLibrary(const std::string& fileName, std::string& error);

// The address of a function the library exports; null when it has none by that name.
void* SharedLibraryFunction(void* library, const char* name);

} // namespace nomenta::platform
