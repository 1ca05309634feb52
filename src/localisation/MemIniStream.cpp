/*
 * Keeps an INI file in memory on top of a memory stream. Load, run by the constructor, parses the
 * stream's text into two lists kept in step by index: sectionNames_ and sectionLines_, whose lines
 * read "key=value". The typed getters and setters of TCustomIniStream only convert values to and
 * from the string accessors. Changes stay in memory until Flush rewrites the whole stream from the
 * parsed sections. AddSection, EraseSection and Clear are the places that must change both lists
 * together.
 */
#include "localisation/MemIniStream.h"
#include "localisation/Utilities.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace nomenta {

namespace {

// Hexadecimal digits only, up to 32 bits; "FFFFFFFF" reads as -1, as colours and masks
// are commonly written that way.
bool ParseHex(std::string_view digits, std::uint32_t& value) {
    // An empty digit string fails, so "0x" and "$" with nothing after them never yield a value.
    if (digits.empty())
        return false;
    std::uint64_t v = 0;
    for (const char c : digits) {
        const int d = HexDigitValue(c);
        if (d < 0)
            return false;
        v = v * 16 + static_cast<std::uint64_t>(d);
        // The check runs after every digit. Nine digits such as "100000000" go past 32 bits and
        // fail.
        if (v > 0xFFFFFFFFu)
            return false;
    }
    // "FFFFFFFF" becomes 0xFFFFFFFF here, and ParseInteger casts it to -1.
    value = static_cast<std::uint32_t>(v);
    return true;
}

bool ParseInteger(std::string_view text, std::int32_t& result) {
    // The "0x" prefix is only recognised at the very start, before any spaces or sign. So " 0x10"
    // and "-0x10" reach the decimal loop and fail on the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint32_t v = 0;
        if (!ParseHex(text.substr(2), v))
            return false;
        result = static_cast<std::int32_t>(v);
        return true;
    }
    // Only leading spaces are skipped. A trailing space fails in the digit loop.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '$') {
        std::uint32_t v = 0;
        if (!ParseHex(text.substr(1), v))
            return false;
        // A sign also applies to "$" hex. "-$10" gives -16, and "-$FFFFFFFF" wraps to 1.
        result = static_cast<std::int32_t>(negative ? 0u - v : v);
        return true;
    }
    if (text.empty())
        return false;
    std::int64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // The bound allows 2147483648 so that "-2147483648" can be negated below. A positive
        // 2147483648 is then rejected by the check after the negation.
        if (v > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<std::int32_t>::max())
        return false;
    result = static_cast<std::int32_t>(v);
    return true;
}

// Accepts exactly one number covering the whole trimmed text. "+-1" is rejected here, and "1.5x"
// is rejected by the end check.
bool ParseFloat(std::string_view text, double& result) {
    text = TrimControls(text);
    // from_chars takes no "+", but a written value may carry one.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return false;
    }
    if (text.empty())
        return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    result = v;
    return true;
}

// Uses up to 15 significant digits in general format: 0.1 becomes "0.1" and 1e20 becomes "1e+20".
// A conversion error yields an empty string.
std::string FormatFloat(double value) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

// Encodes from the stream's current position to its end as uppercase hex, two digits per byte,
// without moving the position. For example, bytes 0x0A 0xFF become "0AFF", and a position at or
// past the end yields "".
std::string EncodeHex(const TMemoryStream& source) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto bytes = source.Span();
    std::string text;
    if (source.Position() >= bytes.size())
        return text;
    text.reserve((bytes.size() - source.Position()) * 2);
    for (std::size_t i = source.Position(); i < bytes.size(); ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

// Decodes pairs of digits until the first pair that is not hex, so "ABZ1" gives the single byte
// 0xAB and a lone trailing digit is ignored. The bytes are written at the target's position, and
// the position then returns to where the writing began. The result is the stream's size beyond
// that start, which equals the decoded count when the start was the stream's end.
std::int64_t DecodeHexInto(std::string_view text, TMemoryStream& target) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    const std::size_t start = target.Position();
    target.Write(bytes.data(), bytes.size());
    target.SetPosition(start);
    return target.Size() > start ? static_cast<std::int64_t>(target.Size() - start) : 0;
}

std::string KeyLine(std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append(1, TSHashedStringList::kNameValueSeparator).append(value);
    return line;
}

// An existing key keeps its place in the section and only its line is replaced. A new key is
// appended at the end.
void PutOrAdd(TSHashedStringList& lines, std::string_view key, std::string_view value) {
    const int index = lines.IndexOfName(key);
    if (index >= 0)
        lines.Put(static_cast<std::size_t>(index), KeyLine(key, value));
    else
        lines.Add(KeyLine(key, value));
}

} // namespace

// ---- TCustomIniStream: typed values over the string accessors ----

