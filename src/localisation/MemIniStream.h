#pragma once

#include "base/MemoryStream.h"
#include "localisation/DateTime.h"
#include "localisation/SHashedStringList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

// The largest ini file that is read from disk (settings, the card's "info.ini" and
// "label.ini"): those hold a few hundred bytes, and the store keeps up to about
// twenty times a file's size in memory.
inline constexpr std::size_t kMaxIniFileBytes = std::size_t{16} << 20;

// Ini-style text held in a memory stream, read and edited without touching a file.
// The base turns typed values into text and back; the storage lives in TMemIniStream.
//
// Every accessor comes in two forms: by section name, and by section index (the
// position returned by GetKeyNames or FindSection). Reading through an index that
// names no section gives the default; writing through one changes nothing.
// Values are 8-bit text and nothing is escaped.
class TCustomIniStream {
public:
    // The stream is not owned and may be null (the store then stays empty and never writes).
    explicit TCustomIniStream(TMemoryStream* stream) : stream_(stream) {}
    virtual ~TCustomIniStream() = default;
    TCustomIniStream(const TCustomIniStream&) = delete;
    TCustomIniStream& operator=(const TCustomIniStream&) = delete;

    TMemoryStream* Stream() const { return stream_; }

    // The value after the first "=" of the key's line; the default when the section or
    // the key is missing. A key with an empty value gives the empty text.
    virtual std::string GetString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual std::string GetString(int sectionIndex, std::string_view key, std::string_view defaultValue = {}) const = 0;
    // Creates the section at the end when missing; replaces the key's (last) line in
    // place or appends key=value. Neither key nor value is trimmed.
    virtual void SetString(std::string_view section, std::string_view key, std::string_view value) = 0;
    virtual void SetString(int sectionIndex, std::string_view key, std::string_view value) = 0;

    // Decimal with optional sign, "$" hexadecimal, or "0x"/"0X" hexadecimal when the
    // text is longer than two characters; the default for a missing key or bad text.
    std::int32_t GetInteger(std::string_view section, std::string_view key, std::int32_t defaultValue = 0) const;
    std::int32_t GetInteger(int sectionIndex, std::string_view key, std::int32_t defaultValue = 0) const;
    void SetInteger(std::string_view section, std::string_view key, std::int32_t value);
    void SetInteger(int sectionIndex, std::string_view key, std::int32_t value);

    // An integer that is not 0; written as "1" or "0".
    bool GetBool(std::string_view section, std::string_view key, bool defaultValue = false) const;
    bool GetBool(int sectionIndex, std::string_view key, bool defaultValue = false) const;
    void SetBool(std::string_view section, std::string_view key, bool value);
    void SetBool(int sectionIndex, std::string_view key, bool value);

    // Decodes the value's hexadecimal digit pairs into target at its position, then puts
    // the position back; returns the target's size minus that position. Decoding stops
    // at the first character that is not a hexadecimal digit. An empty or missing value
    // returns 0 and leaves the target alone.
    std::int64_t GetBinary(std::string_view section, std::string_view key, TMemoryStream& target) const;
    std::int64_t GetBinary(int sectionIndex, std::string_view key, TMemoryStream& target) const;
    // Writes the bytes from the source's position to its end as upper-case digit pairs;
    // the source's position is left as it was.
    void SetBinary(std::string_view section, std::string_view key, const TMemoryStream& source);
    void SetBinary(int sectionIndex, std::string_view key, const TMemoryStream& source);

    // A missing or empty value gives the default; a value present that does not parse
    // gives the current date, date and time, or time of day.
    TDateTime GetDate(std::string_view section, std::string_view key, TDateTime defaultValue = 0) const;
    TDateTime GetDate(int sectionIndex, std::string_view key, TDateTime defaultValue = 0) const;
    TDateTime GetDateTime(std::string_view section, std::string_view key, TDateTime defaultValue = 0) const;
    TDateTime GetDateTime(int sectionIndex, std::string_view key, TDateTime defaultValue = 0) const;
    TDateTime GetTime(std::string_view section, std::string_view key, TDateTime defaultValue = 0) const;
    TDateTime GetTime(int sectionIndex, std::string_view key, TDateTime defaultValue = 0) const;
    // A missing, empty or unparseable value ("." decimal separator) gives the default.
    double GetFloat(std::string_view section, std::string_view key, double defaultValue = 0) const;
    double GetFloat(int sectionIndex, std::string_view key, double defaultValue = 0) const;

