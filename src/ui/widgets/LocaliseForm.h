#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QString>

#include <string>
#include <vector>

class QObject;

namespace nomenta {

class TLocalisation;

// A language's font as the language files name it: a face name and an 8-bit font
// character set number (0 Western, 134 simplified Chinese, 136 traditional Chinese, ...).
struct TLanguageFont {
    QString Name; // empty keeps the face a font already has
    int Charset = 0;
};

// The interface font (InterfaceFontName, InterfaceCharset) and the label font
// (LabelFontName, LabelCharset) of the shared state. Face names are taken as UTF-8,
// the form InstalledFontFamilies gives them in.
TLanguageFont InterfaceFontOf(const TLocalisation& localisation);
TLanguageFont LabelFontOf(const TLocalisation& localisation);

// The writing system whose glyphs a character set stands for: 134 simplified
// Chinese, 136 traditional Chinese, 128 Japanese, 129 and 130 Korean, 204 Cyrillic,
// 161 Greek, 177 Hebrew, 178 Arabic, 222 Thai, 163 Vietnamese, 2 Symbol; the
// Western and the other Latin sets (0, 162, 186, 238, ...) give Latin, 1 and 255 Any.
QFontDatabase::WritingSystem WritingSystemOfCharset(int charset);

// base with the face name and character set of the language font, and with the
// point size when size is above 0; weight, style and the rest stay. Qt fonts carry
// no character set: when the named face has no glyphs of the set's writing system,
// an installed face that has them follows it in the font's family list, so that
// Qt takes those glyphs from there (a Chinese text in "Arial" still shows).
QFont LocalisedFont(QFont base, int charset, const QString& fontName, int size);

// Sets the fonts of a window and of everything it owns (its children at any depth:
// Qt's parent-child ownership is the ownership here) to the language font, keeping
// each font's weight and style and setting the point size when size is above 0.
// Widgets, item view headers (they are children of their view) and actions get the
// font. The screen's fonts follow as well: the hint font is the application's
// tooltip font (QToolTip::setFont) and the menu font the application font of the
// class QMenu; the screen's icon font has no counterpart, since the desktop, not
// the program, draws icon titles.
void LocaliseForm(QObject* component, int charset, const QString& fontName, int size);
inline void LocaliseForm(QObject* component, const TLanguageFont& font, int size) {
    LocaliseForm(component, font.Charset, font.Name, size);
}

// The installed font families that a window can use, as UTF-8 names in the font
// database's order, without symbol fonts and without the platform's private
// families (its hidden system faces).
std::vector<std::string> InstalledFontFamilies();

} // namespace nomenta