std::int32_t TCustomIniStream::GetInteger(std::string_view section, std::string_view key,
                                          std::int32_t defaultValue) const {
    // A missing key, an empty value or text that does not parse all give the default.
    std::int32_t result = defaultValue;
    return ParseInteger(GetString(section, key), result) ? result : defaultValue;
}

std::int32_t TCustomIniStream::GetInteger(int sectionIndex, std::string_view key, std::int32_t defaultValue) const {
    std::int32_t result = defaultValue;
    return ParseInteger(GetString(sectionIndex, key), result) ? result : defaultValue;
}

void TCustomIniStream::SetInteger(std::string_view section, std::string_view key, std::int32_t value) {
    SetString(section, key, std::to_string(value));
}

void TCustomIniStream::SetInteger(int sectionIndex, std::string_view key, std::int32_t value) {
    SetString(sectionIndex, key, std::to_string(value));
}

// Any non-zero integer reads as true. A word such as "true" is not an integer, so it gives the
// default.
bool TCustomIniStream::GetBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return GetInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TCustomIniStream::GetBool(int sectionIndex, std::string_view key, bool defaultValue) const {
    return GetInteger(sectionIndex, key, defaultValue ? 1 : 0) != 0;
}

void TCustomIniStream::SetBool(std::string_view section, std::string_view key, bool value) {
    SetString(section, key, value ? "1" : "0");
}

void TCustomIniStream::SetBool(int sectionIndex, std::string_view key, bool value) {
    SetString(sectionIndex, key, value ? "1" : "0");
}

// An empty value returns 0 and leaves the target untouched.
std::int64_t TCustomIniStream::GetBinary(std::string_view section, std::string_view key, TMemoryStream& target) const {
    const std::string text = GetString(section, key);
    return text.empty() ? 0 : DecodeHexInto(text, target);
}

std::int64_t TCustomIniStream::GetBinary(int sectionIndex, std::string_view key, TMemoryStream& target) const {
    const std::string text = GetString(sectionIndex, key);
    return text.empty() ? 0 : DecodeHexInto(text, target);
}

void TCustomIniStream::SetBinary(std::string_view section, std::string_view key, const TMemoryStream& source) {
    SetString(section, key, EncodeHex(source));
}

void TCustomIniStream::SetBinary(int sectionIndex, std::string_view key, const TMemoryStream& source) {
    SetString(sectionIndex, key, EncodeHex(source));
}

namespace {

using TDateParser = bool (*)(std::string_view, TDateTime&);

// An empty value gives the default, but a non-empty value that does not parse gives the fallback's
// current date or time instead.
TDateTime DateValue(const std::string& text, TDateTime defaultValue, TDateParser parse, TDateTime (*fallback)()) {
    if (text.empty())
        return defaultValue;
    TDateTime result = 0;
    return parse(text, result) ? result : fallback();
}

// Truncation keeps the whole days, and TimeOfDay keeps the fraction. A "now" of 45000.75 gives
// 45000 here and 0.75 below.
TDateTime Today() {
    return std::trunc(NowDateTime());
}

TDateTime TimeOfDay() {
    const TDateTime now = NowDateTime();
    return now - std::trunc(now);
}

double FloatValue(const std::string& text, double defaultValue) {
    double result = 0;
    return ParseFloat(text, result) ? result : defaultValue;
}

} // namespace

TDateTime TCustomIniStream::GetDate(std::string_view section, std::string_view key, TDateTime defaultValue) const {
    return DateValue(GetString(section, key), defaultValue, ParseIniDate, Today);
}

TDateTime TCustomIniStream::GetDate(int sectionIndex, std::string_view key, TDateTime defaultValue) const {
    return DateValue(GetString(sectionIndex, key), defaultValue, ParseIniDate, Today);
}

TDateTime TCustomIniStream::GetDateTime(std::string_view section, std::string_view key, TDateTime defaultValue) const {
    return DateValue(GetString(section, key), defaultValue, ParseIniDateTime, NowDateTime);
}

TDateTime TCustomIniStream::GetDateTime(int sectionIndex, std::string_view key, TDateTime defaultValue) const {
    return DateValue(GetString(sectionIndex, key), defaultValue, ParseIniDateTime, NowDateTime);
}

TDateTime TCustomIniStream::GetTime(std::string_view section, std::string_view key, TDateTime defaultValue) const {
    return DateValue(GetString(section, key), defaultValue, ParseIniTime, TimeOfDay);
}

TDateTime TCustomIniStream::GetTime(int sectionIndex, std::string_view key, TDateTime defaultValue) const {
    return DateValue(GetString(sectionIndex, key), defaultValue, ParseIniTime, TimeOfDay);
}

double TCustomIniStream::GetFloat(std::string_view section, std::string_view key, double defaultValue) const {
    return FloatValue(GetString(section, key), defaultValue);
}

