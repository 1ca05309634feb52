#pragma once

#include <string>
#include <vector>

namespace nomenta::platform {

// The program's arguments after its own name, as UTF-8. On Windows argv holds them in
// the ANSI code page, where a file name outside it arrives as "?"; the command line is
// read again as UTF-16 there.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// While it lives, a console that the program writes to shows UTF-8 text as UTF-8 (a
// Windows console otherwise reads the bytes in its OEM code page); output to a file or
// a pipe is passed on unchanged either way. The console's code page is given back at
// the end, since the console outlives the program.
class TUtf8Console {
public:
    TUtf8Console();
    ~TUtf8Console();
    TUtf8Console(const TUtf8Console&) = delete;
    TUtf8Console& operator=(const TUtf8Console&) = delete;

private:
    // The console's code page before; only Windows has one to give back.
    [[maybe_unused]] unsigned Previous = 0;
};

} // namespace nomenta::platform
