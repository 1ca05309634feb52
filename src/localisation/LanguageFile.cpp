/*
 * Reads the sections of a language file out of a parsed ini store into plain lists, and converts
 * texts between UTF-16 and the hex forms the file stores them in. SectionKeyLines splits every
 * section line at its first "=", so each line keeps its position. Each reader clears its target
 * list and then adds one item per line. ReadInformation lays the keys it finds over the block's
 * current values, so a caller that wants the defaults passes a Reset block. ReadTexts picks its
 * decoder from the block's "File Version", so the block must be read before the texts.
 */
#include "localisation/LanguageFile.h"
#include "localisation/Utilities.h"

#include "localisation/CodePages.h"
#include "localisation/Localisation.h"
#include "localisation/MemIniStream.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace nomenta {

namespace {

// Key names within the information section, shared by ReadInformation and LanguageFileDamage.
constexpr std::string_view kLanguageName = "Language Name";
constexpr std::string_view kCompanyName = "Company Name";
constexpr std::string_view kFontName = "Language Font Name";
constexpr std::string_view kFontCharset = "Language Font CharSet";
constexpr std::string_view kLanguageExt = "Language Ext";
constexpr std::string_view kCodePage = "Code Page";
constexpr std::string_view kFileVersion = "File Version";
constexpr std::string_view kFileBuild = "File Build";
constexpr std::string_view kUpdateDateTime = "Update Date Time";
constexpr std::string_view kTranslationVersion = "Translation Version";

// A section line split at its first "="; both parts stay empty for a line without one, so
// positions still line up.
struct TKeyLine {
    std::string key;
    std::string value;
};

// Every line of a section, split at its first "=". The store has trimmed both parts
// already; a raw line has no "=" and gives an empty key and value.
std::vector<TKeyLine> SectionKeyLines(const TMemIniStream& store, std::string_view section) {
    std::vector<std::string> lines;
    store.GetSectionLines(section, lines);
    std::vector<TKeyLine> result;
    result.reserve(lines.size());
    for (auto& line : lines) {
        // Only the first "=" splits, so a value may itself hold "=": "A=B=C" gives key "A" and
        // value "B=C".
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            result.push_back({});
        else
            result.push_back({line.substr(0, equals), line.substr(equals + 1)});
    }
    return result;
}

// The integer forms of the ini store: decimal with an optional sign, "$" or (for a
// text longer than two characters) "0x" hexadecimal.
std::int32_t IntegerOf(std::string_view text, std::int32_t defaultValue) {
    bool negative = false;
    std::string_view digits = text;
    int base = 10;
    // A sign is taken only outside the "0x" form; "-$10" gives -16, and "0x" alone is read as
    // decimal and fails.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    } else {
        if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
            negative = digits[0] == '-';
            digits.remove_prefix(1);
        }
        if (!digits.empty() && digits[0] == '$') {
            digits.remove_prefix(1);
            base = 16;
        }
    }
    if (digits.empty())
        return defaultValue;
    std::int64_t value = 0;
    for (char c : digits) {
        // A character that is not a digit of the base gives the default for the whole text, not a
        // partial value.
        const int digit = HexDigitValue(c);
        if (digit < 0 || digit >= base)
            return defaultValue;
        value = value * base + digit;
        // Checking at every step keeps the 64-bit sum below 16 times 2^32, so it cannot overflow
        // however long the text is.
        if (value > std::numeric_limits<std::uint32_t>::max())
            return defaultValue;
    }
    // Hexadecimal texts may name the full 32 bits; decimal ones must fit the signed range.
    if (base == 10 && value > (negative ? 2147483648LL : 2147483647LL))
        return defaultValue;
    if (negative)
        value = -value;
    // The cast through uint32 turns "$FFFFFFFF" (4294967295) into -1, and leaves "-2147483648"
    // unchanged.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// A value that does not parse becomes 0, so the list has one item per line. A range left on the
// list stays in force, and Add may raise std::out_of_range here.
void ReadIntegers(const TMemIniStream& store, std::string_view section, TIntegerList& list) {
    list.Clear();
    for (const auto& line : SectionKeyLines(store, section))
        list.Add(IntegerOf(line.value, 0));
}

} // namespace