    // The fixed forms of DateTime.h: "yyyy-mm-dd", "hh:nn:ss", both joined by a blank.
    void SetDate(std::string_view section, std::string_view key, TDateTime value);
    void SetDate(int sectionIndex, std::string_view key, TDateTime value);
    void SetDateTime(std::string_view section, std::string_view key, TDateTime value);
    void SetDateTime(int sectionIndex, std::string_view key, TDateTime value);
    void SetTime(std::string_view section, std::string_view key, TDateTime value);
    void SetTime(int sectionIndex, std::string_view key, TDateTime value);
    // General format, up to 15 significant digits, "." decimal separator.
    void SetFloat(std::string_view section, std::string_view key, double value);
    void SetFloat(int sectionIndex, std::string_view key, double value);

    // Clears the list; -1 when the section is missing, else adds the name part of every
    // line (empty for a raw line) and returns the section's index.
    virtual int GetKeyNames(std::string_view section, std::vector<std::string>& names) const = 0;
    virtual void GetSectionNames(std::vector<std::string>& names) const = 0;
    // Every line of the section as it stands; empty when the section is missing.
    virtual void GetSectionLines(std::string_view section, std::vector<std::string>& lines) const = 0;
    virtual void EraseSection(std::string_view section) = 0;
    // Removes the key's last line.
    virtual void DeleteKey(std::string_view section, std::string_view key) = 0;
    // Replaces the stream's whole content by the text; without a stream does nothing.
    virtual void Flush() = 0;

    // The section's index, or -1.
    int FindSection(std::string_view section) const;

private:
    TMemoryStream* stream_;
};

// The ini text parsed into sections of lines. Section and key lookups ignore the case
// of a to z and find the last of several sections or keys of one name; all of them
// are kept and written back in their places.
class TMemIniStream : public TCustomIniStream {
public:
    // Loads the text from the stream's position to its end, then sets the position to 0.
    explicit TMemIniStream(TMemoryStream* stream);
    // Never writes to the stream: changes reach it only through Flush.
    ~TMemIniStream() override;

    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue = {}) const override;
    std::string GetString(int sectionIndex, std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view section, std::string_view key, std::string_view value) override;
    void SetString(int sectionIndex, std::string_view key, std::string_view value) override;

    int GetKeyNames(std::string_view section, std::vector<std::string>& names) const override;
    void GetSectionNames(std::vector<std::string>& names) const override;
    void GetSectionLines(std::string_view section, std::vector<std::string>& lines) const override;
    void EraseSection(std::string_view section) override;
    void DeleteKey(std::string_view section, std::string_view key) override;
    void Flush() override;

    int SectionCount() const { return static_cast<int>(sectionLines_.size()); }
    // Appends an empty section even when one of that name exists; returns its lines.
    TSHashedStringList& AddSection(std::string_view section);
    void Clear();
    // "[name]", the section's lines, an empty line; for each section in order.
    void ToLines(std::vector<std::string>& lines) const;
    // Replaces the whole store by parsing the lines.
    void FromLines(const std::vector<std::string>& lines);
    // Loads again from the stream's position (see the constructor).
    void Reload();
    // The key's last line becomes newName=<old value> in place; nothing happens when
    // the section or the key is missing.
    void RenameKey(std::string_view section, std::string_view oldName, std::string_view newName);

private:
    const TSHashedStringList* Section(int index) const;
    TSHashedStringList* Section(int index);
    void Load();
    // One line of the text: a section's start, a key, or a line of the current section.
    void ParseLine(std::string_view raw, TSHashedStringList*& current);

    // The names, in text order, indexed for lookup; sectionLines_ runs parallel to it.
    TSHashedStringList sectionNames_{false};
    std::vector<std::unique_ptr<TSHashedStringList>> sectionLines_;
};

} // namespace nomenta
