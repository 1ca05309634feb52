/*
 * Prints the panel family and language of a label file from its header alone, without loading
 * language files; a TFileError from reading the header is printed and gives ExitUsage.
 */
#include "cli/Commands.h"
#include "document/FileError.h"
#include "document/MTDataFile.h"

#include <ostream>

namespace nomenta::cli {

int RunHeader(std::span<const std::string> args, TCliIo io) {
    const TCliCommand& command = *FindCommand("header");
    if (args.size() != 1 || (args[0].starts_with("-") && args[0].size() > 1))
        return UsageError(command, args.size() == 1 ? "unknown option '" + args[0] + "'" : "one file expected", io);
    TFileHeader header;
    try {
        header = ReadFileHeader(args[0]);
    } catch (const TFileError& e) {
        io.err << "nomenta-cli: " << e.what() << "\n";
        return ExitUsage;
    }
    // Cast to int so the stream writes the values as numbers.
    io.out << "family=" << static_cast<int>(header.PanelFamily) << " language=" << static_cast<int>(header.Language)
           << "\n";
    return ExitOk;
}

} // namespace nomenta::cli
