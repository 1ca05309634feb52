#pragma once

#include <QString>

#include <string_view>

namespace nomenta {

class TLocalisation;

// Qt's own texts (the file and print dialogs with their buttons and columns, the
// standard buttons, the edit fields' menus) follow the interface language: Qt's
// translations of that language are installed in the application, from the folder
// where Qt keeps them (on Debian the package qt6-translations-l10n fills it).

// Qt's name of the language of a language file's three-letter abbreviation ("CHS"
// gives "zh_CN"); empty for English, whose texts Qt has built in, and for a language
// Qt is not known to translate.
QString QtLanguageOfAbbreviation(std::string_view abbreviation);

// Installs Qt's translations of the interface file's language in place of those
// installed before (none for an English interface). False when there are none to
// install or they are not on this computer; Qt then speaks English.
bool InstallQtTranslations(const TLocalisation& localisation);

} // namespace nomenta
