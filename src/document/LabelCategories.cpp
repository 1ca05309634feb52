/*
 * Holds the one table of per-category constants and derives two orders from it at compile time:
 * the label file order and the card transfer order. A static_assert checks both derived orders and
 * the row order against the enum. The public functions look rows up by category or name, map
 * product codes to families, and build default label texts by appending a number, formatted as the
 * row says, to a localised or English word.
 */
#include "document/LabelCategories.h"

#include "localisation/Localisation.h"
#include "localisation/Utilities.h"

namespace nomenta {

namespace {

using C = TLabelCategory;
using F = TNumberFormat;

// One row per category in declaration order; the columns follow TCategoryInfo.
constexpr std::array<TCategoryInfo, kLabelCategoryCount> kCategories{{
    {C::KAVArea, "KAVArea", pfKAV, 8, 1, 194, u"Area", F::Plain, 1, 'A', 1, 29, u"Areas", 1, 29, u"Areas", 0},
    {C::KAVUser, "KAVUser", pfKAV, 999, 1, 200, u"User", F::ThreeDigits, 7, 'U', 7, 30, u"Users", 2, 30, u"Users", 1},
    {C::KAVZone, "KAVZone", pfKAV, 192, 1, 201, u"Zone", F::ThreeDigits, 8, 'Z', 8, 31, u"Zones", 3, 31, u"Zones", 2},
    {C::KAVDoor, "KAVDoor", pfKAV, 32, 1, 195, u"Door", F::TwoDigits, 2, 'D', 2, 33, u"Doors", 5, 33, u"Doors", 4},
    {C::KAVUtilityKey, "KAVUtilityKey", pfKAV, 8, 1, 196, u"Utility Key", F::Plain, 3, 'K', 3, 37, u"UtilityKeys", 9,
     37, u"Utility Keys", 9},
    {C::KAVModule, "KAVModule", pfKAV, 255, 1, 197, u"Module", F::ThreeDigits, 4, 'M', 4, 35, u"Modules", 7, 35,
     u"Modules", 7},
    {C::KAVPhone, "KAVPhone", pfKAV, 16, 1, 198, u"Phone", F::TwoDigits, 5, 'P', 5, 36, u"Phones", 8, 36, u"Phones", 8},
    {C::KAVSchedule, "KAVSchedule", pfKAV, 32, 1, 199, u"Schedule", F::TwoDigits, 6, 'S', 6, 34, u"Schedules", 6, 34,
     u"Schedules", 5},
    {C::KAVFloorPlan, "KAVFloorPlan", pfKAV, 32, 1, 202, u"Floor Plan", F::TwoDigits, 9, 'F', 9, 32, u"FloorPlans", 4,
     32, u"Floor Plans", 3},
    {C::DLNXArea, "DLNXArea", pfDLNX, 2, 1, 194, u"Area", F::Plain, 10, 'A', 1, 29, u"Areas", 1, 29, u"Areas", 0},
    // The site name follows the two areas in numbering and is shown and printed with them.
    {C::DLNXSiteName, "DLNXSiteName", pfDLNX, 1, 3, 203, u"Site Name", F::None, 11, 'S', 2, 165, u"Site Name", 1, 29,
     u"Areas", 0},
    {C::DLNXUser, "DLNXUser", pfDLNX, 32, 1, 200, u"User", F::TwoDigits, 12, 'U', 3, 30, u"Users", 2, 30, u"Users", 1},
    {C::DLNXZone, "DLNXZone", pfDLNX, 32, 1, 201, u"Zone", F::TwoDigits, 13, 'Z', 4, 31, u"Zones", 3, 31, u"Zones", 2},
    {C::DLNXFloorPlan, "DLNXFloorPlan", pfDLNX, 8, 1, 202, u"Floor Plan", F::Plain, 14, 'F', 5, 32, u"FloorPlans", 4,
     32, u"Floor Plans", 3},
    {C::DLNXOutput, "DLNXOutput", pfDLNX, 16, 1, 204, u"PGM", F::TwoDigits, 15, 'O', 6, 41, u"Outputs", 5, 41,
     u"Outputs", 6},
    {C::DLNXModule, "DLNXModule", pfDLNX, 15, 1, 197, u"Module", F::TwoDigits, 16, 'M', 7, 35, u"Modules", 6, 35,
     u"Modules", 7},
    {C::DLNXKeypad, "DLNXKeypad", pfDLNX, 8, 1, 205, u"Keypad", F::Plain, 17, 'K', 8, 166, u"Wireless Keypads", 7, 38,
     u"Wireless Keypad", 10},
    {C::DLNXSiren, "DLNXSiren", pfDLNX, 4, 1, 206, u"Siren", F::Plain, 18, 'B', 9, 39, u"Wireless Siren", 8, 39,
     u"Wireless Siren", 11},
    {C::DLNXRepeater, "DLNXRepeater", pfDLNX, 2, 1, 207, u"Repeater", F::Plain, 19, 'R', 10, 40, u"Wireless Repeater",
     9, 40, u"Wireless Repeater", 12},
}};

// The orders below are derived from the table's columns once, so that the table
// stays the only place that says where a category goes.
template <typename Key>
constexpr std::array<TLabelCategory, kLabelCategoryCount> SortedBy(Key key) {
    // Starts from declaration order, so rows with equal keys keep that order. Each entry's key is
    // found by indexing kCategories with the category value, which TableIsConsistent proves equals
    // its row index.
    std::array<TLabelCategory, kLabelCategoryCount> order{};
    for (std::size_t i = 0; i < kLabelCategoryCount; ++i)
        order[i] = kCategories[i].Category;
    // Insertion sort: constexpr and stable, and there are only 19 entries.
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && key(kCategories[static_cast<std::size_t>(order[j])]) <
                                             key(kCategories[static_cast<std::size_t>(order[j - 1])]);
             --j) {
            const auto t = order[j];
            order[j] = order[j - 1];
            order[j - 1] = t;
        }
    return order;
}

// FileOrder runs 1 to 19 without gaps, so this lists categories by their place in a label file:
// KAVDoor (FileOrder 2) comes second though it is fourth in the enum.
constexpr auto kFileOrder = SortedBy([](const TCategoryInfo& c) { return c.FileOrder; });
// Family first, then the step within the family's transfer.
constexpr auto kTransferOrder =
    SortedBy([](const TCategoryInfo& c) { return static_cast<int>(c.Family) * 100 + c.TransferStep; });
// The first nine transfer-ordered entries are KAV, because the key family*100+step puts KAV (0)
// before DL/NX (1); DLNXArea, with step 1, has key 101. CategoriesOfFamily splits kTransferOrder
// here.
constexpr std::size_t kKAVCategoryCount = 9;

// For every row: the enum value equals the row index; the i-th file-order entry has FileOrder i+1,
// so file positions are 1 to 19 with no duplicates; transfer steps run 1 to 9 in KAV, then 1 to 10
// in DL/NX.
constexpr bool TableIsConsistent() {
    for (std::size_t i = 0; i < kLabelCategoryCount; ++i) {
        if (static_cast<std::size_t>(kCategories[i].Category) != i)
            return false;
        if (kCategories[static_cast<std::size_t>(kFileOrder[i])].FileOrder != static_cast<int>(i) + 1)
            return false;
        const auto& step = kCategories[static_cast<std::size_t>(kTransferOrder[i])];
        const bool kav = i < kKAVCategoryCount;
        if (step.Family != (kav ? pfKAV : pfDLNX) ||
            step.TransferStep != static_cast<int>(kav ? i + 1 : i + 1 - kKAVCategoryCount))
            return false;
    }
    return true;
}
static_assert(TableIsConsistent(), "every category needs its row, a file position and a transfer step");

// Plain gives the decimal form and the padded formats come from ZeroPad. None, or any value
// outside the enum, gives an empty string; both callers check for None before calling.
std::string FormattedNumber(TNumberFormat format, int number) {
    switch (format) {
    case TNumberFormat::Plain:
        return std::to_string(number);
    case TNumberFormat::TwoDigits:
        return ZeroPad(number, 2);
    case TNumberFormat::ThreeDigits:
        return ZeroPad(number, 3);
    case TNumberFormat::None:
        break;
    }
    return {};
}

} // namespace

