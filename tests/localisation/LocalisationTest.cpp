/*
 * Tests the localisation helpers that pick an interface font, map a language to a character set,
 * locale and code page, and look up texts. The font and locale tables run as parameterised suites,
 * and each case's PrintTo puts its name in failure output. The environment test changes LC_ALL
 * only through scoped objects, which put back the earlier value when they end.
 */
#include "localisation/Localisation.h"

#include "localisation/CodePages.h"
#include "localisation/LanguageFile.h"

#include "localisation/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace nomenta {
namespace {

// Installed is the list of families the chooser may pick from. The expected face can differ in
// case from the installed name, as NamesIgnoreCase shows.
struct FontCase {
    const char* Name;
    int Charset;
    std::vector<std::string> Installed;
    std::string Expected;
    friend void PrintTo(const FontCase& c, std::ostream* os) { *os << c.Name; }
};

class ChooseFont : public testing::TestWithParam<FontCase> {};

TEST_P(ChooseFont, PicksTheFaceForTheCharacterSet) {
    const FontCase& c = GetParam();
    EXPECT_EQ(ChooseFontName(c.Charset, c.Installed), c.Expected);
}

// Charset 0 takes Arial Unicode MS if it is installed and Arial otherwise. For 134 and 136, which
// the cases name simplified and traditional, YaHei wins first, then the CJK family of the matching
// set. Arial Unicode MS is used only when no Chinese family is installed. Charset 129 never takes
// a Chinese family.
INSTANTIATE_TEST_SUITE_P(
    Fonts, ChooseFont,
    testing::Values(FontCase{"WesternWithoutFonts", 0, {}, "Arial"},
                    FontCase{"WesternWithArialUnicode", 0, {"Tahoma", "Arial Unicode MS"}, "Arial Unicode MS"},
                    FontCase{"NamesIgnoreCase", 0, {"arial unicode ms"}, "Arial Unicode MS"},
                    FontCase{"WesternIgnoresYaHei", 0, {"Microsoft YaHei"}, "Arial"},
                    FontCase{"SimplifiedWithYaHei", 134, {"Arial Unicode MS", "Microsoft YaHei"}, "Microsoft YaHei"},
                    FontCase{"TraditionalWithYaHei", 136, {"Microsoft YaHei", "Noto Sans CJK TC"}, "Microsoft YaHei"},
                    FontCase{"SimplifiedFallsBackToAnInstalledChineseFamily",
                             134,
                             {"DejaVu Sans", "WenQuanYi Micro Hei", "Noto Sans CJK SC"},
                             "Noto Sans CJK SC"},
                    FontCase{"TraditionalPrefersTraditionalFamily",
                             136,
                             {"Noto Sans CJK SC", "Noto Sans CJK TC"},
                             "Noto Sans CJK TC"},
                    FontCase{"ChineseWithoutChineseFamily", 134, {"Arial Unicode MS"}, "Arial Unicode MS"},
                    FontCase{"OtherCharsetIgnoresChineseFamilies", 129, {"Noto Sans CJK SC"}, "Arial"}));

// Ids 2052, 1028 and 1086, which the locale table pairs with code page 936, give charset 134. Ids
// 1033 and 0 give 0.
TEST(SystemCharset, FollowsTheCodePageOfTheLanguage) {
    EXPECT_EQ(SystemCharset(2052), 134);
    EXPECT_EQ(SystemCharset(1028), 134);
    EXPECT_EQ(SystemCharset(1086), 134);
    EXPECT_EQ(SystemCharset(1033), 0);
    EXPECT_EQ(SystemCharset(0), 0);
}

struct LocaleCase {
    const char* Abbreviation;
    std::uint32_t Locale;
    int CodePage;
    friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.Abbreviation; }
};

