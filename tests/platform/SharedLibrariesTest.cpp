/*
 * Tests loading a shared library and looking up functions in it. Loading the same name twice
 * returns the same handle. An unknown symbol or a null handle gives nullptr. A missing library
 * fails with its name in the error.
 */
#include "platform/SharedLibraries.h"

#include "support/SystemLibrary.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace nomenta::platform {
namespace {

using testsupport::kSystemLibrary;

TEST(SharedLibrariesTest, LoadsALibraryOnceAndFindsItsFunctions) {
    std::string error;
    void* library = LoadSharedLibrary(kSystemLibrary, error);
    ASSERT_NE(library, nullptr) << error;
    EXPECT_EQ(LoadSharedLibrary(kSystemLibrary, error), library);

    using TStrlen = std::size_t (*)(const char*);
    void* address = SharedLibraryFunction(library, "strlen");
    ASSERT_NE(address, nullptr);
    // Goes through uintptr_t to turn the object pointer into a function pointer. Calling strlen on
    // the 11-letter word proves the address is real.
    const auto length = reinterpret_cast<TStrlen>(reinterpret_cast<std::uintptr_t>(address));
    EXPECT_EQ(length("touchscreen"), 11u);

    EXPECT_EQ(SharedLibraryFunction(library, "nomenta_no_such_function"), nullptr);
    EXPECT_EQ(SharedLibraryFunction(nullptr, "strlen"), nullptr);
}

TEST(SharedLibrariesTest, AMissingLibraryIsNamedInTheReason) {
    std::string error;
    EXPECT_EQ(LoadSharedLibrary("libnomenta-missing.so.7", error), nullptr);
    EXPECT_NE(error.find("libnomenta-missing.so.7"), std::string::npos) << error;
}

} // namespace
} // namespace nomenta::platform
