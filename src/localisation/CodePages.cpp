#include "localisation/CodePages.h"

#include "localisation/GB2312Table.h"
#include "localisation/Precomposition.h"
#include "platform/AsciiText.h"
#include "platform/CodePageConversion.h"
#include "platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace nomenta {

namespace {

constexpr int kChineseCodePage = 936;

int ResolvedCodePage(int codePage) {
    return codePage == 0 ? SystemCodePage() : codePage;
}

// A byte that can end a code page 936 double-byte character.
bool IsTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// The card's rule over 8-bit text in code page 936, but for what a double-byte
// character becomes: put gets each 16-bit value, putPair each double-byte character
// other than the ideographic space. False when the text ends in a lead byte, which
// then goes to putPair with 0 as its trail.
template <typename Put, typename PutPair>
bool ForEachCardValue(std::string_view text, const Put& put, const PutPair& putPair) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i++]);
        if (byte < 0x80) {
            put(byte);
            continue;
        }
        if (byte < 0xA0) {
            // No GB2312 character starts here. But 0x81 to 0x9F lead code page 936's
            // characters beyond GB2312: with a trail byte after it the two are one
            // character, which has no card code, rather than a dropped byte and an
            // ASCII letter or a lead byte taking the next character's first byte.
            // Any other such byte is dropped on its own.
            if (byte == 0x80 || i == text.size() || !IsTrailByte(static_cast<unsigned char>(text[i])))
                continue;
            putPair(byte, static_cast<unsigned char>(text[i++]));
            continue;
        }
        if (i == text.size()) {
            putPair(byte, 0);
            return false;
        }
        const auto trail = static_cast<unsigned char>(text[i++]);
        if (byte == 0xA1 && trail == 0xA1) { // the ideographic space is shown as a blank
            put(0x20);
            continue;
        }
        putPair(byte, trail);
    }
    return true;
}

// Every line of text, each ended by a line feed; text after the last line feed makes
// one more (incomplete) line.
template <typename Char>
std::vector<std::basic_string<Char>> Lines(const std::basic_string<Char>& text) {
    std::vector<std::basic_string<Char>> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == Char('\n')) {
            lines.emplace_back(text, start, i - start);
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.emplace_back(text, start);
    return lines;
}

// The code page 936 bytes of each unit on its own. A conversion takes a run of units,
// each followed by a line feed, whose byte no other unit's bytes hold (trail bytes start
// at 0x40); a result that does not split into as many lines (a run holding the line feed
// itself, say) is not trusted, and that run's units are converted alone. Short runs
// rather than all units in one conversion: at each character the code page lacks (most
// of them) the C library goes back over what it converted in that call.
std::vector<std::string> BytesOfEachUnit(const std::vector<char16_t>& units) {
    constexpr std::size_t kRun = 16;
    std::vector<std::string> bytes;
    bytes.reserve(units.size());
    std::u16string joined;
    for (std::size_t start = 0; start < units.size(); start += kRun) {
        const std::size_t end = std::min(units.size(), start + kRun);
        joined.clear();
        for (std::size_t i = start; i < end; ++i) {
            joined += units[i];
            joined += u'\n';
        }
        std::vector<std::string> run = Lines(platform::Utf16ToCodePage(joined, kChineseCodePage));
        if (run.size() != end - start) {
            run.clear();
            for (std::size_t i = start; i < end; ++i)
                run.push_back(platform::Utf16ToCodePage(std::u16string(1, units[i]), kChineseCodePage));
        }
        std::move(run.begin(), run.end(), std::back_inserter(bytes));
    }
    return bytes;
}

// The UTF-16 text of each code page 936 double-byte character read on its own, the
// same way: the characters come from the conversion above, so no trail byte is a line
// feed.
std::vector<std::u16string> UnitsOfEachPair(const std::vector<std::string>& pairs) {
    std::string joined;
    joined.reserve(pairs.size() * 3);
    for (const std::string& pair : pairs) {
        joined += pair;
        joined += '\n';
    }
    std::vector<std::u16string> units = Lines(platform::CodePageToUtf16(joined, kChineseCodePage));
    if (units.size() != pairs.size()) {
        units.clear();
        for (const std::string& pair : pairs)
            units.push_back(platform::CodePageToUtf16(pair, kChineseCodePage));
    }
    return units;
}

// What a unit comes to on the card through code page 936, besides a 16-bit value.
constexpr std::uint32_t kNoValue = 0x10000; // its bytes are dropped
// Its bytes do not make whole card characters on their own (they end in a lead byte
// that pairs with the next character's first byte), or it may join the character before
// it (a combining mark): a name holding it goes through the conversions themselves.
constexpr std::uint32_t kLongWay = 0x20000;

