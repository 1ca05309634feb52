#include "localisation/CodePages.h"

#include "localisation/GB2312Table.h"
#include "localisation/Precomposition.h"
#include "platform/CodePageConversion.h"
#include "platform/SystemLanguage.h"

namespace nomenta {

namespace {

int ResolvedCodePage(int codePage) {
    return codePage == 0 ? SystemCodePage() : codePage;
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
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i++]);
        if (byte < 0x80) {
            put(byte);
            continue;
        }
        if (byte < 0xA0) // no GB2312 character starts here; dropped on its own
            continue;
        const auto trail = i < text.size() ? static_cast<unsigned char>(text[i++]) : 0;
        if (byte == 0xA1 && trail == 0xA1) { // the ideographic space is shown as a blank
            put(0x20);
            continue;
        }
        const char pair[2] = {static_cast<char>(byte), static_cast<char>(trail)};
        for (const char16_t unit : CodePageToWide(std::string_view(pair, 2), 936))
            put(UnicodeToGB2312(unit));
    }
    return card;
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
