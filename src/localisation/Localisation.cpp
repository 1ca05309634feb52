/*
 * Implements the shared localisation state and its helpers. Each text lookup goes to the interface
 * manager or the label manager when one is loaded; without one, it returns the English default.
 * The information hooks copy a language file's font into the state, and either its code page (on
 * read) or its character set (on write). The free functions map a system language to a font
 * character set, pick a window font from the installed families, and turn a three-letter language
 * abbreviation into a locale id through a fixed table. Any abbreviation missing from the table
 * falls back to the system's default language.
 */
#include "localisation/Localisation.h"

#include "base/Utf8.h"
#include "localisation/CodePages.h"
#include "localisation/LanguageAbbreviations.h"
#include "localisation/LanguageManager.h"
#include "platform/Fonts.h"
#include "platform/SystemLanguage.h"

#include <algorithm>
#include <array>

namespace nomenta {

namespace {

// The four-iterator std::equal makes names of different lengths unequal. Only a to z are folded,
// so "arial" equals "ARIAL" while non-ASCII bytes must match exactly.
bool SameFamily(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        return upper(x) == upper(y);
    });
}

bool Installed(const std::vector<std::string>& families, std::string_view name) {
    return std::any_of(families.begin(), families.end(), [&](const std::string& f) { return SameFamily(f, name); });
}

// One row of the abbreviation table: the three letters and the locale id they stand for.
struct TLanguageAbbreviation {
    std::string_view abbreviation;
    std::uint32_t localeId;
};

// The three-letter language abbreviations that Windows gives its locales, for the
// languages a translator is likely to pick.
constexpr std::array kLanguageAbbreviations{
    TLanguageAbbreviation{"ARA", 1025}, TLanguageAbbreviation{"BGR", 1026}, TLanguageAbbreviation{"CAT", 1027},
    TLanguageAbbreviation{"CHT", 1028}, TLanguageAbbreviation{"CSY", 1029}, TLanguageAbbreviation{"DAN", 1030},
    TLanguageAbbreviation{"DEU", 1031}, TLanguageAbbreviation{"ELL", 1032}, TLanguageAbbreviation{"ENU", 1033},
    TLanguageAbbreviation{"ESP", 1034}, TLanguageAbbreviation{"FIN", 1035}, TLanguageAbbreviation{"FRA", 1036},
    TLanguageAbbreviation{"HEB", 1037}, TLanguageAbbreviation{"HUN", 1038}, TLanguageAbbreviation{"ISL", 1039},
    TLanguageAbbreviation{"ITA", 1040}, TLanguageAbbreviation{"JPN", 1041}, TLanguageAbbreviation{"KOR", 1042},
    TLanguageAbbreviation{"NLD", 1043}, TLanguageAbbreviation{"NOR", 1044}, TLanguageAbbreviation{"PLK", 1045},
    TLanguageAbbreviation{"PTB", 1046}, TLanguageAbbreviation{"ROM", 1048}, TLanguageAbbreviation{"RUS", 1049},
    TLanguageAbbreviation{"HRV", 1050}, TLanguageAbbreviation{"SKY", 1051}, TLanguageAbbreviation{"SVE", 1053},
    TLanguageAbbreviation{"THA", 1054}, TLanguageAbbreviation{"TRK", 1055}, TLanguageAbbreviation{"IND", 1057},
    TLanguageAbbreviation{"UKR", 1058}, TLanguageAbbreviation{"SLV", 1060}, TLanguageAbbreviation{"ETI", 1061},
    TLanguageAbbreviation{"LVI", 1062}, TLanguageAbbreviation{"LTH", 1063}, TLanguageAbbreviation{"FAR", 1065},
    TLanguageAbbreviation{"VIT", 1066}, TLanguageAbbreviation{"HIN", 1081}, TLanguageAbbreviation{"MSL", 1086},
    TLanguageAbbreviation{"CHS", 2052}, TLanguageAbbreviation{"DES", 2055}, TLanguageAbbreviation{"ENG", 2057},
    TLanguageAbbreviation{"ESM", 2058}, TLanguageAbbreviation{"FRB", 2060}, TLanguageAbbreviation{"NLB", 2067},
    TLanguageAbbreviation{"NON", 2068}, TLanguageAbbreviation{"PTG", 2070}, TLanguageAbbreviation{"MSB", 2110},
    TLanguageAbbreviation{"ZHH", 3076}, TLanguageAbbreviation{"DEA", 3079}, TLanguageAbbreviation{"ENA", 3081},
    TLanguageAbbreviation{"ESN", 3082}, TLanguageAbbreviation{"FRC", 3084}, TLanguageAbbreviation{"ZHI", 4100},
    TLanguageAbbreviation{"ENC", 4105}, TLanguageAbbreviation{"FRS", 4108}, TLanguageAbbreviation{"ZHM", 5124},
    TLanguageAbbreviation{"ENZ", 5129}, TLanguageAbbreviation{"ENI", 6153},
};

