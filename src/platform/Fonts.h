#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nomenta::platform {

// The face names of the installed font families that the screen offers, in the
// platform's order, leaving out symbol and OEM fonts. Only the user-interface toolkit
// can list them, so the GUI supplies this function; the core and the command line
// work without one (an empty list).
using TInstalledFontFamilies = std::function<std::vector<std::string>()>;

// Families that show Chinese in the font character set (134 simplified, 136
// traditional), most suitable first, for machines without the Windows Chinese font.
// Empty where that font comes with the system.
std::vector<std::string> ChineseFallbackFontFamilies(int charset);

} // namespace nomenta::platform
