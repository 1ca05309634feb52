#pragma once

#include "localisation/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

class TMemIniStream;
class TLocalisation;

// A language file (".lan") is ini text in which every section name is enclosed in
// double angle brackets. Its translatable texts are hex-encoded UTF-16, so the file
// is plain ASCII apart from its information values and descriptions.
namespace LanguageSection {
inline constexpr std::string_view Information = "<<Information>>";
inline constexpr std::string_view TranslatedText = "<<Translated Text>>";
inline constexpr std::string_view Status = "<<STATUS>>";
inline constexpr std::string_view DefaultStatus = "<<DEFAULT_STATUS>>";
inline constexpr std::string_view DefaultVersion = "<<DEFAULT_VERSION>>";
inline constexpr std::string_view DescriptionText = "<<Description Text>>";
} // namespace LanguageSection

// Files of this "File Version" hold their texts as one hex byte per character of the
// system's 8-bit code page; every other version holds four hex digits per UTF-16 unit.
inline constexpr std::string_view kEightBitFileVersion = "4.0.0";

// The largest language file that is read. The master holds a few hundred texts in
// some 40 KB; the ini store keeps up to about twenty times a file's size in memory.
inline constexpr std::size_t kMaxLanguageFileBytes = std::size_t{16} << 20;

// Raised when a language file or the constant unit cannot be written.
class ELanguageFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The information block of a language file.
class TLInformation {
public:
    TLInformation() { Reset(); }

    std::string LanguageName;
    std::string LanguageExt; // the three-letter abbreviation of a locale, "ENU", "CHS"
    std::string FontName;
    std::uint8_t FontCharset = 0;
    std::string CompanyName;
    std::uint16_t CodePage = 1252;
    std::string FileVersion; // the version of the text encoding
    std::uint32_t FileBuild = 0;
    std::string TranslationVersion;
    TDateTime UpdateDateTime = 0;
    std::string FileName; // where the block was loaded from; not in the file

    // The values of a new file; UpdateDateTime becomes now.
    void Reset();
};

// One key line of a language file: the key and its text.
struct TLWideString {
    std::string Key;
    std::u16string Text;
};

// Key and text pairs in file order.
class TLWideStringList {
public:
    void Add(std::string key, std::u16string text);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    const TLWideString& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }

    // The first pair with exactly this key (case-sensitive), or null.
    const TLWideString* FindByKey(std::string_view key) const;
    // The text of the first pair with this key, else empty.
    std::u16string TextByKey(std::string_view key) const;
    // The text at the position; empty for a position outside the list.
    std::u16string TextAt(int index) const;

private:
    std::vector<TLWideString> items_;
};

// An ordered list of 32-bit integers with an optional value range.
class TIntegerList {
public:
    void Clear() { items_.clear(); }
    // Raises std::out_of_range "Value must be within min..max" when a range is set
    // and the value lies outside it.
    void Add(std::int32_t value);
    int Count() const { return static_cast<int>(items_.size()); }
    std::int32_t operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }

    void SetRange(std::int32_t minimum, std::int32_t maximum);
    void ClearRange() { hasRange_ = false; }
    void Sort();
    // The position of the value in a sorted list, or -1.
    int FindSorted(std::int32_t value) const;

private:
    std::vector<std::int32_t> items_;
    bool hasRange_ = false;
    std::int32_t minimum_ = 0;
    std::int32_t maximum_ = 0;
};

// The readers of the sections. The values of a section belong to texts by their line
// position, so every line of a section yields one item, its own value, even when a
// key occurs twice; a line without "=" yields an empty key and value.

// Reads the information block; false, with the block unchanged, when the store has no
// "<<Information>>" section. A missing key leaves its field as it was. When a state is
// given, its InterfaceFontName becomes the block's font name and its LabelCodePage
// the code page of the block's language.
bool ReadInformation(const TMemIniStream& store, TLInformation& block, TLocalisation* state);
// Why a file cannot serve the program's texts, or empty when it is whole: it needs its
// information block with "Language Ext", "Code Page" (a code page number), "File
// Version" and "Language Font Name", and its "<<Translated Text>>" section. The reason
// is an English phrase ("it has no information block").
std::string LanguageFileDamage(const TMemIniStream& store);
// The texts of "<<Translated Text>>" in the encoding of the block's "File Version".
void ReadTexts(const TMemIniStream& store, TLWideStringList& list, const TLInformation& block);
void ReadStatus(const TMemIniStream& store, TIntegerList& list);
void ReadDefaultStatus(const TMemIniStream& store, TIntegerList& list);
void ReadDefaultVersions(const TMemIniStream& store, std::vector<std::string>& list);
// The descriptions, 8-bit text in the system's code page, as UTF-16.
void ReadDescriptions(const TMemIniStream& store, TLWideStringList& list);

// A text's UTF-16 units as four upper-case hex digits each, high byte first.
std::string HexOfText(std::u16string_view text);
// The reverse, as the readers decode a value: digit pairs up to the first character
// that is not a hex digit, two bytes per unit (an odd last byte is dropped).
std::u16string TextOfHex(std::string_view hex);
// A value of a "4.0.0" file: each digit pair is a byte of the system's 8-bit code page
// (a non-digit counts as 0); zero bytes are skipped.
std::u16string TextOfEightBitHex(std::string_view hex);

} // namespace nomenta
