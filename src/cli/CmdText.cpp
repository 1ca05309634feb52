#include "cli/Commands.h"

#include "cli/CliDocument.h"
#include "localisation/Localisation.h"

#include <charconv>
#include <ostream>

namespace nomenta::cli {

int RunText(std::span<const std::string> args, TCliIo io) {
    const TCliCommand& command = *FindCommand("text");
    bool label = false;
    if (!args.empty() && args[0] == "--label") {
        label = true;
        args = args.subspan(1);
    }
    if (args.size() != 1)
        return UsageError(command, "text takes one text number", io);
    // Text numbers are the non-negative positions of the texts in a language file.
    const std::string& argument = args[0];
    int number = 0;
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), number);
    if (argument.empty() || argument[0] == '-' || error != std::errc() || end != argument.data() + argument.size())
        return UsageError(command, "not a text number: '" + argument + "'", io);

    const TCliLocalisation localisation(io);
    const TLocalisation& state = localisation.State();
    io.out << (label ? state.GetLabelLangTextUtf8(number, u"") : state.GetLangTextUtf8(number, u"")) << "\n";
    return ExitOk;
}

} // namespace nomenta::cli
