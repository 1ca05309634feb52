#pragma once

#include <QIcon>

namespace nomenta {

// The pictures of the main window's actions and panes.
enum class TMainIcon {
    New,
    Open,
    Save,
    SaveAs,
    Print,
    Find,
    FindPrevious,
    FindNext,
    FirstPage,
    LastPage,
    Import,
    Transfer,
    Translate,
    FileSetup,
    Exit,
    Info,
    About,
    CopyLabel,
    PasteLabel,
    DeleteLabel,
    LoadDefault,
    Undo,
    Redo,
    Clock,
    CheckLabels,
};

// The action's picture, drawn here at any size and pixel ratio, with a greyed form for disabled actions. Every window
// shows these same pictures on every desktop; none is looked up in the desktop's icon theme, whose index alone would
// cost the program's start several milliseconds.
QIcon MainIcon(TMainIcon icon);

} // namespace nomenta
