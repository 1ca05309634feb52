/*
 * Implements the new command. It parses an optional panel family and language, loads the language
 * files, fills a fresh document with default names and saves it to the one output file.
 */
#include "cli/CliDocument.h"
#include "cli/Commands.h"
#include "localisation/Localisation.h"

#include <charconv>

namespace nomenta::cli {

namespace {

// Accepts only a whole decimal number from 0 to 255: "12" gives 12, while "", "12a", "-1" and
// "300" are refused and leave language unchanged.
bool ParseLanguage(const std::string& text, std::uint8_t& language) {
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 255)
        return false;
    language = static_cast<std::uint8_t>(value);
    return true;
}

} // namespace

int RunNew(std::span<const std::string> args, TCliIo io) {
    const TCliCommand& command = *FindCommand("new");
    // These defaults apply when --family or --language is not given.
    TPanelFamily family = pfKAV;
    std::uint8_t language = LanguageChinese;
    std::string output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--family" || arg == "--language") {
            if (i + 1 >= args.size())
                return UsageError(command, arg + " needs a value", io);
            // The value is consumed here, so the loop skips it.
            const std::string& value = args[++i];
            if (arg == "--family") {
                if (!ParsePanelFamilyName(value, family))
                    return UsageError(command, "unknown family '" + value + "'", io);
            } else if (!ParseLanguage(value, language)) {
                return UsageError(command, "the language is a number from 0 to 255, not '" + value + "'", io);
            }
        } else if (arg.starts_with("-") && arg.size() > 1) {
            return UsageError(command, "unknown option '" + arg + "'", io);
        } else if (output.empty()) {
            output = arg;
        } else {
            return UsageError(command, "only one output file", io);
        }
    }
    if (output.empty())
        return UsageError(command, "no output file", io);

    // TMTDataFile is built from the localisation state, so the language files must load before any
    // document exists.
    const TCliLocalisation localisation(io);
    if (localisation.Failed())
        return ExitLanguageFiles;
    TMTDataFile document(localisation.State());
    // The same steps as the main window's new document.
    document.Clear();
    document.SetPanelFamily(family);
    document.SetLanguage(language);
    // Only LanguageChinese gets FillWithDefaultNames; every other language number gets the English
    // names.
    if (language == LanguageChinese)
        document.FillWithDefaultNames();
    else
        document.FillWithEnglishNames();
    document.SetModified(false);
    // Saving gives the document without identity its LabelSetID.
    return SaveDocumentTo(document, output, io) ? ExitOk : ExitFailure;
}

} // namespace nomenta::cli
