#include "platform/CodePageConversion.h"

#include "platform/AsciiText.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace nomenta::platform {

namespace {

// glibc's names; check `iconv -l` before adding one.
const char* IconvName(int codePage) {
    switch (codePage) {
    case 874:
        return "CP874";
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 950:
        return "CP950";
    case 1250:
        return "CP1250";
    case 1251:
        return "CP1251";
    case 1252:
        return "CP1252";
    case 1253:
        return "CP1253";
    case 1254:
        return "CP1254";
    case 1255:
        return "CP1255";
    case 1256:
        return "CP1256";
    case 1257:
        return "CP1257";
    case 1258:
        return "CP1258";
    case 20936:
        return "GB2312";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

// char16_t in memory order, so that iconv's output can be copied into a u16string.
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// An iconv descriptor keeps conversion state and must not be used by two threads at
// once; the transfer worker converts while the interface thread does. Each thread
// therefore keeps its own descriptors, opened on first use and closed when it ends.
class TDescriptorCache {
public:
    TDescriptorCache() = default;
    TDescriptorCache(const TDescriptorCache&) = delete;
    TDescriptorCache& operator=(const TDescriptorCache&) = delete;
    ~TDescriptorCache() {
        for (const TEntry& entry : entries_)
            if (entry.Descriptor != kNoDescriptor)
                iconv_close(entry.Descriptor);
    }

    // kNoDescriptor when the code page is unknown or the C library cannot convert it.
    iconv_t Get(int codePage, bool toCodePage) {
        for (const TEntry& entry : entries_)
            if (entry.CodePage == codePage && entry.ToCodePage == toCodePage)
                return entry.Descriptor;
        iconv_t descriptor = kNoDescriptor;
        if (const char* name = IconvName(codePage))
            descriptor = toCodePage ? iconv_open(name, kUtf16) : iconv_open(kUtf16, name);
        // Failures are remembered too, so an unknown code page costs one lookup.
        entries_.push_back({codePage, toCodePage, descriptor});
        return descriptor;
    }

private:
    struct TEntry {
        int CodePage;
        bool ToCodePage;
        iconv_t Descriptor;
    };
    std::vector<TEntry> entries_;
};

TDescriptorCache& Descriptors() {
    thread_local TDescriptorCache cache;
    return cache;
}

// How many input bytes one replacement stands for, at a spot iconv refused.
using TSkipLength = std::size_t (*)(const char* input, std::size_t left);

std::size_t SkipUtf16Character(const char* input, std::size_t left) {
    if (left < 2)
        return left;
    char16_t units[2] = {};
    std::memcpy(units, input, left >= 4 ? 4 : 2);
    return left >= 4 && IsHighSurrogate(units[0]) && IsLowSurrogate(units[1]) ? 4 : 2;
}

std::size_t SkipByte(const char* /*input*/, std::size_t /*left*/) {
    return 1;
}

// Runs the whole input through the descriptor, putting the replacement in for every
// character it refuses. Output goes to `out` as raw bytes.
void Convert(iconv_t descriptor, std::string_view input, TSkipLength skip, std::string_view replacement,
             std::string& out) {
    char buffer[1024];
    // Hands over what a stateful converter (CP1255, CP1258 hold back a base letter to
    // combine it with a following mark) still keeps, and resets its state.
    auto flush = [&] {
        for (;;) {
            char* target = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t result = iconv(descriptor, nullptr, nullptr, &target, &room);
            out.append(buffer, static_cast<std::size_t>(target - buffer));
            if (result != static_cast<std::size_t>(-1) || errno != E2BIG)
                return;
        }
    };

    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    char* source = const_cast<char*>(input.data()); // iconv's signature; it only reads
    std::size_t left = input.size();
    while (left > 0) {
        char* target = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t result = iconv(descriptor, &source, &left, &target, &room);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(target - buffer));
        if (result != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // EILSEQ (refused or invalid) or EINVAL (incomplete at the end): whatever was
        // held back comes first, so the order of the text is kept.
        flush();
        out.append(replacement);
        const std::size_t skipped = error == EILSEQ ? skip(source, left) : left;
        source += skipped;
        left -= skipped;
    }
    flush();
}

} // namespace

std::string Utf16ToCodePage(std::u16string_view text, int codePage) {
    if (text.empty())
        return {};
    const iconv_t descriptor = Descriptors().Get(codePage, true);
    if (descriptor == kNoDescriptor)
        return AsciiFromUtf16(text);
    std::string out;
    out.reserve(text.size() * 2);
    Convert(descriptor, std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)),
            SkipUtf16Character, "?", out);
    return out;
}

std::u16string CodePageToUtf16(std::string_view text, int codePage) {
    if (text.empty())
        return {};
    const iconv_t descriptor = Descriptors().Get(codePage, false);
    if (descriptor == kNoDescriptor)
        return Utf16FromAscii(text);
    const char16_t question = u'?';
    std::string bytes;
    bytes.reserve(text.size() * sizeof(char16_t));
    Convert(descriptor, text, SkipByte, std::string_view(reinterpret_cast<const char*>(&question), sizeof question),
            bytes);
    std::u16string out(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(char16_t));
    return out;
}

bool IsCodePageSupported(int codePage) {
    return Descriptors().Get(codePage, true) != kNoDescriptor;
}

} // namespace nomenta::platform
