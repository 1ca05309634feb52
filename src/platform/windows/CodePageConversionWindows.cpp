#include "platform/CodePageConversion.h"

#include "platform/AsciiText.h"

#include <windows.h>

namespace nomenta::platform {

namespace {

// The code pages the program deals in; others are read and written as US-ASCII on
// every system, so that a card comes out the same wherever it was written.
bool IsKnownCodePage(int codePage) {
    switch (codePage) {
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
    case 20936:
    case 65001:
        return true;
    default:
        return false;
    }
}

bool IsDoubleByteCodePage(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 20936;
}

// Some systems (Wine among them) lack GB2312 (20936) but have its superset GBK (936):
// there GB2312 is GBK restricted to the two-byte codes whose bytes both lie in A1..FE,
// without the user-defined rows AA..AF and F8..FE and without the few cells GBK added
// in rows A2, A6 and A8 (small roman numerals, vertical forms, pinyin letters).
constexpr int kGb2312 = 20936;
constexpr int kGbk = 936;

bool HasOwnGb2312() {
    static const bool has = ::IsValidCodePage(kGb2312) != 0;
    return has;
}

int SystemCodePageFor(int codePage) {
    return codePage == kGb2312 && !HasOwnGb2312() ? kGbk : codePage;
}

bool IsGb2312Pair(unsigned char lead, unsigned char trail) {
    if (lead < 0xA1 || lead > 0xF7 || (lead >= 0xAA && lead <= 0xAF) || trail < 0xA1 || trail > 0xFE)
        return false;
    const unsigned code = lead * 256u + trail;
    return !(code >= 0xA2A1 && code <= 0xA2AA) && !(code >= 0xA6E0 && code <= 0xA6F5) &&
           !(code >= 0xA8BB && code <= 0xA8C0);
}

const wchar_t* Wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Windows writes a lone surrogate as U+FFFD in UTF-8; the program's rule is "?".
std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00), out);
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            out.push_back('?');
        } else {
            AppendUtf8(unit, out);
        }
    }
    return out;
}

// Reads UTF-8 strictly (no overlong forms, no surrogates, nothing above U+10FFFF):
// each offending byte gives one "?" and reading goes on at the next byte; a character
// cut off by the end of the text gives one "?".
std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const auto byteAt = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byteAt(i);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t c = 0;
        unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        }
        if (length == 0) {
            out.push_back(u'?');
            ++i;
            continue;
        }
        std::size_t taken = 1;
        bool valid = true;
        for (; taken < length && i + taken < text.size(); ++taken) {
            const unsigned char next = byteAt(i + taken);
            const bool inRange = taken == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
            if (!inRange) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (valid && taken < length) { // cut off by the end
            out.push_back(u'?');
            break;
        }
        if (!valid) {
            out.push_back(u'?');
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += length;
    }
    return out;
}

// One character of a code page; false when the bytes are not a character in it.
bool DecodeOne(int codePage, const char* bytes, int size, std::u16string& out) {
    wchar_t units[4];
    const int n = ::MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, bytes, size, units, 4);
    if (n <= 0)
        return false;
    out.append(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(n));
    return true;
}

// The slow, exact way through a text that holds invalid bytes: character by character.
std::u16string DecodeByCharacter(std::string_view text, int codePage) {
    std::u16string out;
    out.reserve(text.size());
    const bool doubleByte = IsDoubleByteCodePage(codePage);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<BYTE>(text[i]);
        if (doubleByte && ::IsDBCSLeadByteEx(static_cast<UINT>(codePage), lead)) {
            if (i + 1 == text.size()) { // cut off by the end
                out.push_back(u'?');
                break;
            }
            if (DecodeOne(codePage, text.data() + i, 2, out)) {
                i += 2;
                continue;
            }
        } else if (DecodeOne(codePage, text.data() + i, 1, out)) {
            ++i;
            continue;
        }
        out.push_back(u'?');
        ++i;
    }
    return out;
}

bool IsPrivateUse(char16_t unit) {
    return unit >= 0xE000 && unit <= 0xF8FF;
}

