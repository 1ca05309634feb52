#pragma once

#include <QString>

#include <initializer_list>
#include <string>
#include <string_view>

namespace nomenta {

// The core keeps its texts as UTF-16 (label names, interface texts); these carry them
// to and from Qt unchanged, unit by unit.
inline QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string U16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// The language files mark where a value goes with "[...]": the markers replaced in
// order by the values; markers beyond the values stay as they are.
inline QString FillMarkers(QString text, std::initializer_list<QString> values) {
    const QString marker = QStringLiteral("[...]");
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(marker, from);
        if (at < 0)
            break;
        text.replace(at, marker.size(), value);
        from = at + value.size();
    }
    return text;
}

} // namespace nomenta