double TCustomIniStream::GetFloat(int sectionIndex, std::string_view key, double defaultValue) const {
    return FloatValue(GetString(sectionIndex, key), defaultValue);
}

void TCustomIniStream::SetDate(std::string_view section, std::string_view key, TDateTime value) {
    SetString(section, key, FormatIniDate(value));
}

void TCustomIniStream::SetDate(int sectionIndex, std::string_view key, TDateTime value) {
    SetString(sectionIndex, key, FormatIniDate(value));
}

void TCustomIniStream::SetDateTime(std::string_view section, std::string_view key, TDateTime value) {
    SetString(section, key, FormatIniDateTime(value));
}

void TCustomIniStream::SetDateTime(int sectionIndex, std::string_view key, TDateTime value) {
    SetString(sectionIndex, key, FormatIniDateTime(value));
}

void TCustomIniStream::SetTime(std::string_view section, std::string_view key, TDateTime value) {
    SetString(section, key, FormatIniTime(value));
}

void TCustomIniStream::SetTime(int sectionIndex, std::string_view key, TDateTime value) {
    SetString(sectionIndex, key, FormatIniTime(value));
}

void TCustomIniStream::SetFloat(std::string_view section, std::string_view key, double value) {
    SetString(section, key, FormatFloat(value));
}

void TCustomIniStream::SetFloat(int sectionIndex, std::string_view key, double value) {
    SetString(sectionIndex, key, FormatFloat(value));
}

// Returns the section's index, or -1 when it is missing, by way of GetKeyNames; the key names it
// gathers are discarded.
int TCustomIniStream::FindSection(std::string_view section) const {
    std::vector<std::string> scratch;
    return GetKeyNames(section, scratch);
}

// ---- TMemIniStream ----

TMemIniStream::TMemIniStream(TMemoryStream* stream) : TCustomIniStream(stream) {
    // The sections are parsed at once, starting from the stream's current position.
    Load();
}

TMemIniStream::~TMemIniStream() = default;

// An index outside the range, including the -1 of a missing section, yields nullptr; the accessors
// then treat it as "no section".
const TSHashedStringList* TMemIniStream::Section(int index) const {
    return index >= 0 && index < SectionCount() ? sectionLines_[static_cast<std::size_t>(index)].get() : nullptr;
}

TSHashedStringList* TMemIniStream::Section(int index) {
    return index >= 0 && index < SectionCount() ? sectionLines_[static_cast<std::size_t>(index)].get() : nullptr;
}

std::string TMemIniStream::GetString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const {
    return GetString(sectionNames_.IndexOf(section), key, defaultValue);
}

std::string TMemIniStream::GetString(int sectionIndex, std::string_view key, std::string_view defaultValue) const {
    const TSHashedStringList* lines = Section(sectionIndex);
    if (lines == nullptr)
        return std::string(defaultValue);
    const int index = lines->IndexOfName(key);
    if (index < 0)
        return std::string(defaultValue);
    // The value of the first line whose name matches.
    return std::string(lines->Value(static_cast<std::size_t>(index)));
}

void TMemIniStream::SetString(std::string_view section, std::string_view key, std::string_view value) {
    const int index = sectionNames_.IndexOf(section);
    // A missing section is created and appended at the end, so setting a value by name always
    // succeeds.
    PutOrAdd(index >= 0 ? *Section(index) : AddSection(section), key, value);
}

void TMemIniStream::SetString(int sectionIndex, std::string_view key, std::string_view value) {
    // The index form never creates a section, and an index outside the range is ignored without
    // notice.
    if (TSHashedStringList* lines = Section(sectionIndex))
        PutOrAdd(*lines, key, value);
}

// names is cleared even when the section is missing, and the result is then -1.
int TMemIniStream::GetKeyNames(std::string_view section, std::vector<std::string>& names) const {
    names.clear();
    const int index = sectionNames_.IndexOf(section);
    if (index < 0)
        return -1;
    const TSHashedStringList& lines = *Section(index);
    names.reserve(lines.Count());
    for (std::size_t i = 0; i < lines.Count(); ++i)
        names.emplace_back(lines.Name(i));
    return index;
}

void TMemIniStream::GetSectionNames(std::vector<std::string>& names) const {
    names = sectionNames_.Lines();
}

void TMemIniStream::GetSectionLines(std::string_view section, std::vector<std::string>& lines) const {
    lines.clear();
    if (const TSHashedStringList* found = Section(sectionNames_.IndexOf(section)))
        lines = found->Lines();
}

void TMemIniStream::EraseSection(std::string_view section) {
    const int index = sectionNames_.IndexOf(section);
    if (index < 0)
        return;
    // Both lists lose the same index so that names and line lists stay paired.
    sectionNames_.Delete(static_cast<std::size_t>(index));
    sectionLines_.erase(sectionLines_.begin() + index);
}

