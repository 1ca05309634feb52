#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nomenta {

// A Windows-style GUID. The field order matters: label files and the card's
// label.ini carry GUIDs written field by field.
struct TGUID {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::array<std::uint8_t, 8> D4{};

    bool IsNull() const;
    // The 38-character registry form in upper case: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
    std::string ToString() const;
    // Accepts the 38-character form, with either case of hex digits.
    static std::optional<TGUID> FromString(std::string_view text);
    // A new random (version 4) GUID.
    static TGUID Create();

    friend bool operator==(const TGUID&, const TGUID&) = default;
};

} // namespace nomenta
