/*
 * Converts between UTF-16 and ASCII unit by unit, keeping values below 0x80 and writing "?" for
 * every other unit.
 */
#include "platform/AsciiText.h"

namespace nomenta::platform {

std::string AsciiFromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
        // A valid pair's low half is skipped, so the pair gives one "?", while a lone surrogate
        // gives its own.
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            ++i;
    }
    return out;
}

std::u16string Utf16FromAscii(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char byte : text)
        out.push_back(static_cast<unsigned char>(byte) < 0x80 ? static_cast<char16_t>(byte) : u'?');
    return out;
}

} // namespace nomenta::platform
