/*
 * Pins down the label category table. It checks declaration order and label counts, file order and
 * transfer order, card letters, text ids, name lookup, the mapping from product code to panel
 * family, language names and default label texts. Two parameterised suites cover product codes and
 * default texts; each case carries a PrintTo or a name field so that a failure shows which case
 * broke.
 */
#include "document/LabelCategories.h"

#include "localisation/Localisation.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <vector>

namespace nomenta {
namespace {

// Turns categories into their table names so that order checks compare readable strings.
std::vector<std::string> Names(std::span<const TLabelCategory> categories) {
    std::vector<std::string> names;
    for (auto c : categories)
        names.emplace_back(CategoryInfo(c).Name);
    return names;
}

TEST(LabelCategories, DeclarationOrderAndCounts) {
    std::vector<std::pair<std::string, int>> rows;
    for (const auto& info : LabelCategories())
        rows.emplace_back(info.Name, info.Count);
    // Declaration order lists all KAV categories before all DL/NX ones, each with its label count.
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"KAVArea", 8},
                                                              {"KAVUser", 999},
                                                              {"KAVZone", 192},
                                                              {"KAVDoor", 32},
                                                              {"KAVUtilityKey", 8},
                                                              {"KAVModule", 255},
                                                              {"KAVPhone", 16},
                                                              {"KAVSchedule", 32},
                                                              {"KAVFloorPlan", 32},
                                                              {"DLNXArea", 2},
                                                              {"DLNXSiteName", 1},
                                                              {"DLNXUser", 32},
                                                              {"DLNXZone", 32},
                                                              {"DLNXFloorPlan", 8},
                                                              {"DLNXOutput", 16},
                                                              {"DLNXModule", 15},
                                                              {"DLNXKeypad", 8},
                                                              {"DLNXSiren", 4},
                                                              {"DLNXRepeater", 2}}));
    const auto all = LabelCategories();
    // 1694 is the 1574 KAV labels plus the 120 DL/NX labels.
    EXPECT_EQ(std::accumulate(all.begin(), all.end(), 0, [](int sum, const auto& c) { return sum + c.Count; }), 1694);
}

TEST(LabelCategories, FileOrder) {
    // File order differs from declaration order only for KAV, where doors, utility keys, modules,
    // phones and schedules come before users and zones; DL/NX keeps its declaration order.
    EXPECT_EQ(Names(CategoriesInFileOrder()),
              (std::vector<std::string>{"KAVArea", "KAVDoor", "KAVUtilityKey", "KAVModule", "KAVPhone", "KAVSchedule",
                                        "KAVUser", "KAVZone", "KAVFloorPlan", "DLNXArea", "DLNXSiteName", "DLNXUser",
                                        "DLNXZone", "DLNXFloorPlan", "DLNXOutput", "DLNXModule", "DLNXKeypad",
                                        "DLNXSiren", "DLNXRepeater"}));
}

TEST(LabelCategories, FamiliesInTransferOrderWithCardLetters) {
    auto lettered = [](TPanelFamily family) {
        std::string letters;
        for (auto c : CategoriesOfFamily(family))
            letters += CategoryInfo(c).CardLetter;
        return letters;
    };
    EXPECT_EQ(Names(CategoriesOfFamily(pfKAV)),
              (std::vector<std::string>{"KAVArea", "KAVDoor", "KAVUtilityKey", "KAVModule", "KAVPhone", "KAVSchedule",
                                        "KAVUser", "KAVZone", "KAVFloorPlan"}));
    // Within each family the transfer order matches the file order, and the card letters give one
    // letter per category in that order.
    EXPECT_EQ(lettered(pfKAV), "ADKMPSUZF");
    EXPECT_EQ(Names(CategoriesOfFamily(pfDLNX)),
              (std::vector<std::string>{"DLNXArea", "DLNXSiteName", "DLNXUser", "DLNXZone", "DLNXFloorPlan",
                                        "DLNXOutput", "DLNXModule", "DLNXKeypad", "DLNXSiren", "DLNXRepeater"}));
    EXPECT_EQ(lettered(pfDLNX), "ASUZFOMKBR");
    // pfNone and a value outside the enum both yield no categories rather than failing.
    EXPECT_TRUE(CategoriesOfFamily(pfNone).empty());
    EXPECT_TRUE(CategoriesOfFamily(static_cast<TPanelFamily>(7)).empty());
}

TEST(LabelCategories, TextIdsDifferBetweenTransferAndTabWhereTheyShould) {
    // A category's transfer text and tab text can differ both in wording and in text id.
    const auto& key = CategoryInfo(TLabelCategory::KAVUtilityKey);
    EXPECT_EQ(key.TransferDefault, u"UtilityKeys");
    EXPECT_EQ(key.TabDefault, u"Utility Keys");
    const auto& keypad = CategoryInfo(TLabelCategory::DLNXKeypad);
    EXPECT_EQ(keypad.TransferTextId, 166);
    EXPECT_EQ(keypad.TabTextId, 38);
    EXPECT_EQ(keypad.ReportCode, 10);
    const auto& site = CategoryInfo(TLabelCategory::DLNXSiteName);
    EXPECT_EQ(site.TransferTextId, 165);
    EXPECT_EQ(site.TabPosition, 1);
    // The single site name label is numbered 3, which is why the default text case passes 3 for
    // it.
    EXPECT_EQ(site.FirstNumber, 3);
}

