#include "card/LabelChecks.h"

#include "base/Utf8.h"
#include "card/CardFiles.h"
#include "document/MTDataFile.h"
#include "localisation/CodePages.h"
#include "localisation/Localisation.h"
#include "localisation/Precomposition.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace nomenta {

namespace {

bool IsBlank(char16_t unit) {
    return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0xA0 || unit == 0x1680 ||
           (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F || unit == 0x205F ||
           unit == 0x3000;
}

// The length of the character at the start of text: a surrogate pair, or a unit with the
// combining marks after it (the code page may join them into one character).
std::size_t CharacterLength(std::u16string_view text) {
    std::size_t length = 1;
    if (text.size() > 1 && platform::IsHighSurrogate(text[0]) && platform::IsLowSurrogate(text[1]))
        length = 2;
    while (length < text.size() && IsCombiningMark(text[length]))
        ++length;
    return length;
}

// The 16-bit values of card bytes (low byte first).
std::uint16_t ValueAt(std::span<const std::uint8_t> bytes, std::size_t value) {
    return static_cast<std::uint16_t>(bytes[2 * value] | bytes[2 * value + 1] << 8);
}

// A card value with the case of its letter folded: ASCII letters, and the full-width
// Latin, the Greek and the Cyrillic letters of GB2312, to upper case.
char16_t FoldedValue(std::uint16_t value) {
    if (value >= 0x61 && value <= 0x7A)
        return static_cast<char16_t>(value - 0x20);
    if ((value >= 0xA3E1 && value <= 0xA3FA) || (value >= 0xA6C1 && value <= 0xA6D8))
        return static_cast<char16_t>(value - 0x20);
    if (value >= 0xA7D1 && value <= 0xA7F1)
        return static_cast<char16_t>(value - 0x30);
    return static_cast<char16_t>(value);
}

// Each character of text once, in the order it first comes.
std::u16string Distinct(std::u16string_view characters) {
    std::u16string distinct;
    for (std::size_t i = 0; i < characters.size();) {
        const std::size_t length = CharacterLength(characters.substr(i));
        const std::u16string_view character = characters.substr(i, length);
        if (std::u16string_view(distinct).find(character) == std::u16string_view::npos)
            distinct += character;
        i += length;
    }
    return distinct;
}

// Checks one family's labels with one set of buffers.
class TLabelChecker {
public:
    explicit TLabelChecker(const TMTDataFile& document)
        : document_(document), codePage_(document.Localisation().LabelCodePage),
          recordSize_(CardRecordFormat(document.PanelFamily()).RecordSize) {}

    void CheckCategory(TLabelCategory category, std::vector<TLabelFinding>& findings);

private:
    // The card bytes of the whole name, uncut, into buffer.
    std::span<const std::uint8_t> CardBytes(std::u16string_view name, std::vector<std::uint8_t>& buffer) const;
    // The characters of name the card cannot carry, each once; empty when the card
    // carries the whole name.
    std::u16string UncarriedCharacters(std::u16string_view name, std::span<const std::uint8_t> card);
    // What the touchscreen shows of a record, as Duplicate compares it, into key; its hash.
    static std::uint32_t Key(std::span<const std::uint8_t> record, std::u16string& key);
    // The first label before index whose key is key (hash); the slot to note index in when
    // there is none, as the label's index plus one.
    std::optional<std::size_t> FirstWithKey(const TQZLabelList& list, const std::u16string& key, std::uint32_t hash,
                                            std::size_t& slot);

    const TMTDataFile& document_;
    const int codePage_;
    const std::size_t recordSize_;
    std::vector<std::uint8_t> card_;
    std::vector<std::uint8_t> otherCard_;
    std::vector<std::uint8_t> character_;
    std::u16string key_;
    std::u16string otherKey_;
    // The labels with a key, open-addressed by the key's hash: a slot holds the label's
    // index plus one (0: free) and the hash, so that a probe reads one place. Keys are not
    // kept: a hash that matches is checked by making the other label's key again, which
    // only a duplicate (or a rare collision) costs.
    struct TSlot {
        std::uint32_t Index = 0;
        std::uint32_t Hash = 0;
    };
    std::vector<TSlot> table_;
    int bits_ = 0;
};

std::span<const std::uint8_t> TLabelChecker::CardBytes(std::u16string_view name,
                                                       std::vector<std::uint8_t>& buffer) const {
    // At most two code page bytes per unit, two card bytes per code page byte.
    const std::size_t room = 4 * name.size() + 4;
    if (buffer.size() < room)
        buffer.resize(room);
    const std::size_t used = WriteCardName(name, codePage_, std::span(buffer).first(room));
    return std::span<const std::uint8_t>(buffer).first(used);
}

std::u16string TLabelChecker::UncarriedCharacters(std::u16string_view name, std::span<const std::uint8_t> card) {
    // Most names are carried whole: one value per character, none 00 00, and a "?" only
    // where the name has one. Only a name that fails that is gone through character by
    // character, which costs a conversion each.
    std::size_t characters = 0, questionMarks = 0;
    for (std::size_t i = 0; i < name.size(); i += CharacterLength(name.substr(i))) {
        ++characters;
        questionMarks += name[i] == u'?';
    }
    const std::size_t values = card.size() / 2;
    std::size_t zeros = 0, cardQuestionMarks = 0;
    for (std::size_t i = 0; i < values; ++i) {
        const std::uint16_t value = ValueAt(card, i);
        zeros += value == 0;
        cardQuestionMarks += value == u'?';
    }
    if (zeros == 0 && values == characters && cardQuestionMarks == questionMarks)
        return {};

    std::u16string uncarried;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = CharacterLength(name.substr(i));
        const std::u16string_view character = name.substr(i, length);
        i += length;
        const std::span<const std::uint8_t> bytes = CardBytes(character, character_);
        bool carried = !bytes.empty();
        for (std::size_t v = 0; carried && v < bytes.size() / 2; ++v) {
            const std::uint16_t value = ValueAt(bytes, v);
            carried = value != 0 && (value != u'?' || character == u"?");
        }
        if (!carried)
            uncarried += character;
    }
    return Distinct(uncarried);
}

std::uint32_t TLabelChecker::Key(std::span<const std::uint8_t> record, std::u16string& key) {
    key.clear();
    std::size_t values = record.size() / 2;
    for (std::size_t i = 0; i < values; ++i) {
        if (ValueAt(record, i) == 0) {
            values = i;
            break;
        }
    }
    // Blanks at the end cannot be seen on the touchscreen.
    while (values > 0 && ValueAt(record, values - 1) == 0x20)
        --values;
    // FNV-1a over the folded values.
    std::uint32_t hash = 0x811C9DC5u;
    for (std::size_t i = 0; i < values; ++i) {
        const char16_t folded = FoldedValue(ValueAt(record, i));
        key += folded;
        hash = (hash ^ folded) * 0x01000193u;
    }
    return hash;
}

std::optional<std::size_t> TLabelChecker::FirstWithKey(const TQZLabelList& list, const std::u16string& key,
                                                       std::uint32_t hash, std::size_t& slot) {
    // The slot comes from the top bits of the hash times the golden ratio, which every bit
    // of the hash reaches.
    const std::size_t mask = (std::size_t{1} << bits_) - 1;
    for (slot = static_cast<std::uint32_t>(hash * 0x9E3779B9u) >> (32 - bits_); table_[slot].Index != 0;
         slot = (slot + 1) & mask) {
        if (table_[slot].Hash != hash)
            continue;
        const std::size_t first = table_[slot].Index - 1;
        const std::span<const std::uint8_t> card = CardBytes(list.Items(first).LabelName(), otherCard_);
        Key(card.first(std::min(card.size(), recordSize_)), otherKey_);
        if (otherKey_ == key)
            return first;
    }
    return std::nullopt;
}

void TLabelChecker::CheckCategory(TLabelCategory category, std::vector<TLabelFinding>& findings) {
    const TQZLabelList& list = document_.List(category);
    // Twice as many slots as labels at least.
    bits_ = 4;
    while ((std::size_t{1} << bits_) < 2 * list.Count())
        ++bits_;
    table_.assign(std::size_t{1} << bits_, TSlot{});
    const auto finding = [&findings, category](const TQZLabel& label, std::size_t index,
                                               TLabelCheck check) -> TLabelFinding& {
        TLabelFinding& found = findings.emplace_back();
        found.Category = category;
        found.Index = index;
        found.Number = label.Number;
        found.Name = label.LabelName();
        found.Check = check;
        return found;
    };

    for (std::size_t index = 0; index < list.Count(); ++index) {
        const TQZLabel& label = list.Items(index);
        const std::u16string& name = label.LabelName();
        if (name.empty()) {
            if (label.Status() == 1)
                finding(label, index, TLabelCheck::DoneButEmpty);
            continue;
        }
        const std::span<const std::uint8_t> card = CardBytes(name, card_);
        const std::span<const std::uint8_t> record = card.first(std::min(card.size(), recordSize_));
        if (const std::uint32_t hash = Key(record, key_); !key_.empty()) {
            std::size_t slot = 0;
            if (const std::optional<std::size_t> first = FirstWithKey(list, key_, hash, slot))
                finding(label, index, TLabelCheck::Duplicate).OtherNumber = list.Items(*first).Number;
            else
                table_[slot] = {static_cast<std::uint32_t>(index + 1), hash};
        }
        if (!label.Loss().CutFrom.empty()) {
            TLabelFinding& cut = finding(label, index, TLabelCheck::CutByPaste);
            cut.Detail = label.Loss().CutFrom;
            cut.Limit = label.MaxLength;
        }
        if (card.size() > recordSize_) {
            TLabelFinding& cut = finding(label, index, TLabelCheck::TooLongForCard);
            cut.Shown = ReadCardName(record);
            cut.Limit = static_cast<int>(recordSize_ / 2);
        }
        if (std::u16string uncarried = UncarriedCharacters(name, card); !uncarried.empty()) {
            TLabelFinding& lost = finding(label, index, TLabelCheck::UncarriedCharacters);
            lost.Detail = std::move(uncarried);
            lost.Shown = ReadCardName(record);
        }
        if (!label.Loss().Blanked.empty())
            finding(label, index, TLabelCheck::BlankedCharacters).Detail = Distinct(label.Loss().Blanked);
        if (IsBlank(name.front()))
            finding(label, index, TLabelCheck::LeadingBlank);
        if (IsBlank(name.back()))
            finding(label, index, TLabelCheck::TrailingBlank);
    }
}

// Text for a line of its own: control characters as their code point.
std::string LineText(std::u16string_view text) {
    std::string line;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 0x20 && text[i] != 0x7F)
            continue;
        char code[12];
        std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(text[i]));
        line += Utf16ToUtf8(text.substr(from, i - from)) + code;
        from = i + 1;
    }
    return line + Utf16ToUtf8(text.substr(from));
}

