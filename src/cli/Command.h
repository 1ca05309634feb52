#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta::cli {

// Exit codes of nomenta-cli. They are part of its public interface.
enum ExitCode : int {
    ExitOk = 0,
    ExitFailure = 1,
    ExitUsage = 2,          // a wrong argument, a missing or unreadable file
    ExitNotADocument = 3,   // the file is not a label document
    ExitCardNotOk = 4,      // a card judged other than compatible
    ExitTransferFailed = 5, // a card transfer that did not complete
    ExitChecksFailed = 6,   // a language file with translations that fail their checks
    ExitUnknownText = 7,    // no text has that number
    ExitLanguageFiles = 8,  // a language file the command needs could not be loaded
    ExitEmptyReport = 9,    // report: the chosen categories hold no labels; nothing was written
    ExitLabelFindings = 10, // check: labels the touchscreen would show wrongly
    ExitCardDiffers = 11,   // card diff: the card does not hold the document's names
};

struct TCliIo {
    std::ostream& out;
    std::ostream& err;
};

using TCliRun = int (*)(std::span<const std::string> args, TCliIo io);

struct TCliCommand {
    std::string_view name;
    std::string_view usage;
    std::string_view description;
    TCliRun run;
};

// Every command, in the order --help lists them.
std::span<const TCliCommand> CliCommands();

// Runs nomenta-cli with the arguments after the program name.
int RunCli(std::span<const std::string> args, TCliIo io);

// Prints "nomenta-cli: message" and the command's usage to io.err; returns ExitUsage.
int UsageError(const TCliCommand& command, std::string_view message, TCliIo io);
const TCliCommand* FindCommand(std::string_view name);

} // namespace nomenta::cli
