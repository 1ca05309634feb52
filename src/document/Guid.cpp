/*
 * Converts GUIDs to and from the 38-character braced hex form and makes random version 4 GUIDs.
 * Parsing reads sixteen bytes in display order and then packs them big-endian into D1, D2, D3 and
 * D4.
 */
#include "document/Guid.h"
#include "localisation/Utilities.h"

#include <cstdio>
#include <random>

namespace nomenta {

bool TGUID::IsNull() const {
    return *this == TGUID{};
}

std::string TGUID::ToString() const {
    // 39 bytes: the 38 characters plus the terminator that snprintf always writes.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(D1),
                  static_cast<unsigned>(D2), static_cast<unsigned>(D3), D4[0], D4[1], D4[2], D4[3], D4[4], D4[5], D4[6],
                  D4[7]);
    return text;
}

std::optional<TGUID> TGUID::FromString(std::string_view text) {
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    std::uint8_t bytes[16];
    std::size_t pos = 1;
    for (int i = 0; i < 16; ++i) {
        // Hyphens come before bytes 4, 6, 8 and 10, giving groups of 8-4-4-4-12 hex digits; after
        // the loop pos is 37, the closing brace already checked above.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            if (text[pos] != '-')
                return std::nullopt;
            ++pos;
        }
        const int hi = HexDigitValue(text[pos]);
        const int lo = HexDigitValue(text[pos + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        pos += 2;
    }
    TGUID g;
    g.D1 =
        (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) | bytes[3];
    g.D2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    g.D3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        g.D4[i] = bytes[8 + i];
    return g;
}

TGUID TGUID::Create() {
    // One generator per thread, seeded once from eight random_device values, so threads share no
    // engine state.
    static thread_local std::mt19937_64 engine{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    const std::uint64_t a = engine();
    const std::uint64_t b = engine();
    TGUID g;
    g.D1 = static_cast<std::uint32_t>(a >> 32);
    g.D2 = static_cast<std::uint16_t>(a >> 16);
    // Forces the version nibble to 4; below, the top two bits of D4[0] are set to 10, the RFC 4122
    // variant.
    g.D3 = static_cast<std::uint16_t>((a & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i)
        g.D4[i] = static_cast<std::uint8_t>(b >> (56 - 8 * i));
    g.D4[0] = static_cast<std::uint8_t>((g.D4[0] & 0x3F) | 0x80);
    return g;
}

} // namespace nomenta
