#include "platform/SharedLibraries.h"

#include <dlfcn.h>

namespace nomenta::platform {

void* LoadSharedLibrary(const std::string& fileName, std::string& error) {
    // RTLD_LOCAL keeps the library's names out of every later lookup of the process
    // (another library of the same names loaded by a Qt plugin finds its own); RTLD_NOW
    // makes a library that lacks something fail here, not in the middle of a file.
    // Loading it again only counts a reference to the same library.
    dlerror();
    void* library = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : fileName + ": cannot be loaded";
    }
    return library;
}

void* SharedLibraryFunction(void* library, const char* name) {
    return library != nullptr ? dlsym(library, name) : nullptr;
}

} // namespace nomenta::platform
