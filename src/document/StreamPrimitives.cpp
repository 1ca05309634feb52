/*
 * Implements the label-file primitives on top of two templates that move an integer byte by byte,
 * low byte first, through a local array, so the file layout does not depend on the host's byte
 * order. Texts go as a 32-bit count and then their contents. Reads check a text's count against
 * the bytes that remain before sizing the text, so a damaged count fails without a large
 * allocation.
 */
#include "document/StreamPrimitives.h"

namespace nomenta {

namespace {

template <typename T>
bool WriteLittleEndian(TMemoryStream& stream, T value) {
    std::uint8_t bytes[sizeof(T)];
    // The unsigned copy makes each right shift bring in zeros, so a negative value splits cleanly:
    // -2 as int32 gives the bytes FE FF FF FF.
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = static_cast<std::uint8_t>(bits & 0xFF);
        bits = static_cast<decltype(bits)>(bits >> 8);
    }
    return stream.Write(bytes, sizeof(T)) == sizeof(T);
}

template <typename T>
bool ReadLittleEndian(TMemoryStream& stream, T& value) {
    std::uint8_t bytes[sizeof(T)];
    if (stream.Read(bytes, sizeof(T)) != sizeof(T))
        return false;
    std::make_unsigned_t<T> bits = 0;
    // Goes from the last byte to the first, shifting each one in below the others: the bytes 01 02
    // 00 00 give 0x0201.
    for (std::size_t i = sizeof(T); i-- > 0;)
        bits = static_cast<decltype(bits)>((bits << 8) | bytes[i]);
    value = static_cast<T>(bits);
    return true;
}

} // namespace

bool WriteInt32(TMemoryStream& stream, std::int32_t value) {
    return WriteLittleEndian(stream, value);
}

bool ReadInt32(TMemoryStream& stream, std::int32_t& value) {
    return ReadLittleEndian(stream, value);
}

bool WriteByte(TMemoryStream& stream, std::uint8_t value) {
    return stream.Write(&value, 1) == 1;
}

bool ReadByte(TMemoryStream& stream, std::uint8_t& value) {
    return stream.Read(&value, 1) == 1;
}

bool WriteInt64(TMemoryStream& stream, std::int64_t value) {
    return WriteLittleEndian(stream, value);
}

bool ReadInt64(TMemoryStream& stream, std::int64_t& value) {
    return ReadLittleEndian(stream, value);
}

bool WriteGUID(TMemoryStream& stream, const TGUID& value) {
    return WriteLittleEndian(stream, value.D1) && WriteLittleEndian(stream, value.D2) &&
           WriteLittleEndian(stream, value.D3) && stream.Write(value.D4.data(), 8) == 8;
}

bool ReadGUID(TMemoryStream& stream, TGUID& value) {
    // Reads into a local first, so a read cut short leaves value as it was.
    TGUID g;
    if (!ReadLittleEndian(stream, g.D1) || !ReadLittleEndian(stream, g.D2) || !ReadLittleEndian(stream, g.D3) ||
        stream.Read(g.D4.data(), 8) != 8)
        return false;
    value = g;
    return true;
}

bool WriteAnsiText(TMemoryStream& stream, const std::string& value) {
    if (value.size() > 0x7FFFFFFF)
        return false;
    if (!WriteInt32(stream, static_cast<std::int32_t>(value.size())))
        return false;
    // An empty text writes only its count.
    return value.empty() || stream.Write(value.data(), value.size()) == value.size();
}

bool ReadAnsiText(TMemoryStream& stream, std::string& value) {
    value.clear();
    std::int32_t count = 0;
    if (!ReadInt32(stream, count))
        return false;
    // The check against Remaining comes before resize, so a count beyond the stream's end fails
    // before any memory is taken for it.
    if (count < 0 || static_cast<std::size_t>(count) > stream.Remaining())
        return false;
    value.resize(static_cast<std::size_t>(count));
    return count == 0 || stream.Read(value.data(), value.size()) == value.size();
}

bool WriteWideText(TMemoryStream& stream, const std::u16string& value) {
    // The limit keeps the text's byte length, twice the count, within 0x7FFFFFFE.
    if (value.size() > 0x3FFFFFFF)
        return false;
    if (!WriteInt32(stream, static_cast<std::int32_t>(value.size())))
        return false;
    for (char16_t unit : value)
        if (!WriteLittleEndian(stream, static_cast<std::uint16_t>(unit)))
            return false;
    return true;
}

bool ReadWideText(TMemoryStream& stream, std::u16string& value) {
    value.clear();
    std::int32_t count = 0;
    if (!ReadInt32(stream, count))
        return false;
    // Each unit needs two bytes, so an odd byte at the end counts for nothing: 5 remaining bytes
    // allow a count of at most 2.
    if (count < 0 || static_cast<std::size_t>(count) > stream.Remaining() / 2)
        return false;
    value.resize(static_cast<std::size_t>(count));
    for (auto& unit : value) {
        std::uint16_t bits = 0;
        // The result is not checked because the count check above already made sure the two bytes
        // are there.
        ReadLittleEndian(stream, bits);
        unit = static_cast<char16_t>(bits);
    }
    return true;
}

} // namespace nomenta
