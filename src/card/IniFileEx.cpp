/*
 * Keeps an ini file in memory: the constructor reads the file, if present, into a memory stream
 * that the ini parser reads and edits, and every read or write goes through the parser. Content
 * and UpdateFile flush the parser into the stream before its bytes are returned or written to the
 * opening path. The members are built in declaration order, so path_ must come before stream_, and
 * stream_ before ini_, which holds its address.
 */
#include "card/IniFileEx.h"

#include "base/Utf8Path.h"
#include "document/FileError.h"
#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace nomenta {

namespace {

// A path that does not exist, or whose existence check fails, gives an empty stream. A file that
// exists but cannot be read throws a TFileError naming the path.
TMemoryStream LoadIfPresent(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(Utf8Path(path), error))
        return TMemoryStream();
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!platform::ReadWholeFile(path, bytes, &why, kMaxIniFileBytes))
        throw TFileError(path, "Cannot read \"" + path + "\": " + why);
    return TMemoryStream(std::move(bytes));
}

// Folds only ASCII letters, so "Zone" matches "ZONE", but other bytes must be equal. Strings of
// different lengths never match.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

} // namespace

// LoadIfPresent reads path_, which by then holds the moved path; the parameter itself is empty
// after the move.
TMemIniFileEx::TMemIniFileEx(std::string path)
    : path_(std::move(path)), stream_(LoadIfPresent(path_)), ini_(&stream_) {}

std::string TMemIniFileEx::ReadString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
    return ini_.GetString(section, key, defaultValue);
}

std::int32_t TMemIniFileEx::ReadInteger(std::string_view section, std::string_view key,
                                        std::int32_t defaultValue) const {
    return ini_.GetInteger(section, key, defaultValue);
}

void TMemIniFileEx::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    ini_.SetString(section, key, value);
}

void TMemIniFileEx::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    ini_.SetInteger(section, key, value);
}

void TMemIniFileEx::WriteInt64(std::string_view section, std::string_view key, std::int64_t value) {
    ini_.SetString(section, key, std::to_string(value));
}

bool TMemIniFileEx::SectionExists(std::string_view section) const {
    return ini_.FindSection(section) >= 0;
}

// Searches the key names instead of reading a value, so a key with an empty value still counts as
// present.
bool TMemIniFileEx::ValueExists(std::string_view section, std::string_view key) const {
    std::vector<std::string> keys;
    ReadSection(section, keys);
    return std::any_of(keys.begin(), keys.end(),
                       [key](const std::string& name) { return SameIgnoringCase(name, key); });
}

void TMemIniFileEx::ReadSections(std::vector<std::string>& sections) const {
    ini_.GetSectionNames(sections);
}

void TMemIniFileEx::ReadSection(std::string_view section, std::vector<std::string>& keys) const {
    ini_.GetKeyNames(section, keys);
}

void TMemIniFileEx::ReadSectionValues(std::string_view section, std::vector<std::string>& lines) const {
    ini_.GetSectionLines(section, lines);
}

void TMemIniFileEx::EraseSection(std::string_view section) {
    ini_.EraseSection(section);
}

void TMemIniFileEx::DeleteKey(std::string_view section, std::string_view key) {
    ini_.DeleteKey(section, key);
}

// Flush is called first so that the returned bytes include every change made through ini_.
std::vector<std::uint8_t> TMemIniFileEx::Content() {
    ini_.Flush();
    return stream_.Bytes();
}

void TMemIniFileEx::UpdateFile() {
    ini_.Flush();
    std::string why;
    if (!platform::WriteFileAtomically(path_, stream_.Span(), &why))
        throw TFileError(path_, "Cannot write \"" + path_ + "\": " + why);
}

} // namespace nomenta