void TMemIniStream::DeleteKey(std::string_view section, std::string_view key) {
    TSHashedStringList* lines = Section(sectionNames_.IndexOf(section));
    if (lines == nullptr)
        return;
    const int index = lines->IndexOfName(key);
    if (index >= 0)
        lines->Delete(static_cast<std::size_t>(index));
}

void TMemIniStream::RenameKey(std::string_view section, std::string_view oldName, std::string_view newName) {
    TSHashedStringList* lines = Section(sectionNames_.IndexOf(section));
    if (lines == nullptr)
        return;
    const int index = lines->IndexOfName(oldName);
    if (index < 0)
        return;
    const auto at = static_cast<std::size_t>(index);
    // The key keeps its position and value; only the name part of its line changes.
    lines->Put(at, KeyLine(newName, lines->Value(at)));
}

TSHashedStringList& TMemIniStream::AddSection(std::string_view section) {
    // The new section's lines use the same case sensitivity as the section names.
    sectionLines_.push_back(std::make_unique<TSHashedStringList>(sectionNames_.CaseSensitive()));
    sectionNames_.Add(std::string(section));
    return *sectionLines_.back();
}

void TMemIniStream::Clear() {
    sectionNames_.Clear();
    sectionLines_.clear();
}

// Each section comes out as its header, its lines and then one empty line. Comments and lines
// before the first header were dropped when parsing and do not come back.
void TMemIniStream::ToLines(std::vector<std::string>& lines) const {
    lines.clear();
    for (std::size_t i = 0; i < sectionLines_.size(); ++i) {
        lines.push_back("[" + sectionNames_[i] + "]");
        const auto& sectionLines = sectionLines_[i]->Lines();
        lines.insert(lines.end(), sectionLines.begin(), sectionLines.end());
        lines.emplace_back();
    }
}

void TMemIniStream::FromLines(const std::vector<std::string>& lines) {
    Clear();
    TSHashedStringList* current = nullptr;
    for (const std::string& raw : lines)
        ParseLine(raw, current);
}

// Skips blank lines and ';' comments, and lines that come before any header. "[ Name ]" opens a
// section named "Name", and a repeated header adds another section rather than reopening the first
// one. A line without a separator is kept as it stands. Otherwise the key and value are trimmed
// around the first separator, so " a = b=c " is stored as "a=b=c".
void TMemIniStream::ParseLine(std::string_view raw, TSHashedStringList*& current) {
    const std::string_view line = TrimControls(raw);
    if (line.empty() || line.front() == ';')
        return;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        current = &AddSection(TrimControls(line.substr(1, line.size() - 2)));
        return;
    }
    if (current == nullptr)
        return;
    const auto separator = line.find(TSHashedStringList::kNameValueSeparator);
    if (separator == std::string_view::npos)
        current->Add(std::string(line));
    else
        current->Add(KeyLine(TrimControls(line.substr(0, separator)), TrimControls(line.substr(separator + 1))));
}

// Parsing starts at the stream's current position, clamped to its size, not at 0. A null stream
// just empties the sections.
void TMemIniStream::Load() {
    TMemoryStream* stream = Stream();
    if (stream == nullptr) {
        Clear();
        return;
    }
    // The position goes back to 0 whatever happens while parsing.
    struct TRewind {
        TMemoryStream& Stream;
        ~TRewind() { Stream.SetPosition(0); }
    } rewind{*stream};

    const auto bytes = stream->Span();
    const std::size_t start = std::min(stream->Position(), bytes.size());
    std::string_view text(reinterpret_cast<const char*>(bytes.data()) + start, bytes.size() - start);
    // The text ends at a NUL; lines end at CR, LF or CR LF, and the last one may have no end.
    text = text.substr(0, text.find('\0'));
    Clear();
    TSHashedStringList* current = nullptr;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        ParseLine(text.substr(begin, i - begin), current);
        // CR LF counts as one line end. "a\r\rb" still gives an empty line between the two, and
        // that line is skipped.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        begin = i + 1;
    }
    // Picks up a last line that has no line end.
    if (begin < text.size())
        ParseLine(text.substr(begin), current);
}

void TMemIniStream::Reload() {
    Load();
}

// Writes all sections from position 0 and truncates the stream to the new text, so stale bytes
// from a longer earlier content do not remain. The position is left at the end of the text.
void TMemIniStream::Flush() {
    TMemoryStream* stream = Stream();
    if (stream == nullptr)
        return;
    std::vector<std::string> lines;
    ToLines(lines);
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    stream->SetPosition(0);
    stream->Write(text.data(), text.size());
    stream->SetSize(text.size());
    stream->SetPosition(text.size());
}

} // namespace nomenta