// GB2312 through GBK, character by character, keeping only what GB2312 has.
std::string Gb2312FromUtf16(std::u16string_view bmp) {
    std::string out;
    out.reserve(bmp.size() * 2);
    for (const char16_t unit : bmp) {
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
            continue;
        }
        char bytes[4] = {};
        const wchar_t wide = static_cast<wchar_t>(unit);
        BOOL usedDefault = FALSE;
        const int n = IsPrivateUse(unit) ? 0
                                         : ::WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes,
                                                                 sizeof bytes, nullptr, &usedDefault);
        if (n == 2 && !usedDefault &&
            IsGb2312Pair(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1])))
            out.append(bytes, 2);
        else
            out.push_back('?');
    }
    return out;
}

std::u16string Utf16FromGb2312(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if (lead >= 0xA1 && lead <= 0xFE && i + 1 == text.size()) { // cut off by the end
            out.push_back(u'?');
            break;
        }
        if (i + 1 < text.size() && IsGb2312Pair(lead, static_cast<unsigned char>(text[i + 1]))) {
            wchar_t unit = 0;
            if (::MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, text.data() + i, 2, &unit, 1) == 1 &&
                !IsPrivateUse(static_cast<char16_t>(unit))) {
                out.push_back(static_cast<char16_t>(unit));
                i += 2;
                continue;
            }
        }
        out.push_back(u'?');
        ++i;
    }
    return out;
}

} // namespace

std::string Utf16ToCodePage(std::u16string_view text, int codePage) {
    if (text.empty())
        return {};
    if (!IsCodePageSupported(codePage))
        return AsciiFromUtf16(text);
    if (codePage == CP_UTF8)
        return Utf8FromUtf16(text);
    // None of these code pages holds a character outside the BMP, and Windows would
    // give two "?" for its surrogate pair: such characters (and lone surrogates) are
    // replaced here, one "?" each.
    std::u16string bmp;
    bmp.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            bmp.push_back(u'?');
            if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
                ++i;
        } else {
            bmp.push_back(unit);
        }
    }
    if (SystemCodePageFor(codePage) != codePage)
        return Gb2312FromUtf16(bmp);
    // No best fit: "ā" must not quietly become "a" where the code page has no "ā".
    const DWORD flags = WC_NO_BEST_FIT_CHARS;
    const char question[] = "?";
    const int length = static_cast<int>(bmp.size());
    const int size = ::WideCharToMultiByte(static_cast<UINT>(codePage), flags, Wide(bmp.data()), length, nullptr, 0,
                                           question, nullptr);
    if (size <= 0)
        return AsciiFromUtf16(text);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(static_cast<UINT>(codePage), flags, Wide(bmp.data()), length, out.data(), size, question,
                          nullptr);
    return out;
}

std::u16string CodePageToUtf16(std::string_view text, int codePage) {
    if (text.empty())
        return {};
    if (!IsCodePageSupported(codePage))
        return Utf16FromAscii(text);
    if (codePage == CP_UTF8)
        return Utf16FromUtf8(text);
    if (SystemCodePageFor(codePage) != codePage)
        return Utf16FromGb2312(text);
    const int length = static_cast<int>(text.size());
    const int size =
        ::MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    std::u16string out;
    if (size <= 0) { // an invalid or incomplete character somewhere
        out = DecodeByCharacter(text, codePage);
    } else {
        out.assign(static_cast<std::size_t>(size), u'\0');
        ::MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, text.data(), length,
                              reinterpret_cast<wchar_t*>(out.data()), size);
    }
    // Windows reads a byte that a single-byte code page leaves undefined as the C1
    // control of the same number; it is no character of the code page.
    if (!IsDoubleByteCodePage(codePage))
        for (char16_t& unit : out)
            if (unit >= 0x80 && unit <= 0x9F)
                unit = u'?';
    return out;
}

bool IsCodePageSupported(int codePage) {
    return IsKnownCodePage(codePage) && ::IsValidCodePage(static_cast<UINT>(SystemCodePageFor(codePage)));
}

} // namespace nomenta::platform