// The United States English locale, which a system without a known language runs in.
constexpr std::uint32_t kNeutralLocale = 1033;

} // namespace

TLocalisation::TLocalisation() = default;
TLocalisation::~TLocalisation() = default;

// With no interface file loaded, the default is converted with code page 0 rather than with a
// language file's code page.
std::string TLocalisation::GetLangText(int number, std::u16string_view englishDefault) const {
    if (!InterfaceLanguageManager)
        return WideToCodePage(englishDefault, 0);
    return InterfaceLanguageManager->GetText(number, englishDefault);
}

std::string TLocalisation::GetLabelLangText(int number, std::u16string_view englishDefault) const {
    if (!LabelLanguageManager)
        return WideToCodePage(englishDefault, 0);
    return LabelLanguageManager->GetText(number, englishDefault);
}

// With no manager the default comes back unchanged. Otherwise the manager decides between the
// key's text and the default.
std::u16string TLocalisation::GetLangTextByKey(std::string_view key, std::u16string_view englishDefault) const {
    if (!InterfaceLanguageManager)
        return std::u16string(englishDefault);
    return InterfaceLanguageManager->GetTextByKey(key, englishDefault);
}

std::u16string TLocalisation::GetLangTextW(int number, std::u16string_view englishDefault) const {
    if (!InterfaceLanguageManager)
        return std::u16string(englishDefault);
    return InterfaceLanguageManager->GetTextW(number, englishDefault);
}

std::u16string TLocalisation::GetLabelLangTextW(int number, std::u16string_view englishDefault) const {
    if (!LabelLanguageManager)
        return std::u16string(englishDefault);
    return LabelLanguageManager->GetTextW(number, englishDefault);
}

// Goes through the wide lookup, so the UTF-8 text follows the same fallback as GetLangTextW.
std::string TLocalisation::GetLangTextUtf8(int number, std::u16string_view englishDefault) const {
    return Utf16ToUtf8(GetLangTextW(number, englishDefault));
}

std::string TLocalisation::GetLabelLangTextUtf8(int number, std::u16string_view englishDefault) const {
    return Utf16ToUtf8(GetLabelLangTextW(number, englishDefault));
}

// Masking with 0xFFFF keeps the locale's low 16 bits as the language id. For example, "CHS" gives
// 2052, and CodePageOfLanguage(2052) becomes LabelCodePage. An unknown abbreviation takes the
// system language's code page instead.
void TLocalisation::InformationRead(const TLInformation& block) {
    InterfaceFontName = block.FontName;
    LabelCodePage = CodePageOfLanguage(static_cast<int>(LocaleOfLanguageExt(block.LanguageExt) & 0xFFFF));
}

// Unlike InformationRead, this sets LabelCharset from the block and leaves LabelCodePage
// unchanged.
void TLocalisation::InformationWritten(const TLInformation& block) {
    InterfaceFontName = block.FontName;
    LabelCharset = block.FontCharset;
}

// Goes from the language id to its code page, and from that code page to its font character set.
int SystemCharset(int languageId) {
    return CharsetOfCodePage(CodePageOfLanguage(languageId));
}

int SystemCharset() {
    return SystemCharset(platform::SystemDefaultLanguageId());
}

// Trace for charset 136: "Microsoft YaHei" is returned when it is installed. Otherwise the
// platform's Chinese families are tried in order, and the first installed one wins. If none of
// them is installed, the choice falls back to "Arial Unicode MS" or "Arial". Any other charset
// never looks at Chinese families.
std::string ChooseFontName(int charset, const std::vector<std::string>& installedFamilies) {
    std::string name = "Arial Unicode MS";
    if (!Installed(installedFamilies, name))
        name = "Arial";
    if (charset == 134 || charset == 136) {
        if (Installed(installedFamilies, "Microsoft YaHei"))
            return "Microsoft YaHei";
        for (const std::string& family : platform::ChineseFallbackFontFamilies(charset))
            if (Installed(installedFamilies, family))
                return family;
    }
    return name;
}

// A linear, case-sensitive search: "chs" does not match "CHS", so it falls through to the system
// language. When that language id is 0, the result is 1033.
std::uint32_t LocaleOfLanguageExt(std::string_view abbreviation) {
    for (const auto& entry : kLanguageAbbreviations)
        if (entry.abbreviation == abbreviation)
            return entry.localeId;
    const int systemLanguage = platform::SystemDefaultLanguageId();
    return systemLanguage != 0 ? static_cast<std::uint32_t>(systemLanguage) : kNeutralLocale;
}

// Returns the abbreviations in table order. The views point into the constant table, so they stay
// valid for the whole run.
std::vector<std::string_view> LanguageAbbreviations() {
    std::vector<std::string_view> abbreviations;
    for (const auto& language : kLanguageAbbreviations)
        abbreviations.push_back(language.abbreviation);
    return abbreviations;
}

} // namespace nomenta