std::string_view PanelFamilyName(TPanelFamily family) {
    switch (family) {
    case pfKAV:
        return "KAV";
    case pfDLNX:
        return "DL/NX";
    default:
        return {};
    }
}

// Only Chinese goes through the interface text file (id 28, with the English word as default); the
// Arabic names are fixed text.
std::string LanguageName(std::uint8_t language, const TLocalisation& localisation) {
    switch (language) {
    case LanguageChinese:
        return localisation.GetLangText(28, u"Chinese");
    case LanguageArabicPersian:
        return "Arabic(Persian)";
    case LanguageArabicWestern:
        return "Arabic(Western)";
    case LanguageArabicEastern:
        return "Arabic(Eastern)";
    default:
        return {};
    }
}

TPanelFamily FamilyOfProduct(int product) {
    switch (product) {
    case 3:
    case 7:
        return pfKAV;
    case 5:
    case 9:
        return pfDLNX;
    default:
        return pfNone;
    }
}

// A code of 7 stays 7; 4 becomes 0.
int NormalisedProduct(int product) {
    return FamilyOfProduct(product) == pfNone ? 0 : product;
}

// Indexes the table directly by the enum value, so the category must be one of the 19 declared
// values.
const TCategoryInfo& CategoryInfo(TLabelCategory category) {
    return kCategories[static_cast<std::size_t>(category)];
}