// "zone", "floor plan", "PGM": the category's English word as it reads inside a sentence.
std::string WordInSentence(TLabelCategory category) {
    std::string word = Utf16ToUtf8(CategoryInfo(category).EnglishWord);
    const bool allCapitals = std::none_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (!allCapitals)
        for (char& c : word)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    return word;
}

} // namespace

std::vector<TLabelFinding> CheckLabels(const TMTDataFile& document) {
    std::vector<TLabelFinding> findings;
    TLabelChecker checker(document);
    for (const TLabelCategory category : CategoriesOfFamily(document.PanelFamily()))
        checker.CheckCategory(category, findings);
    return findings;
}

std::string QuotedName(std::u16string_view name) {
    return "\"" + LineText(name) + "\"";
}

std::u16string NamedCharacters(std::u16string_view characters) {
    std::u16string named;
    for (std::size_t i = 0; i < characters.size();) {
        const std::size_t length = CharacterLength(characters.substr(i));
        const std::u16string_view character = characters.substr(i, length);
        i += length;
        char32_t code = character[0];
        if (character.size() > 1 && platform::IsHighSurrogate(character[0]) && platform::IsLowSurrogate(character[1]))
            code = 0x10000 + ((character[0] - 0xD800) << 10) + (character[1] - 0xDC00);
        char number[16];
        std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
        if (!named.empty())
            named += u", ";
        // A control character would not show: its code point alone names it.
        if (code >= 0x20 && code != 0x7F) {
            named += u'"';
            named += character;
            named += u"\" (";
        }
        for (const char* c = number; *c; ++c)
            named += static_cast<char16_t>(*c);
        if (code >= 0x20 && code != 0x7F)
            named += u')';
    }
    return named;
}

