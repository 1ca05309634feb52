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

// The desktop icon theme's icon for the action when the theme has one, else a picture
// drawn here in the same spirit, at any size, with a greyed form for disabled actions.
QIcon MainIcon(TMainIcon icon);

// Only the drawn picture, whatever the theme offers; the screenshots show these.
QIcon DrawnMainIcon(TMainIcon icon);

} // namespace nomenta
