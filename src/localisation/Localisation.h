#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

class TLManager;
class TLInformation;

// The shared localisation state: one instance for the whole run, created and
// filled before any window (StartLocalisation) and handed to whatever needs texts
// or fonts.
class TLocalisation {
public:
    TLocalisation();
    ~TLocalisation();
    TLocalisation(const TLocalisation&) = delete;
    TLocalisation& operator=(const TLocalisation&) = delete;

    // The interface texts' file, and the touchscreen-language file ("Chinese.lan")
    // that default label names come from. Either may be absent: lookups then
    // return their defaults.
    std::unique_ptr<TLManager> InterfaceLanguageManager;
    std::unique_ptr<TLManager> LabelLanguageManager;

    // The program's data folder as start-up was given it (ends in a separator; empty when
    // there is none). The languages folder and the card transfer's temporary folder lie in it.
    std::string DataFolder;
    std::string LanguagesPath; // ends in a separator
    int InterfaceCharset = 0;
    std::string InterfaceFontName;
    int LabelCharset = 134;
    std::string LabelFontName;
    // The code page of 8-bit label texts; 0 (the system's 8-bit code page) until a
    // language file has been read.
    int LabelCodePage = 0;
    // The system's default language id at start; it chose the interface file and
    // chooses it again when the languages are reloaded.
    int SystemLanguageId = 0;

    // The interface text of a number as 8-bit text in the interface file's code
    // page; the default (in the system's code page) when the file has no text there.
    std::string GetLangText(int number, std::u16string_view englishDefault) const;
    // The same from the touchscreen-language file; default label names come from here.
    std::string GetLabelLangText(int number, std::u16string_view englishDefault) const;
    // A non-empty default unchanged; otherwise the interface file's text of the key.
    std::u16string GetLangTextByKey(std::string_view key, std::u16string_view englishDefault) const;

    // The texts of GetLangText and GetLabelLangText for Unicode controls: read back
    // from the code page they were converted to, so they show what an 8-bit control
    // would; a default comes back unchanged.
    std::u16string GetLangTextW(int number, std::u16string_view englishDefault) const;
    std::u16string GetLabelLangTextW(int number, std::u16string_view englishDefault) const;
    std::string GetLangTextUtf8(int number, std::u16string_view englishDefault) const;
    std::string GetLabelLangTextUtf8(int number, std::u16string_view englishDefault) const;

    // A language file's information block was read: the interface font becomes the
    // file's font, and LabelCodePage the code page of the file's language.
    void InformationRead(const TLInformation& block);
    // A language file's information block was written: the interface font becomes
    // the file's font, and the label character set the file's character set.
    void InformationWritten(const TLInformation& block);
};

// The font character set of the system's default language (134 for the Chinese
// language ids, 0 for the Western ones).
int SystemCharset(int languageId);
int SystemCharset();

// The face name for windows of a character set, given the installed font families:
// "Arial Unicode MS" when installed, else "Arial"; for the Chinese character sets
// (134, 136) "Microsoft YaHei" when installed, else a Chinese family the platform
// names, when one is installed. Family names compare ignoring the case of a to z.
std::string ChooseFontName(int charset, const std::vector<std::string>& installedFamilies);

// The locale id whose three-letter language abbreviation ("ENU", "CHS") is the given
// one (exact, case-sensitive); the locale of the system's default language when none is.
std::uint32_t LocaleOfLanguageExt(std::string_view abbreviation);

} // namespace nomenta
