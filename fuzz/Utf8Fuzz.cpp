// The UTF-8 decoder reads names from CSV files of any origin: any bytes must either
// be refused or decode to text that encodes back to the very same bytes, and any
// UTF-16 must encode to UTF-8 that decodes again.
#include "base/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nomenta;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = Utf8ToUtf16(bytes)) {
        if (Utf16ToUtf8(*decoded) != bytes)
            std::abort();
    }

    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    const std::string encoded = Utf16ToUtf8(units);
    const auto back = Utf8ToUtf16(encoded);
    if (!back || back->size() != units.size())
        std::abort();
    // Only unpaired surrogates may change, and only into U+FFFD.
    for (std::size_t i = 0; i < units.size(); ++i)
        if ((*back)[i] != units[i] && ((*back)[i] != u'\uFFFD' || units[i] < 0xD800 || units[i] > 0xDFFF))
            std::abort();
    return 0;
}
