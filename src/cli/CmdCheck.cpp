#include "card/LabelChecks.h"
#include "cli/CliDocument.h"
#include "cli/Commands.h"

#include <ostream>

namespace nomenta::cli {

int RunCheck(std::span<const std::string> args, TCliIo io) {
    const TCliCommand& command = *FindCommand("check");
    if (args.size() != 1 || (args[0].starts_with("-") && args[0].size() > 1))
        return UsageError(command, args.size() == 1 ? "unknown option '" + args[0] + "'" : "one file expected", io);
    // The label language's code page gives the names the card codes they are checked in.
    TCliDocument file(io);
    if (const int loaded = file.Load(args[0]); loaded != ExitOk)
        return loaded;
    const std::vector<TLabelFinding> findings = CheckLabels(file.Document());
    for (const TLabelFinding& finding : findings)
        io.out << LabelFindingLine(finding) << "\n";
    return findings.empty() ? ExitOk : ExitLabelFindings;
}

} // namespace nomenta::cli
