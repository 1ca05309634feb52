/*
 * Holds the table of nomenta-cli commands and the dispatcher over it. RunCli picks the command
 * named by the first argument through FindCommand and calls its run function with the remaining
 * arguments; no argument, --help or -h prints the help instead. The table's order is the order in
 * which help lists the commands. Each command's run function looks up its own entry by name so
 * that UsageError can print its usage.
 */
#include "cli/Commands.h"
#include "cli/Command.h"

#include <array>
#include <ostream>

namespace nomenta::cli {

namespace {

// Declared ahead because the table refers to it before its definition.
int RunHelp(std::span<const std::string>, TCliIo io);

// The run functions call FindCommand with their own name and dereference the result, so every name
// they use must stay in this table.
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
                "Exports label names to a CSV file, or imports them from one and saves the document. A file whose "
                "name ends in .xlsx (any case) is an Excel workbook instead (its first sheet on import): the same "
                "columns category, number, name.",
                RunNames},
    TCliCommand{"check", "nomenta-cli check FILE.mtl",
                "Checks the labels of the document's panel family for what the touchscreen would show wrongly and "
                "prints one line per finding (KAVZone 2: \"Gate\" is also zone 1): names the same as another of "
                "their category, names longer than a card record, characters the card cannot carry, blanks at "
                "either end, and labels marked done without a name.",
                RunCheck},
    TCliCommand{"card",
                "nomenta-cli card list | judge ROOT [--family kav|dlnx] | transfer FILE.mtl ROOT | import ROOT | "
                "diff FILE.mtl ROOT",
                "Lists removable drives with their card verdict, judges a folder as a card, transfers a label "
                "document onto a card, tells what an import from a card would open, or prints the names a "
                "transfer would change on a card, one line per label (KAVZone 2: \"Zone 002\" -> \"Gate\"; "
                "(none) where the card or the document has no name), with notes on the card on stderr.",
                RunCard},
    TCliCommand{"lan", "nomenta-cli lan check FILE.lan [--master ENU_Orvanex.lan]",
                "Checks every translation of a language file against its English master (place markers, \"&\" "
                "mnemonics, surrounding blanks, closing marks, label lengths, the file's code page) and prints "
                "one line per failing text: ID KEY: reason. Without --master the master beside the file is used.",
                RunLan},
    TCliCommand{"report", "nomenta-cli report FILE.mtl OUT [--categories CODES]",
                "Writes the label report that Print makes, in the format of OUT's extension (.pdf, .rtf, .txt, "
                ".htm, .html, .xls, .csv). CODES: report category codes separated by commas (default: every "
                "category of the document's family); CSV, HTML and Excel files hold the first category's table. "
                "When the chosen categories hold no labels nothing is written (exit code 9).",
                RunReport},
};

int RunHelp(std::span<const std::string>, TCliIo io) {
    io.out << "Touchscreen Nomenta command line\n\nCommands:\n";
    // Each command takes two lines: its usage indented by two spaces, its description by six.
    for (const auto& c : kCommands)
        io.out << "  " << c.usage << "\n      " << c.description << "\n";
    // This text repeats the ExitCode values by hand, so it has to change along with them.
    io.out << "\nExit codes:\n"
              "  0  success; for lan check: every translation passes\n"
              "  1  the document could not be saved\n"
              "  2  a wrong argument, or a missing or unreadable file\n"
              "  3  the file is not a label document (for lan check: not a language file)\n"
              "  4  the card was judged other than compatible (card diff: no touchscreen folder on it, or it "
              "serves the other panel type)\n"
              "  5  the card transfer did not complete\n"
              "  6  lan check: some translations fail their checks\n"
              "  7  no text has that number\n"
              "  8  a language file could not be loaded (\"Error loading default file...\"); commands that "
              "need the texts stop\n"
              "  9  report: the chosen categories hold no labels, so there is nothing to print; no file is "
              "written\n"
              "  10 check: some labels have findings\n"
              "  11 card diff: the card does not hold the document's names\n";
    return ExitOk;
}

} // namespace

// A view of the static table, valid for the whole run of the program.
std::span<const TCliCommand> CliCommands() {
    return kCommands;
}

const TCliCommand* FindCommand(std::string_view name) {
    // A linear search by exact name: the first match is returned, and nullptr when no command has
    // that name.
    for (const auto& c : kCommands)
        if (c.name == name)
            return &c;
    return nullptr;
}

int UsageError(const TCliCommand& command, std::string_view message, TCliIo io) {
    // For example, the new command with "no output file" prints "nomenta-cli: no output file" and
    // then "usage: nomenta-cli new [--family kav|dlnx] [--language N] OUTPUT.mtl".
    io.err << "nomenta-cli: " << message << "\nusage: " << command.usage << "\n";
    return ExitUsage;
}

int RunCli(std::span<const std::string> args, TCliIo io) {
    // An empty argument list shows the help and succeeds instead of being an error.
    if (args.empty() || args[0] == "--help" || args[0] == "-h")
        return RunHelp({}, io);
    const TCliCommand* command = FindCommand(args[0]);
    if (!command) {
        // An unknown command prints no usage, only a pointer to --help, and gives ExitUsage.
        io.err << "nomenta-cli: unknown command '" << args[0] << "'; see nomenta-cli --help\n";
        return ExitUsage;
    }
    // The command name is dropped, so each command sees only its own arguments.
    return command->run(args.subspan(1), io);
}

} // namespace nomenta::cli