// "4.1.0" is not kEightBitFileVersion, so ReadTexts decodes a new block's texts as four hex digits
// per UTF-16 unit. FileName is cleared because it is not stored in the file.
void TLInformation::Reset() {
    LanguageName = "My Language";
    CompanyName = "My Company";
    FontName = "Arial";
    FontCharset = 0;
    LanguageExt = "ENU";
    CodePage = 1252;
    FileVersion = "4.1.0";
    FileBuild = 0;
    UpdateDateTime = NowDateTime();
    TranslationVersion = "1.0.0";
    FileName.clear();
}

// Duplicate keys are appended too; FindByKey and TextByKey then see only the first.
void TLWideStringList::Add(std::string key, std::u16string text) {
    items_.push_back({std::move(key), std::move(text)});
}

// A linear search in file order, so each lookup costs the length of the list.
const TLWideString* TLWideStringList::FindByKey(std::string_view key) const {
    for (const auto& item : items_)
        if (item.Key == key)
            return &item;
    return nullptr;
}

std::u16string TLWideStringList::TextByKey(std::string_view key) const {
    const TLWideString* item = FindByKey(key);
    return item ? item->Text : std::u16string();
}

std::u16string TLWideStringList::TextAt(int index) const {
    // Out-of-range numbers give an empty text; GetText and GetTextW take that as "no translation"
    // and fall back to the default.
    if (index < 0 || index >= Count())
        return {};
    return items_[static_cast<std::size_t>(index)].Text;
}

void TIntegerList::Add(std::int32_t value) {
    // The range is inclusive at both ends. Clear keeps it, and items added before SetRange are not
    // checked again.
    if (hasRange_ && (value < minimum_ || value > maximum_))
        throw std::out_of_range("Value must be within " + std::to_string(minimum_) + ".." + std::to_string(maximum_));
    items_.push_back(value);
}

// The bounds are not compared: with minimum above maximum every later Add raises.
void TIntegerList::SetRange(std::int32_t minimum, std::int32_t maximum) {
    hasRange_ = true;
    minimum_ = minimum;
    maximum_ = maximum;
}

void TIntegerList::Sort() {
    std::sort(items_.begin(), items_.end());
}

// The list must be sorted, as by Sort. For {2,5,5,9}, FindSorted(5) is 1, the first of the equal
// values, and FindSorted(6) is -1.
int TIntegerList::FindSorted(std::int32_t value) const {
    const auto found = std::lower_bound(items_.begin(), items_.end(), value);
    if (found == items_.end() || *found != value)
        return -1;
    return static_cast<int>(found - items_.begin());
}

bool ReadInformation(const TMemIniStream& store, TLInformation& block, TLocalisation* state) {
    const int section = store.FindSection(LanguageSection::Information);
    if (section < 0)
        return false;
    block.LanguageName = store.GetString(section, kLanguageName, block.LanguageName);
    block.CompanyName = store.GetString(section, kCompanyName, block.CompanyName);
    block.FontName = store.GetString(section, kFontName, block.FontName);
    // Only the low byte is kept: a stored 390 (0x186) becomes 134 (0x86).
    block.FontCharset = static_cast<std::uint8_t>(store.GetInteger(section, kFontCharset, block.FontCharset) & 0xFF);
    block.LanguageExt = store.GetString(section, kLanguageExt, block.LanguageExt);
    // Only the low 16 bits are kept: 65001 fits, while 70000 would become 4464.
    block.CodePage = static_cast<std::uint16_t>(store.GetInteger(section, kCodePage, block.CodePage) & 0xFFFF);
    block.FileVersion = store.GetString(section, kFileVersion, block.FileVersion);
    // The build is written as unsigned decimal, which may lie beyond the signed range.
    const std::string build = store.GetString(section, kFileBuild, {});
    std::uint32_t unsignedBuild = 0;
    // A build such as "4000000000" parses here. Signed, "$" or out-of-range forms fail and go to
    // the store's integer reading, with the current build as its default.
    const auto [end, error] = std::from_chars(build.data(), build.data() + build.size(), unsignedBuild);
    if (!build.empty() && error == std::errc() && end == build.data() + build.size())
        block.FileBuild = unsignedBuild;
    else
        block.FileBuild = static_cast<std::uint32_t>(
            store.GetInteger(section, kFileBuild, static_cast<std::int32_t>(block.FileBuild)));
    block.UpdateDateTime = store.GetDateTime(section, kUpdateDateTime, block.UpdateDateTime);
    block.TranslationVersion = store.GetString(section, kTranslationVersion, block.TranslationVersion);
    // The state sees the block only after every field has been read.
    if (state)
        state->InformationRead(block);
    return true;
}

