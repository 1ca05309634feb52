/*
 * Maps a language file's three-letter abbreviation to Qt's name for that language, and installs
 * Qt's own translations for the interface language. One translator is remembered in a
 * function-local static. Each call to InstallQtTranslations first removes and deletes the
 * translator installed before. It then loads and installs a new one only if the interface language
 * manager has a loaded file whose abbreviation appears in the table.
 */
#include "ui/widgets/QtTranslations.h"

#include "localisation/LanguageManager.h"
#include "localisation/Localisation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <utility>

namespace nomenta {

namespace {

// The abbreviations of the languages Qt's widgets are translated into.
constexpr std::array<std::pair<std::string_view, const char*>, 16> kQtLanguages{{
    {"CHS", "zh_CN"},
    {"CHT", "zh_TW"},
    {"DEU", "de"},
    {"FRA", "fr"},
    {"ITA", "it"},
    {"ESN", "es"},
    {"ESP", "es"},
    {"PTB", "pt_BR"},
    {"PTG", "pt_PT"},
    {"NLD", "nl"},
    {"PLK", "pl"},
    {"CSY", "cs"},
    {"RUS", "ru"},
    {"UKR", "uk"},
    {"JPN", "ja"},
    {"KOR", "ko"},
}};

// Created on first use. Being a QPointer, it turns null if the translator is destroyed elsewhere,
// for instance together with the application that parents it.
QPointer<QTranslator>& Installed() {
    static QPointer<QTranslator> installed;
    return installed;
}

} // namespace

QString QtLanguageOfAbbreviation(std::string_view abbreviation) {
    // The match ignores case by upper-casing only the ASCII letters of the abbreviation, so "deu"
    // matches "DEU". The sizes are checked first because std::equal reads as many characters as
    // the table entry has. The first match wins, and both "ESN" and "ESP" give "es".
    for (const auto& [known, language] : kQtLanguages)
        if (abbreviation.size() == known.size() &&
            std::equal(known.begin(), known.end(), abbreviation.begin(),
                       [](char a, char b) { return a == (b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b); }))
            return QString::fromLatin1(language);
    return {};
}

bool InstallQtTranslations(const TLocalisation& localisation) {
    // The old translator goes before any check. A later switch to English or to an untranslated
    // language therefore leaves no stale Qt texts installed.
    if (QPointer<QTranslator>& installed = Installed(); installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const TLManager* manager = localisation.InterfaceLanguageManager.get();
    // Only a language file that loaded speaks its language; without one the
    // interface shows its English defaults.
    if (!manager || manager->TranslatedInfo.FileName.empty())
        return false;
    const QString language = QtLanguageOfAbbreviation(manager->TranslatedInfo.LanguageExt);
    if (language.isEmpty())
        return false;
    // load builds a file name from "qtbase", the "_" prefix and the locale's names, such as
    // qtbase_de, and looks for it in Qt's translations folder.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // It is remembered only once installed. After a failed load Installed() stays null, and the
    // next call has nothing to remove.
    Installed() = translator;
    return true;
}

} // namespace nomenta
