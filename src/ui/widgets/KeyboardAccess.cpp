/*
 * Marks one unique Alt letter in each text of a group. WithMnemonics first puts every letter the
 * texts already mark into one shared set. Marked then gives each unmarked text a free ASCII letter
 * in four passes, or appends "(&X)" when the text has none. AssignMnemonics feeds it the texts of
 * a menu's or menu bar's visible actions, with the preferred letters that SetPreferredMnemonic
 * stored on them, and writes back only the texts that changed. WithoutMnemonic and MnemonicOf read
 * a marked text back, and PrepareToolBar sets Tab focus and screen-reader names on a toolbar's
 * buttons.
 */
#include "ui/widgets/KeyboardAccess.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

#include <set>

namespace nomenta {

namespace {

// The dynamic property name under which SetPreferredMnemonic stores a QChar on an action, for
// AssignMnemonics to read.
const char* const kPreferredMnemonic = "nomentaMnemonic";

bool IsAsciiLetter(QChar c) {
    // Accented and CJK characters are letters but fail the 0x80 test, so a text made only of them
    // gets the bracketed form.
    return c.unicode() < 0x80 && c.isLetter();
}

bool StartsWord(const QString& text, qsizetype i) {
    return i == 0 || !text.at(i - 1).isLetterOrNumber();
}

// The position of the marked letter, or -1; "&&" is a written ampersand.
qsizetype MnemonicPosition(const QString& text) {
    // The bound i + 1 < size means a lone trailing "&" marks nothing. In "A && B &Cut" the first
    // pair is skipped as a written ampersand and the position of "C" is returned. "& x" marks
    // nothing, because a space follows.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (!text.at(i + 1).isSpace())
            return i + 1;
    }
    return -1;
}

// Where "(&X)" goes: before a trailing ellipsis or colon, which end the text as read.
qsizetype AppendPosition(const QString& text) {
    // In "Save as..." the ending "..." gives size - 3, so "(&S)" goes before the dots. The
    // full-width colon is checked as well as the ASCII one.
    for (const QString& ending :
         {QStringLiteral("..."), QStringLiteral("\u2026"), QStringLiteral(":"), QStringLiteral("\uFF1A")})
        if (text.endsWith(ending))
            return text.size() - ending.size();
    return text.size();
}

QString Marked(const QString& text, std::set<QChar>& used, QChar preferred) {
    // The used set holds upper-case letters, so "f" and "F" count as the same mnemonic.
    const auto free = [&](qsizetype i) { return IsAsciiLetter(text.at(i)) && !used.count(text.at(i).toUpper()); };
    const auto mark = [&](qsizetype i) {
        used.insert(text.at(i).toUpper());
        return text.left(i) + QLatin1Char('&') + text.mid(i);
    };
    const QChar wanted = preferred.toUpper();
    // A null preferred letter, or the space AssignMnemonics passes, never equals a free ASCII
    // letter, so the first two passes find nothing.
    const auto isWanted = [&](qsizetype i) { return !wanted.isNull() && text.at(i).toUpper() == wanted; };
    // The preferred letter where a word starts, then anywhere; the start of another
    // word; any letter.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (free(i) && isWanted(i) && StartsWord(text, i))
            return mark(i);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (free(i) && isWanted(i))
            return mark(i);
    // Example: with "File" and then "Find", and no preferred letters, "File" takes F at its word
    // start. For "Find" the F is used, so this pass fails and the last pass marks "i", giving
    // "F&ind".
    for (qsizetype i = 0; i < text.size(); ++i)
        if (free(i) && StartsWord(text, i))
            return mark(i);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (free(i))
            return mark(i);
    // A text in another script: the letter in brackets, as Chinese programs show it.
    QChar letter = IsAsciiLetter(wanted) && !used.count(wanted) ? wanted : QChar();
    // Otherwise the first unused letter from A to Z is taken. When all 26 are used, the text is
    // returned unmarked.
    for (char c = 'A'; letter.isNull() && c <= 'Z'; ++c)
        if (!used.count(QLatin1Char(c)))
            letter = QLatin1Char(c);
    if (letter.isNull())
        return text;
    used.insert(letter);
    QString marked = text;
    // Example: "文件" with the preferred letter F free becomes "文件(&F)".
    marked.insert(AppendPosition(text), QStringLiteral("(&") + letter + QLatin1Char(')'));
    return marked;
}

} // namespace

