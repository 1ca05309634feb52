#pragma once

#include "platform/SharedLibraries.h"

#include <cstdint>
#include <memory>
#include <string>

// The functions of a library that only some work needs (the PDF writer's cairo, the
// workbooks' libzip and libxlsxwriter), looked up when that work first runs. A table
// is a struct of function pointers with a static Bind that names each of them:
//
//     #define NOMENTA_ZIP_FUNCTIONS(F) F(zip_open) F(zip_close)
//     struct TZipFunctions {
//         NOMENTA_ZIP_FUNCTIONS(NOMENTA_LIBRARY_FUNCTION)
//         static void Bind(TLibraryBinder& bind, TZipFunctions& f) { NOMENTA_ZIP_FUNCTIONS(NOMENTA_BIND_FUNCTION) }
//     };
//
// and the work calls f.zip_open(...). Each pointer has the type of the library's own
// declaration, so every call is checked against the library's header.
#define NOMENTA_LIBRARY_FUNCTION(name) decltype(&::name) name = nullptr;
#define NOMENTA_BIND_FUNCTION(name) bind(f.name, #name);
namespace nomenta {

class TLibraryBinder {
public:
    explicit TLibraryBinder(void* library) : library_(library) {}

    template <class TFunction>
    void operator()(TFunction& function, const char* name) {
        void* address = platform::SharedLibraryFunction(library_, name);
        // Through an integer: an object's address is not a function's to C++.
        function = reinterpret_cast<TFunction>(reinterpret_cast<std::uintptr_t>(address));
        if (address == nullptr && missing_.empty())
            missing_ = name;
    }

    // The first function the library did not have; empty when it had them all.
    const std::string& Missing() const { return missing_; }

private:
    void* library_;
    std::string missing_;
};

// The table of the library of that file name, loaded and bound on the first call and
// the same on every later one (from any thread). Null with error, an English sentence
// naming the library, when the library cannot be loaded or lacks one of the functions;
// the same error on every later call.
template <class TFunctions>
const TFunctions* LibraryFunctions(const char* fileName, std::string& error) {
    struct TLoaded {
        std::unique_ptr<TFunctions> Functions;
        std::string Error;
    };
    static const TLoaded loaded = [fileName] {
        TLoaded result;
        std::string reason;
        void* library = platform::LoadSharedLibrary(fileName, reason);
        if (library == nullptr) {
            result.Error = std::string("the library ") + fileName + " could not be loaded (" + reason + ")";
            return result;
        }
        auto functions = std::make_unique<TFunctions>();
        TLibraryBinder bind(library);
        TFunctions::Bind(bind, *functions);
        if (!bind.Missing().empty())
            result.Error = std::string("the library ") + fileName + " has no function " + bind.Missing();
        else
            result.Functions = std::move(functions);
        return result;
    }();
    if (loaded.Functions == nullptr)
        error = loaded.Error;
    return loaded.Functions.get();
}

} // namespace nomenta
