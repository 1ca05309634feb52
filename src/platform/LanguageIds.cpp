/*
 * Maps a POSIX locale name to a Windows language id through a fixed table of locale names.
 * LanguageIdOfLocaleName drops the codeset and modifier and looks the rest up exactly. Failing
 * that, it looks up the bare language before the first underscore, so a territory missing from the
 * table still gets its language's main id. Zero stands for unknown throughout, which works because
 * no table entry carries id 0.
 */
#include "platform/SystemLanguage.h"

#include <array>
#include <string>

namespace nomenta::platform {

namespace {

struct LocaleLanguage {
    // Compared exactly and case-sensitively, so "zh_cn" misses its entry and only the fallback to
    // "zh" finds it.
    std::string_view locale; // language_TERRITORY, or a bare language for its main territory
    int languageId;
};

// Windows language ids of the common POSIX locales.
constexpr std::array kLocaleLanguages{
    LocaleLanguage{"zh_CN", 2052},  LocaleLanguage{"zh_TW", 1028},  LocaleLanguage{"zh_HK", 3076},
    LocaleLanguage{"zh_SG", 4100},  LocaleLanguage{"zh_MO", 5124},  LocaleLanguage{"zh", 2052},
    LocaleLanguage{"en_US", 1033},  LocaleLanguage{"en_GB", 2057},  LocaleLanguage{"en_AU", 3081},
    LocaleLanguage{"en_CA", 4105},  LocaleLanguage{"en_NZ", 5129},  LocaleLanguage{"en_IE", 6153},
    LocaleLanguage{"en_ZA", 7177},  LocaleLanguage{"en_IN", 16393}, LocaleLanguage{"en_SG", 18441},
    LocaleLanguage{"en_MY", 17417}, LocaleLanguage{"en_HK", 15369}, LocaleLanguage{"en", 1033},
    LocaleLanguage{"C", 1033},      LocaleLanguage{"POSIX", 1033},  LocaleLanguage{"ms_MY", 1086},
    LocaleLanguage{"ms_BN", 2110},  LocaleLanguage{"ms", 1086},     LocaleLanguage{"de_DE", 1031},
    LocaleLanguage{"de_CH", 2055},  LocaleLanguage{"de_AT", 3079},  LocaleLanguage{"de", 1031},
    LocaleLanguage{"fr_FR", 1036},  LocaleLanguage{"fr_BE", 2060},  LocaleLanguage{"fr_CA", 3084},
    LocaleLanguage{"fr_CH", 4108},  LocaleLanguage{"fr", 1036},     LocaleLanguage{"es_ES", 3082},
    LocaleLanguage{"es_MX", 2058},  LocaleLanguage{"es", 3082},     LocaleLanguage{"it_IT", 1040},
    LocaleLanguage{"it", 1040},     LocaleLanguage{"nl_NL", 1043},  LocaleLanguage{"nl_BE", 2067},
    LocaleLanguage{"nl", 1043},     LocaleLanguage{"pt_BR", 1046},  LocaleLanguage{"pt_PT", 2070},
    LocaleLanguage{"pt", 2070},     LocaleLanguage{"ru_RU", 1049},  LocaleLanguage{"ru", 1049},
    LocaleLanguage{"ja_JP", 1041},  LocaleLanguage{"ja", 1041},     LocaleLanguage{"ko_KR", 1042},
    LocaleLanguage{"ko", 1042},     LocaleLanguage{"ar_SA", 1025},  LocaleLanguage{"ar_EG", 3073},
    LocaleLanguage{"ar", 1025},     LocaleLanguage{"he_IL", 1037},  LocaleLanguage{"he", 1037},
    LocaleLanguage{"th_TH", 1054},  LocaleLanguage{"th", 1054},     LocaleLanguage{"tr_TR", 1055},
    LocaleLanguage{"tr", 1055},     LocaleLanguage{"pl_PL", 1045},  LocaleLanguage{"pl", 1045},
    LocaleLanguage{"cs_CZ", 1029},  LocaleLanguage{"cs", 1029},     LocaleLanguage{"hu_HU", 1038},
    LocaleLanguage{"hu", 1038},     LocaleLanguage{"el_GR", 1032},  LocaleLanguage{"el", 1032},
    LocaleLanguage{"sv_SE", 1053},  LocaleLanguage{"sv", 1053},     LocaleLanguage{"nb_NO", 1044},
    LocaleLanguage{"no_NO", 1044},  LocaleLanguage{"nb", 1044},     LocaleLanguage{"da_DK", 1030},
    LocaleLanguage{"da", 1030},     LocaleLanguage{"fi_FI", 1035},  LocaleLanguage{"fi", 1035},
    LocaleLanguage{"vi_VN", 1066},  LocaleLanguage{"vi", 1066},     LocaleLanguage{"id_ID", 1057},
    LocaleLanguage{"id", 1057},     LocaleLanguage{"uk_UA", 1058},  LocaleLanguage{"uk", 1058},
    LocaleLanguage{"ro_RO", 1048},  LocaleLanguage{"ro", 1048},     LocaleLanguage{"sk_SK", 1051},
    LocaleLanguage{"sk", 1051},     LocaleLanguage{"sl_SI", 1060},  LocaleLanguage{"sl", 1060},
    LocaleLanguage{"hr_HR", 1050},  LocaleLanguage{"hr", 1050},     LocaleLanguage{"bg_BG", 1026},
    LocaleLanguage{"bg", 1026},     LocaleLanguage{"lt_LT", 1063},  LocaleLanguage{"lt", 1063},
    LocaleLanguage{"lv_LV", 1062},  LocaleLanguage{"lv", 1062},     LocaleLanguage{"et_EE", 1061},
    LocaleLanguage{"et", 1061},     LocaleLanguage{"fa_IR", 1065},  LocaleLanguage{"fa", 1065},
};

// Linear search over the table: the first entry whose name equals key gives the id, else 0.
int Lookup(std::string_view key) {
    for (const auto& entry : kLocaleLanguages)
        if (entry.locale == key)
            return entry.languageId;
    return 0;
}

} // namespace

// Traced: "de_CH.UTF-8" cuts to "de_CH" and finds 2055; "de_LU@euro" cuts to "de_LU", misses, then
// "de" gives 1031; "C.UTF-8" gives 1033 through "C".
int LanguageIdOfLocaleName(std::string_view locale) {
    // language[_TERRITORY][.codeset][@modifier]
    const auto cut = locale.find_first_of(".@");
    // With neither '.' nor '@', cut is npos and the whole name is kept; an empty locale finds
    // nothing and yields 0.
    const std::string_view name = locale.substr(0, cut);
    if (int id = Lookup(name))
        return id;
    // Only the part before the first underscore is tried again; a name without an underscore that
    // missed above has nothing left to try.
    const auto underscore = name.find('_');
    // The bare language takes the id its own entry gives: "pt_AO" becomes "pt", 2070, not Brazil's
    // 1046.
    if (underscore != std::string_view::npos)
        return Lookup(name.substr(0, underscore));
    return 0;
}

} // namespace nomenta::platform