QStringList WithMnemonics(const QStringList& texts, const QString& preferred) {
    // Letters the texts already mark are reserved before any marking, so an earlier text cannot
    // take a letter that a later, translator-marked text holds.
    std::set<QChar> used;
    for (const QString& text : texts)
        if (const QChar letter = MnemonicOf(text); !letter.isNull())
            used.insert(letter);
    QStringList marked;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& text = texts.at(i);
        // Empty and already-marked texts pass through unchanged, which keeps the output at the
        // same positions as the input.
        if (text.isEmpty() || !MnemonicOf(text).isNull())
            marked << text;
        else
            marked << Marked(text, used, i < preferred.size() ? preferred.at(i) : QChar());
    }
    return marked;
}

QString WithMnemonic(const QString& text, QChar preferred) {
    return WithMnemonics({text}, QString(preferred)).constFirst();
}

QString WithoutMnemonic(const QString& text) {
    // Drops the bracketed form together with one space before it: "打开 (&O)" becomes "打开". "[^&]"
    // leaves "(&&)" alone.
    static const QRegularExpression bracketed(QStringLiteral("\\s?\\(&[^&]\\)"));
    QString plain = text;
    plain.remove(bracketed);
    QString read;
    // The character after each "&" is kept and the "&" dropped, so "&&" reads "&" and "&Open"
    // reads "Open". A final lone "&" is kept.
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain.at(i) == QLatin1Char('&') && i + 1 < plain.size())
            ++i;
        read += plain.at(i);
    }
    return read;
}

QChar MnemonicOf(const QString& text) {
    const qsizetype at = MnemonicPosition(text);
    return at < 0 ? QChar() : text.at(at).toUpper();
}

void SetPreferredMnemonic(QAction* action, QChar letter) {
    action->setProperty(kPreferredMnemonic, QVariant::fromValue(letter));
}

namespace {

void AssignMnemonics(const QList<QAction*>& actions) {
    QList<QAction*> named;
    QStringList texts;
    QString preferred;
    for (QAction* action : actions) {
        // Separators and hidden actions take no letter, so a hidden action's letter stays free for
        // the visible ones.
        if (action->isSeparator() || !action->isVisible())
            continue;
        named << action;
        texts << action->text();
        const QVariant letter = action->property(kPreferredMnemonic);
        // A space stands for "no preference", so that position i of preferred stays aligned with
        // texts[i].
        preferred += letter.isValid() ? letter.value<QChar>() : QChar(u' ');
    }
    const QStringList marked = WithMnemonics(texts, preferred);
    for (qsizetype i = 0; i < named.size(); ++i)
        if (named.at(i)->text() != marked.at(i))
            named.at(i)->setText(marked.at(i));
}

} // namespace

void AssignMnemonics(QMenu& menu) {
    AssignMnemonics(menu.actions());
}

void AssignMnemonics(QMenuBar& menuBar) {
    AssignMnemonics(menuBar.actions());
}

void PrepareToolBar(QToolBar& toolBar, const QString& name, const QString& moreButtonsName) {
    toolBar.setAccessibleName(name);
    for (QToolButton* button : toolBar.findChildren<QToolButton*>()) {
        // Qt gives a toolbar's overflow extension button this object name.
        const bool more = button->objectName() == QLatin1String("qt_toolbar_ext_button");
        // Only the buttons of actions: a caption-only button (a counter) is no stop.
        if (button->defaultAction() || more)
            button->setFocusPolicy(Qt::TabFocus);
        if (more)
            button->setAccessibleName(moreButtonsName);
    }
}

} // namespace nomenta