std::string LabelFindingLine(const TLabelFinding& finding) {
    std::string line = std::string(CategoryInfo(finding.Category).Name) + " " + std::to_string(finding.Number) + ": " +
                       QuotedName(finding.Name) + " ";
    switch (finding.Check) {
    case TLabelCheck::Duplicate:
        return line + "is also " + WordInSentence(finding.Category) + " " + std::to_string(finding.OtherNumber);
    case TLabelCheck::CutByPaste:
        return line + "was cut to its " + std::to_string(finding.Limit) + " characters from the pasted " +
               QuotedName(finding.Detail);
    case TLabelCheck::TooLongForCard:
        return line + "is longer than the card's " + std::to_string(finding.Limit) +
               " characters; the touchscreen shows " + QuotedName(finding.Shown);
    case TLabelCheck::UncarriedCharacters:
        return line + "holds characters the card cannot carry: " + LineText(NamedCharacters(finding.Detail)) +
               "; the touchscreen shows " + QuotedName(finding.Shown);
    case TLabelCheck::BlankedCharacters:
        return line + "shows blanks for characters the card cannot carry: " + LineText(NamedCharacters(finding.Detail));
    case TLabelCheck::LeadingBlank:
        return line + "begins with a blank";
    case TLabelCheck::TrailingBlank:
        return line + "ends with a blank";
    case TLabelCheck::DoneButEmpty:
        return line + "is marked done but has no name";
    }
    return line;
}

} // namespace nomenta
