#include "platform/CommandLine.h"

#include "platform/windows/WideText.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

namespace nomenta::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(windows::WideToUtf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

TUtf8Console::TUtf8Console() : Previous(::GetConsoleOutputCP()) {
    // Without a console (output to a file or a pipe) there is nothing to set: 0 here.
    if (Previous != 0 && Previous != CP_UTF8)
        ::SetConsoleOutputCP(CP_UTF8);
}

TUtf8Console::~TUtf8Console() {
    if (Previous != 0 && Previous != CP_UTF8)
        ::SetConsoleOutputCP(Previous);
}

} // namespace nomenta::platform
