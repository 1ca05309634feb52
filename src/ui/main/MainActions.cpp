/*
 * Builds the main window's actions, menus and toolbars, then gives them their texts in a separate
 * step. CreateMainActions makes each action through NewAction, which parents the action to the
 * window and adds it there so its shortcut works window-wide. It then puts those same action
 * objects into the menus, the grid's context menu and the toolbars, so enabling or hiding an
 * action changes every place it shows. LocaliseMainActions uses the menus, actions and search
 * widgets without null checks, so CreateMainActions must have filled the struct first. It ends by
 * assigning the Alt letters over the texts it has just set.
 */
#include "ui/main/MainActions.h"

#include "localisation/TLConstant.h"
#include "ui/main/LabelGrid.h"
#include "ui/widgets/KeyboardAccess.h"
#include "ui/widgets/MainIcons.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace nomenta {

namespace {

// mnemonic: the letter the action prefers in its menu, in every language (AssignMnemonics).
QAction* NewAction(QMainWindow& window, const char* name, TMainIcon icon, char mnemonic = 0,
                   const QKeySequence& shortcut = {}) {
    // The window owns the action, so it lives as long as the window and needs no delete.
    auto* action = new QAction(&window);
    action->setObjectName(QString::fromLatin1(name));
    action->setIcon(MainIcon(icon));
    // A zero mnemonic means no letter is preferred, and the choice is left to AssignMnemonics.
    if (mnemonic)
        SetPreferredMnemonic(action, QLatin1Char(mnemonic));
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // WindowShortcut makes the key work anywhere in the active main window, not only while the
        // action's menu or button has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // Adding the action to the window itself keeps its shortcut working even when the action sits
    // in no menu or toolbar, as with actSearchAgain.
    window.addAction(action);
    return action;
}

QToolBar* NewToolBar(QMainWindow& window, const char* name) {
    auto* bar = new QToolBar(&window);
    bar->setObjectName(QString::fromLatin1(name));
    // The bars are fixed: the user can neither drag them around nor float them off the window.
    bar->setMovable(false);
    bar->setFloatable(false);
    // Buttons are icon-only at 24 pixels by default; a bar that wants captions beside its icons,
    // as tlbTransfer does, changes the style after this.
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    window.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

QToolButton* ButtonOf(QToolBar* bar, QAction* action, const char* name) {
    // widgetForAction gives the button the bar made when the action was added, so this must run
    // after addAction. For an action not on the bar, or one not shown as a tool button, the result
    // is null and no name is set.
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    if (button)
        button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The hint reads the caption without its mnemonic, which the menus add afterwards.
void SetCaptionAndHint(QAction* action, const QString& text) {
    action->setText(text);
    action->setToolTip(WithoutMnemonic(text));
    action->setStatusTip(WithoutMnemonic(text));
}

} // namespace

void CreateMainActions(QMainWindow& window, TMainActions& a) {
    // New gets neither mnemonic nor shortcut; it is placed only on the main toolbar, where it is
    // hidden further down.
    a.ActNewFile = NewAction(window, "ActNewFile", TMainIcon::New);
    a.ActGettingStarted = NewAction(window, "ActGettingStarted", TMainIcon::Open, 'G');
    a.ActOpenFile = NewAction(window, "ActOpenFile", TMainIcon::Open, 'O', QKeySequence::Open);
    a.ActSaveFile = NewAction(window, "ActSaveFile", TMainIcon::Save, 'S', QKeySequence::Save);
    a.ActSaveAsFile =
        NewAction(window, "ActSaveAsFile", TMainIcon::SaveAs, 'A', QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    a.ActPrint = NewAction(window, "ActPrint", TMainIcon::Print, 'P', QKeySequence::Print);
    a.ActSearch = NewAction(window, "ActSearch", TMainIcon::Find, 'F', QKeySequence::Find);
    a.ActFindPrevious =
        NewAction(window, "ActFindPrevious", TMainIcon::FindPrevious, 'V', QKeySequence(Qt::SHIFT | Qt::Key_F3));
    a.ActFindNext = NewAction(window, "ActFindNext", TMainIcon::FindNext, 'D');
    // F3 belongs to this second Find Next action, which goes into no menu or toolbar. Its
    // window-wide shortcut steps to the next hit, while ActFindNext appears in the File menu and
    // the find toolbar without a key.
    a.actSearchAgain = NewAction(window, "actSearchAgain", TMainIcon::FindNext, 0, QKeySequence(Qt::Key_F3));
    a.ActLoadFromSDCard = NewAction(window, "ActLoadFromSDCard", TMainIcon::Import, 'I');
    a.ActSaveToSDCard = NewAction(window, "ActSaveToSDCard", TMainIcon::Transfer, 'T');
    a.ActTranslate = NewAction(window, "ActTranslate", TMainIcon::Translate, 'L');
    a.ActFileSetup = NewAction(window, "ActFileSetup", TMainIcon::FileSetup, 'U');
    a.ActImportNames = NewAction(window, "ActImportNames", TMainIcon::Import, 'N');
    a.ActExportNames = NewAction(window, "ActExportNames", TMainIcon::SaveAs, 'E');
    a.ActExit = NewAction(window, "ActExit", TMainIcon::Exit, 'X', QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The Info window is the program's help.
    a.ActInfo = NewAction(window, "ActInfo", TMainIcon::Info, 'I', QKeySequence::HelpContents);
    a.ActAbout = NewAction(window, "ActAbout", TMainIcon::About, 'A');
    // The four grid actions reuse letters that menu bar items also prefer (L, D, C, P);
    // AssignMnemonics runs once per menu, and these live in the grid's context menu.
    a.actLoadLabelDefaultValue = NewAction(window, "actLoadLabelDefaultValue", TMainIcon::LoadDefault, 'L');
    a.ActDeleteLabel = NewAction(window, "ActDeleteLabel", TMainIcon::DeleteLabel, 'D');
    a.ActCopyLabel = NewAction(window, "ActCopyLabel", TMainIcon::CopyLabel, 'C');
    a.ActPasteLabel = NewAction(window, "ActPasteLabel", TMainIcon::PasteLabel, 'P');
    a.actOpenButton = NewAction(window, "actOpenButton", TMainIcon::Open);
    a.ActUndo = NewAction(window, "ActUndo", TMainIcon::Undo, 'U', QKeySequence(Qt::CTRL | Qt::Key_Z));
    a.ActRedo = NewAction(window, "ActRedo", TMainIcon::Redo, 'R');
    // F7 checks a text in the office programs an installer knows.
    a.ActCheckLabels = NewAction(window, "ActCheckLabels", TMainIcon::CheckLabels, 'C', QKeySequence(Qt::Key_F7));
    // Both keys every desktop uses for Redo, whatever the platform's own choice.
    a.ActRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    a.ActUndo->setEnabled(false);
    a.ActRedo->setEnabled(false);
    // Find Previous and Find Next wait for a search with hits; Paste for a first Copy.
    a.ActFindPrevious->setEnabled(false);
    a.ActFindNext->setEnabled(false);
    a.ActPasteLabel->setEnabled(false);
    // The grid handles the Delete key itself (and the editor its own); the menu shows no key.
    a.ActDeleteLabel->setShortcutVisibleInContextMenu(false);

    // menuBar() creates the window's menu bar on its first call and returns that same bar
    // afterwards.
    QMenuBar* menus = window.menuBar();
    menus->setObjectName(QStringLiteral("mnuMain"));
    a.mnuMain = menus;
    // Menus start with empty titles, which LocaliseMainActions fills in; SetPreferredMnemonic
    // records the letter each title should carry.
    a.mnuFile = menus->addMenu(QString());
    a.mnuFile->setObjectName(QStringLiteral("mnuFile"));
    SetPreferredMnemonic(a.mnuFile->menuAction(), QLatin1Char('F'));
    // Every toolbar button is here too: the toolbar's Open is Getting Started.
    a.mnuFile->addAction(a.ActGettingStarted);
    a.mnuFile->addAction(a.ActOpenFile);
    a.mnuFile->addAction(a.ActSaveFile);
    a.mnuFile->addAction(a.ActSaveAsFile);
    // Separators split File into groups: open and save, print and find and transfer, names, setup,
    // and exit.
    a.mnuFile->addSeparator();
    a.mnuFile->addAction(a.ActPrint);
    a.mnuFile->addAction(a.ActSearch);
    a.mnuFile->addAction(a.ActFindNext);
    a.mnuFile->addAction(a.ActFindPrevious);
    a.mnuFile->addAction(a.ActLoadFromSDCard);
    a.mnuFile->addAction(a.ActSaveToSDCard);
    a.mnuFile->addAction(a.ActTranslate);
    a.mnuFile->addSeparator();
    a.mnuFile->addAction(a.ActImportNames);
    a.mnuFile->addAction(a.ActExportNames);
    a.mnuFile->addSeparator();
    a.mnuFile->addAction(a.ActFileSetup);
    a.mnuFile->addSeparator();
    a.mnuFile->addAction(a.ActExit);
    a.mnuEdit = menus->addMenu(QString());
    a.mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    SetPreferredMnemonic(a.mnuEdit->menuAction(), QLatin1Char('E'));
    a.mnuEdit->addAction(a.ActUndo);
    a.mnuEdit->addAction(a.ActRedo);
    a.mnuEdit->addSeparator();
    a.mnuEdit->addAction(a.ActCheckLabels);
    a.mnuHelp = menus->addMenu(QString());
    a.mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    SetPreferredMnemonic(a.mnuHelp->menuAction(), QLatin1Char('H'));
    a.mnuHelp->addAction(a.ActInfo);
    a.mnuHelp->addAction(a.ActAbout);

    // The grid builds its context menu from the four label actions made here, so its items share
    // enabled state and shortcuts with the window.
    a.popupMenuVST = TLabelGrid::CreatePopupMenu(&window, a.actLoadLabelDefaultValue, a.ActDeleteLabel, a.ActCopyLabel,
                                                 a.ActPasteLabel);
    a.popupMenuVST->setObjectName(QStringLiteral("popupMenuVST"));

    a.tlbMain = NewToolBar(window, "tlbMain");
    a.tlbMain->addAction(a.ActNewFile);
    a.tlbMain->addAction(a.actOpenButton);
    a.tlbMain->addAction(a.ActSaveFile);
    a.tlbMain->addSeparator();
    a.tlbMain->addAction(a.ActPrint);
    a.tlbMain->addAction(a.ActInfo);
    // Only the New, Open and Search buttons are kept in the struct; Save, Print and Info only get
    // object names and are otherwise reached through their actions.
    a.btnNew = ButtonOf(a.tlbMain, a.ActNewFile, "btnNew");
    a.btnOpen = ButtonOf(a.tlbMain, a.actOpenButton, "btnOpen");
    ButtonOf(a.tlbMain, a.ActSaveFile, "btnSave");
    ButtonOf(a.tlbMain, a.ActPrint, "btnPrint");
    ButtonOf(a.tlbMain, a.ActInfo, "btnInfo");
    // The New button is kept but never shown: a new document comes through Getting Started.
    a.ActNewFile->setVisible(false);

    a.tlbSearch = NewToolBar(window, "tlbSearch");
    a.tlbSearch->addAction(a.ActSearch);
    a.btnSearch = ButtonOf(a.tlbSearch, a.ActSearch, "btnSearch");
    // The search label and box share one panel with its own layout. The toolbar handles them as
    // one widget, placed between the Find button and the Previous and Next buttons.
    auto* searchPanel = new QWidget(a.tlbSearch);
    searchPanel->setObjectName(QStringLiteral("pnlSearch"));
    auto* searchLayout = new QHBoxLayout(searchPanel);
    searchLayout->setContentsMargins(4, 0, 2, 0);
    searchLayout->setSpacing(4);
    a.lblSearch = new QLabel(searchPanel);
    a.lblSearch->setObjectName(QStringLiteral("lblSearch"));
    a.cbxSearch = new QComboBox(searchPanel);
    a.cbxSearch->setObjectName(QStringLiteral("cbxSearch"));
    a.cbxSearch->setEditable(true);
    // With NoInsert, pressing Enter in the box adds no item to its list.
    a.cbxSearch->setInsertPolicy(QComboBox::NoInsert);
    a.cbxSearch->setMinimumContentsLength(18);
    // The box is sized for 18 characters plus an icon, whatever the length of its list items, so a
    // long history text does not widen the toolbar.
    a.cbxSearch->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    searchLayout->addWidget(a.lblSearch, 0, Qt::AlignVCenter);
    searchLayout->addWidget(a.cbxSearch, 0, Qt::AlignVCenter);
    // The buddy lets a shortcut on the label move the focus into the box.
    a.lblSearch->setBuddy(a.cbxSearch);
    a.tlbSearch->addWidget(searchPanel);
    a.tlbSearch->addAction(a.ActFindPrevious);
    a.tlbSearch->addAction(a.ActFindNext);
    ButtonOf(a.tlbSearch, a.ActFindPrevious, "btnFindPrevious");
    ButtonOf(a.tlbSearch, a.ActFindNext, "btnFindNext");
    // The hit counter is a flat, text-only button that never takes the focus, so Tab skips it; its
    // text is the count that TMainSearch::ShowHitCount sets.
    a.btnFindResultCount = new QToolButton(a.tlbSearch);
    a.btnFindResultCount->setObjectName(QStringLiteral("btnFindResultCount"));
    a.btnFindResultCount->setToolButtonStyle(Qt::ToolButtonTextOnly);
    a.btnFindResultCount->setAutoRaise(true);
    a.btnFindResultCount->setFocusPolicy(Qt::NoFocus);
    // The minimum width keeps the counter's room on the bar even while its text is empty.
    a.btnFindResultCount->setMinimumWidth(48);
    a.tlbSearch->addWidget(a.btnFindResultCount);

    a.tlbTransfer = NewToolBar(window, "tlbTransfer");
    // This bar alone shows captions beside its icons, replacing the icon-only style that
    // NewToolBar set.
    a.tlbTransfer->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    a.tlbTransfer->addAction(a.ActSaveToSDCard);
    a.tlbTransfer->addAction(a.ActTranslate);
    a.btnTransfer = ButtonOf(a.tlbTransfer, a.ActSaveToSDCard, "btnTransfer");
    a.btnTranslate = ButtonOf(a.tlbTransfer, a.ActTranslate, "btnTranslate");
}

void LocaliseMainActions(TMainActions& a, const TTextLookup& text) {
    using namespace TLConstant;
    a.mnuFile->setTitle(text(MenuFile, u"File"));
    a.mnuEdit->setTitle(text(MenuEdit, u"&Edit"));
    a.mnuHelp->setTitle(text(MenuHelp, u"Help"));
    // The ellipsis is appended after the lookup, so the translated text is the bare caption;
    // Import Names and Export Names carry their dots inside their default texts instead.
    SetCaptionAndHint(a.ActGettingStarted, text(GettingStarted, u"Getting Started") + QStringLiteral("..."));
    SetCaptionAndHint(a.ActNewFile, text(ActionNew, u"New"));
    SetCaptionAndHint(a.ActOpenFile, text(ActionOpen, u"Open"));
    SetCaptionAndHint(a.ActSaveFile, text(ActionSave, u"Save"));
    SetCaptionAndHint(a.ActSaveAsFile, text(SaveAs, u"Save As"));
    SetCaptionAndHint(a.ActPrint, text(ActionPrintLabels, u"Print Labels"));
    SetCaptionAndHint(a.ActSearch, text(Find, u"Find"));
    SetCaptionAndHint(a.ActFindPrevious, text(ActionFindPrevious, u"Find Previous"));
    SetCaptionAndHint(a.ActFindNext, text(ActionFindNext, u"Find Next"));
    // actSearchAgain shares Find Next's caption and hints, although it appears in no menu or
    // toolbar.
    SetCaptionAndHint(a.actSearchAgain, text(ActionFindNext, u"Find Next"));
    SetCaptionAndHint(a.ActLoadFromSDCard, text(ActionImport, u"Import"));
    SetCaptionAndHint(a.ActSaveToSDCard, text(Transfer, u"Transfer"));
    SetCaptionAndHint(a.ActTranslate, text(Translate, u"Translate"));
    // File Setup, Copy Label and Paste Label get a caption only; their tool tips and status tips
    // are not set here.
    a.ActFileSetup->setText(text(EditFileSetup, u"Edit File Setup"));
    SetCaptionAndHint(a.ActImportNames, text(ImportNames, u"Import Names..."));
    SetCaptionAndHint(a.ActExportNames, text(ExportNames, u"Export Names..."));
    SetCaptionAndHint(a.ActExit, text(ActionExit, u"Exit"));
    SetCaptionAndHint(a.ActCheckLabels, text(CheckLabels, u"Check Labels"));
    SetCaptionAndHint(a.ActInfo, text(ActionInfo, u"Info"));
    SetCaptionAndHint(a.ActAbout, text(ActionAbout, u"About"));
    SetCaptionAndHint(a.actLoadLabelDefaultValue, text(ActionLoadLabelDefault, u"Load Label Default Value"));
    SetCaptionAndHint(a.ActDeleteLabel, text(ActionDeleteLabel, u"Delete Label"));
    a.ActCopyLabel->setText(text(CopyLabel, u"Copy Label"));
    a.ActPasteLabel->setText(text(PasteLabel, u"Paste Label"));
    // The Open button keeps its English caption; only its hint follows the language.
    a.actOpenButton->setText(QStringLiteral("Open"));
    a.actOpenButton->setToolTip(text(ActionOpen, u"Open"));
    // The colon is appended to the Find text, so one lookup serves the label, the action and the
    // field's accessible name.
    a.lblSearch->setText(text(Find, u"Find") + QLatin1Char(':'));
    // lineEdit() is null for a combo box that is not editable, so the accessible name is set only
    // when the field exists.
    if (QLineEdit* field = a.cbxSearch->lineEdit())
        field->setAccessibleName(text(Find, u"Find"));

    // The letters with Alt, in every language: after the texts, which they mark.
    AssignMnemonics(*a.mnuMain);
    for (QMenu* menu : {a.mnuFile, a.mnuEdit, a.mnuHelp, a.popupMenuVST})
        AssignMnemonics(*menu);
    a.mnuMain->setAccessibleName(text(MenuBar, u"Menu bar"));
    const QString more = text(MoreButtons, u"More buttons");
    // All three toolbars share the one "More buttons" text, and each gets its own name.
    PrepareToolBar(*a.tlbMain, text(MainToolbar, u"Main toolbar"), more);
    PrepareToolBar(*a.tlbSearch, text(FindToolbar, u"Find toolbar"), more);
    PrepareToolBar(*a.tlbTransfer, text(TransferToolbar, u"Transfer toolbar"), more);
}

} // namespace nomenta
