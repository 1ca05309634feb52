#include "cli/Commands.h"
#include "cli/Command.h"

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
    TCliCommand{"new", "nomenta-cli new [--family kav|dlnx] [--language N] OUTPUT.mtl",
                "Writes a new label document with default names.", RunNew},
    TCliCommand{"dump", "nomenta-cli dump FILE.mtl", "Prints a label document as JSON.", RunDump},
    TCliCommand{"header", "nomenta-cli header FILE.mtl", "Prints the panel family and language of a label file.",
                RunHeader},
    TCliCommand{"names", "nomenta-cli names FILE.mtl --export OUT.csv | --import IN.csv",
                "Exports label names to a CSV file, or imports them from one and saves the document.", RunNames},
    TCliCommand{"card", "nomenta-cli card list | judge ROOT [--family kav|dlnx] | transfer FILE.mtl ROOT | import ROOT",
                "Lists removable drives with their card verdict, judges a folder as a card, transfers a label "
                "document onto a card, or tells what an import from a card would open.",
                RunCard},
    TCliCommand{"report", "nomenta-cli report FILE.mtl OUT [--categories CODES]",
                "Writes the label report that Print makes, in the format of OUT's extension (.pdf, .rtf, .txt, "
                ".htm, .html, .xls, .csv). CODES: report category codes separated by commas (default: every "
                "category of the document's family); CSV, HTML and Excel files hold the first category's table.",
                RunReport},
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
