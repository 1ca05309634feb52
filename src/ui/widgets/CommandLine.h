#pragma once
// The program's command line: an optional first argument (a label file to open, or the
// decimal id of a window to notify) and the options, which may stand anywhere after
// the program's name.
#include <QString>
#include <QStringList>

namespace nomenta {

// Starts the main window on a new document without Getting Started (for scripts,
// and for measuring the start of the program).
inline const QString NoStartWindowOption = QStringLiteral("--no-start-window");

// True when the arguments (as main receives them, the program first) hold the option.
bool HasNoStartWindowOption(const QStringList& arguments);

// The arguments without the program's options, the program still first, so that the
// first argument keeps its meaning wherever the options stand.
QStringList WithoutProgramOptions(const QStringList& arguments);

} // namespace nomenta
