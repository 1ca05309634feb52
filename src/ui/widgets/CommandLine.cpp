/*
 * Finds and strips the no-start-window option. Both functions skip the first argument, the
 * program's name, so it is never taken for the option.
 */
#include "ui/widgets/CommandLine.h"

namespace nomenta {

bool HasNoStartWindowOption(const QStringList& arguments) {
    return arguments.indexOf(NoStartWindowOption, 1) >= 0;
}

QStringList WithoutProgramOptions(const QStringList& arguments) {
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i)
        if (i == 0 || arguments.at(i) != NoStartWindowOption)
            rest << arguments.at(i);
    return rest;
}

} // namespace nomenta
