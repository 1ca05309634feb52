/*
 * Prints the program name and the build's NOMENTA_VERSION; any argument is a usage error.
 */
#include "cli/Commands.h"

#include <ostream>

namespace nomenta::cli {

int RunVersion(std::span<const std::string> args, TCliIo io) {
    if (!args.empty())
        return UsageError(*FindCommand("version"), "version takes no arguments", io);
    io.out << "Touchscreen Nomenta " << NOMENTA_VERSION << "\n";
    return ExitOk;
}

} // namespace nomenta::cli
