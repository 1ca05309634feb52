#pragma once

#include "localisation/TranslationChecks.h"

#include <vector>

namespace nomenta {

// The characters a touchscreen label holds; a new document's MaxLabelLength.
inline constexpr int kTouchscreenLabelLength = 8;

// Every default label word of the label-language file with the widest number the
// program appends to it over all categories that use the word (the site name: none),
// so a translated word can be checked against the touchscreen's label length.
std::vector<TLabelWordLimit> LabelWordLimits();

// The translator's checks for a file of that code page, with the label words.
TTranslationCheckRules TranslationCheckRules(int codePage);

} // namespace nomenta