// The card value of every UTF-16 unit through code page 936, made from the very
// conversions the card text goes through otherwise, so that both ways give the same
// bytes on every system. Surrogates are not in it: the conversions make a surrogate
// pair, and a lone surrogate, one "?".
//
// Made 256 units at a time, each block when a name first needs it: the whole table
// takes about ten milliseconds (a quarter of a second in a sanitizer build), while the
// names of a document touch a few blocks. Safe to use from several threads at once.
class TCardValueTable {
public:
    std::uint32_t Of(char16_t unit) {
        const std::size_t block = unit >> 8;
        // The flag spares a made block the call into the once machinery: every unit of
        // every name comes through here.
        if (!ready_[block].load(std::memory_order_acquire))
            std::call_once(made_[block], [this, block] {
                MakeBlock(block);
                ready_[block].store(true, std::memory_order_release);
            });
        return values_[unit];
    }

private:
    void MakeBlock(std::size_t block);

    std::vector<std::uint32_t> values_ = std::vector<std::uint32_t>(0x10000, kLongWay);
    std::array<std::once_flag, 0x100> made_;
    std::array<std::atomic<bool>, 0x100> ready_{};
};

void TCardValueTable::MakeBlock(std::size_t block) {
    std::vector<char16_t> units;
    for (std::size_t low = 0; low < 0x100; ++low) {
        const auto unit = static_cast<char16_t>(block << 8 | low);
        if (!platform::IsHighSurrogate(unit) && !platform::IsLowSurrogate(unit) && !IsCombiningMark(unit))
            units.push_back(unit);
    }
    const std::vector<std::string> bytes = BytesOfEachUnit(units);

    // The double-byte characters are read back together once every unit is gone through.
    std::vector<std::string> pairs;
    std::vector<std::pair<char16_t, std::size_t>> waiting; // a unit and its pair
    for (std::size_t i = 0; i < units.size(); ++i) {
        constexpr std::uint32_t kPair = 0x40000; // a double-byte character, read back below
        std::size_t count = 0;
        std::uint32_t first = 0;
        std::size_t pair = 0;
        const bool whole = ForEachCardValue(
            bytes[i],
            [&](std::uint16_t value) {
                if (count++ == 0)
                    first = value;
            },
            [&](unsigned char lead, unsigned char trail) {
                if (count++ == 0) {
                    first = kPair;
                    pair = pairs.size();
                }
                pairs.push_back({static_cast<char>(lead), static_cast<char>(trail)});
            });
        if (!whole) {
            pairs.pop_back(); // the waiting lead byte paired with 0: its real trail comes later
            continue;
        }
        if (count > 1)
            continue;
        if (count == 0)
            values_[units[i]] = kNoValue;
        else if (first == kPair)
            waiting.emplace_back(units[i], pair);
        else
            values_[units[i]] = first;
    }
    const std::vector<std::u16string> read = UnitsOfEachPair(pairs);
    for (const auto& [unit, pair] : waiting)
        if (read[pair].size() == 1)
            values_[unit] = UnicodeToGB2312(read[pair][0]);
}

TCardValueTable& CardValues() {
    static TCardValueTable table;
    return table;
}

std::size_t CopyCardBytes(std::string_view card, std::span<std::uint8_t> out) {
    const std::size_t used = std::min(card.size(), out.size() & ~std::size_t{1});
    std::copy_n(card.begin(), used, out.begin());
    return used;
}

} // namespace

std::string WideToCodePage(std::u16string_view text, int codePage) {
    if (text.empty())
        return {};
    const int resolved = ResolvedCodePage(codePage);
    return platform::Utf16ToCodePage(PrecomposeForCodePage(text, resolved), resolved);
}

std::u16string CodePageToWide(std::string_view text, int codePage) {
    if (text.empty())
        return {};
    return platform::CodePageToUtf16(text, ResolvedCodePage(codePage));
}

int SystemCodePage() {
    return CodePageOfLanguage(platform::SystemDefaultLanguageId());
}

std::uint16_t UnicodeToGB2312(char16_t unit) {
    // The touchscreen shows ASCII only in full width, so printable ASCII goes to the
    // full-width forms of GB2312 row 3, apart from "$", whose row-3 place holds the
    // yuan sign, and "~", which goes to the wave dash of row 1.
    if (unit < 0x80) {
        if (unit == u' ')
            return 0xA1A1;
        if (unit == u'~')
            return 0xA1AB;
        if (unit == u'$' || unit < 0x20 || unit == 0x7F)
            return 0;
        return static_cast<std::uint16_t>(0xA3A0 + (unit - 0x20));
    }
    return gb2312::CodeOf(unit);
}

