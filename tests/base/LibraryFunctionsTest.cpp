/*
 * Tests the loading of function tables from a shared library. A table type lists its function
 * fields and a Bind method that hands each field with its symbol name to the binder. The first
 * call for a type loads and binds it, and a second call returns the same table. A library without
 * a requested function, or one that cannot be loaded, gives null and an error naming the library
 * and the cause, on a repeated call as well.
 */
#include "base/LibraryFunctions.h"

#include "support/SystemLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace nomenta {
namespace {

using testsupport::kSystemLibrary;

// Each table type is loaded once per process, so every test has a type of its own.
#define NOMENTA_STRING_FUNCTIONS(F) F(strlen) F(strncmp)
struct TStringFunctions {
    // The same list is expanded twice, once with NOMENTA_LIBRARY_FUNCTION and once with
    // NOMENTA_BIND_FUNCTION, so the fields and their binding calls cannot drift apart.
    NOMENTA_STRING_FUNCTIONS(NOMENTA_LIBRARY_FUNCTION)
    static void Bind(TLibraryBinder& bind, TStringFunctions& f) { NOMENTA_STRING_FUNCTIONS(NOMENTA_BIND_FUNCTION) }
};

TEST(LibraryFunctionsTest, BindsEveryFunctionOnceAndCallsTheLibrary) {
    std::string error;
    const TStringFunctions* functions = LibraryFunctions<TStringFunctions>(kSystemLibrary, error);
    ASSERT_NE(functions, nullptr) << error;
    EXPECT_EQ(functions->strlen("zone"), 4u);
    EXPECT_EQ(functions->strncmp("zone 1", "zone 2", 5), 0);
    EXPECT_NE(functions->strncmp("zone 1", "zone 2", 6), 0);
    // Getting the same pointer back shows that the table is kept for the type and not bound again.
    EXPECT_EQ(LibraryFunctions<TStringFunctions>(kSystemLibrary, error), functions);
}

struct TLackingFunctions {
    decltype(&::strlen) strlen = nullptr;
    decltype(&::strlen) missing = nullptr;
    static void Bind(TLibraryBinder& bind, TLackingFunctions& f) {
        bind(f.strlen, "strlen");
        bind(f.missing, "nomenta_no_such_function");
    }
};

TEST(LibraryFunctionsTest, ALibraryLackingAFunctionGivesNoTableAndNamesTheFunction) {
    // The second pass checks that a failed type still returns null and still fills in the error,
    // and not just on the first attempt.
    for (int call = 0; call < 2; ++call) {
        std::string error;
        EXPECT_EQ(LibraryFunctions<TLackingFunctions>(kSystemLibrary, error), nullptr);
        EXPECT_NE(error.find(kSystemLibrary), std::string::npos) << error;
        EXPECT_NE(error.find("has no function nomenta_no_such_function"), std::string::npos) << error;
    }
}

struct TMissingLibraryFunctions {
    decltype(&::strlen) strlen = nullptr;
    static void Bind(TLibraryBinder& bind, TMissingLibraryFunctions& f) { bind(f.strlen, "strlen"); }
};

TEST(LibraryFunctionsTest, AMissingLibraryGivesNoTableAndSaysWhichAndWhy) {
    for (int call = 0; call < 2; ++call) {
        std::string error;
        // No system has a library of this name, so the load itself fails before any function is
        // looked up.
        EXPECT_EQ(LibraryFunctions<TMissingLibraryFunctions>("libnomenta-missing.so.7", error), nullptr);
        EXPECT_NE(error.find("the library libnomenta-missing.so.7 could not be loaded ("), std::string::npos) << error;
    }
}

} // namespace
} // namespace nomenta
