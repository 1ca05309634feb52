#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nomenta {

class TLocalisation;

// The control-panel family a document or card is set to. Stored in one byte; a
// file may carry any byte value, which is kept as it is.
enum TPanelFamily : std::uint8_t {
    pfKAV = 0,
    pfDLNX = 1,
    pfNone = 2, // a card of no known product, or a dialog where nothing is chosen yet
};

// "KAV", "DL/NX", or empty for any other value.
std::string_view PanelFamilyName(TPanelFamily family);

// Touchscreen language codes. Chinese is the only language the touchscreen is
// sold with; the Arabic codes are only ever named.
inline constexpr std::uint8_t LanguageChinese = 19;
inline constexpr std::uint8_t LanguageArabicPersian = 32;
inline constexpr std::uint8_t LanguageArabicWestern = 33;
inline constexpr std::uint8_t LanguageArabicEastern = 34;
// The language's name as 8-bit text (Chinese through the interface file); empty for an unknown code.
std::string LanguageName(std::uint8_t language, const TLocalisation& localisation);

// The family of a card's product code: 3 and 7 are KAV, 5 and 9 DL/NX, anything else none.
TPanelFamily FamilyOfProduct(int product);
// The product code as the system keeps it: one of 3, 5, 7 and 9, or 0 for any other.
int NormalisedProduct(int product);

// The label categories in declaration order, the order the document holds its lists in.
enum class TLabelCategory : std::uint8_t {
    KAVArea,
    KAVUser,
    KAVZone,
    KAVDoor,
    KAVUtilityKey,
    KAVModule,
    KAVPhone,
    KAVSchedule,
    KAVFloorPlan,
    DLNXArea,
    DLNXSiteName,
    DLNXUser,
    DLNXZone,
    DLNXFloorPlan,
    DLNXOutput,
    DLNXModule,
    DLNXKeypad,
    DLNXSiren,
    DLNXRepeater,
};
inline constexpr std::size_t kLabelCategoryCount = 19;

// How the number follows the word in a default label text.
enum class TNumberFormat : std::uint8_t {
    Plain,       // decimal, no leading zeros
    TwoDigits,   // the last two digits, zero-padded
    ThreeDigits, // the last three digits, zero-padded
    None,        // the word alone (the site name)
};

// Everything attached to one category. Every other part of the system takes
// these constants from here.
struct TCategoryInfo {
    TLabelCategory Category;
    std::string_view Name; // "KAVArea", as the command line and exports name it
    TPanelFamily Family;
    int Count;       // labels in a new document
    int FirstNumber; // number of the first label
    int WordTextId;  // label-language id of the default word
    std::u16string_view EnglishWord;
    TNumberFormat Format;
    int FileOrder;    // 1-based position of the list in a label file
    char CardLetter;  // names the category's card files
    int TransferStep; // 1-based position in the family's card transfer
    int TransferTextId;
    std::u16string_view TransferDefault;
    int TabPosition; // 1-based main window tab
    int TabTextId;
    std::u16string_view TabDefault;
    int ReportCode;
};

const TCategoryInfo& CategoryInfo(TLabelCategory category);
// All 19, in declaration order.
std::span<const TCategoryInfo> LabelCategories();
// All 19 in the order a label file stores them.
std::span<const TLabelCategory> CategoriesInFileOrder();
// The family's categories in card transfer order (nine for KAV, ten for DL/NX,
// none for any other family).
std::span<const TLabelCategory> CategoriesOfFamily(TPanelFamily family);
std::optional<TLabelCategory> CategoryOfName(std::string_view name);

// The default text of a label: the word from the label-language file (with the
// English word as default), a blank and the formatted number; the site name is the
// word alone. 8-bit text in the label code page.
std::string DefaultLabelText(const TLocalisation& localisation, TLabelCategory category, int number);
// The same from the category's word already looked up (DefaultLabelWord): a category's
// hundreds of labels share one lookup and one conversion to the code page.
std::string DefaultLabelText(const std::string& word, TLabelCategory category, int number);
// The category's word from the label-language file (the English word as default), in
// the label code page.
std::string DefaultLabelWord(const TLocalisation& localisation, TLabelCategory category);
// The same with the English word.
std::u16string EnglishLabelText(TLabelCategory category, int number);

} // namespace nomenta
