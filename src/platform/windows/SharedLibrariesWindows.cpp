#include "platform/SharedLibraries.h"

#include "platform/windows/WideText.h"

#include <windows.h>

namespace nomenta::platform {

void* LoadSharedLibrary(const std::string& fileName, std::string& error) {
    // Only the program's own folder and the system's folders: never the working folder,
    // where a file of that name may have been put by anyone.
    HMODULE library = LoadLibraryExW(windows::Utf8ToWide(fileName).c_str(), nullptr,
                                     LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library == nullptr)
        error = fileName + ": " + windows::ErrorText(GetLastError());
    return reinterpret_cast<void*>(library);
}

void* SharedLibraryFunction(void* library, const char* name) {
    if (library == nullptr)
        return nullptr;
    // Through an integer: a function's address is not an object's to C++.
    return reinterpret_cast<void*>(reinterpret_cast<INT_PTR>(GetProcAddress(static_cast<HMODULE>(library), name)));
}

} // namespace nomenta::platform
