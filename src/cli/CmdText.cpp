#include "cli/Commands.h"

#include "cli/CliDocument.h"
#include "localisation/LanguageManager.h"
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
    if (localisation.Failed())
        return ExitLanguageFiles;
    const TLocalisation& state = localisation.State();
    // The master file says which numbers hold a text; an unused or unknown number is
    // no text, not an empty one.
    const TLManager* manager = label ? state.LabelLanguageManager.get() : state.InterfaceLanguageManager.get();
    if (!manager || number >= manager->DefaultTexts.Count() || manager->DefaultTexts.TextAt(number).empty()) {
        io.err << "nomenta-cli: no text has the number " << number << "\n";
        return ExitUnknownText;
    }
    io.out << (label ? state.GetLabelLangTextUtf8(number, u"") : state.GetLangTextUtf8(number, u"")) << "\n";
    return ExitOk;
}

} // namespace nomenta::cli
