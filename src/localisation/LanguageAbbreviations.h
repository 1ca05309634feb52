#pragma once

#include <string_view>
#include <vector>

namespace nomenta {

// The three-letter language abbreviations of the system's languages ("ENU", "CHS",
// ...), among which a language file names its keyboard language.
std::vector<std::string_view> LanguageAbbreviations();

} // namespace nomenta