std::string EncodeCardText(std::string_view text) {
    std::string card;
    card.reserve(text.size() * 2);
    const auto put = [&card](std::uint16_t value) {
        card.push_back(static_cast<char>(value & 0xFF));
        card.push_back(static_cast<char>(value >> 8));
    };
    ForEachCardValue(text, put, [&put](unsigned char lead, unsigned char trail) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        for (const char16_t unit : CodePageToWide(std::string_view(pair, 2), kChineseCodePage))
            put(UnicodeToGB2312(unit));
    });
    return card;
}

std::size_t WriteCardName(std::u16string_view name, int codePage, std::span<std::uint8_t> out) {
    if (ResolvedCodePage(codePage) != kChineseCodePage)
        return CopyCardBytes(EncodeCardText(WideToCodePage(name, codePage)), out);
    TCardValueTable& table = CardValues();
    const auto valueAt = [&table, name](std::size_t& i) {
        const char16_t unit = name[i++];
        if (platform::IsHighSurrogate(unit) && i < name.size() && platform::IsLowSurrogate(name[i]))
            ++i;
        const bool surrogate = platform::IsHighSurrogate(unit) || platform::IsLowSurrogate(unit);
        return table.Of(surrogate ? u'?' : unit);
    };
    // The whole name is looked at, also once out is full: a combining mark at its end can
    // change a character that fits, and then the name goes the long way after all.
    std::size_t used = 0;
    for (std::size_t i = 0; i < name.size();) {
        const std::uint32_t value = valueAt(i);
        if (value == kLongWay)
            return CopyCardBytes(EncodeCardText(WideToCodePage(name, codePage)), out);
        if (value == kNoValue || used + 2 > out.size())
            continue;
        out[used++] = static_cast<std::uint8_t>(value & 0xFF);
        out[used++] = static_cast<std::uint8_t>(value >> 8);
    }
    return used;
}

namespace {

// The characters of the 94 x 94 GB2312 places, by (row - 1) * 94 + (cell - 1).
class TGB2312Characters {
public:
    TGB2312Characters() : characters_(94 * 94, 0) {
        for (std::uint32_t unit = 0x80; unit <= 0xFFFF; ++unit) {
            const std::uint16_t code = gb2312::CodeOf(static_cast<char16_t>(unit));
            if (code != 0)
                characters_[Place(code)] = static_cast<char16_t>(unit);
        }
    }
    static bool IsCode(std::uint16_t code) {
        const unsigned lead = code >> 8, trail = code & 0xFF;
        return lead >= 0xA1 && lead <= 0xFE && trail >= 0xA1 && trail <= 0xFE;
    }
    static std::size_t Place(std::uint16_t code) {
        return static_cast<std::size_t>(((code >> 8) - 0xA1) * 94 + ((code & 0xFF) - 0xA1));
    }
    char16_t Of(std::uint16_t code) const { return IsCode(code) ? characters_[Place(code)] : 0; }

private:
    std::vector<char16_t> characters_;
};

const TGB2312Characters& GB2312Characters() {
    static const TGB2312Characters characters;
    return characters;
}

} // namespace

char16_t GB2312ToUnicode(std::uint16_t code) {
    return GB2312Characters().Of(code);
}

std::u16string ReadCardName(std::span<const std::uint8_t> bytes) {
    std::u16string name;
    name.reserve(bytes.size() / 2);
    const TGB2312Characters& characters = GB2312Characters();
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto value = static_cast<std::uint16_t>(bytes[i] | bytes[i + 1] << 8);
        if (value == 0)
            break;
        if (value < 0x80) {
            name += static_cast<char16_t>(value);
            continue;
        }
        const char16_t character = characters.Of(value);
        name += character != 0 ? character : u'\uFFFD';
    }
    return name;
}

int CodePageOfLanguage(int languageId) {
    switch (languageId & 0xFFFF) {
    case 1028:
    case 1086:
    case 2052:
    case 3076:
    case 4100:
    case 5124:
        return 936;
    default:
        return 1252;
    }
}

int CharsetOfCodePage(int codePage) {
    switch (codePage) {
    case 936:
        return 134;
    case 949:
        return 129;
    case 950:
        return 136;
    case 1250:
        return 238;
    case 1251:
        return 204;
    case 1253:
        return 161;
    case 1254:
        return 162;
    case 1255:
        return 177;
    case 1256:
        return 178;
    case 1257:
        return 186;
    case 1258:
        return 163;
    default:
        return 0;
    }
}

} // namespace nomenta
