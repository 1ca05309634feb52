/*
 * Implements "lan check", which tests every translation of a language file against its English
 * master. RunLan accepts only the check sub-command and passes the remaining arguments to
 * RunLanCheck. RunLanCheck finds the master, loads master and translation into one TLManager,
 * builds its entries and prints one line per failing entry. The exit code separates a usage
 * problem, a file that is not a language file, and failing checks.
 */
#include "cli/Commands.h"

#include "base/Utf8Path.h"
#include "document/LabelWordLimits.h"
#include "localisation/LanguageManager.h"
#include "localisation/LanguageStartup.h"
#include "localisation/TranslationChecks.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <filesystem>
#include <ostream>

namespace nomenta::cli {

namespace {

// A path counts as readable when ReadFileStart succeeds for its first byte.
bool Readable(const std::string& path) {
    std::vector<std::uint8_t> start;
    return platform::ReadFileStart(path, 1, start);
}

// Without --master: the master beside the file, else the one shipped with the program.
std::string FindMaster(const std::string& file) {
    std::vector<std::string> candidates{Utf8Text(Utf8Path(file).parent_path() / std::string(kEnglishLanguageFile))};
    for (const std::string& folder : platform::ShippedLanguagesFolders())
        candidates.push_back(Utf8Text(Utf8Path(folder) / std::string(kEnglishLanguageFile)));
    // The first readable candidate wins; an empty result means none was found, and the caller then
    // names the master by its default file name.
    for (const std::string& candidate : candidates)
        if (Readable(candidate))
            return candidate;
    return {};
}

// Replaces each line break with "; " so that several reasons stay on one output line, e.g. "a\nb"
// becomes "a; b".
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text)
        line += c == '\n' ? std::string("; ") : std::string(1, c);
    return line;
}

int RunLanCheck(const TCliCommand& command, std::span<const std::string> args, TCliIo io) {
    std::string file;
    std::string master;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--master") {
            // --master consumes the following argument, which the loop then skips; options and the
            // file may come in any order.
            if (i + 1 >= args.size())
                return UsageError(command, "--master needs a file", io);
            master = args[++i];
        } else if (args[i].starts_with("-") && args[i].size() > 1) {
            return UsageError(command, "unknown option '" + args[i] + "'", io);
        } else if (file.empty()) {
            file = args[i];
        } else {
            return UsageError(command, "one language file expected", io);
        }
    }
    if (file.empty())
        return UsageError(command, "one language file expected", io);
    if (!Readable(file)) {
        io.err << "nomenta-cli: cannot read '" << file << "'\n";
        return ExitUsage;
    }
    if (master.empty())
        master = FindMaster(file);
    if (master.empty() || !Readable(master)) {
        io.err << "nomenta-cli: cannot read the master '"
               << (master.empty() ? std::string(kEnglishLanguageFile) : master) << "'\n";
        return ExitUsage;
    }

    TLManager manager;
    // The master is loaded first as the default file and the translation second; BuildEntries then
    // fills manager.Entries, which CheckEntries reads.
    if (!manager.LoadDefaultFile(master)) {
        io.err << "nomenta-cli: '" << master << "' is not a language file\n";
        return ExitNotADocument;
    }
    if (!manager.LoadTranslatedFile(file)) {
        io.err << "nomenta-cli: '" << file << "' is not a language file\n";
        return ExitNotADocument;
    }
    manager.BuildEntries();
    // The check rules depend on the translated file's code page.
    const TLanguageCheck check = CheckEntries(manager.Entries, TranslationCheckRules(manager.TranslatedInfo.CodePage));
    for (const TEntryCheck& failing : check.Failing) {
        const TLTranslated& entry = manager.Entries[failing.Row];
        io.out << entry.Index << ' ' << entry.Key() << ": " << OneLine(JoinReasons(failing.Failures)) << "\n";
    }
    return check.Failing.empty() ? ExitOk : ExitChecksFailed;
}

} // namespace

int RunLan(std::span<const std::string> args, TCliIo io) {
    const TCliCommand& command = *FindCommand("lan");
    if (args.empty() || args[0] != "check")
        return UsageError(command, args.empty() ? "a sub-command expected" : "unknown sub-command '" + args[0] + "'",
                          io);
    return RunLanCheck(command, args.subspan(1), io);
}

} // namespace nomenta::cli
