#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nomenta {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; nothing for malformed UTF-8 (bad sequences, overlong forms, surrogates).
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

} // namespace nomenta
