#pragma once

#include "localisation/Localisation.h"

#include <QString>

#include <string_view>

namespace nomenta {

// An interface text for a Qt control: the language file's text of the number, or the
// English default when the file has none.
inline QString LangText(const TLocalisation& localisation, int number, std::u16string_view englishDefault) {
    return QString::fromStdU16String(localisation.GetLangTextW(number, englishDefault));
}

} // namespace nomenta