TEST(LabelCategories, NamesRoundTrip) {
    for (const auto& info : LabelCategories())
        EXPECT_EQ(CategoryOfName(info.Name), info.Category);
    // Lookup by name is case-sensitive, and the empty name finds nothing.
    EXPECT_FALSE(CategoryOfName("kavarea").has_value());
    EXPECT_FALSE(CategoryOfName("").has_value());
}

struct TProductCase {
    int product;
    TPanelFamily family;
    // kept is what NormalisedProduct returns: the code itself for a known family, 0 otherwise.
    int kept;
    // PrintTo gives gtest a short readable label for a failing parameter case.
    friend void PrintTo(const TProductCase& c, std::ostream* os) { *os << "product " << c.product; }
};

class ProductCodes : public testing::TestWithParam<TProductCase> {};

TEST_P(ProductCodes, GiveTheirFamily) {
    EXPECT_EQ(FamilyOfProduct(GetParam().product), GetParam().family);
    EXPECT_EQ(NormalisedProduct(GetParam().product), GetParam().kept);
}

// Codes 3 and 7 are KAV and 5 and 9 are DL/NX; 11, 0, a negative code and 4 belong to no family
// and normalise to 0.
INSTANTIATE_TEST_SUITE_P(Cases, ProductCodes,
                         testing::Values(TProductCase{3, pfKAV, 3}, TProductCase{7, pfKAV, 7},
                                         TProductCase{5, pfDLNX, 5}, TProductCase{9, pfDLNX, 9},
                                         TProductCase{11, pfNone, 0}, TProductCase{0, pfNone, 0},
                                         TProductCase{-3, pfNone, 0}, TProductCase{4, pfNone, 0}));

TEST(PanelFamily, Names) {
    EXPECT_EQ(PanelFamilyName(pfKAV), "KAV");
    EXPECT_EQ(PanelFamilyName(pfDLNX), "DL/NX");
    // A family without a name gives the empty string.
    EXPECT_EQ(PanelFamilyName(pfNone), "");
}

TEST(Languages, KnownNames) {
    TLocalisation localisation;
    EXPECT_EQ(LanguageName(LanguageChinese, localisation), "Chinese");
    EXPECT_EQ(LanguageName(32, localisation), "Arabic(Persian)");
    EXPECT_EQ(LanguageName(33, localisation), "Arabic(Western)");
    EXPECT_EQ(LanguageName(34, localisation), "Arabic(Eastern)");
    // Language 20 has no name and yields empty text rather than an error.
    EXPECT_EQ(LanguageName(20, localisation), "");
}

struct TTextCase {
    const char* name;
    TLabelCategory category;
    int number;
    const char* text;
    friend void PrintTo(const TTextCase& c, std::ostream* os) { *os << c.name; }
};

class DefaultTexts : public testing::TestWithParam<TTextCase> {};

TEST_P(DefaultTexts, WordBlankAndFormattedNumber) {
    TLocalisation localisation;
    const auto& c = GetParam();
    // With the default localisation, the localised default text must equal the English one.
    EXPECT_EQ(DefaultLabelText(localisation, c.category, c.number), c.text);
    const std::string english(c.text);
    // Widening byte by byte to UTF-16 is correct only because every expected text here is ASCII.
    EXPECT_EQ(EnglishLabelText(c.category, c.number), std::u16string(english.begin(), english.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultTexts,
    testing::Values(TTextCase{"PlainArea", TLabelCategory::KAVArea, 1, "Area 1"},
                    TTextCase{"ThreeDigitZone", TLabelCategory::KAVZone, 7, "Zone 007"},
                    TTextCase{"ThreeDigitsKeepTheLastThree", TLabelCategory::KAVUser, 1000, "User 000"},
                    TTextCase{"TwoDigitDoor", TLabelCategory::KAVDoor, 7, "Door 07"},
                    TTextCase{"TwoDigitDLNXZone", TLabelCategory::DLNXZone, 7, "Zone 07"},
                    TTextCase{"PlainUtilityKey", TLabelCategory::KAVUtilityKey, 8, "Utility Key 8"},
                    TTextCase{"PlainTwoDigitNumber", TLabelCategory::DLNXKeypad, 12, "Keypad 12"},
                    TTextCase{"OutputsArePGM", TLabelCategory::DLNXOutput, 1, "PGM 01"},
                    TTextCase{"SiteNameHasNoNumber", TLabelCategory::DLNXSiteName, 3, "Site Name"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nomenta
