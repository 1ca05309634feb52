#pragma once

// Paths and texts are UTF-8 everywhere above the platform layer; the Win32 calls take
// UTF-16. These convert at that border.

#include <string>
#include <string_view>

namespace nomenta::platform::windows {

// Invalid UTF-8 becomes U+FFFD; the calls that receive it then fail cleanly.
std::wstring Utf8ToWide(std::string_view text);
// A lone surrogate becomes U+FFFD.
std::string WideToUtf8(std::wstring_view text);

// An environment variable as UTF-8 (getenv would give it in the ANSI code page); empty when unset.
std::string EnvironmentUtf8(const char* name);

// The system's message for a Win32 error code, as UTF-8, without the trailing line break.
std::string ErrorText(unsigned long code);

} // namespace nomenta::platform::windows