std::string LanguageFileDamage(const TMemIniStream& store) {
    const int section = store.FindSection(LanguageSection::Information);
    if (section < 0)
        return "it has no information block";
    // The language decides the label code page, the code page how texts are shown, the
    // version how they are encoded, the font how they are drawn.
    for (const std::string_view key : {kLanguageExt, kCodePage, kFileVersion, kFontName})
        if (store.GetString(section, key, {}).empty())
            return "its information block has no \"" + std::string(key) + "\"";
    // Read through IntegerOf, "$4E4" passes as 1252, while "0", "65536" or text that is not a
    // number is refused.
    const std::string codePage = store.GetString(section, kCodePage, {});
    const std::int32_t number = IntegerOf(codePage, -1);
    if (number <= 0 || number > 0xFFFF)
        return "its \"" + std::string(kCodePage) + "\" is no code page: " + codePage;
    // The order of the checks decides which reason is reported when a file lacks several parts.
    if (store.FindSection(LanguageSection::TranslatedText) < 0)
        return "it has no section " + std::string(LanguageSection::TranslatedText);
    return {};
}

void ReadTexts(const TMemIniStream& store, TLWideStringList& list, const TLInformation& block) {
    list.Clear();
    // An exact match of "4.0.0" selects the byte decoder; "4.1.0" and every other version use
    // TextOfHex.
    const bool eightBit = block.FileVersion == kEightBitFileVersion;
    for (auto& line : SectionKeyLines(store, LanguageSection::TranslatedText))
        list.Add(std::move(line.key), eightBit ? TextOfEightBitHex(line.value) : TextOfHex(line.value));
}

void ReadStatus(const TMemIniStream& store, TIntegerList& list) {
    ReadIntegers(store, LanguageSection::Status, list);
}

void ReadDefaultStatus(const TMemIniStream& store, TIntegerList& list) {
    ReadIntegers(store, LanguageSection::DefaultStatus, list);
}

void ReadDefaultVersions(const TMemIniStream& store, std::vector<std::string>& list) {
    list.clear();
    // Only the values are kept, by line position; the keys are dropped.
    for (auto& line : SectionKeyLines(store, LanguageSection::DefaultVersion))
        list.push_back(std::move(line.value));
}

void ReadDescriptions(const TMemIniStream& store, TLWideStringList& list) {
    list.Clear();
    // The descriptions are in the system's code page, found once for all of them.
    const int codePage = SystemCodePage();
    for (auto& line : SectionKeyLines(store, LanguageSection::DescriptionText))
        list.Add(std::move(line.key), CodePageToWide(line.value, codePage));
}

std::string HexOfText(std::u16string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    // Each unit becomes four digits on its own, so u"Aé" gives "004100E9" and a surrogate pair
    // gives eight digits.
    hex.reserve(text.size() * 4);
    for (char16_t unit : text)
        for (int shift = 12; shift >= 0; shift -= 4)
            hex.push_back(kDigits[(unit >> shift) & 0xF]);
    return hex;
}

std::u16string TextOfHex(std::string_view hex) {
    // Two bytes to a unit, high byte first. The text ends at the first pair of digits
    // that is not hexadecimal; an odd byte at its end is dropped.
    std::u16string text;
    text.reserve(hex.size() / 4);
    int high = -1; // the unit's first byte while its second is read
    // The loop stops before a lone last digit. "0041004" gives "A": the pending "00" byte and the
    // lone "4" are dropped, and "0041ZZ0042" stops at "ZZ", also giving "A".
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int first = HexDigitValue(hex[i]);
        const int second = HexDigitValue(hex[i + 1]);
        if (first < 0 || second < 0)
            break;
        const int byte = first * 16 + second;
        if (high < 0) {
            high = byte;
        } else {
            // The first byte read is the high one: "00E9" gives U+00E9.
            text.push_back(static_cast<char16_t>(high << 8 | byte));
            high = -1;
        }
    }
    return text;
}

std::u16string TextOfEightBitHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = std::max(HexDigitValue(hex[i]), 0);
        const int low = std::max(HexDigitValue(hex[i + 1]), 0);
        // "410042" gives the bytes 0x41 and 0x42, with the zero byte skipped; "4G" counts "G" as 0
        // and gives 0x40.
        if (const int byte = high * 16 + low; byte != 0)
            bytes.push_back(static_cast<char>(byte));
    }
    return CodePageToWide(bytes, 0);
}

} // namespace nomenta
