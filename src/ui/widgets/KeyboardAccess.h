#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace nomenta {

// Keyboard mnemonics ("&File", "文件(&F)"): the letter that, with Alt, chooses a menu
// item or a button. The language files give the texts without them, except where a
// translator wrote one; the program marks a letter in each text of a group (a menu, a
// window's buttons) so that no two of the group share one, whatever the language.

// The texts with a mnemonic each, unique within the group. A text that has one already
// keeps it. Otherwise, in this order: its preferred letter (preferred[i], an ASCII letter)
// at the start of a word, that letter anywhere, the first letter of another word, any
// letter; a text without a free ASCII letter (Chinese) gets "(&X)" appended, before a
// trailing "..." or ":", with its preferred letter if free.
QStringList WithMnemonics(const QStringList& texts, const QString& preferred);
// One text alone.
QString WithMnemonic(const QString& text, QChar preferred);
// The text as read without the mnemonic: "&Open" reads "Open", "打开(&O)" reads "打开".
QString WithoutMnemonic(const QString& text);
// The letter a text's mnemonic marks, upper-cased; null when it has none.
QChar MnemonicOf(const QString& text);

// The preferred letter of a menu's action (SetPreferredMnemonic) and the marking of all
// of a menu's actions, or of a menu bar's menus, at once: call after their texts are set.
void SetPreferredMnemonic(QAction* action, QChar letter);
void AssignMnemonics(QMenu& menu);
void AssignMnemonics(QMenuBar& menuBar);

// A toolbar's buttons take the keyboard focus by Tab (not by a click, which leaves the
// focus where the user works) and the toolbar and its overflow button are named for
// screen readers. Call after the actions are added.
void PrepareToolBar(QToolBar& toolBar, const QString& name, const QString& moreButtonsName);

} // namespace nomenta
