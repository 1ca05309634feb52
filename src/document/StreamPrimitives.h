#pragma once

#include "base/MemoryStream.h"
#include "document/Guid.h"

#include <cstdint>
#include <string>

namespace nomenta {

// The byte-stream primitives of label files. Numbers are little-endian; each
// primitive transfers its bytes at the stream's position and returns true only
// when all of them were transferred. Texts carry a 32-bit count and no terminator.

bool WriteInt32(TMemoryStream& stream, std::int32_t value);
bool ReadInt32(TMemoryStream& stream, std::int32_t& value);
bool WriteByte(TMemoryStream& stream, std::uint8_t value);
bool ReadByte(TMemoryStream& stream, std::uint8_t& value);
// Low 32 bits first.
bool WriteInt64(TMemoryStream& stream, std::int64_t value);
bool ReadInt64(TMemoryStream& stream, std::int64_t& value);
// D1 as 4 bytes, D2 and D3 as 2 bytes each, then D4 as it stands.
bool WriteGUID(TMemoryStream& stream, const TGUID& value);
bool ReadGUID(TMemoryStream& stream, TGUID& value);
// Count of bytes, then the bytes.
bool WriteAnsiText(TMemoryStream& stream, const std::string& value);
// A negative count, or one larger than what remains, fails and yields an empty text.
bool ReadAnsiText(TMemoryStream& stream, std::string& value);
// Count of UTF-16 code units, then each unit little-endian.
bool WriteWideText(TMemoryStream& stream, const std::u16string& value);
bool ReadWideText(TMemoryStream& stream, std::u16string& value);

} // namespace nomenta
