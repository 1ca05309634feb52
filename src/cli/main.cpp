#include "cli/Command.h"
#include "platform/CommandLine.h"

#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const nomenta::platform::TUtf8Console console;
    try {
        const std::vector<std::string> args = nomenta::platform::CommandLineArguments(argc, argv);
        return nomenta::cli::RunCli(args, {std::cout, std::cerr});
    } catch (const std::bad_alloc&) {
        // Plain stdio: the streams may need memory that is not there.
        std::fputs("nomenta-cli: out of memory\n", stderr);
        return nomenta::cli::ExitFailure;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig and cairo (the PDF report) keep their font caches for the life of the
// process; the leak checker of a sanitized build is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}
#endif
