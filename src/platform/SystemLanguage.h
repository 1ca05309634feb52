#pragma once

#include <string_view>

namespace nomenta::platform {

// The system's default language as a Windows language id (the low 16 bits of a
// locale id): 2052 for zh_CN, 1033 for en_US; 0 when unknown.
int SystemDefaultLanguageId();

// A POSIX locale name ("zh_CN.UTF-8", "en_US", "de_DE@euro") as a Windows language id; 0 when unknown.
int LanguageIdOfLocaleName(std::string_view locale);

} // namespace nomenta::platform
