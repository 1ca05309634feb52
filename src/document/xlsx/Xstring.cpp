#include "document/xlsx/Xstring.h"

#include "base/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace nomenta::xlsx {

namespace {

// "_xHHHH_" is seven characters.
constexpr std::size_t kEscapeLength = 7;

std::optional<unsigned> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return std::nullopt;
}

// "xHHHH" at position: the code unit it names.
std::optional<char16_t> EscapeBody(std::string_view text, std::size_t position) {
    if (position + 5 > text.size() || text[position] != 'x')
        return std::nullopt;
    unsigned unit = 0;
    for (std::size_t i = position + 1; i < position + 5; ++i) {
        const auto digit = HexDigit(text[i]);
        if (!digit)
            return std::nullopt;
        unit = unit * 16 + *digit;
    }
    return static_cast<char16_t>(unit);
}

// The code unit of the complete escape "_xHHHH_" at position.
std::optional<char16_t> EscapeAt(std::string_view text, std::size_t position) {
    if (position + kEscapeLength > text.size() || text[position] != '_' || text[position + kEscapeLength - 1] != '_')
        return std::nullopt;
    return EscapeBody(text, position + 1);
}

// How many bytes of the character at position are written as an escape (0: none),
// and the code unit it is written as.
std::size_t EscapedLength(std::string_view text, std::size_t position, char16_t& unit) {
    const auto byte = static_cast<unsigned char>(text[position]);
    if (byte < 0x20 && byte != '\t' && byte != '\n') {
        unit = byte;
        return 1;
    }
    // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
    if (byte == 0xEF && position + 3 <= text.size() && static_cast<unsigned char>(text[position + 1]) == 0xBF &&
        (static_cast<unsigned char>(text[position + 2]) & 0xFE) == 0xBE) {
        unit = static_cast<unsigned char>(text[position + 2]) == 0xBE ? u'\uFFFE' : u'\uFFFF';
        return 3;
    }
    return 0;
}

void AppendEscape(std::string& out, char16_t unit) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += "_x";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kDigits[(unit >> shift) & 0xF];
    out += '_';
}

} // namespace

std::string DecodeXstring(std::string_view text) {
    if (text.find("_x") == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    // Consecutive escapes are gathered as UTF-16 so that a surrogate pair written as two
    // escapes becomes its one character.
    std::u16string units;
    std::size_t i = 0;
    while (i < text.size()) {
        if (const auto unit = EscapeAt(text, i)) {
            units += *unit;
            i += kEscapeLength;
            continue;
        }
        if (!units.empty()) {
            out += Utf16ToUtf8(units);
            units.clear();
        }
        out += text[i++];
    }
    out += Utf16ToUtf8(units);
    return out;
}

std::string EncodeXstring(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char16_t unit = 0;
        if (const std::size_t length = EscapedLength(text, i, unit)) {
            AppendEscape(out, unit);
            i += length;
            continue;
        }
        // An underscore opens an escape when "xHHHH" follows and then an underscore,
        // which may also be the first one of an escape written for the next character.
        char16_t next = 0;
        const bool opens = text[i] == '_' && EscapeBody(text, i + 1) && i + kEscapeLength - 1 < text.size() &&
                           (text[i + kEscapeLength - 1] == '_' || EscapedLength(text, i + kEscapeLength - 1, next));
        if (opens)
            AppendEscape(out, u'_');
        else
            out += text[i];
        ++i;
    }
    return out;
}

} // namespace nomenta::xlsx