std::span<const TCategoryInfo> LabelCategories() {
    return kCategories;
}

std::span<const TLabelCategory> CategoriesInFileOrder() {
    return kFileOrder;
}

// Because kTransferOrder puts every KAV category before any DL/NX one, the first nine entries are
// KAV in transfer order and the remaining ten are DL/NX. pfNone or any other byte gives an empty
// span.
std::span<const TLabelCategory> CategoriesOfFamily(TPanelFamily family) {
    const std::span<const TLabelCategory> all = kTransferOrder;
    switch (family) {
    case pfKAV:
        return all.first(kKAVCategoryCount);
    case pfDLNX:
        return all.subspan(kKAVCategoryCount);
    default:
        return {};
    }
}

// Exact, case-sensitive match on Name: "KAVDoor" is found, "kavdoor" gives nullopt.
std::optional<TLabelCategory> CategoryOfName(std::string_view name) {
    for (const auto& c : kCategories)
        if (c.Name == name)
            return c.Category;
    return std::nullopt;
}

std::string DefaultLabelWord(const TLocalisation& localisation, TLabelCategory category) {
    const auto& info = CategoryInfo(category);
    return localisation.GetLabelLangText(info.WordTextId, info.EnglishWord);
}

std::string DefaultLabelText(const TLocalisation& localisation, TLabelCategory category, int number) {
    return DefaultLabelText(DefaultLabelWord(localisation, category), category, number);
}

// The word "Zone" with KAVZone (ThreeDigits) and the number 7 gives "Zone 007"; DLNXSiteName
// (None) gives the word alone, without a blank.
std::string DefaultLabelText(const std::string& word, TLabelCategory category, int number) {
    const auto& info = CategoryInfo(category);
    std::string text = word;
    if (info.Format != TNumberFormat::None) {
        text += ' ';
        text += FormattedNumber(info.Format, number);
    }
    return text;
}

// The digits from FormattedNumber are ASCII, so widening each char to char16_t gives the same text
// in UTF-16.
std::u16string EnglishLabelText(TLabelCategory category, int number) {
    const auto& info = CategoryInfo(category);
    std::u16string text(info.EnglishWord);
    if (info.Format != TNumberFormat::None) {
        text += u' ';
        for (char c : FormattedNumber(info.Format, number))
            text += static_cast<char16_t>(c);
    }
    return text;
}

} // namespace nomenta
