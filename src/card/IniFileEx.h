#pragma once

#include "base/MemoryStream.h"
#include "localisation/MemIniStream.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

// An ini file held in memory, for the touchscreen's "info.ini" and "label.ini".
// The file is read once when the object is made; changes stay in memory until
// UpdateFile writes them back to the same path.
//
// Lines are trimmed of blanks and control characters; empty lines, lines starting
// with ";" and lines before the first section are dropped; "key=value" lines have
// both sides trimmed; other lines in a section are kept as they are. Section and key
// names are compared without regard to letter case. Values are 8-bit text.
class TMemIniFileEx {
public:
    // Loads the file when it exists, else starts empty. Throws TFileError when a file
    // exists at path but cannot be read.
    explicit TMemIniFileEx(std::string path);
    TMemIniFileEx(const TMemIniFileEx&) = delete;
    TMemIniFileEx& operator=(const TMemIniFileEx&) = delete;

    const std::string& FileName() const { return path_; }

    // The default when the section or key is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // Decimal, or hexadecimal after "0x" or "$"; any other text gives the default.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;

    // Adds the section at the end when missing; replaces the key's line or appends key=value.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteInt64(std::string_view section, std::string_view key, std::int64_t value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    void ReadSections(std::vector<std::string>& sections) const;
    // The key names of a section (empty for a line without "="); empty when the section is missing.
    void ReadSection(std::string_view section, std::vector<std::string>& keys) const;
    // Every line of a section as it stands.
    void ReadSectionValues(std::string_view section, std::vector<std::string>& lines) const;
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    // Writes every section in order ("[name]", its lines, an empty line) to the path
    // given at opening. The old file is replaced only once the new text is completely
    // written and flushed, so a failed update leaves it as it was. Throws TFileError.
    void UpdateFile();
    // The text UpdateFile writes, for a caller that writes it itself.
    std::vector<std::uint8_t> Content();

private:
    std::string path_;
    TMemoryStream stream_;
    TMemIniStream ini_;
};

} // namespace nomenta
