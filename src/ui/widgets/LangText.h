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

// A caption followed by its colon: the full-width "：" after a Chinese or Japanese
// text ("主机类型："), ":" after any other ("Panel Type:").
inline QString WithColon(const QString& caption) {
    const bool wide = !caption.isEmpty() && caption.back().unicode() >= 0x2E80;
    return caption + (wide ? QStringLiteral("\uFF1A") : QStringLiteral(":"));
}

} // namespace nomenta
