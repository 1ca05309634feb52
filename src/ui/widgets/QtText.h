#pragma once

#include <QString>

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

} // namespace nomenta
