#include "platform/CommandLine.h"

namespace nomenta::platform {

// File names and arguments are bytes here, UTF-8 by the locale's convention: passed on as they are.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

TUtf8Console::TUtf8Console() = default;

TUtf8Console::~TUtf8Console() = default;

} // namespace nomenta::platform
