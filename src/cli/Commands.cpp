#include "cli/Command.h"
#include "cli/Commands.h"

#include <array>
#include <ostream>

namespace nomenta::cli {

namespace {

int RunHelp(std::span<const std::string>, TCliIo io);

const std::array kCommands{
    TCliCommand{"help", "nomenta-cli help", "Lists the commands.", RunHelp},
    TCliCommand{"version", "nomenta-cli version", "Prints the program's version.", RunVersion},
    TCliCommand{"text", "nomenta-cli text [--label] N",
                "Prints interface text number N (with --label: the touchscreen label text) in UTF-8.", RunText},
};

int RunHelp(std::span<const std::string>, TCliIo io) {
    io.out << "Touchscreen Nomenta command line\n\nCommands:\n";
    for (const auto& c : kCommands)
        io.out << "  " << c.usage << "\n      " << c.description << "\n";
    return ExitOk;
}

} // namespace

std::span<const TCliCommand> CliCommands() {
    return kCommands;
}

const TCliCommand* FindCommand(std::string_view name) {
    for (const auto& c : kCommands)
        if (c.name == name)
            return &c;
    return nullptr;
}

int UsageError(const TCliCommand& command, std::string_view message, TCliIo io) {
    io.err << "nomenta-cli: " << message << "\nusage: " << command.usage << "\n";
    return ExitUsage;
}

int RunCli(std::span<const std::string> args, TCliIo io) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h")
        return RunHelp({}, io);
    const TCliCommand* command = FindCommand(args[0]);
    if (!command) {
        io.err << "nomenta-cli: unknown command '" << args[0] << "'; see nomenta-cli --help\n";
        return ExitUsage;
    }
    return command->run(args.subspan(1), io);
}

} // namespace nomenta::cli