class LocaleOfExt : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleOfExt, GivesTheLocaleAndItsCodePage) {
    const LocaleCase& c = GetParam();
    EXPECT_EQ(LocaleOfLanguageExt(c.Abbreviation), c.Locale);
    // The mask passes the low 16 bits as the language id. Every locale here is below 0x10000, so
    // 2052 stays 2052.
    EXPECT_EQ(CodePageOfLanguage(static_cast<int>(c.Locale & 0xFFFF)), c.CodePage);
}

INSTANTIATE_TEST_SUITE_P(Abbreviations, LocaleOfExt,
                         testing::Values(LocaleCase{"ENU", 1033, 1252}, LocaleCase{"ENG", 2057, 1252},
                                         LocaleCase{"CHS", 2052, 936}, LocaleCase{"CHT", 1028, 936},
                                         LocaleCase{"ZHH", 3076, 936}, LocaleCase{"ZHI", 4100, 936},
                                         LocaleCase{"ZHM", 5124, 936}, LocaleCase{"MSL", 1086, 936},
                                         LocaleCase{"DEU", 1031, 1252}, LocaleCase{"ESP", 1034, 1252},
                                         LocaleCase{"PTB", 1046, 1252}, LocaleCase{"JPN", 1041, 1252},
                                         LocaleCase{"TRK", 1055, 1252}, LocaleCase{"SVE", 1053, 1252}));

// Only the exact upper-case abbreviation matches, so "chs" falls back to the LC_ALL locale, and
// zh_TW gives 1028. An unrecognised LC_ALL gives 1033. The second override ends first, which puts
// zh_TW back before the original value returns.
TEST(LocaleOfLanguageExt, UnknownOrDifferentlyCasedAbbreviationGivesTheSystemLocale) {
    testsupport::TEnvironmentVariable all("LC_ALL", "zh_TW.UTF-8");
    EXPECT_EQ(LocaleOfLanguageExt("chs"), 1028u);
    EXPECT_EQ(LocaleOfLanguageExt("XYZ"), 1028u);
    testsupport::TEnvironmentVariable unknown("LC_ALL", "xx_XX");
    EXPECT_EQ(LocaleOfLanguageExt(""), 1033u);
}

// With no managers loaded, each lookup returns its default. Methods that return bytes convert it
// to UTF-8, so U+00C4 becomes C3 84 and U+4E2D becomes E4 B8 AD.
TEST(TLocalisation, WithoutManagersEveryLookupGivesItsDefault) {
    const TLocalisation state;
    EXPECT_EQ(state.GetLangText(0, u"Untitled"), "Untitled");
    EXPECT_EQ(state.GetLabelLangText(201, u"Zone"), "Zone");
    EXPECT_EQ(state.GetLangTextW(0, u"\u00C4"), u"\u00C4");
    EXPECT_EQ(state.GetLangTextUtf8(0, u"\u00C4\u4E2D"), "\xC3\x84\xE4\xB8\xAD");
    EXPECT_EQ(state.GetLangTextByKey("Untitled", u"Given"), u"Given");
    EXPECT_EQ(state.GetLangTextByKey("Untitled", u""), u"");
    EXPECT_EQ(state.LabelCodePage, 0);
}

// Reading derives the label code page from the abbreviation, CHS giving 936. Writing updates only
// the font fields, even though ENU would map to 1252.
TEST(TLocalisation, InformationReadAndWrittenUpdateTheirFields) {
    TLocalisation state;
    TLInformation block;
    block.FontName = "SimSun";
    block.FontCharset = 134;
    block.LanguageExt = "CHS";
    state.InformationRead(block);
    EXPECT_EQ(state.InterfaceFontName, "SimSun");
    EXPECT_EQ(state.LabelCodePage, 936);
    EXPECT_EQ(state.LabelCharset, 134);
    block.FontName = "Tahoma";
    block.FontCharset = 0;
    block.LanguageExt = "ENU";
    state.InformationWritten(block);
    EXPECT_EQ(state.InterfaceFontName, "Tahoma");
    EXPECT_EQ(state.LabelCharset, 0);
    EXPECT_EQ(state.LabelCodePage, 936) << "writing leaves the label code page";
}

} // namespace
} // namespace nomenta
