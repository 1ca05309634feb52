#pragma once

#include <QString>

#include <functional>
#include <string_view>

class QAction;
class QComboBox;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace nomenta {

// An interface text by number, with its English default, as Unicode text.
using TTextLookup = std::function<QString(int number, std::u16string_view englishDefault)>;

// The main window's actions, menus and toolbars. The window connects the actions to
// its operations; the objects are children of the window and named as the window's
// designers named them (ActOpenFile, btnOpen, cbxSearch, ...).
struct TMainActions {
    QAction* ActNewFile = nullptr;
    // File > Getting Started: the toolbar's Open button as a menu item.
    QAction* ActGettingStarted = nullptr;
    QAction* ActOpenFile = nullptr;
    QAction* ActSaveFile = nullptr;
    QAction* ActSaveAsFile = nullptr;
    QAction* ActPrint = nullptr;
    QAction* ActSearch = nullptr;
    QAction* ActFindPrevious = nullptr;
    QAction* ActFindNext = nullptr;
    QAction* actSearchAgain = nullptr;
    QAction* ActLoadFromSDCard = nullptr;
    QAction* ActSaveToSDCard = nullptr;
    QAction* ActTranslate = nullptr;
    QAction* ActFileSetup = nullptr;
    // Label names from and to a CSV file or an Excel workbook.
    QAction* ActImportNames = nullptr;
    QAction* ActExportNames = nullptr;
    QAction* ActExit = nullptr;
    QAction* ActInfo = nullptr;
    QAction* ActAbout = nullptr;
    QAction* actLoadLabelDefaultValue = nullptr;
    QAction* ActDeleteLabel = nullptr;
    QAction* ActCopyLabel = nullptr;
    QAction* ActPasteLabel = nullptr;
    // Edit > Undo and Redo of the changes of label names and status flags; the window
    // names the change in their captions and enables them while there is one.
    QAction* ActUndo = nullptr;
    QAction* ActRedo = nullptr;
    // Edit > Check Labels (F7): the panel of labels the touchscreen would show wrongly.
    QAction* ActCheckLabels = nullptr;
    // The toolbar's Open button opens Getting Started, not the file dialog.
    QAction* actOpenButton = nullptr;

    QMenuBar* mnuMain = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuHelp = nullptr;
    QMenu* popupMenuVST = nullptr;

    QToolBar* tlbMain = nullptr;
    QToolBar* tlbSearch = nullptr;
    QToolBar* tlbTransfer = nullptr;
    QToolButton* btnNew = nullptr;
    QToolButton* btnOpen = nullptr;
    QToolButton* btnSearch = nullptr;
    QLabel* lblSearch = nullptr;
    QComboBox* cbxSearch = nullptr;
    QToolButton* btnFindResultCount = nullptr;
    QToolButton* btnTransfer = nullptr;
    QToolButton* btnTranslate = nullptr;
};

// Creates every action with its icon and shortcut, the File, Edit and Help menus, the grid
// menu and the three toolbars, and adds them to the window.
void CreateMainActions(QMainWindow& window, TMainActions& actions);

// Sets the captions and hints of the actions, menus, buttons and the search label, the
// menus' mnemonics and the names screen readers read; Undo and Redo get their texts from
// the window, which knows what they would undo.
void LocaliseMainActions(TMainActions& actions, const TTextLookup& text);

} // namespace nomenta
